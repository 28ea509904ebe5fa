// The studio's import of an image and its text tool.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "picturemaker/image_import.h"
#include "picturemaker/text_picture.h"
#include "preview/led_strip_view.h"
#include "shared/window_language_prompt.h"
#include "shared/window_text.h"
#include "studio/studio_canvas.h"
#include "studio/studio_dialogs.h"

namespace {

// The text dialog's preview pitch. It is fixed, since that dialog has no zoom buttons.
constexpr int kPreviewPitch = 5;
// The import's preview: large enough to judge the threshold, and zoomable.
constexpr int kImportPitch = 10;
// The zoom bounds that setZoom clamps to. Starting from kImportPitch 10 with steps of 2, three
// Zoom Out presses reach 4 and seven Zoom In presses reach 24.
constexpr int kImportMinPitch = 4;
constexpr int kImportMaxPitch = 24;

// A scroll area holding the preview strip, one badge high at `pitch`.
QScrollArea* previewArea(LedStripView* view, int pitch, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidget(view);
    // The view keeps its own size rather than stretching to the area, so a long picture scrolls
    // sideways instead of being squeezed.
    area->setWidgetResizable(false);
    area->setBackgroundRole(QPalette::Dark);
    // The fixed height is 16 LED rows at `pitch`, plus the painter's flash band, the horizontal
    // scroll bar and the frame on both sides. Only a horizontal scroll is then ever needed.
    // setZoom repeats this same sum when the pitch changes.
    area->setFixedHeight(16 * pitch + varnel::LedPainter::kFlashBand +
                         area->horizontalScrollBar()->sizeHint().height() + 2 * area->frameWidth());
    return area;
}

}  // namespace

