#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace varnel::ui {

// The 16 x 16 picture of a tool button, by the button's name.
QIcon toolBarIcon(const QString& buttonName);

// All tool-button pictures side by side, 16 pixels apart: read from the cache file when it
// holds them, else drawn and written there for the next start (nothing is kept when the path
// is empty or cannot be written).
QImage toolBarPictures(const QString& cachePath);

// A pixel picture as an icon that stays sharp at any scale: copies enlarged pixel by pixel for
// twice and three times the scale, so a scaled screen never gets a blurred picture.
QIcon sharpIcon(const QPixmap& picture);

}  // namespace varnel::ui
