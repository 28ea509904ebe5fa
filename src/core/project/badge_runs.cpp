#include "project/badge_runs.h"

#include <algorithm>
#include <cstdlib>

namespace varnel {

namespace {

using Kind = BadgeUnit::Kind;

// How far a space set inside a run may differ from the badge's own.
constexpr int kSpaceGive = 2;
constexpr int kStripStep = 8;

enum class Role : std::uint8_t { kLetter, kSpace, kSwitch, kBreak };

struct Item {
    BadgeUnit unit;
    std::size_t at = 0;
    Role role = Role::kBreak;
    std::uint8_t byte = 0;  // the text byte it starts with
    bool beyondAscii = false;
};

Role roleOf(const BadgeUnit& unit) {
    switch (unit.kind) {
        case Kind::kAscii:
            if (unit.byte == ' ') {
                return Role::kSpace;
            }
            return unit.byte > ' ' && unit.byte < 0x7F ? Role::kLetter : Role::kBreak;
        case Kind::kHalfWidth:
            return Role::kLetter;
        case Kind::kFontSet:
        case Kind::kBold:
        case Kind::kRotate:
        case Kind::kNothing:
            return Role::kSwitch;
        default:
            return Role::kBreak;
    }
}

class RunFinder {
  public:
    RunFinder(std::string_view text, Language language, const RunLetters& letters)
        : language_(language), letters_(letters) {
        std::size_t at = 0;
        while (at < text.size()) {
            Item item;
            item.unit = badgeUnitAt(text, at, language);
            item.at = at;
            item.role = roleOf(item.unit);
            item.byte = static_cast<std::uint8_t>(text[at]);
            item.beyondAscii = item.unit.kind == Kind::kHalfWidth;
            at += item.unit.length;
            items_.push_back(item);
        }
        textSize_ = text.size();
    }

    std::vector<BadgeRun> find() {
        std::vector<BadgeRun> runs;
        std::size_t free = 0;  // the first item no run has taken
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i < free || !items_[i].beyondAscii) {
                continue;
            }
            const std::size_t start = wordStart(i, free);
            std::size_t begin = start;
            const std::size_t before = previousNonSwitch(start, free);
            if (before < start && items_[before].role == Role::kSpace) {
                begin = before;
            }
            std::size_t end = takeWords(wordEnd(start));
            Layout layout = lay(begin, end);
            // Too few spaces to take up the strip's remainder: take in the next word as well.
            while (!layout.fits && !visibleEndAt(end) && endsInSpace(end)) {
                const std::size_t word = nextNonSwitch(end);
                if (word >= items_.size() || items_[word].role != Role::kLetter) {
                    break;
                }
                end = takeWords(wordEnd(word));
                layout = lay(begin, end);
            }
            runs.push_back(place(begin, end, layout));
            free = end;
            i = end - 1;
        }
        return runs;
    }

  private:
    struct Layout {
        int natural = 0;  // columns without any give
        int spaces = 0;
        int give = 0;     // columns the spaces take up together (negative: give back)
        int endDark = 0;  // columns left dark at the end
        bool fits = false;
    };

    int advance(const Item& item) const {
        if (item.role == Role::kSpace) {
            return RunLetters::kSpaceColumns;
        }
        if (item.role != Role::kLetter) {
            return 0;
        }
        return hasGlyph(item) ? letters_.letter(language_, item.byte).advance()
                              : RunLetters::kSpaceColumns;
    }
    // A byte the code page leaves undefined has no glyph; it keeps the place of a character.
    static bool hasGlyph(const Item& item) {
        return !(item.unit.kind == Kind::kHalfWidth && item.unit.glyph < 0);
    }

    std::size_t nextNonSwitch(std::size_t k) const {
        while (k < items_.size() && items_[k].role == Role::kSwitch) {
            ++k;
        }
        return k;
    }
    // The nearest item before k that is no switch, not before `floor`; k when there is none.
    std::size_t previousNonSwitch(std::size_t k, std::size_t floor) const {
        std::size_t j = k;
        while (j > floor) {
            --j;
            if (items_[j].role != Role::kSwitch) {
                return j;
            }
        }
        return k;
    }

