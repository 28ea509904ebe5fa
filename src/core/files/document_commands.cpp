/*
 * Carries out the window's file commands by joining four collaborators: the open document, the
 * recent-files list, the window's dialogs and the user prompt. Each command that would drop the
 * current project first goes through settleUnsavedChanges, which may save it and may stop the
 * command. Reading goes through load and writing through writeAs. So each open hands the document
 * a complete project, and each save records the edition and the saved name in the document before
 * the recent list is updated.
 */
#include "files/document_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/recovery_copy.h"
#include "common/safe_save.h"
#include "files/document_file.h"

namespace varnel {

namespace {

// A name whose file part is empty or the untitled name has never been saved: save then needs a
// dialog, and the recovery offers show no file.
bool needsSaveDialog(const std::string& documentName) {
    std::string name = std::filesystem::path(documentName).filename().string();
    return name.empty() || name == kUntitledDocument;
}

}  // namespace

DocumentCommands::DocumentCommands(OpenDocument& document, RecentFiles& recent,
                                   DocumentWindow& window, UserPrompt& prompt)
    : document_(document), recent_(recent), window_(window), prompt_(prompt) {}

std::string DocumentCommands::withDocumentExtension(const std::string& chosen) {
    // Only the file name is looked at: "notes" and "a.b/notes" get ".bge", "notes.txt" stays as it
    // is.
    if (std::filesystem::path(chosen).has_extension()) {
        return chosen;
    }
    return chosen + ".bge";
}

bool DocumentCommands::settleUnsavedChanges(const char* question) {
    if (!document_.modified()) {
        return true;
    }
    switch (prompt_.askToSave(question)) {
        case SaveChoice::Save:
            // The save's own result decides, so a failed or cancelled save stops the command.
            return save();
        case SaveChoice::DontSave:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

bool DocumentCommands::writeAs(const std::string& path) {
    // Works on a copy, so the document's project changes only through saved() after a successful
    // write.
    BadgeProject written = document_.project();
    written.edition = document_.editionToRecord();
    Error failed = saveDocFile(path, written);
    // Only a read-only refusal gets a second attempt; any other error goes straight to the
    // message.
    if (failed.kind == ErrorKind::ReadOnly) {
        // The file's own permission says no; the user may still say yes.
        if (!prompt_.confirmRisk(window_.readOnlyQuestion())) {
            return false;
        }
        WriteOptions options;
        options.evenReadOnly = true;
        failed = saveDocFile(path, written, options);
    }
    if (failed) {
        prompt_.message(path + kFileWriteErrorSuffix + "\n" + failed.reason);
        return false;
    }
    document_.saved(path, written.edition);
    return true;
}

bool DocumentCommands::load(const std::string& path) {
    BadgeProject loaded = document_.project();
    if (loadDocFile(path, loaded, prompt_) == DocumentLoad::NotRead) {
        return false;
    }
    loaded.documentName = path;
    // The edition is taken before the move, since loaded is given away in the next call.
    const std::optional<Language> edition = loaded.edition;
    document_.replace(std::move(loaded), edition);
    return true;
}

void DocumentCommands::newDocument() {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    document_.replace(BadgeProject(), window_.newDocumentEdition());
}

void DocumentCommands::open() {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    auto chosen = window_.chooseDocumentToOpen();
    if (!chosen || chosen->empty()) {
        // Nothing chosen: the project and its flag stay, the name still goes to the list.
        recent_.save(document_.project().documentName);
        return;
    }
    // The recent list changes only when the file was read.
    if (load(*chosen)) {
        recent_.save(*chosen);
    }
}

void DocumentCommands::openGiven(const std::string& given) {
    // A copy: the path may be a recent-files entry, which saving first moves down the list.
    const std::string path = given;
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    std::error_code ec;
    // The error_code form does not throw. When the check itself fails, its error text is shown; a
    // path that simply does not exist shows the library's text for ENOENT.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        // The file and the reason under the box's own words: a list of recent files names
        // the entry only by its file name.
        prompt_.message(path.empty() ? std::string(kRecentNotFound)
                                     : std::string(kRecentNotFound) + "\n" + path + ": " +
                                           (ec ? ec.message() : std::strerror(ENOENT)));
        return;
    }
    // The result is not used: the recent list stays as it is either way.
    load(path);
}

void DocumentCommands::openNamed(const std::string& path) {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    // A name relative to the folder the program was started in stays valid after a later change
    // of folder, and reads the same in the caption and the recent-files list.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute is used as given.
    const std::string name = ec ? path : full.lexically_normal().string();
    if (load(name)) {
        recent_.save(name);
    }
}

bool DocumentCommands::save() {
    const std::string& name = document_.project().documentName;
    std::string target = name;
    // A document already saved under a real name is written back there without a dialog.
    if (needsSaveDialog(target)) {
        auto chosen = window_.chooseDocumentToSave(name);
        if (!chosen || chosen->empty()) {
            return false;
        }
        target = withDocumentExtension(*chosen);
    }
    if (!writeAs(target)) {
        return false;
    }
    // The recent list is updated only after a successful write.
    recent_.save(target);
    return true;
}

bool DocumentCommands::saveAs() {
    auto chosen = window_.chooseDocumentToSave(document_.project().documentName);
    if (!chosen || chosen->empty()) {
        return false;
    }
    const std::string target = withDocumentExtension(*chosen);
    if (!writeAs(target)) {
        return false;
    }
    // The document under its new name is the one last worked on.
    recent_.save(target);
    return true;
}

bool DocumentCommands::exit() {
    return settleUnsavedChanges(kSaveOnExitQuestion);
}

void DocumentCommands::recoverInterruptedSaves() {
    for (const RecoveryCopy& copy : interruptedSaves()) {
        KeptWorkOffer offer;
        offer.kind = KeptWorkOffer::Kind::InterruptedSave;
        offer.file = copy.target.string();
        offer.when = copy.savedAt;
        offer.content = copy.earlier;
        offer.keptIn = copy.file.string();
        // A read-only target is still offered, but with taking it marked as not possible.
        offer.canTake = !isReadOnlyFile(copy.target);
        switch (window_.offerKeptWork(offer)) {
            case KeptWorkChoice::Take:
                // A failed restore only shows its explanation; the loop goes on with the next
                // copy.
                if (const Error failed = restoreRecoveryCopy(copy)) {
                    prompt_.message(failed.explanation);
                }
                break;
            case KeptWorkChoice::Discard:
                discardRecoveryCopy(copy);
                break;
            case KeptWorkChoice::Later:
                break;
        }
    }
}

std::optional<UnsavedWork> DocumentCommands::recoverUnsavedWork(std::vector<UnsavedWork> left) {
    for (UnsavedWork& work : left) {
        const JournalEntry& entry = work.entry();
        KeptWorkOffer offer;
        offer.kind = KeptWorkOffer::Kind::UnsavedWork;
        offer.file = needsSaveDialog(entry.documentName) ? std::string() : entry.documentName;
        offer.when = entry.keptAt;
        offer.content = entry.document;
        offer.keptIn = work.file().string();
        switch (window_.offerKeptWork(offer)) {
            case KeptWorkChoice::Take: {
                // The current project is settled before the work is read; cancelling ends all
                // offers, and the rest stay unanswered.
                if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
                    return std::nullopt;
                }
                BadgeProject recovered;
                // With a quiet prompt, no question the reader would ask reaches the user.
                QuietPrompt quiet;
                if (readDocument(entry.document, recovered, quiet, work.file()) ==
                    DocumentLoad::NotRead) {
                    prompt_.message(work.file().string() + kFileReadError);
                    // An unreadable journal also ends the offers, after the current document may
                    // already have been saved or dropped.
                    return std::nullopt;
                }
                recovered.documentName = entry.documentName;
                const std::optional<Language> edition = recovered.edition;
                document_.recover(std::move(recovered), edition);
                // The first taken work ends the loop; entries after it are not offered in this
                // call.
                return std::move(work);
            }
            case KeptWorkChoice::Discard:
                work.discard();
                break;
            case KeptWorkChoice::Later:
                // Later leaves the journal untouched.
                break;
        }
    }
    return std::nullopt;
}

}  // namespace varnel
