// The message rows as a view of the document: each row shows its own slot as soon as the
// document says it changed, and what a person does to a row is reported with that row's slot.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "document/badge_document.h"
#include "files/settings_folder.h"
#include "rows/message_rows.h"
#include "shared/button_pictures.h"
#include "support/recording_prompt.h"
#include "window_language/window_captions.h"

namespace {

// The rows on a sheet of their own, over a document.
struct RowsOnASheet {
    QTemporaryDir folder;
    varnel::SettingsFolder settings = varnel::SettingsFolder::portable(folder.path().toStdString());
    varnel::RecordingPrompt prompt;
    ButtonPictures pictures{settings, prompt, nullptr};
    WindowCaptions captions;
    QWidget central;
    BadgeDocument document;
    MessageRows rows{&central, document, pictures, captions};
};

}  // namespace

class MessageRowsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachRowShowsItsOwnSlot() {
        RowsOnASheet sheet;
        BadgeDocument& document = sheet.document;
        MessageRows& rows = sheet.rows;
        for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
            document.replaceText(slot, std::u16string(static_cast<std::size_t>(slot), u'x'),
                                 QStringLiteral("fill"));
        }
        varnel::SlotPicture picture(40, 16);
        picture.set(3, 3, varnel::SlotPicture::kLit);
        document.loadPicture(8, picture);
        document.setSlotEnabled(5, false);
        document.stepSpeed(6);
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
        // The speed button names the value of its own row only.
        QVERIFY(rows.speedButton(6)->toolTip() != rows.speedButton(5)->toolTip());

        // A new project shows whole, the switches too.
        document.replace(varnel::BadgeProject(), std::nullopt);
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            QCOMPARE(rows.counter(slot)->text(), QStringLiteral("0"));
            QVERIFY(rows.enableBox(slot)->isChecked());
        }
        QCOMPARE(rows.speedButton(6)->toolTip(), rows.speedButton(5)->toolTip());
    }

    // The list of a speed or action marks the current value plainly and the keyboard starts
    // there: one Down goes to the next value in the list.
    void theValueListStartsAtTheCurrentValue() {
        RowsOnASheet s;
        s.central.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.central));
        s.document.setSpeed(1, 2);
        QSignalSpy chosen(&s.rows, &MessageRows::speedChosen);
        bool marked = false;
        std::function<void()> answer = [&] {
            auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (list == nullptr) {
                QTimer::singleShot(10, &s.central, answer);
                return;
            }
            QAction* active = list->activeAction();
            marked = active != nullptr && active->isChecked() && active->font().bold();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        };
        QTimer::singleShot(0, &s.central, answer);
        QTest::keyClick(s.rows.speedButton(1), Qt::Key_F4);
        QVERIFY(marked);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toInt(), 1);
        QCOMPARE(chosen[0][1].value<std::uint8_t>(), std::uint8_t{1});  // the one after speed 2
    }

    void whatAPersonDoesIsToldWithTheRowsSlot() {
        RowsOnASheet sheet;
        MessageRows& rows = sheet.rows;
        sheet.central.show();
        QSignalSpy speed(&rows, &MessageRows::speedClicked);
        QSignalSpy action(&rows, &MessageRows::actionClicked);
        QSignalSpy enable(&rows, &MessageRows::enableClicked);
        QSignalSpy load(&rows, &MessageRows::loadClicked);
        QSignalSpy remove(&rows, &MessageRows::deleteClicked);
        QSignalSpy typed(&rows, &MessageRows::textEdited);
        QSignalSpy turned(&rows, &MessageRows::speedChosen);
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            rows.speedButton(slot)->click();
            rows.actionButton(slot)->click();
            rows.enableBox(slot)->click();
            QCOMPARE(speed.takeFirst().at(0).toInt(), slot);
            QCOMPARE(action.takeFirst().at(0).toInt(), slot);
            QCOMPARE(enable.takeFirst().at(0).toInt(), slot);
        }
        for (int slot : {7, 8}) {
            rows.loadButton(slot)->click();
            rows.deleteButton(slot)->click();
            QCOMPARE(load.takeFirst().at(0).toInt(), slot);
            QCOMPARE(remove.takeFirst().at(0).toInt(), slot);
        }
        QTest::keyClicks(rows.edit(4), QStringLiteral("a"));
        QCOMPARE(typed.size(), 1);
        QCOMPARE(typed.takeFirst().at(0).toInt(), 4);
        // Up on a speed button turns to the next value of that row's speed (5 round to 1).
        QTest::keyClick(rows.speedButton(3), Qt::Key_Up);
        QCOMPARE(turned.size(), 1);
        QCOMPARE(turned.first().at(0).toInt(), 3);
        QCOMPARE(turned.first().at(1).value<std::uint8_t>(), std::uint8_t{0});

        // While a transfer runs, a row takes nothing from the keyboard or the mouse; afterwards
        // it does again.
        rows.setLocked(true);
        QTest::keyClicks(rows.edit(2), QStringLiteral("b"));
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            QTest::mouseClick(rows.speedButton(slot), Qt::LeftButton);
            QTest::mouseClick(rows.actionButton(slot), Qt::LeftButton);
            QTest::mouseClick(rows.enableBox(slot), Qt::LeftButton);
        }
        for (int slot : {7, 8}) {
            QTest::mouseClick(rows.loadButton(slot), Qt::LeftButton);
            QTest::mouseClick(rows.deleteButton(slot), Qt::LeftButton);
        }
        QTest::keyClick(rows.speedButton(3), Qt::Key_Up);
        QCOMPARE(typed.size() + speed.size() + action.size() + enable.size() + load.size() +
                     remove.size() + turned.size(),
                 qsizetype{1});
        rows.setLocked(false);
        QTest::keyClicks(rows.edit(2), QStringLiteral("b"));
        QTest::mouseClick(rows.deleteButton(8), Qt::LeftButton);
        QCOMPARE(typed.size(), 1);
        QCOMPARE(remove.size(), 1);
    }
};

QTEST_MAIN(MessageRowsTest)
#include "message_rows_test.moc"
