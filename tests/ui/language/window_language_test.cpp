// The window's language is the person's, the edition of the texts the document's: choosing one
// leaves the other, a document brings its edition, and changing the edition of texts beyond
// ASCII asks.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "codec/code_page_codec.h"
#include "files/document_file.h"
#include "language/window_language.h"
#include "shared/access_keys.h"
#include "shared/window_text.h"
#include "support/editor_window.h"
#include "support/when_modal.h"

namespace {

using varnel::Language;

QChar mnemonic(const QString& caption) {
    return accessKeyOf(caption);
}

QStringList sharedMnemonics(const QStringList& captions) {
    QStringList shared;
    QMap<QChar, QString> taken;
    for (const QString& caption : captions) {
        const QChar letter = mnemonic(caption);
        if (letter.isNull()) {
            continue;
        }
        if (taken.contains(letter)) {
            shared << taken.value(letter) + QStringLiteral(" / ") + caption;
        }
        taken.insert(letter, caption);
    }
    return shared;
}

std::string inCodePage(Language edition, const QString& text) {
    return varnel::CodePageCodec::forLanguage(edition).fromUtf8(text.toStdString()).value();
}

}  // namespace

class WindowLanguageTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    QComboBox* langBox() { return find<QComboBox>("LangBox"); }
    QMenu* menu(const char* name) { return find<QMenu>(name, form().menuBar()); }
    QAction* item(const char* name) { return find<QAction>(name, form().menuBar()); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    Language shownEdition() { return varnel::languageOrFallback(langBox()->currentIndex()); }

    QString path(const QString& name) const { return window_->path(name); }
    QByteArray setupBytes() { return window().setupBytes(); }
    static char languageByte(Language language) {
        return static_cast<char>(varnel::languageByteOf(language));
    }
    void writeSetup(Language edition) { window().writeSetup(edition); }
    void start() { window().start(); }
    // A document of one text in an edition (none: a document as older programs wrote it).
    std::string writeDocument(const QString& name, const QString& text,
                              std::optional<Language> edition) {
        varnel::BadgeProject project;
        project.applyNewDefaults();
        project.text(1) = inCodePage(edition.value_or(Language::English), text);
        project.edition = edition;
        const std::string file = path(name).toStdString();
        verifyOk(varnel::saveDocFile(file, project));
        return file;
    }
    static void verifyOk(const varnel::Error& e) { QVERIFY2(e.ok(), e.explanation.c_str()); }
    // A user's pick in the "Windows Version" box.
    void pickEdition(Language edition) { window().pickEdition(edition); }
    static void type(QLineEdit* target, const QString& text) {
        varnel::testing::compose(target, text);
    }

  private slots:
    void init() { freshWindow(varnel::testing::ProgramData::Settings); }
    void cleanup() { window_.reset(); }

    // The first start asks for the language on a map; the pick is the window's language.
    void languageSelectorAtAFirstStart() {
        QVERIFY(!QFile::exists(path(QStringLiteral("setup.ini"))));
        QString titleWhilePicking;
        QString nameAfterPick;
        varnel::testing::whenModal(this, [&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Language Selector"));
            QCOMPARE(dialog->size(), QSize(581, 347));
            QCOMPARE(find<QLineEdit>("Edit1", dialog)->text(), QStringLiteral("ENGLISH"));
            QVERIFY(find<QRadioButton>("suiRadioButton6", dialog)->isChecked());
            QCOMPARE(find<QRadioButton>("suiRadioButton3", dialog)->pos(), QPoint(256, 120));
            QTest::mouseClick(find<QRadioButton>("suiRadioButton3", dialog), Qt::LeftButton, {},
                              QPoint(6, 6));
            nameAfterPick = find<QLineEdit>("Edit1", dialog)->text();
            titleWhilePicking = form().windowTitle();
            QTest::mouseClick(find<QPushButton>("suiButton1", dialog), Qt::LeftButton);
        });
        start();
        QCOMPARE(nameAfterPick, QStringLiteral("JAPANESE"));
        QCOMPARE(titleWhilePicking, QStringLiteral("Badge[38400]"));  // nothing applied yet
        QCOMPARE(langBox()->currentIndex(), varnel::languageIndex(Language::Japanese));
        QCOMPARE(form().windowTitle(), QStringLiteral("LED バッジ [無題.bge]"));
        // The pick is the window's language and the edition of new documents alike.
        QCOMPARE(setupBytes().at(15), languageByte(Language::Japanese));
        QCOMPARE(varnel::readWindowLanguage(varnel::SettingsFolder::portable(window().folder())),
                 std::optional<Language>(Language::Japanese));
        QCOMPARE(form().windowLanguage(), Language::Japanese);
        // The meter, measured while the selector was open, speaks the chosen language too.
        auto* meter = form().findChild<QWidget*>(QStringLiteral("CapacityMeter"));
        QVERIFY(meter != nullptr);
        for (QLabel* label : meter->findChildren<QLabel*>()) {
            QVERIFY2(!label->text().contains(QStringLiteral("Cells")) &&
                         !label->text().contains(QStringLiteral("Message")),
                     qPrintable(label->text()));
        }
    }

    // The Language menu names each language in its own script, changes the captions only, and
    // the choice outlives the run; the parameter file keeps the edition of new documents.
    void theWindowLanguageIsThePersonsAndOutlivesTheRun() {
        writeSetup(Language::Japanese);
        start();
        // Nothing stored yet: the window speaks the edition's language, as it always did.
        QCOMPARE(form().windowLanguage(), Language::Japanese);
        QCOMPARE(menu("File1")->title(), QStringLiteral("ファイル(&F)"));
        QStringList names;
        for (QAction* language : menu("Language1")->actions()) {
            if (language->isCheckable()) {
                names << plainCaption(language->text());
            }
        }
        QCOMPARE(names, (QStringList{QStringLiteral("日本語"), QStringLiteral("한국어"),
                                     QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
                                     QStringLiteral("English"), QStringLiteral("Русский")}));
        QVERIFY(item("Language_jp")->isChecked());

        item("Language_ru")->trigger();
        QCOMPARE(form().windowLanguage(), Language::Russian);
        QCOMPARE(menu("File1")->title(), QStringLiteral("&Файл"));
        QCOMPARE(menu("Language1")->title(), QStringLiteral("&Язык"));
        QVERIFY(item("Language_ru")->isChecked() && !item("Language_jp")->isChecked());
        // The open document keeps its edition; new documents follow the window.
        QCOMPARE(shownEdition(), Language::Japanese);
        QCOMPARE(setupBytes().at(15), languageByte(Language::Russian));

        start();
        QCOMPARE(form().windowLanguage(), Language::Russian);
        QCOMPARE(menu("File1")->title(), QStringLiteral("&Файл"));
        QCOMPARE(shownEdition(), Language::Russian);

        // Changing the open document's edition leaves the window's language and the edition of
        // new documents alone.
        pickEdition(Language::Korean);
        QCOMPARE(form().windowLanguage(), Language::Russian);
        QCOMPARE(menu("File1")->title(), QStringLiteral("&Файл"));
        QCOMPARE(setupBytes().at(15), languageByte(Language::Russian));
        QVERIFY(prompt().messages.empty());
    }

    // The "Windows Version" box changes the open document's edition and nothing else: the
    // edition shown chosen again changes nothing, arrow keys on the closed box open its list
    // instead of stepping, and the edition of new documents is chosen where it says so.
    void theOpenDocumentsEditionIsChosenApartFromNewOnes() {
        writeSetup(Language::English);
        start();
        form().MyOpenDocFile(
            writeDocument(QStringLiteral("jp.bge"), QStringLiteral("日本"), Language::Japanese));
        const QByteArray setup = setupBytes();
        auto* indicator = find<QToolButton>("EditionIndicator");
        QCOMPARE(indicator->text(), QStringLiteral("Japanese XP"));
        QVERIFY(indicator->accessibleName().contains(QStringLiteral("Japanese XP")));

        // Return on the edition already shown.
        langBox()->setFocus();
        langBox()->showPopup();
        QTRY_VERIFY(langBox()->view()->isVisible());
        QTest::keyClick(langBox()->view(), Qt::Key_Return);
        QVERIFY(prompt().choiceQuestions.empty());
        QCOMPARE(setupBytes(), setup);
        QVERIFY(!form().document().modified());

        // Down on the closed box opens the list; nothing is asked, nothing changes.
        QTRY_VERIFY(!langBox()->view()->isVisible());
        QTest::keyClick(langBox(), Qt::Key_Down);
        QTest::keyClick(langBox(), Qt::Key_Down);
        QVERIFY(langBox()->view()->isVisible());
        QVERIFY(prompt().choiceQuestions.empty());
        QCOMPARE(shownEdition(), Language::Japanese);
        // A deliberate choice in the list asks once; cancelled, nothing changes.
        prompt().choices.push_back(-1);
        QTest::keyClick(langBox()->view(), Qt::Key_Down);
        QTest::keyClick(langBox()->view(), Qt::Key_Return);
        QCOMPARE(prompt().choiceQuestions.size(), 1u);
        QCOMPARE(shownEdition(), Language::Japanese);
        QCOMPARE(setupBytes(), setup);

        // New follows the window's language...
        form().New1Click();
        QCOMPARE(shownEdition(), Language::English);
        QCOMPARE(indicator->text(), QStringLiteral("English XP"));
        QVERIFY(item("NewEditionWindow")->isChecked());
        // ...unless another edition is chosen for new documents, which a window of another
        // language keeps.
        QAction* korean = nullptr;
        for (QAction* each : menu("NewEdition1")->actions()) {
            if (plainCaption(each->text()) == QStringLiteral("Korean XP")) {
                korean = each;
            }
        }
        QVERIFY(korean != nullptr);
        korean->trigger();
        QCOMPARE(setupBytes().at(15), languageByte(Language::Korean));
        QCOMPARE(shownEdition(), Language::English);  // the open document stays as it is
        form().New1Click();
        QCOMPARE(shownEdition(), Language::Korean);
        item("Language_ru")->trigger();
        QVERIFY(korean->isChecked());
        form().New1Click();
        QCOMPARE(shownEdition(), Language::Korean);
        // Back to the window's language: Russian now.
        item("NewEditionWindow")->trigger();
        QCOMPARE(setupBytes().at(15), languageByte(Language::Russian));
        QVERIFY(item("NewEditionWindow")->text().contains(QStringLiteral("Русская версия")));
        form().New1Click();
        QCOMPARE(shownEdition(), Language::Russian);
        // The indicator's menu is the same deliberate choice as the box.
        for (QAction* each : indicator->menu()->actions()) {
            if (each->data().toInt() == varnel::languageIndex(Language::Japanese)) {
                each->trigger();
            }
        }
        QCOMPARE(shownEdition(), Language::Japanese);
        QCOMPARE(setupBytes().at(15), languageByte(Language::Russian));
    }

    // A document records its edition: it opens in it under a window of another language, which
    // stays in its own; a save writes the edition, and New goes back to the parameter file's.
    void aDocumentBringsItsEditionIntoAWindowOfAnotherLanguage() {
        writeSetup(Language::English);
        start();
        const QString japanese = QStringLiteral("こんにちは世界");
        form().MyOpenDocFile(writeDocument(QStringLiteral("jp.bge"), japanese, Language::Japanese));
        QCOMPARE(shownEdition(), Language::Japanese);
        QCOMPARE(edit("Edit3")->text(), japanese);
        QCOMPARE(form().windowLanguage(), Language::English);
        QCOMPARE(menu("File1")->title(), QStringLiteral("&File"));
        QVERIFY(form().windowTitle().startsWith(QStringLiteral("LED Badge")));
        QVERIFY(prompt().choiceQuestions.empty());
        QVERIFY(!form().document().modified());
        QCOMPARE(setupBytes().at(15), languageByte(Language::English));

        const std::string copy = path(QStringLiteral("copy.bge")).toStdString();
        form().setDocumentDialogs(nullptr, [copy](const std::string&) { return copy; });
        form().SaveAs1Click();
        varnel::BadgeProject read;
        QCOMPARE(varnel::loadDocFile(copy, read, prompt()), varnel::DocumentLoad::Complete);
        QCOMPARE(read.edition, std::optional<Language>(Language::Japanese));
        QCOMPARE(read.text(1), inCodePage(Language::Japanese, japanese));

        form().New1Click();
        QCOMPARE(shownEdition(), Language::English);

        // A document without the record opens in the edition the window holds.
        pickEdition(Language::Russian);
        form().MyOpenDocFile(
            writeDocument(QStringLiteral("old.bge"), QStringLiteral("abc"), std::nullopt));
        QCOMPARE(shownEdition(), Language::Russian);
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("abc"));
    }

    void changingTheEditionOfTextsBeyondAsciiAsks_data() {
        QTest::addColumn<int>("answer");  // 0 Convert, 1 Keep Bytes, -1 Cancel
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("edition");  // what the box shows afterwards
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("dropped");  // what the question says converting loses
        const QString text = QStringLiteral("日本 abc");
        const auto jp = QByteArray::fromStdString(inCodePage(Language::Japanese, text));
        const int ru = varnel::languageIndex(Language::Russian);
        const int kr = varnel::languageIndex(Language::Korean);
        const int ja = varnel::languageIndex(Language::Japanese);
        const QString lost = QStringLiteral("日 本");
        QTest::newRow("cancel") << -1 << ru << ja << text << jp << false << lost;
        QTest::newRow("keep bytes")
            << 1 << ru << ru
            << QString::fromStdU16String(varnel::CodePageCodec::forLanguage(Language::Russian)
                                             .decodeLossless(jp.toStdString()))
            << jp << true << lost;
        QTest::newRow("convert, all there")
            << 0 << kr << kr << text
            << QByteArray::fromStdString(inCodePage(Language::Korean, text)) << true << QString();
        QTest::newRow("convert, some dropped")
            << 0 << ru << ru << QStringLiteral(" abc") << QByteArray(" abc") << true << lost;
    }
    void changingTheEditionOfTextsBeyondAsciiAsks() {
        QFETCH(int, answer);
        QFETCH(int, to);
        QFETCH(int, edition);
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, modified);
        QFETCH(QString, dropped);
        writeSetup(Language::English);
        start();
        form().MyOpenDocFile(writeDocument(QStringLiteral("jp.bge"), QStringLiteral("日本 abc"),
                                           Language::Japanese));
        prompt().choices.push_back(answer);
        pickEdition(varnel::languageOrFallback(to));

        QCOMPARE(prompt().choiceQuestions.size(), 1u);
        QVERIFY(QString::fromStdString(prompt().choiceQuestions[0])
                    .contains(QStringLiteral("Japanese XP")));
        QCOMPARE(prompt().choiceAnswers[0], (std::vector<std::string>{"&Convert", "&Keep Bytes"}));
        QCOMPARE(langBox()->currentIndex(), edition);
        QCOMPARE(form().document().edition(), varnel::languageOrFallback(edition));
        QCOMPARE(edit("Edit3")->text(), shown);
        QCOMPARE(QByteArray::fromStdString(form().project().text(1)), bytes);
        QCOMPARE(form().document().modified(), modified);
        // What converting loses is told in the question, before anything is lost; nothing after.
        QVERIFY2(prompt().messages.empty(),
                 prompt().messages.empty() ? "" : prompt().messages[0].c_str());
        const QString question = QString::fromStdString(prompt().choiceQuestions[0]);
        QVERIFY2(question.contains(
                     dropped.isEmpty()
                         ? QStringLiteral("Nothing is lost.")
                         : QStringLiteral("Message 1 loses 2 characters (%1).").arg(dropped)),
                 qPrintable(question));
        // Undo takes the change back with its edition, redo brings both again.
        if (answer != -1) {
            const QByteArray before = QByteArray::fromStdString(
                inCodePage(Language::Japanese, QStringLiteral("日本 abc")));
            QVERIFY(form().document().undoStepName().contains(QStringLiteral("Windows Version")));
            form().UndoClick();
            QCOMPARE(shownEdition(), Language::Japanese);
            QCOMPARE(edit("Edit3")->text(), QStringLiteral("日本 abc"));
            QCOMPARE(QByteArray::fromStdString(form().project().text(1)), before);
            QVERIFY(!form().document().modified());
            form().RedoClick();
            QCOMPARE(langBox()->currentIndex(), edition);
            QCOMPARE(edit("Edit3")->text(), shown);
            QCOMPARE(QByteArray::fromStdString(form().project().text(1)), bytes);
        }
        // What was chosen is what a save records.
        if (answer != -1) {
            const std::string saved = path(QStringLiteral("saved.bge")).toStdString();
            form().setDocumentDialogs(nullptr, [saved](const std::string&) { return saved; });
            form().SaveAs1Click();
            QVERIFY(!form().document().modified());
            varnel::BadgeProject read;
            QCOMPARE(varnel::loadDocFile(saved, read, prompt()), varnel::DocumentLoad::Complete);
            QCOMPARE(read.edition, std::optional<Language>(varnel::languageOrFallback(edition)));
            QCOMPARE(QByteArray::fromStdString(read.text(1)), bytes);
        }
    }

    // Alt and a letter reaches one menu of the bar and one item of a menu, in every language;
    // every item has its key.
    void mnemonicsAreUniqueInEveryMenuAndLanguage() {
        writeSetup(Language::English);
        start();
        for (Language language : varnel::kAllLanguages) {
            form().setWindowLanguage(language);
            QStringList titles;
            for (QAction* entry : form().menuBar()->actions()) {
                if (entry->isVisible()) {
                    titles << entry->text();
                }
                QStringList items;
                if (QMenu* menu = entry->menu()) {
                    for (QAction* item : menu->actions()) {
                        if (item->isVisible() && !item->isSeparator()) {
                            items << item->text();
                            QVERIFY2(
                                !mnemonic(item->text()).isNull(),
                                qPrintable(entry->text() + QStringLiteral(": ") + item->text()));
                        }
                    }
                }
                const QStringList shared = sharedMnemonics(items);
                QVERIFY2(shared.isEmpty(), qPrintable(entry->text() + QStringLiteral(": ") +
                                                      shared.join(QStringLiteral(", "))));
            }
            const QStringList shared = sharedMnemonics(titles);
            QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(", "))));
            QCOMPARE(titles.size(), 8);
        }
        // The choice is stored like any other.
        start();
        QCOMPARE(form().windowLanguage(), Language::Russian);
    }

    // Texts of plain ASCII read the same in every edition: nothing to ask, nothing modified.
    void asciiTextsChangeTheirEditionWithoutAQuestion() {
        writeSetup(Language::Japanese);
        start();
        type(edit("Edit3"), QStringLiteral("Hello"));
        const std::string saved = path(QStringLiteral("hello.bge")).toStdString();
        form().setDocumentDialogs(nullptr, [saved](const std::string&) { return saved; });
        form().SaveAs1Click();
        pickEdition(Language::Russian);
        QVERIFY(prompt().choiceQuestions.empty());
        QCOMPARE(shownEdition(), Language::Russian);
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("Hello"));
        QVERIFY(!form().document().modified());

        // Undo goes back through the change, so the kana typed before it come back in the
        // edition they were typed in.
        form().New1Click();
        pickEdition(Language::Japanese);
        type(edit("Edit3"), QStringLiteral("かな"));
        form().document().replaceText(1, u"", QStringLiteral("clear"));
        pickEdition(Language::English);
        QVERIFY(prompt().choiceQuestions.empty());
        form().UndoClick();
        form().UndoClick();
        QCOMPARE(shownEdition(), Language::Japanese);
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("かな"));
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
