// The handlers the window's commands are known by, each a forward to the controller of its job.

#include <QApplication>

#include "dialogs/tform2.h"
#include "dialogs/tform4.h"
#include "documents/documents_controller.h"
#include "documents/program_settings.h"
#include "documents/recent_files_menu.h"
#include "edit/edit_menu.h"
#include "edition/display_font.h"
#include "edition/edition_box.h"
#include "pictures/pictures_controller.h"
#include "preview/preview_controller.h"
#include "roster/roster_opener.h"
#include "rows/message_rows.h"
#include "rows/rows_controller.h"
#include "shell/main_menus.h"
#include "shell/main_sheet.h"
#include "shell/tform1.h"
#include "studio/studio_controller.h"
#include "window_language/window_language.h"

// --- the message rows -----------------------------------------------------------------------

void TForm1::SpeedButtonClick(int slot) {
    rowsController_->stepSpeed(slot);
}
void TForm1::ActionButtonClick(int slot) {
    rowsController_->stepAction(slot);
}
void TForm1::suiCheckBoxClick(int slot) {
    rowsController_->switchSlot(slot);
}
void TForm1::suitempEditChange(int slot) {
    rowsController_->takeTextEdit(slot);
}
void TForm1::suitempEditRunSeqChange() {
    rowsController_->takeRunSequenceEdit();
}
void TForm1::suitempEditRunSeqExit() {
    rowsController_->leaveRunSequence();
}
// Both glyph updates redraw every row of the project, not just the speed or action column.
void TForm1::UpdateSpeedGlyphs() {
    rows_->showWholeProject();
}
void TForm1::UpdateActionGlyphs() {
    rows_->showWholeProject();
}
void TForm1::InsertChar(const std::string& code, varnel::EditKind kind) {
    rowsController_->insertCode(code, kind);
}
void TForm1::ToolButton7Click() {
    // With no char-set factory the controller receives nullptr, so pickCharacter must manage
    // without a dialog.
    rowsController_->pickCharacter(dialogs_.charSet ? dialogs_.charSet() : nullptr);
}
void TForm1::suiImagePanel1Click() {
    sheet_->toggle();
}

// Symbol codes: the tool buttons insert their codes; the menu items run the matching button's
// handler, Music and Question insert theirs themselves.
void TForm1::PicStarClick() {
    // The symbol is named to the controller by the button's own name, so changing this string
    // changes the key it receives.
    rowsController_->insertSymbol("PicStar");
}
void TForm1::BtnHeartClick() {
    rowsController_->insertSymbol("BtnHeart");
}
void TForm1::BtnLeftClick() {
    rowsController_->insertSymbol("BtnLeft");
}
void TForm1::BtnRightClick() {
    rowsController_->insertSymbol("BtnRight");
}
void TForm1::BtnPhoneClick() {
    rowsController_->insertSymbol("BtnPhone");
}
void TForm1::BtnPhone0Click() {
    rowsController_->insertSymbol("BtnPhone0");
}
void TForm1::BtnSmileClick() {
    rowsController_->insertSymbol("BtnSmile");
}
void TForm1::BtnCircleSolidClick() {
    rowsController_->insertSymbol("BtnCircleSolid");
}
void TForm1::BtnCircleClick() {
    rowsController_->insertSymbol("BtnCircle");
}
void TForm1::ToolButton5Click() {
    rowsController_->insertSymbol("ToolButton5");
}
void TForm1::ToolButton4Click() {
    rowsController_->insertSymbol("ToolButton4");
}
void TForm1::BtnNullClick() {
    rowsController_->insertSymbol("BtnNull");
}
void TForm1::ToolFont0Click() {
    rowsController_->insertSymbol("ToolFont0");
}
void TForm1::ToolFont1Click() {
    rowsController_->insertSymbol("ToolFont1");
}
void TForm1::ToolFont2Click() {
    rowsController_->insertSymbol("ToolFont2");
}
void TForm1::ToolButton6Click() {
    rowsController_->insertSymbol("ToolButton6");
}
void TForm1::ToolButton9Click() {
    rowsController_->insertSymbol("ToolButton9");
}
void TForm1::ToolButton10Click() {
    rowsController_->insertSymbol("ToolButton10");
}
// The menu items below call the button handlers, so a change to a button's handler reaches its
// menu item too.
void TForm1::Star1Click() {
    PicStarClick();
}
void TForm1::Heart1Click() {
    BtnHeartClick();
}
void TForm1::LeftArrow1Click() {
    BtnLeftClick();
}
void TForm1::RightArrow1Click() {
    BtnRightClick();
}
void TForm1::Phone1Click() {
    BtnPhoneClick();
}
void TForm1::Plane1Click() {
    BtnPhone0Click();
}
void TForm1::Smile1Click() {
    BtnSmileClick();
}
void TForm1::Circle01Click() {
    BtnCircleSolidClick();
}
void TForm1::Circle1Click() {
    BtnCircleClick();
}
void TForm1::UserDefine1Click() {
    // Inserts ToolButton5's code directly rather than calling ToolButton5Click, so changes to that
    // handler do not reach this item; Question1 does the same with ToolButton4.
    rowsController_->insertSymbol("ToolButton5");
}
void TForm1::Question1Click() {
    rowsController_->insertSymbol("ToolButton4");
}
void TForm1::Full1Click() {
    BtnNullClick();
}
void TForm1::Normal3Click() {
    ToolFont0Click();
}
void TForm1::Bold1Click() {
    ToolFont1Click();
}
void TForm1::Font31Click() {
    ToolFont2Click();
}

