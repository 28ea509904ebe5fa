/*
 * Keeps the window's QActions by control name, each with the groups it belongs to. alias copies an
 * existing entry under a second name. setLocked disables every action of the given groups and, on
 * unlock, gives each back the enabled state it had.
 */
#include "actions/action_registry.h"

#include <QAction>
#include <QtGlobal>

void ActionRegistry::add(std::string_view name, QAction* action, ActionGroup groups) {
    actions_[std::string(name)] = {action, groups};
}

void ActionRegistry::alias(std::string_view name, std::string_view of) {
    // An unknown `of` is ignored. The entry is copied as it is now, so a later add under `of`
    // leaves the alias unchanged.
    const auto found = actions_.find(of);
    if (found != actions_.end()) {
        actions_[std::string(name)] = found->second;
    }
}

bool ActionRegistry::has(std::string_view name) const {
    return actions_.find(name) != actions_.end();
}

QAction* ActionRegistry::action(std::string_view name) const {
    const auto found = actions_.find(name);
    if (found == actions_.end()) {
        qFatal("no action named %.*s", static_cast<int>(name.size()), name.data());
    }
    return found->second.action;
}

void ActionRegistry::setLocked(ActionGroup groups, bool locked) {
    if (locked) {
        // While a lock is held, another lock is ignored whatever its groups. Unlocking ignores
        // `groups` and restores all locked actions.
        if (!lockedNow_.empty()) {
            return;
        }
        for (const auto& [name, kept] : actions_) {
            if (!(kept.groups & groups)) {
                continue;
            }
            // An action under several names is locked once.
            bool seen = false;
            for (const auto& [action, was] : lockedNow_) {
                seen = seen || action == kept.action;
            }
            if (!seen) {
                lockedNow_.emplace_back(kept.action, kept.action->isEnabled());
                kept.action->setEnabled(false);
            }
        }
        return;
    }
    for (const auto& [action, was] : lockedNow_) {
        action->setEnabled(was);
    }
    lockedNow_.clear();
}
