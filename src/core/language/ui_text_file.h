#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/language.h"

namespace varnel {

// The captions of one language: 100 lines of at most 99 bytes in the language's code page.
constexpr int kUiTextLines = 100;
constexpr std::size_t kUiTextLineBytes = 99;

using UiTexts = std::array<std::string, kUiTextLines>;

// Splits the file's bytes into lines.  A line ends only at CR LF; a lone CR or LF is a byte of
// the line.  A line is cut at its first zero byte and after 99 bytes; lines after the 100th are
// dropped; lines the file lacks stay empty.  The last line needs no CR LF.
UiTexts parseUiTexts(std::string_view bytes);

// Reads the UI-text file of a language from the program folder; nothing when it is missing
// or cannot be read.
std::optional<UiTexts> readUiTextFile(const std::filesystem::path& programFolder,
                                      Language language);

// Where the main window shows a line of the UI texts.
enum class UiTextPlace {
    Title,    // the window title: the line, then "[", the document name, "]"
    Menu,     // a menu of the menu bar or one of its items, by its name
    Control,  // a label, group box, check box or button of the window, by its name
};

struct UiTextLine {
    int line;
    UiTextPlace place;
    std::string_view control;         // the control's name; empty for the title
    std::string_view builtInCaption;  // what the window shows without a UI-text file
};

// Every line the main window shows, in the order the captions are set: the title, the menus
// and their items, then the window's controls.  Lines 1, 8, 13, 15, 17, 30, 36, 43, 47, 49 and
// everything after 58 are headings or comments and appear nowhere.
std::span<const UiTextLine> appliedUiTextLines();

// Whether line `line` is shown by the main window.
bool isAppliedUiTextLine(int line);

// The captions the window shows when a language's UI-text file is missing.
UiTexts builtInUiTexts();

// Lines after 58 are no captions; the editor takes its own status-bar messages, the caption of
// the button that stops a transfer and a question of its own from some of them.  "%1" in a message
// stands for a character.
enum class UiMessage {
    TextLimit = 60,          // a message text reached its 250 bytes
    NotInCodePage = 61,      // a character the Windows version's code page cannot hold
    NotShownByBadge = 62,    // a character the badge would not show as typed
    TransferCancelled = 63,  // the user stopped a Send or an upload
    StopTransfer = 64,       // the caption of the button that stops a transfer
    MessageFull = 65,        // a message's header holds no more (half-width characters)
    ReadOnlyQuestion = 66,   // asked before a save writes over a read-only file
};
inline constexpr std::array<UiMessage, 7> kUiMessages = {
    UiMessage::TextLimit,         UiMessage::NotInCodePage, UiMessage::NotShownByBadge,
    UiMessage::TransferCancelled, UiMessage::StopTransfer,  UiMessage::MessageFull,
    UiMessage::ReadOnlyQuestion};

// A message in the language of the texts; the built-in English one when the file leaves its
// line empty.
std::string uiMessage(const UiTexts& texts, UiMessage message);
// The built-in English message.
std::string_view builtInUiMessage(UiMessage message);

// The tool buttons whose hints become the captions of the Font menu's items.
struct FontHintSource {
    std::string_view toolButton;
    std::string_view menuItem;
};
std::span<const FontHintSource> fontHintSources();

}  // namespace varnel
