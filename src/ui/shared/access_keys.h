#pragma once

class QMenu;

// Gives every item of a menu (and of its submenus) that has no access key one of its own: the
// first letter of its caption that no other item of the menu uses, or, for a caption without
// such a letter (one in Chinese, Japanese or Korean), a letter in brackets after it, "(&A)",
// as those languages write them.  Keys an item has already stay.
void giveAccessKeys(QMenu* menu);
