// varnel-cli show: prints every field of a badge document.

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_common.h"
#include "cli_status.h"
#include "cli_verbs.h"
#include "codec/code_page_codec.h"
#include "common/user_prompt.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "project/badge_project.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage = "show DOC.bge [--lang jp|kr|cn|tr|en|ru] [--json] [--partial]";

std::string jsonString(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string byteList(const std::array<std::uint8_t, kSlotCount>& values, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? separator : "") + std::to_string(values[i]);
    }
    return out;
}

std::string hexByte(std::uint8_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

void printJson(const BadgeProject& p, Language language, std::ostream& out) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language);
    out << "{\n  \"language\": " << jsonString(std::string(languageInfo(language).suffix))
        << ",\n  \"speeds\": [" << byteList(p.speeds, ", ") << "],\n  \"actions\": ["
        << byteList(p.actions, ", ") << "],\n  \"enableMask\": " << int(p.enableMask)
        << ",\n  \"runSequence\": " << jsonString(codec.toUtf8(p.runSequence))
        << ",\n  \"texts\": [";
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
        if (p.holdsPicture(s)) {
            out << "{\"width\": " << p.picture(s).width()
                << ", \"height\": " << p.picture(s).height() << "}";
        } else {
            out << "null";
        }
    }
    out << "}\n}\n";
}

void printText(const BadgeProject& p, Language language, std::ostream& out) {
    const CodePageCodec& codec = CodePageCodec::forLanguage(language);
    out << "language: " << languageInfo(language).suffix << "\n"
        << "speeds: " << byteList(p.speeds, " ") << "\n"
        << "actions: " << byteList(p.actions, " ") << "\n"
        << "enable: " << hexByte(p.enableMask) << " (on:";
    for (int s = 1; s <= kSlotCount; ++s) {
        if (p.enableMask & (1u << (s - 1))) {
            out << " " << s;
        }
    }
    out << ")\nrun: " << codec.toUtf8(p.runSequence) << "\n";
    for (int s = 1; s <= kTextSlotCount; ++s) {
        out << "text " << s << " (" << p.text(s).size() << " bytes):";
        if (!p.text(s).empty()) {
            out << " " << codec.toUtf8(p.text(s));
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
    Language language = Language::English;
    if (auto l = args.takeOne("--lang")) {
        auto id = parseLanguage(*l);
        if (!id) {
            std::cerr << "varnel-cli show: unknown language '" << *l << "' (jp kr cn tr en ru)\n";
            return ExitStatus::NotDone;
        }
        language = *id;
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
    if (json) {
        printJson(*project, language, std::cout);
    } else {
        printText(*project, language, std::cout);
    }
    return ExitStatus::Done;
}

const VerbRegistration registration("show", {kUsage, runShow});

}  // namespace
}  // namespace varnel::cli
