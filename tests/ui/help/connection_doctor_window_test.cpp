// Help > Check Connection: the doctor's findings and fixes in the window's language, the ports
// examined on a thread of their own.

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <atomic>

#include "help/connection_doctor_window.h"
#include "support/editor_window.h"
#include "support/fake_device_source.h"

namespace {

// One CH340 adapter the user may not open: not in its group.  Counts the checks.
struct RefusedSystem : varnel::DoctorSystem {
    // Points at the test's counter; since the constructor bumps it, each system the factory builds
    // counts as one check, and the atomic type lets the test thread read it while another thread
    // builds systems.
    std::atomic<int>* checks;
    explicit RefusedSystem(std::atomic<int>* counter) : checks(counter) { ++*checks; }
    std::vector<varnel::DoctorPort> ports() override {
        // The single port, "COM 1" at /dev/ttyUSB0 with USB ID 1a86:7523, is what the Russian test
        // expects listed in the report.
        return {{1, "COM 1", varnel::testing::deviceAt("/dev/ttyUSB0", "1a86", "7523")}};
    }
    std::string userName() override { return "alex"; }
    varnel::NodeAccess access(const std::filesystem::path&) override {
        // The node's group is dialout, while neither the user's groups nor the session's groups
        // below include it; this gives the group finding and the usermod fix the tests look for.
        return {true, false, "dialout"};
    }
    std::vector<std::string> groupsOfUser() override { return {"alex"}; }
    std::vector<std::string> sessionGroups() override { return {"alex"}; }
    // No holders, no running processes, an installed rule and an empty probe outcome give the
    // report nothing else to flag.
    std::vector<varnel::PortHolder> holders(const std::filesystem::path&) override { return {}; }
    std::vector<varnel::PortHolder> running(const std::vector<std::string>&) override { return {}; }
    bool udevRuleInstalled() override { return true; }
    varnel::ProbeOutcome probe(const varnel::DoctorPort&) override { return {}; }
};

}  // namespace

class DoctorWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // Shared with every RefusedSystem the factory makes; init sets it back to zero for each test.
    std::atomic<int> checks_{0};

    ConnectionDoctorWindow* openDoctor() {
        // Returns null when the menu item is absent, so callers fail on their QVERIFY instead of
        // crashing.
        QAction* item = findChild<QAction>("CheckConnection1");
        if (item == nullptr) {
            return nullptr;
        }
        item->trigger();
        ConnectionDoctorWindow* doctor = form().connectionDoctor();
        // The check runs off the GUI thread; this waits up to 5000 ms for it to end and returns
        // null on timeout, so no test reads a half-built report.
        if (doctor != nullptr && !QTest::qWaitFor([doctor] { return !doctor->checking(); }, 5000)) {
            return nullptr;
        }
        return doctor;
    }

    // Searches the form's children by object name, not the test object's.
    template <typename T>
    T* findChild(const char* name) {
        return form().findChild<T*>(QString::fromLatin1(name));
    }

  private slots:
    void init() {
        freshWindow();
        checks_ = 0;
        // Installed before the window is shown, so even the first check uses RefusedSystem.
        window().beforeShow = [this](TForm1& form) {
            form.setDoctorSystemFactory(
                [this] { return std::make_unique<RefusedSystem>(&checks_); });
        };
    }
    void cleanup() { window().close(); }

    // In Russian the window says the problem and the fix in Russian, with the command as it is;
    // the menu item too.
    void saysTheProblemAndTheFixInTheWindowsLanguage() {
        window().startIn(varnel::Language::Russian);
        QCOMPARE(findChild<QAction>("CheckConnection1")->text(),
                 QStringLiteral("Проверить &подключение…"));
        ConnectionDoctorWindow* doctor = openDoctor();
        QVERIFY(doctor != nullptr);
        QCOMPARE(checks_.load(), 1);
        QVERIFY(!doctor->report().badgeAnswered());
        const QString shown = doctor->browser()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral(
                     "Вы не можете открыть /dev/ttyUSB0: устройство принадлежит группе dialout, а "
                     "пользователь alex в неё не входит.")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Что сделать: sudo usermod -aG dialout $USER, "
                                               "затем выйдите из системы и войдите снова")),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("COM 1: /dev/ttyUSB0 (USB ID 1a86:7523")));
        QCOMPARE(doctor->windowTitle(), QStringLiteral("Проверка подключения"));
    }

    // Check Again asks the system afresh; opening the window again checks again too.
    void checksAgain() {
        window().startIn(varnel::Language::English);
        ConnectionDoctorWindow* doctor = openDoctor();
        QVERIFY(doctor != nullptr);
        QVERIFY(doctor->browser()->toPlainText().contains(
            QStringLiteral("Fix: sudo usermod -aG dialout $USER, then log out and back in")));
        auto* again = doctor->findChild<QPushButton*>();
        QVERIFY(again != nullptr);
        QCOMPARE(again->text(), QStringLiteral("Check &Again"));
        QTest::mouseClick(again, Qt::LeftButton);
        // Check Again runs in the background, so QTRY polls until the count reaches 2.
        QTRY_COMPARE_WITH_TIMEOUT(checks_.load(), 2, 5000);
        QTRY_VERIFY(!doctor->checking());
        // Reopening gives back the same window object yet still runs a third check.
        QCOMPARE(openDoctor(), doctor);
        QCOMPARE(checks_.load(), 3);
    }
};

QTEST_MAIN(DoctorWindowTest)
#include "connection_doctor_window_test.moc"
