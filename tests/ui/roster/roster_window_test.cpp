// The roster window opened from the File menu: the document as the template, a list checked,
// three rows programmed into virtual badges in turn (pinned as COM 3 of the window's program
// folder), the window opened again going on where it stopped, a name corrected in place, and
// the search.

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>

#include "codec/code_page_codec.h"
#include "preview/preview_window.h"
#include "roster/roster.h"
#include "roster/roster_controller.h"
#include "roster/roster_window.h"
#include "support/editor_window.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using varnel::testing::BadgeProcess;

class RosterWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    fs::path program_;
    fs::path list_;

    std::unique_ptr<BadgeProcess> startBadge(const fs::path& dump) {
        fs::remove(program_ / "ports/COM3");
        return std::make_unique<BadgeProcess>(
            program_ / "ports/COM3", std::vector<std::string>{"--once", "--dump", dump.string()});
    }

    RosterWindow* openRoster() {
        form().setRosterListDialog([this] { return std::optional<std::string>(list_.string()); });
        form().findChild<QAction*>(QStringLiteral("Roster1"))->trigger();
        return form().rosterWindow();
    }

    static QString state(RosterWindow* roster, int row) {
        QAbstractItemModel* model = roster->table()->model();
        return model->index(row, model->columnCount() - 1).data().toString();
    }

    // Message 1's header in the badge's memory holds the text as its entries.
    static bool badgeHolds(const fs::path& dump, const std::string& text) {
        const std::vector<std::uint8_t> memory = varnel::testing::fileBytes(dump);
        return memory.size() == 32768 && memory[0x0603] == text.size() &&
               std::string(memory.begin() + 0x0604,
                           memory.begin() + 0x0604 + static_cast<long>(text.size())) == text;
    }

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English, 3);
        program_ = window().folder();
        list_ = program_ / "people.csv";
        // Semicolons and a byte order mark, as a spreadsheet saves them; the fourth name has a
        // letter code page 1252 lacks.
        varnel::testing::writeFile(list_,
                                   "\xEF\xBB\xBFName;Company\r\nAnna;ACME\r\nBo;Bolt\r\n"
                                   "Cy;Cyan\r\n\xCE\x96"
                                   "eta;Zed\r\n");
        window().start();
        varnel::BadgeProject project;
        project.text(1) = "Hello {Name}";
        project.text(2) = "{Company}";
        project.edition = varnel::Language::English;
        window().openDocument(project, QStringLiteral("template.bge"));
    }

    void threeRowsProgramThreeBadgesInTurn() {
        RosterWindow* roster = openRoster();
        QVERIFY(roster != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(roster));
        QCOMPARE(roster->table()->model()->rowCount(), 4);
        QCOMPARE(roster->countLabel()->text(), QStringLiteral("0 of 4 programmed"));
        QCOMPARE(state(roster, 3), QString::fromUtf8("refused: Name: '\xCE\x96"
                                                     "eta' — '\xCE\x96' is not a character "
                                                     "of the English XP edition (code page 1252)"));
        QCOMPARE(roster->selectedRow(), std::optional<std::size_t>(0));
        QVERIFY(roster->preview()->selectedRow() >= 0);

        const char* const names[] = {"Anna", "Bo", "Cy"};
        for (int row = 0; row < 3; ++row) {
            const fs::path dump = program_ / ("badge" + std::to_string(row + 1) + ".bin");
            auto badge = startBadge(dump);
            QVERIFY(badge->started());
            QVERIFY(roster->nextButton()->isEnabled());
            QTest::mouseClick(roster->nextButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!roster->controller().running(), 30000);
            QCOMPARE(badge->waitForExit(5000), 0);
            QVERIFY(badgeHolds(dump, std::string("Hello ") + names[row]));
            QVERIFY2(roster->resultLabel()->text().startsWith(
                         QStringLiteral("Row %1 (%2 / ").arg(row + 1).arg(names[row])),
                     qPrintable(roster->resultLabel()->text()));
            QVERIFY(roster->resultLabel()->text().contains(QStringLiteral("programmed on COM 3")));
            QCOMPARE(roster->countLabel()->text(),
                     QStringLiteral("%1 of 4 programmed").arg(row + 1));
            QVERIFY(state(roster, row).startsWith(QStringLiteral("programmed ")));
        }
        // The refused row is never next.
        QVERIFY(!roster->nextButton()->isEnabled());
        QVERIFY2(prompt().messages.empty(),
                 prompt().messages.empty() ? "" : prompt().messages[0].c_str());
        roster->close();
        QTRY_VERIFY(form().rosterWindow() == nullptr);
    }

    // The record beside the list brings the run back where it stopped; a corrected name is
    // checked at once and kept.
    void openedAgainItGoesOnAndACorrectionIsKept() {
        RosterWindow* roster = openRoster();
        QVERIFY(roster != nullptr);
        QCOMPARE(roster->countLabel()->text(), QStringLiteral("3 of 4 programmed"));
        QVERIFY(!roster->nextButton()->isEnabled());
        QAbstractItemModel* model = roster->table()->model();
        QVERIFY(model->setData(model->index(3, 1), QStringLiteral("Zeta"), Qt::EditRole));
        QCOMPARE(state(roster, 3), QStringLiteral("ready"));
        QVERIFY(roster->nextButton()->isEnabled());
        QCOMPARE(roster->controller().nextRow(), std::optional<std::size_t>(3));
        roster->close();
        QTRY_VERIFY(form().rosterWindow() == nullptr);

        roster = openRoster();
        QVERIFY(roster != nullptr);
        QCOMPARE(roster->table()->model()->index(3, 1).data().toString(), QStringLiteral("Zeta"));
        QCOMPARE(state(roster, 3), QStringLiteral("ready"));

        // The search keeps the rows that hold what is typed, in any field.
        QTest::keyClicks(roster->searchField(), QStringLiteral("bol"));
        QCOMPARE(roster->table()->model()->rowCount(), 1);
        QCOMPARE(roster->table()->model()->index(0, 0).data().toInt(), 2);
        roster->searchField()->clear();
        QCOMPARE(roster->table()->model()->rowCount(), 4);

        // The record exports as CSV: a header and the three badges.
        const fs::path exported = program_ / "record.csv";
        roster->setExportDialog(
            [&] { return std::optional<QString>(QString::fromStdString(exported.string())); });
        QTest::mouseClick(roster->exportButton(), Qt::LeftButton);
        const std::string csv = varnel::testing::fileText(exported);
        QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 4L);
        QVERIFY(csv.find("\r\n2,Bo / Bolt,COM 3,") != std::string::npos);

        // Names pasted one a line make a list of the column Name of their own, kept in no file;
        // a template that names another column refuses it with the column's name.
        roster->setPasteDialog(
            [] { return std::optional<QString>(QStringLiteral("Ann\n\nBob\n")); });
        QTest::mouseClick(roster->pasteButton(), Qt::LeftButton);
        QCOMPARE(prompt().messages.size(), std::size_t{1});
        QCOMPARE(prompt().messages[0],
                 std::string("The list has no column 'Company', which message 2 names."));
        QCOMPARE(roster->table()->model()->rowCount(), 4);
        roster->close();
    }

    // A spreadsheet's 200 rows of Cyrillic names under the Russian edition, one too long for
    // its message header: the window names that row and why, and counts it out.
    void aSpreadsheetsListIsCheckedInTheWindow() {
        const varnel::CodePageCodec& cp1251 = varnel::CodePageCodec::forCodePage(1251);
        varnel::BadgeProject project;
        project.text(1) = *cp1251.fromUtf8("Привет, {Name}");
        project.edition = varnel::Language::Russian;
        window().openDocument(project, QStringLiteral("russian.bge"));
        QCOMPARE(form().document().edition(), varnel::Language::Russian);
        std::string csv = "\xEF\xBB\xBFName;Company\r\n";
        for (int row = 1; row <= 200; ++row) {
            std::string name = "Ёлка Й" + std::to_string(row);
            if (row == 137) {
                name.clear();
                for (int i = 0; i < 260; ++i) {
                    name += "Ж";
                }
            }
            csv += name + ";Завод\r\n";
        }
        const fs::path list = program_ / "spreadsheet.csv";
        varnel::testing::writeFile(list, csv);
        form().setRosterListDialog([list] { return std::optional<std::string>(list.string()); });
        form().findChild<QAction*>(QStringLiteral("Roster1"))->trigger();
        RosterWindow* roster = form().rosterWindow();
        QVERIFY(roster != nullptr);
        QCOMPARE(roster->table()->model()->rowCount(), 200);
        QCOMPARE(state(roster, 136), QStringLiteral("refused: message 1 holds 268 bytes of 250"));
        QCOMPARE(roster->table()->model()->index(136, 3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("row 137: message 1 holds 268 bytes of 250"));
        QCOMPARE(roster->notesLabel()->text(),
                 QStringLiteral("1 row makes no badge and is left out."));
        QCOMPARE(state(roster, 0), QStringLiteral("ready"));
        roster->close();
    }

    void pastedNamesMakeAList() {
        varnel::BadgeProject project;
        project.text(1) = "Hi {Name}";
        window().openDocument(project, QStringLiteral("names.bge"));
        RosterWindow* roster = openRoster();
        QVERIFY(roster != nullptr);
        roster->setPasteDialog(
            [] { return std::optional<QString>(QStringLiteral(" Ann \n\nBob\n")); });
        QTest::mouseClick(roster->pasteButton(), Qt::LeftButton);
        QCOMPARE(roster->table()->model()->rowCount(), 2);
        QCOMPARE(roster->table()->model()->index(0, 1).data().toString(), QStringLiteral("Ann"));
        QCOMPARE(roster->countLabel()->text(), QStringLiteral("0 of 2 programmed"));
        QVERIFY(roster->notesLabel()->text().contains(QStringLiteral("kept in no file")));
        QVERIFY(roster->windowTitle().endsWith(QStringLiteral("pasted names")));
        roster->close();
    }
};

QTEST_MAIN(RosterWindowTest)
#include "roster_window_test.moc"
