/*
 * Builds three caption-and-field columns and the Display Font button on the band, and fills the
 * fields from DisplayFont's recordShown. The button runs DisplayFont::choose, which itself ends by
 * emitting recordShown, so the fields follow a stored choice.
 */
#include "edition/display_font_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "edition/display_font.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"

namespace {

// One column: the label's and field's object names, the English caption shown before texts apply,
// the window-text key, and the x position and width in band pixels.
struct Column {
    const char* label;
    const char* caption;
    const char* field;
    const char* key;
    int x;
    int width;
};

// Three columns, matching the three places of labels_ and fields_. Labels sit at y 4 and fields at
// y 22, with 8-pixel gaps: 166+150 ends at 316, and the next starts at 324. The last ends at 432,
// and the button starts at 442.
constexpr Column kColumns[] = {
    {"Label21", "FONT NAME", "suiEdit1", "main.font-name", 166, 150},
    {"Label22", "HIGH", "suiEdit2", "main.high", 324, 50},
    {"Label23", "CSET", "suiEdit3", "main.cset", 382, 50},
};

}  // namespace

DisplayFontFields::DisplayFontFields(QWidget* band, DisplayFont& font) : QObject(band) {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const Column& c = kColumns[i];
        labels_[i] =
            varnel::ui::makeLabel(band, c.label, QString::fromLatin1(c.caption), c.x, 4, c.width);
        auto* field = new QLineEdit(band);
        field->setObjectName(QString::fromLatin1(c.field));
        field->setGeometry(c.x, 22, c.width, 22);
        fields_[i] = field;
    }
    choose_ =
        varnel::ui::makeButton(band, "suiButton4", QStringLiteral("Display Font"), 442, 0, 104, 24);
    connect(choose_, &QPushButton::clicked, &font, [&font] { font.choose(); });
    // The only place the fields get text, in column order: face, height, character set.
    connect(&font, &DisplayFont::recordShown, this,
            [this](const QString& face, int height, int charSet) {
                fields_[0]->setText(face);
                fields_[1]->setText(QString::number(height));
                fields_[2]->setText(QString::number(charSet));
            });
}

void DisplayFontFields::applyTexts() {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(windowText(kColumns[i].key));
        // Read back after setText, so the accessible name follows the translated caption.
        fields_[i]->setAccessibleName(labels_[i]->text());
    }
    choose_->setText(windowText("main.display-font"));
}

void DisplayFontFields::applyFont(const QFont& font) {
    // The face's own name shows in its script.
    fields_[0]->setFont(font);
}
