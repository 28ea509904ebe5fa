#include "send/transfer_runner.h"

#include <QMetaObject>

// The transfer's side of the window's LinkUser.
class TransferRunner::ForwardingUser : public varnel::LinkUser {
  public:
    ForwardingUser(TransferRunner& runner, varnel::LinkUser& window)
        : runner_(runner), window_(window) {}

    void message(const std::string& text) override {
        waitForWindow([this, text] { window_.message(text); });
    }
    bool confirm(const std::string& text) override {
        return runner_.askWindow<bool>([this, text] { return window_.confirm(text); }, false);
    }
    void portsOpened(const std::vector<int>& ports) override {
        runner_.post([this, ports] { window_.portsOpened(ports); });
    }
    void badgeAnswered(int port) override {
        runner_.post([this, port] { window_.badgeAnswered(port); });
    }
    void noBadgeFound() override {
        waitForWindow([this] { window_.noBadgeFound(); });
    }
    void sendingMessages(const std::string& sequence) override {
        runner_.post([this, sequence] { window_.sendingMessages(sequence); });
    }
    void progressRange(int maximum) override {
        runner_.post([this, maximum] { window_.progressRange(maximum); });
    }
    // One step per byte is far more than a window paints: only the latest position is shown,
    // and only one update waits in the window's queue at a time.
    void progress(int position) override {
        position_.store(position);
        if (!positionPending_.exchange(true)) {
            runner_.post([this] {
                positionPending_.store(false);
                window_.progress(position_.load());
            });
        }
    }
    void lineEnded(bool completed) override {
        runner_.post([this, completed] { window_.lineEnded(completed); });
    }
    // What went wrong is told as the window tells it, in its language.
    void portNotOpened(const char* text, const varnel::SerialError& error) override {
        waitForWindow([this, text, error] { window_.portNotOpened(text, error); });
    }
    void writeFailed(const varnel::SerialError& error) override {
        waitForWindow([this, error] { window_.writeFailed(error); });
    }
    void noAnswer(int port, const std::string& device) override {
        waitForWindow([this, port, device] { window_.noAnswer(port, device); });
    }

  private:
    // Runs fn on the window thread (a box the person answers) and waits until it has run, or
    // until the transfer is stopped.
    void waitForWindow(std::function<void()> fn) {
        runner_.askWindow<bool>(
            [fn = std::move(fn)] {
                fn();
                return true;
            },
            false);
    }

    TransferRunner& runner_;
    varnel::LinkUser& window_;
    std::atomic<int> position_{0};
    std::atomic<bool> positionPending_{false};
};

TransferRunner::TransferRunner(varnel::LinkUser& windowUser, QObject* parent)
    : QObject(parent),
      // One for the runner's whole life: what a transfer posted may still be on its way when
      // the next one starts.
      forwarding_(std::make_unique<ForwardingUser>(*this, windowUser)),
      cancel_(std::make_unique<varnel::Cancellation>()) {}

TransferRunner::~TransferRunner() {
    finish();
}

void TransferRunner::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void TransferRunner::start(Job job, Done done) {
    if (running_) {
        return;
    }
    running_ = true;
    cancel_ = std::make_unique<varnel::Cancellation>();
    thread_ = std::thread([this, job = std::move(job), done = std::move(done)] {
        const varnel::LinkResult result = job(*forwarding_, *cancel_);
        post([this, result, done] {
            // The transfer has nothing left to do but end its thread.
            if (thread_.joinable()) {
                thread_.join();
            }
            running_ = false;
            done(result);
        });
    });
}

void TransferRunner::stop() {
    if (running_) {
        cancel_->cancel();
    }
}

void TransferRunner::finish() {
    if (thread_.joinable()) {
        cancel_->cancel();
        thread_.join();
    }
    running_ = false;
}
