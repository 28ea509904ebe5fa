/*
 * Keeps every refusal sentence in one table of keys and English wordings, fills a wording's "%1"
 * to "%9" places with arguments, and reads a finished sentence back into its key and arguments.
 * pictureRefusal and pictureFileRefusal find a key by a linear search and splice the arguments in.
 * matchPictureRefusal turns each wording once into an anchored regular expression, tries them from
 * the most own text to the least, and takes the first that fits. The table's order is the order of
 * pictureRefusalKeys and settles ties of own length between patterns.
 */
#include "imageio/picture_refusals.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cassert>
#include <iterator>

namespace varnel {

namespace {

// "%N", with N a digit from 1 to 9, marks where argument N goes in english.
struct Wording {
    std::string_view key;
    std::string_view english;
};

// Keys are searched in this order, so of two equal keys only the first would ever be used.
constexpr Wording kWordings[] = {
    {"file", "The file \"%1\" cannot be loaded as a picture: %2."},
    {"cut", "the file ends before its picture does"},
    {"no-picture", "it holds no picture"},
    {"too-wide", "it is %1 pixels wide; the badge takes pictures of at most %2 pixels"},
    {"too-large",
     "it has %1 x %2 pixels; a picture of more than %3 pixels is read only from PNG or JPEG "
     "(the badge shows its top 16 rows: cut the picture to those, or save it as PNG)"},
    {"metadata", "it carries more than %1 of metadata"},
    {"png.damaged", "its PNG chunks are damaged"},
    {"png.text", "it carries more than %1 of text"},
    {"png.interlaced",
     "it is an interlaced PNG of %1 x %2 pixels, all of which are decoded to reach its top "
     "rows; at most %3 are (save it without interlacing)"},
    {"gif.damaged", "its GIF blocks are damaged"},
    {"pnm.damaged", "its PNM header is damaged"},
    {"jpeg.damaged", "its JPEG structure is damaged"},
    {"jpeg.progressive",
     "it is a progressive JPEG (or one in several scans) of %1 x %2 pixels, which is decoded "
     "whole, in %3; at most %4 is taken (save it as a baseline JPEG or as PNG)"},
    {"jpeg.no-data", "it ends before its picture data"},
    {"jpeg.lossless", "it is a lossless or hierarchical JPEG, which is not read here"},
    {"jpeg.bits", "it is a JPEG of %1 bits a sample; only 8 are read"},
    {"jpeg.height-after", "its height is given after its data, which is not read here"},
    {"jpeg.scans", "it is a JPEG in more than %1 scans"},
    {"jpeg.scans-slow",
     "its %1 scans go over its coefficients too many times to be decoded in time"},
    {"jpeg.data-short", "its picture data is too short for the %1 x %2 pixels its header gives"},
    {"drawing.nested", "it is a drawing inside a drawing"},
    {"drawing.no-fonts",
     "it holds text, and text in a drawing is drawn only where the program has started its "
     "fonts"},
    {"drawing.entities", "its entities expand to more than %1 characters"},
    {"drawing.parameter-entities", "it declares parameter entities, which are not read here"},
    {"drawing.outside-entity", "it declares an entity taken from another file"},
    {"drawing.entity-loop", "its entities refer to themselves"},
    {"drawing.compressed-damaged", "its compressed data is damaged"},
    {"drawing.too-large", "it is a drawing of more than %1"},
    {"drawing.too-large-uncompressed", "it is a drawing of more than %1 uncompressed"},
    {"drawing.elements", "it is a drawing of more than %1 elements"},
    {"drawing.style-sheet",
     "it imports a style sheet from another file; a drawing is read only with what it holds"},
    {"drawing.outside-file",
     "it refers to another file (%1); a drawing is read only with what it holds"},
    {"drawing.embedded-unreadable", "a picture embedded in it cannot be read: %1"},
    {"drawing.embedded-too-large", "the pictures embedded in it take more than %1 decoded"},
    {"drawing.xml-damaged", "its XML is damaged (%1)"},
    // What the picture studio's text tool cannot make.
    {"text.no-font", "the font family \"%1\" is not installed"},
    {"text.too-long", "the text is too long for a picture of at most %1 columns"},
    {"text.too-wide", "the text is %1 columns wide; a picture takes at most %2"},
};

// An unknown key trips the assertion in a debug build and otherwise falls back to the first entry,
// "file".
const Wording& wording(std::string_view key) {
    const auto* found = std::find_if(std::begin(kWordings), std::end(kWordings),
                                     [key](const Wording& w) { return w.key == key; });
    assert(found != std::end(kWordings));
    return found != std::end(kWordings) ? *found : kWordings[0];
}

// The words of a wording without its places: the more it has, the surer a match.
std::size_t ownLength(std::string_view english) {
    std::size_t n = english.size();
    for (std::size_t at = english.find('%'); at != std::string_view::npos;
         at = english.find('%', at + 1)) {
        n -= 2;
    }
    return n;
}

struct Pattern {
    const Wording* wording;
    QRegularExpression expression;
    std::vector<int> places;  // the argument each captured group is (0 for %1)
};

// The stable sort keeps table order among wordings of equal own length.
std::vector<Pattern> makePatterns() {
    std::vector<const Wording*> order;
    for (const Wording& w : kWordings) {
        order.push_back(&w);
    }
    std::stable_sort(order.begin(), order.end(), [](const Wording* a, const Wording* b) {
        return ownLength(a->english) > ownLength(b->english);
    });
    std::vector<Pattern> patterns;
    for (const Wording* w : order) {
        Pattern p{w, {}, {}};
        // Anchoring at both ends means a pattern fits only the whole text, so a short wording
        // cannot match inside a longer one.
        QString expression = QStringLiteral("^");
        const std::string_view english = w->english;
        std::size_t from = 0;
        for (std::size_t at = english.find('%'); at != std::string_view::npos;
             at = english.find('%', from)) {
            expression += QRegularExpression::escape(
                QString::fromUtf8(english.data() + from, static_cast<qsizetype>(at - from)));
            // Each place becomes a lazy group; with both ends anchored, the literal text after it
            // still decides where it stops.
            expression += QStringLiteral("(.+?)");
            // "%1" gives 0 and "%3" gives 2: the index into the arguments.
            p.places.push_back(english[at + 1] - '1');
            // Steps past the "%" and its digit to the next literal stretch.
            from = at + 2;
        }
        expression += QRegularExpression::escape(QString::fromUtf8(
            english.data() + from, static_cast<qsizetype>(english.size() - from)));
        expression += QStringLiteral("$");
        // Dots also match newlines, so an argument such as an XML error text may run over several
        // lines.
        p.expression =
            QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
        patterns.push_back(std::move(p));
    }
    return patterns;
}

}  // namespace

// Copies the wording character by character, putting args[N-1] where "%N" stands. For example,
// "too-wide" with {"300", "128"} gives "it is 300 pixels wide; the badge takes pictures of at most
// 128 pixels". A "%" without a digit after it is copied as it is, and text put in from an argument
// is not searched again for places.
std::string pictureRefusal(std::string_view key, const std::vector<std::string>& args) {
    const std::string_view english = wording(key).english;
    std::string out;
    for (std::size_t i = 0; i < english.size(); ++i) {
        if (english[i] == '%' && i + 1 < english.size() && english[i + 1] >= '1' &&
            english[i + 1] <= '9') {
            const auto place = static_cast<std::size_t>(english[i + 1] - '1');
            // A missing argument is the caller's fault: a debug build stops here, and otherwise
            // the place is left empty.
            assert(place < args.size());
            if (place < args.size()) {
                out += args[place];
            }
            // Skips the digit that was just replaced.
            ++i;
        } else {
            out += english[i];
        }
    }
    return out;
}

std::string pictureFileRefusal(const std::string& name, const std::string& reason) {
    // The reason goes in as the second argument, so a match of the whole message gives the reason
    // back in args[1], ready to be matched again for its own key.
    return pictureRefusal("file", {name, reason});
}

std::optional<MatchedRefusal> matchPictureRefusal(std::string_view text) {
    // Built once, on the first call; a function-local static is initialised only once even when
    // several threads call this.
    static const std::vector<Pattern> patterns = makePatterns();
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const Pattern& p : patterns) {
        const QRegularExpressionMatch match = p.expression.match(shown);
        if (!match.hasMatch()) {
            continue;
        }
        MatchedRefusal found{std::string(p.wording->key), {}};
        // There is one argument per place. A place number outside that range is dropped, not
        // written.
        found.args.resize(p.places.size());
        for (std::size_t group = 0; group < p.places.size(); ++group) {
            const auto place = static_cast<std::size_t>(p.places[group]);
            if (place < found.args.size()) {
                // Captured groups count from 1, because group 0 is the whole match.
                found.args[place] = match.captured(static_cast<int>(group) + 1).toStdString();
            }
        }
        return found;
    }
    return std::nullopt;
}

// Table order, with each key once as long as the table holds no duplicate keys.
std::vector<std::string> pictureRefusalKeys() {
    std::vector<std::string> keys;
    for (const Wording& w : kWordings) {
        keys.emplace_back(w.key);
    }
    return keys;
}

}  // namespace varnel
