#include "files/document_commands.h"

#include <filesystem>
#include <system_error>

#include "common/recovery_copy.h"
#include "files/document_file.h"

namespace varnel {

namespace {

bool needsSaveDialog(const std::string& documentName) {
    std::string name = std::filesystem::path(documentName).filename().string();
    return name.empty() || name == kUntitledDocument;
}

}  // namespace

DocumentCommands::DocumentCommands(BadgeProject& project, RecentFiles& recent,
                                   DocumentWindow& window, UserPrompt& prompt)
    : project_(project), recent_(recent), window_(window), prompt_(prompt) {}

std::string DocumentCommands::withDocumentExtension(const std::string& chosen) {
    if (std::filesystem::path(chosen).has_extension()) {
        return chosen;
    }
    return chosen + ".bge";
}

bool DocumentCommands::settleUnsavedChanges(const char* question) {
    if (!project_.modified) {
        return true;
    }
    switch (prompt_.askToSave(question)) {
        case SaveChoice::Save:
            return save();
        case SaveChoice::DontSave:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

bool DocumentCommands::writeTo(const std::string& path) {
    Error failed = saveDocFile(path, project_);
    if (failed.kind == ErrorKind::ReadOnly) {
        // The file's own permission says no; the user may still say yes.
        if (!prompt_.confirmRisk(window_.readOnlyQuestion())) {
            return false;
        }
        WriteOptions options;
        options.evenReadOnly = true;
        failed = saveDocFile(path, project_, options);
    }
    if (!failed) {
        return true;
    }
    prompt_.message(path + kFileWriteErrorSuffix + "\n" + failed.reason);
    return false;
}

void DocumentCommands::afterLoad(const std::string& path) {
    project_.documentName = path;
    window_.showProject();
    window_.showDocumentName();
    // Last: showing the texts counts as editing them in some windows.
    project_.modified = false;
}

void DocumentCommands::newDocument() {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    project_.applyNewDefaults();
    window_.showProject();
    window_.showDocumentName();
    project_.modified = false;
}

void DocumentCommands::open() {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    auto chosen = window_.chooseDocumentToOpen();
    if (!chosen || chosen->empty()) {
        // Nothing chosen: the project and its flag stay, the name still goes to the list.
        window_.showDocumentName();
        recent_.save(project_.documentName);
        return;
    }
    if (loadDocFile(*chosen, project_, prompt_) == DocumentLoad::NotRead) {
        return;
    }
    afterLoad(*chosen);
    recent_.save(*chosen);
}

void DocumentCommands::openGiven(const std::string& given) {
    // A copy: the path may be a recent-files entry, which saving first moves down the list.
    const std::string path = given;
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        prompt_.message(kRecentNotFound);
        return;
    }
    if (loadDocFile(path, project_, prompt_) == DocumentLoad::NotRead) {
        return;
    }
    afterLoad(path);
}

void DocumentCommands::openNamed(const std::string& path) {
    if (!settleUnsavedChanges(kSaveCurrentQuestion)) {
        return;
    }
    // A name relative to the folder the program was started in stays valid after a later change
    // of folder, and reads the same in the caption and the recent-files list.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : full.lexically_normal().string();
    if (loadDocFile(name, project_, prompt_) == DocumentLoad::NotRead) {
        return;
    }
    afterLoad(name);
    recent_.save(name);
}

void DocumentCommands::collect() {
    window_.collectProject();
    if (const std::optional<Language> edition = window_.messageEdition()) {
        project_.edition = edition;
    }
}

bool DocumentCommands::save() {
    collect();
    std::string target = project_.documentName;
    if (needsSaveDialog(target)) {
        auto chosen = window_.chooseDocumentToSave(project_.documentName);
        if (!chosen || chosen->empty()) {
            return false;
        }
        target = withDocumentExtension(*chosen);
    }
    if (!writeTo(target)) {
        return false;
    }
    project_.documentName = target;
    project_.modified = false;
    recent_.save(target);
    window_.showDocumentName();
    return true;
}

bool DocumentCommands::saveAs() {
    collect();
    auto chosen = window_.chooseDocumentToSave(project_.documentName);
    if (!chosen || chosen->empty()) {
        return false;
    }
    std::string target = withDocumentExtension(*chosen);
    if (!writeTo(target)) {
        return false;
    }
    project_.documentName = target;
    project_.modified = false;
    // The document under its new name is the one last worked on.
    recent_.save(target);
    window_.showDocumentName();
    return true;
}

bool DocumentCommands::exit() {
    return settleUnsavedChanges(kSaveOnExitQuestion);
}

void DocumentCommands::recoverInterruptedSaves() {
    for (const RecoveryCopy& copy : interruptedSaves()) {
        if (!prompt_.confirm(recoveryQuestion(copy))) {
            continue;
        }
        if (const Error failed = restoreRecoveryCopy(copy)) {
            prompt_.message(failed.explanation);
        }
    }
}

}  // namespace varnel
