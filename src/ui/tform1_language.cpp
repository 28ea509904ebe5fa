// UI texts, the Windows version, the display font and the character map.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "codec/code_page_codec.h"
#include "codec/windows_char_set.h"
#include "edit/edit_menu.h"
#include "language/char_map.h"
#include "language/display_font.h"
#include "language/language_id.h"
#include "language/ui_text_file.h"
#include "language/window_language.h"
#include "preview_link.h"
#include "rows/message_rows.h"
#include "tform1.h"
#include "tform4.h"
#include "tform5.h"
#include "window_text.h"

namespace {

using varnel::CodePageCodec;
using varnel::UiTexts;

// The controls that show texts of the chosen script, in the order they take the font.
constexpr const char* kDisplayFontTargets[] = {
    "Edit3",      "Edit4",     "Edit5",     "Edit6",   "Edit7",    "Edit8",
    "MSG1",       "GroupBox2", "CheckBox1", "Label8",  "Label1",   "Send",
    "suiButton1", "Button2",   "Button3",   "Label12", "suiEdit1",
};

// Reads a language's captions in their code page: the one its display font's character set
// names, else the language's own.  The code page is only looked up for a caption beyond ASCII.
class CaptionReader {
  public:
    CaptionReader(const std::filesystem::path& folder, varnel::Language language)
        : folder_(folder), language_(language) {}

    QString operator()(const std::string& bytes) {
        if (varnel::isAsciiOnly(bytes)) {
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        if (codec_ == nullptr) {
            std::optional<varnel::DisplayFont> font =
                varnel::readDisplayFontFile(folder_, language_);
            codec_ = &CodePageCodec::forCodePage(
                font ? varnel::codePageForCharSet(font->charSet, language_)
                     : varnel::codePageOf(language_));
        }
        return QString::fromStdString(codec_->toUtf8(bytes));
    }

  private:
    const std::filesystem::path& folder_;
    varnel::Language language_;
    const CodePageCodec* codec_ = nullptr;
};

QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

void setCaption(QObject* target, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    }
}

QFontDatabase::WritingSystem qtWritingSystem(varnel::WritingSystem ws) {
    switch (ws) {
        case varnel::WritingSystem::Latin:
            return QFontDatabase::Latin;
        case varnel::WritingSystem::Greek:
            return QFontDatabase::Greek;
        case varnel::WritingSystem::Cyrillic:
            return QFontDatabase::Cyrillic;
        case varnel::WritingSystem::Hebrew:
            return QFontDatabase::Hebrew;
        case varnel::WritingSystem::Arabic:
            return QFontDatabase::Arabic;
        case varnel::WritingSystem::Thai:
            return QFontDatabase::Thai;
        case varnel::WritingSystem::Vietnamese:
            return QFontDatabase::Vietnamese;
        case varnel::WritingSystem::Japanese:
            return QFontDatabase::Japanese;
        case varnel::WritingSystem::Korean:
            return QFontDatabase::Korean;
        case varnel::WritingSystem::SimplifiedChinese:
            return QFontDatabase::SimplifiedChinese;
        case varnel::WritingSystem::TraditionalChinese:
            return QFontDatabase::TraditionalChinese;
        case varnel::WritingSystem::Symbol:
            return QFontDatabase::Symbol;
        case varnel::WritingSystem::Any:
            break;
    }
    return QFontDatabase::Any;
}

// An installed family that covers the character set's script, for faces that are missing.
std::optional<QString> familyForCharSet(std::uint8_t charSet) {
    std::optional<varnel::CharSetInfo> info = varnel::charSetInfo(charSet);
    if (!info || info->writingSystem == varnel::WritingSystem::Any) {
        return std::nullopt;
    }
    const QStringList families = QFontDatabase::families(qtWritingSystem(info->writingSystem));
    for (const QString& family : families) {
        if (family.contains(QLatin1String("Sans"))) {
            return family;
        }
    }
    if (families.isEmpty()) {
        return std::nullopt;
    }
    return families.first();
}

// A new font from a display-font record.  Negative heights are character heights in pixels,
// positive ones cell heights (character plus internal leading); 0 keeps the default size.  A
// height no font can have is kept within the sizes one can.
QFont fontFromRecord(const varnel::DisplayFont& record, const QString& face) {
    QFont font;
    if (!face.isEmpty()) {
        QStringList families{face};
        if (std::optional<QString> fallback = familyForCharSet(record.charSet)) {
            families << *fallback;
        }
        font.setFamily(face);
        font.setFamilies(families);
    }
    const int pixels = varnel::displayFontPixels(record.height);
    if (record.height < 0) {
        font.setPixelSize(pixels);
    } else if (record.height > 0) {
        QFont probe = font;
        probe.setPixelSize(pixels);
        const int cell = std::max(1, QFontMetrics(probe).height());
        font.setPixelSize(std::clamp(pixels * pixels / cell, varnel::kSmallestFontPixels,
                                     varnel::kLargestFontPixels));
    }
    return font;
}

int characterPixels(const QFont& font, const QWidget* on) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return std::max(1, qRound(font.pointSizeF() * on->logicalDpiY() / 72.0));
}

}  // namespace

