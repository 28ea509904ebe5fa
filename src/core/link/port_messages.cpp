/*
 * Holds the port messages as a table of keys and English templates, and says them in whatever
 * language a PortTexts lookup gives, falling back to English key by key. portError builds a
 * SerialError that carries both its English explanation and the message id with its words.
 * explainInWords can therefore say the same error again in another language. sayPortMessage fills
 * the %n places after reshaping some words: the holder pairs of InUseBy and the number/device
 * pairs of NothingStandsFor become one list, and a kind word becomes its own text. The line
 * helpers at the end build the scan's skipped-port and no-answer lines the same way.
 */
#include "link/port_messages.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace varnel {

namespace {

struct MessageText {
    PortMessage message;
    const char* name;     // the key without "port."
    const char* english;  // %1, %2... stand for the words in order
    // The word that is a kind (kKindFifo...), said by its own text; -1 when none is.
    int kindWord = -1;
};

// Each message's key is "port." plus its name; its kindWord is a zero-based word index, so
// kindWord 3 is the word shown as %4.
constexpr MessageText kMessages[] = {
    {PortMessage::NotOpen, "notOpen", "%1 is not open."},
    {PortMessage::OpenFailed, "openFailed", "%1 could not be opened (%2)."},
    {PortMessage::LineSettingsUnread, "lineSettingsUnread",
     "%1 did not give its line settings (%2)."},
    {PortMessage::LineSettingsRejected, "lineSettingsRejected",
     "%1 rejected the line settings (%2)."},
    {PortMessage::ReadFailed, "readFailed", "%1 cannot be read (%2)."},
    {PortMessage::WriteRejected, "writeRejected",
     "%1 rejected a write; check the cable and try again (%2)."},
    {PortMessage::WaitFailed, "waitFailed", "%1 could not be waited for (%2)."},
    {PortMessage::DrainFailed, "drainFailed", "%1 could not be drained (%2)."},
    {PortMessage::CloseFailed, "closeFailed",
     "%1 could not be closed; the last bytes may be lost (%2)."},
    {PortMessage::NotThere, "notThere",
     "%1 is not there (%2); check that the cable is plugged in."},
    {PortMessage::NoAccessGroup, "noAccessGroup",
     "You may not use %1, which belongs to the group %2: add your user to that group and log in "
     "again."},
    {PortMessage::NoAccess, "noAccess",
     "You may not use %1: ask the administrator to give your user access to it."},
    {PortMessage::InUseBy, "inUseBy", "%1 is in use by %2: close that program and try again."},
    {PortMessage::InUse, "inUse",
     "%1 is in use by another program: close that program and try again."},
    {PortMessage::OpenAlready, "openAlready", "%1 (%2) is open already."},
    {PortMessage::PinNamesMissing, "pinNamesMissing",
     "%1: the pin %2 names %3, which is not there (%4); check that the adapter is plugged in."},
    {PortMessage::PinLeadsToMissing, "pinLeadsToMissing",
     "%1: the pin %2 points to %3, which is not there (%4); check that the adapter is plugged "
     "in."},
    {PortMessage::PathMissing, "pathMissing",
     "%1 is not there (%2); check the path and that the adapter is plugged in."},
    {PortMessage::PinNamesNoDevice, "pinNamesNoDevice",
     "%1: the pin %2 names %3, which is %4, not a serial device.", 3},
    {PortMessage::PinLeadsToNoDevice, "pinLeadsToNoDevice",
     "%1: the pin %2 points to %3, which is %4, not a serial device.", 3},
    {PortMessage::PathNoDevice, "pathNoDevice", "%1 is %2, not a serial device.", 1},
    {PortMessage::SystemNoDevice, "systemNoDevice", "%1: %2 is %3, not a serial device.", 2},
    {PortMessage::NoSuchNumber, "noSuchNumber",
     "There is no port %1: the ports are COM 1 to COM %2."},
    {PortMessage::PinIsFolder, "pinIsFolder",
     "%1: its pin %2 is a folder; make it a symbolic link to the device or a file naming it."},
    {PortMessage::PinEmpty, "pinEmpty", "%1 is switched off: its pin %2 is empty."},
    {PortMessage::OffForRun, "offForRun", "%1 is switched off for this run."},
    {PortMessage::NothingStandsFor, "nothingStandsFor", "No serial device stands for %1: %2."},
    {PortMessage::NoSerialDevice, "noSerialDevice",
     "No serial device stands for %1: the system has no serial device."},
    {PortMessage::BaudNotSupported, "baudNotSupported", "%1: %2 baud is not supported."},
    {PortMessage::TimeoutImpossible, "timeoutImpossible",
     "%1: a read time-out of %2 ms is not possible."},
    {PortMessage::Stalled, "stalled", "%1 takes no more bytes; check the cable and the badge."},
    {PortMessage::HungUp, "hungUp", "%1 hung up; check the cable and the badge."},
};

// The texts the messages are made of besides their own.
constexpr std::pair<const char*, const char*> kParts[] = {
    {"port.kind.folder", "a folder"},
    {"port.kind.regular", "a regular file"},
    {"port.kind.fifo", "a FIFO"},
    {"port.kind.socket", "a socket"},
    {"port.kind.block", "a block device"},
    {"port.kind.noTerminal", "a character device that is no terminal"},
    {"port.kind.multiplexer",
     "the pseudo-terminal multiplexer, which opens a new terminal each time"},
    {"port.kind.other", "not a device"},
    // A program holding a device, a number with its device, and lists of them.
    {"port.holder", "%1 (pid %2)"},
    {"port.numberDevice", "%1 is %2"},
    {"port.list.next", "%1, %2"},
    {"port.list.last", "%1 and %2"},
    // Hints after the holders, for the programs known to take serial adapters on their own.
    {"port.hint.ModemManager",
     "ModemManager probes new serial adapters: stop it (sudo systemctl stop ModemManager), or "
     "keep it off the adapter with a udev rule that sets ENV{ID_MM_DEVICE_IGNORE}=\"1\"."},
    {"port.hint.brltty",
     "brltty takes some USB serial adapters for Braille displays: stop it, or remove it if no "
     "Braille display is used."},
    // A port the scan passed by, and a chosen port on which no badge answered the probe.
    {"port.skipped", "%1 skipped: %2"},
    {"port.noAnswer",
     "No badge answered on %1: check that the badge is switched on and plugged in there."},
    {"port.noAnswerDevice",
     "No badge answered on %1 (%2): check that the badge is switched on and plugged in there."},
};

constexpr std::string_view kPrefix = "port.";

// A linear search; None, or an id not in the table, gives nullptr.
const MessageText* find(PortMessage message) {
    for (const MessageText& m : kMessages) {
        if (m.message == message) {
            return &m;
        }
    }
    return nullptr;
}

// The text of a key, or its English where `text` knows none.
std::string textOf(std::string_view key, const PortTexts& text) {
    // A lookup that answers empty or with the key itself counts as knowing none; a null lookup
    // means English throughout.
    std::string said = text ? text(key) : std::string();
    return said.empty() || said == key ? englishPortText(key) : said;
}

// The text with %1..%9 replaced by the words, in one pass: a word that holds "%2" stays as it is.
std::string filled(const std::string& text, const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only %1 to %9 are places, so "%10" reads as word 1 followed by "0"; a lone "%" or "%0"
        // is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            // A place with no word is dropped; its two characters still count as consumed.
            if (n < words.size()) {
                out += words[n];
            }
            // Words are appended to the output and never scanned again, so "%2" inside a word
            // stays literal.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// "a, b and c" (the last joint differs), or "a, b, c".
std::string listed(const std::vector<std::string>& items, const PortTexts& text, bool lastJoint) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0) {
            out = items[i];
            continue;
        }
        // Example with lastJoint: a, b, c gives "a, b" and then "a, b and c"; without it, "a, b,
        // c". No items give an empty text.
        const bool last = lastJoint && i + 1 == items.size();
        out = filled(textOf(last ? "port.list.last" : "port.list.next", text), {out, items[i]});
    }
    return out;
}

