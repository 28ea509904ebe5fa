#pragma once

#include <QString>

#include "common/language.h"
#include "preview/capacity.h"
#include "project/badge_project.h"

// Words the meter and the preview window share.

// The character a message stops at, in quotes, or "a zero byte".
QString stopCharacter(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                      varnel::Language language);

// "The badge shows nothing of message 3 from a zero byte on: a zero byte ends a message."
QString stopExplanation(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                        varnel::Language language);
