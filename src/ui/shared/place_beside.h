#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a window's frame of `frame` size goes beside the frame of `main` on a screen whose free
// area is `screen`: right of it where that fits, else left of it, else below or above it, else
// on the side with the most room, overlapping as little as can be.  The frame always lies within
// the screen (a frame larger than the screen starts at its top left).  Level with the main
// window's top where it fits.
QRect placeBeside(const QRect& main, QSize frame, const QRect& screen);

// Moves the top-level `window` beside `main` within the free area of `main`'s screen, its size
// cut to that area, and narrowed to the room beside `main` when it can be that narrow.  Before the
// window shows, its frame is taken to be as thick as `main`'s.
void moveBeside(QWidget* window, const QWidget* main);
