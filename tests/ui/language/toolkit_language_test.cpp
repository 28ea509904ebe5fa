// The boxes the editor asks with speak the window's language: the toolkit's own buttons and the
// answers the editor adds.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "dialogs/tform2.h"
#include "dialogs/tform3.h"
#include "dialogs/tform5.h"
#include "shared/qt_user_prompt.h"
#include "shared/window_language_prompt.h"
#include "shared/window_text.h"
#include "support/when_modal.h"

// Checks that the editor's dialogs and prompts follow the window language chosen through
// setWindowTextLanguage. Each test sets the language first, then builds real widgets or calls
// WindowLanguagePrompt::said and compares the texts shown against fixed expectations. The
// save-question test handles the modal box by registering a whenModal callback on a parent widget
// before QtUserPrompt::askToSave opens it. That callback reads the buttons and rejects the box,
// which lets the blocking call return. cleanupTestCase puts the language back to English after the
// rows have switched it.
class ToolkitLanguageTest : public QObject {
    Q_OBJECT

    static QStringList saveQuestionButtons(varnel::Language language) {
        // The language is set before the prompt is built, so the box and its buttons are created
        // in that language.
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, language);
        QStringList seen;
        QWidget parent;
        // The callback has to be registered before askToSave, because askToSave blocks until the
        // box closes; without it the test would hang. Modals that are not QMessageBox are ignored.
        varnel::testing::whenModal(&parent, [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                // Ampersand access keys are removed, so a caption with "(&N)" becomes the expected
                // "保存しない(N)".
                seen.append(button->text().remove(QLatin1Char('&')));
            }
            // Rejecting the box is what lets askToSave return to this function.
            box->reject();
        });
        QtUserPrompt prompt(&parent);
        prompt.askToSave(" Save file ? ");
        // Sorting makes the result independent of the order the platform gives the buttons in; the
        // expected list is sorted the same way before comparing.
        seen.sort();
        return seen;
    }

  private slots:
    void saveQuestionAnswersInTheWindowLanguage_data() {
        // The language is stored as an int column and cast back in the test function.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English") << int(varnel::Language::English)
                                 << QStringList{"Cancel", "Don't Save", "Save"};
        QTest::newRow("Russian") << int(varnel::Language::Russian)
                                 << QStringList{"Не сохранять", "Отмена", "Сохранить"};
        QTest::newRow("Japanese") << int(varnel::Language::Japanese)
                                  << QStringList{"キャンセル", "保存", "保存しない(N)"};
    }
    void saveQuestionAnswersInTheWindowLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, buttons);
        buttons.sort();
        // Both sides are sorted, so only the set of captions matters, not the order of the
        // buttons.
        QCOMPARE(saveQuestionButtons(static_cast<varnel::Language>(language)), buttons);
    }

    // The phrases the document commands and readers speak in are said in the window's
    // language; names and the rest of a text stay where they were, and English keeps the
    // specified words exactly.
    void corePhrasesSpeakTheWindowLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        const auto en = int(varnel::Language::English);
        const auto ru = int(varnel::Language::Russian);
        const auto jp = int(varnel::Language::Japanese);
        // In English the input comes back exactly, including its leading and trailing spaces.
        QTest::newRow("en question")
            << en << QStringLiteral(" Save file ? ") << QStringLiteral(" Save file ? ");
        QTest::newRow("en after a name") << en << QStringLiteral("/a/x.bge File No Found !")
                                         << QStringLiteral("/a/x.bge File No Found !");
        QTest::newRow("ru question") << ru << QStringLiteral(" Save current file ? ")
                                     << QStringLiteral("Сохранить текущий файл?");
        QTest::newRow("ru after a name") << ru << QStringLiteral("/a/x.bge File No Found !")
                                         << QStringLiteral("/a/x.bge: файл не найден!");
        // Only the first line is translated, without its padding; after the newline the path stays
        // and only the system's reason is translated.
        QTest::newRow("ru first line and the system's reason")
            << ru << QStringLiteral("  File Not Found!  \n/a/g.bge: No such file or directory")
            << QStringLiteral("Файл не найден!\n/a/g.bge: Нет такого файла или папки");
        QTest::newRow("ru after a name without a colon")
            << ru << QStringLiteral("/s/w.journal File Read Error! ")
            << QStringLiteral("/s/w.journal Ошибка чтения файла!");
        QTest::newRow("jp write error")
            << jp << QStringLiteral("/a/x.bge File Write Error! \nNo space left on device")
            << QStringLiteral("/a/x.bge：ファイルを書き込めません!\nディスクに空きがありません");
        QTest::newRow("ru size question, its lines broken for the box")
            << ru
            << QStringLiteral(
                   " Warning: Maybe too many words in message!\n Are you sure to send the message "
                   "? ")
            << QStringLiteral(
                   "Внимание: возможно, в сообщении слишком много текста!\nВсё равно "
                   "отправить сообщение?");
        // Text that is not a known phrase passes through unchanged.
        QTest::newRow("ru unknown text")
            << ru << QStringLiteral("Something else") << QStringLiteral("Something else");
    }
    void corePhrasesSpeakTheWindowLanguage() {
        QFETCH(int, language);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, static_cast<varnel::Language>(language));
        // The phrase goes through said() as UTF-8 in a std::string and is turned back into a
        // QString for the comparison.
        QCOMPARE(QString::fromStdString(WindowLanguagePrompt::said(given.toStdString())), shown);
    }

    // The About and no-badge boxes: their own texts under English, the window's language
    // otherwise, and every text with the room it needs.
    void smallBoxesSpeakTheWindowLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QString>("warningTitle");
        QTest::addColumn<QString>("warningLine");
        QTest::newRow("English") << int(varnel::Language::English) << "About"
                                 << "Warning !"
                                 << "Can't find the Sign by Auto Detect Mode";
        QTest::newRow("Russian") << int(varnel::Language::Russian) << "О программе"
                                 << "Внимание !"
                                 << "Автопоиск не нашёл значок";
        QTest::newRow("Korean") << int(varnel::Language::Korean) << "정보"
                                << "경고 !"
                                << "자동 검색 모드로 배지를 찾을 수 없습니다";
    }
    void smallBoxesSpeakTheWindowLanguage() {
        QFETCH(int, language);
        QFETCH(QString, aboutTitle);
        QFETCH(QString, warningTitle);
        QFETCH(QString, warningLine);
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, static_cast<varnel::Language>(language));
        TForm2 about;
        TForm3 warning;
        // Both boxes are shown so their labels have real geometry before sizes are measured.
        about.show();
        warning.show();
        QCOMPARE(about.windowTitle(), aboutTitle);
        QCOMPARE(warning.windowTitle(), warningTitle);
        QCOMPARE(warning.findChild<QLabel*>(QStringLiteral("Label1"))->text(), warningLine);
        const QString details = about.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        // One version, in one form: the line names it, the details do not repeat it.
        QVERIFY(about.findChild<QLabel*>(QStringLiteral("Label1"))
                    ->text()
                    .endsWith(QStringLiteral(" 6.00")));
        // The details may not mention the version at all, so " 6.00" appears only in Label1.
        QVERIFY(!details.contains(QStringLiteral("6.0")));
        QVERIFY(details.contains(QStringLiteral("man varnel")));
        QVERIFY(warning.findChild<QLabel*>(QStringLiteral("Label3"))
                    ->text()
                    .contains(QStringLiteral("varnel-badge")));
        for (QDialog* box : {static_cast<QDialog*>(&about), static_cast<QDialog*>(&warning)}) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // Empty labels need no room and are skipped.
                if (label->text().isEmpty()) {
                    continue;
                }
                // A word-wrapped label needs the height it wraps to at its current width. Other
                // labels need their full size hint.
                const QSize needs =
                    label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                      : label->sizeHint();
                QVERIFY2(needs.width() <= label->width() && needs.height() <= label->height(),
                         qPrintable(label->text()));
                // Each label must also lie fully inside its dialog's rectangle, not just be large
                // enough.
                QVERIFY2(box->rect().contains(label->geometry()), qPrintable(label->text()));
            }
        }
    }

    // The first-run selector names each language in its own script too; a click on that name
    // picks the language, and the field under the map only tells the choice.
    void languageSelectorNamesEachLanguageInItsOwnScript() {
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, varnel::Language::English);
        TForm5 selector;
        selector.show();
        auto* field = selector.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        // The field only reports the choice and cannot be edited.
        QVERIFY(field->isReadOnly());
        QStringList ownNames;
        QLabel* korean = nullptr;
        // All label texts are collected, and the Korean one is kept so it can be clicked.
        for (QLabel* label : selector.findChildren<QLabel*>()) {
            ownNames.append(label->text());
            if (label->text() == QStringLiteral("한국어")) {
                korean = label;
            }
        }
        for (const char* own : {"日本語", "한국어", "简体中文", "繁體中文", "Русский"}) {
            QVERIFY2(ownNames.contains(QString::fromUtf8(own)), own);
        }
        QVERIFY(korean != nullptr);
        // Clicking the language's name, not its radio button, must check suiRadioButton2 and put
        // "KOREAN" in the field.
        QTest::mouseClick(korean, Qt::LeftButton);
        QVERIFY(selector.findChild<QRadioButton*>(QStringLiteral("suiRadioButton2"))->isChecked());
        QCOMPARE(field->text(), QStringLiteral("KOREAN"));
    }

    // The program carries every text file in itself, so a bare copy of it still speaks.
    void everyTextFileIsCarriedInTheProgram() {
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, varnel::Language::English);
        windowText("no.such.text");  // reaches for the carried texts
        const QStringList shipped =
            QDir(QStringLiteral(VARNEL_SOURCE_DIR "/data/program/system16/_config/texts"))
                .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        // A non-empty list keeps the comparison below from passing when both sides are empty.
        QVERIFY(!shipped.isEmpty());
        // The source side lists only .txt files, while the resource side lists every file, so the
        // resource may hold no other files.
        QCOMPARE(QDir(QStringLiteral(":/texts")).entryList(QDir::Files, QDir::Name), shipped);
    }

    // The earlier rows leave the language on Russian or Korean; this puts English back.
    void cleanupTestCase() { setWindowTextLanguage(VARNEL_PROGRAM_DIR, varnel::Language::English); }
};

// QTEST_MAIN provides the application object that the widgets and modal dialogs need.
QTEST_MAIN(ToolkitLanguageTest)
#include "toolkit_language_test.moc"
