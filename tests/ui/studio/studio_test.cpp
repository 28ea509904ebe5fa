// The picture studio in the editor window: drawn with real mouse drags, sent to the virtual
// badge; one step per stroke; Cancel; import and text; what a load says about its picture.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "picture/picture_tools.h"
#include "shared/window_text.h"
#include "studio/studio_dialogs.h"
#include "studio/studio_window.h"
#include "support/editor_window.h"
#include "support/hostile_pictures.h"
#include "support/png_writer.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using varnel::testing::BadgeProcess;

namespace {

// The middle of a cell of the canvas.
QPoint cellCentre(const StudioCanvas* canvas, int x, int y) {
    const int pitch = canvas->zoom();
    return {x * pitch + pitch / 2, y * pitch + pitch / 2};
}

// A press at one cell, moves through every cell on the way, a release at the other.
void drag(StudioCanvas* canvas, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(canvas, button, {}, cellCentre(canvas, from.x(), from.y()));
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(canvas, cellCentre(canvas, from.x() + (to.x() - from.x()) * i / steps,
                                            from.y() + (to.y() - from.y()) * i / steps));
    }
    QTest::mouseRelease(canvas, button, {}, cellCentre(canvas, to.x(), to.y()));
}

// The tool-bar button of one of the studio's actions.
QToolButton* buttonOf(StudioWindow* studio, const char* name) {
    auto* action = studio->findChild<QAction*>(QString::fromLatin1(name));
    for (QToolButton* button : studio->findChildren<QToolButton*>()) {
        if (action != nullptr && button->defaultAction() == action) {
            return button;
        }
    }
    return nullptr;
}

int lit(const varnel::SlotPicture& picture) {
    return varnel::picture::litCount(picture);
}

void chooseTool(StudioWindow* studio, const char* name) {
    QAction* action = studio->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY(action != nullptr);
    action->trigger();
}

}  // namespace

class StudioTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    fs::path program_;

    StudioWindow* opened(int slot) {
        StudioWindow* studio = form().pictureStudio(slot);
        if (studio != nullptr) {
            studio->resize(900, studio->height());
            if (!QTest::qWaitForWindowExposed(studio)) {
                qWarning("the studio did not show");
            }
        }
        return studio;
    }
    // The studio, opened, as the window keys go to.
    StudioWindow* active(int slot) {
        form().openPictureStudio(slot);
        StudioWindow* studio = opened(slot);
        if (studio != nullptr) {
            studio->activateWindow();
            if (!QTest::qWaitForWindowActive(studio)) {
                qWarning("the studio is not the active window");
            }
        }
        return studio;
    }
    QString writePng(const char* name, int width, int height, std::function<bool(int, int)> dark) {
        const fs::path path = program_ / name;
        varnel::testing::writeTallPng(path.string(), width, height,
                                      varnel::testing::PngKind::Palette8, dark);
        return QString::fromStdString(path.string());
    }

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English);
        program_ = window().folder();
    }

    void init() { window().start(); }
    void cleanup() { window().close(); }

    void drawnStripsReachTheBadge() {
        // Opened by a double click on slot 8's picture.
        QTest::mouseDClick(find<QWidget>("Panel8"), Qt::LeftButton, {}, QPoint(20, 8));
        StudioWindow* studio = opened(8);
        QVERIFY(studio != nullptr);
        StudioCanvas* canvas = studio->canvas();
        QCOMPARE(canvas->picture().width(), 16);

        // Row 3 lit with the pencil, one pixel of it cleared with the right button, and a filled
        // block drawn past the right edge, which widens the picture.
        drag(canvas, {0, 3}, {15, 3});
        drag(canvas, {5, 3}, {5, 3}, Qt::RightButton);
        chooseTool(studio, "StudioFilledRectangle");
        drag(canvas, {16, 0}, {19, 15});
        QTest::mouseClick(studio->findChild<QPushButton*>(QStringLiteral("StudioTake")),
                          Qt::LeftButton);
        QTRY_VERIFY(form().pictureStudio(8) == nullptr);

        const varnel::SlotPicture& picture = form().project().picture(8);
        QVERIFY(form().project().holdsPicture(8));
        QCOMPARE(picture.width(), 20);
        QCOMPARE(varnel::picture::litCount(picture), 15 + 4 * 16);
        QVERIFY(!picture.isLit(5, 3));
        QCOMPARE(find<QLabel>("Label20")->text(), QStringLiteral("20"));

        fs::remove(program_ / "ports/COM3");
        const fs::path dump = program_ / "memory.bin";
        BadgeProcess badge(program_ / "ports/COM3", {"--once", "--dump", dump.string()});
        QVERIFY(badge.started());
        varnel::testing::pickItem(find<QComboBox>("ComBox"), 3);
        QTest::mouseClick(find<QPushButton>("Send"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form().transferRunning(), 30000);
        QCOMPARE(badge.waitForExit(5000), 0);
        QVERIFY2(prompt().messages.empty(),
                 prompt().messages.empty() ? "" : prompt().messages[0].c_str());

        // Message 0 is slot 8's picture: two strips, cells 0 and 1.
        const std::vector<unsigned char> memory = varnel::testing::fileBytes(dump);
        QCOMPARE(memory.size(), std::size_t{0x8000});
        QCOMPARE(int(memory[0x0603]), 2);
        QCOMPARE(int(memory[0x0604]), 0x80);
        QCOMPARE(int(memory[0x0605]), 0);
        QCOMPARE(int(memory[0x0606]), 0x80);
        QCOMPARE(int(memory[0x0607]), 1);
        QCOMPARE(int(memory[0x0608]), 0);
        for (int row = 0; row < 16; ++row) {
            const std::size_t first = 0x0E00 + 2 * static_cast<std::size_t>(row);
            QCOMPARE(int(memory[first]), row == 3 ? 0xFB : 0x00);  // column 5 cleared
            QCOMPARE(int(memory[first + 1]), row == 3 ? 0xFF : 0x00);
            QCOMPARE(int(memory[first + 32]), 0xF0);  // columns 16 to 19
            QCOMPARE(int(memory[first + 33]), 0x00);
        }
    }

    void eachStrokeIsOneStepAndCancelTakesThemBack() {
        form().findChild<QAction*>(QStringLiteral("PictureStudio7"))->trigger();
        StudioWindow* studio = opened(7);
        QVERIFY(studio != nullptr);
        QVERIFY(!form().document().modified());
        drag(studio->canvas(), {0, 0}, {12, 12});
        // The stroke shows in the window at once.
        QVERIFY(form().project().holdsPicture(7));
        QCOMPARE(varnel::picture::litCount(form().project().picture(7)), 13);
        QVERIFY(form().document().modified());

        QTest::keyClick(studio->canvas(), Qt::Key_Right);
        QVERIFY(form().project().picture(7).isLit(1, 0));
        QVERIFY(!form().project().picture(7).isLit(0, 0));

        QTest::mouseClick(studio->findChild<QPushButton*>(QStringLiteral("StudioCancel")),
                          Qt::LeftButton);
        QVERIFY(!form().project().holdsPicture(7));
        QVERIFY(!form().project().picture(7).hasColumns());
        QVERIFY(!form().document().modified());
        QCOMPARE(find<QLabel>("Label19")->text(), QStringLiteral("0"));
    }

    void eachStrokeIsOneStepOfTheDocumentsHistory() {
        form().openPictureStudio(7);
        StudioWindow* studio = opened(7);
        QVERIFY(studio != nullptr);
        drag(studio->canvas(), {0, 0}, {9, 0});
        chooseTool(studio, "StudioLine");
        drag(studio->canvas(), {0, 5}, {5, 5});
        QTest::mouseClick(studio->findChild<QPushButton*>(QStringLiteral("StudioTake")),
                          Qt::LeftButton);
        QCOMPARE(varnel::picture::litCount(form().project().picture(7)), 16);
        QAction* undo = find<QAction>("Undo1");
        QVERIFY2(undo->text().contains(QStringLiteral("Line")), qPrintable(undo->text()));

        undo->trigger();  // the line, whole
        QCOMPARE(varnel::picture::litCount(form().project().picture(7)), 10);
        QVERIFY2(undo->text().contains(QStringLiteral("Pencil")), qPrintable(undo->text()));
        undo->trigger();  // the pencil stroke, whole: the slot is empty again
        QVERIFY(!form().project().holdsPicture(7));
        QVERIFY(!form().document().modified());
        find<QAction>("Redo1")->trigger();
        QCOMPARE(varnel::picture::litCount(form().project().picture(7)), 10);
        QVERIFY(form().document().modified());
    }

    void cancelAfterOtherEditsPutsTheSlotBackAndKeepsThem() {
        form().openPictureStudio(8);
        StudioWindow* studio = opened(8);
        QVERIFY(studio != nullptr);
        drag(studio->canvas(), {0, 0}, {4, 0});
        // Typed in the main window while the studio is open: a step between the studio's.
        QTest::keyClicks(find<QLineEdit>("Edit3"), QStringLiteral("Hi"));
        drag(studio->canvas(), {0, 2}, {4, 2});
        studio->reject();
        QVERIFY(!form().project().holdsPicture(8));
        QCOMPARE(form().project().text(1), std::string("Hi"));
    }

    void stepsComeOnePerStrokeThroughTheHook() {
        QStringList steps;
        varnel::SlotPicture slot = varnel::picture::blankPicture(8);
        int reverts = 0;
        StudioHook hook;
        hook.current = [&] { return slot; };
        hook.change = [&](const varnel::SlotPicture& picture, const QString& step) {
            slot = picture;
            steps.append(step);
        };
        hook.revert = [&] { ++reverts; };
        auto* studio = new StudioWindow(7, hook, nullptr);
        studio->show();
        QVERIFY(QTest::qWaitForWindowExposed(studio));
        StudioCanvas* canvas = studio->canvas();

        drag(canvas, {0, 2}, {7, 9});  // eight cells, one step
        drag(canvas, {3, 5}, {3, 5}, Qt::RightButton);
        drag(canvas, {3, 5}, {3, 5}, Qt::RightButton);  // already dark: no step
        // Select a rectangle, move it with a drag and with an arrow key: one step each.
        chooseTool(studio, "StudioSelect");
        drag(canvas, {0, 2}, {1, 3});
        QCOMPARE(canvas->selection(), (varnel::picture::Rect{0, 2, 2, 2}));
        drag(canvas, {0, 2}, {2, 2});
        QTest::keyClick(canvas, Qt::Key_Left);
        QCOMPARE(canvas->selection(), (varnel::picture::Rect{1, 2, 2, 2}));
        QVERIFY(slot.isLit(1, 2));
        QVERIFY(!slot.isLit(0, 2));
        chooseTool(studio, "StudioLine");
        drag(canvas, {0, 15}, {7, 15});
        chooseTool(studio, "StudioMirror");  // a command on the whole picture
        chooseTool(studio, "StudioFill");
        drag(canvas, {7, 0}, {7, 0});
        QTest::keyClick(canvas, Qt::Key_Down);
        QCOMPARE(steps, (QStringList{"Pencil", "Pencil", "Select and move", "Select and move",
                                     "Line", "Mirror", "Fill", "Shift"}));
        QCOMPARE(slot, canvas->picture());
        QCOMPARE(slot.width(), 8);

        studio->close();  // closing without taking is Cancel
        QCOMPARE(reverts, 1);
    }

    void importAndTextShowTheirResultBeforeItIsTaken() {
        form().openPictureStudio(7);
        StudioWindow* studio = opened(7);
        QVERIFY(studio != nullptr);
        const QString image = writePng("halves.png", 64, 32, [](int x, int) { return x < 32; });
        studio->setImageChooser([image] { return image; });
        int previewWidth = 0;
        varnel::testing::whenModal(this, [&](QWidget* dialog) {
            auto* threshold = dialog->findChild<QSlider*>(QStringLiteral("ImportThreshold"));
            threshold->setValue(200);
            auto* invert = dialog->findChild<QCheckBox*>(QStringLiteral("ImportInvert"));
            invert->click();
            previewWidth = dialog->findChild<QWidget*>(QStringLiteral("ImportPreview"))->width() /
                           dynamic_cast<StudioImportDialog*>(dialog)->zoom();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        studio->importImage();
        QCOMPARE(previewWidth, 32);
        const varnel::SlotPicture& imported = form().project().picture(7);
        QCOMPARE(imported.width(), 32);
        // Inverted: the white half lights.
        QVERIFY(!imported.isLit(0, 0));
        QVERIFY(imported.isLit(31, 15));

        varnel::testing::whenModal(this, [](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("TextInput")),
                             QStringLiteral("Hi"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        studio->writeText();
        // Appended after the imported columns.
        QVERIFY(form().project().picture(7).width() > 32 + 6);
        QVERIFY(form().project().picture(7).isLit(31, 15));
    }

    // Ctrl+Z in the studio takes its steps back one by one and stops where the studio began (the
    // typing before it is the main window's); Ctrl+Shift+Z and Ctrl+Y bring them again, from the
    // width field too; the buttons name the step.  Cancel after all this leaves the document as
    // it was before the studio.
    void undoAndRedoInTheStudioByKeys() {
        QTest::keyClicks(find<QLineEdit>("Edit3"), QStringLiteral("Hi"));
        StudioWindow* studio = active(7);
        QVERIFY(studio != nullptr);
        StudioCanvas* canvas = studio->canvas();
        QToolButton* undo = buttonOf(studio, "StudioUndo");
        QToolButton* redo = buttonOf(studio, "StudioRedo");
        QVERIFY(undo != nullptr && redo != nullptr);
        QVERIFY(!undo->isEnabled());
        drag(canvas, {0, 0}, {9, 0});
        QTest::keyClick(canvas, Qt::Key_L);
        drag(canvas, {0, 5}, {5, 5});
        QCOMPARE(undo->accessibleName(), QStringLiteral("Undo Line"));
        QVERIFY(!redo->isEnabled());

        auto key = [&](QWidget* to, Qt::Key k, Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(to, k, modifiers);
            // The canvas shows what the slot holds (a blank cell when it holds nothing).
            if (form().project().holdsPicture(7)) {
                QCOMPARE(canvas->picture(), form().project().picture(7));
            } else {
                QCOMPARE(lit(canvas->picture()), 0);
            }
        };
        key(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lit(form().project().picture(7)), 10);
        QCOMPARE(undo->accessibleName(), QStringLiteral("Undo Pencil"));
        QCOMPARE(redo->accessibleName(), QStringLiteral("Redo Line"));
        QVERIFY2(redo->toolTip().startsWith(QStringLiteral("Redo Line (")),
                 qPrintable(redo->toolTip()));
        key(canvas, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!form().project().holdsPicture(7));
        QVERIFY(!undo->isEnabled());
        key(canvas, Qt::Key_Z, Qt::ControlModifier);  // nothing of the studio's left
        QCOMPARE(form().project().text(1), std::string("Hi"));

        key(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(lit(form().project().picture(7)), 10);
        auto* width = studio->findChild<QSpinBox*>(QStringLiteral("StudioWidth"));
        width->setFocus();
        key(width, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(lit(form().project().picture(7)), 16);
        QVERIFY(!redo->isEnabled());
        key(width, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lit(form().project().picture(7)), 10);
        // The main window's Edit menu shares the history and names the same step.
        QVERIFY2(find<QAction>("Undo1")->text().contains(QStringLiteral("Pencil")),
                 qPrintable(find<QAction>("Undo1")->text()));

        QTest::mouseClick(studio->findChild<QPushButton*>(QStringLiteral("StudioCancel")),
                          Qt::LeftButton);
        QVERIFY(!form().project().holdsPicture(7));
        QVERIFY(!form().project().picture(7).hasColumns());
        QCOMPARE(form().project().text(1), std::string("Hi"));
        QVERIFY2(find<QAction>("Undo1")->text().contains(QStringLiteral("Typing")),
                 qPrintable(find<QAction>("Undo1")->text()));
    }

    // Tab reaches every tool and command of the studio, the one with the focus looks it, and
    // Space on it acts; each has a key of its own that acts from the canvas, and a name of its
    // own for a screen reader.
    void everyToolIsReachedAndTriggeredByKeyboard() {
        StudioWindow* studio = active(8);
        QVERIFY(studio != nullptr);
        StudioCanvas* canvas = studio->canvas();
        drag(canvas, {0, 0}, {3, 0});  // Undo has a step to take
        struct Entry {
            const char* name;
            QKeyCombination key;
        };
        const Entry entries[] = {
            {"StudioPencil", Qt::Key_P},
            {"StudioEraser", Qt::Key_E},
            {"StudioLine", Qt::Key_L},
            {"StudioRectangle", Qt::Key_R},
            {"StudioFilledRectangle", Qt::SHIFT | Qt::Key_R},
            {"StudioFill", Qt::Key_F},
            {"StudioSelect", Qt::Key_S},
            {"StudioUndo", Qt::CTRL | Qt::Key_Z},
            {"StudioInvert", Qt::CTRL | Qt::Key_I},
            {"StudioMirror", Qt::CTRL | Qt::Key_M},
            {"StudioClear", Qt::CTRL | Qt::Key_Delete},
            {"StudioImport", Qt::CTRL | Qt::Key_O},
            {"StudioText", Qt::CTRL | Qt::Key_T},
            {"StudioZoomOut", Qt::CTRL | Qt::Key_Minus},
            {"StudioZoomIn", Qt::CTRL | Qt::Key_Plus},
        };
        // Made as narrow as it goes, the studio still shows every tool: none is in an overflow
        // menu, out of the Tab chain.
        studio->resize(1, studio->height());
        QCoreApplication::processEvents();
        QVERIFY(studio->width() > 1);
        // The Tab chain, once round from the canvas.
        QList<QWidget*> chain;
        canvas->setFocus();
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == canvas) {
                break;
            }
            chain.append(QApplication::focusWidget());
        }
        QSet<QString> names;
        for (const Entry& entry : entries) {
            QToolButton* button = buttonOf(studio, entry.name);
            QVERIFY2(button != nullptr, entry.name);
            QVERIFY2(chain.contains(button), entry.name);
            // After a dialog the window manager gives the studio the keys again.
            studio->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(studio));
            // Seen focused and not: the focus mark changes how the button looks.
            canvas->setFocus();
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY2(button->grab().toImage() != plain, entry.name);
            const QString name = button->accessibleName();
            QVERIFY2(name.contains(QRegularExpression(QStringLiteral("\\w{3}"))), entry.name);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);

            // Space on the focused button, then the key from the canvas: each acts once.
            QAction* action = button->defaultAction();
            for (int way = 0; way < 2; ++way) {
                if (action->isCheckable() || std::string_view(entry.name) == "StudioUndo") {
                    studio->findChild<QAction*>(QStringLiteral("StudioPencil"))->trigger();
                }
                if (std::string_view(entry.name) == "StudioUndo") {
                    drag(canvas, {0, 1 + way}, {3, 1 + way});
                }
                QSignalSpy triggered(action, &QAction::triggered);
                // Import and Text ask first: their dialogs are answered Cancel.
                int asked = 0;
                const bool asks = std::string_view(entry.name) == "StudioImport" ||
                                  std::string_view(entry.name) == "StudioText";
                if (asks) {
                    studio->setImageChooser([this] {
                        return writePng("one.png", 2, 16, [](int, int) { return true; });
                    });
                    varnel::testing::whenModal(this, [&asked](QWidget* dialog) {
                        ++asked;
                        dialog->close();
                    });
                }
                // After a dialog the window manager gives the studio the keys again.
                studio->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(studio));
                if (way == 0) {
                    button->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(button, Qt::Key_Space);
                } else {
                    canvas->setFocus();
                    QTest::keyClick(canvas, entry.key.key(), entry.key.keyboardModifiers());
                }
                QVERIFY2(triggered.size() == 1, entry.name);
                QVERIFY2(!asks || asked == 1, entry.name);
                QVERIFY2(!action->isCheckable() || action->isChecked(), entry.name);
            }
        }
        studio->reject();
    }

    // Under each of the six languages the studio's buttons say what they do in that language:
    // every name its own, none left in English under the other five, Undo naming the stroke.
    void theButtonsSpeakTheWindowsLanguage() {
        using varnel::Language;
        const char* const buttons[] = {"StudioPencil",
                                       "StudioEraser",
                                       "StudioLine",
                                       "StudioRectangle",
                                       "StudioFilledRectangle",
                                       "StudioFill",
                                       "StudioSelect",
                                       "StudioUndo",
                                       "StudioRedo",
                                       "StudioInvert",
                                       "StudioMirror",
                                       "StudioClear",
                                       "StudioImport",
                                       "StudioText",
                                       "StudioZoomOut",
                                       "StudioZoomIn"};
        QStringList english;
        for (Language language :
             {Language::English, Language::Japanese, Language::Korean, Language::Chinese,
              Language::TraditionalChinese, Language::Russian}) {
            window().writeSetup(language);
            window().start();
            StudioWindow* studio = active(7);
            QVERIFY(studio != nullptr);
            drag(studio->canvas(), {0, 0}, {3, 0});
            QStringList names;
            for (const char* name : buttons) {
                QToolButton* button = buttonOf(studio, name);
                QVERIFY2(button != nullptr, name);
                const QString said = button->accessibleName();
                QVERIFY2(!said.isEmpty() && !names.contains(said), qPrintable(said));
                QVERIFY2(english.isEmpty() || !english.contains(said), qPrintable(said));
                names.append(said);
            }
            const QString pencil = windowText("studio.tool.pencil");
            QVERIFY2(buttonOf(studio, "StudioUndo")->accessibleName().contains(pencil),
                     qPrintable(buttonOf(studio, "StudioUndo")->accessibleName()));
            if (language == Language::English) {
                english = names;
            }
            studio->reject();
        }
        window().writeSetup(Language::English);
    }

    // Import puts the image in at the column last clicked: the drawing left of it stays, the
    // drawing right of it moves right, and the whole import is one step.  Its preview is
    // enlarged, zooms and names the file.
    void importGoesInAtTheClickedColumnAndKeepsTheDrawing() {
        StudioWindow* studio = active(7);
        QVERIFY(studio != nullptr);
        StudioCanvas* canvas = studio->canvas();
        drag(canvas, {0, 0}, {15, 0});
        QTest::keyClick(canvas, Qt::Key_S);  // a click of Select draws nothing
        drag(canvas, {6, 8}, {6, 8});
        const QString image = writePng("block.png", 4, 16, [](int, int) { return true; });
        studio->setImageChooser([image] { return image; });
        QString file;
        int before = 0;
        int after = 0;
        varnel::testing::whenModal(this, [&](QWidget* dialog) {
            file = dialog->findChild<QLabel*>(QStringLiteral("ImportFile"))->text();
            before = dialog->findChild<QWidget*>(QStringLiteral("ImportPreview"))->height();
            auto* zoomIn = dialog->findChild<QToolButton*>(QStringLiteral("ImportZoomIn"));
            zoomIn->setFocus(Qt::TabFocusReason);
            QTest::keyClick(zoomIn, Qt::Key_Space);
            after = dialog->findChild<QWidget*>(QStringLiteral("ImportPreview"))->height();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::keyClick(canvas, Qt::Key_O, Qt::ControlModifier);
        QVERIFY2(file.contains(QStringLiteral("block.png")), qPrintable(file));
        QVERIFY2(before >= 16 * 8, qPrintable(QString::number(before)));
        QVERIFY(after > before);

        const varnel::SlotPicture& picture = form().project().picture(7);
        QCOMPARE(picture.width(), 20);
        for (int x = 0; x < 20; ++x) {
            const bool inImage = x >= 6 && x < 10;
            QVERIFY2(picture.isLit(x, 0), qPrintable(QString::number(x)));
            QVERIFY2(picture.isLit(x, 15) == inImage, qPrintable(QString::number(x)));
        }
        QCOMPARE(lit(picture), 16 + 4 * 16);
        studio->activateWindow();  // the window manager's part after a dialog
        QVERIFY(QTest::qWaitForWindowActive(studio));
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form().project().picture(7).width(), 16);
        QCOMPARE(lit(form().project().picture(7)), 16);
        studio->reject();
    }

    // The image file dialog starts in the user's pictures folder (the home folder without
    // one), then in the folder last imported from, in every studio of the window.
    void importStartsInThePicturesFolderThenTheLastOne() {
        StudioWindow* studio = active(7);
        QVERIFY(studio != nullptr);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString first = QDir(pictures).exists() ? pictures : QDir::homePath();
        QString shown;
        auto look = [&] {
            varnel::testing::whenModal(this, [&shown](QWidget* dialog) {
                shown = dynamic_cast<QFileDialog*>(dialog)->directory().absolutePath();
                dialog->close();
            });
        };
        look();
        studio->importImage();
        QCOMPARE(shown, QDir(first).absolutePath());

        const QString image = writePng("dot.png", 3, 16, [](int, int) { return true; });
        studio->setImageChooser([image] { return image; });
        varnel::testing::whenModal(this, [](QWidget* dialog) { dialog->close(); });
        studio->importImage();
        studio->reject();
        QTRY_VERIFY(form().pictureStudio(7) == nullptr);
        studio = active(8);
        QVERIFY(studio != nullptr);
        look();
        studio->importImage();
        QCOMPARE(shown, QFileInfo(image).absolutePath());
        studio->reject();
    }

    // Zooming keeps the tool rows where they are on the screen.
    void zoomKeepsTheToolRowsInPlace() {
        StudioWindow* studio = active(7);
        QVERIFY(studio != nullptr);
        auto* tools = studio->findChild<QWidget*>(QStringLiteral("StudioToolBar"));
        auto* commands = studio->findChild<QWidget*>(QStringLiteral("StudioCommandBar"));
        const QPoint toolsAt = tools->mapToGlobal(QPoint(0, 0));
        const QPoint commandsAt = commands->mapToGlobal(QPoint(0, 0));
        const int zoom = studio->canvas()->zoom();
        for (const auto& [key, times] : {std::pair{Qt::Key_Minus, 6}, std::pair{Qt::Key_Plus, 12},
                                         std::pair{Qt::Key_Minus, 3}}) {
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(studio->canvas(), key, Qt::ControlModifier);
                QCoreApplication::processEvents();
                QCOMPARE(tools->mapToGlobal(QPoint(0, 0)), toolsAt);
                QCOMPARE(commands->mapToGlobal(QPoint(0, 0)), commandsAt);
                // The LEDs are seen whole, the window grows and shrinks with them.
                QVERIFY(studio->canvas()->height() <=
                        studio->findChild<QWidget*>(QStringLiteral("StudioScroll"))->height());
            }
        }
        QVERIFY(studio->canvas()->zoom() != zoom);
        studio->reject();
    }

    // An image that cannot be imported is said in a message box naming it, and the picture
    // stays as it was.
    void aRefusedImportSaysWhy() {
        form().openPictureStudio(7);
        StudioWindow* studio = opened(7);
        QVERIFY(studio != nullptr);
        const varnel::SlotPicture before = studio->canvas()->picture();
        const QByteArray jpeg =
            varnel::testing::encodedPicture(varnel::testing::patternImage(200, 100), "jpg");
        const QString cut = QString::fromStdString((program_ / "cut.jpg").string());
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg.left(jpeg.size() / 3));
        file.close();
        studio->setImageChooser([cut] { return cut; });
        QString said;
        varnel::testing::whenModal(this, [&said](QWidget* box) {
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                said += label->text();
            }
            box->close();
        });
        studio->importImage();
        QVERIFY2(said.contains(QStringLiteral("The image \"") + cut +
                               QStringLiteral("\" cannot be imported: the file ends before its "
                                              "picture does.")),
                 qPrintable(said));
        QVERIFY(studio->canvas()->picture() == before);
        studio->reject();
    }

    void anOpenStudioFollowsChangesMadeElsewhere() {
        form().openPictureStudio(8);
        StudioWindow* studio = opened(8);
        QVERIFY(studio != nullptr);
        drag(studio->canvas(), {0, 0}, {3, 0});
        // Loaded meanwhile in the main window: the studio shows it, and Cancel goes back to it.
        QStringList answers = {writePng("bar.png", 24, 16, [](int, int y) { return y == 9; })};
        form().setPictureDialog([&answers]() -> std::optional<std::string> {
            return answers.takeFirst().toStdString();
        });
        find<QPushButton>("Button3")->click();
        QCOMPARE(studio->canvas()->picture().width(), 24);
        QVERIFY(studio->canvas()->picture().isLit(0, 9));
        QVERIFY(!studio->canvas()->picture().isLit(0, 0));
        drag(studio->canvas(), {0, 0}, {3, 0});
        QVERIFY(form().project().picture(8).isLit(0, 0));
        studio->reject();
        QCOMPARE(form().project().picture(8).width(), 24);
        QVERIFY(!form().project().picture(8).isLit(0, 0));
        QVERIFY(form().project().picture(8).isLit(0, 9));
        QVERIFY(form().document().modified());
    }

    void imageEditorWithoutAnOutsidePainterOpensTheStudio() {
        form().setImageEditorPrograms({QStringLiteral("varnel-no-such-editor")});
        find<QPushButton>("suiButton1")->click();
        QVERIFY(form().pictureStudio(7) != nullptr);
        QVERIFY(prompt().messages.empty());
        QVERIFY(!form().document().modified());
    }

    void aLoadSaysWhatItsColourRuleAndItsRowsDid() {
        // Grey lights nothing by the load's rule; the picture is kept, and the status bar says so.
        QStringList answers = {writePng("grey.png", 30, 20, [](int, int) { return false; })};
        form().setPictureDialog([&answers]() -> std::optional<std::string> {
            return answers.takeFirst().toStdString();
        });
        find<QPushButton>("Button2")->click();
        QVERIFY(form().project().holdsPicture(7));
        const QString said = form().statusBar()->currentMessage();
        QVERIFY2(said.contains(QStringLiteral("lights 0 LEDs")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Import")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("20 pixels high")), qPrintable(said));

        // A picture that lights and fits says nothing.
        form().statusBar()->clearMessage();
        answers = {writePng("fits.png", 30, 16, [](int x, int) { return x < 3; })};
        find<QPushButton>("Button3")->click();
        QCOMPARE(form().statusBar()->currentMessage(), QString());
    }
};

QTEST_MAIN(StudioTest)
#include "studio_test.moc"
