// varnel-cli show: prints every field of a badge document.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_language.h"
#include "cli_output.h"
#include "cli_verbs.h"
#include "codec/code_page_codec.h"
#include "codec/printable_text.h"
#include "codec/utf8.h"
#include "common/user_prompt.h"
#include "exit_status.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "project/badge_project.h"
#include "project/slot_rules.h"

namespace varnel::cli {
namespace {

// Runs the show verb. It reads one document and prints its fields as plain text or, with --json,
// as a JSON object, then writes the whole result to standard output at once. The texts and the run
// sequence are decoded through the code page of the chosen language. Speeds and actions are
// printed as shownSpeed and shownAction give them, and the JSON adds their raw codes. Slots 7 and
// 8 are checked for pictures.
constexpr const char* kUsage = "show DOC.bge [--lang jp|kr|cn|tr|en|ru] [--json] [--partial]";

// A JSON string.  Besides what JSON requires, DEL, the C1 controls and the bidirectional
// overrides are escaped too, so that printing the JSON cannot act on a terminal.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        // utf8::next moves at past one character, so start to at spans that character's bytes, and
        // a plain character is copied as it came.
        const char32_t c = utf8::next(text, at);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
                   (c >= 0x2066 && c <= 0x2069)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out.append(text, start, at - start);
        }
    }
    return out + "\"";
}

// The values as the window shows them (shownSpeed, shownAction), each quoted for JSON or not.
std::string shownList(const std::array<std::uint8_t, kSlotCount>& values,
                      std::string (*shown)(std::uint8_t), const char* separator, bool quoted) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The separator goes before every value except the first.
        out += (i ? separator : "") + (quoted ? jsonString(shown(values[i])) : shown(values[i]));
    }
    return out;
}

// Joins the raw codes as decimal numbers; for example, codes 3 and 10 with ", " give "3, 10".
std::string byteList(const std::array<std::uint8_t, kSlotCount>& values, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? separator : "") + std::to_string(values[i]);
    }
    return out;
}

// Two upper-case hex digits after 0x; for example, 10 gives 0x0A.
std::string hexByte(std::uint8_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

// Writes the fields in a fixed order. edition is null when the document records none, enableMask
// and pictureFlags are plain integers, and textBytes holds each text's encoded length, which can
// differ from the length of the decoded string.
void printJson(const BadgeProject& p, Language language, std::ostream& out) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language);
    out << "{\n  \"language\": " << jsonString(std::string(languageInfo(language).suffix))
        << ",\n  \"edition\": "
        << (p.edition ? jsonString(std::string(languageInfo(*p.edition).suffix)) : "null")
        << ",\n  \"speeds\": [" << shownList(p.speeds, shownSpeed, ", ", false)
        << "],\n  \"actions\": [" << shownList(p.actions, shownAction, ", ", true)
        << "],\n  \"speedCodes\": [" << byteList(p.speeds, ", ") << "],\n  \"actionCodes\": ["
        << byteList(p.actions, ", ") << "],\n  \"enableMask\": " << int(p.enableMask)
        << ",\n  \"runSequence\": " << jsonString(codec.toUtf8(p.runSequence))
        << ",\n  \"texts\": [";
    // Text slots are numbered from 1 to kTextSlotCount.
    for (int s = 1; s <= kTextSlotCount; ++s) {
        out << (s > 1 ? ", " : "") << jsonString(codec.toUtf8(p.text(s)));
    }
    out << "],\n  \"textBytes\": [";
    for (int s = 1; s <= kTextSlotCount; ++s) {
        out << (s > 1 ? ", " : "") << p.text(s).size();
    }
    out << "],\n  \"pictureFlags\": " << int(p.pictureFlags) << ",\n  \"pictures\": {";
    for (int s = 7; s <= 8; ++s) {
        out << (s > 7 ? ", " : "") << "\"" << s << "\": ";
        // Each picture slot gives its width and height, or null when it holds no picture.
        if (p.holdsPicture(s)) {
            out << "{\"width\": " << p.picture(s).width()
                << ", \"height\": " << p.picture(s).height() << "}";
        } else {
            out << "null";
        }
    }
    out << "}\n}\n";
}

// Prints the same fields as plain lines, passing decoded texts through printableText before they
// are printed.
void printText(const BadgeProject& p, Language language, std::ostream& out) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language);
    out << "language: " << languageInfo(language).suffix << "\n"
        << "edition: " << (p.edition ? languageInfo(*p.edition).suffix : "none") << "\n"
        << "speeds: " << shownList(p.speeds, shownSpeed, " ", false) << "\n"
        << "actions: " << shownList(p.actions, shownAction, " ", false) << "\n"
        << "enable: " << hexByte(p.enableMask) << " (on:";
    for (int s = 1; s <= kSlotCount; ++s) {
        // Bit s-1 of enableMask stands for slot s, so 0x05 lists slots 1 and 3.
        if (p.enableMask & (1u << (s - 1))) {
            out << " " << s;
        }
    }
    out << ")\nrun: " << printableText(codec.toUtf8(p.runSequence)) << "\n";
    for (int s = 1; s <= kTextSlotCount; ++s) {
        out << "text " << s << " (" << p.text(s).size() << " bytes):";
        if (!p.text(s).empty()) {
            out << " " << printableText(codec.toUtf8(p.text(s)));
        }
        out << "\n";
    }
    out << "picture flags: " << hexByte(p.pictureFlags) << "\n";
    for (int s = 7; s <= 8; ++s) {
        out << "picture " << s << ": ";
        if (p.holdsPicture(s)) {
            out << p.picture(s).width() << " x " << p.picture(s).height() << "\n";
        } else {
            out << "none\n";
        }
    }
}

ExitStatus runShow(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    std::optional<Language> given;
    // --lang is checked as soon as it is taken, before the document is read.
    if (auto l = args.takeOne("--lang")) {
        given = parseLanguage(*l);
        if (!given) {
            std::cerr << "varnel-cli show: unknown language '" << *l << "' (jp kr cn tr en ru)\n";
            return ExitStatus::NotDone;
        }
    }
    bool json = args.takeFlag("--json");
    const bool partial = args.takeFlag(kPartialOption);
    auto rest = args.positional();
    if (!args.error().empty() || rest.size() != 1) {
        std::cerr << "varnel-cli show: "
                  << (args.error().empty() ? "one document is needed" : args.error())
                  << "\nusage: varnel-cli " << kUsage << "\n";
        return ExitStatus::NotDone;
    }
    const std::optional<BadgeProject> project = readDocumentArgument("show", rest[0], partial);
    if (!project) {
        return ExitStatus::Failed;
    }
    // The texts read in the edition given, else the one the document records, else English.
    const Language language = given.value_or(project->edition.value_or(Language::English));
    std::ostringstream out;
    if (json) {
        printJson(*project, language, out);
    } else {
        printText(*project, language, out);
    }
    // The output is built in full first, then written once; a write failure gives
    // printToStandardOutput's status.
    return printToStandardOutput("show", out.str());
}

const VerbRegistration registration("show", {kUsage, runShow});

}  // namespace
}  // namespace varnel::cli
