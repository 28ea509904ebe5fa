/*
 * Prepares a roster run from a template document and a list of rows, and names the file written
 * for each row. rosterInputOf turns the verb's options into a RosterInput. openRoster then reads,
 * in this order, the template, its edition, the list and the correction record, builds the Roster,
 * and reports any stop through its failed out-parameter. A fault in reading gives Failed, while
 * contents the run cannot use give NotDone. fileNameOf, defaultNamePattern and safeUniqueFileName
 * give each row a file name.
 */
#include "cli_roster.h"

#include <unistd.h>

#include <iostream>

#include "cli_document.h"
#include "cli_language.h"
#include "common/program_folder.h"
#include "common/whole_file.h"
#include "encoder/run_letters_file.h"
#include "roster/roster_check.h"

namespace varnel::cli {

namespace {

constexpr const char* kPrefix = "varnel-cli roster: ";
// A list of a hundred thousand rows stays far below this.
constexpr std::size_t kLargestList = std::size_t{256} << 20;

std::optional<ByteVector> readList(const std::string& path, ExitStatus& failed) {
    std::optional<ByteVector> bytes;
    // A path of "-" reads the list from standard input. Both readers get the same limit, 256 << 20
    // or 268435456 bytes.
    if (path == "-") {
        bytes = readToEnd(STDIN_FILENO, kLargestList);
        if (!bytes) {
            std::cerr << kPrefix << "cannot read the list from standard input\n";
        }
    } else {
        bytes = readWholeFile(path, kLargestList);
        if (!bytes) {
            // An empty reason falls back to the wording for a missing file.
            std::string reason = unreadableReason(path);
            std::cerr << kPrefix << path << ": "
                      << (reason.empty() ? std::string("No such file or directory") : reason)
                      << "\n";
        }
    }
    // failed is touched only on failure, so a success leaves whatever the caller set.
    if (!bytes) {
        failed = ExitStatus::Failed;
    }
    return bytes;
}

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

}  // namespace

std::optional<RosterInput> rosterInputOf(const std::string& templatePath,
                                         const std::string& listPath, bool partial,
                                         const std::optional<std::string>& lang,
                                         const std::optional<std::string>& recordFile,
                                         std::string& error) {
    RosterInput input;
    input.templatePath = templatePath;
    input.listPath = listPath;
    input.partial = partial;
    if (lang) {
        input.edition = parseLanguage(*lang);
        // A --lang that names no language stops here with error filled in. Without --lang the
        // edition stays unset and is later taken from the document.
        if (!input.edition) {
            error = "unknown language '" + *lang + "' (jp, kr, cn, tr, en or ru)";
            return std::nullopt;
        }
    }
    // The record keeps the corrections made in the window too, so every mode reads it.
    input.record = recordFile ? std::filesystem::path(*recordFile)
                              : rosterRecordPath(input.listPath, input.templatePath);
    return input;
}

std::unique_ptr<Roster> openRoster(const RosterInput& input, ExitStatus& failed) {
    // Reset first, because readList leaves it unchanged when it succeeds.
    failed = ExitStatus::Done;
    const std::optional<BadgeProject> project =
        readDocumentArgument("roster", input.templatePath, input.partial);
    if (!project) {
        failed = ExitStatus::Failed;
        return nullptr;
    }
    const std::optional<Language> edition =
        editionToRead("roster", input.edition, *project, input.templatePath);
    if (!edition) {
        failed = ExitStatus::NotDone;
        return nullptr;
    }
    TemplateRead read = readRosterTemplate(*project, *edition);
    if (!read.roster) {
        std::cerr << kPrefix << input.templatePath << ": " << read.problem << "\n";
        failed = ExitStatus::NotDone;
        return nullptr;
    }
    // defaultNamePattern relies on this check, since it reads the first field name.
    if (read.roster->fieldNames().empty()) {
        std::cerr << kPrefix << input.templatePath
                  << ": no message names a field such as {Name}; every badge would be the same\n";
        failed = ExitStatus::NotDone;
        return nullptr;
    }
    const std::optional<ByteVector> bytes = readList(input.listPath, failed);
    if (!bytes) {
        return nullptr;
    }
    RosterListRead list = readRosterList(*bytes, *edition);
    if (!list.list) {
        std::cerr << kPrefix << input.listPath << ": " << list.problem.text << "\n";
        failed = ExitStatus::Failed;
        return nullptr;
    }
    // An encoding note is only told, and the run goes on.
    if (const std::string note = list.list->encodingNote(); !note.empty()) {
        std::cerr << kPrefix << input.listPath << ": " << note << "\n";
    }
    if (const std::optional<std::string> missing = missingColumn(*read.roster, *list.list)) {
        std::cerr << kPrefix << *missing << "\n";
        failed = ExitStatus::NotDone;
        return nullptr;
    }
    RosterRecord record;
    if (input.record) {
        if (const Error error = loadRosterRecord(*input.record, record)) {
            std::cerr << kPrefix << error.explanation << "\n";
            failed = ExitStatus::Failed;
            return nullptr;
        }
    }
    return std::make_unique<Roster>(std::move(*read.roster), std::move(*list.list), input.record,
                                    std::move(record), readRunLetters(runningProgramFolder()));
}

std::optional<std::string> fileNameOf(const std::string& pattern, const Roster& roster,
                                      std::size_t row, std::string& problem) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A doubled brace gives one literal brace, and it is checked before a single brace opens
        // or closes a field, so "{{Name}}" gives "{Name}".
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
        } else if (c == '}') {
            problem = "--name: '}' closes no field (write }} for a brace)";
            return std::nullopt;
        } else if (c == '{') {
            // A field ends at the first '}', so a field name cannot contain one.
            const std::size_t close = pattern.find('}', i + 1);
            if (close == std::string::npos) {
                problem = "--name: '{' opens a field that is not closed (write {{ for a brace)";
                return std::nullopt;
            }
            const std::string name = pattern.substr(i + 1, close - i - 1);
            if (name == "#") {
                // The row number counts from 1 and is padded with zeros to the digit count of the
                // row total: with 120 rows, index 6 gives "007".
                std::string number = std::to_string(row + 1);
                const std::size_t width = std::to_string(roster.size()).size();
                out += std::string(width > number.size() ? width - number.size() : 0, '0') + number;
            } else if (const std::optional<std::size_t> column = roster.list().column(name)) {
                // at() throws std::out_of_range when this row holds fewer values than the column
                // index.
                out += roster.values(row).at(*column);
            } else {
                problem = "--name names no column '" + name + "' of the list";
                return std::nullopt;
            }
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

std::string defaultNamePattern(const Roster& roster) {
    const std::vector<std::string> fields = roster.rosterTemplate().fieldNames();
    std::string first;
    // fields must not be empty, which openRoster ensures. Braces in the name are doubled, and a
    // field "Name" gives "{#} {Name}".
    for (char c : fields.front()) {
        first += c;
        if (c == '{' || c == '}') {
            first += c;
        }
    }
    return "{#} {" + first + "}";
}

std::string safeUniqueFileName(const std::string& name, std::set<std::string>& taken) {
    std::string safe;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        // Control bytes, DEL and both slashes become '_', so the name holds no path separator.
        safe += (b < 0x20 || b == 0x7F || c == '/' || c == '\\') ? '_' : c;
    }
    // Leading dots, dashes and blanks are removed, and so are trailing blanks and dots.
    while (!safe.empty() && (safe.front() == '.' || safe.front() == '-' || safe.front() == ' ')) {
        safe.erase(0, 1);
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) {
        safe.pop_back();
    }
    constexpr std::size_t kLongest = 200;
    if (safe.size() > kLongest) {
        std::size_t cut = kLongest;
        // Steps back over UTF-8 continuation bytes, those of the form 10xxxxxx, so the cut never
        // splits a character. If a three-byte character takes bytes 198 to 200, cut becomes 198
        // and that character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0u) == 0x80u) {
            --cut;
        }
        safe.resize(cut);
    }
    // A name that the steps above emptied, such as "..", becomes "badge".
    if (safe.empty()) {
        safe = "badge";
    }
    std::string candidate = safe + ".bge";
    // taken holds lower-cased names, so "Ann.bge" and "ANN.bge" clash and the second becomes "ANN
    // (2).bge". The suffix is added after the 200-byte cap, so a name can go past that length.
    for (int n = 2; taken.count(lowerAscii(candidate)) != 0; ++n) {
        candidate = safe + " (" + std::to_string(n) + ").bge";
    }
    taken.insert(lowerAscii(candidate));
    return candidate;
}

}  // namespace varnel::cli
