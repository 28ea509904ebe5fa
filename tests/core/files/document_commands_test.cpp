#include "files/document_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "common/recovery_copy.h"
#include "files/document_file.h"
#include "files/journal.h"
#include "support/cache_folder.h"
#include "support/environment_variable.h"
#include "support/left_recovery_copy.h"
#include "support/plain_document.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

// Answers the dialogs from a script.
class ScriptedWindow : public DocumentWindow {
  public:
    std::optional<std::string> chooseDocumentToOpen() override {
        ++openDialogs;
        return next();
    }
    std::optional<std::string> chooseDocumentToSave(const std::string& proposed) override {
        proposedNames.push_back(proposed);
        return next();
    }
    std::optional<Language> newDocumentEdition() const override { return newEdition; }

    std::optional<Language> newEdition;
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> proposedNames;
    int openDialogs = 0;

  private:
    std::optional<std::string> next() {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected dialog";
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The commands over a project, a recent-files list, a scripted window and a recording prompt.
struct CommandsBench {
    CommandsBench() : recent(dir.path()), commands(document, recent, window, prompt) {}

    std::string doc(const std::string& name) const { return (dir / name).string(); }

    // A document on disk whose slot 1 reads `text`.
    std::string storedDocument(const std::string& name, const std::string& text) {
        BadgeProject p;
        p.text(1) = text;
        p.speed(3) = 0;
        EXPECT_TRUE(saveDocFile(doc(name), p).ok());
        return doc(name);
    }

    void edit(const std::string& text) {
        project.text(1) = text;
        document.changed = true;
    }

    TempFolder dir;
    testing::PlainDocument document;
    BadgeProject& project = document.content;
    RecentFiles recent;
    ScriptedWindow window;
    RecordingPrompt prompt;
    DocumentCommands commands;
};

class DocumentCommandsTest : public ::testing::Test, protected CommandsBench {};

TEST_F(DocumentCommandsTest, SaveOfANewProjectAsksForAName) {
    edit("hello");
    window.answers = {doc("greeting")};
    EXPECT_TRUE(commands.save());
    EXPECT_EQ(window.proposedNames, std::vector<std::string>{"untitle.bge"});
    EXPECT_EQ(project.documentName, doc("greeting.bge"));
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(fileBytes(doc("greeting.bge")), documentBytes(project));
    EXPECT_EQ(recent.entry(0), doc("greeting.bge"));
    EXPECT_EQ(document.saves, 1);

    // Now it has a name: no dialog, the same file.
    edit("again");
    EXPECT_TRUE(commands.save());
    EXPECT_EQ(window.proposedNames.size(), 1u);
    EXPECT_EQ(fileBytes(doc("greeting.bge")), documentBytes(project));
}

// Saves record the edition the texts are held in; texts of plain ASCII from a document that
// recorded none are saved without one; Open hands the recorded edition (or none) to the
// document with the project, New the edition new documents start in.
TEST_F(DocumentCommandsTest, TheEditionGoesWithTheDocument) {
    auto editionIn = [&](const std::string& path) {
        BadgeProject p;
        RecordingPrompt quiet;
        EXPECT_EQ(loadDocFile(path, p, quiet), DocumentLoad::Complete);
        return p.edition;
    };
    document.heldIn = Language::Japanese;
    edit("\x82\xa0");
    window.answers = {doc("jp.bge")};
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(editionIn(doc("jp.bge")), Language::Japanese);
    EXPECT_EQ(project.edition, Language::Japanese) << "the document knows what it recorded";

    document.heldIn = Language::Russian;
    window.answers = {doc("ru.bge")};
    ASSERT_TRUE(commands.saveAs());
    EXPECT_EQ(editionIn(doc("ru.bge")), Language::Russian);

    // An older document, without the record, opens without an edition, its texts held in the
    // current one, and its plain ASCII is saved with none.
    const std::string old = storedDocument("old.bge", "plain");
    window.answers = {old};
    commands.open();
    EXPECT_EQ(project.edition, std::nullopt);
    EXPECT_EQ(document.heldIn, Language::Russian);
    edit("changed");
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(editionIn(old), std::nullopt);
    // Text beyond ASCII gets the record.
    edit("\xe0");
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(editionIn(old), Language::Russian);

    // A recorded edition comes back on Open.
    window.answers = {doc("jp.bge")};
    commands.open();
    EXPECT_EQ(project.edition, Language::Japanese);
    EXPECT_EQ(document.heldIn, Language::Japanese);

    // New starts without a record, in the edition new documents start in.
    window.newEdition = Language::Korean;
    commands.newDocument();
    EXPECT_EQ(project.edition, std::nullopt);
    EXPECT_EQ(document.heldIn, Language::Korean);
}

TEST_F(DocumentCommandsTest, ExtensionIsAddedOnlyWhenMissing) {
    EXPECT_EQ(DocumentCommands::withDocumentExtension("/a/b"), "/a/b.bge");
    EXPECT_EQ(DocumentCommands::withDocumentExtension("/a/b.txt"), "/a/b.txt");
    EXPECT_EQ(DocumentCommands::withDocumentExtension("/a.d/b"), "/a.d/b.bge");
}

TEST_F(DocumentCommandsTest, CancelledSaveWritesNothingAndKeepsTheFlag) {
    edit("unsaved");
    window.answers = {std::nullopt};
    EXPECT_FALSE(commands.save());
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(project.documentName, "untitle.bge");
    EXPECT_FALSE(std::filesystem::exists("untitle.bge"));
    EXPECT_EQ(recent.entry(0), "");
}

TEST_F(DocumentCommandsTest, FailedSaveNamesTheFileAndKeepsTheFlag) {
    std::string target = doc("no-such-folder/x.bge");
    edit("unsaved");
    window.answers = {target};
    EXPECT_FALSE(commands.save());
    // The box keeps its text and adds the system's reason on a line of its own.
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{target + " File Write Error! \nNo such file or directory"});
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(project.documentName, "untitle.bge");
    EXPECT_EQ(recent.entry(0), "");

    // The same through Save As of a named document.
    project.documentName = target;
    prompt.messages.clear();
    EXPECT_FALSE(commands.save());
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(document.changed);
}

TEST_F(DocumentCommandsTest, SaveAs) {
    std::string first = storedDocument("first.bge", "one");
    project.documentName = first;
    edit("changed");

    window.answers = {std::nullopt};
    EXPECT_FALSE(commands.saveAs());
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(window.proposedNames.back(), first);
    EXPECT_EQ(recent.entry(0), "");  // a cancelled Save As names nothing

    window.answers = {doc("second")};
    EXPECT_TRUE(commands.saveAs());
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(project.documentName, doc("second.bge"));
    EXPECT_EQ(fileBytes(doc("second.bge")), documentBytes(project));
    EXPECT_EQ(recent.entry(0), doc("second.bge"));  // the document under its new name

    // Cancel while nothing is modified leaves the flag clear.
    window.answers = {std::nullopt};
    EXPECT_FALSE(commands.saveAs());
    EXPECT_FALSE(document.changed);
}

TEST_F(DocumentCommandsTest, OpenLoadsNamesAndRemembers) {
    std::string path = storedDocument("stored.bge", "from disk");
    window.answers = {path};
    commands.open();
    EXPECT_EQ(project.text(1), "from disk");
    EXPECT_EQ(project.speed(3), 0);
    EXPECT_EQ(project.documentName, path);
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(recent.entry(0), path);
    EXPECT_EQ(document.replacements, 1);
    EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(DocumentCommandsTest, CancelledOpenKeepsTheProjectAndHandsTheNameToTheList) {
    edit("mine");
    prompt.saveChoices = {SaveChoice::DontSave};
    window.answers = {std::nullopt};
    commands.open();
    EXPECT_EQ(prompt.questions, std::vector<std::string>{" Save current file ? "});
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(project.text(1), "mine");
    EXPECT_EQ(recent.entry(0), "untitle.bge");
}

TEST_F(DocumentCommandsTest, OpenOfANonDocumentKeepsNameAndFlag) {
    writeFile(doc("junk.bge"), testing::bytesOf("not a badge document"));
    edit("mine");
    prompt.saveChoices = {SaveChoice::DontSave};
    window.answers = {doc("junk.bge")};
    commands.open();
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" File Read Error! \n" + doc("junk.bge") +
                                       ": no document header: its third byte is 0x74, where a "
                                       "document has 'a'"});
    EXPECT_EQ(project.text(1), "mine");
    EXPECT_EQ(project.documentName, "untitle.bge");
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(recent.entry(0), "");
}

