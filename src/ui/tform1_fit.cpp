// The window's size: the controls placed for the width the window has, the smallest size that
// shows every control whole in the window's language, the expanded band, and the size and band
// remembered per user.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "resources/stored_pictures.h"
#include "resources/toolbar_icons.h"
#include "rows/message_rows.h"
#include "rows/row_places.h"
#include "tform1.h"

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

template <typename T>
T* child(const QWidget* in, const char* name) {
    return in->findChild<T*>(QString::fromLatin1(name));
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

int TForm1::frameHeight() const {
    // The window manager's title bar and border, once it has told them; a likely height before.
    if (const QWindow* w = windowHandle()) {
        const QMargins frame = w->frameMargins();
        if (frame.top() + frame.bottom() > 0) {
            return frame.top() + frame.bottom();
        }
    }
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? 0 : 32;
}

QSize TForm1::centralMinimumSize() const {
    // The fields keep their width; the columns and the bands below grow with their texts.
    const Columns at0 = columnsFor(0, rows_->bytesHeader(), rows_->onHeader());
    int width = kLeastEditWidth - at0.editWidth;

    // Run sequence, image editor and meter on one line.
    const auto* label12 = child<QLabel>(central_, "Label12");
    const auto* imageEditor = child<QPushButton>(central_, "suiButton1");
    const int runLeft = std::max(250, 150 + widthFor(label12, 0) + 4);
    width = std::max(
        width, runLeft + 90 + 12 + widthFor(imageEditor, 110) + 6 + kMeterWidth + kRightMargin);
    width = std::max(width, 150 + widthFor(child<QLabel>(central_, "Label1"), 0) + 10 +
                                kMeterWidth + kRightMargin);
    // The send band: button, a progress bar of some length, the toggle.
    width = std::max(width, 8 + widthFor(Send, 100) + 12 + 100 + 12 + 12);
    // The expanded band, one control after another.
    int band = 6 + widthFor(child<QGroupBox>(expandedBand_, "Language"), 150) + 10;
    band += widthFor(child<QLabel>(expandedBand_, "Label21"), 150) + 8;
    band += widthFor(child<QLabel>(expandedBand_, "Label22"), 50) + 8;
    band += widthFor(child<QLabel>(expandedBand_, "Label23"), 50) + 10;
    band += std::max(widthFor(child<QPushButton>(expandedBand_, "suiButton4"), 104),
                     widthFor(child<QPushButton>(expandedBand_, "suiButton5"), 104)) +
            kRightMargin;
    width = std::max(width, band);

    const int sendTop = rowTop(8) + kRowPitch + 10 + 64;
    const int height = expanded_ ? sendTop + 110 + 56 : sendTop + 80;
    return QSize(std::max(width, kWidth), height);
}

void TForm1::applyMinimumSize() {
    const QSize central = centralMinimumSize();
    central_->setMinimumSize(central);
    // The window's own sizes at the least; wider where a language's texts need more room.
    QSize least(central.width(), expanded_ ? kExpandedHeight : kCompactHeight);
    // Held within the screen: what does not fit is reached by scrolling, and a window too low
    // for the sheet keeps the room of the scroll bar at its side.
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (least.height() > room.height() - frameHeight()) {
            least.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
        }
        least = least.boundedTo(QSize(room.width(), room.height() - frameHeight()));
    }
    setMinimumSize(least);
}

