// varnel-cli roster: a badge for every row of a list, from a template whose texts hold fields.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <set>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_encoding.h"
#include "cli_interrupt.h"
#include "cli_language.h"
#include "cli_output.h"
#include "cli_roster.h"
#include "cli_verbs.h"
#include "common/badge_memory.h"
#include "common/program_folder.h"
#include "common/safe_save.h"
#include "encoder/badge_encoder.h"
#include "files/document_file.h"
#include "link/badge_send.h"
#include "link/port_argument.h"
#include "link/stream_link_user.h"
#include "roster/roster_send.h"

namespace varnel::cli {
namespace {

// Runs the roster verb. It reads a template and a CSV list into a Roster, then does exactly one of
// four things with it: lists the refused rows, writes one document per row into a folder, programs
// the rows onto badges one at a time, or writes the record as CSV. runRoster parses and
// cross-checks the options, builds the Roster through rosterInputOf and openRoster, and hands it
// to runCheck, runOut, runSend or runExport. Only runSend changes the record: it stores each
// attempt that was not cancelled, and nextToProgram uses that record to let the next --send
// continue.
constexpr const char* kUsage =
    "roster TEMPLATE.bge LIST.csv|- [--lang jp|kr|cn|tr|en|ru] [--record FILE]\n"
    "      --check | --out DIR [--name PATTERN] | --send [--port P] [--from N | --row N] [--yes]\n"
    "      | --export FILE.csv|-\n"
    "      a badge per row of the list (CSV with a header row; '-' reads standard input): the\n"
    "      template's {Column} fields take the row's values ({{ and }} are braces)\n"
    "      --check   lists the rows that make no badge, and why\n"
    "      --out     writes a document per row into DIR, named by PATTERN ({Column}, {#} the row\n"
    "                number; default \"{#} {first field}\")\n"
    "      --send    programs the rows in turn, asking for each badge on the terminal or\n"
    "                standard input (an empty line goes on, q stops; a badge that failed is\n"
    "                asked for again, s skips it; --yes: no asking, and the run stops at the\n"
    "                first failure); the record beside the list (LIST.csv.roster, or --record)\n"
    "                keeps every badge, so the next --send goes on where the last one stopped;\n"
    "                --from N starts at row N, --row N programs row N (again)\n"
    "      --export  writes the record's badges as CSV\n"
    "      exit 0 done (rows that make no badge are left out and told), 1 a file not read or\n"
    "      written / a badge not programmed, 2 nothing done (rows refused with --check, the\n"
    "      template or the command line wrong), 130 stopped with Ctrl+C";
constexpr const char* kPrefix = "varnel-cli roster: ";

// Prints the error, if there is one, then the usage text, and returns NotDone, the "nothing done"
// status; an empty error prints the usage alone.
ExitStatus usageError(const std::string& error) {
    std::cerr << kPrefix << (error.empty() ? "" : error + "\n") << "usage: varnel-cli " << kUsage
              << "\n";
    return ExitStatus::NotDone;
}

// Writes one line per refused row to the error stream; --out, and --send without --row, call it
// before starting, so the rows missing from the run are told up front.
void tellRefused(const Roster& roster) {
    for (std::size_t row = 0; row < roster.size(); ++row) {
        if (roster.refusal(row)) {
            std::cerr << kPrefix << roster.refusalText(row) << "; left out\n";
        }
    }
}

// For --check, the refusal texts go to standard output and the count goes to the error stream; for
// example, 10 rows with 2 refused prints "8 of 10 rows make a badge, 2 make none" and returns
// NotDone, while 0 refused returns Done.
ExitStatus runCheck(const Roster& roster) {
    std::string out;
    for (std::size_t row = 0; row < roster.size(); ++row) {
        if (roster.refusal(row)) {
            out += roster.refusalText(row) + "\n";
        }
    }
    // A failure to write standard output is returned as it is, and the summary is not printed.
    if (const ExitStatus printed = printToStandardOutput("roster", out);
        printed != ExitStatus::Done) {
        return printed;
    }
    const std::size_t refused = roster.refusedCount();
    std::cerr << kPrefix << roster.size() - refused << " of " << roster.size()
              << " rows make a badge"
              << (refused == 0 ? "" : ", " + std::to_string(refused) + " make none") << "\n";
    return refused == 0 ? ExitStatus::Done : ExitStatus::NotDone;
}

ExitStatus runOut(const Roster& roster, const std::filesystem::path& folder,
                  const std::string& pattern) {
    std::string problem;
    // The pattern is tried on the first row before any folder is made, so a pattern fileNameOf
    // cannot fill becomes a usage error and leaves nothing behind; an empty list skips the test.
    if (roster.size() > 0 && !fileNameOf(pattern, roster, 0, problem)) {
        return usageError(problem);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is reused; when no error code is set, the is_directory test catches
    // something other than a folder at that path.
    if (ec || !std::filesystem::is_directory(folder)) {
        std::cerr << kPrefix << "cannot make the folder " << folder.string() << ": "
                  << (ec ? ec.message() : "something else stands there") << "\n";
        return ExitStatus::Failed;
    }
    tellRefused(roster);
    // Names already given in this run, passed to safeUniqueFileName with each new name so it can
    // keep the rows' file names apart.
    std::set<std::string> taken;
    std::size_t written = 0;
    for (std::size_t row = 0; row < roster.size(); ++row) {
        if (roster.refusal(row)) {
            continue;
        }
        BadgeProject project = roster.project(row);
        // Each written document takes the template's edition.
        project.edition = roster.rosterTemplate().edition;
        const std::string name =
            safeUniqueFileName(*fileNameOf(pattern, roster, row, problem), taken);
        // The first document that fails to save ends the run with Failed, and the documents
        // written before it stay in the folder.
        if (const Error error = saveDocFile(folder / name, project)) {
            std::cerr << kPrefix << error.explanation << "\n";
            return ExitStatus::Failed;
        }
        ++written;
    }
    std::cerr << kPrefix << written << " documents written to " << folder.string() << "\n";
    return ExitStatus::Done;
}

// A line read from the person's side; nothing at its end.
std::optional<std::string> answerLine(int from) {
    std::string reply;
    char c = 0;
    for (;;) {
        // Reads one byte at a time, so nothing after the newline is taken from the descriptor and
        // the next question reads the next line.
        const ssize_t got = ::read(from, &c, 1);
        // On end of input or a read error, a partial last line is still returned, but with nothing
        // read the result is nullopt, which readyForBadge treats as q.
        if (got <= 0) {
            return reply.empty() ? std::nullopt : std::optional<std::string>(reply);
        }
        if (c == '\n') {
            return reply;
        }
        reply += c;
    }
}

// What the person answered before a badge.
enum class Answer { Go, Skip, Stop };

// Asks the person to connect a row's badge (again, after it failed).
Answer readyForBadge(const Roster& roster, std::size_t row, int terminal, bool again) {
    // Rows are shown counted from 1, so internal row 0 prints as "row 1".
    std::cerr << kPrefix << "row " << row + 1 << " (" << roster.rowValue(row) << "): "
              << (again ? "connect its badge again and press Enter (s skips the row, q stops) "
                        : "connect its badge and press Enter (q and Enter stops) ")
              << std::flush;
    const std::optional<std::string> reply = answerLine(terminal);
    std::cerr << "\n";
    // End of input counts as stop, so a script that runs out of lines ends the run instead of
    // sending more badges.
    if (!reply || *reply == "q" || *reply == "Q") {
        return Answer::Stop;
    }
    // s skips only on the retry prompt; on a first attempt any answer except q, including s, goes
    // on to send.
    return again && (*reply == "s" || *reply == "S") ? Answer::Skip : Answer::Go;
}

// Builds the list of rows to program, picks where the answers come from, then sends each row in
// turn through one encoder and one port line, storing every outcome except a cancel in the roster.
ExitStatus runSend(Roster& roster, const PortArgument& port, std::optional<long> from,
                   std::optional<long> only, bool yes, bool listFromInput) {
    std::vector<std::size_t> rows;
    if (only) {
        // --row was parsed as at least 1, so subtracting 1 gives the zero-based index; for
        // example, --row 3 is index 2, checked against the size.
        const auto row = static_cast<std::size_t>(*only - 1);
        if (row >= roster.size()) {
            return usageError("--row " + std::to_string(*only) + ": the list has " +
                              std::to_string(roster.size()) + " rows");
        }
        // A refused row named by --row ends the run with NotDone and its refusal text, rather than
        // being passed over.
        if (roster.refusal(row)) {
            std::cerr << kPrefix << roster.refusalText(row) << "\n";
            return ExitStatus::NotDone;
        }
        rows.push_back(row);
    } else {
        tellRefused(roster);
        // --from N starts at index N-1 and no --from starts at 0; from there, the rows are
        // whatever nextToProgram yields, one after another, up to the end.
        const auto start = static_cast<std::size_t>(from.value_or(1) - 1);
        for (std::optional<std::size_t> row = roster.nextToProgram(start); row;
             row = roster.nextToProgram(*row + 1)) {
            rows.push_back(*row);
        }
        if (rows.empty()) {
            std::cerr << kPrefix << "no row is left to program; " << roster.programmedCount()
                      << " of " << roster.size() << " programmed\n";
            return ExitStatus::Done;
        }
        // The "going on" note is shown only for a resumed run without --from, since with --from
        // the person chose the start.
        if (roster.programmedCount() > 0 && !from) {
            std::cerr << kPrefix << "going on at row " << rows.front() + 1 << "; "
                      << roster.programmedCount() << " of " << roster.size()
                      << " programmed before\n";
        }
    }

    // The person is asked before each badge, and answers on standard input (a terminal, or the
    // lines of a script); when the list came from there, on the terminal itself.
    int terminal = -1;
    if (!yes) {
        // Answers come from standard input unless the list was read from it and is not marked
        // Pasted; in that case, /dev/tty is opened for the answers.
        terminal = roster.list().encoding == RosterList::Encoding::Pasted || !listFromInput
                       ? STDIN_FILENO
                       : ::open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (terminal < 0) {
            std::cerr << kPrefix
                      << "no terminal to ask before each badge; --yes goes on without asking\n";
            return ExitStatus::NotDone;
        }
    }
    // Only a descriptor opened here is closed at the end; standard input is never closed.
    const bool ownTerminal = terminal >= 0 && terminal != STDIN_FILENO;
    // The callback answers the size question: with --yes it always says OK, otherwise it asks on
    // the same descriptor as the row prompts, and anything but y, Y or yes, end of input included,
    // counts as No.
    StreamLinkUser user(std::cerr, kPrefix, isatty(STDERR_FILENO) == 1,
                        [yes, terminal](const std::string&) {
                            if (yes) {
                                return true;
                            }
                            std::cerr << kPrefix << "send anyway? [y/N] " << std::flush;
                            const std::string reply = answerLine(terminal).value_or("");
                            return reply == "y" || reply == "Y" || reply == "yes";
                        });
    const std::filesystem::path folder = runningProgramFolder();
    BadgeEncoder encoder(folder, user);
    PortMap map(folder);
    // applyPortArgument gives the port number chosen for the send job, if there is one; the map is
    // then moved into the line and is not used after that.
    const std::optional<int> chosen = applyPortArgument(port, map);
    InterruptibleLine line(std::move(map));
    // The port's name as it is stored in the record: the device path, "COM n" or "AUTO".
    const std::string portName = port.device ? port.device->string()
                                 : port.port ? "COM " + std::to_string(*port.port)
                                             : "AUTO";

    // overall starts as Done and is only changed by the run's endings: the encoder's status, the
    // line's status on Stopped, NotDone for a cancelled size question, or Failed for an unwritten
    // record or a row left failed.
    ExitStatus overall = ExitStatus::Done;
    // failedLast turns the next prompt into the retry prompt and keeps the loop on the same row.
    bool failedLast = false;
    bool stop = false;
    std::size_t at = 0;
    while (at < rows.size() && !stop) {
        const std::size_t row = rows[at];
        if (terminal >= 0) {
            const Answer answer = readyForBadge(roster, row, terminal, failedLast);
            if (answer == Answer::Stop) {
                std::cerr << kPrefix << "stopped before row " << row + 1 << "\n";
                break;
            }
            if (answer == Answer::Skip) {
                failedLast = false;
                ++at;
                continue;
            }
        }
        EncodedBadge encoded;
        // When encoding ends the run, its status is returned and the rows after it are not tried.
        if (const std::optional<ExitStatus> ended =
                encodeForBadge(encoder, roster.project(row), roster.rosterTemplate().edition,
                               kPrefix, "sent", encoded)) {
            overall = *ended;
            break;
        }
        std::cerr << kPrefix << "row " << row + 1 << " (" << roster.rowValue(row) << ")\n";
        // The job carries the encoder's whole image of badge_memory::kSize bytes, with the probe
        // flag off.
        const SendJob job{encoded.sequence,
                          std::span<const std::uint8_t, badge_memory::kSize>(encoder.image().data(),
                                                                             badge_memory::kSize),
                          encoded.cells, chosen, false};
        const LinkResult result = sendToBadge(job, line.ports, line.sleeper, user, line.cancel);
        const ExitStatus status =
            line.status(result, kPrefix, "", port.device ? port.device->string() : "");
        // A cancelled send leaves the row's record untouched, so the row is still there to
        // program; any other outcome is stored before the counts are printed.
        if (result.outcome != LinkOutcome::Cancelled) {
            if (const Error error = recordRosterOutcome(roster, row, result, portName)) {
                std::cerr << kPrefix << "the record was not written: " << error.explanation << "\n";
                overall = ExitStatus::Failed;
                break;
            }
        }
        const bool passed = result.outcome == LinkOutcome::Completed;
        std::cerr << kPrefix << "row " << row + 1 << ": " << (passed ? "passed" : "FAILED") << "; "
                  << roster.programmedCount() << " of " << roster.size() << " programmed\n";
        // A Stopped outcome ends the whole run with the status the line gives for it.
        if (result.outcome == LinkOutcome::Stopped) {
            overall = status;
            break;
        }
        if (status == ExitStatus::NotDone && overall == ExitStatus::Done) {
            overall = status;  // the size question answered Cancel: this row was not sent
        }
        // A badge that failed is tried again when the person says so; without anyone to
        // connect the badges, the run ends there rather than marking every row failed.
        failedLast = !passed && result.outcome != LinkOutcome::Cancelled;
        if (failedLast && terminal < 0) {
            std::cerr << kPrefix << "stopped after row " << row + 1
                      << " failed; the next --send goes on there\n";
            stop = true;
        }
        // A failed row keeps the index where it is, so the loop asks for the same row again.
        if (!failedLast) {
            ++at;
        }
    }
    if (ownTerminal) {
        ::close(terminal);
    }
    // A badge that failed and was not programmed after all fails the run.
    for (std::size_t row : rows) {
        // Statuses of 128 and above, Failed and Stopped are kept; any other status becomes Failed.
        // For example, a row skipped with s after failing still holds the Failed state and keeps
        // the run from ending with 0.
        if (roster.state(row) == RowState::Failed && overall != ExitStatus::Failed &&
            overall != ExitStatus::Stopped && static_cast<int>(overall) < 128) {
            overall = ExitStatus::Failed;
        }
    }
    return overall;
}

// Writes the record's badges as CSV, to standard output for "-" or otherwise through
// writeFileSafely to the named file; a write error is told and gives Failed.
ExitStatus runExport(const Roster& roster, const std::string& target) {
    const std::string csv = rosterRecordCsv(roster.record());
    if (target == "-") {
        return printToStandardOutput("roster", csv);
    }
    if (const Error error = writeFileSafely(target, ByteVector(csv.begin(), csv.end()))) {
        std::cerr << kPrefix << error.explanation << "\n";
        return ExitStatus::Failed;
    }
    return ExitStatus::Done;
}

ExitStatus runRoster(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    const std::optional<std::string> lang = args.takeOne("--lang");
    const std::optional<std::string> recordFile = args.takeOne("--record");
    const bool check = args.takeFlag("--check");
    const std::optional<std::string> out = args.takeOne("--out");
    const std::optional<std::string> name = args.takeOne("--name");
    const bool send = args.takeFlag("--send");
    const std::optional<std::string> portText = args.takeOne("--port");
    const std::optional<std::string> fromText = args.takeOne("--from");
    const std::optional<std::string> rowText = args.takeOne("--row");
    const bool yes = args.takeFlag("--yes");
    const std::optional<std::string> exportTo = args.takeOne("--export");
    const bool partial = args.takeFlag(kPartialOption);
    const std::vector<std::string> rest = args.positional();
    // The command needs exactly two positionals, the template and the list.
    if (!args.error().empty() || rest.size() != 2) {
        return usageError(args.error());
    }
    // Exactly one mode must be given: --check with --send sums to 2 and is refused, and so is no
    // mode at all.
    if ((check ? 1 : 0) + (out ? 1 : 0) + (send ? 1 : 0) + (exportTo ? 1 : 0) != 1) {
        return usageError("give one of --check, --out, --send and --export");
    }
    // Options tied to a mode are refused without it; the message names --name when --name is among
    // them.
    if ((name && !out) || ((portText || fromText || rowText || yes) && !send)) {
        return usageError(name ? "--name goes with --out"
                               : "--port, --from, --row and --yes go with --send");
    }
    if (fromText && rowText) {
        return usageError("give --from or --row, not both");
    }
    // Row numbers are accepted from 1 to 100000000.
    constexpr long kMostRows = 100000000;
    const std::optional<long> from = fromText ? parseNumber(*fromText, 1, kMostRows) : std::nullopt;
    const std::optional<long> only = rowText ? parseNumber(*rowText, 1, kMostRows) : std::nullopt;
    if ((fromText && !from) || (rowText && !only)) {
        return usageError("--from and --row take a row number from 1");
    }
    // Without --port, the port is AUTO.
    const PortArgument port = parsePortArgument(portText.value_or("AUTO"));
    if (!port.valid) {
        return usageError("--port takes AUTO, COM1 to COM20 or a device path, not '" +
                          portText.value_or("") + "'");
    }
    // Every mode reads the record; only --send writes it.
    std::string inputError;
    const std::optional<RosterInput> input =
        rosterInputOf(rest[0], rest[1], partial, lang, recordFile, inputError);
    if (!input) {
        return usageError(inputError);
    }
    ExitStatus failed = ExitStatus::Done;
    // openRoster sets failed to the status to return when it gives no roster.
    const std::unique_ptr<Roster> roster = openRoster(*input, failed);
    if (!roster) {
        return failed;
    }
    if (check) {
        return runCheck(*roster);
    }
    if (out) {
        return runOut(*roster, *out, name.value_or(defaultNamePattern(*roster)));
    }
    if (exportTo) {
        return runExport(*roster, *exportTo);
    }
    // A listPath of "-" tells runSend that the list used standard input.
    return runSend(*roster, port, from, only, yes, input->listPath == "-");
}

const VerbRegistration registration("roster", {kUsage, runRoster});

}  // namespace
}  // namespace varnel::cli
