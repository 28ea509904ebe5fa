// varnel-cli send: encodes a badge document and sends it to a badge, as the editor's Send does.

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_encoding.h"
#include "cli_interrupt.h"
#include "cli_language.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "encoder/badge_encoder.h"
#include "exit_status.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "link/badge_send.h"
#include "link/port_argument.h"
#include "link/stream_link_user.h"
#include "link/termios_serial_ports.h"
#include "project/badge_project.h"

namespace varnel::cli {
namespace {

// Runs the send verb. It checks the command line, reads one document, picks the edition its texts
// are read in, encodes the document into a badge memory image and sends that image over the chosen
// port. The size question, asked during encoding or sending, goes to answerFromTerminal. The exit
// status comes from encodeForBadge when encoding ends the run, and otherwise from the line's
// reading of the send result.
constexpr const char* kUsage =
    "send DOC.bge [--lang jp|kr|cn|tr|en|ru] --port AUTO|COM<n>|DEVICE [--check] [--yes]\n"
    "      [--partial]\n"
    "      AUTO looks for the badge with a probe; a port or device named is written without\n"
    "      one (\"sent\", not \"done\": nothing is read back), unless --check probes it first\n"
    "      exit 0 sent, 1 document or a glyph file it needs not read / no port opened / no badge\n"
    "      found / write failed, 2 document not sent (refused, or the size question answered\n"
    "      Cancel; --yes answers it OK), 130 stopped with Ctrl+C";
constexpr const char* kPrefix = "varnel-cli send: ";

// The size question: --yes answers OK; a person at a terminal is asked; otherwise Cancel.
bool answerFromTerminal(bool yes) {
    if (yes) {
        return true;
    }
    // Standard input is asked only when it is a terminal, so a script without --yes gets Cancel
    // instead of waiting for a line; y, Y, yes, ok and OK mean OK, and anything else means Cancel.
    if (!isatty(STDIN_FILENO)) {
        std::cerr << kPrefix << "no terminal to ask; --yes answers OK\n";
        return false;
    }
    std::cerr << kPrefix << "send anyway? [y/N] " << std::flush;
    std::string reply;
    std::getline(std::cin, reply);
    return reply == "y" || reply == "Y" || reply == "yes" || reply == "ok" || reply == "OK";
}

ExitStatus runSend(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    std::optional<std::string> lang = args.takeOne("--lang");
    std::optional<std::string> portText = args.takeOne("--port");
    const bool yes = args.takeFlag("--yes");
    const bool check = args.takeFlag("--check");
    const bool partial = args.takeFlag(kPartialOption);
    std::vector<std::string> rest = args.positional();
    // --port is required here, and a missing port prints the usage and returns NotDone.
    if (!args.error().empty() || rest.size() != 1 || !portText) {
        std::cerr << kPrefix << (args.error().empty() ? "" : args.error() + "\n")
                  << "usage: varnel-cli " << kUsage << "\n";
        return ExitStatus::NotDone;
    }
    const std::optional<Language> given = lang ? parseLanguage(*lang) : std::nullopt;
    // An unknown --lang is refused before the document is read; without --lang, the choice is left
    // to editionToRead.
    if (lang && !given) {
        std::cerr << kPrefix << "unknown language '" << *lang << "' (jp, kr, cn, tr, en or ru)\n";
        return ExitStatus::NotDone;
    }
    const PortArgument port = parsePortArgument(*portText);
    if (!port.valid) {
        std::cerr << kPrefix << "--port takes AUTO, COM1 to COM20 or a device path, not '"
                  << *portText << "'\n";
        return ExitStatus::NotDone;
    }

    StreamLinkUser user(std::cerr, kPrefix, isatty(STDERR_FILENO) == 1,
                        [yes](const std::string&) { return answerFromTerminal(yes); });
    const std::optional<BadgeProject> read = readDocumentArgument("send", rest[0], partial);
    // A document that cannot be read gives Failed.
    if (!read) {
        return ExitStatus::Failed;
    }
    const BadgeProject& project = *read;
    const std::optional<Language> language = editionToRead("send", given, project, rest[0]);
    // When editionToRead gives no language, the document is not sent and the status is NotDone.
    if (!language) {
        return ExitStatus::NotDone;
    }

    const std::filesystem::path folder = runningProgramFolder();
    BadgeEncoder encoder(folder, user);
    EncodedBadge encoded;
    if (const std::optional<ExitStatus> ended =
            encodeForBadge(encoder, project, *language, kPrefix, "sent", encoded)) {
        return *ended;
    }

    PortMap map(folder);
    const std::optional<int> chosen = applyPortArgument(port, map);
    InterruptibleLine line(std::move(map));
    // The job's probe flag is --check, so a named port is asked before writing only when --check
    // is given.
    SendJob job{encoded.sequence,
                std::span<const std::uint8_t, badge_memory::kSize>(encoder.image().data(),
                                                                   badge_memory::kSize),
                encoded.cells, chosen, check};
    // The device path is passed only when one was named; otherwise, an empty string is passed.
    return line.status(sendToBadge(job, line.ports, line.sleeper, user, line.cancel), kPrefix,
                       " (--check asks it first)", port.device ? port.device->string() : "");
}

const VerbRegistration registration("send", {kUsage, runSend});

}  // namespace
}  // namespace varnel::cli
