#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"

// Runs a transfer (Send, the initial-screen upload) on a thread of its own, so that the window
// goes on repainting and answering the user and the desktop while the line is paced.
//
// Everything the transfer shows reaches the window's LinkUser on the window thread, in the order
// the transfer showed it; progress steps that come faster than the window can paint are merged
// into the latest.  Its messages and questions are asked there, modally, and the transfer waits
// for the answer; a transfer that is stopped while it waits gives up waiting.
class TransferRunner : public QObject {
  public:
    using Job = std::function<varnel::LinkResult(varnel::LinkUser& user,
                                                 const varnel::Cancellation& cancel)>;
    using Done = std::function<void(const varnel::LinkResult& result)>;

    TransferRunner(varnel::LinkUser& windowUser, QObject* parent);
    // Stops a running transfer and waits for it to end.
    ~TransferRunner() override;

    TransferRunner(const TransferRunner&) = delete;
    TransferRunner& operator=(const TransferRunner&) = delete;

    bool running() const { return running_; }

    // Starts a job; when it has ended, done gets its result on the window thread.  Nothing
    // happens while another job runs.
    void start(Job job, Done done);
    // Asks the running transfer to stop after the packet being written; nothing when none runs.
    void stop();
    // Stops the running transfer and waits for its end without reporting it (the window is
    // going away).
    void finish();

    // From the transfer's thread: runs fn on the window thread and waits for its result, or
    // gives up and returns fallback when the transfer is stopped meanwhile.
    template <typename T>
    T askWindow(std::function<T()> fn, T fallback) {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> answer = promise->get_future();
        post([promise, fn = std::move(fn)] { promise->set_value(fn()); });
        while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (cancel_->cancelled()) {
                return fallback;
            }
        }
        return answer.get();
    }

    // From the transfer's thread: runs fn on the window thread later, in order.
    void post(std::function<void()> fn);

  private:
    class ForwardingUser;

    std::unique_ptr<ForwardingUser> forwarding_;
    std::unique_ptr<varnel::Cancellation> cancel_;
    std::thread thread_;
    bool running_ = false;
};
