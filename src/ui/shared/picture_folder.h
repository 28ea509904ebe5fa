#pragma once

#include <QString>

// Where the dialogs that open a picture start: the folder a picture was last opened from in this
// run, else the user's pictures folder (XDG), else the home folder; never the program's folder.
QString pictureStartFolder();
// A picture was opened from this file: its folder is where the next dialog starts.
void rememberPictureFolder(const QString& file);
