/*
 * Builds a preview by encoding a project into an image the builder owns and decoding that image
 * back into strips. Glyph reads go through a wrapper that records missing or short files, and the
 * encoder is given a QuietPrompt. Capacity is measured before encoding. When the project does not
 * fit, only the slots that fit individually and together are encoded. The resident font is then
 * read through the same wrapper to decode the image. The image stays in the builder until the next
 * build.
 */
#include "preview/project_preview.h"

#include <algorithm>
#include <array>

#include "common/user_prompt.h"
#include "encoder/encoding_context.h"
#include "encoder/encoding_pass.h"
#include "encoder/run_letters_file.h"
#include "preview/image_decoder.h"
#include "preview/resident_font.h"

namespace varnel {

namespace {

// Passes every read on and notes the files that did not give what was asked.
class NotingGlyphFiles : public GlyphFileAccess {
  public:
    explicit NotingGlyphFiles(GlyphFileAccess& inner) : inner_(inner) {}

    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        // The inner result is returned unchanged, so the encoder sees the same reads it would see
        // without the wrapper.
        std::optional<std::size_t> got = inner_.readAt(path, offset, dest);
        if (!got) {
            note(path.string() + ": missing");
        } else if (*got < dest.size()) {
            note(path.string() + ": too short");
        }
        return got;
    }

    std::vector<std::string> problems;

  private:
    void note(const std::string& problem) {
        // A linear duplicate check: a file read many times is listed once, in the order it first
        // failed.
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
            problems.push_back(problem);
        }
    }

    GlyphFileAccess& inner_;
};

// The slots of the sequence that fit by themselves, as long as their cells fit all together.
std::string fittingSequence(const CapacityReport& capacity) {
    // Greedy in report order: a slot is skipped when it is too long or its cells would push the
    // total past kCellCapacity, yet a later, smaller slot may still be kept. For example, with
    // capacity 10 and slots of 6, 5 and 3 cells, the first and third are kept, using 9 cells.
    std::string shown;
    int cells = 0;
    for (const MessageCapacity& m : capacity.messages) {
        if (!m.tooLong && cells + m.cells <= DeviceImage::kCellCapacity) {
            shown.push_back(static_cast<char>('0' + m.slot));
            cells += m.cells;
        }
    }
    return shown;
}

}  // namespace

PreviewBuilder::PreviewBuilder(std::filesystem::path programFolder)
    : fonts_(std::move(programFolder)), files_(&cache_) {}

PreviewBuilder::PreviewBuilder(std::filesystem::path programFolder, GlyphFileAccess& files)
    : fonts_(std::move(programFolder)), files_(&files) {}

ProjectPreview PreviewBuilder::build(const BadgeProject& project, Language language) {
    ProjectPreview preview;
    // newPass is called on cache_ even when files_ points at an outside reader.
    cache_.newPass();
    NotingGlyphFiles files(*files_);
    // Font set 1 is selected before the run letters are read and again before the resident font's
    // path is taken.
    fonts_.select(1);
    const RunLetters letters = readRunLettersFor(project, fonts_, files, language);
    preview.capacity = measureCapacity(project, language, letters);
    preview.shownSequence =
        preview.capacity.fits() ? preview.capacity.sequence : fittingSequence(preview.capacity);

    QuietPrompt quiet;
    int cellCount = 0;
    // runEncodingPass fills cellCount, which is copied into the preview afterwards.
    EncodingContext ctx{image_, cellCount, glyphs_, fonts_, quiet, files};
    runEncodingPass(ctx, project, preview.shownSequence, language, letters);
    preview.cells = cellCount;

    std::array<std::uint8_t, ResidentFont::kFileSize> font{};
    fonts_.select(1);
    const std::optional<std::size_t> got =
        files.readAt(fonts_.path(GlyphFontSet::kResidentFont), 0, font);
    // Only the bytes actually read are passed on: a short file leaves its later characters blank,
    // and a missing one leaves every character blank, while decoding still goes ahead.
    const ResidentFont resident(std::span<const std::uint8_t>(font.data(), got.value_or(0)));
    preview.strips = decodeMessages(image_, preview.shownSequence, resident);
    // The problem list includes resident-font failures, because that read also went through the
    // wrapper.
    preview.glyphProblems = std::move(files.problems);
    return preview;
}

}  // namespace varnel
