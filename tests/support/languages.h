#pragma once

// Short names for the six languages, for tables of test cases.

#include "common/language.h"

namespace varnel::testing {

constexpr Language kJapanese = Language::Japanese;
constexpr Language kKorean = Language::Korean;
constexpr Language kChinese = Language::Chinese;
constexpr Language kTraditional = Language::TraditionalChinese;
constexpr Language kEnglish = Language::English;
constexpr Language kRussian = Language::Russian;

}  // namespace varnel::testing
