// The roster window with a list of 10,000 rows: how long opening the list takes (reading,
// checking every row, filling the table and previewing the first row), one keystroke of the
// search, and moving the selection to another row with its preview.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <string>

#include "common/user_prompt.h"
#include "roster/roster_window.h"
#include "support/temp_folder.h"

namespace {

using namespace varnel;

// Writes the list as people.csv in the folder and returns its path. The names carry accented Latin
// letters, and the company number is row % 97, from 0 to 96.
std::filesystem::path tenThousandRows(const testing::TempFolder& folder) {
    std::string csv = "\xEF\xBB\xBFName;Company\r\n";
    static const char* const kNames[] = {"Anna Berg", "José Núñez", "Zoë Brontë", "Björn Ødegård"};
    for (int row = 1; row <= 10000; ++row) {
        csv += std::string(kNames[row % 4]) + " " + std::to_string(row) + ";Company " +
               std::to_string(row % 97) + "\r\n";
    }
    const std::filesystem::path file = folder / "people.csv";
    testing::writeFile(file, csv);
    return file;
}

BadgeProject layout() {
    BadgeProject project;
    project.text(1) = "~H {Name} ~H";
    project.text(2) = "{Company}";
    project.documentName = "layout.bge";
    return project;
}

void BM_OpenTenThousandRows(benchmark::State& state) {
    testing::TempFolder folder;
    const std::filesystem::path list = tenThousandRows(folder);
    QuietPrompt prompt;
    // A new window is built for each iteration, so every opening starts from an empty table.
    for (auto _ : state) {
        RosterWindow window(VARNEL_PROGRAM_DIR, layout(), Language::English, prompt, 0, nullptr);
        window.show();
        if (!window.openList(list)) {
            state.SkipWithError("the list was not taken");
            return;
        }
        // Handles the events queued while opening the list, so work the window does through the
        // event loop falls inside the timed span.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    testing::TempFolder folder;
    const std::filesystem::path list = tenThousandRows(folder);
    QuietPrompt prompt;
    RosterWindow window(VARNEL_PROGRAM_DIR, layout(), Language::English, prompt, 0, nullptr);
    window.show();
    window.openList(list);
    int shown = 0;
    // Each iteration filters by "77" and then clears the field. The timed span covers both
    // changes, each followed by its events.
    for (auto _ : state) {
        window.searchField()->setText(QStringLiteral("77"));
        QApplication::processEvents();
        shown = window.table()->model()->rowCount();
        window.searchField()->clear();
        QApplication::processEvents();
    }
    // Reports the table's row count under the "77" filter, taken in the last iteration.
    state.counters["rows_found"] = shown;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_SelectAnotherRow(benchmark::State& state) {
    testing::TempFolder folder;
    const std::filesystem::path list = tenThousandRows(folder);
    QuietPrompt prompt;
    RosterWindow window(VARNEL_PROGRAM_DIR, layout(), Language::English, prompt, 0, nullptr);
    window.show();
    window.openList(list);
    std::size_t row = 0;
    for (auto _ : state) {
        // Steps by 997 modulo 10,000, giving 997, 1994, 2991 and so on. Since 997 and 10,000 share
        // no factor, no row repeats before all have been selected.
        row = (row + 997) % 10000;
        window.selectRow(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAnotherRow)->Unit(benchmark::kMillisecond);

}  // namespace
