/*
 * Turns the bytes of a language's UI-text file into 100 caption lines, and says which of them the
 * main window shows and what it shows without the file. readUiTextFile reads the file named in the
 * language table and hands its bytes to parseUiTexts. The kLines table feeds appliedUiTextLines,
 * isAppliedUiTextLine and builtInUiTexts. Lines from 60 on serve as messages, and uiMessage falls
 * back to the English built-ins when such a line is empty.
 */
#include "language/ui_text_file.h"

#include <algorithm>

#include "common/program_folder.h"
#include "common/whole_file.h"
#include "files/document_window.h"
#include "language/language_id.h"

namespace varnel {

namespace {

// Cuts at the first zero byte first, then to 99 bytes: "ab\0cd" gives "ab", and a 150-byte line
// with no zero byte keeps its first 99.
std::string finishLine(std::string_view raw) {
    std::string_view line = raw.substr(0, raw.find('\0'));
    return std::string(line.substr(0, std::min(line.size(), kUiTextLineBytes)));
}

using P = UiTextPlace;

// Each line number indexes UiTexts directly in builtInUiTexts without a bounds check, so every
// number must stay below 100.
constexpr UiTextLine kLines[] = {
    {0, P::Title, "", "Badge"},
    {2, P::Menu, "File1", "&File"},
    {3, P::Menu, "Edit1", "&Picture"},
    {4, P::Menu, "Edit2", "&Speed"},
    {5, P::Menu, "Action1", "&Action"},
    {6, P::Menu, "Font1", "F&ont"},
    {7, P::Menu, "Help1", "&Help"},
    {9, P::Menu, "New1", "&New"},
    {10, P::Menu, "Open1", "&Open..."},
    {11, P::Menu, "Save1", "&Save"},
    {12, P::Menu, "SaveAs1", "S&ave As..."},
    {14, P::Menu, "Send1", "Sen&d..."},
    {16, P::Menu, "Exit1", "&Exit"},
    {18, P::Menu, "Star1", "Star"},
    {19, P::Menu, "Heart1", "Heart"},
    {20, P::Menu, "LeftArrow1", "Left Arrow"},
    {21, P::Menu, "RightArrow1", "Right Arrow"},
    {22, P::Menu, "Phone1", "Phone 1"},
    {23, P::Menu, "Plane1", "Phone 2"},
    {24, P::Menu, "Smile1", "Smile"},
    {25, P::Menu, "Circle01", "Circle"},
    {26, P::Menu, "Circle1", "Tai Ji"},
    {27, P::Menu, "UserDefine1", "Music"},
    {28, P::Menu, "Question1", "Question"},
    {29, P::Menu, "Full1", "Full"},
    {31, P::Menu, "Faster1", "&Fastest"},
    {32, P::Menu, "Normal1", "F&aster"},
    {33, P::Menu, "Slow1", "Fas&t"},
    {34, P::Menu, "Normal2", "&Normal"},
    {35, P::Menu, "Slow2", "&Slow"},
    {37, P::Menu, "Hold2", "Hold"},
    {38, P::Menu, "Rotate1", "Rotate"},
    {39, P::Menu, "Scroll1", "Scroll"},
    {40, P::Menu, "Snow1", "Snow"},
    {41, P::Menu, "Twinkle1", "Flash"},
    {42, P::Menu, "Twinkle2", "Twinkle"},
    {44, P::Menu, "Normal3", "Font&1"},
    {45, P::Menu, "Bold1", "Font&2"},
    {46, P::Menu, "Font31", "Font3"},
    {48, P::Menu, "About1", "&About"},
    {50, P::Control, "MSG1", "MSG1"},
    {51, P::Control, "GroupBox2", " Com Port "},
    {52, P::Control, "CheckBox1", "Auto Speed"},
    {53, P::Control, "Label8", "Speed Action"},
    {54, P::Control, "Label1", "Max Chars : 250 x 5 = 1250 :"},
    {55, P::Control, "Send", "Send"},
    // The picture load buttons have no caption of their own; without a file they say what
    // they do.
    {56, P::Control, "Button2", "Load"},
    {57, P::Control, "Button3", "Load"},
    {58, P::Control, "Label12", "Run Sequence:"},
};

// Each pair ties a tool button to a Font menu item named in kLines (Normal3, Bold1, Font31).
constexpr FontHintSource kFontHints[] = {
    {"ToolFont0", "Normal3"},
    {"ToolFont1", "Bold1"},
    {"ToolFont2", "Font31"},
};

}  // namespace

UiTexts parseUiTexts(std::string_view bytes) {
    UiTexts lines;
    std::size_t index = 0;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (index < lines.size()) {
        std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            // The tail after the last CR LF becomes the line even without a terminator; a file
            // ending in CR LF leaves an empty tail, so that line stays empty.
            lines[index] = finishLine(bytes.substr(start));
            break;
        }
        if (lf > start && bytes[lf - 1] == '\r') {
            lines[index++] = finishLine(bytes.substr(start, lf - 1 - start));
            start = lf + 1;
        }
        pos = lf + 1;
    }
    return lines;
}

std::span<const UiTextLine> appliedUiTextLines() {
    return kLines;
}

bool isAppliedUiTextLine(int line) {
    return std::any_of(std::begin(kLines), std::end(kLines),
                       [line](const UiTextLine& entry) { return entry.line == line; });
}

UiTexts builtInUiTexts() {
    UiTexts texts;
    for (const UiTextLine& entry : kLines) {
        texts[static_cast<std::size_t>(entry.line)] = entry.builtInCaption;
    }
    return texts;
}

std::span<const FontHintSource> fontHintSources() {
    return kFontHints;
}

std::string_view builtInUiMessage(UiMessage message) {
    switch (message) {
        case UiMessage::TextLimit:
            return "At most 250 bytes in a message.";
        case UiMessage::NotInCodePage:
            return "\"%1\" is not in this code page.";
        case UiMessage::NotShownByBadge:
            return "The badge cannot show \"%1\".";
        case UiMessage::TransferCancelled:
            return "Transfer cancelled.";
        case UiMessage::StopTransfer:
            return "Stop";
        case UiMessage::MessageFull:
            return "Message full for the badge.";
        case UiMessage::ReadOnlyQuestion:
            return kReadOnlyQuestion;
    }
    return {};
}

// The enum values are line numbers, so a message reads its line, 60 to 66, directly.
std::string uiMessage(const UiTexts& texts, UiMessage message) {
    const std::string& line = texts[static_cast<std::size_t>(message)];
    return line.empty() ? std::string(builtInUiMessage(message)) : line;
}

// A missing file and an unreadable one both give nothing; a file that reads gives its lines even
// when it is empty.
std::optional<UiTexts> readUiTextFile(const std::filesystem::path& programFolder,
                                      Language language) {
    std::optional<ByteVector> bytes =
        readWholeFile(programFile(programFolder, languageInfo(language).uiTextFile));
    if (!bytes) {
        return std::nullopt;
    }
    return parseUiTexts(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace varnel