// The words of a message that are made of pairs after the first ("name", "pid"...), said as
// one list in the place of the second word.
std::vector<std::string> pairsListed(const std::vector<std::string>& words, const char* itemKey,
                                     bool lastJoint, const PortTexts& text) {
    std::vector<std::string> items;
    // Stepping by two while a full pair remains drops a trailing odd word.
    for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
        items.push_back(filled(textOf(itemKey, text), {words[i], words[i + 1]}));
    }
    // Example: {"/dev/ttyUSB0", "ModemManager", "612", "brltty", "700"} gives {"/dev/ttyUSB0",
    // "ModemManager (pid 612) and brltty (pid 700)"}.
    return {words.empty() ? std::string() : words[0], listed(items, text, lastJoint)};
}

}  // namespace

SerialError portError(ErrorKind kind, std::string subject, PortMessage message,
                      std::vector<std::string> words) {
    // The explanation is said in English (no lookup), and the id and words are kept so
    // explainInWords can say it again in the user's language.
    SerialError error = SerialError::make(kind, std::move(subject), {});
    error.explanation = sayPortMessage(message, words, nullptr);
    error.said = {static_cast<int>(message), std::move(words)};
    return error;
}

PortMessage portMessageOf(const Error& error) {
    // An id that is not in the table, including one from an error not made by portError, maps to
    // None.
    const auto message = static_cast<PortMessage>(error.said.id);
    return find(message) != nullptr ? message : PortMessage::None;
}

