#pragma once

#include <QString>
#include <QWidget>

#include "common/language.h"
#include "preview/capacity.h"
#include "project/badge_project.h"

class QLabel;

// The capacity meter of the main window: the bitmap cells all messages take of the badge's 912,
// the header bytes the message with the caret takes of its 251, and, in red, the message Send
// would refuse, or, in amber, a message the badge does not show to its end or messages the run
// sequence leaves out.  Its texts are in the window's language; `language` is the edition the
// texts are held in.
class CapacityMeter : public QWidget {
  public:
    explicit CapacityMeter(QWidget* parent);

    // Measures again; cheap enough for every keystroke.  caretSlot: the message the caret is
    // in (1..6), or 0.
    void refresh(const varnel::BadgeProject& project, varnel::Language language,
                 const varnel::RunLetters& letters, int caretSlot);

    const varnel::CapacityReport& report() const { return report_; }

  private:
    void show(QLabel* label, const QString& text, const QString& colour, const QString& tip);
    void showWarning(const varnel::BadgeProject& project, varnel::Language language);

    varnel::CapacityReport report_;
    QLabel* cells_;
    QLabel* header_;
    QLabel* warning_;
};
