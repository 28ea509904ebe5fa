#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace varnel::ui {

// A label at a fixed place; w < 0: as wide as its text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1,
                  int h = 18);

// A push button at a fixed place, reached with Tab and pressed with Enter as with Space.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h = 22);

}  // namespace varnel::ui
