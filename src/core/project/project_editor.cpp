#include "project/project_editor.h"

#include <algorithm>

#include "codec/code_page_codec.h"
#include "project/badge_characters.h"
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

// The leading characters of `text` whose bytes fit into `room` bytes, as bytes.
std::string fittingStart(const CodePageCodec& codec, std::u16string_view text, std::size_t room) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t units =
            isLeadSurrogate(text[at]) && at + 1 < text.size() && isTrailSurrogate(text[at + 1]) ? 2
                                                                                                : 1;
        const std::optional<std::string> bytes = codec.encodeLossless(text.substr(at, units));
        if (!bytes || kept.size() + bytes->size() > room) {
            break;
        }
        kept += *bytes;
        at += units;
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
    project_.modified = true;
}

void ProjectEditor::stepAction(int slot) {
    project_.action(slot) = stepSlotValue(project_.action(slot));
    project_.modified = true;
}

void ProjectEditor::setSlotEnabled(int slot, bool on) {
    project_.enableMask = withSlotEnabled(project_.enableMask, slot, on);
}

bool ProjectEditor::slotEnabled(int slot) const {
    return isSlotEnabled(project_.enableMask, slot);
}

std::u16string ProjectEditor::slotText(int slot) const {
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

    const std::size_t limit = std::max(kMaxTypedTextBytes, text.size());
    std::string kept = *insertedBytes;
    if (head->size() + kept.size() + tail.size() > limit) {
        kept = fittingStart(codec, inserted, limit - head->size() - tail.size());
        const bool removedSomething = head->size() + tail.size() < text.size();
        if (kept.empty() && !removedSomething) {
            result.outcome = TextEdit::Outcome::Refused;
            return result;
        }
        result.outcome = TextEdit::Outcome::Cut;
    }
    const std::string after = *head + kept + tail;
    if (after != text) {
        text = after;
        project_.modified = true;
    }
    result.shown = codec.decodeLossless(text);
    // Bytes next to the change may join into another character: count the caret in what the
    // text shows now.
    result.caret = codec.decodeLossless(*head + kept).size();
    return result;
}

std::optional<std::size_t> ProjectEditor::insertCode(int slot, std::size_t caret,
                                                     std::string_view code) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language_);
    std::string& text = project_.text(slot);
    const std::u16string shown = codec.decodeLossless(text);
    caret = std::min(caret, shown.size());
    if (caret > 0 && caret < shown.size() && isLeadSurrogate(shown[caret - 1])) {
        --caret;
    }
    const std::size_t caretBytes = codec.encodeLossless(shown.substr(0, caret))->size();
    const std::optional<std::size_t> after = varnel::insertCode(text, caretBytes, code);
    if (!after) {
        return std::nullopt;
    }
    project_.modified = true;
    return codec.decodeLossless(std::string_view(text).substr(0, *after)).size();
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
    if (after != run) {
        run = after;
        project_.modified = true;
    }
    return run;
}

std::string ProjectEditor::leaveRunSequence() {
    std::string cleaned = cleanRunSequence(project_.runSequence);
    if (cleaned != project_.runSequence) {
        project_.runSequence = cleaned;
        project_.modified = true;
    }
    return project_.runSequence;
}

void ProjectEditor::setPicture(int slot, SlotPicture picture) {
    project_.setPicture(slot, std::move(picture));
    project_.modified = true;
}

void ProjectEditor::deletePicture(int slot) {
    if (!project_.holdsPicture(slot) && !project_.picture(slot).hasColumns()) {
        return;
    }
    project_.clearPicture(slot);
    project_.modified = true;
}

int ProjectEditor::counter(int slot) const {
    if (slot <= kTextSlotCount) {
        return static_cast<int>(project_.text(slot).size());
    }
    return project_.holdsPicture(slot) ? project_.picture(slot).width() : 0;
}

}  // namespace varnel
