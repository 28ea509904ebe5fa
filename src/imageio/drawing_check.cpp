/*
 * Checks an SVG or SVGZ drawing before it is drawn, returning a refusal text from pictureRefusal,
 * kCut, or an empty string when it passes. Gzipped bytes are inflated and the document is held to
 * a size limit. EntityCount works out how far entities declared in the internal subset would
 * expand, without expanding them, and QXmlStreamReader then walks the elements. That walk counts
 * elements, marks text elements in facts, refuses @import in style sheets and any href that leaves
 * the document, and checks each base64 data image with checkAtDepth.
 */
#include "imageio/drawing_check.h"

#include <zlib.h>

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageio/picture_bytes.h"
#include "imageio/picture_refusals.h"

namespace varnel::picture_checks {

namespace {

// The document of an SVGZ, inflated up to limit + 1 bytes; null when its data is damaged.
QByteArray gunzip(const QByteArray& compressed, qint64 limit, bool& cut) {
    z_stream z{};
    cut = false;
    // Window bits 15 plus 32 let zlib accept either a gzip or a zlib header.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        return {};
    }
    // zlib's next_in is not const, hence the cast; inflate only reads the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    std::vector<Bytef> block(1 << 16);
    int result = Z_OK;
    // Inflates 64 KiB at a time until the stream ends, fails, or the output passes limit; out then
    // holds at most limit plus one block.
    while (result == Z_OK && out.size() <= limit) {
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        result = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(block.data()),
                   static_cast<qsizetype>(block.size() - z.avail_out));
    }
    inflateEnd(&z);
    // Output over the limit is returned rather than refused, so the caller's size check calls it
    // too large.
    if (result == Z_STREAM_END || out.size() > limit) {
        return out;
    }
    // Z_BUF_ERROR here means the input ran out before the stream ended: a cut-short file rather
    // than damaged data.
    cut = result == Z_BUF_ERROR;
    return {};
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The entities declared in a document's internal subset, and how many characters they expand
// to in the document, counted without expanding them.
class EntityCount {
  public:
    EntityCount(const QByteArray& document, qint64 limit) : doc_(document), limit_(limit) {}

    std::string check() {
        const qsizetype doctype = doc_.indexOf("<!DOCTYPE");
        if (doctype < 0) {
            return {};
        }
        // 9 is the length of "<!DOCTYPE". A '>' before any '[' outside quotes means there is no
        // internal subset and nothing to count.
        qsizetype at = doctype + 9;
        char quote = 0;
        for (; at < doc_.size(); ++at) {
            const char c = doc_[at];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return {};
            } else if (c == '[') {
                break;
            }
        }
        if (std::string error = readSubset(at + 1); !error.empty()) {
            return error;
        }
        // Each use in the document, in one pass over it.
        qint64 total = 0;
        // The scan starts at the subset's ']' and stops early once total passes the limit.
        // Undeclared names, such as the built-in ones, are not counted.
        for (qsizetype use = doc_.indexOf('&', subsetEnd_); use >= 0 && total <= limit_;
             use = doc_.indexOf('&', use + 1)) {
            const qsizetype end = referenceEnd(doc_, use);
            if (end < 0) {
                continue;
            }
            const QByteArray name = doc_.mid(use + 1, end - use - 1);
            if (values_.contains(name)) {
                std::string error;
                total += expansion(name, 0, error);
                if (!error.empty()) {
                    return error;
                }
            }
        }
        if (total > limit_) {
            return pictureRefusal("drawing.entities", {std::to_string(limit_)});
        }
        return {};
    }

  private:
    // The ';' that ends the reference starting with the '&' at `amp`, or -1 (names are short).
    static qsizetype referenceEnd(const QByteArray& text, qsizetype amp) {
        // Stops after 255 characters, and at a second '&', which means the first began no
        // reference.
        for (qsizetype at = amp + 1; at < text.size() && at - amp < 256; ++at) {
            if (text[at] == ';') {
                return at;
            }
            if (text[at] == '&') {
                return -1;
            }
        }
        return -1;
    }

