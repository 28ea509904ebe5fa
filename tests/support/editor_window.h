#pragma once

// The editor's main window as a test drives it, in a program folder of its own: start it in a
// language, find its controls by name, type, pick an edition or a port as a person does, open a
// document.  Also the parameter file's and documents' bytes, and pop-up menus.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/document_file.h"
#include "files/parameter_file.h"
#include "language/language_id.h"
#include "shell/varnel_windows.h"
#include "support/environment_variable.h"
#include "support/find_control.h"
#include "support/pick_item.h"
#include "support/recording_prompt.h"

namespace varnel::testing {

// --- files ------------------------------------------------------------------------------------

inline QByteArray asQBytes(const ByteVector& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The parameter file as the program writes it: the edition new documents start in, the port.
inline QByteArray setupFile(Language edition, int port = 0) {
    return asQBytes(parameterBytes(edition, port));
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(bytes);
}

// A project whose messages hold the given code-page bytes, recording an edition or none.
inline BadgeProject projectWith(std::initializer_list<std::pair<int, std::string>> texts,
                                std::optional<Language> edition = std::nullopt) {
    BadgeProject project;
    for (const auto& [slot, text] : texts) {
        project.text(slot) = text;
    }
    project.edition = edition;
    return project;
}

// --- what a person does -----------------------------------------------------------------------

// Keys typed into a field, which takes the focus first.
inline void typeInto(QLineEdit* field, const QString& text) {
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Text of a script the keyboard has no keys for, as the input method hands it over.
inline void compose(QWidget* field, const QString& text) {
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// Runs act on the next pop-up menu that opens (a list opened with a right click or a key), from
// inside the menu's own event loop; the wait ends with `context`.
inline void whenPopup(QObject* context, std::function<void(QMenu*)> act) {
    QTimer::singleShot(0, context, [context, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            whenPopup(context, act);
            return;
        }
        act(menu);
    });
}

// The item of a pop-up menu whose text (without its accelerator mark) reads `text`, triggered
// and the menu closed; false when it has none.
inline bool pickFromPopup(QMenu* menu, const QString& text) {
    for (QAction* item : menu->actions()) {
        if (QString(item->text()).remove(QLatin1Char('&')) == text) {
            menu->close();
            item->trigger();
            return true;
        }
    }
    menu->close();
    return false;
}

// --- the window ---------------------------------------------------------------------------------

// How a test's program folder holds the build's data files.
enum class ProgramData {
    Linked,    // the build's glyph files, texts and action pictures linked in
    Copied,    // copied, so the test may change them
    Settings,  // the texts and action pictures copied, no glyph files
    Nothing,   // none of them: the window goes on with what it carries itself
};

// Fills a program folder with the build's data files as `data` says; every port number pinned to
// nothing when pinPortsOff (the machine's own serial devices stay out); a parameter file is for
// the caller to write.
inline void makeProgramFolder(const std::filesystem::path& here, ProgramData data,
                              bool pinPortsOff) {
    namespace fs = std::filesystem;
    const fs::path built(VARNEL_PROGRAM_DIR);
    std::error_code ec;
    fs::create_directories(here, ec);
    switch (data) {
        case ProgramData::Linked:
            fs::create_directory_symlink(built / "system16", here / "system16", ec);
            fs::create_directory_symlink(built / "manual", here / "manual", ec);
            break;
        case ProgramData::Copied:
            fs::copy(built / "system16", here / "system16", fs::copy_options::recursive, ec);
            break;
        case ProgramData::Settings:
            fs::create_directories(here / "system16");
            fs::copy(built / "system16/_config", here / "system16/_config",
                     fs::copy_options::recursive, ec);
            break;
        case ProgramData::Nothing:
            break;
    }
    for (const char* shipped : {"a1.dat", "a2.dat", "a4.dat", "a5.dat", "a6.dat"}) {
        if (data == ProgramData::Linked) {
            fs::create_symlink(built / shipped, here / shipped, ec);
        } else if (data != ProgramData::Nothing) {
            fs::copy(built / shipped, here / shipped, ec);
        }
    }
    if (pinPortsOff) {
        fs::create_directories(here / "ports");
        for (int n = 1; n <= 20; ++n) {
            writeBytes(
                QString::fromStdString((here / "ports" / ("COM" + std::to_string(n))).string()),
                QByteArray());
        }
    }
}

// A button's picture as the user sees it, to compare with a picture file.
inline QImage iconImage(const QAbstractButton* button) {
    return button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class EditorWindow {
  public:
    explicit EditorWindow(ProgramData data = ProgramData::Linked, bool pinPortsOff = false) {
        makeProgramFolder(folder(), data, pinPortsOff);
    }
    ~EditorWindow() { close(); }

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    std::filesystem::path folder() const { return folder_.path().toStdString(); }
    // $XDG_STATE_HOME while the window lives; the journals are in its "varnel".
    std::filesystem::path stateFolder() const { return folder() / ".state"; }
    QString path(const QString& name) const { return folder_.filePath(name); }

    void writeSetup(Language edition, int port = 0) {
        writeBytes(path(QStringLiteral("setup.ini")), setupFile(edition, port));
    }
    QByteArray setupBytes() const { return readBytes(path(QStringLiteral("setup.ini"))); }

    // Starts the editor, the boxes it shows recorded (nullptr: real boxes); a window that was
    // open closes first.
    void start() { start(&prompt); }
    void start(UserPrompt* boxes) {
        close();
        prompt = RecordingPrompt();
        windows_ = std::make_unique<VarnelWindows>(folder(), boxes);
        // The file dialogs answer from the lists below (an empty answer, or none left: cancelled).
        const auto answer = [](QStringList& answers) -> std::optional<std::string> {
            if (answers.isEmpty()) {
                return std::nullopt;
            }
            const QString given = answers.takeFirst();
            return given.isEmpty() ? std::nullopt : std::optional(given.toStdString());
        };
        form().setDocumentDialogs(
            [this, answer] {
                ++openDialogs;
                return answer(openAnswers);
            },
            [this, answer](const std::string& proposed) {
                proposedNames.append(QString::fromStdString(proposed));
                return answer(saveAnswers);
            });
        form().setPictureDialog([this, answer] { return answer(pictureAnswers); });
        form().setKeptWorkAnswers([this](const varnel::KeptWorkOffer& offer) {
            keptWorkOffers.push_back(offer);
            if (keptWorkAnswers.empty()) {
                return varnel::KeptWorkChoice::Later;
            }
            const varnel::KeptWorkChoice choice = keptWorkAnswers.front();
            keptWorkAnswers.erase(keptWorkAnswers.begin());
            return choice;
        });
        if (beforeShow) {
            beforeShow(form());
        }
        form().show();
        if (!QTest::qWaitForWindowExposed(&form())) {
            qWarning("the editor's window did not show");
        }
        QApplication::setActiveWindow(&form());
    }
    // A parameter file of that edition (and port), then the start.
    void startIn(Language edition, int port = 0) {
        writeSetup(edition, port);
        start();
    }
    void close() { windows_.reset(); }
    bool open() const { return windows_ != nullptr; }

    VarnelWindows& windows() { return *windows_; }
    TForm1& form() { return windows_->form1; }

    // A control by its name, anywhere in the window or in `in`.
    template <typename T>
    T* find(const char* name, QObject* in = nullptr) {
        return findControl<T>(in != nullptr ? in : &form(), name);
    }
    QLineEdit* messageField(int slot) {
        static const char* const names[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
        return find<QLineEdit>(names[slot - 1]);
    }

    // The "Windows Version" box picked as a person picks it; the question a change asks, if
    // any, is answered with `answer` (0 convert, 1 keep the bytes, -1 cancel) when one is
    // given, else as the prompt was told.
    void pickEdition(Language edition, std::optional<int> answer = std::nullopt) {
        if (answer) {
            prompt.defaultChoice = *answer;
        }
        pickItem(find<QComboBox>("LangBox"), languageIndex(edition));
    }
    void pickPort(int item) { pickItem(find<QComboBox>("ComBox"), item); }

    // Brings a project into the window as a person does: saved as a document and opened; a
    // changed document in the window is left unsaved.
    std::string openDocument(const BadgeProject& project,
                             const QString& name = QStringLiteral("open.bge")) {
        const std::string file = path(name).toStdString();
        if (!saveDocFile(file, project).ok()) {
            qFatal("cannot write %s", file.c_str());
        }
        if (form().document().modified()) {
            prompt.saveChoices = {SaveChoice::DontSave};
        }
        form().MyOpenDocFile(file);
        return file;
    }
    // The document's bytes as a save would write them now.
    QByteArray documentBytes() { return asQBytes(varnel::documentBytes(form().project())); }

    RecordingPrompt prompt;
    // What the open, save and picture dialogs answer, in turn; the names the save dialog
    // proposed, and how often the open dialog came up.
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList pictureAnswers;
    QStringList proposedNames;
    int openDialogs = 0;
    // The offers of kept work the start made, and their answers in turn (none left: Later).
    std::vector<varnel::KeptWorkOffer> keptWorkOffers;
    std::vector<varnel::KeptWorkChoice> keptWorkAnswers;
    // Runs on the window after it is made and before it shows.
    std::function<void(TForm1&)> beforeShow;

  private:
    QTemporaryDir folder_;
    // The journals of unsaved work go into a state folder of the window's own.
    EnvironmentVariable stateHome_{"XDG_STATE_HOME", stateFolder().string()};
    std::unique_ptr<VarnelWindows> windows_;
};

// What every test class of the editor's window shares: the window in its own program folder
// (made anew with freshWindow), its controls by name and the boxes it showed.
class EditorWindowTest : public QObject {
  protected:
    void freshWindow(ProgramData data = ProgramData::Linked, bool pinPortsOff = false) {
        window_.reset();
        window_ = std::make_unique<EditorWindow>(data, pinPortsOff);
    }
    EditorWindow& window() { return *window_; }
    TForm1& form() { return window_->form(); }
    RecordingPrompt& prompt() { return window_->prompt; }
    template <typename T>
    T* find(const char* name, QObject* in = nullptr) {
        return window_->find<T>(name, in);
    }

    std::unique_ptr<EditorWindow> window_;
};

}  // namespace varnel::testing
