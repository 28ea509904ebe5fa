// Roster mode: reading and checking a list of 10,000 rows (Cyrillic names under the Russian
// edition, Japanese names under the Japanese one), and the time from "Program next" (the row
// encoded, the port opened) to the first byte on the wire of a virtual badge.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "codec/code_page_codec.h"
#include "common/user_prompt.h"
#include "link/port_map.h"
#include "link/termios_serial_ports.h"
#include "roster/roster.h"
#include "roster/roster_send.h"
#include "support/forwarding_ports.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace {

using namespace varnel;
namespace fs = std::filesystem;

// Builds a CSV of 10,000 rows: a UTF-8 byte order mark, a "Name;Company" header and CRLF line
// ends. The name cycles through four by row % 4, so row 1 takes the second name and row 4 the
// first, and the row number appended after it keeps every name distinct.
std::string tenThousandRows(Language edition) {
    static const char* const kRussian[] = {"Иван Петров", "Ёлка Смирнова", "Мария Иванова",
                                           "Пётр Й"};
    static const char* const kJapanese[] = {"山田太郎", "佐藤花子", "鈴木一郎", "田中"};
    std::string csv = "\xEF\xBB\xBFName;Company\r\n";
    for (int row = 1; row <= 10000; ++row) {
        const char* name = edition == Language::Russian ? kRussian[row % 4] : kJapanese[row % 4];
        // The company is always the same Cyrillic field, whatever the edition. It is quoted
        // because it holds the separator, and its quotes are doubled, so under the usual CSV
        // quoting it reads as Завод; "Ко".
        csv += std::string(name) + " " + std::to_string(row) + ";\"Завод; \"\"Ко\"\"\"\r\n";
    }
    return csv;
}

// Text 1 and text 2 take the two columns by their header names, and text 3 stays fixed. The
// result's roster is dereferenced, so this project must always yield a template.
RosterTemplate templateFor(Language edition) {
    BadgeProject project;
    project.text(1) = "~H {Name}";
    project.text(2) = "{Company}";
    project.text(3) = "Welcome";
    return *readRosterTemplate(project, edition).roster;
}

void checkList(benchmark::State& state, Language edition) {
    // Only the Japanese edition gets Japanese names. Any other edition reads the Russian rows.
    const std::string csv =
        tenThousandRows(edition == Language::Japanese ? Language::Japanese : Language::Russian);
    const ByteVector bytes(csv.begin(), csv.end());
    // The code page's tables are built once per program run, not per list.
    CodePageCodec::forLanguage(edition);
    std::size_t refused = 0;
    for (auto _ : state) {
        // Each iteration reads and checks the whole list again. The read list is dereferenced and
        // moved into the roster, so reading must succeed.
        RosterListRead read = readRosterList(bytes, edition);
        Roster roster(templateFor(edition), std::move(*read.list), std::nullopt);
        refused = roster.refusedCount();
        benchmark::DoNotOptimize(refused);
    }
    state.counters["rows"] = 10000;
    // Reports the refused count of the last iteration; every iteration reads the same bytes.
    state.counters["refused"] = static_cast<double>(refused);
}

void BM_CheckTenThousandRowsRussian(benchmark::State& state) {
    checkList(state, Language::Russian);
}
BENCHMARK(BM_CheckTenThousandRowsRussian)->Unit(benchmark::kMillisecond);

void BM_CheckTenThousandRowsJapanese(benchmark::State& state) {
    checkList(state, Language::Japanese);
}
BENCHMARK(BM_CheckTenThousandRowsJapanese)->Unit(benchmark::kMillisecond);

// A run near its end: 9,999 of 10,000 rows in the record; what the window asks after each badge
// (how many are programmed, which row is next).
void BM_CountsOfALongRun(benchmark::State& state) {
    const std::string csv = tenThousandRows(Language::Russian);
    RosterListRead read = readRosterList(ByteVector(csv.begin(), csv.end()), Language::Russian);
    RosterRecord record;
    {
        // The plain roster only supplies row values for the record. It is destroyed before the
        // real roster takes the list by move, so read.list is not used after the move.
        Roster plain(templateFor(Language::Russian), *read.list, std::nullopt);
        // The row + 1 < size bound stops one short of the end: of 10,000 rows, 9,999 entries go
        // in, numbered from 1 to 9,999.
        for (std::size_t row = 0; row + 1 < plain.size(); ++row) {
            record.badges.push_back({row + 1, plain.rowValue(row), "COM 3", "", "t", true, ""});
        }
    }
    Roster roster(templateFor(Language::Russian), std::move(*read.list), std::nullopt,
                  std::move(record));
    std::size_t programmed = 0;
    // Only the two queries the window makes after each badge are timed. The roster and its record
    // are built once, outside the loop.
    for (auto _ : state) {
        programmed = roster.programmedCount();
        benchmark::DoNotOptimize(roster.nextToProgram());
    }
    state.counters["programmed"] = static_cast<double>(programmed);
}
BENCHMARK(BM_CountsOfALongRun)->Unit(benchmark::kMillisecond);

