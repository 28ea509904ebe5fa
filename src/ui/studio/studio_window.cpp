/*
 * A modal-style editor for one slot's picture: a canvas inside a horizontally scrolling area, two
 * tool bars (drawing tools and whole-picture commands), a width field, a status line, and Take and
 * Cancel buttons. Every change, whether a canvas stroke, a nudge, a command or an import, ends in
 * step(), which records the picture in lastSeen_ and hands it to hook_.change as one named step.
 * Undo, Redo, keeping and reverting are all delegated to the hook. The window only re-reads the
 * slot when followSlot or followHistory are called on it. After accept or reject the hook is
 * emptied, so no later call reaches the document.
 */
#include "studio/studio_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "imageio/picture_file.h"
#include "picture/picture_tools.h"
#include "picturemaker/image_import.h"
#include "shared/picture_folder.h"
#include "shared/window_language_prompt.h"
#include "shared/window_text.h"
#include "studio/studio_dialogs.h"

namespace pt = varnel::picture;

namespace {

// One drawing tool: the text key for its caption, its action's object name and its shortcut.
struct ToolEntry {
    StudioCanvas::Tool tool;
    const char* key;
    const char* name;  // objectName of its action
    QKeyCombination shortcut;
};

// The order here is the order of the buttons; buildToolBar takes the first action as the pencil,
// so Pencil must stay first.
constexpr ToolEntry kTools[] = {
    {StudioCanvas::Tool::Pencil, "studio.tool.pencil", "StudioPencil", Qt::Key_P},
    {StudioCanvas::Tool::Eraser, "studio.tool.eraser", "StudioEraser", Qt::Key_E},
    {StudioCanvas::Tool::Line, "studio.tool.line", "StudioLine", Qt::Key_L},
    {StudioCanvas::Tool::Rectangle, "studio.tool.rectangle", "StudioRectangle", Qt::Key_R},
    {StudioCanvas::Tool::FilledRectangle, "studio.tool.filled", "StudioFilledRectangle",
     Qt::SHIFT | Qt::Key_R},
    {StudioCanvas::Tool::Fill, "studio.tool.fill", "StudioFill", Qt::Key_F},
    {StudioCanvas::Tool::Select, "studio.tool.select", "StudioSelect", Qt::Key_S},
};

// The buttons of the tool bars: the tool in hand stands out, the one with the keyboard focus
// has a frame of its own colour around it.
const char* const kBarStyle =
    "QToolButton { border: 2px solid transparent; border-radius: 3px; padding: 2px 4px; }"
    "QToolButton:hover { border-color: palette(mid); }"
    "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text); }"
    "QToolButton:focus { border-color: palette(highlight); }"
    "QToolButton:checked:focus { border-color: palette(text); }"
    "QToolButton:disabled { color: palette(mid); }";

// "Pencil (P)": what a button is, with its key.
QString withKey(const QString& text, const QAction* action) {
    // With no shortcut the text comes back alone; otherwise the key is shown in the platform's
    // native form.
    const QKeySequence key = action->shortcut();
    return key.isEmpty()
               ? text
               : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

// A linear search of kTools; a tool not in the table gives an empty string.
QString toolKey(StudioCanvas::Tool tool) {
    for (const ToolEntry& entry : kTools) {
        if (entry.tool == tool) {
            return QString::fromLatin1(entry.key);
        }
    }
    return {};
}

}  // namespace

// The tool bars are built before followHistory runs, because it uses undo_, redo_ and commands_.
// WA_DeleteOnClose makes the dialog delete itself once closed.
StudioWindow::StudioWindow(int slot, StudioHook hook, QWidget* parent)
    : QDialog(parent), slot_(slot), hook_(std::move(hook)) {
    setObjectName(QStringLiteral("StudioWindow"));
    setWindowTitle(windowText("studio.title").arg(slot));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QWidget(this);
    layout->addWidget(bar);
    buildToolBar(bar);
    // Never so narrow that a tool goes into a tool bar's overflow menu, out of the Tab chain.
    bar->setMinimumWidth(bar->sizeHint().width());

    canvas_ = new StudioCanvas();
    canvas_->setAccessibleName(windowText("studio.canvas"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("StudioScroll"));
    scroll_->setWidget(canvas_);
    // The canvas keeps its own size and the area scrolls; fitScrollHeight makes the area exactly
    // tall enough for it.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Tab goes to the canvas itself, not to the area around it.
    scroll_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll_);
    // Without a current-picture hook the canvas starts from a default SlotPicture.
    lastSeen_ = hook_.current ? hook_.current() : varnel::SlotPicture();
    canvas_->setPicture(lastSeen_);

    auto* rowsNote = new QLabel(windowText("studio.rows"), this);
    rowsNote->setObjectName(QStringLiteral("StudioRowsNote"));
    rowsNote->setWordWrap(true);
    layout->addWidget(rowsNote);

    auto* lower = new QHBoxLayout();
    auto* widthLabel = new QLabel(windowText("studio.width"), this);
    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("StudioWidth"));
    width_->setRange(1, pt::kMaxColumns);
    width_->setValue(canvas_->picture().width());
    // valueChanged fires only when the value is committed, so typing "12" gives one width step
    // instead of a step to 1 and then to 12.
    width_->setKeyboardTracking(false);
    widthLabel->setBuddy(width_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StudioStatus"));
    lower->addWidget(widthLabel);
    lower->addWidget(width_);
    lower->addSpacing(12);
    lower->addWidget(status_, 1);
    layout->addLayout(lower);
    // Room the window has beyond what it needs goes above the buttons, never among the rows.
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* take = buttons->addButton(windowText("studio.take"), QDialogButtonBox::AcceptRole);
    take->setObjectName(QStringLiteral("StudioTake"));
    QPushButton* cancel =
        buttons->addButton(windowText("common.cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("StudioCancel"));
    // With auto-default off, Enter in the window does not press Take.
    take->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Each finished stroke is one step, named by the tool's caption text.
    canvas_->strokeEnded = [this](StudioCanvas::Tool tool) {
        step(windowText(toolKey(tool).toStdString()));
    };
    canvas_->nudged = [this](bool selection) {
        step(windowText(selection ? "studio.tool.select" : "studio.step.shift"));
    };
    // The width field is kept from recursing by refreshStatus, which blocks its signals while it
    // sets the value.
    connect(width_, &QSpinBox::valueChanged, this, [this](int width) { setPictureWidth(width); });
    // The width field leaves Undo and Redo to the studio, as the main window's fields do.
    width_->installEventFilter(this);
    refreshStatus();
    // followHistory must follow buildToolBar, since it reads undo_, redo_ and commands_.
    followHistory();
    fitScrollHeight();
    resize(860, sizeHint().height());
    canvas_->setFocus();
}

bool StudioWindow::eventFilter(QObject* watched, QEvent* event) {
    // Filtering out the ShortcutOverride keeps the spin box's editor from claiming a key such as
    // Ctrl+Z, so the window-wide Undo or Redo shortcut fires instead. The check covers every
    // shortcut of each action: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    if (watched == width_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (const QAction* action : {undo_, redo_}) {
            if (action->shortcuts().contains(QKeySequence(key->keyCombination()))) {
                return true;  // not the field's: the studio's action takes the key
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StudioWindow::makeReachable(QToolBar* bar, QAction* action, const QString& name) {
    // WindowShortcut lets the key work wherever the focus is inside this dialog, including on the
    // canvas.
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget* button = bar->widgetForAction(action);
    // Tool bars keep their buttons out of the Tab chain; the studio's are in it.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(name);
    button->setAccessibleDescription(action->toolTip());
}

void StudioWindow::buildToolBar(QWidget* holder) {
    // Two rows: the drawing tools, then the commands on the whole picture.
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bar = new QToolBar(holder);
    bar->setObjectName(QStringLiteral("StudioToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setStyleSheet(QString::fromLatin1(kBarStyle));
    rows->addWidget(bar);
    // An exclusive group, so checking one tool unchecks the others; only Pencil starts checked,
    // and no setTool call is made here.
    tools_ = new QActionGroup(this);
    tools_->setExclusive(true);
    for (const ToolEntry& entry : kTools) {
        const QString name = windowText(entry.key);
        QAction* action = bar->addAction(name);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.tool == StudioCanvas::Tool::Pencil);
        action->setShortcut(QKeySequence(entry.shortcut));
        action->setToolTip(withKey(name, action));
        tools_->addAction(action);
        const StudioCanvas::Tool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { canvas_->setTool(tool); });
        makeReachable(bar, action, name);
    }
    // This relies on Pencil being the first entry of kTools.
    QAction* pencil = bar->actions().first();
    pencil->setToolTip(pencil->toolTip() + QLatin1Char('\n') + windowText("studio.tool.pencilTip"));
    // makeReachable set the description before the tip was lengthened, so it is set again here.
    bar->widgetForAction(pencil)->setAccessibleDescription(pencil->toolTip());

    bar = new QToolBar(holder);
    commands_ = bar;
    bar->setObjectName(QStringLiteral("StudioCommandBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setStyleSheet(QString::fromLatin1(kBarStyle));
    rows->addWidget(bar);
    // The caption text and the accessible name can differ: the zoom buttons show "−" and "+" while
    // their name and tooltip come from nameKey.
    auto command = [this, bar](const QString& text, const char* nameKey, const char* name,
                               QList<QKeySequence> keys, auto run) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setToolTip(withKey(windowText(nameKey), action));
        connect(action, &QAction::triggered, this, run);
        makeReachable(bar, action, windowText(nameKey));
        return action;
    };
    undo_ = command(plainCaption(windowText("edit.undo")), "edit.undo", "StudioUndo",
                    {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undo(); });
    redo_ = command(
        plainCaption(windowText("edit.redo")), "edit.redo", "StudioRedo",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { redo(); });
    bar->addSeparator();
    command(windowText("studio.invert"), "studio.invert.name", "StudioInvert",
            {QKeySequence(Qt::CTRL | Qt::Key_I)}, [this] { invertPicture(); });
    command(windowText("studio.mirror"), "studio.mirror.name", "StudioMirror",
            {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this] { mirrorPicture(); });
    command(windowText("studio.clear"), "studio.clear.name", "StudioClear",
            {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] { clearPicture(); });
    bar->addSeparator();
    command(windowText("studio.import"), "studio.import.name", "StudioImport",
            {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { importImage(); });
    command(windowText("studio.text"), "studio.text.name", "StudioText",
            {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { writeText(); });
    bar->addSeparator();
    // Zoom changes by 2 per press, bound to the platform's standard zoom keys.
    command(QStringLiteral("−"), "studio.zoomOut", "StudioZoomOut",
            QKeySequence::keyBindings(QKeySequence::ZoomOut), [this] { zoomBy(-2); });
    command(QStringLiteral("+"), "studio.zoomIn", "StudioZoomIn",
            QKeySequence::keyBindings(QKeySequence::ZoomIn), [this] { zoomBy(2); });
}

void StudioWindow::zoomBy(int step) {
    // The order matters. The canvas changes size first, then the scroll area's fixed height
    // follows it, and the layout is activated so that sizeHint reflects that height before the
    // window is resized.
    canvas_->setZoom(canvas_->zoom() + step);
    fitScrollHeight();
    // The window takes the height the LEDs need, its top and the tool rows staying where they
    // are; what is under the LEDs follows them.
    layout()->activate();
    resize(width(), std::max(minimumSizeHint().height(), sizeHint().height()));
}

void StudioWindow::undo() {
    // Undo changes nothing in this window by itself; the canvas changes only when followSlot later
    // finds a picture other than lastSeen_.
    if (hook_.undo) {
        hook_.undo();
    }
}

void StudioWindow::redo() {
    if (hook_.redo) {
        hook_.redo();
    }
}

// An empty step name from the hook disables the action and shows the "none" text. A name such as
// "Line" is put into the edit.undoStep or edit.redoStep text, and that result becomes the caption
// of the tooltip and the accessible name.
void StudioWindow::followHistory() {
    const QString undoName = hook_.undoName ? hook_.undoName() : QString();
    const QString redoName = hook_.redoName ? hook_.redoName() : QString();
    const std::pair<QAction*, QString> items[] = {
        {undo_, undoName.isEmpty() ? windowText("studio.undo.none")
                                   : plainCaption(windowText("edit.undoStep").arg(undoName))},
        {redo_, redoName.isEmpty() ? windowText("studio.redo.none")
                                   : plainCaption(windowText("edit.redoStep").arg(redoName))},
    };
    for (const auto& [action, name] : items) {
        action->setEnabled(action == undo_ ? !undoName.isEmpty() : !redoName.isEmpty());
        action->setToolTip(withKey(name, action));
        QWidget* button = commands_->widgetForAction(action);
        button->setAccessibleName(name);
        button->setAccessibleDescription(action->toolTip());
    }
}

void StudioWindow::fitScrollHeight() {
    // The whole height of the LEDs and the scroll bar under them; the width scrolls.
    scroll_->setFixedHeight(canvas_->height() +
                            scroll_->horizontalScrollBar()->sizeHint().height() +
                            2 * scroll_->frameWidth());
}

void StudioWindow::step(const QString& name) {
    // Set first: the window shows the change, and the studio must know it as its own.
    lastSeen_ = canvas_->picture();
    if (hook_.change) {
        hook_.change(canvas_->picture(), name);
    }
    refreshStatus();
}

void StudioWindow::refreshStatus() {
    const int width = canvas_->picture().width();
    if (width_->value() != width) {
        // The blocker stops this programmatic change from calling setPictureWidth and recording
        // another step.
        const QSignalBlocker quiet(width_);
        width_->setValue(width);
    }
    const int cells = pt::cellsForWidth(width);
    // left is what remains of the badge after this picture and the other slot's cells. For
    // example, if the two together use 3 cells more than kBadgeCells, left is -3 and the "over"
    // text is shown with 3.
    const int left = pt::kBadgeCells - cells - (hook_.otherCells ? hook_.otherCells() : 0);
    // Each count in its own words, as the language counts it ("1 cell", "2 ячейки").
    status_->setText(QStringList{
        countedText("studio.status.width", width), countedText("studio.status.cells", cells),
        countedText(left >= 0 ? "studio.status.left" : "studio.status.over", std::abs(left))}
                         .join(QStringLiteral(" · ")));
}

void StudioWindow::invertPicture() {
    varnel::SlotPicture picture = canvas_->picture();
    // A step is recorded only when pt::invert reports true; on false the picture and the history
    // stay as they were. The mirror, clear and width commands below follow the same rule.
    if (pt::invert(picture)) {
        takePicture(picture, windowText("studio.invert"));
    }
}

void StudioWindow::mirrorPicture() {
    varnel::SlotPicture picture = canvas_->picture();
    if (pt::mirror(picture)) {
        takePicture(picture, windowText("studio.mirror"));
    }
}

void StudioWindow::clearPicture() {
    varnel::SlotPicture picture = canvas_->picture();
    if (pt::clear(picture)) {
        takePicture(picture, windowText("studio.clear"));
    }
}

void StudioWindow::setPictureWidth(int width) {
    varnel::SlotPicture picture = canvas_->picture();
    if (pt::setWidth(picture, width)) {
        takePicture(picture, windowText("studio.step.width"));
    }
}

void StudioWindow::takePicture(const varnel::SlotPicture& picture, const QString& stepName) {
    // The canvas takes the picture before step() reads it back from the canvas.
    canvas_->setPicture(picture);
    step(stepName);
}

void StudioWindow::followSlot() {
    const varnel::SlotPicture now = hook_.current ? hook_.current() : varnel::SlotPicture();
    // Comparing with lastSeen_ keeps the studio's own steps from reloading the canvas.
    if (now == lastSeen_) {
        return;
    }
    lastSeen_ = now;
    canvas_->setPicture(now);
    refreshStatus();
}

void StudioWindow::accept() {
    if (hook_.keep) {
        hook_.keep();
    }
    // Emptying the hook means nothing the window does after this, including its close, reaches the
    // document.
    hook_ = {};
    QDialog::accept();
}

void StudioWindow::reject() {
    // The document knows what the studio did, and takes back exactly that (nothing when it
    // did nothing or it was all undone).
    if (hook_.revert) {
        hook_.revert();
    }
    // Emptying the hook after revert keeps a second reject or close from reverting again.
    hook_ = {};
    QDialog::reject();
}

void StudioWindow::importImage() {
    const QString start = pictureStartFolder(importFolder_ ? *importFolder_ : QString());
    // A set image chooser replaces the file dialog; its empty answer counts as cancelled, like a
    // cancelled dialog.
    const QString file = chooseImage_
                             ? chooseImage_()
                             : QFileDialog::getOpenFileName(this, windowText("studio.import.title"),
                                                            start, pictureDialogFilter());
    if (file.isEmpty()) {
        return;
    }
    // The folder is remembered even when the file then fails to read.
    if (importFolder_) {
        *importFolder_ = QFileInfo(file).absolutePath();
    }
    const pt::ScaledImage scaled = pt::readImageForImport(file);
    if (!scaled.error.empty()) {
        QMessageBox::warning(this, windowText("studio.import.title"),
                             QString::fromStdString(WindowLanguagePrompt::said(scaled.error)));
        return;
    }
    // The import dialog gets the grey image, the file and the canvas caret column; an accepted
    // result with no columns is treated as cancelled.
    StudioImportDialog dialog(scaled.grey, file, canvas_->caretColumn(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.result().hasColumns()) {
        return;
    }
    // The image goes in at the column last clicked (or the end), the drawing around it stays.
    putIn(dialog.result(), dialog.atEnd(), windowText("studio.import.title"),
          windowText("studio.step.import"));
}

void StudioWindow::putIn(const varnel::SlotPicture& made, bool atEnd, const QString& title,
                         const QString& step) {
    varnel::SlotPicture picture = canvas_->picture();
    // A picture with nothing lit yet is replaced by what is put in.
    if (pt::litCount(picture) == 0) {
        picture = made;
    } else if (!pt::insertPicture(picture, atEnd ? picture.width() : canvas_->caretColumn(),
                                  made)) {
        QMessageBox::warning(this, title, windowText("studio.text.tooWide").arg(pt::kMaxColumns));
        return;
    }
    takePicture(picture, step);
}

void StudioWindow::writeText() {
    // The text dialog starts from the caret column and ends in the same putIn path as an import.
    StudioTextDialog dialog(canvas_->caretColumn(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.result().hasColumns()) {
        return;
    }
    putIn(dialog.result(), dialog.atEnd(), windowText("studio.text.title"),
          windowText("studio.step.text"));
}