    bool startsAt(qsizetype at, const char* text) const {
        const auto length = static_cast<qsizetype>(std::strlen(text));
        return at + length <= doc_.size() &&
               std::memcmp(doc_.constData() + at, text, static_cast<std::size_t>(length)) == 0;
    }

    std::string readSubset(qsizetype at) {
        while (at < doc_.size()) {
            if (doc_[at] == ']') {
                subsetEnd_ = at;
                return {};
            }
            // Comments and quoted text are stepped over whole, so a ']' or <!ENTITY inside them is
            // not taken.
            if (startsAt(at, "<!--")) {
                const qsizetype end = doc_.indexOf("-->", at + 4);
                at = end < 0 ? doc_.size() : end + 3;
                continue;
            }
            if (doc_[at] == '"' || doc_[at] == '\'') {
                const qsizetype end = doc_.indexOf(doc_[at], at + 1);
                at = end < 0 ? doc_.size() : end + 1;
                continue;
            }
            if (!startsAt(at, "<!ENTITY")) {
                ++at;
                continue;
            }
            // 8 is the length of "<!ENTITY".
            at += 8;
            while (at < doc_.size() && isSpace(doc_[at])) {
                ++at;
            }
            // Parameter entities, declared with %, are refused rather than counted.
            if (at < doc_.size() && doc_[at] == '%') {
                return pictureRefusal("drawing.parameter-entities");
            }
            const qsizetype nameStart = at;
            while (at < doc_.size() && !isSpace(doc_[at])) {
                ++at;
            }
            const QByteArray name = doc_.mid(nameStart, at - nameStart);
            while (at < doc_.size() && isSpace(doc_[at])) {
                ++at;
            }
            // A value that is not a quoted literal, such as a SYSTEM or PUBLIC one, would be read
            // from outside the document.
            if (at >= doc_.size() || (doc_[at] != '"' && doc_[at] != '\'')) {
                return pictureRefusal("drawing.outside-entity");
            }
            const qsizetype end = doc_.indexOf(doc_[at], at + 1);
            if (end < 0) {
                return {};
            }
            values_.insert(name, doc_.mid(at + 1, end - at - 1));
            at = end + 1;
        }
        return {};
    }

    qint64 expansion(const QByteArray& name, int depth, std::string& error) {
        // Sizes are remembered per name, so an entity used many times is counted once. A name
        // enters sizes_ only after its own count ends, so a loop never finds itself there and is
        // caught by the depth bound instead.
        if (const auto known = sizes_.constFind(name); known != sizes_.cend()) {
            return *known;
        }
        if (depth > 16) {
            error = pictureRefusal("drawing.entity-loop");
            return 0;
        }
        const QByteArray value = values_.value(name);
        qint64 size = 0;
        // Other characters count one each, and a reference to an undeclared name, such as &lt;,
        // counts as the one character it stands for. With a as &b;&b; and b as xyz, b counts 3 and
        // a counts 6.
        for (qsizetype at = 0; at < value.size() && size <= limit_;) {
            if (value[at] != '&') {
                ++size;
                ++at;
                continue;
            }
            const qsizetype end = referenceEnd(value, at);
            if (end < 0) {
                ++size;
                ++at;
                continue;
            }
            const QByteArray ref = value.mid(at + 1, end - at - 1);
            size += values_.contains(ref) ? expansion(ref, depth + 1, error) : 1;
            at = end + 1;
        }
        // Capping each size at limit + 1 keeps every sum bounded, however deep the nesting.
        size = std::min(size, limit_ + 1);
        sizes_.insert(name, size);
        return size;
    }

    const QByteArray& doc_;
    const qint64 limit_;
    qsizetype subsetEnd_ = 0;
    QHash<QByteArray, QByteArray> values_;
    QHash<QByteArray, qint64> sizes_;
};

// Text longer than 60 characters becomes its first 57 plus three dots, 60 in all.
std::string shortened(const QString& text) {
    return (text.size() > 60 ? text.left(57) + QStringLiteral("...") : text).toStdString();
}

}  // namespace

