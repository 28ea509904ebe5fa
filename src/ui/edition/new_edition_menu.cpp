/*
 * Adds to the Language menu a submenu whose exclusive group holds a "follow the window" entry and
 * one checkable entry per edition. Each pick writes the choice to ProgramSettings (nullopt meaning
 * follow the window), saves at once and ticks the match. A change of the window's language is
 * stored and saved only when setWindowLanguage reports it changed, then applyTexts relabels; the
 * follow entry names the edition of the current window language.
 */
#include "edition/new_edition_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "documents/program_settings.h"
#include "language/language_id.h"
#include "preview/preview_texts.h"
#include "shared/window_text.h"
#include "window_language/window_language.h"

NewEditionMenu::NewEditionMenu(QMenu* languageMenu, ProgramSettings& settings,
                               WindowLanguage& language)
    : QObject(languageMenu), settings_(settings), language_(language) {
    languageMenu->addSeparator();
    menu_ = languageMenu->addMenu(windowText("edition.new.menu"));
    menu_->setObjectName(QStringLiteral("NewEdition1"));
    auto* group = new QActionGroup(menu_);
    // Shared by all entries: store, save right away, then tick from the settings rather than from
    // the click.
    auto choose = [this](std::optional<varnel::Language> edition) {
        settings_.setNewDocumentEdition(edition);
        settings_.save();
        showChoice();
    };
    // Entries start without text; applyTexts gives them their names.
    followWindow_ = menu_->addAction(QString());
    followWindow_->setObjectName(QStringLiteral("NewEditionWindow"));
    followWindow_->setCheckable(true);
    group->addAction(followWindow_);
    connect(followWindow_, &QAction::triggered, this, [choose] { choose(std::nullopt); });
    menu_->addSeparator();
    for (varnel::Language each : varnel::kAllLanguages) {
        QAction* item = menu_->addAction(QString());
        item->setCheckable(true);
        item->setData(varnel::languageIndex(each));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [choose, each] { choose(each); });
    }
    connect(&language_, &WindowLanguage::changed, this, [this] {
        if (settings_.setWindowLanguage(language_.language())) {
            settings_.save();
        }
        applyTexts();
    });
}

void NewEditionMenu::applyTexts() {
    menu_->setTitle(windowText("edition.new.menu"));
    // The window's languages and the editions are the same six.
    followWindow_->setText(windowText("edition.new.window").arg(editionName(language_.language())));
    for (QAction* item : menu_->actions()) {
        // Separators are actions too but not checkable, so isCheckable leaves them out along with
        // the follow entry.
        if (item != followWindow_ && item->isCheckable()) {
            item->setText(editionName(varnel::languageOrFallback(item->data().toInt())));
        }
    }
    showChoice();
}

void NewEditionMenu::showChoice() {
    // The exclusive group unticks every edition entry once the follow entry is ticked.
    if (settings_.newDocumentsFollowWindow()) {
        followWindow_->setChecked(true);
        return;
    }
    // Matches by the index kept on each entry, the same index the constructor stored.
    const int chosen = varnel::languageIndex(settings_.newDocumentEdition());
    for (QAction* item : menu_->actions()) {
        if (item != followWindow_ && item->isCheckable() && item->data().toInt() == chosen) {
            item->setChecked(true);
        }
    }
}