// --- the Edit menu, the preview, About ------------------------------------------------------

void TForm1::UndoClick() {
    menus_->editMenu()->undo();
}
void TForm1::RedoClick() {
    menus_->editMenu()->redo();
}
void TForm1::ToolButton11Click() {
    preview_->showPreview();
}
void TForm1::Preview1Click() {
    // The menu item and the tool button share one path into the preview.
    ToolButton11Click();
}
void TForm1::About1Click() {
    // The About dialog is made on first use through the factory; with no factory the command does
    // nothing, and exec() blocks until the dialog closes.
    if (dialogs_.about) {
        dialogs_.about()->exec();
    }
}

// --- documents, the parameter file and the recent documents ---------------------------------

void TForm1::BtnNewClick() {
    documents_->newDocument();
}
void TForm1::BtnOpenClick() {
    documents_->open();
}
void TForm1::BtnSaveClick() {
    documents_->save();
}
void TForm1::New1Click() {
    BtnNewClick();
}
void TForm1::Open1Click() {
    BtnOpenClick();
}
void TForm1::Save1Click() {
    BtnSaveClick();
}
void TForm1::SaveAs1Click() {
    documents_->saveAs();
}
void TForm1::Exit1Click() {
    // The way closing the window goes (a transfer stops first, the question about unsaved
    // changes, the window's place is stored), and then the program ends.
    exiting_ = true;
    // Runs the window's close handling before the flag is looked at.
    close();
    // A window still shown after close() means the close was refused, unless a transfer is
    // running, in which case exiting_ stays set.
    if (isVisible() && !send_->running()) {
        exiting_ = false;  // the question was cancelled
    }
}
void TForm1::MyOpenDocFile(const std::string& path) {
    documents_->openGiven(path);
}
void TForm1::I01Click() {
    // The four recent items open entries 0 to 3 of the recent list, in menu order.
    documents_->openRecent(0);
}
void TForm1::I11Click() {
    documents_->openRecent(1);
}
void TForm1::I21Click() {
    documents_->openRecent(2);
}
void TForm1::I31Click() {
    documents_->openRecent(3);
}
void TForm1::ReadPara() {
    // prompt_ is dereferenced, so it must be set before the settings are read.
    programSettings_->read(*prompt_);
    // Where no window language is stored yet, the parameter file's edition was the person's.
    language_->readStored(programSettings_->storedEdition().value_or(varnel::Language::English));
    // Runs only after the stored language is resolved, because it takes the language that
    // resulted.
    programSettings_->startWithWindowLanguage(language_->language());
    document_->startIn(programSettings_->newDocumentEdition());
    send_->showStoredPort();
}
void TForm1::SavePara() {
    programSettings_->save();
}
void TForm1::ReadHistory() {
    documents_->readRecent();
}
void TForm1::SaveHistory(const std::string& path) {
    // Puts the path at the front of the recent list.
    documents_->putFirst(path);
}
void TForm1::ShowHistory() {
    recentMenu_->show();
}
void TForm1::ComBoxChange() {
    // A change in the combo box is saved to the parameter file at once.
    SavePara();
}

// --- pictures and the image editor ----------------------------------------------------------

void TForm1::suitempButton2Click() {
    // The pairing crosses names: suitempButton2 and suiButton3 act on slot 7, suitempButton3 and
    // suiButton2 on slot 8.
    pictureSlots_->load(7);
}
void TForm1::suitempButton3Click() {
    pictureSlots_->load(8);
}
void TForm1::suiButton3Click() {
    pictureSlots_->remove(7);
}
void TForm1::suiButton2Click() {
    pictureSlots_->remove(8);
}
void TForm1::suiButton1Click() {
    studio_->startImageEditor();
}
void TForm1::ToolButton2Click() {
    // The tool button and suiButton1 both open the image editor.
    suiButton1Click();
}

// --- Send and the initial screen ------------------------------------------------------------

void TForm1::suitempSendClick() {
    // The roster window's badge is on the line now.
    if (roster_->transferRunning()) {
        // Nothing is sent, and nothing is said, while the roster's transfer runs.
        return;
    }
    send_->send();
}
void TForm1::Send1Click() {
    suitempSendClick();
}
void TForm1::suiButton5Click() {
    // The initial screen is held back by the same check as Send.
    if (roster_->transferRunning()) {
        return;
    }
    send_->uploadInitialScreen();
}

// --- the window's language, the edition and the display font --------------------------------

void TForm1::ReplacePanel(int mode) {
    // Mode 1 reads the title's line alone.
    if (mode == 1) {
        // Any mode other than 1, zero included, applies the whole language.
        language_->applyTitle();
    } else {
        language_->apply();
    }
}
void TForm1::LangBoxChange() {
    // Acts on the edition box, taking the edition it shows, not on the window's language.
    editionBox_->pickShown();
}
void TForm1::LoadDisplayFont(bool startupMode) {
    displayFont_->load(startupMode);
}
void TForm1::ApplyDisplayFont(const QFont& font) {
    displayFont_->apply(font);
}
void TForm1::suiButton4Click() {
    displayFont_->choose();
}
