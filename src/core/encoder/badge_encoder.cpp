/*
 * Drives one encoding of a project: it derives the send sequence, checks that the messages fit,
 * then runs the pass into image_, cellCount_ and glyphs_, which persist from call to call. During
 * one encode, glyph reads go through the per-pass access when the file access offers one. That
 * access is wrapped so that the files the user accepted as blank read as zeros.
 */
#include "encoder/badge_encoder.h"

#include <algorithm>

#include "encoder/encoding_context.h"
#include "encoder/encoding_pass.h"
#include "encoder/message_size.h"
#include "encoder/read_font_glyph.h"
#include "encoder/run_letters_file.h"
#include "project/run_sequence.h"

namespace varnel {

BadgeEncoder::BadgeEncoder(std::filesystem::path programFolder, UserPrompt& prompt,
                           GlyphFileAccess& files)
    : fonts_(std::move(programFolder)), prompt_(&prompt), files_(&files) {}

EncodedBadge BadgeEncoder::encode(const BadgeProject& project, Language language,
                                  const std::vector<std::filesystem::path>& blank) {
    EncodedBadge result;
    result.sequence = sendSequence(project);
    // The pass reads each glyph file it needs from one open of it.
    const std::unique_ptr<GlyphFileAccess> held = files_->forOnePass();
    BlankGlyphFiles files(held ? *held : *files_, blank);
    // fonts_ is shared with every earlier call through the context, so the set is put back to 1
    // before the letters are read.
    fonts_.select(1);
    const RunLetters letters = readRunLettersFor(project, fonts_, files, language);
    result.refusal = checkMessagesFit(project, result.sequence, language, letters);
    if (!result.refusal.empty()) {
        // On refusal, cells stays 0 and image_ keeps what the previous encode wrote.
        return result;
    }
    EncodingContext ctx{image_, cellCount_, glyphs_, fonts_, *prompt_, files};
    runEncodingPass(ctx, project, result.sequence, language, letters);
    result.cells = cellCount_;
    return result;
}

std::vector<GlyphFileProblem> BadgeEncoder::glyphFileProblems(const BadgeProject& project,
                                                              Language language) {
    return unreadableGlyphFiles(project, sendSequence(project), language, fonts_, *files_);
}

std::array<std::uint8_t, 64> BadgeEncoder::readResidentFontBlock(int block) {
    constexpr int kBlockSize = 64;
    // Each block is 64 bytes further in: block 3 starts at byte 192.
    ReadFontGlyph(glyphs_, fonts_.path(GlyphFontSet::kResidentFont), kBlockSize * block, kBlockSize,
                  *prompt_, *files_);
    std::array<std::uint8_t, kBlockSize> data{};
    std::copy_n(glyphs_.data(), data.size(), data.begin());
    return data;
}

}  // namespace varnel
