/*
 * Builds labels and push buttons at fixed pixel positions under a parent, each with an object name
 * read as Latin-1.
 */
#include "shared/captioned_controls.h"

#include <QLabel>
#include <QPushButton>

namespace varnel::ui {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                  int h) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // A negative width takes the text's own width plus four pixels: text measuring 60 pixels gives
    // a 64-pixel label.
    if (w < 0) {
        w = label->sizeHint().width() + 4;
    }
    label->setGeometry(x, y, w, h);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
    return button;
}

}  // namespace varnel::ui
