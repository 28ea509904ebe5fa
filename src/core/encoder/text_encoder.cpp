/*
 * Encodes one text slot into message k of the device image. EncodeTextMessage fills the first four
 * header bytes and hands each entry of the text to a TextMessageEncoder. That encoder writes
 * header entries through a HeaderWriter and glyph cells into the image through the shared
 * EncodingContext. ctx.cellCount is the running cell position: each entry's cells are placed at
 * its current value and then added to it. The bold and turn toggles live in the encoder and apply
 * to the double-byte and picture cells that follow them.
 */
#include <algorithm>

#include "encoder/message_encoders.h"
#include "encoder/text_units.h"
#include "project/badge_runs.h"
#include "project/slot_rules.h"

namespace varnel {

namespace {

// Writes the entries of one header, never past its byte 254.
class HeaderWriter {
  public:
    explicit HeaderWriter(std::uint8_t* header) : header_(header) {}

    // Bytes are counted even when dropped, so w_ keeps the full length; entries never write the
    // header's last byte.
    void put(std::uint8_t b) {
        if (w_ < DeviceImage::kHeaderSize - 1) {
            header_[w_] = b;
        }
        ++w_;
    }
    // The cell number spreads over two bytes: c = 300 with base 0x80 gives 0x81, 0x2C.
    void cellEntry(std::uint8_t base, int c) {
        put(static_cast<std::uint8_t>(base + c / 256));
        put(static_cast<std::uint8_t>(c % 256));
    }

  private:
    std::uint8_t* header_;
    std::size_t w_ = 4;
};

class TextMessageEncoder {
  public:
    TextMessageEncoder(EncodingContext& ctx, std::uint8_t* header, Language language,
                       const RunLetters& letters)
        : ctx_(ctx), out_(header), language_(language), letters_(letters) {}

    void operator()(const TextUnit& unit, const BadgeRun* run) {
        // The run's strip starts at the cell counted so far. Its switch codes then go through as
        // plain units, so toggles and font sets inside the run still take effect. The run's own
        // cells are added last.
        const int c = ctx_.cellCount;
        if (run != nullptr) {
            setRun(*run, c);
            for (const TextUnit& code : run->switches) {
                (*this)(code, nullptr);
            }
            ctx_.cellCount += unit.cells();
            return;
        }
        switch (unit.kind) {
            case TextUnit::Kind::kAscii:
                out_.put(unit.byte);
                break;
            case TextUnit::Kind::kDoubleByte:
                out_.cellEntry(0x80, c);
                if (unit.glyph >= 0) {
                    // Each glyph is 32 bytes: glyph 208 starts at byte 6656 of its file. Bold is
                    // applied before turning.
                    ctx_.readGlyph(glyphEntry(unit.file), 32 * unit.glyph, 32);
                    if (bold_) {
                        BoldGlyph(ctx_.glyphs);
                    }
                    if (rotate_) {
                        RotateGlyph(ctx_.glyphs, 0);
                    }
                    copyCells(c, 1);
                }
                break;
            case TextUnit::Kind::kHalfWidth:
                // Neither bold nor turned: the badge shows the left 8 columns of the cell.
                out_.cellEntry(0xE0, c);
                if (unit.glyph >= 0) {
                    ctx_.readGlyph(glyphEntry(unit.file), 32 * unit.glyph, 32);
                    copyCells(c, 1);
                }
                break;
            case TextUnit::Kind::kPicture:
                out_.cellEntry(0xC0, c);
                // A picture spans two cells (64 bytes), and each 32-byte half is turned on its
                // own.
                ctx_.readGlyph(GlyphFontSet::kPictures, 64 * unit.number, 64);
                if (rotate_) {
                    RotateGlyph(ctx_.glyphs, 0);
                    RotateGlyph(ctx_.glyphs, 32);
                }
                copyCells(c, 2);
                break;
            case TextUnit::Kind::kFlash:
                out_.put(0xFF);
                out_.put(0x8F);
                break;
            case TextUnit::Kind::kFontSet:
                // Later glyph reads come from the chosen set until the next set switch.
                ctx_.fonts.select(unit.number);
                break;
            case TextUnit::Kind::kBold:
                bold_ = !bold_;
                break;
            case TextUnit::Kind::kRotate:
                rotate_ = !rotate_;
                break;
            case TextUnit::Kind::kNothing:
            case TextUnit::Kind::kRun:
                break;
        }
        ctx_.cellCount += unit.cells();
    }

