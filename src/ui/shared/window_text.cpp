#include "shared/window_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "common/program_folder.h"
#include "imageio/picture_file.h"
#include "language/window_texts.h"
#include "project/badge_project.h"

// The texts are carried in a static library: their resources are registered by hand.
static void initCarriedTexts() {
    Q_INIT_RESOURCE(window_texts);
}

namespace {

// The toolkit's translations, less the names of font styles: the font dialog matches a font's
// translated style name against the untranslated names the fonts give, so with them a bold or
// italic font would open in the dialog as regular.
class ToolkitTranslator : public QTranslator {
  public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QFontDatabase") == 0) {
            return QString();
        }
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

struct Loaded {
    std::filesystem::path folder;
    varnel::WindowTexts texts;
    varnel::Language language = varnel::Language::English;
    std::unique_ptr<QTranslator> toolkit;  // the toolkit's own buttons and menus
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

// The toolkit's translations are named after locales.
QString toolkitLocale(varnel::Language language) {
    switch (language) {
        case varnel::Language::Japanese:
            return QStringLiteral("ja");
        case varnel::Language::Korean:
            return QStringLiteral("ko");
        case varnel::Language::Chinese:
            return QStringLiteral("zh_CN");
        case varnel::Language::TraditionalChinese:
            return QStringLiteral("zh_TW");
        case varnel::Language::Russian:
            return QStringLiteral("ru");
        case varnel::Language::English:
            break;
    }
    return QString();
}

// The standard buttons of message boxes (Save, Cancel, Yes…) and the fields' context menus
// (Cut, Copy, Paste…) speak the window's language too, where the system has the toolkit's
// translations installed; otherwise they stay English.
void installToolkitTranslation(Loaded& state) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (state.toolkit) {
        QCoreApplication::removeTranslator(state.toolkit.get());
        state.toolkit.reset();
    }
    const QString locale = toolkitLocale(state.language);
    if (locale.isEmpty()) {
        return;
    }
    auto translator = std::make_unique<ToolkitTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + locale,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        state.toolkit = std::move(translator);
    }
}

// The text files as the program carries them in itself.
const varnel::WindowTexts& carriedTexts() {
    static const varnel::WindowTexts carried = [] {
        initCarriedTexts();
        varnel::WindowTexts texts;
        QDir folder(QStringLiteral(":/texts"));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                texts.add(file.readAll().toStdString(), name.toStdString());
            }
        }
        return texts;
    }();
    return carried;
}

}  // namespace

void setWindowTextLanguage(const std::filesystem::path& programFolder, varnel::Language language) {
    Loaded& state = loaded();
    if (state.folder != programFolder || state.texts.keys().empty()) {
        state.folder = programFolder;
        state.texts = varnel::WindowTexts::read(programFolder);
    }
    const bool changed = state.language != language || !state.toolkit;
    state.language = language;
    if (changed) {
        installToolkitTranslation(state);
    }
}

varnel::Language windowTextLanguage() {
    return loaded().language;
}

QString windowText(std::string_view key) {
    Loaded& state = loaded();
    if (state.folder.empty()) {
        // Asked before the window set its language: the running program's own texts.
        state.folder = varnel::runningProgramFolder();
        state.texts = varnel::WindowTexts::read(state.folder);
    }
    if (state.texts.has(key, state.language) || state.texts.has(key, varnel::Language::English)) {
        return QString::fromStdString(state.texts.text(key, state.language));
    }
    // A program folder without the text files (a bare copy of the executables) still speaks.
    return QString::fromStdString(carriedTexts().text(key, state.language));
}

QString countedText(std::string_view key, int count) {
    const std::string form(varnel::pluralForm(count, windowTextLanguage()));
    return windowText(std::string(key) + "." + form).arg(count);
}

QString shownDocumentName(const std::string& documentName) {
    if (documentName == varnel::kUntitledDocument) {
        return windowText("main.untitled");
    }
    return QFile::decodeName(QByteArray::fromStdString(documentName));
}

QString pictureDialogFilter() {
    varnel::PictureFilterNames names;
    names.allPictures = windowText("main.filter.pictures");
    names.bitmaps = windowText("main.filter.bmp");
    names.png = windowText("main.filter.png");
    names.gif = windowText("main.filter.gif");
    names.jpeg = windowText("main.filter.jpeg");
    names.allFiles = windowText("main.filter.all");
    return varnel::pictureFileDialogFilter(names);
}

QString plainCaption(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c == QLatin1Char('(') && i + 3 < caption.size() && caption[i + 1] == QLatin1Char('&') &&
            caption[i + 3] == QLatin1Char(')')) {
            i += 3;
            continue;
        }
        if (c == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += c;
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out.trimmed();
}
