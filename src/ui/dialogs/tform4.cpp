/*
 * A character-map dialog: a grid of code-page characters for a language, a scroll bar choosing the
 * page, and a read-only field showing the page's address. Clicks and keys on the map arrive
 * through eventFilter. They move a cursor cell, and pick records a code and hands it to take_.
 * DrawCharMap redraws the whole pixmap and updates the screen-reader text, the address and the
 * scroll bar's enabled state. It runs after every cursor, page, focus or language change.
 */
#include "dialogs/tform4.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "codec/code_page_codec.h"
#include "language/char_map.h"
#include "shared/window_text.h"

namespace {

constexpr int kMapPixels = 257;

// What a cell shows: its bytes read in the code page, without control characters and without
// the private-use characters of the user-defined areas (fonts draw unrelated glyphs there);
// bytes that form no character appear as the replacement character.
QString cellText(varnel::Language language, unsigned int code) {
    const std::string bytes = varnel::charMapCodeBytes(language, static_cast<std::uint16_t>(code));
    QString text =
        QString::fromStdU16String(varnel::CodePageCodec::forLanguage(language).toUtf16(bytes));
    // An empty result leaves the cell blank in the map.
    text.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_PrivateUse;
    });
    return text;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Windows Char Set"));
    setFixedSize(301, 371);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(16, 31, 257, 258);

    image1_ = new QLabel(panel);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 0, kMapPixels, kMapPixels);
    image1_->setCursor(Qt::PointingHandCursor);
    image1_->setFocusPolicy(Qt::StrongFocus);
    // Mouse, focus and key events of the map go to eventFilter.
    image1_->installEventFilter(this);

    scrollBar1_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar1_->setObjectName(QStringLiteral("ScrollBar1"));
    scrollBar1_->setGeometry(16, 304, 129, 17);
    scrollBar1_->setRange(varnel::kCharMapFirstPage, varnel::kCharMapLastPage);
    scrollBar1_->setValue(0);
    scrollBar1_->setSingleStep(1);
    scrollBar1_->setPageStep(2);
    // Every page change, from the bar, the page keys or moveCursor, redraws the map.
    connect(scrollBar1_, &QScrollBar::valueChanged, this, [this] { suitempScrollBar1Change(); });

    addressLabel_ = new QLabel(QStringLiteral("Address:"), this);
    auto* label = addressLabel_;
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(168, 305, 54, 17);

    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(224, 302, 49, 22);
    edit1_->setReadOnly(true);
    // Skipped by Tab, so focus passes only between the map and Close.
    edit1_->setFocusPolicy(Qt::NoFocus);

    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setGeometry(198, 336, 75, 24);
    // Close does not become the dialog's default button when it has focus.
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, [this] { accept(); });
    setTabOrder(image1_, close_);
}

void TForm4::pick(unsigned int code) {
    pickedCode_ = code;
    // The code is recorded even when no take_ callback is set.
    if (take_) {
        take_(code);
    }
}

