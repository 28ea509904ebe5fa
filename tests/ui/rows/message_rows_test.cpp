// The message rows as a view of the document: each row shows its own slot, and what a person
// does to a row is reported with that row's slot.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "document/badge_document.h"
#include "rows/message_rows.h"

class MessageRowsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachRowShowsItsOwnSlot() {
        QWidget central;
        BadgeDocument document;
        MessageRows rows(&central, document);
        for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
            document.replaceText(slot, std::u16string(static_cast<std::size_t>(slot), u'x'),
                                 QStringLiteral("fill"));
            rows.showText(slot);
        }
        varnel::SlotPicture picture(40, 16);
        picture.set(3, 3, varnel::SlotPicture::kLit);
        document.loadPicture(8, picture);
        document.setSlotEnabled(5, false);
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            rows.showEnabled(slot);
            if (slot > varnel::kTextSlotCount) {
                rows.showPicture(slot);
            }
        }
        for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
            QCOMPARE(rows.edit(slot)->text().size(), slot);
            QCOMPARE(rows.counter(slot)->text(), QString::number(document.counter(slot)));
            // The caret stands where showing the text left it, at its end.
            QCOMPARE(rows.caretBefore(slot), slot);
        }
        QCOMPARE(rows.enableBox(5)->isChecked(), false);
        QCOMPARE(rows.enableBox(4)->isChecked(), true);
        QCOMPARE(rows.picture(8)->width(), 40);
        QCOMPARE(rows.picture(7)->width(), 0);
        QVERIFY(rows.placeholder(8)->isHidden());
        QVERIFY(!rows.placeholder(7)->isHidden());
        QCOMPARE(rows.counter(8)->text(), QString::number(document.counter(8)));
    }

    void whatAPersonDoesIsToldWithTheRowsSlot() {
        QWidget central;
        BadgeDocument document;
        MessageRows rows(&central, document);
        central.show();
        QSignalSpy speed(&rows, &MessageRows::speedClicked);
        QSignalSpy action(&rows, &MessageRows::actionClicked);
        QSignalSpy enable(&rows, &MessageRows::enableClicked);
        QSignalSpy load(&rows, &MessageRows::loadClicked);
        QSignalSpy remove(&rows, &MessageRows::deleteClicked);
        QSignalSpy typed(&rows, &MessageRows::textEdited);
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            rows.speedButton(slot)->click();
            rows.actionButton(slot)->click();
            rows.enableBox(slot)->click();
            QCOMPARE(speed.takeFirst().at(0).toInt(), slot);
            QCOMPARE(action.takeFirst().at(0).toInt(), slot);
            QCOMPARE(enable.takeFirst().at(0).toInt(), slot);
        }
        for (const char* name : {"Button2", "Button3"}) {
            central.findChild<QPushButton*>(QLatin1String(name))->click();
        }
        for (const char* name : {"suiButton3", "suiButton2"}) {
            central.findChild<QPushButton*>(QLatin1String(name))->click();
        }
        QCOMPARE(load.takeFirst().at(0).toInt(), 7);
        QCOMPARE(load.takeFirst().at(0).toInt(), 8);
        QCOMPARE(remove.takeFirst().at(0).toInt(), 7);
        QCOMPARE(remove.takeFirst().at(0).toInt(), 8);
        QTest::keyClicks(rows.edit(4), QStringLiteral("a"));
        QCOMPARE(typed.size(), 1);
        QCOMPARE(typed.takeFirst().at(0).toInt(), 4);

        // While a transfer runs, no control of a row takes anything; afterwards all do again.
        const QList<QWidget*> controls =
            central.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        rows.setLocked(true);
        int locked = 0;
        for (QWidget* control : controls) {
            if (qobject_cast<QLabel*>(control) == nullptr &&
                control->objectName() != QLatin1String("Panel7") &&
                control->objectName() != QLatin1String("Panel8")) {
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
                ++locked;
            }
        }
        QCOMPARE(locked, 6 + 2 + 2 + 3 * 8);
        rows.setLocked(false);
        for (QWidget* control : controls) {
            if (control->objectName() != QLatin1String("Panel7") &&
                control->objectName() != QLatin1String("Panel8")) {
                QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
            }
        }
    }
};

QTEST_MAIN(MessageRowsTest)
#include "message_rows_test.moc"
