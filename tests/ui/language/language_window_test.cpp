// The editor in its six languages: UI texts, display fonts, the Language Selector, the
// character map, and message texts kept as code-page bytes.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "codec/code_page_codec.h"
#include "language/language_id.h"
#include "shared/window_text.h"
#include "support/editor_window.h"
#include "support/when_modal.h"

namespace {

// Builds a byte array from integer values, each narrowed to char, so a value such as 0xFA is
// stored as the byte 0xFA. Tests can then spell code-page bytes above 0x7F as numbers rather than
// as escaped string literals.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

// Copies every byte into a std::string, so expected bytes compare directly with slotBytes(), which
// returns std::string.
std::string str(const QByteArray& b) {
    return b.toStdString();
}

}  // namespace

// Each slot starts from a fresh program folder in init() and drops the window in cleanup(). Files
// a test writes under system16/_config therefore never reach the next test. Some tests also
// rebuild the folder themselves mid-slot.
class LanguageWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // menu() and item() pass this bar to find(), so only names under the menu bar are searched,
    // not the whole form.
    QMenuBar* menuBar() { return find<QMenuBar>("MenuEnglish"); }
    QToolBar* toolBar() { return find<QToolBar>("ToolBar1"); }
    QComboBox* langBox() { return find<QComboBox>("LangBox"); }
    QMenu* menu(const char* name) { return find<QMenu>(name, menuBar()); }
    QAction* item(const char* name) { return find<QAction>(name, menuBar()); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }

    // The UI-text files (men.dat, mkr.dat) and display-font files (fontjp.dat, fontkr.dat,
    // fontru.dat) that the tests overwrite, delete or read back sit in this folder.
    QString configPath(const QString& file) const {
        return window_->path(QStringLiteral("system16/_config/") + file);
    }
    static void writeFile(const QString& path, const QByteArray& content) {
        varnel::testing::writeBytes(path, content);
    }
    // The program folder as the build lays it out: the six UI-text and display-font files.
    void freshFolder() { freshWindow(varnel::testing::ProgramData::Settings); }
    void start() { window().start(); }
    void startIn(varnel::Language language) { window().startIn(language); }
    // A user's pick in the "Windows Version" box; texts beyond ASCII keep their bytes.
    void pickLanguage(varnel::Language language) { window().pickEdition(language, 1); }
    static void type(QLineEdit* target, const QString& text) {
        varnel::testing::compose(target, text);
    }
    // Runs `act` once the next modal dialog has opened.
    void whenModal(std::function<void(QWidget*)> act) {
        // The act must be registered before the call that opens the dialog. That call does not
        // return until the modal dialog closes, so every test below sets up its act first and then
        // clicks.
        varnel::testing::whenModal(this, std::move(act));
    }
    // The raw code-page bytes of a message slot, not the field's Unicode text. Edit3 feeds slot 1,
    // Edit4 slot 2, and so on.
    std::string slotBytes(int slot) { return form().project().text(slot); }

  private slots:
    // QtTest calls init() before and cleanup() after every test slot.
    void init() { freshFolder(); }
    void cleanup() { window_.reset(); }

    // Under Japanese the title, menus, labels, buttons and font tool tips all show Japanese
    // captions. The three display-font fields show the face, the height and the character set.
    void startUpShowsTheLanguagesCaptionsInItsFont() {
        startIn(varnel::Language::Japanese);
        QCOMPARE(form().windowTitle(), QStringLiteral("LED バッジ [無題.bge]"));
        QCOMPARE(menu("File1")->title(), QStringLiteral("ファイル(&F)"));
        // Each item has an access key; the caption is the language's.
        QCOMPARE(plainCaption(item("Twinkle2")->text()), QStringLiteral("きらめき"));
        QCOMPARE(find<QLabel>("MSG1")->text(), QStringLiteral("メッセージ"));
        QCOMPARE(find<QPushButton>("Send")->text(), QStringLiteral("送信"));
        QCOMPARE(find<QToolButton>("ToolFont0", toolBar())->toolTip(),
                 QStringLiteral("フォント 1"));
        QCOMPARE(edit("suiEdit1")->text(), QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(edit("suiEdit2")->text(), QStringLiteral("-13"));
        QCOMPARE(edit("suiEdit3")->text(), QStringLiteral("128"));
        // A complete folder raises no prompt at start-up.
        QVERIFY(prompt().messages.empty());
    }

    // Writes men.dat as sixty lines L0…L59, each ending in CRLF, so a wrong target shows as a
    // wrong index rather than as a merely different word.
    void everyAppliedLineReachesItsTarget() {
        QByteArray file;
        for (int i = 0; i < 60; ++i) {
            file += "L" + QByteArray::number(i) + "\r\n";
        }
        writeFile(configPath(QStringLiteral("men.dat")), file);
        startIn(varnel::Language::English);
        auto L = [](int i) { return QStringLiteral("L%1").arg(i); };
        QCOMPARE(form().windowTitle(), L(0) + QStringLiteral("[untitle.bge]"));
        const std::pair<int, const char*> menus[] = {{2, "File1"},   {3, "Edit1"}, {4, "Edit2"},
                                                     {5, "Action1"}, {6, "Font1"}, {7, "Help1"}};
        for (const auto& [line, name] : menus) {
            QCOMPARE(menu(name)->title(), L(line));
        }
        const std::pair<int, const char*> items[] = {
            {9, "New1"},      {10, "Open1"},   {11, "Save1"},  {12, "SaveAs1"}, {14, "Send1"},
            {16, "Exit1"},    {18, "Star1"},   {23, "Plane1"}, {26, "Circle1"}, {27, "UserDefine1"},
            {29, "Full1"},    {31, "Faster1"}, {35, "Slow2"},  {37, "Hold2"},   {38, "Rotate1"},
            {42, "Twinkle2"}, {44, "Normal3"}, {45, "Bold1"},  {46, "Font31"},  {48, "About1"}};
        for (const auto& [line, name] : items) {
            QCOMPARE(plainCaption(item(name)->text()), L(line));
        }
        QCOMPARE(find<QToolButton>("ToolFont0", toolBar())->toolTip(), L(44));
        QCOMPARE(find<QToolButton>("ToolFont2", toolBar())->toolTip(), L(46));
        QCOMPARE(find<QLabel>("MSG1")->text(), L(50));
        QCOMPARE(find<QGroupBox>("GroupBox2")->title(), L(51));
        QCOMPARE(find<QCheckBox>("CheckBox1")->text(), L(52));
        QCOMPARE(find<QLabel>("Label8")->text(), L(53));
        QCOMPARE(find<QLabel>("Label1")->text(), L(54));
        QCOMPARE(find<QPushButton>("Send")->text(), L(55));
        QCOMPARE(find<QPushButton>("Button2")->text(), L(56));
        QCOMPARE(find<QPushButton>("Button3")->text(), L(57));
        QCOMPARE(find<QLabel>("Label12")->text(), L(58));
        // The dividers stay lines whatever lines 13 and 15 hold.
        QVERIFY(item("N1")->isSeparator() && item("N1")->text().isEmpty());
        QVERIFY(item("N2")->isSeparator() && item("N2")->text().isEmpty());
        // Controls outside the table keep theirs.
        QCOMPARE(find<QPushButton>("suiButton1")->text(), QStringLiteral("Image Editor"));
    }

    void shortFileGivesTitleAndEmptyCaptions() {
        writeFile(configPath(QStringLiteral("men.dat")), QByteArray("Badge\r\n\r\n"));
        startIn(varnel::Language::English);
        QCOMPARE(form().windowTitle(), QStringLiteral("Badge[untitle.bge]"));
        QCOMPARE(menu("File1")->title(), QString());
        QCOMPARE(find<QLabel>("Label12")->text(), QString());
    }

    // The file is written after start-up, so the window first shows its built-in English captions.
    void modeOneChangesOnlyTheTitle() {
        startIn(varnel::Language::English);
        writeFile(configPath(QStringLiteral("men.dat")),
                  QByteArray("Other \r\n\r\nOther file menu\r\n"));
        form().ReplacePanel(1);
        QCOMPARE(form().windowTitle(), QStringLiteral("Other [untitle.bge]"));
        QCOMPARE(menu("File1")->title(), QStringLiteral("&File"));
        QCOMPARE(find<QLabel>("MSG1")->text(), QStringLiteral("Messages"));
        form().ReplacePanel(0);
        QCOMPARE(menu("File1")->title(), QStringLiteral("Other file menu"));
    }

    // Without mkr.dat, switching to Korean raises exactly one prompt, naming the file with
    // backslash separators. The window stays open.
    void missingUiTextFileIsNamedAndTheWindowGoesOnInEnglish() {
        QVERIFY(QFile::remove(configPath(QStringLiteral("mkr.dat"))));
        startIn(varnel::Language::English);
        form().setWindowLanguage(varnel::Language::Korean);
        QCOMPARE(prompt().messages, std::vector<std::string>{"system16\\_config\\mkr.dat"});
        QVERIFY(form().isVisible());
        // The captions go on in English; the window's own texts, the untitled document's name
        // among them, are Korean still.
        QCOMPARE(form().windowTitle(), QStringLiteral("Badge[제목 없음.bge]"));
        QCOMPARE(menu("File1")->title(), QStringLiteral("&File"));
        // The label now shows its own object name rather than the "Messages" that the English
        // start-up gave it.
        QCOMPARE(find<QLabel>("MSG1")->text(), QStringLiteral("MSG1"));
        // The language was stored before the texts were looked for.
        QFile stored(window_->path(QStringLiteral("window-language")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The stored language is its two-letter code and a newline. It was written even though the
        // texts could not be found.
        QCOMPARE(stored.readAll(), QByteArray("kr\n"));
    }

    // The edition's texts show in its display font: the message fields and the captions that
    // show the edition's script take the face its font file names, and follow the edition when
    // a document brings another; the menus keep the desktop's font.
    void displayFontFollowsTheEdition() {
        // The message field and the captions that show the edition's script take the Korean font's
        // face and its 13-pixel size.
        startIn(varnel::Language::Korean);
        QWidget* shown[] = {edit("Edit3"), find<QLabel>("MSG1"), find<QPushButton>("Send"),
                            find<QPushButton>("Button2")};
        for (QWidget* w : shown) {
            QCOMPARE(w->font().family(), QStringLiteral("Noto Sans CJK KR"));
            QCOMPARE(w->font().pixelSize(), 13);
        }
        // Slot 1 holds 0x93 0xFA in a Japanese document. The field shows 日, and the same widgets
        // switch to the Japanese face.
        window().openDocument(
            varnel::testing::projectWith({{1, "\x93\xfa"}}, varnel::Language::Japanese));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("日"));
        for (QWidget* w : shown) {
            QCOMPARE(w->font().family(), QStringLiteral("Noto Sans CJK JP"));
        }
        // The menu bar and the ComBox keep the desktop's font, so an edition change never restyles
        // them.
        QVERIFY(menuBar()->font().family() != QStringLiteral("Noto Sans CJK JP"));
        QVERIFY(find<QComboBox>("ComBox")->font().family() != QStringLiteral("Noto Sans CJK JP"));
    }

    // Font record layout, as the record test below reads it back: one length byte, that many face
    // bytes, four height bytes (little-endian), and one character-set byte. Here the length is 0,
    // the height is -20, and the character set is 128 or 129.
    void emptyFaceNameAppliesOnlyAfterALanguageChange() {
        // No face, 20 pixels high, Shift-JIS / Hangul.
        writeFile(configPath(QStringLiteral("fontjp.dat")),
                  bytes({0, 0xEC, 0xFF, 0xFF, 0xFF, 128}));
        writeFile(configPath(QStringLiteral("fontkr.dat")),
                  bytes({0, 0xEC, 0xFF, 0xFF, 0xFF, 129}));
        startIn(varnel::Language::Japanese);
        QCOMPARE(edit("suiEdit1")->text(), QString());
        QCOMPARE(edit("suiEdit2")->text(), QStringLiteral("-20"));
        QCOMPARE(edit("suiEdit3")->text(), QStringLiteral("128"));
        // At start-up an empty face leaves the message field's size alone. Only the edition change
        // to Korean applies the 20 pixels, with the default family.
        QVERIFY(edit("Edit3")->font().pixelSize() != 20);
        pickLanguage(varnel::Language::Korean);
        QCOMPARE(edit("suiEdit3")->text(), QStringLiteral("129"));
        QCOMPARE(edit("Edit3")->font().pixelSize(), 20);
        QCOMPARE(edit("Edit3")->font().family(), QFont().family());
    }

    // A damaged display-font file can hold any height: the font gets a size it can have, and
    // the user learns which file is bad.
    void damagedFontHeightIsKeptWithinTheSizesAFontCanHave() {
        // Three heights, INT32_MIN, INT32_MAX and -1000, all end at 1000 pixels. Only -1000 is
        // within range, so it passes without a prompt.
        struct Case {
            QByteArray height;  // little-endian
            int pixels;
        };
        const Case cases[] = {{bytes({0x00, 0x00, 0x00, 0x80}), 1000},   // INT32_MIN
                              {bytes({0xFF, 0xFF, 0xFF, 0x7F}), 1000},   // INT32_MAX, a cell
                              {bytes({0x18, 0xFC, 0xFF, 0xFF}), 1000}};  // -1000 fits
        for (const Case& c : cases) {
            freshFolder();
            // The record is a face of length 1 ("X"), then the case's four height bytes, then
            // character set 129.
            writeFile(configPath(QStringLiteral("fontkr.dat")),
                      bytes({1, 'X'}) + c.height + bytes({129}));
            startIn(varnel::Language::Korean);
            const int pixelSize = edit("Edit3")->font().pixelSize();
            // Whatever height the file holds, the applied pixel size stays between 1 and 1000.
            QVERIFY2(pixelSize >= 1 && pixelSize <= 1000, qPrintable(QString::number(pixelSize)));
            // -1000 needs no clamping: no message is raised, and the message checks are skipped.
            if (c.height == bytes({0x18, 0xFC, 0xFF, 0xFF})) {
                QCOMPARE(pixelSize, 1000);
                QVERIFY(prompt().messages.empty());
                continue;
            }
            const std::string file = configPath(QStringLiteral("fontkr.dat")).toStdString();
            QCOMPARE(prompt().messages.size(), std::size_t(1));
            // In the window's language (Korean here): the file, and the size used instead.
            const QString message = QString::fromStdString(prompt().messages[0]);
            QVERIFY2(message.startsWith(QString::fromStdString(file) +
                                        QStringLiteral(" 의 표시 글꼴이 손상")),
                     qPrintable(message));
            QVERIFY(message.contains(QStringLiteral("%1 픽셀").arg(c.pixels)));
        }
    }

    // Typing 日本 stores four bytes, two per character. Label13 counts bytes, not characters, and
    // updates after the edit, hence the QTRY.
    void typedTextIsStoredInTheCodePage() {
        startIn(varnel::Language::Japanese);
        type(edit("Edit3"), QStringLiteral("日本"));
        QCOMPARE(slotBytes(1), str(bytes({0x93, 0xFA, 0x96, 0x7B})));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("日本"));
        QTRY_COMPARE(find<QLabel>("Label13")->text(), QStringLiteral("4"));

        // A Hangul syllable has no place in code page 932: refused, not replaced.
        type(edit("Edit3"), QStringLiteral("한"));
        // The refused Hangul syllable leaves both the bytes and the visible text unchanged. Status
        // panel 0 names the character.
        QCOMPARE(slotBytes(1), str(bytes({0x93, 0xFA, 0x96, 0x7B})));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("日本"));
        QVERIFY(form().statusPanel(0).contains(QStringLiteral("한")));
    }

    // A private-use character (U+E000) is refused with a Japanese status message. An extension
    // kanji such as 彅 appends its two bytes, 0xFA 0x67.
    void aCharacterTheBadgeCannotShowIsRefusedInTheUiLanguage() {
        startIn(varnel::Language::Japanese);
        type(edit("Edit3"), QStringLiteral("日本"));
        // A user-defined character: its cell would stay blank on the badge.
        type(edit("Edit3"), QString(QChar(0xE000)));
        QCOMPARE(slotBytes(1), str(bytes({0x93, 0xFA, 0x96, 0x7B})));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("日本"));
        QCOMPARE(form().statusPanel(0), QStringLiteral("「\uE000」はバッジで表示不可"));
        // An IBM extension kanji goes in as one double-byte character.
        type(edit("Edit3"), QStringLiteral("彅"));
        QCOMPARE(slotBytes(1), str(bytes({0x93, 0xFA, 0x96, 0x7B, 0xFA, 0x67})));

        // The other messages speak the UI language too.  Under Russian every Cyrillic letter
        // goes in, up to the 250 bytes of a message text.
        pickLanguage(varnel::Language::Russian);
        form().setWindowLanguage(varnel::Language::Russian);
        type(edit("Edit4"), QStringLiteral("Ж"));
        QCOMPARE(slotBytes(2), str(bytes({0xC6})));
        // Ж (one byte) plus 249 × ж reaches exactly 250 bytes. The next ж is refused and the field
        // keeps 250 characters.
        type(edit("Edit4"), QString(249, QChar(0x0436)));  // ж
        QCOMPARE(slotBytes(2).size(), 250u);
        type(edit("Edit4"), QStringLiteral("ж"));
        QCOMPARE(slotBytes(2).size(), 250u);
        QCOMPARE(edit("Edit4")->text().size(), 250);
        QCOMPARE(form().statusPanel(0), QStringLiteral("Не длиннее 250 байт"));
        // 251 Latin letters typed at once leave slot 4 with 250 bytes, so an over-long entry is
        // cut rather than dropped whole.
        type(edit("Edit6"), QString(251, QLatin1Char('x')));
        QCOMPARE(slotBytes(4).size(), 250u);
        QCOMPARE(form().statusPanel(0), QStringLiteral("Не длиннее 250 байт"));
        type(edit("Edit5"), QStringLiteral("日"));
        QCOMPARE(form().statusPanel(0), QStringLiteral("«日» нет в этой версии"));
        // The visible status label shows the same text that statusPanel(0) reports.
        auto* panel = find<QLabel>("StatusPanel0", &form());
        QCOMPARE(panel->text(), form().statusPanel(0));
    }

    void aStatusMessageWiderThanItsPanelShowsWholeInItsToolTip() {
        writeFile(configPath(QStringLiteral("men.dat")),
                  QByteArray("Badge\r\n").repeated(60) + "Far too long to fit in the panel: " +
                      QByteArray("%1 ").repeated(19) + "%1\r\n");
        startIn(varnel::Language::English);
        type(edit("Edit3"), QString(251, QLatin1Char('x')));
        auto* panel = find<QLabel>("StatusPanel0", &form());
        const QString whole = QStringLiteral("Far too long to fit in the panel: ") +
                              QStringLiteral("%1 ").repeated(20).trimmed();
        QCOMPARE(form().statusPanel(0), whole);
        // Too wide for its panel, the label ends in an ellipsis (U+2026) and fits the panel's
        // width. The tool tip carries the whole message.
        QVERIFY(panel->text().endsWith(QChar(0x2026)));
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->width());
        QCOMPARE(panel->toolTip(), whole);
        // One that fits has no tool tip.
        type(edit("Edit4"), QStringLiteral("Ж"));
        QCOMPARE(panel->text(), form().statusPanel(0));
        QCOMPARE(panel->toolTip(), QString());
    }

    // 中 takes two bytes in this edition, so 125 of them reach 250 bytes. A one-byte 'a' is then
    // refused, and the field stays at 125 characters.
    void byteLimitCountsBytes() {
        startIn(varnel::Language::Chinese);
        type(edit("Edit4"), QString(125, QChar(0x4E2D)));  // 中: two bytes each
        QCOMPARE(slotBytes(2).size(), 250u);
        type(edit("Edit4"), QStringLiteral("a"));
        QCOMPARE(slotBytes(2).size(), 250u);
        QCOMPARE(edit("Edit4")->text().size(), 125);
    }

    void changingTheLanguageKeepsEveryTextsBytes() {
        startIn(varnel::Language::Japanese);
        type(edit("Edit3"), QStringLiteral("日本"));
        type(edit("Edit5"), QStringLiteral("ｶﾅ"));
        const std::string first = slotBytes(1);
        const std::string third = slotBytes(3);
        const std::string path = window_->path(QStringLiteral("kept.bge")).toStdString();
        form().setDocumentDialogs(nullptr, [path](const std::string&) { return path; });
        // Saving first clears modified(), so the later modified() == true can only come from the
        // edition change.
        form().SaveAs1Click();
        QVERIFY(!form().document().modified());
        // Under Russian the stored bytes stay the same and the field shows them decoded by the
        // Russian code page. Switching back to Japanese brings back 日本 and ｶﾅ.
        pickLanguage(varnel::Language::Russian);
        QCOMPARE(slotBytes(1), first);
        QCOMPARE(slotBytes(3), third);
        QCOMPARE(
            edit("Edit3")->text(),
            QString::fromStdU16String(varnel::CodePageCodec::forLanguage(varnel::Language::Russian)
                                          .decodeLossless(first)));
        // The same bytes go with another edition now: the document changed.
        QVERIFY(form().document().modified());
        pickLanguage(varnel::Language::Japanese);
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("日本"));
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("ｶﾅ"));
    }

    // The character map opens at a fixed 301×371 size on page A100. A left click at (17,161)
    // inserts the pair 0xA1 0xA2.
    void characterMapPicksACellAndInsertsItsBytes() {
        startIn(varnel::Language::Chinese);
        QApplication::setActiveWindow(&form());
        edit("Edit3")->setFocus();
        auto& map = window().windows().form4();
        QString address;
        whenModal([&](QWidget* dialog) {
            QCOMPARE(dialog, static_cast<QWidget*>(&map));
            QCOMPARE(dialog->size(), QSize(301, 371));
            address = find<QLineEdit>("Edit1", dialog)->text();
            QTest::mouseClick(find<QLabel>("Image1", dialog), Qt::LeftButton, {}, QPoint(17, 161));
            dialog->close();
        });
        form().ToolButton7Click();
        QCOMPARE(address, QStringLiteral("A100"));
        QCOMPARE(slotBytes(1), str(bytes({0xA1, 0xA2})));  // 、

        // Typing beside the picked pair leaves its bytes alone.
        type(edit("Edit3"), QStringLiteral("中"));
        QCOMPARE(slotBytes(1), str(bytes({0xA1, 0xA2, 0xD6, 0xD0})));

        // Next page, a click on the grid line between columns 0 and 1.
        whenModal([&](QWidget* dialog) {
            find<QScrollBar>("ScrollBar1", dialog)->setValue(1);
            address = find<QLineEdit>("Edit1", dialog)->text();
            QTest::mouseClick(find<QLabel>("Image1", dialog), Qt::RightButton, {}, QPoint(16, 161));
            dialog->close();
        });
        edit("Edit4")->setFocus();
        form().ToolButton7Click();
        QCOMPARE(address, QStringLiteral("A200"));
        QCOMPARE(slotBytes(2), str(bytes({0xA2, 0xA1})));  // ⅰ

        // Closed without a pick: nothing goes in.
        whenModal([](QWidget* dialog) { dialog->close(); });
        edit("Edit5")->setFocus();
        form().ToolButton7Click();
        QCOMPARE(slotBytes(3), std::string());

        // The keyboard: the arrows choose a cell, Enter puts it in and the map stays open for
        // more; Escape closes it.
        bool stillOpen = false;
        QStringList described;  // what a screen reader hears of each chosen cell
        whenModal([&](QWidget* dialog) {
            QWidget* cells = find<QLabel>("Image1", dialog);
            QApplication::setActiveWindow(dialog);
            stillOpen = cells->hasFocus();  // the map has the keyboard from the start
            QTest::keyClick(cells, Qt::Key_Right);
            described << cells->accessibleDescription();
            QTest::keyClick(cells, Qt::Key_Return);
            QTest::keyClick(cells, Qt::Key_Right);
            described << cells->accessibleDescription();
            QTest::keyClick(cells, Qt::Key_Space);
            stillOpen = stillOpen && dialog->isVisible();
            QTest::keyClick(cells, Qt::Key_Escape);
        });
        form().ToolButton7Click();
        QVERIFY(stillOpen);
        // Two neighbouring cells went in, in order, as their codes: "…, code A1A3".
        QCOMPARE(described.size(), 2);
        std::string expected;
        for (const QString& d : described) {
            // Each description ends in four hex digits. Example: "A1A3" gives 0xA1A3, which
            // becomes the bytes 0xA1 then 0xA3, in the order they went in.
            const unsigned code = d.right(4).toUInt(nullptr, 16);
            expected += str(bytes({static_cast<int>(code >> 8), static_cast<int>(code & 0xFF)}));
        }
        QCOMPARE(described[1].right(4).toUInt(nullptr, 16),
                 described[0].right(4).toUInt(nullptr, 16) + 1);
        QCOMPARE(slotBytes(3), expected);
        // Focus goes back to the field the pick went into.
        QVERIFY(edit("Edit5")->hasFocus());

        // A pair the badge would not show as typed (a second byte below 0x40: a blank cell) is
        // refused like a typed character, and the status bar says so.
        whenModal([&](QWidget* dialog) {
            QTest::mouseClick(find<QLabel>("Image1", dialog), Qt::LeftButton, {}, QPoint(1, 1));
            dialog->close();
        });
        edit("Edit6")->setFocus();
        form().ToolButton7Click();
        QCOMPARE(slotBytes(4), std::string());
        QVERIFY(form().statusPanel(0).contains(QChar(0xFFFD)));
        // The map stays on the page the user left it at.
        QCOMPARE(find<QScrollBar>("ScrollBar1", &map)->value(), 1);
    }

    // The picked pair lands at the cursor between 中 and 文, giving D6D0 A1A2 CEC4. The bytes must
    // survive Save As, New and Open unchanged.
    void pickedPairSurvivesSavingAndReopening() {
        startIn(varnel::Language::Chinese);
        QApplication::setActiveWindow(&form());
        edit("Edit3")->setFocus();
        type(edit("Edit3"), QStringLiteral("中"));
        whenModal([&](QWidget* dialog) {
            QTest::mouseClick(find<QLabel>("Image1", dialog), Qt::LeftButton, {}, QPoint(17, 161));
            dialog->close();
        });
        form().ToolButton7Click();
        type(edit("Edit3"), QStringLiteral("文"));
        const std::string typed = str(bytes({0xD6, 0xD0, 0xA1, 0xA2, 0xCE, 0xC4}));
        QCOMPARE(slotBytes(1), typed);

        const std::string path = window_->path(QStringLiteral("picked.bge")).toStdString();
        form().setDocumentDialogs([path] { return std::optional<std::string>(path); },
                                  [path](const std::string&) { return path; });
        form().SaveAs1Click();
        form().BtnNewClick();
        QCOMPARE(slotBytes(1), std::string());
        form().BtnOpenClick();
        QCOMPARE(slotBytes(1), typed);
        QCOMPARE(
            edit("Edit3")->text(),
            QString::fromStdU16String(varnel::CodePageCodec::forLanguage(varnel::Language::Chinese)
                                          .decodeLossless(typed)));
        // Showing it is no edit.
        QVERIFY(!form().document().modified());
        // Opening a document and showing its text is no edit: the document is unmodified and
        // BtnSave stays disabled.
        QVERIFY(!find<QToolButton>("BtnSave", toolBar())->isEnabled());
    }

    // With no cell clicked, closing the map inserts nothing.
    void characterMapBeforeAnyPickInsertsNothing() {
        startIn(varnel::Language::Chinese);
        QApplication::setActiveWindow(&form());
        edit("Edit3")->setFocus();
        whenModal([](QWidget* dialog) { dialog->close(); });
        form().ToolButton7Click();
        QCOMPARE(slotBytes(1), std::string());
    }

    // Under English and Russian the map shows the upper half of the code page, one character
    // per cell, and a click inserts that one character.
    void characterMapOfASingleByteCodePage() {
        struct Pick {
            varnel::Language language;
            QPoint at;
            std::string inserted;
            QString shown;
        };
        // Cells are 16 pixels square. The byte is 0x80 + row × 16 + column: row 6, column 9 gives
        // 0xE9 (é); row 4, column 0 gives 0xC0 (А). Row 9 would be 0x110, past 0xFF, so nothing
        // goes in. Column 1 of row 0 (0x81) is undefined and inserts nothing.
        const Pick picks[] = {
            {varnel::Language::English, QPoint(9 * 16 + 1, 6 * 16 + 1), "\xE9",
             QStringLiteral("é")},
            {varnel::Language::English, QPoint(1, 1), "\x80", QStringLiteral("€")},
            {varnel::Language::Russian, QPoint(1, 4 * 16 + 1), "\xC0", QStringLiteral("А")},
            {varnel::Language::Russian, QPoint(8 * 16 + 1, 2 * 16 + 1), "\xA8",
             QStringLiteral("Ё")},
            // An undefined byte and the rows under the upper half insert nothing.
            {varnel::Language::English, QPoint(16 + 1, 1), "", QString()},
            {varnel::Language::Russian, QPoint(1, 9 * 16 + 1), "", QString()},
        };
        startIn(varnel::Language::English);
        QApplication::setActiveWindow(&form());
        // Each pick writes into its own field, Edit(slot + 2) for slot 1 onward. Later picks
        // therefore never append to an earlier pick's bytes.
        int slot = 0;
        for (const Pick& pick : picks) {
            pickLanguage(pick.language);
            ++slot;
            const QByteArray name = "Edit" + QByteArray::number(slot + 2);
            edit(name.constData())->setFocus();
            QString address;
            bool scrolls = true;
            whenModal([&](QWidget* dialog) {
                address = find<QLineEdit>("Edit1", dialog)->text();
                scrolls = find<QScrollBar>("ScrollBar1", dialog)->isEnabled();
                QTest::mouseClick(find<QLabel>("Image1", dialog), Qt::LeftButton, {}, pick.at);
                dialog->close();
            });
            form().ToolButton7Click();
            // A single-byte map always starts at 0080 with the scroll bar disabled, since one page
            // covers the whole upper half.
            QCOMPARE(address, QStringLiteral("0080"));
            QVERIFY(!scrolls);
            QCOMPARE(slotBytes(slot), pick.inserted);
            QCOMPARE(edit(name.constData())->text(), pick.shown);
        }
        // Back under a double-byte edition the map pages through pairs again.
        pickLanguage(varnel::Language::Chinese);
        whenModal([&](QWidget* dialog) {
            QCOMPARE(find<QLineEdit>("Edit1", dialog)->text(), QStringLiteral("A100"));
            QVERIFY(find<QScrollBar>("ScrollBar1", dialog)->isEnabled());
            dialog->close();
        });
        form().ToolButton7Click();
    }

    // The font dialog opens with a non-empty family. Accepting DejaVu Sans at 15 pixels, bold,
    // makes the message field bold but not the suiEdit2 field. It also sets the Russian character
    // set, 204.
    void displayFontButtonStoresFaceHeightAndCharacterSet() {
        startIn(varnel::Language::Russian);
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPixelSize(15);
        chosen.setBold(true);
        QString initialFamily;
        whenModal([&](QWidget* dialog) {
            auto* fonts = qobject_cast<QFontDialog*>(dialog);
            QVERIFY(fonts != nullptr);
            initialFamily = fonts->currentFont().family();
            fonts->setCurrentFont(chosen);
            fonts->accept();
        });
        find<QPushButton>("suiButton4")->click();
        QVERIFY(initialFamily != QString());
        QVERIFY(edit("Edit3")->font().bold());
        QVERIFY(!edit("suiEdit2")->font().bold());
        QCOMPARE(edit("suiEdit1")->text(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(edit("suiEdit3")->text(), QStringLiteral("204"));
        QFile file(configPath(QStringLiteral("fontru.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray record = file.readAll();
        // One length byte (0x0B = 11), then 11 face bytes, then height bytes 12 to 15, then the
        // character set at byte 16: 6 + 11 = 17 in all.
        QCOMPARE(record.size(), 6 + 11);
        QCOMPARE(record.mid(0, 12), QByteArray("\x0B"
                                               "DejaVu Sans"));
        QCOMPARE(record.at(16), char(204));
        const int height = edit("suiEdit2")->text().toInt();
        // The height is stored negative. After a restart the pixel size comes back as its
        // negation, while the bold style is not restored.
        QVERIFY(height < 0);

        // The next time the dialog starts with that choice; cancelling changes nothing.
        whenModal([&](QWidget* dialog) {
            initialFamily = qobject_cast<QFontDialog*>(dialog)->currentFont().family();
            qobject_cast<QFontDialog*>(dialog)->reject();
        });
        find<QPushButton>("suiButton4")->click();
        QCOMPARE(initialFamily, QStringLiteral("DejaVu Sans"));
        // The file stays open. Seeking to 0 rereads it, to show that cancelling left the record
        // byte for byte as it was.
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), record);

        // A restart brings back face, height and character set, not the style.
        window().close();
        startIn(varnel::Language::Russian);
        QCOMPARE(edit("Edit3")->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(edit("Edit3")->font().pixelSize(), -height);
        QVERIFY(!edit("Edit3")->font().bold());
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LanguageWindowTest)
#include "language_window_test.moc"
