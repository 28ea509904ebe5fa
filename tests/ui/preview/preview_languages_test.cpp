// The Preview window and the capacity meter in each of the six languages: every text from the
// language's own words, none cut off, and what a screen reader is told of the LED displays.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "language/language_id.h"
#include "preview/capacity_meter.h"
#include "preview/preview_row.h"
#include "preview/preview_window.h"
#include "shared/window_text.h"

namespace {

using varnel::Language;

// Message 1 plays; 3 and the picture of 8 are on and hold something, but the run sequence
// leaves them out.  Message 2 stops at a zero byte.
varnel::BadgeProject leftOutProject() {
    varnel::BadgeProject p;
    p.text(1) = "Hello";
    // The length 4 keeps the zero byte and the "c" after it; built from the literal alone, the
    // string would end at "ab".
    p.text(2) = std::string("ab\0c", 4);
    p.text(3) = "abc";
    // The picture has two lit LEDs, which the screen-reader test expects as "LEDs lit: 2" on the
    // row of message 8.
    varnel::SlotPicture picture(20, 16, varnel::SlotPicture::kOff);
    picture.set(0, 0, varnel::SlotPicture::kLit);
    picture.set(5, 9, varnel::SlotPicture::kLit);
    p.setPicture(8, picture);
    // Only messages 1 and 2 run, so 3 and the picture of 8 are the ones the meter is expected to
    // name as left out.
    p.runSequence = "12";
    return p;
}

}  // namespace

class PreviewLanguagesTest : public QObject {
    Q_OBJECT

  private:
    // Serves as the program folder for every test here: setWindowTextLanguage, the window and the
    // builder are all given it. QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir folder_;
    std::filesystem::path program() const { return folder_.path().toStdString(); }

    // The meter as the main window holds it: 138 x 58 pixels.
    struct MeterHost {
        QWidget host;
        CapacityMeter* meter;
        MeterHost() : meter(new CapacityMeter(&host)) {
            host.resize(200, 80);
            meter->setGeometry(0, 0, 138, 58);
        }
    };

    // Builds the preview for the project under the given edition and shows it as a top-level
    // window with no parent. The unique_ptr owns it and deletes it when the test's scope ends.
    // Window and builder both read the folder that initTestCase linked system16 into.
    std::unique_ptr<PreviewWindow> previewOf(const varnel::BadgeProject& project,
                                             Language edition) {
        auto window = std::make_unique<PreviewWindow>(program(), nullptr);
        varnel::PreviewBuilder builder(program());
        window->showPreview(builder.build(project, edition), project, edition);
        window->show();
        return window;
    }

