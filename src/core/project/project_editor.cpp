#include "project/project_editor.h"

#include <algorithm>

#include "codec/code_page_codec.h"
#include "project/badge_characters.h"
#include "project/badge_runs.h"
#include "project/insert_code.h"
#include "project/run_sequence.h"
#include "project/slot_rules.h"

namespace varnel {

namespace {

bool isLeadSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isTrailSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Where an edit happened: the text before and after differ only between `prefix` units from
// the start and `suffix` units from the end.  Neither boundary splits a surrogate pair.
struct Change {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};

template <typename CharT>
Change findChange(std::basic_string_view<CharT> before, std::basic_string_view<CharT> after) {
    Change change;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (change.prefix < shorter && before[change.prefix] == after[change.prefix]) {
        ++change.prefix;
    }
    while (change.suffix < shorter - change.prefix &&
           before[before.size() - 1 - change.suffix] == after[after.size() - 1 - change.suffix]) {
        ++change.suffix;
    }
    if constexpr (sizeof(CharT) == 2) {
        if (change.prefix > 0 && isLeadSurrogate(static_cast<char16_t>(after[change.prefix - 1]))) {
            --change.prefix;
        }
        if (change.suffix > 0 &&
            isTrailSurrogate(static_cast<char16_t>(after[after.size() - change.suffix])) &&
            after.size() - change.suffix > change.prefix &&
            isLeadSurrogate(static_cast<char16_t>(after[after.size() - change.suffix - 1]))) {
            --change.suffix;
        }
    }
    return change;
}

// The limits a message text must keep: at most `bytes` bytes, `header` header entry bytes and
// `cells` bitmap cells.
struct TextLimits {
    std::size_t bytes;
    int header;
    int cells;
    Language language;
    const RunLetters& letters;

    // The limit a text passes first, nothing when it keeps them all.
    std::optional<ProjectEditor::TextEdit::Limit> passed(std::string_view text) const {
        if (text.size() > bytes) {
            return ProjectEditor::TextEdit::Limit::TextBytes;
        }
        const BadgeTextSize size = badgeTextSize(text, language, letters);
        if (size.entryBytes > header) {
            return ProjectEditor::TextEdit::Limit::Header;
        }
        if (size.cells > cells) {
            return ProjectEditor::TextEdit::Limit::BadgeCells;
        }
        return std::nullopt;
    }
};

// The bitmap cells the badge has left for a slot's text: what the other messages Send would
// take leave of the image's 912.  A slot that Send would not take even with a text has no such
// limit.
int cellsLeftFor(BadgeProject& project, int slot, Language language, const RunLetters& letters) {
    constexpr int kBadgeCells = 912;
    // Whether Send takes the slot depends on its text not being empty.
    std::string probe(1, 'x');
    std::swap(project.text(slot), probe);
    const std::string sequence = sendSequence(project);
    std::swap(project.text(slot), probe);
    if (sequence.find(static_cast<char>('0' + slot)) == std::string::npos) {
        return kBadgeCells * 8;
    }
    int others = 0;
    for (const char ch : sequence) {
        const int other = ch - '0';
        if (other == slot) {
            continue;
        }
        if (other <= kTextSlotCount) {
            others += badgeTextSize(project.text(other), language, letters).cells;
        } else if (project.holdsPicture(other)) {
            others += (project.picture(other).width() - 1) / 16 + 1;
        }
    }
    return kBadgeCells - others;
}

// The leading characters of `text` that fit between `head` and `tail` within the limits, as
// bytes: the longest such run (a code letter can make what a "~" before it took shrink again).
// `units` receives how many UTF-16 units of `text` it holds.
std::string fittingStart(const CodePageCodec& codec, std::u16string_view text,
                         const std::string& head, const std::string& tail, const TextLimits& limits,
                         std::size_t& units) {
    std::string kept;
    units = 0;
    std::string tried;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length =
            isLeadSurrogate(text[at]) && at + 1 < text.size() && isTrailSurrogate(text[at + 1]) ? 2
                                                                                                : 1;
        const std::optional<std::string> bytes = codec.encodeLossless(text.substr(at, length));
        if (!bytes || head.size() + tried.size() + bytes->size() + tail.size() > limits.bytes) {
            break;
        }
        tried += *bytes;
        at += length;
        if (!limits.passed(head + tried + tail)) {
            kept = tried;
            units = at;
        }
    }
    return kept;
}

// The first character of what an edit shows; a byte that forms no character shows as U+FFFD.
char32_t firstCodePoint(std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (isTrailSurrogate(text[0])) {
        return 0xFFFD;
    }
    if (text.size() > 1 && isLeadSurrogate(text[0]) && isTrailSurrogate(text[1])) {
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(text[1]) - 0xDC00);
    }
    return text[0];
}

}  // namespace

