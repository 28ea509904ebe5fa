/*
 * Draws the program's look on top of Fusion. Tool buttons get rounded frames whose fill follows
 * hover and press, group boxes get a rounded border, and tool buttons off tool bars get a focus
 * ring painted after their picture. Tool-button sizes grow by a fixed margin, and the tool bar's
 * overflow chevron is painted here once and kept rather than looked up. applyVarnelStyle installs
 * the style and then the application-wide palette; the colour constants here serve only the
 * drawing.
 */
#include "shared/varnel_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// The focus border is the same blue as the palette's highlight.
const QColor kButtonBorder(0xA8, 0xB6, 0xC4);
const QColor kButtonFace(0xF4, 0xF7, 0xFA);
const QColor kButtonHover(0xDD, 0xE8, 0xF3);
const QColor kButtonPressed(0xC4, 0xD6, 0xEA);
const QColor kFocusBorder(0x3D, 0x6F, 0xA8);
const QColor kGroupBorder(0xB4, 0xC2, 0xD0);

// Only a direct parent counts: a button nested deeper inside a tool bar is treated as off it.
bool onToolBar(const QWidget* widget) {
    return widget != nullptr && qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr;
}

void roundedFrame(QPainter* painter, QRectF rect, const QColor& border, qreal width,
                  const QBrush& fill, qreal radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, width));
    painter->setBrush(fill);
    // The pen is centred on the outline, so insetting by half its width keeps the whole stroke
    // inside the rect; a 2-pixel pen shrinks it by 1 on each side.
    const qreal half = width / 2;
    painter->drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter->restore();
}

// The chevron of a tool bar or menu bar whose items do not all fit.
QIcon extensionIcon(bool vertical) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1E, 0x28, 0x34), 1.5));
    if (vertical) {
        // After the rotation, drawing x runs downward but lands at negative x; the shift of -16
        // brings it back onto the 16-pixel canvas, so the chevrons point down.
        p.rotate(90);
        p.translate(0, -16);
    }
    // Two open arrowheads 5 pixels apart, each from (x,4) out to (x+3.5,8) and back to (x,12).
    for (qreal x : {4.0, 9.0}) {
        p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 3.5, 8), QPointF(x, 12)}));
    }
    p.end();
    return QIcon(picture);
}

}  // namespace

VarnelStyle::VarnelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void VarnelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
    // Sunken or On, so a checked tool button stays drawn as pressed.
    const bool pressed = (option->state & (State_Sunken | State_On)) != 0;
    switch (element) {
        case PE_PanelButtonTool:
            if (onToolBar(widget)) {
                // Flat on the tool bar until the pointer is over it.
                if (hovered || pressed) {
                    roundedFrame(painter, option->rect, kButtonBorder, 1,
                                 pressed ? kButtonPressed : kButtonHover, 3);
                }
            } else {
                roundedFrame(painter, option->rect, kButtonBorder, 1,
                             pressed   ? kButtonPressed
                             : hovered ? kButtonHover
                                       : kButtonFace,
                             3);
            }
            // Returning here keeps Fusion from drawing its own panel as well.
            return;
        case PE_FrameFocusRect:
            // Only tool buttons off tool bars get this ring; it is drawn on the widget's whole
            // rect rather than the option's, and every other focus rect goes to Fusion.
            if (qobject_cast<const QToolButton*>(widget) != nullptr && !onToolBar(widget)) {
                roundedFrame(painter, widget->rect(), kFocusBorder, 2, Qt::NoBrush, 3);
                return;
            }
            break;
        case PE_FrameGroupBox:
            roundedFrame(painter, option->rect, kGroupBorder, 1, Qt::NoBrush, 4);
            return;
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VarnelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control == CC_ToolButton && tool != nullptr && (tool->state & State_HasFocus) &&
        !onToolBar(widget)) {
        // The focus ring goes over the picture, not under it: a picture as large as its button
        // (the height toggle, the studio's tools) would otherwise hide it.
        QStyleOptionToolButton unfocused = *tool;
        // Without the focus state Fusion draws no focus of its own under the picture.
        unfocused.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
        QStyleOptionFocusRect ring;
        // Only the base part of the option is copied: its state and palette carry over to the
        // ring.
        ring.QStyleOption::operator=(*tool);
        drawPrimitive(PE_FrameFocusRect, &ring, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize VarnelStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
    // Every tool button grows 5 pixels each way: a 16 by 16 picture gives a 21 by 21 button.
    if (type == CT_ToolButton) {
        // A one-pixel frame and a little room around the picture.
        return size + QSize(5, 5);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QIcon VarnelStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    // Asked for by every tool bar and menu bar as it is made; the theme lookup the style would
    // do for them reads the desktop's icon themes, which costs more than the window's start.
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        // Made once, on first use, and returned to every later caller.
        static const QIcon horizontal = extensionIcon(false);
        return horizontal;
    }
    if (icon == SP_ToolBarVerticalExtensionButton) {
        static const QIcon vertical = extensionIcon(true);
        return vertical;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void applyVarnelStyle() {
    // Style first, palette after: setting the application style resets the palette, and the
    // application takes ownership of the style.
    QApplication::setStyle(new VarnelStyle);
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xE9, 0xEE, 0xF3));
    p.setColor(QPalette::WindowText, QColor(0x1E, 0x28, 0x34));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF3, 0xF6, 0xF9));
    p.setColor(QPalette::Text, QColor(0x10, 0x18, 0x20));
    p.setColor(QPalette::Button, QColor(0xDD, 0xE5, 0xEE));
    p.setColor(QPalette::ButtonText, QColor(0x1E, 0x28, 0x34));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x6F, 0xA8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFB, 0xE6));
    p.setColor(QPalette::ToolTipText, QColor(0x1E, 0x28, 0x34));
    // Disabled text, button text and window text share one grey; the other groups keep the colours
    // set above.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x98, 0xA0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x98, 0xA0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x98, 0xA0));
    QApplication::setPalette(p);
}
