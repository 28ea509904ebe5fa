/*
 * Implements an icon engine over one pixel picture. pixmap scales it by the largest whole factor
 * the asked size allows, or shrinks it smoothly when it does not fit. Results are cached in made_
 * by scale and mode. paint asks pixmap for the device's physical size and centres the result.
 */
#include "resources/sharp_icon_engine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace varnel::ui {

SharpIconEngine::SharpIconEngine(QPixmap picture) : picture_(std::move(picture)) {}

void SharpIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
    // Size is asked in device pixels: at ratio 2, a 16 x 16 place asks for 32 x 32 and gets the
    // picture doubled, and dividing back gives the place in logical units.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
    const QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    QSize place = shown.size() / ratio;
    const QRect target(rect.topLeft() + QPoint((rect.width() - place.width()) / 2,
                                               (rect.height() - place.height()) / 2),
                       place);
    painter->drawPixmap(target, shown);
}

QPixmap SharpIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (picture_.isNull() || size.isEmpty()) {
        return QPixmap();
    }
    // The largest whole multiple that fits; a picture larger than the place is shrunk.
    const int scale = std::min(size.width() / picture_.width(), size.height() / picture_.height());
    const auto key = std::make_pair(scale, static_cast<int>(mode));
    // Shrunk copies (scale 0) are never cached, since they depend on the exact size asked.
    if (const auto made = made_.find(key); made != made_.end() && scale > 0) {
        return made->second;
    }
    QPixmap shown = scale == 1 ? picture_
                    : scale == 0
                        ? picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : picture_.scaled(picture_.size() * scale, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        // Greyed or highlighted as the style does it for every other icon.
        QStyleOption option;
        option.palette = QApplication::palette();
        shown = QApplication::style()->generatedIconPixmap(mode, shown, &option);
    }
    if (scale > 0) {
        made_[key] = shown;
    }
    return shown;
}

QSize SharpIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    QSize actual = picture_.size();
    if (actual.width() > size.width() || actual.height() > size.height()) {
        actual.scale(size, Qt::KeepAspectRatio);
    }
    return actual;
}

QList<QSize> SharpIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {picture_.size()};
}

QIconEngine* SharpIconEngine::clone() const {
    return new SharpIconEngine(picture_);
}

QString SharpIconEngine::key() const {
    return QStringLiteral("varnel-sharp");
}

bool SharpIconEngine::isNull() {
    return picture_.isNull();
}

}  // namespace varnel::ui
