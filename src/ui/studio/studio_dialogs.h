#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <memory>

#include "project/slot_picture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class LedStripView;
namespace varnel {
class LedPainter;
}

// Import of an image already scaled to 16 rows: a threshold slider, an invert box and the
// dithering option, the result shown as LEDs (zoomable) under the file's name before it is
// taken, and where it goes: at the column last clicked or at the end.
class StudioImportDialog : public QDialog {
  public:
    StudioImportDialog(QImage grey, const QString& file, int caretColumn, QWidget* parent);
    ~StudioImportDialog() override;
    const varnel::SlotPicture& result() const { return result_; }
    bool atEnd() const;
    // The preview's LED pitch in pixels.
    int zoom() const;

  private:
    void refresh();
    void setZoom(int pitch);

    QImage grey_;
    varnel::SlotPicture result_;
    std::unique_ptr<varnel::LedPainter> painter_;
    QSlider* threshold_;
    QLabel* thresholdValue_;
    QCheckBox* invert_;
    QCheckBox* dither_;
    QRadioButton* atCaret_;
    QRadioButton* atEnd_;
    QScrollArea* area_;
    LedStripView* preview_;
};

// Text written in an installed font, fitted to the 16 rows, shown as LEDs before it goes in at
// the caret or at the end.
class StudioTextDialog : public QDialog {
  public:
    StudioTextDialog(int caretColumn, QWidget* parent);
    ~StudioTextDialog() override;
    const varnel::SlotPicture& result() const { return result_; }
    bool atEnd() const;

  private:
    void refresh();

    varnel::SlotPicture result_;
    std::unique_ptr<varnel::LedPainter> painter_;
    QLineEdit* text_;
    QComboBox* font_;
    QComboBox* rows_;
    QCheckBox* bold_;
    QRadioButton* atCaret_;
    QRadioButton* atEnd_;
    LedStripView* preview_;
    QLabel* error_;
    QPushButton* ok_;
};