TEST_F(DocumentCommandsTest, OpenOfACutDocumentTakesWhatIsThere) {
    ByteVector bytes = fileBytes(storedDocument("cut.bge", "partial"));
    bytes.resize(bytes.size() - 3);
    writeFile(doc("cut.bge"), bytes);
    window.answers = {doc("cut.bge")};
    commands.open();
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" End of File not found! \n" + doc("cut.bge") +
                                       ": the file ends after " + std::to_string(bytes.size()) +
                                       " bytes, before its end mark"});
    EXPECT_EQ(project.text(1), "partial");
    EXPECT_EQ(project.documentName, doc("cut.bge"));
    EXPECT_FALSE(document.changed);
}

// Every command that would replace or end the project asks first; each of the three answers
// does what it says, and Cancel goes back to the project exactly as it was.
TEST(DocumentCommandsQuestion, EveryAnswerAtEveryQuestion) {
    struct Command {
        const char* name;
        const char* question;
        // Runs the command with a document "other.bge" (slot 1 "other") at hand; whether it went
        // on (replaced the project, or may end the program).
        bool (*run)(CommandsBench&, const std::string& other);
        const char* afterwards;  // slot 1 once the command went on
    };
    const Command commandTable[] = {
        {"New", kSaveCurrentQuestion,
         [](CommandsBench& b, const std::string&) {
             b.commands.newDocument();
             return b.project.text(1) != "mine";
         },
         ""},
        {"Open", kSaveCurrentQuestion,
         [](CommandsBench& b, const std::string& other) {
             b.window.answers = {other};
             b.commands.open();
             return b.project.text(1) != "mine";
         },
         "other"},
        {"recent document", kSaveCurrentQuestion,
         [](CommandsBench& b, const std::string& other) {
             // As the menu entry does it: the entry itself, which a save moves down the list.
             b.recent.save(other);
             b.commands.openGiven(b.recent.entry(0));
             return b.project.text(1) != "mine";
         },
         "other"},
        {"Exit", kSaveOnExitQuestion,
         [](CommandsBench& b, const std::string&) { return b.commands.exit(); }, "mine"},
    };
    for (const Command& command : commandTable) {
        for (SaveChoice answer : {SaveChoice::Save, SaveChoice::DontSave, SaveChoice::Cancel}) {
            SCOPED_TRACE(std::string(command.name) + ", answer " +
                         std::to_string(static_cast<int>(answer)));
            CommandsBench b;
            const std::string other = b.storedDocument("other.bge", "other");
            const std::string mine = b.doc("mine.bge");
            b.project.documentName = mine;
            b.edit("mine");
            b.prompt.saveChoices = {answer};
            const bool wentOn = command.run(b, other);

            EXPECT_EQ(b.prompt.questions, std::vector<std::string>{command.question});
            BadgeProject saved;
            RecordingPrompt quiet;
            const bool written = loadDocFile(mine, saved, quiet) == DocumentLoad::Complete;
            EXPECT_EQ(written, answer == SaveChoice::Save);
            if (written) {
                EXPECT_EQ(saved.text(1), "mine");
            }
            if (answer == SaveChoice::Cancel) {
                EXPECT_FALSE(wentOn);
                EXPECT_EQ(b.project.text(1), "mine");
                EXPECT_TRUE(b.document.changed);
                EXPECT_EQ(b.project.documentName, mine);
                EXPECT_EQ(b.window.openDialogs, 0);
                EXPECT_EQ(b.document.replacements, 0);
            } else {
                EXPECT_TRUE(wentOn);
                EXPECT_EQ(b.project.text(1), command.afterwards);
            }
        }
    }
}

