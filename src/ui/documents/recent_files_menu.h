#pragma once

#include <QObject>
#include <array>

class ActionRegistry;
class DocumentsController;
class QAction;

// The File menu's four recent documents ("I0" to "I3"): each shows its document's name, the
// whole path as its hint, and is hidden while its place in the list is empty.
class RecentFilesMenu : public QObject {
  public:
    RecentFilesMenu(ActionRegistry& actions, DocumentsController& documents);

    void show();

  private:
    DocumentsController& documents_;
    std::array<QAction*, 4> items_{};
};