    // Every label shows its whole text: no raw key, nothing wider than its room.
    static void expectWholeTexts(QWidget* top, Language language) {
        // The language's suffix begins every failure message, so a failing text shows which
        // language it came from.
        const QString where = QString::fromLatin1(varnel::languageInfo(language).suffix);
        for (QLabel* label : top->findChildren<QLabel*>()) {
            // Hidden labels and labels with no text are not checked, such as a warning line with
            // nothing to say.
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            const QString text = label->text();
            const QString what =
                where + QStringLiteral(" ") + label->objectName() + QStringLiteral(": ") + text;
            // A text still beginning with a key prefix is taken as a raw key, with no words found
            // for it.
            QVERIFY2(!text.startsWith(QStringLiteral("preview.")) &&
                         !text.startsWith(QStringLiteral("meter.")),
                     qPrintable(what));
            // contentsRect leaves out the label's frame and margins, so the room is what the text
            // itself may fill.
            const QRect room = label->contentsRect();
            // A wrapping label fails if its text at this width needs more height than it has. A
            // single-line label fails if its text is wider than the room.
            if (label->wordWrap()) {
                QVERIFY2(label->heightForWidth(room.width()) <= room.height(),
                         qPrintable(what + QStringLiteral(" (%1 high, room %2 x %3)")
                                               .arg(label->heightForWidth(room.width()))
                                               .arg(room.width())
                                               .arg(room.height())));
            } else {
                QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= room.width(),
                         qPrintable(what));
            }
        }
        for (QComboBox* box : top->findChildren<QComboBox*>()) {
            for (int i = 0; i < box->count(); ++i) {
                // Every item of a combo box is checked, not only the one shown. Each must be
                // narrower than the box with 16 pixels taken off its width.
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) < box->width() - 16,
                         qPrintable(where + QStringLiteral(" ") + box->itemText(i)));
            }
        }
    }

  private slots:
    void initTestCase() {
        // Links the real system16 folder into the temporary program folder once for the whole test
        // object. create_directory_symlink throws if the link cannot be made, so the run fails at
        // its start.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(VARNEL_PROGRAM_DIR) / "system16", program() / "system16");
    }
    // After every test the window language goes back to English, so each test starts from English
    // whatever the last one set.
    void cleanup() { setWindowTextLanguage(program(), Language::English); }

    void everyTextIsInTheWindowsLanguageAndWhole() {
        QStringList englishTitles;
        // For each language in turn, the language is set before a fresh meter and preview are
        // built, and all their visible labels are then checked.
        for (Language language : varnel::kAllLanguages) {
            setWindowTextLanguage(program(), language);
            MeterHost meter;
            meter.host.show();
            // Japanese texts, read as Japanese whatever the window's language.
            varnel::BadgeProject project = leftOutProject();
            project.text(4) = "\x82\xb1\x82\xf1";
            // The edition is Japanese for every window language. The last argument picks the
            // message whose header line the meter shows, as 1 gives "Message 1" in the
            // screen-reader test.
            meter.meter->refresh(project, Language::Japanese, varnel::RunLetters{}, 4);
            expectWholeTexts(&meter.host, language);

            auto window = previewOf(project, Language::Japanese);
            expectWholeTexts(window.get(), language);
            const QString title = window->windowTitle();
            const QString cells = meter.meter->findChild<QLabel*>("MeterCells")->text();
            if (language == Language::English) {
                QCOMPARE(title, QStringLiteral("Preview"));
                QVERIFY2(cells.startsWith(QStringLiteral("Cells ")), qPrintable(cells));
            } else {
                // Its own words, and not a raw key.
                QVERIFY2(title != QStringLiteral("Preview"), qPrintable(title));
                QVERIFY(!cells.startsWith(QStringLiteral("Cells")));
                // Whatever the words, the capacity of 912 cells must appear in the cells line.
                QVERIFY(cells.contains(QStringLiteral("912")));
            }
            // Whatever its name says, the list gathers the title of every language so far. A title
            // repeated by a later language fails the test, so no two languages may share a title.
            QVERIFY(!englishTitles.contains(title));
            englishTitles << title;
        }
    }

    void theMeterNamesSlotsTheRunSequenceLeavesOut() {
        struct Case {
            Language language;
            QString text;
            QString tip;
        };
        const Case cases[] = {
            {Language::English, QStringLiteral("Not in run sequence: 3, 8"),
             QStringLiteral("Messages 3, 8 are on and hold something, but the run sequence “12” "
                            "leaves them out: the badge never plays them.")},
            {Language::Russian, QStringLiteral("Нет в порядке: 3, 8"),
             QStringLiteral("Сообщения 3, 8 включены и не пусты, но порядок показа «12» их "
                            "пропускает: значок их никогда не покажет.")},
        };
        for (const Case& c : cases) {
            setWindowTextLanguage(program(), c.language);
            MeterHost meter;
            varnel::BadgeProject project = leftOutProject();
            project.text(2) = "no zero";  // the zero byte would be told first
            // The edition stays English in both cases and only the window language changes, so the
            // two expected texts differ in their words alone.
            meter.meter->refresh(project, Language::English, varnel::RunLetters{}, 1);
            auto* warning = meter.meter->findChild<QLabel*>("MeterWarning");
            QCOMPARE(warning->text(), c.text);
            QCOMPARE(warning->toolTip(), c.tip);
            // #b06000 is the amber this warning is drawn in; the too-long cases in the window test
            // expect #c00000 red instead.
            QVERIFY(warning->styleSheet().contains(QStringLiteral("#b06000")));
            // Once the run sequence reaches them, nothing is said.
            project.runSequence = "12348";
            meter.meter->refresh(project, Language::English, varnel::RunLetters{}, 1);
            QCOMPARE(warning->text(), QString());
        }
        // One message left out, in English: the singular.
        setWindowTextLanguage(program(), Language::English);
        MeterHost meter;
        varnel::BadgeProject one = leftOutProject();
        one.text(2) = "x";
        // With slot 2 holding "x" and "128" reaching 1 and 8, message 3 is the only one left out.
        one.runSequence = "128";
        meter.meter->refresh(one, Language::English, varnel::RunLetters{}, 1);
        QCOMPARE(meter.meter->findChild<QLabel*>("MeterWarning")->toolTip(),
                 QStringLiteral("Message 3 is on and holds something, but the run sequence "
                                "“128” leaves it out: the badge never plays it."));
    }

    void aScreenReaderHearsWhatTheDisplaysAndTheMeterShow() {
        setWindowTextLanguage(program(), Language::English);
        varnel::BadgeProject project = leftOutProject();
        // With "18" running, the rows are message 1 ("Hello") and the picture of 8. Messages 2 and
        // 3 are left out, as the meter's description ends.
        project.runSequence = "18";
        auto window = previewOf(project, Language::English);
        auto* first = window->findChild<PreviewRow*>(QStringLiteral("PreviewRow1"));
        auto* second = window->findChild<PreviewRow*>(QStringLiteral("PreviewRow2"));
        QVERIFY(first != nullptr && second != nullptr);
        QCOMPARE(first->accessibleName(), QStringLiteral("LED display of message 1"));
        // 30 columns is the five letters of "Hello" at six columns each, the same six per letter
        // that the typing test in the window test expects.
        QCOMPARE(first->accessibleDescription(),
                 QStringLiteral("Shows the text “Hello”; speed 5, effect B; 30 columns"));
        QCOMPARE(second->accessibleDescription(),
                 QStringLiteral("Shows a picture; speed 5, effect B; 32 columns (LEDs lit: 2)"));
        // The display itself is a picture with the same name.
        QWidget* display = first->findChild<QWidget*>(QStringLiteral("MessageDisplay"));
        // The display widget itself must be exposed to accessibility as a graphic that carries the
        // row's name and description.
        QAccessibleInterface* led = QAccessible::queryAccessibleInterface(display);
        QVERIFY(led != nullptr);
        QCOMPARE(led->role(), QAccessible::Graphic);
        QCOMPARE(led->text(QAccessible::Name), QStringLiteral("LED display of message 1"));
        QCOMPARE(led->text(QAccessible::Description),
                 QStringLiteral("Shows the text “Hello”; speed 5, effect B; 30 columns"));
        QWidget* whole = window->findChild<QWidget*>(QStringLiteral("WholeStrip"));
        QCOMPARE(whole->accessibleName(), QStringLiteral("Whole strip of message 1"));

        // Tab moves through the rows and selects each as a click does.
        QApplication::setActiveWindow(window.get());
        second->setFocus(Qt::TabFocusReason);
        // selectedRow counts from 0, so the second row is 1.
        QCOMPARE(window->selectedRow(), 1);

        MeterHost meter;
        meter.meter->refresh(project, Language::English, varnel::RunLetters{}, 1);
        QCOMPARE(meter.meter->accessibleName(), QStringLiteral("Capacity meter"));
        QCOMPARE(meter.meter->accessibleDescription(),
                 QStringLiteral("Cells 2 / 912; Message 1: 5 / 251; Not in run sequence: 2, 3"));
    }

    void theWindowFollowsAChangeOfLanguage() {
        setWindowTextLanguage(program(), Language::English);
        auto window = previewOf(leftOutProject(), Language::English);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("BadgeWidthLabel"))->text(),
                 QStringLiteral("Badge width:"));
        // followTextLanguage is expected to return false while the window already shows the set
        // language. It should return true once the language has changed under it.
        QVERIFY(!window->followTextLanguage());
        setWindowTextLanguage(program(), Language::Russian);
        QVERIFY(window->followTextLanguage());
        QCOMPARE(window->windowTitle(), QStringLiteral("Предпросмотр"));
        // The first entry of the badge-width box is the 32-column one, its words now Russian.
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("BadgeWidthBox"))->itemText(0),
                 QStringLiteral("столбцов: 32"));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(PreviewLanguagesTest)
#include "preview_languages_test.moc"
