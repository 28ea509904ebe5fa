#include "dialogs/tform5.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "language/language_id.h"
#include "shared/window_text.h"

// The map lives in a static library: its resources are registered by hand.
static void initLanguageResources() {
    Q_INIT_RESOURCE(language_resources);
}

namespace {

struct SelectorButton {
    const char* name;
    varnel::Language language;
    int x;
    int y;
    void (TForm5::*handler)();
    bool nameBefore = false;
};

// Each button sits near its region of the map; the language's own name goes after it, or before
// it where the next button leaves no room.
constexpr SelectorButton kButtons[] = {
    {"suiRadioButton1", varnel::Language::Russian, 184, 80, &TForm5::suiRadioButton1Click},
    {"suiRadioButton4", varnel::Language::Chinese, 168, 120, &TForm5::suiRadioButton4Click, true},
    {"suiRadioButton3", varnel::Language::Japanese, 256, 120, &TForm5::suiRadioButton3Click},
    {"suiRadioButton2", varnel::Language::Korean, 224, 136, &TForm5::suiRadioButton2Click},
    {"suiRadioButton5", varnel::Language::TraditionalChinese, 200, 168,
     &TForm5::suiRadioButton5Click},
    {"suiRadioButton6", varnel::Language::English, 392, 112, &TForm5::suiRadioButton6Click},
};

// The language's name in its own script beside its button; a click on it picks the language too.
class NativeName : public QLabel {
  public:
    NativeName(const QString& text, QRadioButton* button, QWidget* parent)
        : QLabel(text, parent), button_(button) {}

  protected:
    void mousePressEvent(QMouseEvent*) override { button_->click(); }

  private:
    QRadioButton* button_;
};

QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    initLanguageResources();
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Language Selector"));
    setFixedSize(581, 347);

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(8, 32, 550, 271);

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const SelectorButton& b = kButtons[i];
        auto* button =
            new QRadioButton(latin(varnel::languageInfo(b.language).selectorButton), this);
        buttons_[i] = button;
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.x, b.y, button->sizeHint().width(), button->sizeHint().height());
        const varnel::LanguageInfo& info = varnel::languageInfo(b.language);
        const QString native = QString::fromUtf8(info.nativeName.data(),
                                                 static_cast<qsizetype>(info.nativeName.size()));
        if (native != button->text()) {
            button->setAccessibleDescription(native);
        }
        if (b.language == varnel::Language::English) {
            button->setChecked(true);
        }
        connect(button, &QRadioButton::clicked, this,
                [this, handler = b.handler] { (this->*handler)(); });
    }

    edit1_ =
        new QLineEdit(latin(varnel::languageInfo(varnel::Language::English).selectorName), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(296, 224, 129, 22);
    // It tells the choice; the choice is made on the map.  It looks like the text it is, not
    // like a field to type in.
    edit1_->setReadOnly(true);
    edit1_->setFrame(false);
    QPalette shown = edit1_->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    edit1_->setPalette(shown);

    // Which window suits the letters of languages the map does not name.
    accents_ = new QLabel(this);
    accents_->setObjectName(QStringLiteral("AccentsNote"));
    accents_->setGeometry(8, 306, 565, 36);
    accents_->setWordWrap(true);

    suiButton1_ = new QPushButton(QStringLiteral("&OK"), this);
    suiButton1_->setObjectName(QStringLiteral("suiButton1"));
    suiButton1_->setGeometry(328, 256, 80, 27);
    suiButton1_->setDefault(true);
    connect(suiButton1_, &QPushButton::clicked, this, [this] { suiButton1Click(); });
}

// The map and the names in their own scripts, which need the fonts of five scripts, are made
// when the dialog first shows: most starts never show it.
void TForm5::placeMapAndNames() {
    image1_->setPixmap(QPixmap(QStringLiteral(":/language/language_world_map.png")));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const SelectorButton& b = kButtons[i];
        QRadioButton* button = buttons_[i];
        const varnel::LanguageInfo& info = varnel::languageInfo(b.language);
        const QString native = QString::fromUtf8(info.nativeName.data(),
                                                 static_cast<qsizetype>(info.nativeName.size()));
        if (button == nullptr || native == button->text()) {
            continue;
        }
        auto* name = new NativeName(native, button, this);
        const int width = name->sizeHint().width();
        name->setGeometry(b.nameBefore ? button->x() - 2 - width : button->geometry().right() + 2,
                          b.y, width, button->height());
        name->show();
    }
}

// The window's language, where one was chosen before (the selector shown again): the
// specified English captions under English.
void TForm5::applyTexts() {
    setWindowTitle(windowText("selector.title"));
    accents_->setText(windowText("selector.accents"));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_[i];
        button->setText(windowText(std::string("selector.button.") +
                                   std::string(varnel::languageInfo(kButtons[i].language).suffix)));
        button->setGeometry(kButtons[i].x, kButtons[i].y, button->sizeHint().width(),
                            button->sizeHint().height());
    }
    // A longer name than the English one moves its button left rather than into the next
    // button on its row.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        for (std::size_t j = 0; j < buttons_.size(); ++j) {
            QRadioButton* left = buttons_[i];
            const QRadioButton* right = buttons_[j];
            if (i != j && left->y() == right->y() && left->x() < right->x() &&
                left->geometry().right() + 4 > right->x()) {
                left->move(right->x() - 4 - left->width(), left->y());
            }
        }
    }
    suiButton1_->setText(windowText("selector.ok"));
}

void TForm5::showEvent(QShowEvent* e) {
    applyTexts();
    if (image1_->pixmap().isNull()) {
        placeMapAndNames();
    }
    QDialog::showEvent(e);
    FormShow();
    // The keyboard starts on the ticked language, so Space or the arrows go on from there.
    for (QRadioButton* button : buttons_) {
        if (button->isChecked()) {
            button->setFocus();
        }
    }
}

void TForm5::FormShow() {
    pick(varnel::Language::English);
}

varnel::Language TForm5::chooseLanguage() {
    exec();
    return selected_;
}

void TForm5::pick(varnel::Language language) {
    edit1_->setText(windowText(std::string("selector.name.") +
                               std::string(varnel::languageInfo(language).suffix)));
    selected_ = language;
}

void TForm5::suiRadioButton1Click() {
    pick(varnel::Language::Russian);
}
void TForm5::suiRadioButton2Click() {
    pick(varnel::Language::Korean);
}
void TForm5::suiRadioButton3Click() {
    pick(varnel::Language::Japanese);
}
void TForm5::suiRadioButton4Click() {
    pick(varnel::Language::Chinese);
}
void TForm5::suiRadioButton5Click() {
    pick(varnel::Language::TraditionalChinese);
}
void TForm5::suiRadioButton6Click() {
    pick(varnel::Language::English);
}

void TForm5::suiButton1Click() {
    accept();
}
