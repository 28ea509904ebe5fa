#include "send/port_box.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QSignalBlocker>
#include <algorithm>

#include "common/port_names.h"
#include "link/port_map.h"
#include "link/send_report.h"
#include "rows/row_places.h"
#include "send/device_watch.h"
#include "send/send_controller.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

namespace {

// What a port number stands for, in the window's language: its device and the pin that names
// it, or why it has none.
QString portHint(int port, const varnel::PortTarget& t) {
    const QString name = QString::fromStdString(varnel::portCaption(port)) + QStringLiteral(": ");
    const QString pin = QStringLiteral("ports/COM%1").arg(port);
    const bool pinned = t.source == varnel::PortSource::Folder;
    if (t.device) {
        return name + QString::fromStdString(t.device->string()) +
               (pinned ? QStringLiteral(" (") + pin + QLatin1Char(')') : QString());
    }
    if (pinned && t.pinIsFolder) {
        return name + windowText("send.port.tip.folder").arg(pin);
    }
    return name + (pinned ? windowText("send.port.tip.off").arg(pin)
                          : windowText("send.port.tip.nodevice"));
}

}  // namespace

PortBox::PortBox(QWidget* central, std::filesystem::path programFolder, SendController& send,
                 const DeviceWatch& devices, const WindowCaptions& captions)
    : QObject(central),
      programFolder_(std::move(programFolder)),
      send_(send),
      devices_(devices),
      captions_(captions) {
    const int top = row_places::rowTop(8) + row_places::kRowPitch + 10;
    group_ = new QGroupBox(QStringLiteral(" Com Port "), central);
    group_->setObjectName(QStringLiteral("GroupBox2"));
    group_->setGeometry(6, top, 132, 56);
    box_ = new QComboBox(group_);
    box_->setObjectName(QStringLiteral("ComBox"));
    box_->setGeometry(10, 24, 112, 24);
    for (int item = 0; item < varnel::kPortBoxItemCount; ++item) {
        box_->addItem(QString::fromStdString(varnel::portBoxItem(item)));
    }
    connect(box_, qOverload<int>(&QComboBox::activated), &send_,
            [this](int choice) { send_.choosePort(choice); });
    connect(&send_, &SendController::portChanged, this, [this] { showChoice(); });
    connect(&send_, &SendController::runningChanged, this,
            [this](bool running) { setLocked(running); });
    // After a transfer the devices may have changed.
    connect(&send_, &SendController::ended, this, [this] { refreshHints(); });
    // A badge plugged in or pulled out shows at once, once the hints are shown at all.
    connect(&devices_, &DeviceWatch::devicesChanged, this, [this] {
        if (hinted_) {
            refreshHints();
        }
    });
    box_->installEventFilter(this);
}

void PortBox::showChoice() {
    if (box_->currentIndex() != send_.portChoice()) {
        const QSignalBlocker quiet(box_);
        box_->setCurrentIndex(send_.portChoice());
    }
}

bool PortBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == box_) {
        switch (e->type()) {
            case QEvent::ToolTip:
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                refreshHints();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, e);
}

void PortBox::refreshHints() {
    hinted_ = true;
    const varnel::PortMap map(programFolder_, devices_.lister());
    const auto targets = map.all();
    QStringList present;
    for (int port = varnel::kFirstPortNumber; port <= varnel::kLastPortNumber; ++port) {
        const auto& device = targets[static_cast<std::size_t>(port - 1)].device;
        if (device) {
            present << QString::fromStdString(varnel::portCaption(port) + ": " + device->string());
        }
    }
    const QString autoHint = present.isEmpty()
                                 ? windowText("send.port.tip.auto.none")
                                 : windowText("send.port.tip.auto") + QLatin1Char('\n') +
                                       present.join(QLatin1Char('\n'));
    box_->setItemData(0, autoHint, Qt::ToolTipRole);
    // The items keep their places: 0 "AUTO", then the numbers 1 to 10, each with its device;
    // a number that stands for nothing now is marked so and greyed.
    box_->setItemText(0, windowText("send.port.auto"));
    const std::string noDevice = windowText("send.port.none").toStdString();
    int widest = box_->width();
    const QFontMetrics metrics(box_->view()->font());
    for (const varnel::PortListItem& entry : varnel::portListItems(targets, noDevice)) {
        if (entry.port >= box_->count()) {
            continue;
        }
        const QString label = QString::fromStdString(entry.label);
        box_->setItemText(entry.port, label);
        box_->setItemData(entry.port, entry.hasDevice ? QVariant() : QVariant(QColor(Qt::gray)),
                          Qt::ForegroundRole);
        widest = std::max(widest, metrics.horizontalAdvance(label) + 40);
    }
    // The open list is as wide as its longest item; the box keeps its place.
    box_->view()->setMinimumWidth(widest);
    for (int item = 1; item < box_->count(); ++item) {
        box_->setItemData(item, portHint(item, targets.at(static_cast<std::size_t>(item - 1))),
                          Qt::ToolTipRole);
    }
    box_->setToolTip(box_->itemData(std::max(box_->currentIndex(), 0), Qt::ToolTipRole).toString());
}

void PortBox::applyTexts() {
    group_->setTitle(captions_.caption("GroupBox2"));
    box_->setAccessibleName(windowText("main.a11y.port"));
    if (const QString automatic = windowText("send.port.auto");
        automatic != QLatin1String("send.port.auto")) {
        box_->setItemText(0, automatic);
    }
    // The hints wait until the window is on the screen; from then on they speak its language.
    if (hinted_) {
        refreshHints();
    }
}

void PortBox::applyFont(const QFont& font) {
    // The box inside the group keeps its own font.
    if (box_->font().resolveMask() != QFont::AllPropertiesResolved) {
        QFont own = box_->font();
        own.setResolveMask(QFont::AllPropertiesResolved);
        box_->setFont(own);
    }
    group_->setFont(font);
}

void PortBox::setLocked(bool locked) {
    box_->setEnabled(!locked);
}
