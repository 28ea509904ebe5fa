/*
 * Builds the Install menu window with a fixed size, a headline label and three buttons, and fills
 * it on its first show. FormShow reads system/Install.dat and system/Font.ini under the launcher
 * folder, decodes each text through the font record's character set and stores the two program
 * paths. Button1 and Button2 start those programs detached, Button3 closes the window, and a
 * double-click on the headline reaches Label1DblClick through the event filter. Messages go
 * through messageBox_, which setMessageBox can replace before any of these run.
 */
#include "launcher_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "code_page_text.h"
#include "common/whole_file.h"
#include "install_line_reader.h"
#include "language/display_font.h"

namespace launcher {

namespace {

constexpr int kWindowWidth = 401;
constexpr int kWindowHeight = 280;
constexpr int kHeadlinePixels = 32;
constexpr int kLargestPixelSize = 1000;
const QColor kHeadlineColour(0xFF, 0x00, 0xFF);

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

QPushButton* makeButton(QWidget* parent, const char* name, int top) {
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(48, top, 289, 25);
    return button;
}

// Keeps a font size within 1 to kLargestPixelSize pixels, so 0 or a negative value becomes 1.
int clampPixels(std::int64_t pixels) {
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kLargestPixelSize));
}

// A positive height is the cell height (ascent + descent); Qt sizes fonts by the character
// height, so scale by the ratio the face itself has.
int characterPixelsForCell(const QFont& font, int cellPixels) {
    // Measures the face at the cell size and scales down: if a 20-pixel face has ascent plus
    // descent of 25, it is set to 20 * 20 / 25 = 16 pixels; a face reporting no height keeps the
    // cell size.
    QFont probe(font);
    probe.setPixelSize(cellPixels);
    const QFontMetricsF metrics(probe);
    const qreal cell = metrics.ascent() + metrics.descent();
    if (cell <= 0) {
        return cellPixels;
    }
    return clampPixels(std::llround(cellPixels * cellPixels / cell));
}

}  // namespace

