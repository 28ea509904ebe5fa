/*
 * Builds the Language menu once from the list of all languages. Each item is checkable, sits in
 * one exclusive action group and carries its language's index as data; triggering it hands that
 * language to WindowLanguage::choose. applyTexts retitles the menu and ticks the item whose stored
 * index matches the current language, so it has to run after every change for the tick to follow.
 */
#include "window_language/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "language/language_id.h"
#include "shared/window_text.h"
#include "window_language/window_language.h"

LanguageMenu::LanguageMenu(QMenuBar* bar, WindowLanguage& language)
    : QObject(bar), language_(language) {
    menu_ = new QMenu(windowText("language.menu"), bar);
    menu_->setObjectName(QStringLiteral("Language1"));
    auto* group = new QActionGroup(menu_);
    for (varnel::Language each : varnel::kAllLanguages) {
        const varnel::LanguageInfo& info = varnel::languageInfo(each);
        QAction* item = menu_->addAction(QString::fromUtf8(
            info.nativeName.data(), static_cast<qsizetype>(info.nativeName.size())));
        item->setObjectName(
            QStringLiteral("Language_") +
            QString::fromLatin1(info.suffix.data(), static_cast<qsizetype>(info.suffix.size())));
        item->setCheckable(true);
        // applyTexts ticks by comparing this index with languageIndex of the current language,
        // never by the item's text, so both places must use languageIndex.
        item->setData(varnel::languageIndex(each));
        group->addAction(item);
        connect(item, &QAction::triggered, &language_, [this, each] { language_.choose(each); });
    }
}

void LanguageMenu::applyTexts() {
    menu_->setTitle(windowText("language.menu"));
    for (QAction* item : menu_->actions()) {
        item->setChecked(item->data().toInt() == varnel::languageIndex(language_.language()));
    }
}
