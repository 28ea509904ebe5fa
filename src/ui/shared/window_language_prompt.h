#pragma once

#include <string>
#include <vector>

#include "common/user_prompt.h"

// The boxes of the core's document commands and readers in the window's language.  Those parts
// speak in fixed English phrases (" Save file ? ", " File Read Error! "...) and add names and
// reasons of their own; this prompt says each phrase it knows in the window's language and hands
// the box on.  Under English every text goes on exactly as it came.
class WindowLanguagePrompt : public varnel::UserPrompt {
  public:
    explicit WindowLanguagePrompt(varnel::UserPrompt& shown) : shown_(shown) {}

    void message(const std::string& text) override;
    // The document reader's findings in the window's own words (the English text under English).
    void explained(const std::string& text, const varnel::ErrorMessage& said) override;
    bool confirm(const std::string& text) override;
    varnel::SaveChoice askToSave(const std::string& text) override;
    bool confirmRisk(const std::string& text) override;
    int choose(const std::string& text, const std::vector<std::string>& answers) override;

    // The text with every phrase of the core said in the window's language.
    static std::string said(const std::string& text);
    // A finding of the document reader in the window's language: its first line, then the
    // source and what was wrong.
    static std::string said(const std::string& text, const varnel::ErrorMessage& message);

  private:
    varnel::UserPrompt& shown_;
};
