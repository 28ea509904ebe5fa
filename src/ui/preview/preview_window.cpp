/*
 * Builds the preview window: a badge-width chooser, a red problems note, a scroll area of
 * PreviewRow rows, and below it the whole strip of the selected row with an amber note.
 * showPreview reuses rows, deleting surplus ones from the end and appending missing ones, refills
 * each row's strip, note and description, and keeps the selection on the same slot where it is
 * still shown. A 40 ms timer, running only while the window is shown, moves every row to the time
 * elapsed since construction, so all rows scroll by one clock. The badge width is read from the
 * program's settings folder and saved there when it changes.
 */
#include "preview/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "preview/led_strip_view.h"
#include "preview/preview_row.h"
#include "preview/preview_settings.h"
#include "preview/preview_texts.h"
#include "preview/scroll_pace.h"
#include "shared/window_text.h"

namespace {

// The one painter that every row and the whole view draw with gets this LED pitch.
constexpr int kLedPitch = 6;
// One animation tick every 40 ms, 25 frames a second.
constexpr int kFrameMilliseconds = 40;
const QString kRed = QStringLiteral("#c00000");
const QString kAmber = QStringLiteral("#b06000");

QLabel* noteLabel(QWidget* parent, const char* name, const QString& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1").arg(colour));
    label->hide();
    return label;
}

void showNote(QLabel* label, const QString& text) {
    label->setText(text);
    // An empty note hides its label, so it takes no room in the layout.
    label->setVisible(!text.isEmpty());
}

}  // namespace

PreviewWindow::PreviewWindow(std::filesystem::path programFolder, QWidget* parent,
                             Placement placement)
    : QWidget(parent, placement == Placement::OwnWindow ? Qt::Window : Qt::Widget),
      settings_(varnel::SettingsFolder::forProgram(programFolder)),
      painter_(kLedPitch),
      badgeWidth_(varnel::readBadgeWidth(settings_)) {
    setObjectName(QStringLiteral("FormPreview"));
    // Closed as other windows of the desktop close: Escape, and Ctrl+W.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close),
          QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Embedded, the break ends the loop on its first pass, so no shortcut is added.
        if (placement == Placement::Embedded) {
            break;  // the window it is in closes itself
        }
        auto* closing = new QAction(this);
        closing->setShortcut(keys);
        closing->setShortcutContext(Qt::WindowShortcut);
        connect(closing, &QAction::triggered, this, [this] { close(); });
        addAction(closing);
    }
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    widthLabel_ = new QLabel(this);
    widthLabel_->setObjectName(QStringLiteral("BadgeWidthLabel"));
    widthBox_ = new QComboBox(this);
    widthBox_->setObjectName(QStringLiteral("BadgeWidthBox"));
    for (int columns : varnel::scroll::kBadgeWidths) {
        widthBox_->addItem(QString(), columns);
    }
    // findData gives -1 for a width the list lacks, leaving no item chosen.
    widthBox_->setCurrentIndex(widthBox_->findData(badgeWidth_));
    widthLabel_->setBuddy(widthBox_);
    top->addWidget(widthLabel_);
    top->addWidget(widthBox_);
    top->addStretch();
    layout->addLayout(top);
    // activated fires only on the user's choice, not on setCurrentIndex, so setBadgeWidth setting
    // the box does not come back here.
    connect(widthBox_, qOverload<int>(&QComboBox::activated), this,
            [this] { setBadgeWidth(widthBox_->currentData().toInt()); });

    problems_ = noteLabel(this, "PreviewProblems", kRed);
    layout->addWidget(problems_);

    auto* rowsScroll = new QScrollArea(this);
    messagesScroll_ = rowsScroll;
    rowsScroll->setObjectName(QStringLiteral("PreviewMessages"));
    rowsScroll->setWidgetResizable(true);
    rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsArea_ = new QWidget(rowsScroll);
    rowsLayout_ = new QVBoxLayout(rowsArea_);
    rowsLayout_->setSpacing(4);
    // The stretch stays last: rows are inserted before it by index, keeping them packed at the
    // top.
    rowsLayout_->addStretch();
    rowsScroll->setWidget(rowsArea_);
    layout->addWidget(rowsScroll, 1);

    wholeCaption_ = new QLabel(this);
    wholeCaption_->setObjectName(QStringLiteral("WholeCaption"));
    layout->addWidget(wholeCaption_);
    wholeScroll_ = new QScrollArea(this);
    wholeScroll_->setObjectName(QStringLiteral("WholeMessage"));
    wholeScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wholeScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    whole_ = new LedStripView(painter_, wholeScroll_);
    whole_->setObjectName(QStringLiteral("WholeStrip"));
    whole_->showWhole();
    wholeScroll_->setWidget(whole_);
    // Exactly one strip high: its LEDs, the frame on both sides and the scroll bar that is always
    // on.
    wholeScroll_->setFixedHeight(painter_.stripHeight(true) + 2 * wholeScroll_->frameWidth() +
                                 wholeScroll_->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(wholeScroll_);
    wholeNote_ = noteLabel(this, "WholeNote", kAmber);
    layout->addWidget(wholeNote_);

    animation_ = new QTimer(this);
    animation_->setObjectName(QStringLiteral("PreviewAnimation"));
    animation_->setInterval(kFrameMilliseconds);
    connect(animation_, &QTimer::timeout, this, [this] { animate(); });
    // Every row reads this one clock, so all rows stay in step.
    clock_.start();
    applyTexts();
    setBadgeWidth(badgeWidth_);
    resize(sizeHint().width(), 640);
}