TEST_F(DocumentCommandsTest, UnsavedChangesQuestionBeforeNewAndOpen) {
    // Save through the dialog of an untitled project, then New goes on.
    edit("keep me");
    prompt.saveChoices = {SaveChoice::Save};
    window.answers = {doc("kept")};
    commands.newDocument();
    EXPECT_EQ(prompt.questions, std::vector<std::string>{" Save current file ? "});
    BadgeProject saved;
    RecordingPrompt quiet;
    loadDocFile(doc("kept.bge"), saved, quiet);
    EXPECT_EQ(saved.text(1), "keep me");
    EXPECT_EQ(project.text(1), "");
    EXPECT_EQ(project.documentName, "untitle.bge");
    EXPECT_FALSE(document.changed);

    // Save, but the save dialog is cancelled: New stops and the work stays.
    edit("still mine");
    prompt.saveChoices = {SaveChoice::Save};
    window.answers = {std::nullopt};
    commands.newDocument();
    EXPECT_EQ(project.text(1), "still mine");
    EXPECT_TRUE(document.changed);

    // Nothing modified: no question.
    prompt.questions.clear();
    document.changed = false;
    commands.newDocument();
    EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(DocumentCommandsTest, OpenGivenDocument) {
    std::string a = storedDocument("a.bge", "A");
    std::string b = storedDocument("b.bge", "B");
    recent.save(a);
    recent.save(b);

    commands.openGiven(a);
    EXPECT_EQ(project.text(1), "A");
    EXPECT_EQ(project.documentName, a);
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(recent.entry(0), b);  // the list keeps its order

    edit("changed");
    prompt.saveChoices = {SaveChoice::DontSave};
    commands.openGiven(doc("gone.bge"));
    EXPECT_EQ(prompt.questions, std::vector<std::string>{" Save current file ? "});
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"  File Not Found!  \n" + doc("gone.bge") +
                                                        ": No such file or directory"});
    EXPECT_EQ(project.text(1), "changed");
    EXPECT_EQ(project.documentName, a);
    EXPECT_TRUE(document.changed);

    // Save writes to the current name before opening the other one.
    prompt.saveChoices = {SaveChoice::Save};
    commands.openGiven(b);
    EXPECT_EQ(project.text(1), "B");
    BadgeProject saved;
    loadDocFile(a, saved, prompt);
    EXPECT_EQ(saved.text(1), "changed");
}

