#pragma once

#include <optional>
#include <string>

#include "common/language.h"
#include "project/badge_project.h"

namespace varnel {

// The document the file commands work on, as the editor holds it: its project, whether it
// changed since it was last saved or opened, and the two things the commands do to it as a
// whole.  The document alone decides whether it is modified.
class OpenDocument {
  public:
    virtual ~OpenDocument() = default;

    virtual const BadgeProject& project() const = 0;
    virtual bool modified() const = 0;
    // The edition a save records in the file (editionToRecord in document_edition.h).
    virtual std::optional<Language> editionToRecord() const = 0;

    // New and Open: `project` takes the place of the current one, unmodified, under its own
    // document name, with its texts held in `edition`, or in the current edition when nothing
    // is given.
    virtual void replace(BadgeProject project, std::optional<Language> edition) = 0;
    // The project was written to the file `name`, recording `edition`: that is its name now,
    // and the state it is in is the saved one.
    virtual void saved(const std::string& name, std::optional<Language> edition) = 0;
    // Unsaved work recovered from an earlier run: `project` takes the place of the current one
    // under its own document name, modified, since no file holds it.
    virtual void recover(BadgeProject project, std::optional<Language> edition) = 0;
};

}  // namespace varnel
