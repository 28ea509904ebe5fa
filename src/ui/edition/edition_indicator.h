#pragma once

#include <QObject>

#include "common/language.h"

class BadgeDocument;
class QMenu;
class QStatusBar;
class QToolButton;

// The open document's edition at the right of the status bar, always in sight: the band with
// the "Windows Version" box may be closed.  Its menu offers the six editions; picking one is
// the same deliberate choice as in the box.
class EditionIndicator : public QObject {
    Q_OBJECT

  public:
    EditionIndicator(QStatusBar* bar, const BadgeDocument& document);

    QToolButton* button() const { return button_; }

    void showEdition();
    void applyTexts();
    void setLocked(bool locked);

  signals:
    void picked(varnel::Language edition);

  private:
    const BadgeDocument& document_;
    QToolButton* button_;
    QMenu* menu_;
};
