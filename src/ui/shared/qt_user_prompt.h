#pragma once

#include "common/user_prompt.h"

class QWidget;

// Message and confirmation boxes over a parent window.
class QtUserPrompt : public varnel::UserPrompt {
  public:
    explicit QtUserPrompt(QWidget* parent) : parent_(parent) {}

    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;
    // Save, Don't Save and Cancel; Save is the default, Escape and the close button are Cancel.
    varnel::SaveChoice askToSave(const std::string& text) override;
    // Yes and No; No is the default and Escape.
    bool confirmRisk(const std::string& text) override;
    // One button per answer (their mnemonics as given) and Cancel; the first is the default.
    int choose(const std::string& text, const std::vector<std::string>& answers) override;

  private:
    QWidget* parent_;
};