ProjectEditor::ProjectEditor(Language language) : language_(language) {}

void ProjectEditor::stepSpeed(int slot) {
    project_.speed(slot) = stepSlotValue(project_.speed(slot));
}

void ProjectEditor::stepAction(int slot) {
    project_.action(slot) = stepSlotValue(project_.action(slot));
}

void ProjectEditor::setSpeed(int slot, std::uint8_t speed) {
    project_.speed(slot) = speed <= 4 ? speed : 0;
}

void ProjectEditor::setAction(int slot, std::uint8_t action) {
    project_.action(slot) = action <= 4 ? action : 0;
}

void ProjectEditor::setSlotEnabled(int slot, bool on) {
    project_.enableMask = withSlotEnabled(project_.enableMask, slot, on);
}

bool ProjectEditor::slotEnabled(int slot) const {
    return isSlotEnabled(project_.enableMask, slot);
}

std::u16string ProjectEditor::slotText(int slot) const {
    const std::string& bytes = project_.text(slot);
    if (isAsciiOnly(bytes)) {
        // The window shows every message at start, most of them empty.
        return std::u16string(bytes.begin(), bytes.end());
    }
    return CodePageCodec::forLanguage(language_).decodeLossless(project_.text(slot));
}

ProjectEditor::TextEdit ProjectEditor::editText(int slot, std::u16string_view edited) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language_);
    std::string& text = project_.text(slot);
    const std::u16string before = codec.decodeLossless(text);
    const Change change = findChange<char16_t>(before, edited);

    TextEdit result;
    result.shown = before;
    result.caret = change.prefix;
    if (edited == before) {
        return result;
    }
    const std::u16string_view inserted =
        edited.substr(change.prefix, edited.size() - change.prefix - change.suffix);
    // The parts the edit kept are pieces of what the text showed, so they give the text's own
    // bytes back.
    char32_t refused = 0;
    const std::optional<std::string> head =
        codec.encodeLossless(edited.substr(0, change.prefix), &refused);
    const std::optional<std::string> insertedBytes = codec.encodeLossless(inserted, &refused);
    const std::optional<std::string> tailBytes =
        codec.encodeLossless(edited.substr(edited.size() - change.suffix), &refused);
    if (!head || !insertedBytes || !tailBytes) {
        result.outcome = TextEdit::Outcome::NotTyped;
        result.character = refused;
        return result;
    }
    const std::string& tail = *tailBytes;
    if (const std::optional<std::size_t> at = firstCharacterNotShown(*insertedBytes, language_)) {
        result.outcome = TextEdit::Outcome::NotShown;
        const std::u16string shown =
            codec.decodeLossless(std::string_view(*insertedBytes).substr(*at));
        result.character = firstCodePoint(shown);
        return result;
    }

    // A text that a document made longer than the limits may not grow past them further.
    const BadgeTextSize size = badgeTextSize(text, language_, letters_);
    const TextLimits limits{std::max(kMaxTypedTextBytes, text.size()),
                            std::max(kMaxHeaderEntryBytes, size.entryBytes),
                            std::max(cellsLeftFor(project_, slot, language_, letters_), size.cells),
                            language_, letters_};
    std::string kept = *insertedBytes;
    if (const auto passed = limits.passed(*head + kept + tail)) {
        std::size_t keptUnits = 0;
        kept = fittingStart(codec, inserted, *head, tail, limits, keptUnits);
        const bool removedSomething = head->size() + tail.size() < text.size();
        const auto keptPasses = limits.passed(*head + kept + tail);
        if (keptPasses || (kept.empty() && !removedSomething)) {
            result.outcome = TextEdit::Outcome::Refused;
            result.limit = keptPasses.value_or(*passed);
            return result;
        }
        // The limit that the next character would pass.
        const std::u16string_view rest = inserted.substr(keptUnits);
        const std::size_t next = rest.size() > 1 && isLeadSurrogate(rest[0]) ? 2 : 1;
        const std::string nextBytes = codec.encodeLossless(rest.substr(0, next)).value_or("");
        result.limit = limits.passed(*head + kept + nextBytes + tail).value_or(*passed);
        result.outcome = TextEdit::Outcome::Cut;
    }
    const std::string after = *head + kept + tail;
    text = after;
    result.shown = codec.decodeLossless(text);
    // Bytes next to the change may join into another character: count the caret in what the
    // text shows now.
    result.caret = codec.decodeLossless(*head + kept).size();
    return result;
}

