#include "shell/main_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>

#include "common/safe_save.h"
#include "common/whole_file.h"
#include "resources/stored_pictures.h"
#include "resources/toolbar_icons.h"
#include "rows/message_rows.h"
#include "rows/row_places.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

namespace {

using namespace row_places;

// The columns right of the fields (speed, action, byte count, on/off box) keep the width they
// have at the smallest width.
constexpr int kRightMargin = 6;
constexpr int kCheckRoom = 26;
constexpr int kCounterRoom = 32;
constexpr int kMeterWidth = 138;
constexpr int kBandHeight = 100;
// The per-user file of the window's size and band.
constexpr const char* kPlaceFile = "window.ini";

// A control's width: its own at least, more when its text needs it.
int widthFor(const QWidget* w, int least) {
    return std::max(least, w->sizeHint().width());
}

// The columns right of the message fields, from the right edge inwards.
struct Columns {
    int checkLeft, checkRoom, counterLeft, counterRoom, actionLeft, speedLeft, editWidth;
};

Columns columnsFor(int width, const QLabel* bytesHeader, const QLabel* onHeader) {
    Columns c{};
    c.checkRoom = std::max(kCheckRoom, onHeader->sizeHint().width());
    c.checkLeft = width - kRightMargin - c.checkRoom;
    // The header, centred over the counts, may reach into the gaps at their sides.
    c.counterRoom = std::max(kCounterRoom, bytesHeader->sizeHint().width() - 5);
    c.counterLeft = c.checkLeft - 5 - c.counterRoom;
    c.actionLeft = c.counterLeft - 26;
    c.speedLeft = c.actionLeft - 24;
    c.editWidth = c.speedLeft - 4 - kEditLeft;
    return c;
}

// The least width the message fields keep: the window's own layout gives them 473 pixels.
constexpr int kLeastEditWidth = 473;

}  // namespace

