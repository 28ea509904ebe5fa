#pragma once

#include <string>
#include <vector>

#include "common/error.h"

namespace varnel {

// The three answers to the question about unsaved changes.
enum class SaveChoice {
    Save,      // save first, then go on
    DontSave,  // go on and let the changes go
    Cancel,    // go back to the document as it is (also Escape and the box's close button)
};

// The user's side of an operation: what a desktop program shows in modal boxes.
// The editor shows real boxes, the command-line tool prints, tests record.
class UserPrompt {
  public:
    virtual ~UserPrompt() = default;

    // A box with one text and an OK button.
    virtual void message(const std::string& text) = 0;
    // The same, told with what it says as a message of a closed set (error.h), so that a window
    // can say it in its own language; text is what it says in English.
    virtual void explained(const std::string& text, const ErrorMessage& said) {
        (void)said;
        message(text);
    }

    // A box with OK and Cancel; true for OK.
    virtual bool confirm(const std::string& text) = 0;

    // The question about unsaved changes, with Save, Don't Save and Cancel.  A prompt that only
    // knows OK and Cancel takes OK for Save and Cancel for Cancel, so no answer loses work.
    virtual SaveChoice askToSave(const std::string& text) {
        return confirm(text) ? SaveChoice::Save : SaveChoice::Cancel;
    }

    // A question whose careful answer is No: Yes and No, with No the default for Enter and
    // Escape; true for Yes.
    virtual bool confirmRisk(const std::string& text) { return confirm(text); }

    // A question with several answers besides Cancel (Escape and the close button too): the
    // index of the answer taken, or -1 for Cancel.  A prompt that only knows OK and Cancel takes
    // OK for the first answer.
    virtual int choose(const std::string& text, const std::vector<std::string>& answers) {
        return !answers.empty() && confirm(text) ? 0 : -1;
    }
};

// Shows nothing and answers every question with Cancel: for work that reports its findings
// another way.
class QuietPrompt : public UserPrompt {
  public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
};

}  // namespace varnel
