// Unsaved work survives a crash: while the document differs from its saved state, the editor
// keeps a journal of it; the journal goes when the document is saved or its changes let go, and
// what an editor left is offered at the next start.  The kill test runs a real editor in a child
// process (the typist), types into it and kills it at a random moment.

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <random>
#include <vector>

#include "files/journal.h"
#include "support/editor_window.h"

namespace fs = std::filesystem;

class UnsavedWorkTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // The journals in the window's state folder.
    std::vector<fs::path> journals() {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(window().stateFolder() / "varnel", ec)) {
            if (entry.path().extension() == ".journal") {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // What the one journal there holds.
    std::optional<varnel::JournalEntry> journalEntry() {
        const std::vector<fs::path> found = journals();
        if (found.size() != 1) {
            return std::nullopt;
        }
        QFile file(QString::fromStdString(found[0].string()));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        return varnel::parseJournal(varnel::ByteVector(bytes.begin(), bytes.end()));
    }
    bool journalHolds(const char* text) {
        std::optional<varnel::JournalEntry> entry = journalEntry();
        if (!entry) {
            return false;
        }
        const std::string document(entry->document.begin(), entry->document.end());
        return document.find(text) != std::string::npos;
    }
    void type(const QString& text) { varnel::testing::typeInto(window().messageField(1), text); }

  private slots:
    void init() {
        freshWindow();
        window().startIn(varnel::Language::English);
    }

    // Within moments of a change the journal holds it; saving, undoing back to the saved state
    // and letting the changes go (Don't Save, then New) each remove it.
    void theJournalFollowsTheUnsavedState() {
        QVERIFY(journals().empty());
        type(QStringLiteral("Hello"));
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Hello"), 5000);
        type(QStringLiteral(" world"));
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Hello world"), 5000);
        QCOMPARE(journalEntry()->documentName, std::string(varnel::kUntitledDocument));

        // Saved: no journal.
        window().saveAnswers = {window().path(QStringLiteral("party.bge"))};
        find<QAction>("Save1")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(journals().empty(), 5000);

        // Changed again, then undone back to the saved state: none either.
        type(QStringLiteral("!"));
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Hello world!"), 5000);
        QCOMPARE(journalEntry()->documentName,
                 window().path(QStringLiteral("party.bge")).toStdString());
        find<QAction>("Undo1")->trigger();
        QVERIFY(!form().document().modified());
        QTRY_VERIFY_WITH_TIMEOUT(journals().empty(), 5000);

        // Don't Save before New lets the changes go, the journal with them.
        type(QStringLiteral("?"));
        QTRY_VERIFY_WITH_TIMEOUT(!journals().empty(), 5000);
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        find<QAction>("New1")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(journals().empty(), 5000);
    }

    // Don't Save at the end takes the journal along; an editor that ends any other way with
    // unsaved work leaves it, and the next start offers it: Later keeps it, Recover makes it the
    // document again, modified and untitled, and writes nothing anywhere.
    void workLeftIsOfferedAtTheNextStart() {
        type(QStringLiteral("Kept"));
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Kept"), 5000);
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        QVERIFY(form().close());
        QTRY_VERIFY_WITH_TIMEOUT(journals().empty(), 5000);

        window().start();
        type(QStringLiteral("Lost in a crash"));
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Lost in a crash"), 5000);
        window().close();  // no question asked: as when the editor is killed
        QCOMPARE(journals().size(), std::size_t(1));

        window().start();
        QTRY_COMPARE(window().keptWorkOffers.size(), std::size_t(1));
        const varnel::KeptWorkOffer offer = window().keptWorkOffers[0];
        QCOMPARE(offer.kind, varnel::KeptWorkOffer::Kind::UnsavedWork);
        QCOMPARE(offer.file, std::string());
        QVERIFY(!form().document().modified());
        QCOMPARE(window().messageField(1)->text(), QString());

        const QStringList before = QDir(window().path(QString())).entryList(QDir::Files);
        window().keptWorkOffers.clear();
        window().keptWorkAnswers = {varnel::KeptWorkChoice::Take};
        window().start();
        QTRY_COMPARE(window().keptWorkOffers.size(), std::size_t(1));
        QTRY_COMPARE(window().messageField(1)->text(), QStringLiteral("Lost in a crash"));
        QVERIFY(form().document().modified());
        QCOMPARE(form().project().documentName, std::string(varnel::kUntitledDocument));
        QCOMPARE(QDir(window().path(QString())).entryList(QDir::Files), before);
        // The work lives in this run's journal now, the old one is gone; nothing else is
        // offered at the next start but this run's.
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds("Lost in a crash") && journals().size() == 1, 5000);
    }

    // An editor killed at a random moment while a person types loses at most the last moments
    // of typing.  Each round starts the typist, kills it, then starts the editor here and
    // recovers what the typist's journal holds.
    void aKilledEditorLosesOnlyTheLastMoments() {
#if defined(__SANITIZE_ADDRESS__)
        constexpr int kRounds = 2;
#else
        constexpr int kRounds = 4;
#endif
        // "The last few seconds": the editor writes a second after a change; the rest is room
        // for a loaded machine.  The figures of each round are printed.
        constexpr qint64 kAllowedLossMs = 4000;
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> typingMs(4500, 6500);
        int roundsLosingMore = 0;
        for (int round = 0; round < kRounds; ++round) {
            window().close();
            QProcess typist;
            typist.setProgram(QStringLiteral(VARNEL_TYPIST));
            typist.setArguments({window().path(QString())});
            typist.start();
            QVERIFY(typist.waitForStarted());
            // The arrival time of each count the typist prints after a keystroke.
            QElapsedTimer clock;
            std::vector<std::pair<qint64, int>> typed;
            QByteArray pending;
            const int stopAfter = typingMs(random);
            while (typist.state() == QProcess::Running) {
                typist.waitForReadyRead(20);
                pending += typist.readAllStandardOutput();
                int newline;
                while ((newline = static_cast<int>(pending.indexOf('\n'))) >= 0) {
                    if (typed.empty()) {
                        clock.start();
                    }
                    typed.emplace_back(clock.elapsed(), pending.left(newline).toInt());
                    pending.remove(0, newline + 1);
                }
                if (!typed.empty() && clock.elapsed() >= stopAfter) {
                    typist.kill();
                }
            }
            typist.waitForFinished();
            QVERIFY2(!typed.empty(), "the typist typed nothing");
            const qint64 killedAt = clock.elapsed();
            int typedBefore = 0;  // what was typed a little while before the kill
            for (const auto& [at, count] : typed) {
                if (at <= killedAt - kAllowedLossMs) {
                    typedBefore = count;
                }
            }

            window().keptWorkOffers.clear();
            window().keptWorkAnswers = {varnel::KeptWorkChoice::Take};
            window().start();
            QTRY_COMPARE(window().keptWorkOffers.size(), std::size_t(1));
            QTRY_VERIFY(form().document().modified());
            const qsizetype recovered = window().messageField(1)->text().size();
            qInfo("round %d: %d typed, %d of them %lld ms before the kill, %lld recovered", round,
                  typed.back().second, typedBefore, kAllowedLossMs,
                  static_cast<long long>(recovered));
            if (recovered < typedBefore) {
                ++roundsLosingMore;
            }
            // This run's journal replaces the typist's: let it go before the next round.
            prompt().saveChoices = {varnel::SaveChoice::DontSave};
            find<QAction>("New1")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(journals().empty(), 5000);
        }
        QCOMPARE(roundsLosingMore, 0);
    }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
