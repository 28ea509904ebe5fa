#include "studio/studio_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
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
#include "shared/window_text.h"
#include "studio/studio_dialogs.h"

namespace pt = varnel::picture;

namespace {

struct ToolEntry {
    StudioCanvas::Tool tool;
    const char* key;
    const char* name;  // objectName of its action
};

constexpr ToolEntry kTools[] = {
    {StudioCanvas::Tool::Pencil, "studio.tool.pencil", "StudioPencil"},
    {StudioCanvas::Tool::Eraser, "studio.tool.eraser", "StudioEraser"},
    {StudioCanvas::Tool::Line, "studio.tool.line", "StudioLine"},
    {StudioCanvas::Tool::Rectangle, "studio.tool.rectangle", "StudioRectangle"},
    {StudioCanvas::Tool::FilledRectangle, "studio.tool.filled", "StudioFilledRectangle"},
    {StudioCanvas::Tool::Fill, "studio.tool.fill", "StudioFill"},
    {StudioCanvas::Tool::Select, "studio.tool.select", "StudioSelect"},
};

QString toolKey(StudioCanvas::Tool tool) {
    for (const ToolEntry& entry : kTools) {
        if (entry.tool == tool) {
            return QString::fromLatin1(entry.key);
        }
    }
    return {};
}

}  // namespace

