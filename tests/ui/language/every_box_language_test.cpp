// Every window, dialog and box of the editor speaks the window's language: a walk through them
// under each of the six languages, with real boxes and real file dialogs, that gathers every text
// a person sees or a screen reader says and finds no English word left under the other five.
// Under English the specified texts stay exactly as they are.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstring>

#include "codec/code_page_codec.h"
#include "language/language_id.h"
#include "language/window_language.h"
#include "shared/window_text.h"
#include "studio/studio_window.h"
#include "support/editor_window.h"
#include "support/when_modal.h"

namespace {

using varnel::Language;

// The Latin words a window in another language may show: the program's and other programs'
// names, the names of the editions and of the code pages' kind, port and file-format names, and
// the boxes' title "Varnel".
const QSet<QString>& latinAllowed() {
    static const QSet<QString> allowed = {
        // the program, its makers' product line and the manual's command
        "Varnel",
        "VARNEL",
        "LED",
        "man",
        "varnel",
        // what the window refers to by its own name
        "English",  // the Language menu's item, in its own script, that the selector's note names
        "Windows",
        "XP",
        "ASCII",
        "COM",
        "AUTO",
        "USB",
        "FIFO",
        "pid",
        "OK",
        // picture formats of the file dialogs' filters
        "PNG",
        "GIF",
        "JPEG",
        "BMP",
        "SVG",
        // the system's group and services the port hints name
        "dialout",
        "ModemManager",
        "brltty",
        "sudo",
        "systemctl",
        "udev",
        "ENV",
        "ID",
        "MM",
        "DEVICE",
        "IGNORE",
        // keys
        "Esc",
        "Ctrl",
        "Alt",
        "Shift",
        "Del",
        "Enter",
    };
    return allowed;
}

// What is no word of a language: paths, file names and patterns, program names, and the texts
// a document holds.
QString withoutNames(QString text) {
    static const QRegularExpression names(QStringLiteral(
        R"((\S*/\S*)|(\*\.\w+)|(\*)|(\S+\.(bge|txt|ini|dat|bin|png|journal))|(varnel-\w+))"));
    return text.replace(names, QStringLiteral(" "));
}

// The English words of a text: Latin words that are not on the list.  A language named in its
// own script (the Language menu, the selector's map) is a name too.
QStringList englishWords(const QString& text) {
    for (varnel::Language language : varnel::kAllLanguages) {
        const std::string_view own = varnel::languageInfo(language).nativeName;
        // As its menu item shows it, with its access key: "&English".
        if (plainCaption(text) ==
            QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size()))) {
            return {};
        }
    }
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    auto it = word.globalMatch(withoutNames(text));
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!latinAllowed().contains(w)) {
            found << w;
        }
    }
    return found;
}

}  // namespace

class EveryBoxLanguageTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

    // Every text seen, with where it was seen.
    struct Seen {
        QString where;
        QString text;
    };
    std::vector<Seen> seen_;

    void note(const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            seen_.push_back({where, text});
        }
    }

    void noteMenu(const QString& where, QMenu* menu) {
        note(where, menu->title());
        for (QAction* item : menu->actions()) {
            if (!item->isVisible() || item->isSeparator()) {
                continue;
            }
            note(where + QStringLiteral(" > ") + item->objectName(), item->text());
            note(where + QStringLiteral(" > ") + item->objectName() + QStringLiteral(" tip"),
                 item->toolTip());
            if (item->menu() != nullptr) {
                noteMenu(where + QStringLiteral(" > ") + item->objectName(), item->menu());
            }
        }
    }

    // The texts of a window as a person sees them and a screen reader says them.
    void noteWindow(const QString& where, QWidget* top) {
        note(where + QStringLiteral(" title"), top->windowTitle());
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* w : widgets) {
            if (w != top && (!w->isVisibleTo(top) || w->isWindow())) {
                continue;
            }
            const QString at = where + QStringLiteral(" ") + w->objectName() +
                               QStringLiteral(" (") + w->metaObject()->className() +
                               QStringLiteral(")");
            note(at + QStringLiteral(" tip"), w->toolTip());
            note(at + QStringLiteral(" name"), w->accessibleName());
            note(at + QStringLiteral(" description"), w->accessibleDescription());
            if (auto* label = qobject_cast<QLabel*>(w); label && !qobject_cast<QMessageBox*>(top)) {
                note(at, label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                note(at, button->text());
            } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
                note(at + QStringLiteral(" placeholder"), field->placeholderText());
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                note(at, group->title());
            } else if (auto* box = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < box->count(); ++i) {
                    note(at + QStringLiteral(" item"), box->itemText(i));
                    note(at + QStringLiteral(" item tip"),
                         box->itemData(i, Qt::ToolTipRole).toString());
                }
            } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
                for (QAction* entry : bar->actions()) {
                    if (entry->menu() != nullptr) {
                        noteMenu(at, entry->menu());
                    }
                }
            }
            if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->defaultAction()) {
                note(at + QStringLiteral(" action tip"), tool->defaultAction()->toolTip());
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                note(where + QStringLiteral(" text"), box->text());
                note(where + QStringLiteral(" informative"), box->informativeText());
            }
        }
    }

    // A file dialog's filters and proposed name (the toolkit's own labels are its translators').
    void noteFileDialog(const QString& where, QFileDialog* dialog) {
        note(where + QStringLiteral(" title"), dialog->windowTitle());
        for (const QString& filter : dialog->nameFilters()) {
            note(where + QStringLiteral(" filter"), filter);
        }
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            note(where + QStringLiteral(" proposed name"), name->text());
        }
    }

    // Runs `act`; the box or dialog it opens is noted and closed as Cancel or Escape would.
    void walkModal(const QString& where, const std::function<void()>& act) {
        bool opened = false;
        varnel::testing::whenModal(&form(), [this, where, &opened](QWidget* modal) {
            opened = true;
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                noteFileDialog(where, files);
            } else {
                noteWindow(where, modal);
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) {
                    cancel->click();
                    return;
                }
                if (QAbstractButton* no = box->button(QMessageBox::No)) {
                    no->click();
                    return;
                }
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        act();
        // A transfer's box comes from its thread, after act() returned.
        QTRY_VERIFY2(opened, qPrintable(where + QStringLiteral(": nothing opened")));
    }

    QString textOf(const QString& whereStarts) const {
        for (const Seen& s : seen_) {
            if (s.where.startsWith(whereStarts)) {
                return s.text;
            }
        }
        return QString();
    }

    // Starts the editor with real boxes in a window language, a Japanese document open in it.
    void startIn(Language language) {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(Language::Japanese);
        QVERIFY(varnel::writeWindowLanguage(varnel::SettingsFolder::forProgram(window().folder()),
                                            language)
                    .ok());
        window().start(nullptr);
        QCOMPARE(form().windowLanguage(), language);
        seen_.clear();
    }

    // The walk: the main window and its menus, the preview and the studio, every dialog the
    // window opens and every box its commands ask or tell with.
    void walkEverything() {
        // A document whose message 1 is left out of the run sequence (the meter warns of it) and
        // whose message 2 the preview shows.
        varnel::BadgeProject project;
        project.applyNewDefaults();
        project.text(1) =
            varnel::CodePageCodec::forLanguage(Language::Japanese).fromUtf8("日本").value();
        project.text(2) = "12";
        project.runSequence = "2";
        project.edition = Language::Japanese;
        window().openDocument(project);
        form().suiImagePanel1Click();  // the band under the ▼ open
        noteWindow(QStringLiteral("main window"), &form());

        find<QAction>("Preview1")->trigger();
        QWidget* preview = find<QWidget>("FormPreview");
        QVERIFY(preview->isVisible());
        QTRY_VERIFY(preview->findChild<QWidget*>(QStringLiteral("PreviewRow1")) != nullptr &&
                    preview->findChild<QWidget*>(QStringLiteral("PreviewRow1"))->isVisible());
        noteWindow(QStringLiteral("preview"), preview);
        preview->close();

        form().openPictureStudio(7);
        StudioWindow* studio = form().pictureStudio(7);
        QVERIFY(studio != nullptr);
        noteWindow(QStringLiteral("studio"), studio);
        walkModal(QStringLiteral("studio import"),
                  [&] { studio->findChild<QAction*>(QStringLiteral("StudioImport"))->trigger(); });
        studio->reject();

        walkModal(QStringLiteral("about"), [&] { find<QAction>("About1")->trigger(); });
        walkModal(QStringLiteral("char set"), [&] { find<QToolButton>("ToolButton7")->click(); });
        walkModal(QStringLiteral("no badge"), [&] { window().windows().form3().exec(); });
        walkModal(QStringLiteral("language selector"), [&] { window().windows().form5().exec(); });

        // A refused picture: a drawing whose embedded picture is cut short, so that the reason
        // holds a reason of its own.
        const std::string drawing = (window().folder() / "cut.svg").string();
        {
            QFile svg(QString::fromStdString(drawing));
            QVERIFY(svg.open(QIODevice::WriteOnly));
            svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                      R"(<image href="data:image/png;base64,iVBORw0KGgo=" width="8" )"
                      R"(height="8"/></svg>)");
        }
        form().setPictureDialog([drawing]() -> std::optional<std::string> { return drawing; });
        walkModal(QStringLiteral("picture refused"),
                  [&] { find<QPushButton>("Button2")->click(); });

        // The file dialogs as the person gets them, not the test's answers.
        form().setDocumentDialogs({}, {});
        form().setPictureDialog({});
        walkModal(QStringLiteral("open dialog"), [&] { find<QAction>("Open1")->trigger(); });
        form().New1Click();
        walkModal(QStringLiteral("save dialog"), [&] { find<QAction>("SaveAs1")->trigger(); });
        walkModal(QStringLiteral("load picture dialog"),
                  [&] { find<QAbstractButton>("Button2")->click(); });

        // What a document that is not there, a recent one that went and a save that could not
        // be written say.
        walkModal(QStringLiteral("missing document"), [&] {
            form().MyOpenDocFile(window().path(QStringLiteral("missing.bge")).toStdString());
        });
        varnel::testing::writeBytes(window().path(QStringLiteral("short.bge")), "Ba");
        walkModal(QStringLiteral("damaged document"), [&] {
            form().MyOpenDocFile(window().path(QStringLiteral("short.bge")).toStdString());
        });
        form().SaveHistory(window().path(QStringLiteral("gone.bge")).toStdString());
        walkModal(QStringLiteral("missing recent document"), [&] { form().I01Click(); });
        form().setDocumentDialogs({}, [this](const std::string&) {
            return std::optional(
                window().path(QStringLiteral("no/such/folder/x.bge")).toStdString());
        });
        walkModal(QStringLiteral("write error"), [&] { find<QAction>("SaveAs1")->trigger(); });

        // The questions before a changed document is left, and before the edition of texts
        // beyond ASCII changes.
        window().openDocument(project);
        varnel::testing::compose(window().messageField(1), QStringLiteral("a"));
        QVERIFY(form().document().modified());
        walkModal(QStringLiteral("save question"), [&] { find<QAction>("New1")->trigger(); });
        walkModal(QStringLiteral("exit question"), [&] { find<QAction>("Exit1")->trigger(); });
        walkModal(QStringLiteral("edition question"),
                  [&] { window().pickEdition(Language::Russian); });

        // A Send that finds no badge: the warning, and what the status bar said meanwhile.
        window().pickPort(0);
        walkModal(QStringLiteral("send without a badge"),
                  [&] { find<QAbstractButton>("Send")->click(); });
        QTRY_VERIFY(!form().transferRunning());
        for (int panel = 0; panel < 3; ++panel) {
            note(QStringLiteral("status after the send"), form().statusPanel(panel));
        }
    }

  private slots:
    void noEnglishWordLeftUnderTheOtherLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("jp") << int(Language::Japanese);
        QTest::newRow("kr") << int(Language::Korean);
        QTest::newRow("cn") << int(Language::Chinese);
        QTest::newRow("tr") << int(Language::TraditionalChinese);
        QTest::newRow("ru") << int(Language::Russian);
    }
    void noEnglishWordLeftUnderTheOtherLanguages() {
        QFETCH(int, language);
        startIn(static_cast<Language>(language));
        walkEverything();
        QStringList left;
        for (const Seen& s : seen_) {
            // VARNEL_WALK_TEXTS=1 lists every text the walk saw, for a translator's review.
            if (qEnvironmentVariableIsSet("VARNEL_WALK_TEXTS")) {
                qDebug().noquote() << s.where << "=>" << s.text;
            }
            const QStringList words = englishWords(s.text);
            if (!words.isEmpty()) {
                left << s.where + QStringLiteral(": ") + s.text.left(160) + QStringLiteral("  [") +
                            words.join(QLatin1Char(' ')) + QStringLiteral("]");
            }
        }
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("\n") + left.join(QLatin1Char('\n'))));
        // The walk reached what it set out to: a box of each kind said something.
        for (const char* where :
             {"preview", "studio import filter", "about", "char set", "no badge",
              "language selector", "open dialog filter", "save dialog proposed name",
              "load picture dialog filter", "save question", "exit question", "edition question",
              "missing document", "missing recent document", "write error"}) {
            QVERIFY2(!textOf(QString::fromLatin1(where)).isEmpty(), where);
        }
    }

    // Under English the walk meets the specified texts exactly as they are.
    void theEnglishWindowKeepsItsSpecifiedTexts() {
        startIn(Language::English);
        walkEverything();
        QCOMPARE(textOf(QStringLiteral("save question text")),
                 QStringLiteral(" Save current file ? "));
        QCOMPARE(textOf(QStringLiteral("exit question text")), QStringLiteral(" Save file ? "));
        QCOMPARE(textOf(QStringLiteral("open dialog filter")), QStringLiteral("*.bge (*.bge)"));
        QCOMPARE(textOf(QStringLiteral("save dialog proposed name")),
                 QStringLiteral("untitle.bge"));
        QVERIFY(textOf(QStringLiteral("load picture dialog filter")).startsWith("All pictures ("));
        QCOMPARE(textOf(QStringLiteral("about Label1")),
                 QStringLiteral("LED VARNEL SOFTWARE VERSION 6.00"));
        QCOMPARE(textOf(QStringLiteral("no badge title")), QStringLiteral("Warning !"));
        QVERIFY(textOf(QStringLiteral("damaged document text"))
                    .startsWith(QStringLiteral(" File Read Error! \n")));
        QVERIFY(textOf(QStringLiteral("damaged document text"))
                    .endsWith(QStringLiteral(": the file holds 2 bytes, fewer than the 15 of a "
                                             "document's header")));
        QVERIFY(textOf(QStringLiteral("missing recent document text"))
                    .startsWith(QStringLiteral("  File Not Found!  ")));
    }

    // One name per thing: a symbol's Picture menu item and its tool button's hint name it alike
    // (English keeps the names it is specified with).
    void menuAndToolTipNameASymbolAlike_data() { noEnglishWordLeftUnderTheOtherLanguages_data(); }
    void menuAndToolTipNameASymbolAlike() {
        QFETCH(int, language);
        startIn(static_cast<Language>(language));
        const std::pair<const char*, const char*> pairs[] = {
            {"Star1", "PicStar"},         {"Heart1", "BtnHeart"},
            {"LeftArrow1", "BtnLeft"},    {"RightArrow1", "BtnRight"},
            {"Phone1", "BtnPhone"},       {"Plane1", "BtnPhone0"},
            {"Smile1", "BtnSmile"},       {"Circle01", "BtnCircleSolid"},
            {"Circle1", "BtnCircle"},     {"UserDefine1", "ToolButton5"},
            {"Question1", "ToolButton4"}, {"Full1", "BtnNull"}};
        QStringList names;
        for (const auto& [item, button] : pairs) {
            const QString menuName = plainCaption(find<QAction>(item, form().menuBar())->text());
            // The hint is the symbol's code, then its name.
            const QString hint = find<QToolButton>(button)->toolTip().mid(2).trimmed();
            QVERIFY2(menuName == hint, qPrintable(menuName + QStringLiteral(" / ") + hint));
            QVERIFY2(!names.contains(hint), qPrintable(hint));
            names << hint;
        }
    }

    // The language selector in any language keeps its buttons and names apart on the map.
    void theSelectorsNamesDoNotOverlap_data() {
        noEnglishWordLeftUnderTheOtherLanguages_data();
        QTest::newRow("en") << int(Language::English);
    }
    void theSelectorsNamesDoNotOverlap() {
        QFETCH(int, language);
        startIn(static_cast<Language>(language));
        TForm5& selector = window().windows().form5();
        selector.show();
        QList<QWidget*> placed;
        for (QWidget* w : selector.findChildren<QWidget*>()) {
            if (w->isVisible() && (qobject_cast<QRadioButton*>(w) != nullptr ||
                                   (qobject_cast<QLabel*>(w) != nullptr &&
                                    w->objectName() != QLatin1String("Image1")))) {
                placed << w;
            }
        }
        QVERIFY(placed.size() >= 6);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            for (qsizetype j = i + 1; j < placed.size(); ++j) {
                // What each shows: its text's own width, not the room it was given.
                auto shown = [](QWidget* w) {
                    return QRect(w->pos(),
                                 QSize(std::min(w->width(), w->sizeHint().width()), w->height()));
                };
                // Rows on the map lie a few pixels into each other by design; on one row
                // nothing may run into the next.
                const bool oneRow = std::abs(placed[i]->y() - placed[j]->y()) < 8;
                QVERIFY2(!oneRow || !shown(placed[i]).intersects(shown(placed[j])),
                         qPrintable(placed[i]->property("text").toString() + QStringLiteral(" / ") +
                                    placed[j]->property("text").toString()));
            }
        }
        selector.hide();
    }

    // The studio's status line counts as its language does: "1 column", "1 ячейка".
    void studioCountsInTheLanguagesPluralForms_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("status");
        const int en = int(Language::English);
        const int ru = int(Language::Russian);
        const int jp = int(Language::Japanese);
        QTest::newRow("en one") << en << 1
                                << "Width 1 column · 1 cell · 911 of the badge's 912 cells left";
        QTest::newRow("en many")
            << en << 32 << "Width 32 columns · 2 cells · 910 of the badge's 912 cells left";
        QTest::newRow("ru one") << ru << 1
                                << "Ширина 1 столбец · 1 ячейка · из 912 ячеек значка осталось 911";
        QTest::newRow("ru few")
            << ru << 32 << "Ширина 32 столбца · 2 ячейки · из 912 ячеек значка осталось 910";
        QTest::newRow("ru many")
            << ru << 80 << "Ширина 80 столбцов · 5 ячеек · из 912 ячеек значка осталось 907";
        QTest::newRow("ru eleven")
            << ru << 176 << "Ширина 176 столбцов · 11 ячеек · из 912 ячеек значка осталась 901";
        QTest::newRow("jp") << jp << 1 << "幅 1 列 · 1 セル · バッジの 912 セルのうち残り 911";
    }
    void studioCountsInTheLanguagesPluralForms() {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(QString, status);
        startIn(static_cast<Language>(language));
        form().openPictureStudio(7);
        StudioWindow* studio = form().pictureStudio(7);
        QVERIFY(studio != nullptr);
        studio->findChild<QSpinBox*>(QStringLiteral("StudioWidth"))->setValue(width);
        QCOMPARE(studio->findChild<QLabel*>(QStringLiteral("StudioStatus"))->text(), status);
        studio->reject();
    }

    void cleanup() { window_.reset(); }
};

QTEST_MAIN(EveryBoxLanguageTest)
#include "every_box_language_test.moc"