ProjectEditor::TextEdit ProjectEditor::insertCode(int slot, std::size_t caret,
                                                  std::string_view code) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language_);
    std::string& text = project_.text(slot);
    const std::u16string shown = codec.decodeLossless(text);
    caret = std::min(caret, shown.size());
    if (caret > 0 && caret < shown.size() && isLeadSurrogate(shown[caret - 1])) {
        --caret;
    }
    TextEdit result;
    result.shown = shown;
    result.caret = caret;
    code = code.substr(0, code.find('\0'));
    if (code.empty()) {
        return result;
    }
    if (const std::optional<std::size_t> at = firstCharacterNotShown(code, language_)) {
        result.outcome = TextEdit::Outcome::NotShown;
        result.character = firstCodePoint(codec.decodeLossless(code.substr(*at)));
        return result;
    }
    const std::size_t caretBytes = codec.encodeLossless(shown.substr(0, caret))->size();
    std::string after = text;
    const std::optional<std::size_t> end = varnel::insertCode(after, caretBytes, code);
    if (!end) {
        result.outcome = TextEdit::Outcome::Refused;
        return result;
    }
    const BadgeTextSize size = badgeTextSize(text, language_, letters_);
    const TextLimits limits{std::max(kMaxTypedTextBytes, after.size()),
                            std::max(kMaxHeaderEntryBytes, size.entryBytes),
                            std::max(cellsLeftFor(project_, slot, language_, letters_), size.cells),
                            language_, letters_};
    if (const auto passed = limits.passed(after)) {
        result.outcome = TextEdit::Outcome::Refused;
        result.limit = *passed;
        return result;
    }
    text = std::move(after);
    result.shown = codec.decodeLossless(text);
    result.caret = codec.decodeLossless(std::string_view(text).substr(0, *end)).size();
    return result;
}

std::string ProjectEditor::editRunSequence(std::string_view typed) {
    std::string& run = project_.runSequence;
    if (typed == run) {
        return run;
    }
    const Change change = findChange<char>(run, typed);
    const std::size_t limit = std::max(kMaxRunSequenceChars, run.size());
    std::string after(typed);
    if (after.size() > limit) {
        // What went in is cut to fit, as a field with a length limit does with a paste.
        const std::size_t excess = after.size() - limit;
        const std::size_t insertedEnd = typed.size() - change.suffix;
        after.erase(insertedEnd - std::min(excess, insertedEnd - change.prefix),
                    std::min(excess, insertedEnd - change.prefix));
    }
    run = after;
    return run;
}

std::string ProjectEditor::leaveRunSequence() {
    project_.runSequence = cleanRunSequence(project_.runSequence);
    return project_.runSequence;
}

void ProjectEditor::setPicture(int slot, SlotPicture picture) {
    project_.setPicture(slot, std::move(picture));
}

void ProjectEditor::deletePicture(int slot) {
    project_.clearPicture(slot);
}

int ProjectEditor::counter(int slot) const {
    if (slot <= kTextSlotCount) {
        return static_cast<int>(project_.text(slot).size());
    }
    return project_.holdsPicture(slot) ? project_.picture(slot).width() : 0;
}

}  // namespace varnel
