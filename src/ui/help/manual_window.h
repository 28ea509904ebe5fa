#pragma once

#include <QWidget>
#include <filesystem>

class QTextBrowser;

// The manual, as the program folder carries it (manual/README.md and its pictures), in a window
// of its own beside the editor; Escape and Ctrl+W close it.
class ManualWindow : public QWidget {
  public:
    ManualWindow(const std::filesystem::path& programFolder, QWidget* parent);

    // The manual's file; it may be missing from a folder put together by hand.
    static std::filesystem::path manualFile(const std::filesystem::path& programFolder);

    QTextBrowser* browser() const { return browser_; }
    void applyTexts();

  private:
    QTextBrowser* browser_;
};