StudioImportDialog::StudioImportDialog(QImage grey, const QString& file, int caretColumn,
                                       QWidget* parent)
    : QDialog(parent),
      grey_(std::move(grey)),
      painter_(std::make_unique<varnel::LedPainter>(kImportPitch)) {
    setObjectName(QStringLiteral("StudioImportDialog"));
    setWindowTitle(windowText("studio.import.title"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(windowText("studio.import.note"), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout();
    auto* row = new QHBoxLayout();
    threshold_ = new QSlider(Qt::Horizontal, this);
    threshold_->setObjectName(QStringLiteral("ImportThreshold"));
    // The slider's value goes straight into importPicture as its threshold, starting at the
    // midpoint 128.
    threshold_->setRange(1, 255);
    threshold_->setValue(128);
    thresholdValue_ = new QLabel(this);
    thresholdValue_->setMinimumWidth(30);
    row->addWidget(threshold_, 1);
    row->addWidget(thresholdValue_);
    auto* thresholdLabel = new QLabel(windowText("studio.import.threshold"), this);
    thresholdLabel->setBuddy(threshold_);
    form->addRow(thresholdLabel, row);
    invert_ = new QCheckBox(windowText("studio.import.invert"), this);
    invert_->setObjectName(QStringLiteral("ImportInvert"));
    dither_ = new QCheckBox(windowText("studio.import.dither"), this);
    dither_->setObjectName(QStringLiteral("ImportDither"));
    form->addRow(QString(), invert_);
    form->addRow(QString(), dither_);
    // The import goes in at the caret unless the user picks the end. The text dialog defaults the
    // other way.
    atCaret_ = new QRadioButton(windowText("studio.import.caret").arg(caretColumn), this);
    atCaret_->setObjectName(QStringLiteral("ImportAtCaret"));
    atCaret_->setChecked(true);
    atEnd_ = new QRadioButton(windowText("studio.text.end"), this);
    atEnd_->setObjectName(QStringLiteral("ImportAtEnd"));
    form->addRow(QString(), atCaret_);
    form->addRow(QString(), atEnd_);
    layout->addLayout(form);

    // The file's name and the picture's size over the preview, with its zoom.
    auto* head = new QHBoxLayout();
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("ImportFile"));
    // Only the file's own name is shown, with the full path in the tooltip. The width shown is
    // that of the grey image, already 16 rows high.
    name->setText(
        windowText("studio.import.file").arg(QFileInfo(file).fileName()).arg(grey_.width()));
    name->setToolTip(file);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(name, 1);
    // Each zoom button is backed by an action added to the dialog itself. Its shortcut therefore
    // works wherever focus is in the dialog, and a click also goes through the action, so both
    // routes reach setZoom.
    auto zoomButton = [this, head](const QString& text, const char* key, const char* objectName,
                                   QKeySequence::StandardKey keys, int step) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setText(text);
        button->setAccessibleName(windowText(key));
        button->setFocusPolicy(Qt::StrongFocus);
        auto* action = new QAction(button);
        action->setShortcuts(keys);
        addAction(action);
        // The tooltip shows the first of the standard key sequences in the platform's own
        // notation.
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            windowText(key), action->shortcut().toString(QKeySequence::NativeText)));
        // The step is ±2. setZoom clamps the result and ignores a press that would not change the
        // pitch.
        connect(action, &QAction::triggered, this, [this, step] { setZoom(zoom() + step); });
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        head->addWidget(button);
    };
    zoomButton(QStringLiteral("−"), "studio.zoomOut", "ImportZoomOut", QKeySequence::ZoomOut, -2);
    zoomButton(QStringLiteral("+"), "studio.zoomIn", "ImportZoomIn", QKeySequence::ZoomIn, 2);
    layout->addLayout(head);

    // No parent is given here because previewArea's setWidget takes ownership of the view.
    preview_ = new LedStripView(*painter_, nullptr);
    preview_->setObjectName(QStringLiteral("ImportPreview"));
    preview_->setAccessibleName(windowText("studio.import.preview"));
    preview_->showWhole();
    area_ = previewArea(preview_, painter_->pitch(), this);
    layout->addWidget(area_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(windowText("common.ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(windowText("common.cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every control change rebuilds result_ and the preview from the grey image.
    connect(threshold_, &QSlider::valueChanged, this, [this] { refresh(); });
    connect(invert_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(dither_, &QCheckBox::toggled, this, [this] { refresh(); });
    // The slider was set to 128 before these connections existed, so this first call fills result_
    // and the preview.
    refresh();
    resize(720, sizeHint().height());
}

StudioImportDialog::~StudioImportDialog() = default;

bool StudioImportDialog::atEnd() const {
    return atEnd_->isChecked();
}

int StudioImportDialog::zoom() const {
    return painter_->pitch();
}

void StudioImportDialog::setZoom(int pitch) {
    // An unchanged pitch returns early, so a press at either bound does not rebuild the view.
    pitch = std::clamp(pitch, kImportMinPitch, kImportMaxPitch);
    if (pitch == zoom()) {
        return;
    }
    // The view draws with the painter it was made with: a new pair at the new pitch.
    auto painter = std::make_unique<varnel::LedPainter>(pitch);
    auto* view = new LedStripView(*painter, nullptr);
    view->setObjectName(QStringLiteral("ImportPreview"));
    view->setAccessibleName(preview_->accessibleName());
    view->showWhole();
    // The new view takes the strip the old one shows, so the picture is not imported again.
    view->setStrip(preview_->strip());
    area_->setWidget(view);  // the old view goes
    // This order matters. setWidget has already deleted the old view, so the old painter it drew
    // with can be released only now, when painter_ is replaced.
    preview_ = view;
    painter_ = std::move(painter);
    area_->setFixedHeight(16 * pitch + varnel::LedPainter::kFlashBand +
                          area_->horizontalScrollBar()->sizeHint().height() +
                          2 * area_->frameWidth());
    // Activating the layout makes sizeHint take in the area's new fixed height. The dialog then
    // keeps its width and takes that height.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void StudioImportDialog::refresh() {
    thresholdValue_->setText(QString::number(threshold_->value()));
    // The options are, in order, the threshold, invert and dither. The result is always recomputed
    // from the untouched grey image, so changes do not pile up.
    result_ = varnel::picture::importPicture(
        grey_, {threshold_->value(), invert_->isChecked(), dither_->isChecked()});
    // stripOfPicture shows the picture's top 16 rows, lit where the badge lights.
    preview_->setStrip(stripOfPicture(result_));
}

StudioTextDialog::StudioTextDialog(int caretColumn, QWidget* parent)
    : QDialog(parent), painter_(std::make_unique<varnel::LedPainter>(kPreviewPitch)) {
    setObjectName(QStringLiteral("StudioTextDialog"));
    setWindowTitle(windowText("studio.text.title"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("TextInput"));
    form->addRow(windowText("studio.text.text"), text_);
    font_ = new QComboBox(this);
    font_->setObjectName(QStringLiteral("TextFont"));
    // The first entry carries an empty family as its data, and refresh passes that empty family on
    // to textPicture.
    font_->addItem(windowText("studio.text.anyFont"), QString());
    for (const QString& family : QFontDatabase::families()) {
        // Private font families are left out of the list.
        if (!QFontDatabase::isPrivateFamily(family)) {
            font_->addItem(family, family);
        }
    }
    form->addRow(windowText("studio.text.font"), font_);
    rows_ = new QComboBox(this);
    rows_->setObjectName(QStringLiteral("TextRows"));
    // Each entry's data is the row count that refresh reads with toInt.
    rows_->addItem(windowText("studio.text.rows16"), 16);
    rows_->addItem(windowText("studio.text.rows12"), 12);
    rows_->addItem(windowText("studio.text.rows11"), 11);
    form->addRow(windowText("studio.text.rows"), rows_);
    bold_ = new QCheckBox(windowText("studio.text.bold"), this);
    bold_->setObjectName(QStringLiteral("TextBold"));
    form->addRow(QString(), bold_);
    atCaret_ = new QRadioButton(windowText("studio.text.caret").arg(caretColumn), this);
    atCaret_->setObjectName(QStringLiteral("TextAtCaret"));
    atEnd_ = new QRadioButton(windowText("studio.text.end"), this);
    atEnd_->setObjectName(QStringLiteral("TextAtEnd"));
    // Text goes at the end unless the caret is chosen.
    atEnd_->setChecked(true);
    form->addRow(QString(), atCaret_);
    form->addRow(QString(), atEnd_);
    layout->addLayout(form);

    preview_ = new LedStripView(*painter_, nullptr);
    preview_->setObjectName(QStringLiteral("TextPreview"));
    preview_->showWhole();
    // The preview area is sized for the fixed pitch kPreviewPitch.
    layout->addWidget(previewArea(preview_, kPreviewPitch, this));
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("TextError"));
    error_->setWordWrap(true);
    layout->addWidget(error_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(windowText("common.ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(windowText("common.cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(text_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(font_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(bold_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(rows_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // This call fills result_, the error label and the OK button's state before the dialog is
    // first shown.
    refresh();
    resize(640, sizeHint().height());
}

StudioTextDialog::~StudioTextDialog() = default;

bool StudioTextDialog::atEnd() const {
    return atEnd_->isChecked();
}

void StudioTextDialog::refresh() {
    varnel::picture::TextPictureOptions options;
    options.family = font_->currentData().toString();
    options.bold = bold_->isChecked();
    options.rows = rows_->currentData().toInt();
    varnel::picture::TextPicture made = varnel::picture::textPicture(text_->text(), options);
    // The error label shows the text WindowLanguagePrompt::said gives for made.error.
    error_->setText(QString::fromStdString(WindowLanguagePrompt::said(made.error)));
    // The made picture is kept only when there is no error. Otherwise result_ becomes a picture
    // with no columns, which disables OK and blanks the preview.
    result_ = made.error.empty() ? std::move(made.picture) : varnel::SlotPicture();
    // OK can be pressed only when there is something to insert. Text that yields no columns, or an
    // error, leaves it disabled.
    ok_->setEnabled(result_.hasColumns());
    preview_->setStrip(stripOfPicture(result_));
}
