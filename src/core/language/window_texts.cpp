/*
 * Collects the editor's keyed window texts from UTF-8 files into one map keyed by the full key
 * with its language suffix, and records malformed or repeated lines as problems. read sorts the
 * .txt files of the texts folder and passes each to add, so when a key is given twice the file
 * first in name order wins. text looks a key up in the asked language, then in English, then
 * returns the key itself.
 */
#include "language/window_texts.h"

#include <algorithm>
#include <optional>
#include <set>

#include "common/whole_file.h"
#include "language/language_id.h"

namespace varnel {

namespace {

// Only space, tab and CR count as blanks, so the CR before the LF of a CR LF file goes with the
// line's trailing blanks.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The language suffix after the key's last dot, when it names one of the six.
bool hasLanguageSuffix(std::string_view key) {
    // The dot must not come first, so ".en" alone is rejected, while "a.b.en" passes with the
    // suffix "en".
    const std::size_t dot = key.rfind('.');
    return dot != std::string_view::npos && dot > 0 &&
           languageFromSuffix(key.substr(dot + 1)).has_value();
}

std::string unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string keyIn(std::string_view key, Language language) {
    std::string full(key);
    full += '.';
    full += languageInfo(language).suffix;
    return full;
}

}  // namespace

void WindowTexts::add(std::string_view utf8, const std::string& fileName) {
    int lineNumber = 0;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        const std::string_view raw = utf8.substr(0, end);
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        ++lineNumber;
        const std::string_view line = trimmed(raw);
        // Blank lines and lines starting with '#' after trimming still count toward lineNumber, so
        // problems name the file's real line.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? line : trimmed(line.substr(0, eq));
        if (eq == std::string_view::npos || key.empty() ||
            !std::all_of(key.begin(), key.end(), isKeyCharacter) || !hasLanguageSuffix(key)) {
            problems_.push_back({fileName, lineNumber, "not a line \"key.language = text\""});
            continue;
        }
        // emplace keeps the first text of a key; a later duplicate is reported and dropped.
        if (!texts_.emplace(std::string(key), unescaped(trimmed(line.substr(eq + 1)))).second) {
            problems_.push_back({fileName, lineNumber, "\"" + std::string(key) + "\" given twice"});
        }
    }
}

WindowTexts WindowTexts::read(const std::filesystem::path& programFolder) {
    WindowTexts texts;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A missing folder, or one that fails to list, ends the loop through ec and leaves no texts
    // instead of throwing.
    for (std::filesystem::directory_iterator it(programFolder / windowTextFolder(), ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".txt" && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Read as every file the program reads: a FIFO in a file's place is not waited on.
        constexpr std::size_t kLongestFile = std::size_t{4} << 20;
        if (const std::optional<ByteVector> bytes = readWholeFile(file, kLongestFile)) {
            texts.add(std::string(bytes->begin(), bytes->end()), file.filename().string());
        }
    }
    return texts;
}

std::string WindowTexts::text(std::string_view key, Language language) const {
    if (const auto it = texts_.find(keyIn(key, language)); it != texts_.end()) {
        return it->second;
    }
    if (const auto it = texts_.find(keyIn(key, Language::English)); it != texts_.end()) {
        return it->second;
    }
    return std::string(key);
}

bool WindowTexts::has(std::string_view key, Language language) const {
    return texts_.find(keyIn(key, language)) != texts_.end();
}

std::vector<std::string> WindowTexts::keys() const {
    std::set<std::string> keys;
    for (const auto& [full, text] : texts_) {
        // Cuts at the last dot, before the language suffix, so "edit.undo.en" and "edit.undo.jp"
        // yield "edit.undo" once.
        keys.insert(full.substr(0, full.rfind('.')));
    }
    return {keys.begin(), keys.end()};
}

std::filesystem::path windowTextFolder() {
    return std::filesystem::path("system16") / "_config" / "texts";
}

}  // namespace varnel