    // The first letter of the word that holds the letter at k.
    std::size_t wordStart(std::size_t k, std::size_t floor) const {
        std::size_t start = k;
        std::size_t j = k;
        while (j > floor) {
            --j;
            if (items_[j].role == Role::kLetter) {
                start = j;
            } else if (items_[j].role != Role::kSwitch) {
                break;
            }
        }
        return start;
    }
    // One past the last letter of the word that holds the letter at k.
    std::size_t wordEnd(std::size_t k) const {
        std::size_t end = k + 1;
        for (std::size_t j = k + 1; j < items_.size(); ++j) {
            if (items_[j].role == Role::kLetter) {
                end = j + 1;
            } else if (items_[j].role != Role::kSwitch) {
                break;
            }
        }
        return end;
    }
    bool wordBeyondAscii(std::size_t k) const {
        for (std::size_t j = wordStart(k, 0); j < wordEnd(k); ++j) {
            if (items_[j].beyondAscii) {
                return true;
            }
        }
        return false;
    }

    // From the end of a word: takes in the words beyond ASCII that follow one space after it,
    // then the one space after the last of them.
    std::size_t takeWords(std::size_t end) const {
        for (;;) {
            const std::size_t space = nextNonSwitch(end);
            if (space >= items_.size() || items_[space].role != Role::kSpace) {
                return end;
            }
            const std::size_t word = nextNonSwitch(space + 1);
            if (word < items_.size() && items_[word].role == Role::kLetter &&
                wordBeyondAscii(word)) {
                end = wordEnd(word);
                continue;
            }
            return space + 1;
        }
    }

    bool endsInSpace(std::size_t end) const {
        return end > 0 && items_[end - 1].role == Role::kSpace;
    }
    // Whether nothing after item k puts anything into the header.
    bool visibleEndAt(std::size_t k) const {
        for (std::size_t j = k; j < items_.size(); ++j) {
            if (items_[j].unit.entryBytes() > 0) {
                return false;
            }
        }
        return true;
    }

    Layout lay(std::size_t begin, std::size_t end) const {
        Layout layout;
        for (std::size_t j = begin; j < end; ++j) {
            layout.natural += advance(items_[j]);
            layout.spaces += items_[j].role == Role::kSpace ? 1 : 0;
        }
        const int grow = (kStripStep - layout.natural % kStripStep) % kStripStep;
        const int shrink = grow - kStripStep;
        const int most = kSpaceGive * layout.spaces;
        if (visibleEndAt(end)) {
            // Nothing shows after the strip: its remainder stays dark there, the spaces as the
            // badge's own.
            layout.endDark = grow;
            layout.fits = true;
        } else if (grow == 0) {
            layout.fits = true;
        } else if (-shrink < grow && -shrink <= most) {
            layout.give = shrink;
            layout.fits = true;
        } else if (grow <= most) {
            layout.give = grow;
            layout.fits = true;
        } else if (-shrink <= most) {
            layout.give = shrink;
            layout.fits = true;
        } else {
            layout.endDark = grow;
        }
        return layout;
    }

    BadgeRun place(std::size_t begin, std::size_t end, const Layout& layout) const {
        BadgeRun run;
        run.begin = items_[begin].at;
        run.end = end < items_.size() ? items_[end].at : textSize_;
        int column = 0;
        int space = 0;
        for (std::size_t j = begin; j < end; ++j) {
            const Item& item = items_[j];
            switch (item.role) {
                case Role::kLetter:
                    if (hasGlyph(item) && letters_.letter(language_, item.byte).ink > 0) {
                        run.letters.push_back({item.byte, column});
                    }
                    column += advance(item);
                    break;
                case Role::kSpace: {
                    // The give spread evenly, the first spaces taking what does not divide.
                    const int share = layout.give / layout.spaces;
                    const int rest = std::abs(layout.give % layout.spaces);
                    const int extra = space < rest ? (layout.give < 0 ? -1 : 1) : 0;
                    column += RunLetters::kSpaceColumns + share + extra;
                    ++space;
                    break;
                }
                case Role::kSwitch:
                    run.switches.push_back(item.unit);
                    break;
                case Role::kBreak:
                    break;
            }
        }
        run.columns = column + layout.endDark;
        return run;
    }

    Language language_;
    const RunLetters& letters_;
    std::vector<Item> items_;
    std::size_t textSize_ = 0;
};

}  // namespace

std::vector<BadgeRun> findBadgeRuns(std::string_view text, Language language,
                                    const RunLetters& letters) {
    if (language != Language::English && language != Language::Russian) {
        return {};
    }
    const bool beyondAscii = std::any_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!beyondAscii) {
        return {};
    }
    return RunFinder(text, language, letters).find();
}

BadgeTextSize badgeTextSize(std::string_view text, Language language, const RunLetters& letters) {
    BadgeTextSize size;
    forEachBadgeEntry(text, language, letters, [&size](const BadgeUnit& unit, const BadgeRun*) {
        size.entryBytes += unit.entryBytes();
        size.cells += unit.cells();
    });
    return size;
}

}  // namespace varnel
