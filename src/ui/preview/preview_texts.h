#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "common/language.h"
#include "preview/capacity.h"
#include "preview/message_strip.h"
#include "project/badge_project.h"

// Words the meter and the preview window share, in the window's language (window_text.h).  The
// language passed in is the edition the texts are held in.

// The character a message stops at, in quotes, or "a zero byte".
QString stopCharacter(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                      varnel::Language language);

// "The badge shows nothing of message 3 from a zero byte on: a zero byte ends a message."
QString stopExplanation(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                        varnel::Language language);

// What Send says when the report does not fit: "The messages do not fit into the badge memory."
// or "Message 6 is too long for the badge."; empty when it fits.
QString refusalText(const varnel::CapacityReport& report);

// The name of an edition: "Japanese XP".
QString editionName(varnel::Language edition);

// The names the main window gives speeds and actions (its Speed and Action menus), so that the
// preview calls them the same.
struct SettingNames {
    std::function<QString(std::uint8_t speed)> speed;
    std::function<QString(std::uint8_t action)> action;
};

// A strip's speed and action by those names: "Fastest", "Scroll"; by the header's characters
// where no names are given.
QString stripSpeed(const varnel::MessageStrip& strip, const SettingNames& names);
QString stripAction(const varnel::MessageStrip& strip, const SettingNames& names);

// What an LED display of a message shows, for a screen reader: its text and settings, or that
// it is a picture and how many LEDs are lit.
QString stripDescription(const varnel::BadgeProject& project, const varnel::MessageStrip& strip,
                         varnel::Language language, const SettingNames& names = {});