  private:
    // A run's strip, from cell c on: full-width cells, the last a half-width one when its
    // columns end in the left half.  Neither bold nor turned, as the badge's own ASCII.
    void setRun(const BadgeRun& run, int c) {
        const int cells = run.cells();
        for (int i = 0; i < cells; ++i) {
            // Only the run's last cell can be half-width.
            const bool half = i == cells - 1 && run.endsInHalfCell();
            out_.cellEntry(half ? 0xE0 : 0x80, c + i);
            // Entries are written for every cell, but only cells inside the image are cleared,
            // before any letter is drawn into them.
            if (c + i >= 0 && c + i < DeviceImage::kCellCapacity) {
                std::fill_n(ctx_.image.cell(c + i), DeviceImage::kCellSize, std::uint8_t{0});
            }
        }
        for (const BadgeRun::Placed& placed : run.letters) {
            const RunLetters::Letter& letter = letters_.letter(language_, placed.byte);
            for (int x = 0; x < letter.ink; ++x) {
                const int column = placed.column + x;
                // Column 27 of a run starting at cell c falls in cell c+1, right half (byte
                // 2*row+1), mask 0x10; bit r of the letter's column word lights row r.
                const int cell = c + column / 16;
                // Ink past the run's own columns is cut, even if the letter is wider.
                if (cell < 0 || cell >= DeviceImage::kCellCapacity || column >= run.columns) {
                    continue;
                }
                std::uint8_t* bytes = ctx_.image.cell(cell);
                const unsigned bits = letter.columns[static_cast<std::size_t>(x)];
                const auto mask = static_cast<std::uint8_t>(0x80U >> (column % 8));
                const int half = (column % 16) / 8;
                for (int row = 0; row < 16; ++row) {
                    if ((bits >> row & 1U) != 0) {
                        bytes[2 * row + half] |= mask;
                    }
                }
            }
        }
    }

    // Copies the first n cells of the glyph buffer into the image from cell c on.
    void copyCells(int c, int n) {
        for (int i = 0; i < n; ++i) {
            if (c + i >= 0 && c + i < DeviceImage::kCellCapacity) {
                std::copy_n(ctx_.glyphs.data() + DeviceImage::kCellSize * std::size_t(i),
                            DeviceImage::kCellSize, ctx_.image.cell(c + i));
            }
        }
    }

    EncodingContext& ctx_;
    HeaderWriter out_;
    Language language_;
    const RunLetters& letters_;
    bool bold_ = false;
    bool rotate_ = false;
};

}  // namespace

void EncodeTextMessage(EncodingContext& ctx, const BadgeProject& project, char ch, int k,
                       Language language, const RunLetters& letters) {
    const int slot = ch - '0';
    if (slot < 1 || slot > kTextSlotCount || k < 0 || k >= DeviceImage::kMaxMessages) {
        return;
    }
    // Every message starts from font set 1, whatever set the previous message ended in.
    ctx.fonts.select(1);
    std::uint8_t* header = ctx.image.header(k);
    const std::string& text = project.text(slot);
    header[0] = speedHeaderByte(project.speed(slot));
    // Message k = 0 gets '1'.
    header[1] = static_cast<std::uint8_t>(k + 0x31);
    header[2] = actionHeaderByte(project.action(slot));
    // Holds the text length cut to one byte.
    header[3] = static_cast<std::uint8_t>(text.size());
    // Byte 4 and, when it lies inside the header, byte 4 plus the text length are zeroed before
    // the writer fills entries from byte 4 on.
    header[4] = 0;
    if (4 + text.size() < DeviceImage::kHeaderSize) {
        header[4 + text.size()] = 0;
    }
    forEachBadgeEntry(text, language, letters, TextMessageEncoder(ctx, header, language, letters));
}

}  // namespace varnel
