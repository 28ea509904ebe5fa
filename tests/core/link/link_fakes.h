#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/link_texts.h"
#include "link/link_user.h"
#include "link/serial_port.h"
#include "link/sleeper.h"

namespace varnel::testing {

// One thing that happened during a transfer, on the port, in the sleeper or at the user.
struct LinkEvent {
    enum Kind {
        Open,
        SetLine,
        SetTimeouts,
        Write,
        Read,
        Drain,
        Close,
        Sleep,
        Ports,
        Answered,
        Sending,
        ProgressMax,
        ProgressPos,
        Message,
        Confirm,
        Warning,
        Ended
    };
    Kind kind;
    int port = 0;   // port calls
    int value = 0;  // byte written/read (-1: nothing read), ms, port, progress, completed
    int extra = 0;  // second time-out, baud
    std::string text;
};

using LinkLog = std::vector<LinkEvent>;

// A serial device behind a fake port number.
struct FakeDevice {
    SerialErrorKind openError = SerialErrorKind::None;
    std::optional<std::uint8_t> answer;  // what it sends back after a 'T'
    int writesBeforeFailure = -1;        // after this many writes every write fails
    bool lineFails = false;              // setLine() is refused
    bool timeoutsFail = false;           // setReadTimeouts() is refused
    int drainsBeforeFailure = -1;        // after this many drains every drain fails
    bool closeFails = false;             // close() reports that bytes may be lost
    std::string name;
};

// Serial ports that record every call in the log and never wait.
class FakeSerialPorts : public SerialPorts {
  public:
    explicit FakeSerialPorts(LinkLog& log) : log_(log) {}

    FakeDevice& device(int port) {
        FakeDevice& d = devices_[port];
        if (d.name.empty()) {
            d.name = "/dev/fake" + std::to_string(port);
        }
        return d;
    }
    // The other end of the line: bytes for the port to read.
    void peerSend(int port, std::uint8_t byte) { incoming_[port].push_back(byte); }
    std::vector<std::uint8_t> peerReceived(int port) const {
        auto it = outgoing_.find(port);
        return it == outgoing_.end() ? std::vector<std::uint8_t>{} : it->second;
    }
    void reset() {
        devices_.clear();
        incoming_.clear();
        outgoing_.clear();
        writes_.clear();
        drains_.clear();
        open_.clear();
    }
    void unplug(int port) { device(port).writesBeforeFailure = 0; }

    SerialError open(int port) override;
    SerialError setLine(int port, const LineSettings& line) override;
    SerialError setReadTimeouts(int port, int totalMs, int betweenMs) override;
    SerialError writeByte(int port, std::uint8_t byte) override;
    ReadResult readByte(int port) override;
    SerialError drain(int port) override;
    SerialError close(int port) override;
    std::string deviceName(int port) const override;

    bool isOpen(int port) const { return open_.count(port) != 0; }

    // Called as the calls happen, to act at a chosen moment (a stop request, say).
    std::function<void(int port)> onOpen;
    std::function<void(int writes)> onWrite;  // the number of bytes written so far, all ports

  private:
    SerialError notOpen(int port) const;

    LinkLog& log_;
    std::map<int, FakeDevice> devices_;
    std::map<int, std::deque<std::uint8_t>> incoming_;
    std::map<int, std::vector<std::uint8_t>> outgoing_;
    std::map<int, int> writes_;
    std::map<int, int> drains_;
    std::map<int, bool> open_;
    int totalWrites_ = 0;
};

class RecordingSleeper : public Sleeper {
  public:
    explicit RecordingSleeper(LinkLog& log) : log_(log) {}
    void sleepMs(int ms) override {
        log_.push_back({LinkEvent::Sleep, 0, ms, 0, {}});
        ++count_;
        if (onSleep) {
            onSleep(count_);
        }
    }

    // Called during each pause with the number of pauses so far.
    std::function<void(int pauses)> onSleep;

  private:
    LinkLog& log_;
    int count_ = 0;
};

class RecordingLinkUser : public LinkUser {
  public:
    explicit RecordingLinkUser(LinkLog& log) : log_(log) {}

    void message(const std::string& text) override {
        log_.push_back({LinkEvent::Message, 0, 0, 0, text});
    }
    bool confirm(const std::string& text) override {
        log_.push_back({LinkEvent::Confirm, 0, 0, 0, text});
        if (onConfirm) {
            onConfirm();
        }
        return answer;
    }
    void portsOpened(const std::vector<int>& ports) override {
        std::string list;
        for (int port : ports) {
            list += std::to_string(port) + ",";
        }
        show(2, link_texts::openedPortsStatus(ports));
        show(1, "");
        log_.push_back({LinkEvent::Ports, 0, 0, 0, list});
    }
    void badgeAnswered(int port) override {
        show(1, link_texts::answeredPortStatus(port));
        show(2, "");
        log_.push_back({LinkEvent::Answered, 0, port, 0, {}});
    }
    void sendingMessages(const std::string& sequence) override {
        show(0, link_texts::sendingStatus(sequence));
        log_.push_back({LinkEvent::Sending, 0, 0, 0, sequence});
    }
    void progressRange(int maximum) override {
        log_.push_back({LinkEvent::ProgressMax, 0, maximum, 0, {}});
    }
    void progress(int position) override {
        log_.push_back({LinkEvent::ProgressPos, 0, position, 0, {}});
    }
    void noBadgeFound() override { log_.push_back({LinkEvent::Warning, 0, 0, 0, {}}); }
    void lineEnded(bool completed) override {
        log_.push_back({LinkEvent::Ended, 0, completed ? 1 : 0, 0, {}});
    }

    bool answer = true;
    // The status panels as the window shows what the transfer told.
    std::string panels[3];
    std::function<void()> onConfirm;  // while the question is open

  private:
    void show(int panel, const std::string& text) {
        panels[static_cast<std::size_t>(panel)] = text;
    }

    LinkLog& log_;
};

// Helpers over a log.
std::vector<std::uint8_t> bytesWritten(const LinkLog& log, int port);
std::vector<int> sleeps(const LinkLog& log);
std::vector<LinkEvent> eventsOf(const LinkLog& log, LinkEvent::Kind kind);
std::vector<int> portsOpened(const LinkLog& log);
std::vector<int> portsClosed(const LinkLog& log);
// The log as one line per event with the writes of a run folded: "W x69", used where the order
// of calls, pauses and user output is what matters.
std::vector<std::string> outline(const LinkLog& log);

}  // namespace varnel::testing
