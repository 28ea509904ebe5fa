/*
 * Builds the status and error texts of a transfer by joining the fixed strings from the header
 * with numbers and explanations.
 */
#include "link/link_texts.h"

namespace varnel::link_texts {

std::string sendingStatus(const std::string& sequence) {
    return std::string(kSendMessage) + (sequence.empty() ? std::string(kEmpty) : sequence);
}

// Each port is followed by a comma, including the last, and an empty list gives just the prefix.
std::string openedPortsStatus(const std::vector<int>& ports) {
    std::string text = kAvailableCom;
    for (int port : ports) {
        text += std::to_string(port) + ",";
    }
    return text;
}

std::string answeredPortStatus(int port) {
    return std::string(kCom) + std::to_string(port);
}

}  // namespace varnel::link_texts

namespace varnel {

// An empty explanation adds no line.
std::string cannotWriteMessage(const SerialError& error) {
    std::string text = link_texts::kCannotWrite;
    if (!error.explanation.empty()) {
        text += "\n" + error.explanation;
    }
    return text;
}

}  // namespace varnel
