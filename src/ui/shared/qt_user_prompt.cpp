/*
 * Shows the core's prompts as modal message boxes over the parent window, all titled with the
 * program's name. Each method builds a box, waits for it to close, and turns the button pressed
 * into the answer the interface expects: a bool, a save choice or an answer's index.
 */
#include "shared/qt_user_prompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "shared/window_text.h"

void QtUserPrompt::message(const std::string& text) {
    QMessageBox::information(parent_, QStringLiteral("Varnel"), QString::fromStdString(text));
}

bool QtUserPrompt::confirm(const std::string& text) {
    return QMessageBox::question(parent_, QStringLiteral("Varnel"), QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

varnel::SaveChoice QtUserPrompt::askToSave(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Varnel"), QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    // The button keeps its Discard role, so pressing it still returns Discard below; only its
    // caption becomes the window's own text.
    box.button(QMessageBox::Discard)->setText(windowText("prompt.dont-save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return varnel::SaveChoice::Save;
        case QMessageBox::Discard:
            return varnel::SaveChoice::DontSave;
        // Cancel, and Escape through the escape button set below, land here.
        default:
            return varnel::SaveChoice::Cancel;
    }
}

bool QtUserPrompt::confirmRisk(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Varnel"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtUserPrompt::choose(const std::string& text, const std::vector<std::string>& answers) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Varnel"), QString::fromStdString(text),
                    QMessageBox::Cancel, parent_);
    std::vector<QAbstractButton*> buttons;
    for (const std::string& answer : answers) {
        buttons.push_back(box.addButton(QString::fromStdString(answer), QMessageBox::AcceptRole));
    }
    // With no answers only Cancel shows, and the result is -1.
    if (!buttons.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    }
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The answer is found by the button clicked, not by what exec returns, since added buttons
    // have no standard button code; Cancel matches none and gives -1.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