StudioWindow::StudioWindow(int slot, StudioHook hook, QWidget* parent)
    : QDialog(parent), slot_(slot), hook_(std::move(hook)) {
    setObjectName(QStringLiteral("StudioWindow"));
    setWindowTitle(windowText("studio.title").arg(slot));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QWidget(this);
    layout->addWidget(bar);
    buildToolBar(bar);

    canvas_ = new StudioCanvas();
    canvas_->setAccessibleName(windowText("studio.canvas"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("StudioScroll"));
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll_);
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
    width_->setKeyboardTracking(false);
    widthLabel->setBuddy(width_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StudioStatus"));
    lower->addWidget(widthLabel);
    lower->addWidget(width_);
    lower->addSpacing(12);
    lower->addWidget(status_, 1);
    layout->addLayout(lower);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* take = buttons->addButton(windowText("studio.take"), QDialogButtonBox::AcceptRole);
    take->setObjectName(QStringLiteral("StudioTake"));
    QPushButton* cancel =
        buttons->addButton(windowText("common.cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("StudioCancel"));
    take->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    canvas_->strokeEnded = [this](StudioCanvas::Tool tool) {
        step(windowText(toolKey(tool).toStdString()));
    };
    canvas_->nudged = [this](bool selection) {
        step(windowText(selection ? "studio.tool.select" : "studio.step.shift"));
    };
    connect(width_, &QSpinBox::valueChanged, this, [this](int width) { setPictureWidth(width); });
    refreshStatus();
    fitScrollHeight();
    resize(860, sizeHint().height());
    canvas_->setFocus();
}

void StudioWindow::buildToolBar(QWidget* holder) {
    // Two rows: the drawing tools, then the commands on the whole picture.
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* bar = new QToolBar(holder);
    bar->setObjectName(QStringLiteral("StudioToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool in hand stands out.
    bar->setStyleSheet(
        QStringLiteral("QToolButton:checked { background: palette(highlight); "
                       "color: palette(highlighted-text); border-radius: 3px; }"));
    rows->addWidget(bar);
    tools_ = new QActionGroup(this);
    tools_->setExclusive(true);
    for (const ToolEntry& entry : kTools) {
        QAction* action = bar->addAction(windowText(entry.key));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.tool == StudioCanvas::Tool::Pencil);
        tools_->addAction(action);
        const StudioCanvas::Tool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { canvas_->setTool(tool); });
    }
    bar->actions().first()->setToolTip(windowText("studio.tool.pencilTip"));
    bar = new QToolBar(holder);
    bar->setObjectName(QStringLiteral("StudioCommandBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rows->addWidget(bar);
    auto command = [this, bar](const char* key, const char* name, void (StudioWindow::*run)()) {
        QAction* action = bar->addAction(windowText(key));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return action;
    };
    command("studio.invert", "StudioInvert", &StudioWindow::invertPicture);
    command("studio.mirror", "StudioMirror", &StudioWindow::mirrorPicture);
    command("studio.clear", "StudioClear", &StudioWindow::clearPicture);
    bar->addSeparator();
    command("studio.import", "StudioImport", &StudioWindow::importImage);
    command("studio.text", "StudioText", &StudioWindow::writeText);
    bar->addSeparator();
    QAction* zoomOut = bar->addAction(QStringLiteral("−"));
    zoomOut->setObjectName(QStringLiteral("StudioZoomOut"));
    zoomOut->setToolTip(windowText("studio.zoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] {
        canvas_->setZoom(canvas_->zoom() - 2);
        fitScrollHeight();
    });
    QAction* zoomIn = bar->addAction(QStringLiteral("+"));
    zoomIn->setObjectName(QStringLiteral("StudioZoomIn"));
    zoomIn->setToolTip(windowText("studio.zoomIn"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    connect(zoomIn, &QAction::triggered, this, [this] {
        canvas_->setZoom(canvas_->zoom() + 2);
        fitScrollHeight();
    });
}

void StudioWindow::fitScrollHeight() {
    // The whole height of the LEDs and the scroll bar under them; the width scrolls.
    scroll_->setFixedHeight(canvas_->height() +
                            scroll_->horizontalScrollBar()->sizeHint().height() +
                            2 * scroll_->frameWidth());
}

void StudioWindow::step(const QString& name) {
    changed_ = true;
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
        const QSignalBlocker quiet(width_);
        width_->setValue(width);
    }
    const int cells = pt::cellsForWidth(width);
    const int left = pt::kBadgeCells - cells - (hook_.otherCells ? hook_.otherCells() : 0);
    // Each count in its own words, as the language counts it ("1 cell", "2 ячейки").
    status_->setText(QStringList{
        countedText("studio.status.width", width), countedText("studio.status.cells", cells),
        countedText(left >= 0 ? "studio.status.left" : "studio.status.over", std::abs(left))}
                         .join(QStringLiteral(" · ")));
}

void StudioWindow::invertPicture() {
    varnel::SlotPicture picture = canvas_->picture();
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
    canvas_->setPicture(picture);
    step(stepName);
}

void StudioWindow::followSlot() {
    const varnel::SlotPicture now = hook_.current ? hook_.current() : varnel::SlotPicture();
    if (now == lastSeen_) {
        return;
    }
    lastSeen_ = now;
    canvas_->setPicture(now);
    changed_ = false;
    if (hook_.restart) {
        hook_.restart();
    }
    refreshStatus();
}

void StudioWindow::accept() {
    if (hook_.keep) {
        hook_.keep();
    }
    changed_ = false;
    QDialog::accept();
}

void StudioWindow::reject() {
    if (changed_ && hook_.revert) {
        hook_.revert();
    }
    changed_ = false;
    QDialog::reject();
}

void StudioWindow::importImage() {
    const QString file = chooseImage_
                             ? chooseImage_()
                             : QFileDialog::getOpenFileName(this, windowText("studio.import.title"),
                                                            QString(), pictureDialogFilter());
    if (file.isEmpty()) {
        return;
    }
    const pt::ScaledImage scaled = pt::readImageForImport(file);
    if (!scaled.error.empty()) {
        QMessageBox::warning(this, windowText("studio.import.title"),
                             QString::fromStdString(scaled.error));
        return;
    }
    StudioImportDialog dialog(scaled.grey, this);
    if (dialog.exec() == QDialog::Accepted) {
        takePicture(dialog.result(), windowText("studio.step.import"));
    }
}

void StudioWindow::writeText() {
    StudioTextDialog dialog(canvas_->caretColumn(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.result().hasColumns()) {
        return;
    }
    varnel::SlotPicture picture = canvas_->picture();
    // A picture with nothing lit yet is replaced by the text.
    if (pt::litCount(picture) == 0) {
        picture = dialog.result();
    } else if (!pt::insertPicture(picture,
                                  dialog.atEnd() ? picture.width() : canvas_->caretColumn(),
                                  dialog.result())) {
        QMessageBox::warning(this, windowText("studio.text.title"),
                             windowText("studio.text.tooWide").arg(pt::kMaxColumns));
        return;
    }
    takePicture(picture, windowText("studio.step.text"));
}
