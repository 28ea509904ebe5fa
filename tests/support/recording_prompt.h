#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/user_prompt.h"

namespace varnel {

// Records every box that would be shown.  Confirmations are answered from a queue (OK when empty
// unless told otherwise); the question about unsaved changes from its own queue, and when that
// is empty as a box with OK and Cancel would answer it (OK: Save, Cancel: Cancel).
class RecordingPrompt : public UserPrompt {
  public:
    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            return defaultAnswer;
        }
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    SaveChoice askToSave(const std::string& text) override {
        if (saveChoices.empty()) {
            return UserPrompt::askToSave(text);
        }
        questions.push_back(text);
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }
    bool confirmRisk(const std::string& text) override {
        riskQuestions.push_back(text);
        if (riskAnswers.empty()) {
            return false;
        }
        const bool answer = riskAnswers.front();
        riskAnswers.pop_front();
        return answer;
    }

    int choose(const std::string& text, const std::vector<std::string>& offered) override {
        choiceQuestions.push_back(text);
        choiceAnswers.push_back(offered);
        if (choices.empty()) {
            return defaultChoice;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    bool defaultAnswer = true;
    std::deque<SaveChoice> saveChoices;
    // Questions whose careful answer is No, and their answers (No when none is left).
    std::vector<std::string> riskQuestions;
    std::deque<bool> riskAnswers;
    // Questions with several answers, the answers offered, and the choices (defaultChoice,
    // Cancel unless told otherwise, when none is left).
    std::vector<std::string> choiceQuestions;
    std::vector<std::vector<std::string>> choiceAnswers;
    std::deque<int> choices;
    int defaultChoice = -1;
};

}  // namespace varnel
