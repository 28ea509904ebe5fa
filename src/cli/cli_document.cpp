/*
 * Turns the reader's verdict on a document into a project or nothing, and sends its messages to
 * the error stream through a StderrPrompt named after the verb.
 */
#include "cli_document.h"

#include "cli_prompt.h"
#include "files/document_file.h"

namespace varnel::cli {

std::optional<BadgeProject> readDocumentArgument(const std::string& verb, const std::string& path,
                                                 bool partial) {
    StderrPrompt prompt(verb);
    BadgeProject project;
    switch (loadDocFile(path, project, prompt)) {
        case DocumentLoad::Complete:
            return project;
        case DocumentLoad::MissingEnd:
        // Both leave a partly read project, which is kept only with --partial.
        case DocumentLoad::BadPicture:
            if (partial) {
                return project;
            }
            return std::nullopt;
        case DocumentLoad::NotRead:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace varnel::cli
