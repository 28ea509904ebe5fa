// varnel-cli encode: turns a badge document into the badge memory image that Send writes.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_encoding.h"
#include "cli_language.h"
#include "cli_prompt.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "common/standard_output.h"
#include "common/user_prompt.h"
#include "encoder/badge_encoder.h"
#include "exit_status.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "project/badge_project.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage =
    "encode DOC.bge [--lang jp|kr|cn|tr|en|ru] --out IMAGE.bin|- [--json] [--partial]";

// Each command-line fault ends here with NotDone, which is exit 2.
ExitStatus fail(const std::string& what) {
    std::cerr << "varnel-cli encode: " << what << "\n";
    return ExitStatus::NotDone;
}

ExitStatus runEncode(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    std::optional<std::string> lang = args.takeOne("--lang");
    std::optional<std::string> out = args.takeOne("--out");
    bool json = args.takeFlag("--json");
    const bool partial = args.takeFlag(kPartialOption);
    // Options are taken out of args first, so positional() holds only what is left. Faults met
    // while taking them come back through error().
    std::vector<std::string> rest = args.positional();
    if (!args.error().empty()) {
        return fail(args.error());
    }
    // Exactly one document and an --out are needed.
    if (rest.size() != 1 || !out) {
        return fail(std::string("usage: varnel-cli ") + kUsage);
    }
    // An unknown --lang is refused before the document is read. Without --lang, `given` is empty
    // and editionToRead settles the edition from the document.
    const std::optional<Language> given = lang ? parseLanguage(*lang) : std::nullopt;
    if (lang && !given) {
        return fail("unknown language '" + *lang + "' (jp, kr, cn, tr, en or ru)");
    }

    // A document that was not read as written ends the verb with Failed, exit 1; the reason has
    // already been told.
    const std::optional<BadgeProject> project = readDocumentArgument("encode", rest[0], partial);
    if (!project) {
        return ExitStatus::Failed;
    }
    const std::optional<Language> language = editionToRead("encode", given, *project, rest[0]);
    if (!language) {
        return ExitStatus::NotDone;
    }
    StderrPrompt prompt("encode");

    BadgeEncoder encoder(runningProgramFolder(), prompt);
    EncodedBadge encoded;
    // A status coming back means the verb stops with that status. Nothing coming back means
    // `encoded` holds the summary and the encoder holds its image.
    if (const std::optional<ExitStatus> ended = encodeForBadge(
            encoder, *project, *language, "varnel-cli encode: ", "written", encoded)) {
        return *ended;
    }
    const std::uint8_t* image = encoder.image().data();
    // Only the first DeviceImage::kSize bytes of the encoder's image are written.
    const Error written = writeOutput(*out, ByteVector(image, image + DeviceImage::kSize));
    if (!written.ok()) {
        std::cerr << "varnel-cli encode: " << written.explanation << "\n";
        return ExitStatus::Failed;
    }
    // With the image on standard output, the summary goes to the error stream.
    std::ostream& summary = isStandardOutput(*out) ? std::cerr : std::cout;
    // --json gives the message sequence and the cell count as an object. The plain summary says
    // 'none' for an empty sequence.
    if (json) {
        summary << "{\"sequence\": \"" << encoded.sequence << "\", \"cells\": " << encoded.cells
                << "}\n";
    } else {
        summary << "messages " << (encoded.sequence.empty() ? "none" : encoded.sequence) << ", "
                << encoded.cells << " cells, written to " << *out << "\n";
    }
    return ExitStatus::Done;
}

const VerbRegistration registration("encode", {kUsage, runEncode});

}  // namespace
}  // namespace varnel::cli