void TForm1::ReplacePanel(int mode) {
    // The captions speak the person's language, whatever edition the texts are held in.
    const varnel::Language language = windowLanguage_;
    setWindowTextLanguage(programFolder_, language);
    if (previewLink_ != nullptr) {
        previewLink_->languageChanged();
    }
    if (mode != 1) {
        refreshLanguageMenu();
    }
    showPictureStudioTexts();
    std::optional<UiTexts> read = varnel::readUiTextFile(programFolder_, language);
    if (!read && mode != 1) {
        // The window goes on in its own English captions; the user learns which file is missing.
        prompt_->message(std::string(varnel::languageInfo(language).uiTextFile));
    }
    const UiTexts texts = read ? *read : varnel::builtInUiTexts();
    CaptionReader decoded(programFolder_, language);
    auto line = [&](int i) { return decoded(texts[static_cast<std::size_t>(i)]); };

    for (varnel::UiMessage message : varnel::kUiMessages) {
        statusMessages_.at(static_cast<std::size_t>(message) -
                           static_cast<std::size_t>(varnel::UiMessage::TextLimit)) =
            read ? decoded(varnel::uiMessage(texts, message)) : QString();
    }
    stopButton_->setText(statusMessage(varnel::UiMessage::StopTransfer));
    editMenu_->applyTexts();

    for (const varnel::UiTextLine& entry : varnel::appliedUiTextLines()) {
        const QString name = latin(entry.control);
        switch (entry.place) {
            case varnel::UiTextPlace::Title:
                setTitlePrefix(line(entry.line));
                if (mode == 1) {
                    return;
                }
                break;
            case varnel::UiTextPlace::Menu:
                setCaption(MenuEnglish->findChild<QObject*>(name), line(entry.line));
                break;
            case varnel::UiTextPlace::Control:
                setCaption(centralWidget()->findChild<QWidget*>(name), line(entry.line));
                break;
        }
    }
    // The font tool buttons' hints follow the Font menu's captions.
    for (const varnel::FontHintSource& source : varnel::fontHintSources()) {
        auto* tool = ToolBar1->findChild<QToolButton*>(latin(source.toolButton));
        auto* action = MenuEnglish->findChild<QAction*>(latin(source.menuItem));
        if (tool != nullptr && action != nullptr) {
            // The button shows its action's hint.
            const QString hint = plainCaption(action->text());
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
    }
    applyWindowTexts();
}

void TForm1::LoadDisplayFont(bool startupMode) {
    const varnel::Language language = currentLanguage();
    std::optional<varnel::DisplayFont> record =
        varnel::readDisplayFontFile(programFolder_, language);
    if (!record) {
        return;
    }
    if (!varnel::displayFontHeightFits(record->height)) {
        // A damaged file: the user learns which one, and the font gets a size it can have.
        prompt_->message(
            windowText("font.damaged")
                .arg(QString::fromStdString(
                         varnel::displayFontReadPath(programFolder_, language).string()),
                     QString::number(record->height),
                     QString::number(varnel::displayFontPixels(record->height)))
                .toStdString());
    }
    const QString face = QString::fromStdU16String(varnel::faceNameText(*record, language));
    const QFont font = fontFromRecord(*record, face);
    suiEdit1->setText(face);
    suiEdit2->setText(QString::number(record->height));
    suiEdit3->setText(QString::number(record->charSet));
    if (!startupMode || !record->faceName.empty()) {
        ApplyDisplayFont(font);
    }
}

void TForm1::ApplyDisplayFont(const QFont& font) {
    // The port box inside GroupBox2 keeps its own font.
    if (ComBox->font().resolveMask() != QFont::AllPropertiesResolved) {
        QFont own = ComBox->font();
        own.setResolveMask(QFont::AllPropertiesResolved);
        ComBox->setFont(own);
    }
    for (const char* name : kDisplayFontTargets) {
        if (auto* w = centralWidget()->findChild<QWidget*>(QString::fromLatin1(name))) {
            w->setFont(font);
        }
    }
    // Captions in another font take another room.
    applyMinimumSize();
    relayout();
    // The title bar belongs to the window manager, which draws it in its own font.
}

void TForm1::suiButton4Click() {
    auto* dialog =
        findChild<QFontDialog*>(QStringLiteral("FontDialog1"), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new QFontDialog(this);
        dialog->setObjectName(QStringLiteral("FontDialog1"));
    }
    // It opens on the font the message fields show now.
    dialog->setCurrentFont(rows_->edit(1)->font());
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    const QFont chosen = dialog->selectedFont();
    ApplyDisplayFont(chosen);

    const varnel::Language language = currentLanguage();
    const std::optional<varnel::DisplayFont> record = varnel::displayFontFor(
        chosen.family().toStdU16String(), characterPixels(chosen, this), language);
    if (!record) {
        // The font applies for this run; a name the code page cannot hold is not stored.
        prompt_->message(windowText("font.unstorable").arg(chosen.family()).toStdString());
        return;
    }
    const varnel::Error written = varnel::writeDisplayFontFile(programFolder_, language, *record);
    if (!written.ok()) {
        // The font applies for this run; that it was not stored goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
    suiEdit1->setText(QString::fromStdU16String(varnel::faceNameText(*record, language)));
    suiEdit2->setText(QString::number(record->height));
    suiEdit3->setText(QString::number(record->charSet));
}

void TForm1::ToolButton7Click() {
    if (dialogs_.charSet) {
        TForm4* charSet = dialogs_.charSet();
        QWidget* focused = focusWidget();
        charSet->setLanguage(currentLanguage());
        if (charSet->exec() == QDialog::Accepted) {
            pickedCharacterCode_ = charSet->pickedCode();
        }
        // The pick goes to the edit that had the caret; the window manager may give the window
        // back its focus only later.
        QApplication::setActiveWindow(this);
        if (focused != nullptr) {
            focused->setFocus();
        }
    }
    InsertChar(varnel::charMapCodeBytes(currentLanguage(),
                                        static_cast<std::uint16_t>(pickedCharacterCode_ & 0xFFFF)),
               varnel::EditKind::InputChars);
}

void TForm1::showLanguageSelector() {
    if (dialogs_.languageSelector) {
        TForm5* selector = dialogs_.languageSelector();
        selector->setLanguageBox(LangBox);
        selector->exec();
    }
    // The language chosen at the first start is the window's and the first edition of new
    // documents alike.
    editionChangePending_ = false;
    newDocumentEdition_ = currentLanguage();
    windowLanguage_ = currentLanguage();
    storeWindowLanguage();
}

void TForm1::readWindowLanguage() {
    windowLanguage_ = varnel::readWindowLanguage(settings_).value_or(newDocumentEdition_);
}

void TForm1::storeWindowLanguage() {
    const varnel::Error written = varnel::writeWindowLanguage(settings_, windowLanguage_);
    if (!written.ok()) {
        // Written without a box, as the parameter file is; a failure goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
}

void TForm1::setWindowLanguage(varnel::Language language) {
    windowLanguage_ = language;
    storeWindowLanguage();
    ReplacePanel(0);
    refreshPortHints();
}

void TForm1::buildLanguageMenu() {
    languageMenu_ = new QMenu(windowText("language.menu"), MenuEnglish);
    languageMenu_->setObjectName(QStringLiteral("Language1"));
    QMenu* help = MenuEnglish->findChild<QMenu*>(QStringLiteral("Help1"));
    MenuEnglish->insertMenu(help != nullptr ? help->menuAction() : nullptr, languageMenu_);
    auto* group = new QActionGroup(languageMenu_);
    for (varnel::Language language : varnel::kAllLanguages) {
        const varnel::LanguageInfo& info = varnel::languageInfo(language);
        // Each language by its own name, which its speakers find whatever the window shows.
        QAction* item = languageMenu_->addAction(QString::fromUtf8(
            info.nativeName.data(), static_cast<qsizetype>(info.nativeName.size())));
        item->setObjectName(QStringLiteral("Language_") + latin(info.suffix));
        item->setCheckable(true);
        item->setData(varnel::languageIndex(language));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] { setWindowLanguage(language); });
    }
}

void TForm1::refreshLanguageMenu() {
    if (languageMenu_ == nullptr) {
        return;
    }
    languageMenu_->setTitle(windowText("language.menu"));
    for (QAction* item : languageMenu_->actions()) {
        item->setChecked(item->data().toInt() == varnel::languageIndex(windowLanguage_));
    }
}

varnel::Language TForm1::currentLanguage() const {
    return varnel::languageOrFallback(LangBox->currentIndex());
}