// A document named on the command line or by a file manager: opened as the open dialog's choice
// is (name, flag, recent list), a relative name made absolute; a file that cannot be taken is
// told with its path and changes nothing.
TEST_F(DocumentCommandsTest, OpenNamedDocument) {
    const std::string stored = storedDocument("named.bge", "named");
    ByteVector cut = fileBytes(storedDocument("cut.bge", "cut short"));
    cut.resize(cut.size() - 3);
    writeFile(doc("cut.bge"), cut);
    writeFile(doc("junk.bge"), testing::bytesOf("not a badge document"));
    std::filesystem::create_directory(doc("folder.bge"));
    const std::string relative =
        std::filesystem::relative(dir / "sub" / ".." / "named.bge").string();
    ASSERT_TRUE(std::filesystem::path(relative).is_relative());

    struct Case {
        std::string given;
        std::string message;  // empty: none
        std::string text;     // slot 1 afterwards ("mine": unchanged)
        std::string name;     // document name afterwards
    };
    const Case cases[] = {
        {stored, "", "named", stored},
        {relative, "", "named", stored},
        {doc("cut.bge"),
         " End of File not found! \n" + doc("cut.bge") + ": the file ends after " +
             std::to_string(cut.size()) + " bytes, before its end mark",
         "cut short", doc("cut.bge")},
        {doc("gone.bge"), doc("gone.bge") + " File No Found !", "mine", "untitle.bge"},
        {doc("folder.bge"), doc("folder.bge") + ": Is a directory", "mine", "untitle.bge"},
        {doc("junk.bge"),
         " File Read Error! \n" + doc("junk.bge") +
             ": no document header: its third byte is 0x74, where a document has 'a'",
         "mine", "untitle.bge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        project = BadgeProject();
        project.text(1) = "mine";
        recent = RecentFiles(dir.path());
        prompt.messages.clear();
        commands.openNamed(c.given);
        EXPECT_EQ(prompt.messages, c.message.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.message});
        EXPECT_EQ(project.text(1), c.text);
        EXPECT_EQ(project.documentName, c.name);
        EXPECT_FALSE(document.changed);
        EXPECT_EQ(recent.entry(0), c.name == "untitle.bge" ? "" : c.name);
    }
    EXPECT_TRUE(prompt.questions.empty());

    // Unsaved changes are asked about first, as before any other open.
    edit("unsaved");
    prompt.saveChoices = {SaveChoice::DontSave};
    commands.openNamed(stored);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{" Save current file ? "});
    EXPECT_EQ(project.text(1), "named");
}

TEST_F(DocumentCommandsTest, Exit) {
    EXPECT_TRUE(commands.exit());  // nothing modified: no question
    EXPECT_TRUE(prompt.questions.empty());

    edit("unsaved");
    prompt.saveChoices = {SaveChoice::Save};
    window.answers = {std::nullopt};
    EXPECT_FALSE(commands.exit());  // wanted saved, but not written: stay
    EXPECT_EQ(prompt.questions, std::vector<std::string>{" Save file ? "});

    prompt.saveChoices = {SaveChoice::Save};
    window.answers = {doc("last")};
    EXPECT_TRUE(commands.exit());
    EXPECT_TRUE(std::filesystem::exists(doc("last.bge")));
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(recent.entry(0), doc("last.bge"));
}

