#pragma once

#include <QString>
#include <functional>

#include "project/slot_picture.h"

// What the picture studio needs of the window it edits a slot for, and nothing more: the slot's
// picture now, a way to make one step of its history and to undo and redo its own steps, a way to
// keep the steps for Take and a way back for Cancel, and what the other messages take of the
// badge.
struct StudioHook {
    // The slot's picture now (no columns when it holds none).
    std::function<varnel::SlotPicture()> current;
    // One step: the slot's picture becomes `picture`; `step` names the step for Undo.
    std::function<void(const varnel::SlotPicture& picture, const QString& step)> change;
    // Take: the steps stay as they are.
    std::function<void()> keep;
    // Cancel or closing without taking: the slot goes back to what it held when the studio
    // opened (or last changed elsewhere), as if the studio had never been there.
    std::function<void()> revert;
    // Undo and Redo of the studio's own steps in the document's history, and the names of the
    // steps they would act on: empty when the next step there is not one of the studio's.
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<QString()> undoName;
    std::function<QString()> redoName;
    // The bitmap cells the other messages of the send sequence take.
    std::function<int()> otherCells;
};