void TForm1::relayout() {
    if (central_ == nullptr || rows_->bytesHeader() == nullptr) {
        return;
    }
    const int width = central_->width();
    const Columns c = columnsFor(width, rows_->bytesHeader(), rows_->onHeader());

    // Headers: the specified label of the speed and action columns ends over the action column.
    auto* msg = child<QLabel>(central_, "MSG1");
    msg->setGeometry(kEditLeft, 2, widthFor(msg, 0), 18);
    auto* label8 = child<QLabel>(central_, "Label8");
    const int label8Width = widthFor(label8, 0);
    label8->setGeometry(c.actionLeft + 22 - label8Width, 2, label8Width, 18);
    rows_->bytesHeader()->setGeometry(c.counterLeft - 2, 2, c.counterRoom + 5, 18);
    rows_->onHeader()->setGeometry(c.checkLeft, 2, c.checkRoom, 18);

    for (int slot = 1; slot <= 8; ++slot) {
        const int y = rowTop(slot);
        if (slot <= 6) {
            rows_->edit(slot)->setGeometry(kEditLeft, y, c.editWidth, 22);
        } else {
            auto* load = child<QPushButton>(central_, slot == 7 ? "Button2" : "Button3");
            auto* del = child<QPushButton>(central_, slot == 7 ? "suiButton3" : "suiButton2");
            const int loadWidth = widthFor(load, 58);
            const int delWidth = widthFor(del, 54);
            const int panelWidth = c.editWidth - loadWidth - delWidth - 8;
            auto* panel = child<QFrame>(central_, slot == 7 ? "Panel7" : "Panel8");
            panel->setGeometry(kEditLeft, y + 1, panelWidth, 20);
            rows_->placeholder(slot)->setGeometry(2, 1, panelWidth - 4, 18);
            load->setGeometry(kEditLeft + panelWidth + 4, y, loadWidth, 22);
            del->setGeometry(kEditLeft + panelWidth + 8 + loadWidth, y, delWidth, 22);
        }
        rows_->speedButton(slot)->move(c.speedLeft, y);
        rows_->actionButton(slot)->move(c.actionLeft, y);
        rows_->counter(slot)->setGeometry(c.counterLeft, y + 2, c.counterRoom, 18);
        rows_->enableBox(slot)->move(c.checkLeft + (c.checkRoom - kCheckRoom) / 2, y + 2);
    }

    // The run sequence, the image editor and the meter.
    const int top = rowTop(8) + kRowPitch + 10;
    auto* label12 = child<QLabel>(central_, "Label12");
    label12->setGeometry(150, top + 12, widthFor(label12, 96), 18);
    const int runLeft = std::max(250, 150 + widthFor(label12, 0) + 4);
    EditRunSeq->setGeometry(runLeft, top + 10, 90, 22);
    auto* imageEditor = child<QPushButton>(central_, "suiButton1");
    // As the window's own layout has it where the button's text leaves room.
    const int editorWidth = widthFor(imageEditor, 110);
    const int editorLeft =
        std::min(runLeft + 90 + 16, width - kRightMargin - kMeterWidth - 6 - editorWidth);
    imageEditor->setGeometry(std::max(editorLeft, runLeft + 90 + 12), top + 9, editorWidth, 24);
    auto* label1 = child<QLabel>(central_, "Label1");
    const int meterLeft = width - kRightMargin - kMeterWidth;
    label1->setGeometry(150, top + 36, std::min(widthFor(label1, 320), meterLeft - 6 - 150), 18);
    // (The meter has no meta-object of its own: it is found by its name.)
    if (auto* meter = central_->findChild<QWidget*>(QStringLiteral("CapacityMeter"))) {
        meter->move(meterLeft, top);
    }

    // The send band runs the whole width.
    const int sendTop = top + 64;
    auto* sendGroup = child<QGroupBox>(central_, "GroupBox1");
    sendGroup->setGeometry(6, sendTop, width - 12, 52);
    const int sendWidth = widthFor(Send, 100);
    Send->setGeometry(8, 9, sendWidth, 34);
    ProgressBar1->setGeometry(8 + sendWidth + 12, 17, width - 12 - (8 + sendWidth + 12) - 10, 18);
    const int stopWidth = widthFor(stopButton_, 90);
    stopButton_->setGeometry(width - kRightMargin - 17 - 8 - stopWidth, sendTop + 56, stopWidth,
                             22);
    suiImagePanel1->move(width - kRightMargin - 17, sendTop + 58);

    // The expanded band, one control after another.
    expandedBand_->setGeometry(0, sendTop + 110, width, 90);
    auto* language = child<QGroupBox>(expandedBand_, "Language");
    const int languageWidth = widthFor(language, 150);
    language->setGeometry(6, 0, languageWidth, 52);
    LangBox->setGeometry(10, 20, languageWidth - 20, 22);
    int x = 6 + languageWidth + 10;
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"Label21", suiEdit1}, {"Label22", suiEdit2}, {"Label23", suiEdit3}};
    const int least[] = {150, 50, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* label = child<QLabel>(expandedBand_, fields[i].first);
        const int w = widthFor(label, least[i]);
        label->setGeometry(x, 4, w, 18);
        fields[i].second->setGeometry(x, 22, w, 22);
        x += w + 8;
    }
    x += 2;
    auto* displayFont = child<QPushButton>(expandedBand_, "suiButton4");
    auto* initialScreen = child<QPushButton>(expandedBand_, "suiButton5");
    const int buttonWidth = std::max(widthFor(displayFont, 104), widthFor(initialScreen, 104));
    displayFont->setGeometry(x, 0, buttonWidth, 24);
    initialScreen->setGeometry(x, 28, buttonWidth, 24);
}

void TForm1::setExpanded(bool expand) {
    if (expand == expanded_) {
        return;
    }
    expanded_ = expand;
    const int wanted = height() + (expand ? kBandHeight : -kBandHeight);
    expandedBand_->setVisible(expand);
    suiImagePanel1->setIcon(varnel::ui::sharpIcon(varnel::ui::expandTogglePixmap(expand)));
    applyWindowTexts();
    applyMinimumSize();
    // The band takes its height below what the window showed.
    resize(width(), std::max(minimumHeight(), wanted));
}

void TForm1::restoreWindowPlace() {
    QFile file(QString::fromStdString(settings_.readPath(kPlaceFile).string()));
    int w = 0;
    int h = 0;
    int band = 0;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        in >> w >> h >> band;
    }
    setExpanded(band == 1);
    applyMinimumSize();
    QSize size(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
    if (const QScreen* s = screen()) {
        // A size stored on a larger screen, or at a smaller scale, is held to this one.
        const QRect room = s->availableGeometry();
        size = size.boundedTo(QSize(room.width(), room.height() - frameHeight()));
    }
    resize(size);
}

void TForm1::storeWindowPlace() const {
    QFile file(QString::fromStdString(settings_.writePath(kPlaceFile).string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return;  // the next start opens at the smallest size; nothing else depends on it
    }
    QTextStream out(&file);
    // A maximized window comes back at the size it had before.
    const QSize size = isMaximized() ? normalGeometry().size() : this->size();
    out << size.width() << ' ' << size.height() << ' ' << (expanded_ ? 1 : 0) << '\n';
}
