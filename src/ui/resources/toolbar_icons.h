#pragma once

#include <QIcon>
#include <QString>

namespace varnel::ui {

// The 16 x 16 picture of a tool button, by the button's name.
QIcon toolBarIcon(const QString& buttonName);

// A pixel picture as an icon that stays sharp at any scale: copies enlarged pixel by pixel for
// twice and three times the scale, so a scaled screen never gets a blurred picture.
QIcon sharpIcon(const QPixmap& picture);

}  // namespace varnel::ui
