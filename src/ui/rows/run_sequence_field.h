#pragma once

#include <QObject>
#include <string>

class BadgeDocument;
class QEvent;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;
class WindowCaptions;

// The run-sequence field under the rows ("Run Sequence:" and EditRunSeq): a view of the
// document's run sequence that tells when a person typed in it and when the focus left it.
class RunSequenceField : public QObject {
    Q_OBJECT

  public:
    RunSequenceField(QWidget* central, const BadgeDocument& document,
                     const WindowCaptions& captions);

    QLabel* label() const { return label_; }
    QLineEdit* field() const { return field_; }
    // Where the caret stood before the keystroke being taken.
    int caretBefore() const { return caretBefore_; }

    // Shows the document's run sequence when the field shows something else.
    void showRunSequence();
    void applyTexts();
    void applyFont(const QFont& font);
    void setLocked(bool locked);

  signals:
    void edited();
    void left();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    const BadgeDocument& document_;
    const WindowCaptions& captions_;
    QLabel* label_;
    QLineEdit* field_;
    int caretBefore_ = 0;
};