// A file whose own permissions forbid writing it is not replaced without asking, although its
// folder would let a rename replace it; the careful answer is No.
TEST_F(DocumentCommandsTest, ReadOnlyDocumentIsWrittenOnlyWhenTheUserSaysSo) {
    const std::string path = storedDocument("locked.bge", "as it was");
    const ByteVector before = fileBytes(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    project.documentName = path;
    edit("changed");

    // No: nothing written, the changes stay unsaved, no error box.
    EXPECT_FALSE(commands.save());
    EXPECT_EQ(prompt.riskQuestions,
              std::vector<std::string>{"The file is read-only. Save anyway?"});
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(document.changed);
    EXPECT_TRUE(prompt.messages.empty());

    // Exit with Save stays when that save said No.
    prompt.saveChoices = {SaveChoice::Save};
    EXPECT_FALSE(commands.exit());

    // Yes: written, and still read-only.
    prompt.riskAnswers = {true};
    EXPECT_TRUE(commands.save());
    EXPECT_EQ(fileBytes(path), documentBytes(project));
    EXPECT_FALSE(document.changed);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);

    // Save As onto a read-only file asks the same.
    const std::string other = storedDocument("other.bge", "other");
    std::filesystem::permissions(other, std::filesystem::perms::owner_read);
    edit("again");
    prompt.riskQuestions.clear();
    window.answers = {other};
    EXPECT_FALSE(commands.saveAs());
    EXPECT_EQ(prompt.riskQuestions.size(), 1u);
    EXPECT_EQ(project.documentName, path);
}

// The window asks in its own language.
TEST_F(DocumentCommandsTest, ReadOnlyQuestionComesFromTheWindow) {
    struct Japanese : ScriptedWindow {
        std::string readOnlyQuestion() const override { return "読み取り専用"; }
    } japanese;
    DocumentCommands inJapanese(document, recent, japanese, prompt);
    const std::string path = storedDocument("locked.bge", "x");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    project.documentName = path;
    EXPECT_FALSE(inJapanese.save());
    EXPECT_EQ(prompt.riskQuestions, std::vector<std::string>{"読み取り専用"});
}

