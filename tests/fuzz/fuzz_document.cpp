// The .bge reader.  A document that reads whole writes back the same bytes (the header and the
// "ND" after the end mark aside, which the reader does not look at; the edition record behind
// "END" comes back when it matched); a document that does not read is told once and leaves the
// project as it was.

#include <algorithm>

#include "files/document_file.h"
#include "fuzz_check.h"
#include "support/recording_prompt.h"

using namespace varnel;

namespace {

bool sameContent(const BadgeProject& a, const BadgeProject& b) {
    return a.texts == b.texts && a.pictures == b.pictures && a.pictureFlags == b.pictureFlags &&
           a.speeds == b.speeds && a.actions == b.actions && a.enableMask == b.enableMask &&
           a.runSequence == b.runSequence;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input = fuzz::inputBytes(data, size);
    BadgeProject project;
    RecordingPrompt prompt;
    const DocumentLoad result = readDocument(input, project, prompt);

    if (result == DocumentLoad::Complete) {
        FUZZ_CHECK(prompt.messages.empty());
        const ByteVector written = documentBytes(project);
        // Everything between the header and the end mark comes back byte for byte.
        constexpr std::size_t kHeader = 15;
        FUZZ_CHECK(written.size() <= input.size() + 2);
        FUZZ_CHECK(written[written.size() - 3] == input[written.size() - 3]);
        FUZZ_CHECK(
            std::equal(written.begin() + kHeader, written.end() - 3, input.begin() + kHeader));
        // A document as the program writes it (its header, "END", nothing after) comes back
        // whole.
        const bool asWritten =
            input.size() == written.size() &&
            std::equal(written.begin(), written.begin() + kHeader, input.begin()) &&
            std::equal(written.end() - 3, written.end(), input.end() - 3);
        if (asWritten) {
            FUZZ_CHECK(written == input);
        }
        BadgeProject again;
        RecordingPrompt quiet;
        FUZZ_CHECK(readDocument(written, again, quiet) == DocumentLoad::Complete);
        FUZZ_CHECK(sameContent(again, project));
        FUZZ_CHECK(again.edition == project.edition);
    } else {
        FUZZ_CHECK(prompt.messages.size() == 1);
    }
    if (result == DocumentLoad::NotRead) {
        FUZZ_CHECK(sameContent(project, BadgeProject()));
    }
    if (result != DocumentLoad::Complete) {
        FUZZ_CHECK(!project.edition.has_value());
    }
    // Whatever was taken over is something the writer can write and the reader read again.
    for (int slot = 7; slot <= 8; ++slot) {
        if (project.holdsPicture(slot)) {
            FUZZ_CHECK(project.picture(slot).width() <= kMaxStoredPictureWidth);
            FUZZ_CHECK(project.picture(slot).height() <= kMaxStoredPictureHeight);
        }
    }
    return 0;
}