void TForm4::moveCursor(int rows, int columns) {
    int row = cursorRow_ + rows;
    int column = cursorColumn_ + columns;
    // Past the first or last column the row goes on in the next or previous one; past the top or
    // bottom row the page turns.
    if (column < 0) {
        // At column 0 of row 3, Left gives the last column of row 2.
        column = varnel::kCharMapCells - 1;
        --row;
    } else if (column >= varnel::kCharMapCells) {
        column = 0;
        ++row;
    }
    if (row < 0 || row >= varnel::kCharMapCells) {
        // Turning the page is refused when the bar is disabled or the page would leave its range.
        // The cursor then stays where it was.
        const int page = scrollBar1_->value() + (row < 0 ? -1 : 1);
        if (!scrollBar1_->isEnabled() || page < scrollBar1_->minimum() ||
            page > scrollBar1_->maximum()) {
            return;
        }
        row = row < 0 ? varnel::kCharMapCells - 1 : 0;
        // The cursor is stored before setValue, because valueChanged redraws the map with it.
        cursorRow_ = row;
        cursorColumn_ = column;
        scrollBar1_->setValue(page);  // redraws
        return;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    DrawCharMap();
}

void TForm4::describeCursor() {
    // What a screen reader says of the map: the character the arrow keys are on.
    const unsigned int code =
        varnel::charMapCellCode(language_, scrollBar1_->value(), cursorRow_, cursorColumn_);
    const QString shown = cellText(language_, code);
    image1_->setAccessibleName(windowText("charset.map"));
    // The code is shown as four upper-case hex digits, so 0xA4 reads "00A4"; a blank cell is named
    // by charset.blank.
    image1_->setAccessibleDescription(
        windowText("charset.cell")
            .arg(shown.isEmpty() ? windowText("charset.blank") : shown,
                 QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
}

void TForm4::setLanguage(varnel::Language language) {
    // A hidden dialog is not redrawn here; showEvent draws it in the current language.
    if (language != language_) {
        language_ = language;
        if (isVisible()) {
            DrawCharMap();
        }
    }
}

void TForm4::DrawCharMap() {
    const int page = scrollBar1_->value();
    QPixmap map(kMapPixels, kMapPixels);
    map.fill(Qt::white);
    QPainter painter(&map);
    painter.setPen(QColor(255, 0, 0));
    // The grid lines lie at every multiple of kCharMapCellPixels, up to the pixmap's last pixel.
    for (int i = 0; i <= 16; ++i) {
        const int at = i * varnel::kCharMapCellPixels;
        painter.drawLine(at, 0, at, kMapPixels - 1);
        painter.drawLine(0, at, kMapPixels - 1, at);
    }
    painter.setPen(Qt::blue);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    for (int row = 0; row < varnel::kCharMapCells; ++row) {
        for (int column = 0; column < varnel::kCharMapCells; ++column) {
            const QString text =
                cellText(language_, varnel::charMapCellCode(language_, page, row, column));
            if (text.isEmpty()) {
                continue;
            }
            const QRect cell(16 * column + 1, 16 * row + 1, 15, 15);
            // The clip keeps a wide glyph inside the cell's 15 × 15 interior, off the grid lines.
            painter.setClipRect(cell);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    // The cell the arrow keys are on, framed while the map has the keyboard.
    painter.setClipping(false);
    if (image1_->hasFocus()) {
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(QPen(QColor(0, 0, 0), 2));
        painter.drawRect(16 * cursorColumn_ + 1, 16 * cursorRow_ + 1, 15, 15);
    }
    painter.end();
    image1_->setPixmap(map);
    describeCursor();
    edit1_->setText(QString::fromStdString(varnel::charMapAddressText(language_, page)));
    // The upper half of a single-byte code page is one page: nothing to scroll to.
    scrollBar1_->setEnabled(!varnel::charMapShowsSingleBytes(language_));
}

void TForm4::suitempScrollBar1Change() {
    DrawCharMap();
}

void TForm4::Image1MouseDown(Qt::MouseButton, int x, int y) {
    // The click's pixel gives the cursor cell, clamped so a click on the last grid line stays in
    // the last cell.
    cursorColumn_ = std::clamp(x / varnel::kCharMapCellPixels, 0, varnel::kCharMapCells - 1);
    cursorRow_ = std::clamp(y / varnel::kCharMapCellPixels, 0, varnel::kCharMapCells - 1);
    image1_->setFocus();
    DrawCharMap();
    // The picked code comes from the raw click position, after the cursor has moved to its cell.
    pick(varnel::charMapCodeAt(language_, scrollBar1_->value(), x, y));
}

void TForm4::showEvent(QShowEvent* e) {
    // In the window's language as it is now.
    setWindowTitle(windowText("charset.title"));
    addressLabel_->setText(windowText("charset.address"));
    close_->setText(windowText("charset.close"));
    QDialog::showEvent(e);
    // The map takes the keyboard when the dialog opens, so the cursor frame shows at once.
    image1_->setFocus();
    DrawCharMap();
}

bool TForm4::eventFilter(QObject* watched, QEvent* e) {
    if (watched == image1_ && e->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QPoint at = mouse->position().toPoint();
        Image1MouseDown(mouse->button(), at.x(), at.y());
        return true;
    }
    // Focus changes redraw the map to show or hide the cursor frame; the event still goes on to
    // its usual handling.
    if (watched == image1_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        DrawCharMap();
    }
    if (watched == image1_ && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Left:
                moveCursor(0, -1);
                return true;
            case Qt::Key_Right:
                moveCursor(0, 1);
                return true;
            case Qt::Key_Up:
                moveCursor(-1, 0);
                return true;
            case Qt::Key_Down:
                moveCursor(1, 0);
                return true;
            // QScrollBar keeps the value within its range, so at the first or last page nothing
            // changes.
            case Qt::Key_PageUp:
                scrollBar1_->setValue(scrollBar1_->value() - 1);
                return true;
            case Qt::Key_PageDown:
                scrollBar1_->setValue(scrollBar1_->value() + 1);
                return true;
            // These keys pick the cell under the cursor, as a click on it does.
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                pick(varnel::charMapCellCode(language_, scrollBar1_->value(), cursorRow_,
                                             cursorColumn_));
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, e);
}
