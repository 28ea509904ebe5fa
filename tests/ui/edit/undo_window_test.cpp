// Undo and redo in the editor window as a person uses them: real keys, the Edit menu, the Save
// button and the title, in each of the six languages.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/bmp_writer.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "support/editor_window.h"

Q_DECLARE_METATYPE(varnel::Language)

namespace {

// A character of each language's own script that its code page holds.
QString ownCharacter(varnel::Language language) {
    switch (language) {
        case varnel::Language::Japanese:
            return QStringLiteral("日");
        case varnel::Language::Korean:
            return QStringLiteral("한");
        case varnel::Language::Chinese:
        case varnel::Language::TraditionalChinese:
            return QStringLiteral("中");
        case varnel::Language::English:
            return QStringLiteral("é");
        case varnel::Language::Russian:
            return QStringLiteral("Ж");
    }
    return QStringLiteral("a");
}

}  // namespace

class UndoWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QString path(const QString& name) const { return window_->path(name); }

    // A program folder of its own, the button pictures of the build as a user's folder has
    // them; the window in a language.
    void start(varnel::Language language) {
        freshWindow(varnel::testing::ProgramData::Copied);
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(VARNEL_PROGRAM_DIR)) {
            if (entry.path().extension() == ".dat") {
                std::filesystem::copy(entry.path(), window().folder(), ec);
            }
        }
        window().startIn(language);
        QCOMPARE(form().document().edition(), language);
    }

    // Keys go to whatever has the focus, as they do for a person.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &form(), key, modifiers);
    }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    QByteArray documentBytes() { return window().documentBytes(); }
    QByteArray fileBytes(const QString& name) { return varnel::testing::readBytes(path(name)); }
    QString writePicture(const QString& name, int width) {
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width * 16), 0xFFFFFF);
        for (int x = 0; x < width; ++x) {
            rgb[static_cast<std::size_t>((x % 16) * width + x)] = 0;
        }
        const varnel::ByteVector bytes = varnel::writeBmp24(width, 16, rgb);
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
        }
        return path(name);
    }

    // The Save button and the title tell whether the document differs from the one saved.
    void checkTruthful(bool modified, const char* where) {
        QVERIFY2(form().document().modified() == modified, where);
        QVERIFY2(find<QToolButton>("BtnSave")->isEnabled() == modified, where);
        QVERIFY2(form().windowTitle().contains(QStringLiteral("[*")) == modified,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(where),
                                                         form().windowTitle())));
    }

  private slots:
    void cleanup() { window_.reset(); }

    // Typing, a symbol and a speed step taken back with Ctrl+Z give back, byte for byte, the
    // document saved before them; Ctrl+Shift+Z brings them again.
    void undoneEditsSaveTheDocumentAsItWas() {
        start(varnel::Language::English);
        varnel::testing::typeInto(edit("Edit3"), QStringLiteral("Hello"));
        window().saveAnswers = {path(QStringLiteral("before.bge"))};
        find<QAction>("SaveAs1")->trigger();
        const QByteArray before = fileBytes(QStringLiteral("before.bge"));
        QVERIFY(!before.isEmpty());
        checkTruthful(false, "saved");

        QLineEdit* field = edit("Edit4");
        varnel::testing::typeInto(field, QStringLiteral("World"));
        find<QToolButton>("BtnHeart")->click();
        find<QToolButton>("SpeedButton2")->click();
        const QByteArray edited = documentBytes();
        QCOMPARE(field->text(), QStringLiteral("World~H"));
        QVERIFY(find<QAction>("Undo1")->text().contains(QStringLiteral("Speed")));
        checkTruthful(true, "edited");

        undoKey();
        QVERIFY(find<QAction>("Undo1")->text().contains(QStringLiteral("Symbol")));
        QVERIFY(find<QAction>("Redo1")->text().contains(QStringLiteral("Speed")));
        undoKey();
        QCOMPARE(field->text(), QStringLiteral("World"));
        QVERIFY(field->hasFocus());
        QCOMPARE(field->cursorPosition(), 5);
        undoKey();
        QCOMPARE(field->text(), QString());
        QVERIFY(field->hasFocus());
        checkTruthful(false, "all undone");
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("Hello"));
        QCOMPARE(documentBytes(), before);

        window().saveAnswers = {path(QStringLiteral("after.bge"))};
        find<QAction>("SaveAs1")->trigger();
        QCOMPARE(fileBytes(QStringLiteral("after.bge")), before);

        redoKey();
        redoKey();
        press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("World~H"));
        QCOMPARE(documentBytes(), edited);
        checkTruthful(true, "redone");
        QVERIFY(!find<QAction>("Redo1")->isEnabled());

        // New starts a fresh history: with nothing to undo, Ctrl+Z leaves the field alone (its
        // own undo does not run either).
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        find<QAction>("New1")->trigger();
        QVERIFY(!form().document().canUndo());
        varnel::testing::typeInto(edit("Edit3"), QStringLiteral("ab"));
        undoKey();
        undoKey();
        QCOMPARE(edit("Edit3")->text(), QString());
        redoKey();
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("ab"));
        checkTruthful(true, "typed after New");
    }

    // A keystroke after undoing starts a new history; what was undone cannot come back, and
    // neither can the saved state be reached by redo.
    void typingAfterUndoDropsTheRedoSteps() {
        start(varnel::Language::English);
        varnel::testing::typeInto(edit("Edit3"), QStringLiteral("ab"));
        varnel::testing::typeInto(edit("Edit5"), QStringLiteral("cd"));
        undoKey();
        QCOMPARE(edit("Edit5")->text(), QString());
        varnel::testing::typeInto(edit("Edit5"), QStringLiteral("x"));
        QVERIFY(!find<QAction>("Redo1")->isEnabled());
        redoKey();
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("x"));
        undoKey();
        undoKey();
        QCOMPARE(edit("Edit3")->text(), QString());
        checkTruthful(false, "back at the start");
        // Switching a slot off is no step: undo does not turn it on again.
        find<QCheckBox>("suiCheckBox2")->click();
        QVERIFY(!form().document().canUndo());
        checkTruthful(false, "switched");
    }

    // Cut and Paste of the Edit menu change the focused field through the document.
    void cutAndPasteAreStepsToo() {
        start(varnel::Language::English);
        QLineEdit* field = edit("Edit6");
        varnel::testing::typeInto(field, QStringLiteral("abc"));
        field->setSelection(0, 2);
        find<QAction>("Cut1")->trigger();
        QCOMPARE(field->text(), QStringLiteral("c"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ab"));
        field->setCursorPosition(1);
        find<QAction>("Paste1")->trigger();
        QCOMPARE(field->text(), QStringLiteral("cab"));
        QCOMPARE(form().project().text(4), std::string("cab"));
        undoKey();
        QCOMPARE(field->text(), QStringLiteral("c"));
        undoKey();
        QCOMPARE(field->text(), QStringLiteral("abc"));
        QCOMPARE(form().project().text(4), std::string("abc"));
        // Ctrl+V too is a step of its own, and so is the typing after it.
        field->setCursorPosition(3);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("!"));
        QCOMPARE(field->text(), QStringLiteral("abcab!"));
        undoKey();
        QCOMPARE(field->text(), QStringLiteral("abcab"));
        undoKey();
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    // The field's own menu offers the document's Undo and Redo, not the field's private ones.
    void fieldMenuOffersTheDocumentsUndo() {
        start(varnel::Language::English);
        QLineEdit* field = edit("Edit3");
        varnel::testing::typeInto(field, QStringLiteral("ab"));
        emit field->customContextMenuRequested(QPoint(5, 5));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QVERIFY(menu->actions().contains(find<QAction>("Undo1")));
        QVERIFY(menu->actions().contains(find<QAction>("Redo1")));
        for (QAction* item : menu->actions()) {
            QVERIFY(item->objectName() != QLatin1String("edit-undo"));
        }
        menu->close();
        find<QAction>("Undo1")->trigger();
        QCOMPARE(field->text(), QString());
    }

    void tenMixedEditsInEveryLanguage_data() {
        QTest::addColumn<varnel::Language>("language");
        for (varnel::Language language : varnel::kAllLanguages) {
            QTest::newRow(varnel::languageInfo(language).langBoxItem.data()) << language;
        }
    }

    // Ten edits of every kind, each taken back with Ctrl+Z and brought again with
    // Ctrl+Shift+Z: the project, the Save button and the title are right at every step.
    void tenMixedEditsInEveryLanguage() {
        QFETCH(varnel::Language, language);
        start(language);
        const QString picture = writePicture(QStringLiteral("wave.bmp"), 40);
        const QByteArray opened = documentBytes();
        std::vector<QByteArray> states{opened};
        std::vector<varnel::EditKind> kinds;
        auto did = [&](varnel::EditKind kind) {
            states.push_back(documentBytes());
            kinds.push_back(kind);
            QVERIFY(states.back() != states[states.size() - 2]);
        };
        using K = varnel::EditKind;
        varnel::testing::typeInto(edit("Edit3"), QStringLiteral("ab"));
        did(K::Typing);
        varnel::testing::compose(edit("Edit4"), ownCharacter(language));
        did(K::Typing);
        find<QToolButton>("BtnHeart")->click();
        did(K::Symbol);
        find<QToolButton>("SpeedButton2")->click();
        did(K::Speed);
        find<QToolButton>("SpeedButton14")->click();  // the action of slot 7
        did(K::Action);
        window().pictureAnswers = {picture};
        find<QPushButton>("Button2")->click();
        did(K::Picture);
        QLineEdit* run = edit("EditRunSeq");
        run->setFocus();
        run->selectAll();
        QTest::keyClicks(run, QStringLiteral("31"));
        edit("Edit8")->setFocus();  // leaving the field ends the step
        did(K::RunSequence);
        varnel::testing::typeInto(edit("Edit8"), QStringLiteral("z"));
        did(K::Typing);
        find<QPushButton>("suiButton3")->click();  // Del of slot 7
        did(K::DeletePicture);
        find<QToolButton>("SpeedButton15")->click();  // the speed of slot 8
        did(K::Speed);
        QCOMPARE(form().document().history().size(), 10u);

        for (std::size_t step = 10; step > 0; --step) {
            const QString undoText = find<QAction>("Undo1")->text();
            QVERIFY2(undoText.contains(BadgeDocument::stepKindName(kinds[step - 1])),
                     qPrintable(undoText));
            undoKey();
            QCOMPARE(documentBytes(), states[step - 1]);
            checkTruthful(step - 1 != 0, "undo");
        }
        QVERIFY(!find<QAction>("Undo1")->isEnabled());
        for (std::size_t step = 1; step <= 10; ++step) {
            redoKey();
            QCOMPARE(documentBytes(), states[step]);
            checkTruthful(true, "redo");
        }
        QCOMPARE(edit("Edit4")->text(), ownCharacter(language) + QStringLiteral("~H"));
        QCOMPARE(edit("EditRunSeq")->text(), QStringLiteral("31"));
        for (const std::string& box : prompt().messages) {
            QFAIL(box.c_str());
        }
    }

    // The Edit menu speaks the window's language and names no key of its text files.
    void editMenuTextsInEveryLanguage() {
        for (varnel::Language language : varnel::kAllLanguages) {
            start(language);
            auto* menu = find<QMenu>("EditMenu");
            QVERIFY(!menu->title().isEmpty());
            QVERIFY(!menu->title().contains(QStringLiteral("edit.")));
            varnel::testing::typeInto(edit("Edit3"), QStringLiteral("a"));
            for (QAction* item : menu->actions()) {
                QVERIFY2(item->isSeparator() || !item->text().contains(QStringLiteral("edit.")),
                         qPrintable(item->text()));
            }
            QVERIFY(find<QAction>("Undo1")->text().contains(
                BadgeDocument::stepKindName(varnel::EditKind::Typing)));
            cleanup();
        }
    }
};

QTEST_MAIN(UndoWindowTest)
#include "undo_window_test.moc"
