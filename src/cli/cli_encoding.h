#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "common/language.h"
#include "encoder/badge_encoder.h"
#include "exit_status.h"
#include "project/badge_project.h"

namespace varnel::cli {

// Encodes a document for a verb that writes or sends its image.  A document the badge cannot
// take is told and ends the verb with ExitStatus::NotDone; glyph files the messages need that
// cannot be read (missing, unreadable, a folder or a FIFO) are each named once, with why, and end
// it with ExitStatus::Failed, before a byte is written or sent.  Nothing: encoded.
std::optional<ExitStatus> encodeForBadge(BadgeEncoder& encoder, const BadgeProject& project,
                                         Language language, const std::string& prefix,
                                         const std::string& notDoneWord, EncodedBadge& encoded);

}  // namespace varnel::cli