LauncherWindow::LauncherWindow(const QString& launcherFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      folder_(launcherFolder),
      messageBox_(&showMessageBox) {
    // A trailing slash lets data file and program names be appended directly; an empty folder
    // stays empty, leaving those paths relative to the current directory.
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/'))) {
        folder_ += QLatin1Char('/');
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(kWindowWidth, kWindowHeight);

    suiForm1_ = new QWidget(this);
    suiForm1_->setObjectName(QStringLiteral("suiForm1"));
    suiForm1_->setGeometry(1, 0, kWindowWidth - 1, kWindowHeight);

    label1_ = new QLabel(QStringLiteral("Label1"), suiForm1_);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont headline = label1_->font();
    headline.setPixelSize(kHeadlinePixels);
    label1_->setFont(headline);
    QPalette palette = label1_->palette();
    palette.setColor(QPalette::WindowText, kHeadlineColour);
    label1_->setPalette(palette);
    label1_->move(16, 32);
    label1_->adjustSize();
    // A QLabel has no double-click signal, so eventFilter watches it.
    label1_->installEventFilter(this);

    button1_ = makeButton(suiForm1_, "Button1", 88);
    button2_ = makeButton(suiForm1_, "Button2", 128);
    button3_ = makeButton(suiForm1_, "Button3", 168);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(button3_, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void LauncherWindow::setMessageBox(MessageBox messageBox) {
    messageBox_ = std::move(messageBox);
}

void LauncherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow fills the window only once, though showEvent runs on every show.
    if (!formShown_) {
        formShown_ = true;
        FormShow();
    }
}

bool LauncherWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label1_ && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LauncherWindow::FormShow() {
    // The native window exists but is not mapped yet.  A widget that was never moved counts as
    // at (0, 0) already, so move() alone changes nothing and the window manager places the
    // window where it likes; a frame position set on the native window is handed to the window
    // manager as a position the user asked for, which it keeps.
    move(0, 0);
    if (QWindow* native = windowHandle()) {
        native->setFramePosition(QPoint(0, 0));
    }

    // Read without waiting on a FIFO or a device in the file's place.
    constexpr std::size_t kLongestMenu = 64 * 1024;
    const std::optional<varnel::ByteVector> menuBytes = varnel::readWholeFile(
        QFile::encodeName(folder_ + QStringLiteral("system/Install.dat")).toStdString(),
        kLongestMenu);
    // With no menu bytes the launcher ends instead of showing the placeholder texts.
    if (!menuBytes) {
        // Closing from inside the show event would leave the native window up; close once the
        // event loop runs again, which ends the launcher.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    std::istringstream menu(std::string(menuBytes->begin(), menuBytes->end()));
    std::vector<std::string> lines = readInstallLines(menu);
    // Pads a short menu with empty lines, or drops extra ones, to kInstallEntryCount entries
    // before the fixed indexes below read it.
    lines.resize(kInstallEntryCount);

    const std::optional<varnel::DisplayFont> fontRecord = varnel::readDisplayFontRecord(
        QFile::encodeName(folder_ + QStringLiteral("system/Font.ini")).toStdString());
    const bool haveFont = fontRecord.has_value();
    // Without a font record the texts still decode, with the character set of a default
    // DisplayFont, and the widgets keep their current fonts.
    const varnel::DisplayFont font = fontRecord.value_or(varnel::DisplayFont{});

    auto text = [&font](const std::string& bytes) {
        return QString::fromStdU16String(decodeForCharSet(bytes, font.charSet));
    };
    setWindowTitle(text(lines[0]));
    label1_->setText(text(lines[1]));
    button1_->setText(text(lines[2]));
    button2_->setText(text(lines[3]));
    button3_->setText(text(lines[4]));
    programPath1_ = ProgramPath(text(lines[5]));
    programPath2_ = ProgramPath(text(lines[6]));

    if (haveFont && !font.faceName.empty()) {
        ApplyFont(font);
    }
    // Resized after the text and font change so the headline is not clipped.
    label1_->adjustSize();
}

QString LauncherWindow::ProgramPath(const QString& relative) const {
    // Menu files written on Windows separate folders with backslashes.
    QString path = folder_ + relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

void LauncherWindow::ApplyFont(const varnel::DisplayFont& record) {
    QFont font(QString::fromStdU16String(decodeForCharSet(record.faceName, record.charSet)));
    // A negative height is the character height itself, a positive one is a cell height to
    // convert, and zero keeps the face's default size: -14 gives 14 pixels.
    if (record.height < 0) {
        font.setPixelSize(clampPixels(-static_cast<std::int64_t>(record.height)));
    } else if (record.height > 0) {
        font.setPixelSize(characterPixelsForCell(font, clampPixels(record.height)));
    }
    button1_->setFont(font);
    button2_->setFont(font);
    button3_->setFont(font);

    // The headline takes the new face but keeps its own fixed size.
    QFont headline(font);
    headline.setPixelSize(kHeadlinePixels);
    label1_->setFont(headline);
}

void LauncherWindow::Button1Click() {
    StartProgram(programPath1_);
}

void LauncherWindow::Button2Click() {
    StartProgram(programPath2_);
}

void LauncherWindow::Button3Click() {
    close();
}

void LauncherWindow::Label1DblClick() {
    messageBox_(this, QStringLiteral("Intallation Software V10.00.01"));
}

void LauncherWindow::StartProgram(const QString& programPath) {
    const QFileInfo program(programPath);
    // A path that is no regular file is shown as the message, so the user sees what was looked
    // for.
    if (!program.isFile()) {
        messageBox_(this, programPath);
        return;
    }
    const QString folder = program.absolutePath();
    // Both the launcher's current folder and the new program's working folder become the program's
    // own folder, so its relative paths resolve beside it.
    QDir::setCurrent(folder);
    QProcess::startDetached(program.absoluteFilePath(), {}, folder);
}

}  // namespace launcher