std::string checkDrawing(QIODevice& device, PictureFacts& facts, const PictureCheckLimits& limits,
                         int depth) {
    // Reading one byte past the limit lets a drawing that is too large be told apart from one
    // exactly at the limit.
    QByteArray document = device.read(limits.drawingBytes + 1);
    // 0x1f 0x8b begins gzip data.
    if (document.startsWith("\x1f\x8b")) {
        bool cut = false;
        document = gunzip(document, limits.drawingBytes, cut);
        if (document.isNull()) {
            return cut ? kCut : pictureRefusal("drawing.compressed-damaged");
        }
    }
    if (document.size() > limits.drawingBytes) {
        return pictureRefusal(
            facts.format == "svgz" ? "drawing.too-large-uncompressed" : "drawing.too-large",
            {mib(limits.drawingBytes)});
    }
    // Entities are counted before the XML reader runs, since the reader would expand them.
    if (std::string error = EntityCount(document, limits.entityCharacters).check();
        !error.empty()) {
        return error;
    }
    QXmlStreamReader xml(document);
    qint64 embedded = 0;
    qint64 elements = 0;
    bool inStyle = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Any end element clears the style flag; only a start element named style sets it again.
        if (token == QXmlStreamReader::EndElement) {
            inStyle = false;
        }
        if (token == QXmlStreamReader::Characters && inStyle &&
            xml.text().contains(QLatin1String("@import"))) {
            return pictureRefusal("drawing.style-sheet");
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        // Elements are counted as they open.
        if (++elements > limits.drawingElements) {
            return pictureRefusal("drawing.elements", {std::to_string(limits.drawingElements)});
        }
        const QStringView name = xml.name();
        inStyle = name == QLatin1String("style");
        if (name == QLatin1String("text") || name == QLatin1String("tspan") ||
            name == QLatin1String("textArea") || name == QLatin1String("tref")) {
            facts.drawingHasText = true;
        }
        // A link is followed by no one here; every other reference would be read.
        const bool link = name == QLatin1String("a");
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            // Inside an a element no attribute is checked; elsewhere only href is, and
            // attribute.name() is the local name, so xlink:href matches too. Empty targets and '#'
            // fragments point inside the document.
            if (link || attribute.name() != QLatin1String("href")) {
                continue;
            }
            const QString target = attribute.value().toString().trimmed();
            if (target.isEmpty() || target.startsWith(QLatin1Char('#'))) {
                continue;
            }
            // Any other target names something outside the document.
            if (!target.startsWith(QLatin1String("data"))) {
                return pictureRefusal("drawing.outside-file", {shortened(target)});
            }
            // The drawing's reader takes what follows "base64," as an image of any format.
            const qsizetype base64 = target.lastIndexOf(QLatin1String("base64,"));
            // A data URL without base64 holds no image to check here.
            if (base64 < 0) {
                continue;
            }
            QByteArray bytes = QByteArray::fromBase64(target.mid(base64 + 7).toLatin1());
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // The embedded image is checked as a picture of its own, one level deeper.
            const PictureCheck inner = checkAtDepth(buffer, limits, depth + 1);
            if (!inner.error.empty()) {
                return pictureRefusal("drawing.embedded-unreadable", {inner.error});
            }
            // The check read from the buffer, so it is rewound before the reader looks at it.
            buffer.seek(0);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            if (!size.isValid()) {
                continue;  // nothing the reader would decode either
            }
            // Four bytes a pixel plus what its decoder needs, summed over every embedded image:
            // 1000 by 1000 pixels adds 4,000,000 bytes. Converting to qint64 before the multiply
            // keeps it from overflowing int.
            embedded += qint64{size.width()} * size.height() * 4 + inner.facts.decoderBytes;
            if (embedded > limits.embeddedBytes) {
                return pictureRefusal("drawing.embedded-too-large", {mib(limits.embeddedBytes)});
            }
        }
    }
    // A damaged document can end the walk early; that is a refusal too.
    if (xml.hasError()) {
        return pictureRefusal("drawing.xml-damaged", {xml.errorString().toStdString()});
    }
    // Kept only once every check has passed.
    facts.drawing = document;
    return {};
}

}  // namespace varnel::picture_checks