std::string portMessageKey(PortMessage message) {
    const MessageText* m = find(message);
    return m == nullptr ? std::string() : std::string(kPrefix) + m->name;
}

std::string englishPortText(std::string_view key) {
    // The message keys are tried first; part keys such as "port.kind.fifo" share the prefix but
    // match no message name, so they fall to the parts table.
    if (key.substr(0, kPrefix.size()) == kPrefix) {
        for (const MessageText& m : kMessages) {
            if (key.substr(kPrefix.size()) == m.name) {
                return m.english;
            }
        }
    }
    for (const auto& [partKey, english] : kParts) {
        if (key == partKey) {
            return english;
        }
    }
    // An unknown key has no English text: it comes back empty.
    return {};
}

std::vector<std::string> portTextKeys() {
    std::vector<std::string> keys;
    for (const MessageText& m : kMessages) {
        keys.push_back(std::string(kPrefix) + m.name);
    }
    for (const auto& part : kParts) {
        keys.emplace_back(part.first);
    }
    return keys;
}

std::string sayPortMessage(PortMessage message, const std::vector<std::string>& words,
                           const PortTexts& text) {
    const MessageText* m = find(message);
    if (m == nullptr) {
        // A message with no template says its first word unchanged, or nothing when there are no
        // words.
        return words.empty() ? std::string() : words[0];
    }
    std::vector<std::string> shown = words;
    std::string hints;
    if (message == PortMessage::InUseBy) {
        // The holder list takes the place of %2, so the template needs only two places, however
        // many programs there are.
        shown = pairsListed(words, "port.holder", true, text);
        // A hint for each program known to take adapters, once, in the order they hold it.
        std::vector<std::string> hinted;
        // Scans the original pairs, not the listed words, so each hint is found by the program's
        // own name; a program named twice is hinted once.
        for (std::size_t i = 1; i < words.size(); i += 2) {
            const std::string& program = words[i];
            if ((program == "ModemManager" || program == "brltty") &&
                std::find(hinted.begin(), hinted.end(), program) == hinted.end()) {
                hinted.push_back(program);
                hints += "\n" + textOf("port.hint." + program, text);
            }
        }
    } else if (message == PortMessage::NothingStandsFor) {
        shown = pairsListed(words, "port.numberDevice", false, text);
    }
    // Example: PathNoDevice with {"/dev/x", "fifo"} turns "fifo" into "a FIFO" and says "/dev/x is
    // a FIFO, not a serial device."
    if (m->kindWord >= 0 && static_cast<std::size_t>(m->kindWord) < shown.size()) {
        std::string& kind = shown[static_cast<std::size_t>(m->kindWord)];
        kind = textOf("port.kind." + kind, text);
    }
    // Hints follow the filled message, each on a line of its own.
    return filled(textOf(std::string(kPrefix) + m->name, text), shown) + hints;
}

std::string sayPortText(std::string_view key, const std::vector<std::string>& words,
                        const PortTexts& text) {
    return filled(textOf(key, text), words);
}

std::string explainInWords(const Error& error, const PortTexts& text) {
    const PortMessage message = portMessageOf(error);
    return message == PortMessage::None ? error.explanation
                                        : sayPortMessage(message, error.said.words, text);
}

std::string skippedPortLine(int port, const Error& error, const PortTexts& text) {
    const std::string caption = portCaption(port);
    std::string why = explainInWords(error, text);
    // Messages such as PinIsFolder begin with the caption and ": "; that start is removed so the
    // skipped line does not name the port twice.
    if (why.compare(0, caption.size() + 2, caption + ": ") == 0) {
        why.erase(0, caption.size() + 2);
    }
    return sayPortText("port.skipped", {caption, why}, text);
}

std::string noAnswerLine(int port, const std::string& device, const PortTexts& text) {
    // Port 0 stands for a device the user named by its path, so only the device is said.
    if (port == 0) {
        return sayPortText("port.noAnswer", {device}, text);
    }
    // Without a device, the line names just the port's caption.
    return device.empty() ? sayPortText("port.noAnswer", {portCaption(port)}, text)
                          : sayPortText("port.noAnswerDevice", {portCaption(port), device}, text);
}

}  // namespace varnel
