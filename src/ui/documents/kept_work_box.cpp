/*
 * Builds the start-up question about work an earlier run kept, either a save that was cut short or
 * unsaved work, and a viewer for that content. askAboutKeptWork loops on a message box whose text
 * offerText fills from translated templates. Its Show button opens showKeptWork and then asks
 * again, and only Take, Discard or Later end the loop. showKeptWork previews the content as a
 * document when it reads as one; otherwise it shows the raw bytes as text or as a hex dump.
 */
#include "documents/kept_work_box.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/user_prompt.h"
#include "files/document_file.h"
#include "preview/preview_window.h"
#include "preview/project_preview.h"
#include "shared/window_text.h"

namespace {

using varnel::KeptWorkChoice;
using varnel::KeptWorkOffer;

// Kept work with no file path belongs to an untitled document and gets the translated untitled
// name.
QString shownFile(const KeptWorkOffer& offer) {
    if (offer.file.empty()) {
        return windowText("keptwork.untitled");
    }
    return QFile::decodeName(QByteArray::fromStdString(offer.file));
}

// When, to the second, in the one form every language reads alike.
QString shownTime(std::int64_t microseconds) {
    // Dividing the microseconds by 1000 gives the milliseconds QDateTime takes and drops anything
    // below a millisecond: 1500999 becomes 1500.
    return QDateTime::fromMSecsSinceEpoch(microseconds / 1000)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Unsaved work names the file, the time and where it was kept; a cut-short save adds the byte
// count and ends with a question that depends on canTake.
QString offerText(const KeptWorkOffer& offer) {
    const QString file = shownFile(offer);
    const QString when = shownTime(offer.when);
    const QString keptIn = QFile::decodeName(QByteArray::fromStdString(offer.keptIn));
    if (offer.kind == KeptWorkOffer::Kind::UnsavedWork) {
        return windowText("keptwork.unsaved")
                   .replace(QStringLiteral("%1"), file)
                   .replace(QStringLiteral("%2"), when)
                   .replace(QStringLiteral("%4"), keptIn) +
               QStringLiteral("\n\n") + windowText("keptwork.recover-question");
    }
    QString text = windowText("keptwork.cut-short")
                       .replace(QStringLiteral("%1"), file)
                       .replace(QStringLiteral("%2"), when) +
                   QStringLiteral("\n") +
                   countedText("keptwork.kept-bytes", static_cast<int>(offer.content.size()))
                       .replace(QStringLiteral("%2"), keptIn);
    text += QStringLiteral("\n\n");
    // Without canTake, the text says the copy is read-only instead of asking, and askAboutKeptWork
    // then offers no put-back button.
    text += windowText(offer.canTake ? "keptwork.put-back-question" : "keptwork.read-only");
    return text;
}

// The content as text where it reads as text, else the first bytes in hexadecimal.
QString contentAsText(const varnel::ByteVector& content) {
    const QByteArray bytes(reinterpret_cast<const char*>(content.data()),
                           static_cast<qsizetype>(content.size()));
    // Invalid UTF-8 turns into replacement characters, which mark the bytes as not text.
    QString text = QString::fromUtf8(bytes);
    const bool readable =
        !text.contains(QChar::ReplacementCharacter) &&
        std::none_of(text.begin(), text.end(), [](QChar c) {
            // Control characters other than newline, carriage return and tab also mark the content
            // as binary.
            return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
        });
    if (readable) {
        return text;
    }
    constexpr qsizetype kShownBytes = 4096;
    QString hex;
    // Rows of 16 bytes, each led by its offset in eight hex digits; offset 32 starts "00000020  ",
    // then the bytes separated by spaces. At most 4096 bytes are shown, which is 256 rows.
    for (qsizetype at = 0; at < std::min(bytes.size(), kShownBytes); at += 16) {
        hex += QStringLiteral("%1  %2\n")
                   .arg(at, 8, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(bytes.mid(at, 16).toHex(' ')));
    }
    if (bytes.size() > kShownBytes) {
        // The ellipsis shows that the dump was cut.
        hex += QStringLiteral("…\n");
    }
    return hex;
}

}  // namespace

void showKeptWork(const KeptWorkOffer& offer, const std::filesystem::path& programFolder,
                  varnel::Language edition, QWidget* parent) {
    // Modal and on the stack: exec returns when the dialog closes, and the dialog and its children
    // are freed on return.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("KeptWorkView"));
    dialog.setWindowTitle(windowText(offer.kind == KeptWorkOffer::Kind::UnsavedWork
                                         ? "keptwork.show-unsaved"
                                         : "keptwork.show-copy")
                              .arg(shownFile(offer)));
    auto* layout = new QVBoxLayout(&dialog);

    varnel::BadgeProject project;
    varnel::QuietPrompt quiet;
    // Any result other than NotRead counts as readable, so a document read only in part still gets
    // a preview.
    if (varnel::readDocument(offer.content, project, quiet) != varnel::DocumentLoad::NotRead) {
        // The preview of the editor, over this document instead of the one open.
        auto* preview = new PreviewWindow(programFolder, &dialog);
        // Qt::Widget places the preview inside the dialog's layout instead of showing it as a
        // window of its own.
        preview->setWindowFlags(Qt::Widget);
        layout->addWidget(preview, 1);
        // A document without its own edition is shown in the open document's edition.
        const varnel::Language shownIn = project.edition.value_or(edition);
        varnel::PreviewBuilder builder(programFolder);
        preview->showPreview(builder.build(project, shownIn), project, shownIn);
        // The dialog is at least 640 by 480, and larger if the preview asks for more.
        dialog.resize(preview->sizeHint().expandedTo(QSize(640, 480)));
    } else {
        auto* note = new QLabel(windowText("keptwork.not-a-document")
                                    .arg(static_cast<qulonglong>(offer.content.size())),
                                &dialog);
        layout->addWidget(note);
        auto* text = new QPlainTextEdit(contentAsText(offer.content), &dialog);
        text->setObjectName(QStringLiteral("KeptContent"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // The buddy and the accessible name tie the note to the text for keyboard and
        // screen-reader use.
        note->setBuddy(text);
        text->setAccessibleName(note->text());
        layout->addWidget(text, 1);
        dialog.resize(640, 400);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    // The only button has the reject role, so both Escape and Close end the dialog.
    QPushButton* close =
        buttons->addButton(windowText("keptwork.close"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}

KeptWorkChoice askAboutKeptWork(const KeptWorkOffer& offer,
                                const std::filesystem::path& programFolder,
                                varnel::Language edition, QWidget* parent) {
    const bool unsaved = offer.kind == KeptWorkOffer::Kind::UnsavedWork;
    // The box is rebuilt each round, because Show comes back here once the viewer closes.
    for (;;) {
        QMessageBox box(unsaved ? QMessageBox::Question : QMessageBox::Warning,
                        QStringLiteral("Varnel"), offerText(offer), QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("KeptWorkOffer"));
        QPushButton* take = nullptr;
        if (offer.canTake) {
            take = box.addButton(windowText(unsaved ? "keptwork.recover" : "keptwork.put-back"),
                                 QMessageBox::AcceptRole);
        }
        QPushButton* show = box.addButton(windowText("keptwork.show"), QMessageBox::ActionRole);
        QPushButton* discard =
            box.addButton(windowText("keptwork.discard"), QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton(windowText("keptwork.later"), QMessageBox::RejectRole);
        // Recover is the default only for unsaved work; a cut-short save defaults to Later, so
        // pressing Enter alone never puts a copy back.
        box.setDefaultButton(unsaved && take != nullptr ? take : later);
        box.setEscapeButton(later);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == show) {
            showKeptWork(offer, programFolder, edition, parent);
            continue;
        }
        // The null check matters because take stays null without canTake.
        if (clicked != nullptr && clicked == take) {
            return KeptWorkChoice::Take;
        }
        if (clicked == discard) {
            return KeptWorkChoice::Discard;
        }
        // Later, Escape or closing the box leaves the work for another start.
        return KeptWorkChoice::Later;
    }
}