void PreviewWindow::applyTexts() {
    // Recorded so followTextLanguage can tell when the window's language changed.
    textLanguage_ = windowTextLanguage();
    setWindowTitle(windowText("preview.title"));
    widthLabel_->setText(windowText("preview.width.label"));
    for (int i = 0; i < widthBox_->count(); ++i) {
        widthBox_->setItemText(
            i, windowText("preview.width.columns").arg(widthBox_->itemData(i).toInt()));
    }
    messagesScroll_->setAccessibleName(windowText("preview.messages.name"));
}

bool PreviewWindow::followTextLanguage() {
    if (textLanguage_ == windowTextLanguage()) {
        return false;
    }
    applyTexts();
    return true;
}

void PreviewWindow::showPreview(const varnel::ProjectPreview& preview,
                                const varnel::BadgeProject& project, varnel::Language language) {
    // Catches a language change first, so the texts put up below are in the current language.
    followTextLanguage();
    QStringList problems;
    if (!preview.capacity.fits()) {
        problems << refusalText(preview.capacity);
        QStringList left;
        // Lists each message of the send sequence the preview does not show: sequence "123" with
        // "13" shown gives "2".
        for (char ch : preview.capacity.sequence) {
            if (preview.shownSequence.find(ch) == std::string::npos) {
                left << QString(QChar(ch));
            }
        }
        problems << windowText("preview.refused").arg(left.join(QStringLiteral(", ")));
    }
    for (const std::string& problem : preview.glyphProblems) {
        problems << windowText("preview.glyphs").arg(QString::fromStdString(problem));
    }
    showNote(problems_, problems.join(QStringLiteral("\n")));

    // The selected row's slot is read before rows change, so the same message stays selected; with
    // no selection, message '1' is chosen, and the first row where no row has the slot sought.
    const char selectedSlot = selected_ >= 0 && selected_ < static_cast<int>(rows_.size())
                                  ? rows_[static_cast<std::size_t>(selected_)]->strip().slot
                                  : '1';
    // Surplus rows go from the end; kept rows are refilled below and new ones appended, so row i
    // always shows strip i.
    while (rows_.size() > preview.strips.size()) {
        delete rows_.back();
        rows_.pop_back();
    }
    notes_.clear();
    descriptions_.clear();
    int select = 0;
    for (std::size_t i = 0; i < preview.strips.size(); ++i) {
        const varnel::MessageStrip& strip = preview.strips[i];
        // i reaches rows_.size() only once the old rows run out, and each new row then makes the
        // two equal again.
        if (i == rows_.size()) {
            auto* row = new PreviewRow(painter_, rowsArea_);
            row->setObjectName(QStringLiteral("PreviewRow%1").arg(i + 1));
            row->setBadgeWidth(badgeWidth_);
            const int index = static_cast<int>(i);
            // The callback holds the index, which stays right because row i keeps place i while it
            // lives.
            row->setOnClick([this, index] { selectRow(index); });
            rowsLayout_->insertWidget(static_cast<int>(i), row);
            rows_.push_back(row);
        }
        // Slot '3' finds capacity entry 3; a message the report lacks, or one that does not stop
        // early, gets an empty note.
        const varnel::MessageCapacity* m = preview.capacity.find(strip.slot - '0');
        notes_.push_back(m != nullptr && m->stopsAt >= 0 ? stopExplanation(project, *m, language)
                                                         : QString());
        descriptions_.push_back(stripDescription(project, strip, language, names_));
        rows_[i]->setStrip(strip, stripSpeed(strip, names_), stripAction(strip, names_),
                           notes_.back(), descriptions_.back());
        if (strip.slot == selectedSlot) {
            select = static_cast<int>(i);
        }
    }
    // Cleared so selectRow sets up the whole strip afresh even when the same row is chosen again.
    selected_ = -1;
    selectRow(rows_.empty() ? -1 : select);
    // Puts the rows at the present moment at once rather than at the next tick.
    animate();
}

