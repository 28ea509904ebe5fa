#pragma once

#include <QObject>

#include "common/language.h"

class BadgeDocument;
class QComboBox;
class QGroupBox;
class QWidget;

// The "Windows Version" box of the expanded band: it shows the edition the document's texts are
// held in, and tells when a person picked one.
class EditionBox : public QObject {
    Q_OBJECT

  public:
    EditionBox(QWidget* band, const BadgeDocument& document);

    QGroupBox* group() const { return group_; }
    QComboBox* box() const { return box_; }

    // Shows the document's edition.
    void showEdition();
    // The edition the box shows now is picked, as when the person chose it in the list.
    void pickShown();
    void applyTexts();
    void setLocked(bool locked);

  signals:
    void picked(varnel::Language edition);

  protected:
    // The arrow keys, the wheel and typed letters on the closed box open its list instead of
    // stepping through the editions: each step would be a change of edition of its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const BadgeDocument& document_;
    QGroupBox* group_;
    QComboBox* box_;
};
