#pragma once

#include <QString>

// Where the dialogs that open a picture start: `lastFolder` (where a picture was last opened
// from in this window) while it is there, else the user's pictures folder (XDG), else the home
// folder; never the program's folder.
QString pictureStartFolder(const QString& lastFolder);
