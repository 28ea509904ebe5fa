#pragma once

#include <QChar>
#include <QString>

class QMenu;

// The letter a caption's single "&" marks, lower case; a null QChar when it marks none ("&&" is
// a shown "&").
QChar accessKeyOf(const QString& caption);

// Gives every item of a menu (and of its submenus) that has no access key one of its own: the
// first letter of its caption that no other item of the menu uses, or, for a caption without
// such a letter (one in Chinese, Japanese or Korean), a letter in brackets after it, "(&A)",
// as those languages write them.  Keys an item has already stay.
void giveAccessKeys(QMenu* menu);
