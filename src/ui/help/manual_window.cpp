/*
 * Shows manual/README.md from the program folder as Markdown in a top-level window, or, when that
 * file is absent, a plain line in the window's language naming the path looked for. Escape and
 * Ctrl+W close it through actions of the window; applyTexts sets the title and the browser's
 * accessible name.
 */
#include "help/manual_window.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "shared/window_text.h"

std::filesystem::path ManualWindow::manualFile(const std::filesystem::path& programFolder) {
    return programFolder / "manual" / "README.md";
}

ManualWindow::ManualWindow(const std::filesystem::path& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ManualWindow"));
    resize(760, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("ManualText"));
    // Links that leave the manual open outside the window.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    // The path is turned into a QString through Qt's file name decoding, the same one QFile uses.
    const QString file = QFile::decodeName(QByteArray::fromStdString(manualFile(programFolder)));
    if (QFile::exists(file)) {
        // Its pictures are found beside it.
        browser_->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    } else {
        browser_->setPlainText(windowText("help.manual.missing").arg(file));
    }
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* closing = new QAction(this);
        closing->setShortcut(keys);
        // WindowShortcut: the keys work anywhere in this window, also while the browser has focus.
        closing->setShortcutContext(Qt::WindowShortcut);
        connect(closing, &QAction::triggered, this, [this] { close(); });
        addAction(closing);
    }
    applyTexts();
}

void ManualWindow::applyTexts() {
    setWindowTitle(windowText("help.manual.title"));
    browser_->setAccessibleName(windowText("help.manual.title"));
}
