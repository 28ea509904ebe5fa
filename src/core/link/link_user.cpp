/*
 * Sends each LinkUser failure notice through message(), using texts built by the link_texts and
 * port_scan helpers.
 */
#include "link/link_user.h"

#include "link/link_texts.h"
#include "link/port_scan.h"

namespace varnel {

void LinkUser::portNotOpened(const char* text, const SerialError& error) {
    message(cannotOpenMessage(text, error));
}

void LinkUser::writeFailed(const SerialError& error) {
    message(cannotWriteMessage(error));
}

void LinkUser::noAnswer(int port, const std::string& device) {
    message(noAnswerMessage(port, device));
}

}  // namespace varnel