// At start, each save that was cut short is offered with what it would put back: Take puts the
// earlier content back, Discard lets the copy go, Later keeps it for the next start; a copy
// whose save in fact ended goes without a word.  A read-only file is offered without Take.
TEST_F(DocumentCommandsTest, SavesCutShortAreOfferedAtStart) {
    testing::CacheFolder cache;
    const std::string damaged = storedDocument("damaged.bge", "earlier");
    const std::string later = storedDocument("later.bge", "earlier too");
    const std::string dropped = storedDocument("dropped.bge", "earlier still");
    const std::string locked = storedDocument("locked.bge", "earlier, locked");
    const std::string whole = storedDocument("whole.bge", "saved");
    const ByteVector torn = testing::bytesOf(" aaaaa abcd   \0 torn");
    std::map<std::string, ByteVector> earlier;
    for (const std::string& target : {damaged, later, dropped, locked}) {
        earlier[target] = fileBytes(target);
        testing::leaveRecoveryCopy(target, earlier[target], documentBytes(BadgeProject()));
        writeFile(target, torn);
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const ByteVector wholeBytes = fileBytes(whole);
    testing::leaveRecoveryCopy(whole, documentBytes(BadgeProject()), wholeBytes);

    struct ByTarget : ScriptedWindow {
        std::map<std::string, KeptWorkChoice> choices;
        std::vector<KeptWorkOffer> offers;
        KeptWorkChoice offerKeptWork(const KeptWorkOffer& offer) override {
            offers.push_back(offer);
            return choices.at(offer.file);
        }
    } byTarget;
    byTarget.choices = {{damaged, KeptWorkChoice::Take},
                        {later, KeptWorkChoice::Later},
                        {dropped, KeptWorkChoice::Discard},
                        {locked, KeptWorkChoice::Take}};
    DocumentCommands atStart(document, recent, byTarget, prompt);
    atStart.recoverInterruptedSaves();

    ASSERT_EQ(byTarget.offers.size(), 4u);
    for (const KeptWorkOffer& offer : byTarget.offers) {
        SCOPED_TRACE(offer.file);
        EXPECT_EQ(offer.kind, KeptWorkOffer::Kind::InterruptedSave);
        EXPECT_EQ(offer.content, earlier[offer.file]);
        EXPECT_EQ(offer.keptIn.rfind(cache.varnel().string() + "/", 0), 0u);
        EXPECT_NEAR(static_cast<double>(offer.when),
                    static_cast<double>(testing::microsecondsNow()), 60e6);
        EXPECT_EQ(offer.canTake, offer.file != locked);
    }
    EXPECT_EQ(fileBytes(damaged), earlier[damaged]);
    EXPECT_EQ(fileBytes(later), torn);
    EXPECT_EQ(fileBytes(dropped), torn);
    EXPECT_EQ(fileBytes(locked), torn);
    EXPECT_EQ(fileBytes(whole), wholeBytes);
    // Taking a read-only file's copy all the same is refused with the reason.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "cannot write " + locked + ": the file is read-only");
    // The copies kept back are left, and the next start offers them again.
    std::vector<std::string> left;
    for (const RecoveryCopy& copy : interruptedSaves()) {
        left.push_back(copy.target.string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{later, locked}));
}

// Unsaved work an editor left is offered; Recover makes it the document, modified, under its own
// name (an untitled one stays untitled), writing nothing to any document file; the others wait.
TEST_F(DocumentCommandsTest, UnsavedWorkIsOfferedAtStart) {
    TempFolder state;
    testing::EnvironmentVariable stateHome("XDG_STATE_HOME", state.path().string());
    const std::string named = storedDocument("party.bge", "as saved");
    const ByteVector savedBytes = fileBytes(named);
    auto leave = [&](const std::string& name, const std::string& text) {
        BadgeProject work;
        work.documentName = name;
        work.text(1) = text;
        work.edition = Language::Russian;
        Journal journal = Journal::start();
        EXPECT_TRUE(journal.ok()) << journal.problem();
        JournalEntry entry;
        entry.documentName = name;
        entry.document = documentBytes(work);
        entry.keptAt = testing::microsecondsNow();
        EXPECT_TRUE(journal.keep(entry).ok());
        // The editor ends without saving (its destructor runs as at a crash's aftermath: the
        // lock goes, the journal stays).
    };
    leave(named, "typed after the save");
    leave(kUntitledDocument, "never saved");

    struct Answering : ScriptedWindow {
        std::vector<KeptWorkChoice> choices;
        std::vector<KeptWorkOffer> offers;
        KeptWorkChoice offerKeptWork(const KeptWorkOffer& offer) override {
            offers.push_back(offer);
            const KeptWorkChoice choice = choices.front();
            choices.erase(choices.begin());
            return choice;
        }
    } answering;

    // Later for both: both stay.
    answering.choices = {KeptWorkChoice::Later, KeptWorkChoice::Later};
    {
        DocumentCommands atStart(document, recent, answering, prompt);
        EXPECT_FALSE(atStart.recoverUnsavedWork(unsavedWorkLeft()));
    }
    ASSERT_EQ(answering.offers.size(), 2u);
    EXPECT_EQ(answering.offers[0].kind, KeptWorkOffer::Kind::UnsavedWork);
    EXPECT_EQ(answering.offers[0].file, named);
    EXPECT_EQ(answering.offers[1].file, "");  // untitled
    EXPECT_EQ(unsavedWorkLeft().size(), 2u);

    // Recover the untitled one: the document is it, modified, untitled; the named stays.
    answering.offers.clear();
    answering.choices = {KeptWorkChoice::Later, KeptWorkChoice::Take};
    DocumentCommands atStart(document, recent, answering, prompt);
    std::optional<UnsavedWork> recovered = atStart.recoverUnsavedWork(unsavedWorkLeft());
    ASSERT_TRUE(recovered);
    EXPECT_EQ(project.text(1), "never saved");
    EXPECT_EQ(project.documentName, kUntitledDocument);
    EXPECT_EQ(document.heldIn, Language::Russian);
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(fileBytes(named), savedBytes);
    // Its journal stays until this run keeps the work; the named one is offered again.
    recovered->discard();
    recovered.reset();
    std::vector<UnsavedWork> left = unsavedWorkLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].entry().documentName, named);

    // Discard: gone.
    answering.choices = {KeptWorkChoice::Discard};
    EXPECT_FALSE(atStart.recoverUnsavedWork(std::move(left)));
    EXPECT_TRUE(unsavedWorkLeft().empty());
}

}  // namespace
}  // namespace varnel
