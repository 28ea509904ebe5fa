/*
 * Shows the program's messages and questions as modal Qt message boxes over parent_, all titled
 * Varnel, and maps the button pressed to each method's answer type.
 */
#include "qt_user_prompt.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "window_text.h"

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
    // The Discard button exists because it is among the standard buttons above; it takes the
    // window's own wording for not saving.
    box.button(QMessageBox::Discard)->setText(windowText("prompt.dont-save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return varnel::SaveChoice::Save;
        case QMessageBox::Discard:
            return varnel::SaveChoice::DontSave;
        // Escape yields Cancel through the escape button set above; any other result also counts
        // as Cancel.
        default:
            return varnel::SaveChoice::Cancel;
    }
}

bool QtUserPrompt::confirmRisk(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Varnel"), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // No is both the default and the Escape answer, so Enter or Escape refuses the risk.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
