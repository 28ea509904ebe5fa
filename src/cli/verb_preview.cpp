// varnel-cli preview: what the badge will show of a document, drawn as LEDs or printed as text.

#include <QBuffer>
#include <QImage>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_language.h"
#include "cli_output.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "common/standard_output.h"
#include "common/whole_file.h"
#include "encoder/glyph_font_set.h"
#include "exit_status.h"
#include "preview/led_painter.h"
#include "preview/preview_sheet.h"
#include "preview/project_preview.h"
#include "preview/resident_font.h"
#include "preview/scroll_pace.h"
#include "preview/strip_text.h"
#include "project/badge_project.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage =
    "preview DOC.bge [--lang jp|kr|cn|tr|en|ru] (--out FILE.png|- [--width 32|44|48|64|96] | "
    "--text) [--partial]";

// Command-line faults give NotDone, which is exit 2.
ExitStatus fail(const std::string& what) {
    std::cerr << "varnel-cli preview: " << what << "\n";
    return ExitStatus::NotDone;
}

// The line under a message's caption when the badge does not show the message to its end.
std::string stopNote(const ProjectPreview& preview, const MessageStrip& strip) {
    // The strip's slot is a digit character, and subtracting '0' gives its number, so '3' looks up
    // slot 3.
    const MessageCapacity* m = preview.capacity.find(strip.slot - '0');
    // No capacity entry, or a negative stopsAt, means the message is shown to its end and gets no
    // note.
    if (m == nullptr || m->stopsAt < 0) {
        return {};
    }
    // stopsAt counts from zero and the note counts from one, so stopsAt 40 reads as 'text byte
    // 41'.
    return "the badge shows nothing from text byte " + std::to_string(m->stopsAt + 1) + " on";
}

std::optional<ByteVector> pngBytes(const RgbCanvas& canvas) {
    // The canvas's pixels are wrapped, not copied, as RGB32 with four bytes per pixel, so the
    // image is used only while `canvas` lives.
    const QImage image(reinterpret_cast<const uchar*>(canvas.data()), canvas.width(),
                       canvas.height(), canvas.width() * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded into memory. A failed open or a failed save gives nothing, and the verb
    // reports that as Failed.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return ByteVector(bytes.begin(), bytes.end());
}

ExitStatus runPreview(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    const std::optional<std::string> lang = args.takeOne("--lang");
    const std::optional<std::string> out = args.takeOne("--out");
    const std::optional<std::string> widthText = args.takeOne("--width");
    const bool text = args.takeFlag("--text");
    const bool partial = args.takeFlag(kPartialOption);
    const std::vector<std::string> rest = args.positional();
    if (!args.error().empty()) {
        return fail(args.error());
    }
    // out.has_value() == text is true when both or neither of --out and --text are given. --width
    // only serves a drawn picture, so it is refused together with --text.
    if (rest.size() != 1 || out.has_value() == text || (text && widthText)) {
        return fail(std::string("usage: varnel-cli ") + kUsage);
    }
    const std::optional<Language> given = lang ? parseLanguage(*lang) : std::nullopt;
    if (lang && !given) {
        return fail("unknown language '" + *lang + "' (jp, kr, cn, tr, en or ru)");
    }
    int width = scroll::kDefaultBadgeWidth;
    if (widthText) {
        // atoi stops at the first non-digit, so the number is written back and compared with the
        // text. '48x' parses as 48 but differs from its text and is refused, and so is '048'.
        width = std::atoi(widthText->c_str());
        if (!scroll::isBadgeWidth(width) || std::to_string(width) != *widthText) {
            return fail("the badge width is 32, 44, 48, 64 or 96 columns, not '" + *widthText +
                        "'");
        }
    }

    const std::optional<BadgeProject> project = readDocumentArgument("preview", rest[0], partial);
    if (!project) {
        return ExitStatus::Failed;
    }
    const std::optional<Language> language = editionToRead("preview", given, *project, rest[0]);
    if (!language) {
        return ExitStatus::NotDone;
    }

    const std::filesystem::path folder = runningProgramFolder();
    PreviewBuilder builder(folder);
    const ProjectPreview preview = builder.build(*project, *language);
    // A document that does not fit is refused with the capacity's own message, before anything is
    // drawn or printed.
    if (!preview.capacity.fits()) {
        std::cerr << preview.capacity.refusal << "\n";
        return ExitStatus::NotDone;
    }
    // Glyph files that could not be read are told on the error stream but do not stop the preview.
    for (const std::string& problem : preview.glyphProblems) {
        std::cerr << "varnel-cli preview: cannot read the glyph file " << problem << "\n";
    }
    // Stop notes go to the error stream for --text output and picture output alike.
    for (const MessageStrip& strip : preview.strips) {
        const std::string note = stopNote(preview, strip);
        if (!note.empty()) {
            std::cerr << "varnel-cli preview: message " << strip.position + 1 << " (slot "
                      << strip.slot << "): " << note << "\n";
        }
    }
    if (text) {
        std::string lines;
        for (const MessageStrip& strip : preview.strips) {
            lines += stripText(strip);
        }
        return printToStandardOutput("preview", lines);
    }

    // A resident font file that cannot be read leaves an empty byte vector instead of ending the
    // verb.
    const ByteVector font =
        readWholeFile(programFile(folder, GlyphFontSet::entryName(1, GlyphFontSet::kResidentFont)),
                      ResidentFont::kFileSize)
            .value_or(ByteVector());
    std::vector<std::string> notes;
    // There is one note per strip, in strip order, left empty where the message is shown whole, so
    // the notes line up with the strips.
    for (const MessageStrip& strip : preview.strips) {
        notes.push_back(stopNote(preview, strip));
    }
    const std::optional<ByteVector> png =
        pngBytes(previewSheet(preview.strips, notes, width, ResidentFont(font)));
    if (!png) {
        std::cerr << "varnel-cli preview: cannot draw the picture\n";
        return ExitStatus::Failed;
    }
    // The PNG goes to the place --out names, and a failed write gives Failed.
    const Error written = writeOutput(*out, *png);
    if (!written.ok()) {
        std::cerr << "varnel-cli preview: " << written.explanation << "\n";
        return ExitStatus::Failed;
    }
    // The summary goes where it does not mix with a picture written to standard output.
    (isStandardOutput(*out) ? std::cerr : std::cout)
        << preview.strips.size() << " messages, " << preview.cells << " cells, drawn to " << *out
        << "\n";
    return ExitStatus::Done;
}

// Registers preview at start-up under its name.
const VerbRegistration registration("preview", {kUsage, runPreview});

}  // namespace
}  // namespace varnel::cli
