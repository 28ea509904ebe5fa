#pragma once

#include <QObject>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QAction;

// What an action does, for locking a whole kind at once.
enum class ActionGroup : unsigned {
    None = 0,
    ChangesDocument = 1,  // inserts into the texts, replaces the document, opens the studio
    StartsTransfer = 2,   // writes to the badge
};
constexpr ActionGroup operator|(ActionGroup a, ActionGroup b) {
    return static_cast<ActionGroup>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool operator&(ActionGroup a, ActionGroup b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// Every command of the window as one QAction under its own name: a menu item, the tool
// button of the same command and its shortcut share it, so they can never disagree.  Actions
// are kept by the name of each control that shows them ("New1" and "BtnNew" are one), in the
// groups a running transfer locks at once.
class ActionRegistry : public QObject {
  public:
    explicit ActionRegistry(QObject* parent) : QObject(parent) {}

    // Keeps an action under a name, in groups.
    void add(std::string_view name, QAction* action, ActionGroup groups = ActionGroup::None);
    // Another control shows the action of `of` (a tool button the action of its menu item).
    void alias(std::string_view name, std::string_view of);

    // The action of a name; a name that has none ends the program: every caller needs it.
    QAction* action(std::string_view name) const;
    bool has(std::string_view name) const;

    // While locked, the actions of the groups are disabled; unlocked, each is as it was.
    void setLocked(ActionGroup groups, bool locked);

  private:
    struct Kept {
        QAction* action = nullptr;
        ActionGroup groups = ActionGroup::None;
    };
    std::map<std::string, Kept, std::less<>> actions_;
    // The actions a lock disabled, with whether they were enabled before.
    std::vector<std::pair<QAction*, bool>> lockedNow_;
};
