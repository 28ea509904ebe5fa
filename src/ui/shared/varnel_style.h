#pragma once

#include <QProxyStyle>

// One calm look for every window of the program: the Fusion style in soft blue-grey tones,
// with framed tool buttons, rounded group frames and the program's own small pictures where
// the style would look one up in the desktop's icon theme.
class VarnelStyle : public QProxyStyle {
  public:
    VarnelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Sets the style and the palette of the whole program.
void applyVarnelStyle();
