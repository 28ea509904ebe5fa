/*
 * Keeps four File menu actions in step with the controller's recent list: the actions are looked
 * up by name once, and show() reruns on every recentChanged.
 */
#include "documents/recent_files_menu.h"

#include <QAction>
#include <QFile>

#include "actions/action_registry.h"
#include "documents/documents_controller.h"
#include "files/recent_files.h"

RecentFilesMenu::RecentFilesMenu(ActionRegistry& actions, DocumentsController& documents)
    : QObject(&documents), documents_(documents) {
    // Item i shows entry i of the list, so the order of these names is the order of the menu.
    const char* const names[] = {"I01", "I11", "I21", "I31"};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i] = actions.action(names[i]);
    }
    connect(&documents_, &DocumentsController::recentChanged, this, [this] { show(); });
}

void RecentFilesMenu::show() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QAction* item = items_[i];
        // An empty entry means that place in the list holds nothing, so its item hides.
        const std::string& entry = documents_.recent().entry(static_cast<int>(i));
        if (entry.empty()) {
            item->setVisible(false);
            continue;
        }
        QString caption =
            QFile::decodeName(QByteArray::fromStdString(varnel::recentEntryCaption(entry)));
        // A caption "A&B" then shows as "A&B" instead of making B an access key.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no accelerator letters there
        // Numbered as desktop editors number them, the number its access key.
        item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setToolTip(QFile::decodeName(QByteArray::fromStdString(entry)));
        item->setVisible(true);
    }
}
