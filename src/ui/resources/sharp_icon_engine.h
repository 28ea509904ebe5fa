#pragma once

#include <QIconEngine>
#include <QPixmap>
#include <map>
#include <utility>

namespace varnel::ui {

// A pixel picture as an icon that stays sharp at any scale: shown larger, each pixel becomes a
// block of pixels (twice, three times… its size), never a blur.  The enlarged copies are made
// when a screen first asks for them, so a window on an ordinary screen never makes one.
class SharpIconEngine : public QIconEngine {
  public:
    explicit SharpIconEngine(QPixmap picture);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

  private:
    QPixmap picture_;
    // Made so far, by whole-number scale (0: shrunk to fit) and mode.
    std::map<std::pair<int, int>, QPixmap> made_;
};

}  // namespace varnel::ui
