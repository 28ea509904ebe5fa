#pragma once

#include <QComboBox>

namespace varnel::testing {

// Chooses an item of a list box as a person does: the box shows it and tells that it was
// chosen (a program setting the box's index is no choice of the person's).
inline void pickItem(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace varnel::testing
