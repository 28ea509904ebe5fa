/*
 * Runs the encoder for a verb and turns its outcome into an exit status, naming each unreadable
 * glyph file once, together with its reason.
 */
#include "cli_encoding.h"

#include <iostream>
#include <vector>

#include "encoder/read_font_glyph.h"

namespace varnel::cli {

std::optional<ExitStatus> encodeForBadge(BadgeEncoder& encoder, const BadgeProject& project,
                                         Language language, const std::string& prefix,
                                         const std::string& notDoneWord, EncodedBadge& encoded) {
    const std::vector<GlyphFileProblem> problems = encoder.glyphFileProblems(project, language);
    std::vector<std::filesystem::path> blank;
    for (const GlyphFileProblem& problem : problems) {
        blank.push_back(problem.path);
    }
    // The files already found wanting read as blank, so that the pass tells nothing twice.
    encoded = encoder.encode(project, language, blank);
    // A refusal wins over glyph problems, so the verb ends with NotDone even when files are also
    // wanting.
    if (!encoded.refusal.empty()) {
        std::cerr << prefix << encoded.refusal << "\n";
        return ExitStatus::NotDone;
    }
    // encoded is still filled in, with those glyphs read as blank, but the Failed status returned
    // here reports that the image lacks them.
    if (!problems.empty()) {
        std::cerr << prefix << kFontFileNotFound << "\n";
        for (const GlyphFileProblem& problem : problems) {
            std::cerr << prefix << problem.path.string() << ": " << problem.reason << "\n";
        }
        std::cerr << prefix << "the messages need "
                  << (problems.size() == 1 ? "this glyph file" : "these glyph files")
                  << "; nothing was " << notDoneWord << "\n";
        return ExitStatus::Failed;
    }
    return std::nullopt;
}

}  // namespace varnel::cli