MainSheet::MainSheet(QMainWindow* window, const varnel::SettingsFolder& settings,
                     const WindowCaptions& captions)
    : QObject(window), window_(window), settings_(settings), captions_(captions) {
    // The controls sit on a sheet that takes the window's size; where the screen is too small
    // for the window's smallest size, the sheet scrolls.
    scroll_ = new QScrollArea(window);
    scroll_->setObjectName(QStringLiteral("CentralScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // The sheet scrolls to the control that takes the focus; the area itself takes none, so
    // Tab never lands on a place that shows no focus mark.
    scroll_->setFocusPolicy(Qt::NoFocus);
    sheet_ = new QWidget;
    sheet_->setObjectName(QStringLiteral("suiForm1"));
    scroll_->setWidget(sheet_);
    window->setCentralWidget(scroll_);
    sheet_->installEventFilter(this);
}

void MainSheet::addLabels() {
    const int top = rowTop(8) + kRowPitch + 10;
    maxChars_ = varnel::ui::makeLabel(
        sheet_, "Label1", QStringLiteral("Max Chars : 250 x 5 = 1250 :"), 150, top + 36, 320);
    autoSpeed_ = new QCheckBox(QStringLiteral("Auto Speed"), sheet_);
    autoSpeed_->setObjectName(QStringLiteral("CheckBox1"));
    autoSpeed_->setGeometry(480, top + 34, 100, 20);
    autoSpeed_->hide();
}

void MainSheet::addToggleAndBand() {
    const int sendTop = rowTop(8) + kRowPitch + 10 + 64;
    // The height toggle: a small picture that takes clicks and, for the keyboard, Space.
    toggle_ = new QToolButton(sheet_);
    toggle_->setObjectName(QStringLiteral("suiImagePanel1"));
    toggle_->setGeometry(kWidth - 6 - 17, sendTop + 58, 17, 17);
    toggle_->setIcon(varnel::ui::sharpIcon(varnel::ui::expandTogglePixmap(false)));
    toggle_->setIconSize(QSize(17, 17));
    toggle_->setAutoRaise(true);
    toggle_->setFocusPolicy(Qt::TabFocus);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->setToolTip(QStringLiteral("More settings"));
    connect(toggle_, &QToolButton::clicked, this, [this] { toggle(); });

    // The expanded band: only visible while the window has its expanded height.
    band_ = new QWidget(sheet_);
    band_->setObjectName(QStringLiteral("ExpandedBand"));
    band_->setGeometry(0, sendTop + 110, kWidth, 90);
    band_->hide();
}

void MainSheet::place(const Controls& controls) {
    c_ = controls;
    // Right of the image-editor button, under no other control.
    c_.meter->setGeometry(476, rowTop(8) + kRowPitch + 10, kMeterWidth, 58);
    applyMinimumSize();
    window_->resize(window_->minimumSize());
}

bool MainSheet::eventFilter(QObject* watched, QEvent* e) {
    if (watched == sheet_ && e->type() == QEvent::Resize) {
        relayout();
    }
    return QObject::eventFilter(watched, e);
}

void MainSheet::toggle() {
    setExpanded(!expanded_);
}

void MainSheet::fit() {
    applyMinimumSize();
    relayout();
}

void MainSheet::showEditionLimit(varnel::Language edition) {
    edition_ = edition;
    applyTexts();
    fit();
}

void MainSheet::applyTexts() {
    // Every character beyond plain ASCII takes two of a message's places: the letters of an
    // edition's own script hold half as many as the caption says.
    static constexpr const char* kScripts[varnel::kLanguageCount] = {"main.script.japanese",
                                                                     "main.script.korean",
                                                                     "main.script.chinese",
                                                                     "main.script.traditional",
                                                                     "",
                                                                     "main.script.russian"};
    const char* script = kScripts[varnel::languageIndex(edition_)];
    QString limit = captions_.caption("Label1");
    if (*script != '\0') {
        limit += QLatin1Char(' ') + windowText("main.maxchars.wide").arg(windowText(script));
    }
    maxChars_->setText(limit);
    maxChars_->setToolTip(windowText("main.maxchars.tip"));
    autoSpeed_->setText(captions_.caption("CheckBox1"));
    toggle_->setToolTip(windowText(expanded_ ? "main.fewer" : "main.more"));
    toggle_->setAccessibleName(toggle_->toolTip());
}

void MainSheet::applyFont(const QFont& font) {
    maxChars_->setFont(font);
    autoSpeed_->setFont(font);
}

int MainSheet::frameHeight() const {
    // The window manager's title bar and border, once it has told them; a likely height before.
    if (const QWindow* w = window_->windowHandle()) {
        const QMargins frame = w->frameMargins();
        if (frame.top() + frame.bottom() > 0) {
            return frame.top() + frame.bottom();
        }
    }
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? 0 : 32;
}

QSize MainSheet::centralMinimumSize() const {
    // The fields keep their width; the columns and the bands below grow with their texts.
    const Columns at0 = columnsFor(0, c_.rows->bytesHeader(), c_.rows->onHeader());
    int width = kLeastEditWidth - at0.editWidth;

    // Run sequence, image editor and meter on one line.
    const int runLeft = std::max(250, 150 + widthFor(c_.runLabel, 0) + 4);
    width = std::max(
        width, runLeft + 90 + 12 + widthFor(c_.imageEditor, 110) + 6 + kMeterWidth + kRightMargin);
    width = std::max(width, 150 + widthFor(maxChars_, 0) + 10 + kMeterWidth + kRightMargin);
    // The send band: button, a progress bar of some length, the toggle.
    width = std::max(width, 8 + widthFor(c_.send, 100) + 12 + 100 + 12 + 12);
    // The expanded band, one control after another.
    int band = 6 + widthFor(c_.editionGroup, 150) + 10;
    band += widthFor(c_.fontLabels[0], 150) + 8;
    band += widthFor(c_.fontLabels[1], 50) + 8;
    band += widthFor(c_.fontLabels[2], 50) + 10;
    band += std::max(widthFor(c_.displayFont, 104), widthFor(c_.initialScreen, 104)) + kRightMargin;
    width = std::max(width, band);

    const int sendTop = rowTop(8) + kRowPitch + 10 + 64;
    const int height = expanded_ ? sendTop + 110 + 56 : sendTop + 80;
    return QSize(std::max(width, kWidth), height);
}

void MainSheet::applyMinimumSize() {
    const QSize central = centralMinimumSize();
    sheet_->setMinimumSize(central);
    // The window's own sizes at the least; wider where a language's texts need more room.
    QSize least(central.width(), expanded_ ? kExpandedHeight : kCompactHeight);
    // Held within the screen: what does not fit is reached by scrolling, and a window too low
    // for the sheet keeps the room of the scroll bar at its side.
    if (const QScreen* s = window_->screen()) {
        const QRect room = s->availableGeometry();
        if (least.height() > room.height() - frameHeight()) {
            least.rwidth() += window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
        }
        least = least.boundedTo(QSize(room.width(), room.height() - frameHeight()));
    }
    window_->setMinimumSize(least);
}

void MainSheet::relayout() {
    if (c_.rows == nullptr) {
        return;
    }
    MessageRows* rows = c_.rows;
    const int width = sheet_->width();
    const Columns c = columnsFor(width, rows->bytesHeader(), rows->onHeader());

    // Headers: the label of the speed and action columns ends over the action column.
    QLabel* msg = rows->messageHeader();
    msg->setGeometry(kEditLeft, 2, widthFor(msg, 0), 18);
    QLabel* label8 = rows->valuesHeader();
    const int label8Width = widthFor(label8, 0);
    label8->setGeometry(c.actionLeft + 22 - label8Width, 2, label8Width, 18);
    rows->bytesHeader()->setGeometry(c.counterLeft - 2, 2, c.counterRoom + 5, 18);
    rows->onHeader()->setGeometry(c.checkLeft, 2, c.checkRoom, 18);

    for (int slot = 1; slot <= 8; ++slot) {
        const int y = rowTop(slot);
        if (slot <= 6) {
            rows->edit(slot)->setGeometry(kEditLeft, y, c.editWidth, 22);
        } else {
            QPushButton* load = rows->loadButton(slot);
            QPushButton* del = rows->deleteButton(slot);
            const int loadWidth = widthFor(load, 58);
            const int delWidth = widthFor(del, 54);
            const int panelWidth = c.editWidth - loadWidth - delWidth - 8;
            rows->picturePanel(slot)->setGeometry(kEditLeft, y + 1, panelWidth, 20);
            rows->placeholder(slot)->setGeometry(2, 1, panelWidth - 4, 18);
            load->setGeometry(kEditLeft + panelWidth + 4, y, loadWidth, 22);
            del->setGeometry(kEditLeft + panelWidth + 8 + loadWidth, y, delWidth, 22);
        }
        rows->speedButton(slot)->move(c.speedLeft, y);
        rows->actionButton(slot)->move(c.actionLeft, y);
        rows->counter(slot)->setGeometry(c.counterLeft, y + 2, c.counterRoom, 18);
        rows->enableBox(slot)->move(c.checkLeft + (c.checkRoom - kCheckRoom) / 2, y + 2);
    }

    // The run sequence, the image editor and the meter.
    const int top = rowTop(8) + kRowPitch + 10;
    c_.runLabel->setGeometry(150, top + 12, widthFor(c_.runLabel, 96), 18);
    const int runLeft = std::max(250, 150 + widthFor(c_.runLabel, 0) + 4);
    c_.runField->setGeometry(runLeft, top + 10, 90, 22);
    QPushButton* imageEditor = c_.imageEditor;
    // As the window's own layout has it where the button's text leaves room.
    const int editorWidth = widthFor(imageEditor, 110);
    const int editorLeft =
        std::min(runLeft + 90 + 16, width - kRightMargin - kMeterWidth - 6 - editorWidth);
    imageEditor->setGeometry(std::max(editorLeft, runLeft + 90 + 12), top + 9, editorWidth, 24);
    const int meterLeft = width - kRightMargin - kMeterWidth;
    maxChars_->setGeometry(150, top + 36, std::min(widthFor(maxChars_, 320), meterLeft - 6 - 150),
                           18);
    c_.meter->move(meterLeft, top);

    // The send band runs the whole width.
    const int sendTop = top + 64;
    c_.sendGroup->setGeometry(6, sendTop, width - 12, 52);
    const int sendWidth = widthFor(c_.send, 100);
    c_.send->setGeometry(8, 9, sendWidth, 34);
    c_.progress->setGeometry(8 + sendWidth + 12, 17, width - 12 - (8 + sendWidth + 12) - 10, 18);
    const int stopWidth = widthFor(c_.stop, 90);
    c_.stop->setGeometry(width - kRightMargin - 17 - 8 - stopWidth, sendTop + 56, stopWidth, 22);
    toggle_->move(width - kRightMargin - 17, sendTop + 58);

    // The expanded band, one control after another.
    band_->setGeometry(0, sendTop + 110, width, 90);
    const int languageWidth = widthFor(c_.editionGroup, 150);
    c_.editionGroup->setGeometry(6, 0, languageWidth, 52);
    c_.editionBox->setGeometry(10, 20, languageWidth - 20, 22);
    int x = 6 + languageWidth + 10;
    const int least[] = {150, 50, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        const int w = widthFor(c_.fontLabels[i], least[i]);
        c_.fontLabels[i]->setGeometry(x, 4, w, 18);
        c_.fontFields[i]->setGeometry(x, 22, w, 22);
        x += w + 8;
    }
    x += 2;
    const int buttonWidth =
        std::max(widthFor(c_.displayFont, 104), widthFor(c_.initialScreen, 104));
    c_.displayFont->setGeometry(x, 0, buttonWidth, 24);
    c_.initialScreen->setGeometry(x, 28, buttonWidth, 24);
}

void MainSheet::setExpanded(bool expand) {
    if (expand == expanded_) {
        return;
    }
    expanded_ = expand;
    const int wanted = window_->height() + (expand ? kBandHeight : -kBandHeight);
    band_->setVisible(expand);
    toggle_->setIcon(varnel::ui::sharpIcon(varnel::ui::expandTogglePixmap(expand)));
    applyTexts();
    applyMinimumSize();
    // The band takes its height below what the window showed, as far as the screen has room;
    // what does not fit is reached by scrolling.
    window_->resize(window_->width(), std::max(window_->minimumHeight(), wanted));
    holdOnScreen();
}

void MainSheet::holdOnScreen() {
    const QScreen* screen = window_->screen();
    if (screen == nullptr || !window_->isVisible()) {
        return;
    }
    const QRect room = screen->availableGeometry();
    const int frameWidth = window_->frameGeometry().width() - window_->width();
    const QSize most(room.width() - frameWidth, room.height() - frameHeight());
    if (window_->width() > most.width() || window_->height() > most.height()) {
        window_->resize(window_->size().boundedTo(most));
    }
    // Moved up or left just as far as its frame needs to be inside the screen.
    const QRect frame = window_->frameGeometry();
    QPoint to = frame.topLeft();
    if (frame.bottom() > room.bottom()) {
        to.ry() -= frame.bottom() - room.bottom();
    }
    if (frame.right() > room.right()) {
        to.rx() -= frame.right() - room.right();
    }
    to.setX(std::max(to.x(), room.left()));
    to.setY(std::max(to.y(), room.top()));
    if (to != frame.topLeft()) {
        window_->move(to);
    }
}

void MainSheet::restorePlace() {
    int w = 0;
    int h = 0;
    int band = 0;
    // Read as every settings file is: a FIFO or a device in its place is not waited on.
    constexpr std::size_t kLongestPlace = 64;
    if (const std::optional<varnel::ByteVector> bytes =
            varnel::readWholeFile(settings_.readPath(kPlaceFile), kLongestPlace)) {
        QByteArray text(reinterpret_cast<const char*>(bytes->data()),
                        static_cast<qsizetype>(bytes->size()));
        QTextStream in(&text);
        in >> w >> h >> band;
    }
    setExpanded(band == 1);
    applyMinimumSize();
    QSize size(std::max(w, window_->minimumWidth()), std::max(h, window_->minimumHeight()));
    if (const QScreen* s = window_->screen()) {
        // A size stored on a larger screen, or at a smaller scale, is held to this one.
        const QRect room = s->availableGeometry();
        size = size.boundedTo(QSize(room.width(), room.height() - frameHeight()));
    }
    window_->resize(size);
}

void MainSheet::storePlace() const {
    // A maximized window comes back at the size it had before.
    const QSize size = window_->isMaximized() ? window_->normalGeometry().size() : window_->size();
    const std::string text = std::to_string(size.width()) + ' ' + std::to_string(size.height()) +
                             ' ' + (expanded_ ? '1' : '0') + '\n';
    // Written as every settings file is; one that cannot be written only means that the next
    // start opens at the smallest size.
    varnel::writeSettingsFile(settings_.writePath(kPlaceFile),
                              varnel::ByteVector(text.begin(), text.end()));
}
