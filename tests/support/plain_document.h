#pragma once

// A document as the file commands see it, without a window or a history: its project, whether
// it changed, the edition its texts are held in, and what the commands did to it.

#include <optional>
#include <string>
#include <utility>

#include "files/document_edition.h"
#include "files/open_document.h"

namespace varnel::testing {

struct PlainDocument : OpenDocument {
    BadgeProject content;
    bool changed = false;
    Language heldIn = Language::Japanese;
    int replacements = 0;
    int saves = 0;

    const BadgeProject& project() const override { return content; }
    bool modified() const override { return changed; }
    std::optional<Language> editionToRecord() const override {
        return varnel::editionToRecord(content, heldIn);
    }
    void replace(BadgeProject project, std::optional<Language> edition) override {
        content = std::move(project);
        heldIn = edition.value_or(heldIn);
        changed = false;
        ++replacements;
    }
    void recover(BadgeProject project, std::optional<Language> edition) override {
        replace(std::move(project), edition);
        changed = true;
    }
    void saved(const std::string& name, std::optional<Language> edition) override {
        content.documentName = name;
        content.edition = edition;
        changed = false;
        ++saves;
    }
};

}  // namespace varnel::testing
