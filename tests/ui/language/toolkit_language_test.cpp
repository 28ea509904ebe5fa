// The boxes the editor asks with speak the window's language: the toolkit's own buttons and the
// answers the editor adds.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "qt_user_prompt.h"
#include "support/when_modal.h"
#include "window_text.h"

class ToolkitLanguageTest : public QObject {
    Q_OBJECT

    static QStringList saveQuestionButtons(varnel::Language language) {
        setWindowTextLanguage(VARNEL_PROGRAM_DIR, language);
        QStringList seen;
        QWidget parent;
        varnel::testing::whenModal(&parent, [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                seen.append(button->text().remove(QLatin1Char('&')));
            }
            box->reject();
        });
        QtUserPrompt prompt(&parent);
        prompt.askToSave(" Save file ? ");
        seen.sort();
        return seen;
    }

  private slots:
    void saveQuestionAnswersInTheWindowLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English") << int(varnel::Language::English)
                                 << QStringList{"Cancel", "Don't Save", "Save"};
        QTest::newRow("Russian") << int(varnel::Language::Russian)
                                 << QStringList{"Не сохранять", "Отмена", "Сохранить"};
        QTest::newRow("Japanese") << int(varnel::Language::Japanese)
                                  << QStringList{"キャンセル", "保存", "保存しない(N)"};
    }
    void saveQuestionAnswersInTheWindowLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, buttons);
        buttons.sort();
        QCOMPARE(saveQuestionButtons(static_cast<varnel::Language>(language)), buttons);
    }

    void cleanupTestCase() { setWindowTextLanguage(VARNEL_PROGRAM_DIR, varnel::Language::English); }
};

QTEST_MAIN(ToolkitLanguageTest)
#include "toolkit_language_test.moc"
