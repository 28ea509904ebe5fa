// The Debian copyright file and changelog the package carries: every glyph file is listed with
// the fonts it is drawn from and their licences, as the glyph files' own notice names them, and
// the changelog's newest entry is this version's.

#include <fnmatch.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::fileText;

// One paragraph of a machine-readable copyright file: field name -> value, continuation lines
// joined with single spaces; a License field's continuation lines (its text) go to "License text".
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> copyrightParagraphs(const std::string& text) {
    std::vector<Paragraph> paragraphs(1);
    std::string field;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            if (!paragraphs.back().empty()) {
                paragraphs.emplace_back();
            }
        } else if (line[0] == ' ') {
            const std::size_t start = line.find_first_not_of(' ');
            paragraphs.back()[field == "License" ? "License text" : field] +=
                " " + line.substr(start);
        } else {
            const std::size_t colon = line.find(':');
            field = line.substr(0, colon);
            const std::size_t start = line.find_first_not_of(' ', colon + 1);
            paragraphs.back()[field] = start == std::string::npos ? "" : line.substr(start);
        }
    }
    if (paragraphs.back().empty()) {
        paragraphs.pop_back();
    }
    return paragraphs;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The glyph files of the notice and the fonts each is drawn from, in the notice's words:
//   system16/_system/JAPANESE/ms1.bin
//       Japanese set 1 (gothic): design; design; design
std::map<std::string, std::vector<std::string>> noticeFiles(const std::string& notice) {
    std::map<std::string, std::vector<std::string>> files;
    std::istringstream lines(notice);
    std::string previous;
    for (std::string line; std::getline(lines, line); previous = line) {
        if (previous.rfind("system16/", 0) != 0 || line.rfind("    ", 0) != 0) {
            continue;
        }
        const std::size_t colon = line.find(": ");
        EXPECT_NE(colon, std::string::npos) << line;
        files[previous] = split(line.substr(colon + 2), "; ");
    }
    return files;
}

TEST(DebianCopyright, NamesEveryGlyphFileWithItsFontsAndTheirLicences) {
    const std::vector<Paragraph> paragraphs =
        copyrightParagraphs(fileText(VARNEL_SOURCE_DIR "/packaging/copyright"));
    ASSERT_GT(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].at("Format"),
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");

    // Standalone licence paragraphs, and the licences the Files paragraphs use.
    std::set<std::string> defined;
    std::set<std::string> used;
    for (const Paragraph& p : paragraphs) {
        if (p.count("License") != 0 && p.count("Files") == 0 && p.count("Format") == 0) {
            defined.insert(p.at("License"));
            EXPECT_GT(p.count("License text") ? p.at("License text").size() : 0, 100u)
                << p.at("License");
        }
        if (p.count("Files") != 0) {
            EXPECT_NE(p.count("Copyright"), 0u) << p.at("Files");
            for (const std::string& name : split(p.at("License"), " and ")) {
                used.insert(name);
            }
        }
    }
    EXPECT_EQ(used, defined);

    // The program's own licence is the one its metainfo names.
    const Paragraph& everything = paragraphs[1];
    EXPECT_EQ(everything.at("Files"), "*");
    const std::string metainfo =
        fileText(VARNEL_SOURCE_DIR "/packaging/org.varnel.Varnel.metainfo.xml.in");
    EXPECT_NE(metainfo.find("<project_license>" + everything.at("License") + "</project_license>"),
              std::string::npos);

    // Each glyph file drawn from fonts has a paragraph of its own naming all of them; the last
    // matching paragraph is the one that counts.
    const auto files = noticeFiles(
        fileText(std::string(VARNEL_PROGRAM_DIR) + "/system16/_system/FONTS-NOTICE.txt"));
    ASSERT_GE(files.size(), 14u);
    for (const auto& [name, designs] : files) {
        const std::string installed = "usr/lib/varnel/" + name;
        const Paragraph* match = nullptr;
        for (const Paragraph& p : paragraphs) {
            if (p.count("Files") == 0) {
                continue;
            }
            for (const std::string& pattern : split(p.at("Files"), " ")) {
                if (::fnmatch(pattern.c_str(), installed.c_str(), 0) == 0) {
                    match = &p;
                }
            }
        }
        ASSERT_NE(match, nullptr) << name;
        EXPECT_NE(match->at("Files"), "*") << name;
        const std::string comment = match->count("Comment") ? match->at("Comment") : "";
        for (const std::string& design : designs) {
            EXPECT_NE(comment.find(design), std::string::npos) << name << ": " << design;
        }
    }
}

TEST(DebianChangelog, NewestEntryIsThisVersionOnItsReleaseDate) {
    const testing::CliRun parsed = testing::runProgram(
        "dpkg-parsechangelog", {"-l", VARNEL_SOURCE_DIR "/packaging/changelog", "-S", "Version"});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.out, std::string(VARNEL_PROJECT_VERSION "-" VARNEL_DEBIAN_REVISION "\n"));

    const testing::CliRun date = testing::runProgram(
        "dpkg-parsechangelog", {"-l", VARNEL_SOURCE_DIR "/packaging/changelog", "-S", "Date"});
    ASSERT_EQ(date.status, 0) << date.err;
    std::tm release{};
    ASSERT_NE(::strptime(VARNEL_RELEASE_DATE, "%Y-%m-%d", &release), nullptr);
    std::tm stamped{};
    ASSERT_NE(::strptime(date.out.c_str(), "%a, %d %b %Y", &stamped), nullptr) << date.out;
    EXPECT_EQ(std::make_tuple(stamped.tm_year, stamped.tm_mon, stamped.tm_mday),
              std::make_tuple(release.tm_year, release.tm_mon, release.tm_mday));
}

}  // namespace
}  // namespace varnel
