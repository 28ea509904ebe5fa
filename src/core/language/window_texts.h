#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"

namespace varnel {

// The window's own texts beyond the numbered captions: tooltips, menus and messages the editor
// adds, in all six languages.  They are kept in UTF-8 files in system16/_config/texts/, one file
// per part of the window, a text per line:
//
//     # a comment
//     edit.undo.en = &Undo %1
//     edit.undo.jp = 元に戻す(&U) %1
//
// A key is letters, digits, '.', '_' and '-', ending in a language suffix (jp kr cn tr en ru).
// In a text, "\n" is a line break and "\\" a backslash; blanks around the '=' are dropped.
class WindowTexts {
  public:
    struct Problem {
        std::string file;
        int line = 0;
        std::string what;
    };

    // Adds the texts of one file's contents; a malformed line or a key given twice is noted as
    // a problem and skipped.
    void add(std::string_view utf8, const std::string& fileName = {});

    // Reads every *.txt of system16/_config/texts under the program folder, in name order.
    static WindowTexts read(const std::filesystem::path& programFolder);

    // The text of `key` in `language`; the English text when that language has none; the key
    // itself when no language has it, so a missing text shows rather than an empty control.
    std::string text(std::string_view key, Language language) const;
    bool has(std::string_view key, Language language) const;

    // Every key without its language suffix, sorted.
    std::vector<std::string> keys() const;
    const std::vector<Problem>& problems() const { return problems_; }

  private:
    std::map<std::string, std::string, std::less<>> texts_;  // "edit.undo.en" -> text
    std::vector<Problem> problems_;
};

// The folder of the window-text files, relative to the program folder.
std::filesystem::path windowTextFolder();

}  // namespace varnel