// Serial ports that note when the first byte of a transfer was handed to the line.
class TimedPorts : public testing::ForwardingPorts {
  public:
    using ForwardingPorts::ForwardingPorts;
    // Both write paths forward first and note afterwards, so the time recorded is when the first
    // write of either kind returned.
    SerialError writeByte(int port, std::uint8_t byte) override {
        SerialError e = ForwardingPorts::writeByte(port, byte);
        note();
        return e;
    }
    SerialError writeBytes(int port, std::span<const std::uint8_t> bytes) override {
        SerialError e = ForwardingPorts::writeBytes(port, bytes);
        note();
        return e;
    }

    // Stays empty until the first write. A new TimedPorts is made for every iteration, so each
    // transfer starts with it empty.
    std::optional<std::chrono::steady_clock::time_point> first;

  private:
    void note() {
        if (!first) {
            first = std::chrono::steady_clock::now();
        }
    }
};

// Stops the transfer at its first pause, after the lead-in byte: what comes after is the
// line's fixed pacing, the same for every document.
class StopAtFirstPause : public Sleeper {
  public:
    explicit StopAtFirstPause(Cancellation& cancel) : cancel_(cancel) {}
    // The requested length is ignored: no time is spent sleeping, and the cancellation ends the
    // transfer.
    void sleepMs(int) override { cancel_.cancel(); }

  private:
    Cancellation& cancel_;
};

// Every callback does nothing, and confirm answers true, so no question stops the transfer.
class QuietLinkUser : public LinkUser {
  public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return true; }
    void portsOpened(const std::vector<int>&) override {}
    void badgeAnswered(int) override {}
    void noBadgeFound() override {}
    void sendingMessages(const std::string&) override {}
    void progressRange(int) override {}
    void progress(int) override {}
    void lineEnded(bool) override {}
};

void BM_ProgramNextToFirstByte(benchmark::State& state) {
    testing::TempFolder program;
    // The program folder needs a ports folder for the badge's device and system16, which is linked
    // from the program directory rather than copied.
    fs::create_directories(program / "ports");
    fs::create_directory_symlink(fs::path(VARNEL_PROGRAM_DIR) / "system16", program / "system16");
    testing::BadgeProcess badge(program / "ports/COM3", {});
    if (!badge.started()) {
        state.SkipWithError("the virtual badge did not start");
        return;
    }
    const std::string csv = tenThousandRows(Language::Japanese);
    Roster roster(
        templateFor(Language::Japanese),
        std::move(*readRosterList(ByteVector(csv.begin(), csv.end()), Language::Japanese).list),
        std::nullopt);
    QuietPrompt prompt;
    BadgeEncoder encoder(program.path(), prompt);
    TermiosSerialPorts real{PortMap(program.path())};
    QuietLinkUser user;
    std::size_t row = 0;
    double worstMs = 0;
    for (auto _ : state) {
        // The cancellation, sleeper and ports are made fresh each iteration, because the previous
        // transfer has cancelled its own.
        Cancellation cancel;
        StopAtFirstPause sleeper(cancel);
        TimedPorts ports(real);
        // The start is taken before encoding, so the measured span covers encoding the row,
        // opening the port and the first write.
        const auto start = std::chrono::steady_clock::now();
        const RosterBadge next = encodeRosterRow(roster, row, encoder);
        // The badge's device is made at ports/COM3 in the folder PortMap is given, and the
        // transfer goes to port 3.
        programRosterBadge(next, 3, false, ports, sleeper, user, cancel);
        if (!ports.first) {
            state.SkipWithError("no byte went out");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(*ports.first - start).count();
        worstMs = std::max(worstMs, ms);
        // With UseManualTime, this span is the reported iteration time, not the whole call. It is
        // divided by 1000 because SetIterationTime takes seconds.
        state.SetIterationTime(ms / 1000.0);
        // Wraps to 0 after the last row. The 200 iterations reach only rows 0 to 199.
        row = (row + 1) % roster.size();
    }
    state.counters["worst_ms"] = worstMs;
}
// The iteration count is fixed because each iteration writes to a virtual badge running as a
// separate process.
BENCHMARK(BM_ProgramNextToFirstByte)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
