/*
 * Writes a transfer's messages and progress as text, every line under the same prefix. lines() is
 * the one path for text, and it first ends any open progress bar, so a message never runs on after
 * a bar drawn in place. barOpen_ records that a bar is on the current line, and shown_ limits
 * redrawing to changes of step.
 */
#include "link/stream_link_user.h"

#include "codec/printable_text.h"
#include "link/link_texts.h"

namespace varnel {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

void StreamLinkUser::endBar() {
    if (barOpen_) {
        out_ << "\n";
        barOpen_ = false;
    }
}

void StreamLinkUser::lines(const std::string& text) {
    endBar();
    std::string line;
    // A message may name what a pin file holds or a path: nothing in it acts on the terminal.
    auto flush = [&] {
        out_ << prefix_ << printableText(line) << "\n";
        line.clear();
    };
    for (char c : text) {
        // Each \r or \n ends a line, so "a\r\nb" gives a, an empty line and b; the final piece is
        // always written, even when empty.
        if (c == '\r' || c == '\n') {
            flush();
        } else {
            line.push_back(c);
        }
    }
    flush();
    out_.flush();
}

void StreamLinkUser::message(const std::string& text) {
    lines(text);
}

bool StreamLinkUser::confirm(const std::string& text) {
    lines(text);
    // Without an answerer every question is refused; the answer is echoed as OK or Cancel.
    const bool ok = answer_ ? answer_(text) : false;
    lines(ok ? "OK" : "Cancel");
    return ok;
}

void StreamLinkUser::portsOpened(const std::vector<int>& ports) {
    lines(link_texts::openedPortsStatus(ports));
}

void StreamLinkUser::badgeAnswered(int port) {
    lines(link_texts::answeredPortStatus(port));
}

void StreamLinkUser::sendingMessages(const std::string& sequence) {
    lines(link_texts::sendingStatus(sequence));
}

void StreamLinkUser::progressRange(int maximum) {
    maximum_ = maximum;
    // -1 matches no step, so the first progress call after a new range always draws.
    shown_ = -1;
}

void StreamLinkUser::progress(int position) {
    if (maximum_ <= 0 || position <= 0) {
        endBar();
        return;
    }
    // For 150 of 600 bytes: 25 percent, 10 of 40 marks filled on a terminal, and tenth 2
    // elsewhere.
    const long percent = static_cast<long>(position) * 100 / maximum_;
    if (terminal_) {
        if (percent == shown_) {
            return;
        }
        shown_ = static_cast<int>(percent);
        const long filled = percent * kBarWidth / 100;
        // The carriage return redraws the bar over itself, so the line stays open until endBar().
        out_ << "\r" << prefix_ << "[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << position
             << "/" << maximum_ << " bytes" << std::flush;
        barOpen_ = true;
        return;
    }
    const int tenth = static_cast<int>(percent / 10);
    if (tenth != shown_) {
        shown_ = tenth;
        out_ << prefix_ << "sent " << position << " of " << maximum_ << " bytes (" << percent
             << "%)\n"
             << std::flush;
    }
}

void StreamLinkUser::noBadgeFound() {
    lines("Can't find the Sign by Auto Detect Mode");
    lines("Please choose a com port  and try it again!");
}

void StreamLinkUser::lineEnded(bool) {
    // The end of the bar; the caller says how the transfer ended, knowing whether a badge
    // answered before it.
    endBar();
}

}  // namespace varnel