void PreviewWindow::selectRow(int row) {
    // -1 is accepted and means no selection; any other row out of range is ignored.
    if (row < -1 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    selected_ = row;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setSelected(static_cast<int>(i) == row);
    }
    showSelected();
}

void PreviewWindow::showSelected() {
    if (selected_ < 0) {
        // An empty strip still shows one column, as showWhole keeps at least one.
        whole_->setStrip(varnel::MessageStrip());
        wholeCaption_->setText(windowText("preview.empty"));
        whole_->setAccessibleName(wholeCaption_->text());
        whole_->setAccessibleDescription(QString());
        showNote(wholeNote_, QString());
        return;
    }
    const varnel::MessageStrip& strip = rows_[static_cast<std::size_t>(selected_)]->strip();
    whole_->setStrip(strip);
    wholeCaption_->setText(windowText("preview.whole")
                               .arg(QChar(strip.slot))
                               .arg(countedText("preview.columns", strip.width()))
                               .arg(strip.entryBytes));
    whole_->setAccessibleName(windowText("preview.whole.name").arg(QChar(strip.slot)));
    // showPreview fills descriptions_ and notes_ in row order, so selected_ indexes them directly.
    whole_->setAccessibleDescription(descriptions_[static_cast<std::size_t>(selected_)]);
    showNote(wholeNote_, notes_[static_cast<std::size_t>(selected_)]);
}

void PreviewWindow::setBadgeWidth(int columns) {
    if (!varnel::scroll::isBadgeWidth(columns)) {
        return;
    }
    // Saved only on a real change, yet the box, the rows and the size below are always set again.
    if (columns != badgeWidth_) {
        badgeWidth_ = columns;
        varnel::saveBadgeWidth(settings_, columns);
    }
    widthBox_->setCurrentIndex(widthBox_->findData(columns));
    for (PreviewRow* row : rows_) {
        row->setBadgeWidth(columns);
    }
    // Room for a row as wide as the badge, and no more.
    PreviewRow probe(painter_, nullptr);
    probe.setBadgeWidth(columns);
    QScrollArea* scroll = messagesScroll_;
    scroll->setMinimumWidth(probe.sizeHint().width() + rowsLayout_->contentsMargins().left() +
                            rowsLayout_->contentsMargins().right() +
                            scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    // The width follows the new size hint; the height stays.
    resize(sizeHint().width(), height());
    animate();
}

void PreviewWindow::animate() {
    const long long ms = clock_.elapsed();
    for (PreviewRow* row : rows_) {
        row->animate(ms);
    }
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Ticks only while shown; the clock runs on, so reopened rows jump to the present time instead
    // of resuming.
    animation_->start();
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    animation_->stop();
}
