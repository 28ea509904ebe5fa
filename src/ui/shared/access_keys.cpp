#include "shared/access_keys.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QVariant>

namespace {

// A letter a keyboard layout of the window's languages types with Alt: Latin, Greek, Cyrillic
// and the digits, not the characters an input method composes.
bool typable(QChar c) {
    return c.isLetterOrNumber() && c.unicode() < 0x0530;
}

// An item keyed here before, whose caption nobody has set since, goes back to its own caption:
// the keys are handed out again over the captions of now.
constexpr const char* kKeyed = "varnelKeyedCaption";
constexpr const char* kUnkeyed = "varnelUnkeyedCaption";

void takeBackKeys(const QList<QAction*>& items) {
    for (QAction* item : items) {
        const QVariant keyed = item->property(kKeyed);
        if (keyed.isValid() && keyed.toString() == item->text()) {
            item->setText(item->property(kUnkeyed).toString());
        }
        item->setProperty(kKeyed, QVariant());
        item->setProperty(kUnkeyed, QVariant());
    }
}

}  // namespace

QChar accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return caption[i + 1].toLower();
        }
    }
    return {};
}

void giveAccessKeys(QMenu* menu) {
    const QList<QAction*> items = menu->actions();
    takeBackKeys(items);
    QSet<QChar> used;
    for (const QAction* item : items) {
        if (const QChar key = accessKeyOf(item->text()); !key.isNull()) {
            used.insert(key);
        }
    }
    for (QAction* item : items) {
        if (item->isSeparator()) {
            continue;
        }
        if (QMenu* sub = item->menu()) {
            giveAccessKeys(sub);
        }
        const QString caption = item->text();
        if (caption.isEmpty() || !accessKeyOf(caption).isNull()) {
            continue;
        }
        QString keyed;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar c = caption[i];
            if (c == QLatin1Char('&')) {
                ++i;  // "&&" is a shown "&"
                continue;
            }
            if (typable(c) && !used.contains(c.toLower())) {
                keyed = caption.left(i) + QLatin1Char('&') + caption.mid(i);
                used.insert(c.toLower());
                break;
            }
        }
        if (keyed.isEmpty()) {
            for (char c = 'A'; c <= 'Z' && keyed.isEmpty(); ++c) {
                const QChar letter = QLatin1Char(c);
                if (!used.contains(letter.toLower())) {
                    keyed = caption + QStringLiteral("(&") + letter + QLatin1Char(')');
                    used.insert(letter.toLower());
                }
            }
        }
        if (!keyed.isEmpty()) {
            item->setText(keyed);
            item->setProperty(kKeyed, keyed);
            item->setProperty(kUnkeyed, caption);
        }
    }
}
