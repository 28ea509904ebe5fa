/*
 * Holds two fixed tables and the lookups into them. The first lists the installed fonts by key,
 * each with its file path, character set, render mode, optional outline settings and licence
 * texts. The second lists the files the generator writes, in order; each glyph file names a chain
 * of font keys from the first table, tried in turn. The accessors hand out references into these
 * tables, which live for the whole run. Lookup by key or by file name is a linear scan for an
 * exact match.
 */
#include "font_catalog.h"

#include <stdexcept>
#include <string>

namespace varnel::glyphgen {

namespace {

constexpr const char* kPublicDomain = "public domain";
constexpr const char* kShinonome =
    "Shinonome fonts: Yasuyuki Furukawa, 2001-2004 /efont/ Project; public domain.";
// The short licence name; the full notice it refers to is the next constant, and the two travel
// together in each entry that uses them.
constexpr const char* kBaekmukLicence =
    "Baekmuk licence (permission to use, copy, modify and distribute; keep the notice)";
// The full notice is kept verbatim, line breaks included, because its own terms require it to
// appear with every copy and derivative.
constexpr const char* kBaekmuk =
    "Copyright (c) 1986-2002 Kim Jeong-Hwan. All rights reserved.\n"
    "Permission to use, copy, modify and distribute this font is hereby granted, provided that\n"
    "both the copyright notice and this permission notice appear in all copies of the font,\n"
    "derivative works or modified versions, and that the following acknowledgement appear in\n"
    "supporting documentation: Baekmuk Batang, Baekmuk Dotum, Baekmuk Gulim, and Baekmuk\n"
    "Headline are registered trademarks owned by Kim Jeong-Hwan.";
// The short licence name paired with the full notice below.
constexpr const char* kIsasLicence = "ISAS licence (permissive; keep the notice)";
// Kept verbatim with its embedded newlines and escaped quotes, since the notice asks to appear
// unchanged in supporting documentation.
constexpr const char* kIsas =
    "Copyright (C) 1988 The Institute of Software, Academia Sinica.\n"
    "Permission to use, copy, modify, and distribute this software and its documentation for any\n"
    "purpose and without fee is hereby granted, provided that the above copyright notices appear\n"
    "in all copies and that both those copyright notices and this permission notice appear in\n"
    "supporting documentation, and that the name of \"the Institute of Software, Academia\n"
    "Sinica\" not be used in advertising or publicity pertaining to distribution of the software\n"
    "without specific, written prior permission. The Institute of Software, Academia Sinica,\n"
    "makes no representations about the suitability of this software for any purpose. It is\n"
    "provided \"as is\" without express or implied warranty.";
// Shared by the three sources drawn from the same two collection files.
constexpr const char* kArphicLicence = "Arphic Public License";
constexpr const char* kArphic =
    "(c) Copyright 1994-1999 Arphic Technology Co., Ltd.; modifications (c) Copyright 2003-2007\n"
    "Arne Goetje. Published by the CJK Unifonts project under the ARPHIC PUBLIC LICENSE.";

// Adjacent string literals join at compile time, so X11 "misc/6x12.pcf.gz" becomes
// "/usr/share/fonts/X11/misc/6x12.pcf.gz". The macro is undefined right after the table so the
// short name does not leak into later code.
#define X11 "/usr/share/fonts/X11/"

// Keys must be unique, because fontSource returns the first match. Every key named in a recipe's
// chain must appear here, or opening that chain throws. Fields left out take the FontSource
// defaults. Outline entries set their own thresholds and sometimes hinting, while strike entries
// use the font's embedded bitmaps. face selects a face inside a .ttc collection, so two entries
// can share one path and differ only by face.
const std::vector<FontSource> kSources = {
    {.key = "shinonome-gothic",
     .path = X11 "misc/shnmk16.pcf.gz",
     .charset = FontCharset::JisX0208,
     .mode = RenderMode::Strike,
     .design = "Shinonome Gothic 16 (JIS X 0208)",
     .package = "xfonts-shinonome",
     .licence = kPublicDomain,
     .copyright = kShinonome},
    {.key = "shinonome-mincho",
     .path = X11 "misc/shnmk16min.pcf.gz",
     .charset = FontCharset::JisX0208,
     .mode = RenderMode::Strike,
     .design = "Shinonome Mincho 16 (JIS X 0208)",
     .package = "xfonts-shinonome",
     .licence = kPublicDomain,
     .copyright = kShinonome},
    {.key = "shinonome-half",
     .path = X11 "misc/shnm8x16r.pcf.gz",
     .charset = FontCharset::JisX0201,
     .mode = RenderMode::Strike,
     .design = "Shinonome Gothic 8x16 (JIS X 0201)",
     .package = "xfonts-shinonome",
     .licence = kPublicDomain,
     .copyright = kShinonome},
    {.key = "shinonome-6x12",
     .path = X11 "misc/shnm6x12a.pcf.gz",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .pixelSize = 12,
     .design = "Shinonome 6x12 (ISO 8859-1)",
     .package = "xfonts-shinonome",
     .licence = kPublicDomain,
     .copyright = kShinonome},
    {.key = "jiskan16-2004",
     .path = X11 "misc/jiskan16-2004-1.pcf.gz",
     .charset = FontCharset::JisX0213Plane1,
     .mode = RenderMode::Strike,
     .design = "JIS X 0213:2004 plane 1, 16 dots",
     .package = "xfonts-jisx0213",
     .licence = kPublicDomain,
     .copyright = "Toshiyuki Imamura and HANATAKA Shinya, 2004; public domain."},
    {.key = "fixed-6x12",
     .path = X11 "misc/6x12.pcf.gz",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .pixelSize = 12,
     .design = "misc-fixed 6x12 (ISO 10646)",
     .package = "xfonts-base",
     .licence = kPublicDomain,
     .copyright = "misc-fixed: \"Public domain font. Share and enjoy.\""},
    {.key = "fixed-7x14",
     .path = X11 "misc/7x14.pcf.gz",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .pixelSize = 14,
     .design = "misc-fixed 7x14 (ISO 10646)",
     .package = "xfonts-base",
     .licence = kPublicDomain,
     .copyright = "misc-fixed: \"Public domain font. Share and enjoy.\""},
    {.key = "isas-fangsong",
     .path = X11 "misc/gb16fs.pcf.gz",
     .charset = FontCharset::Gb2312,
     .mode = RenderMode::Strike,
     .design = "ISAS Fangsong ti 16 (GB 2312)",
     .package = "xfonts-base",
     .licence = kIsasLicence,
     .copyright = kIsas},
    {.key = "taipei16",
     .path = X11 "misc/taipei16.pcf.gz",
     .charset = FontCharset::Big5,
     .mode = RenderMode::Strike,
     .design = "Taipei 16 (Big5, ming)",
     .package = "xfonts-intl-chinese",
     .licence = kPublicDomain,
     .copyright = "taipei16: from ftp.ifcss.org; public domain."},
    {.key = "baekmuk-gulim16",
     .path = X11 "75dpi/gulim16.pcf.gz",
     .charset = FontCharset::Ksc5601,
     .mode = RenderMode::Strike,
     .design = "Baekmuk Gulim 16 (KS C 5601)",
     .package = "xfonts-baekmuk",
     .licence = kBaekmukLicence,
     .copyright = kBaekmuk},
    {.key = "baekmuk-dotum16",
     .path = X11 "75dpi/dotum16.pcf.gz",
     .charset = FontCharset::Ksc5601,
     .mode = RenderMode::Strike,
     .design = "Baekmuk Dotum 16 (KS C 5601)",
     .package = "xfonts-baekmuk",
     .licence = kBaekmukLicence,
     .copyright = kBaekmuk},
    {.key = "baekmuk-batang16",
     .path = X11 "75dpi/batang16.pcf.gz",
     .charset = FontCharset::Ksc5601,
     .mode = RenderMode::Strike,
     .design = "Baekmuk Batang 16 (KS C 5601)",
     .package = "xfonts-baekmuk",
     .licence = kBaekmukLicence,
     .copyright = kBaekmuk},
    {.key = "baekmuk-gulim",
     .path = "/usr/share/fonts/truetype/baekmuk/gulim.ttf",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Outline,
     .threshold = 128,
     .strokeThreshold = 60,
     .hinting = Hinting::AutoLight,
     .design = "Baekmuk Gulim outlines at 16 px",
     .package = "fonts-baekmuk",
     .licence = kBaekmukLicence,
     .copyright = kBaekmuk},
    {.key = "baekmuk-batang",
     .path = "/usr/share/fonts/truetype/baekmuk/batang.ttf",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Outline,
     .threshold = 128,
     .strokeThreshold = 60,
     .hinting = Hinting::AutoLight,
     .design = "Baekmuk Batang outlines at 16 px",
     .package = "fonts-baekmuk",
     .licence = kBaekmukLicence,
     .copyright = kBaekmuk},
    {.key = "un-dotum",
     .path = "/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Outline,
     .threshold = 128,
     .strokeThreshold = 60,
     .hinting = Hinting::AutoLight,
     .design = "UnDotum outlines at 16 px",
     .package = "fonts-unfonts-core",
     .licence = "GPL-2",
     .copyright = "Copyright 1998-2008 Koaunghi Un; 2003 Park Won-kyu; 2003 Jungshik Shin. GPL-2."},
    {.key = "ar-pl-uming-tw",
     .path = "/usr/share/fonts/truetype/arphic/uming.ttc",
     .face = 2,
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .design = "AR PL UMing TW, its 16-pixel bitmaps",
     .package = "fonts-arphic-uming",
     .licence = kArphicLicence,
     .copyright = kArphic},
    {.key = "ar-pl-ukai-cn",
     .path = "/usr/share/fonts/truetype/arphic/ukai.ttc",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Outline,
     .pixelSize = 17,
     .threshold = 76,
     .strokeThreshold = 40,
     .design = "AR PL UKai CN outlines at 17 px",
     .package = "fonts-arphic-ukai",
     .licence = kArphicLicence,
     .copyright = kArphic},
    {.key = "ar-pl-ukai-tw",
     .path = "/usr/share/fonts/truetype/arphic/ukai.ttc",
     .face = 2,
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Outline,
     .pixelSize = 17,
     .threshold = 76,
     .strokeThreshold = 40,
     .design = "AR PL UKai TW outlines at 17 px",
     .package = "fonts-arphic-ukai",
     .licence = kArphicLicence,
     .copyright = kArphic},
    {.key = "wenquanyi-song",
     .path = X11 "misc/wenquanyi_12pt.pcf",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .design = "WenQuanYi Bitmap Song 12pt (16 px)",
     .package = "xfonts-wqy",
     .licence = "GPL-2 with font embedding exception",
     .copyright = "Copyright (C) 2004-2007 WenQuanYi's Board of Trustees and Qianqian Fang. GPL-2 "
                  "with font\n"
                  "embedding exception."},
    {.key = "unifont",
     .path = X11 "misc/unifont.pcf.gz",
     .charset = FontCharset::Unicode,
     .mode = RenderMode::Strike,
     .design = "GNU Unifont 16",
     .package = "xfonts-unifont",
     .licence = "GPL-2+",
     .copyright =
         "GNU Unifont: Roman Czyborra, Qianqian Fang, Paul Hardy and others, 1998-2019. GPL-2+."},
};

#undef X11

// The three sets of a script end their full-width ink on one row, the bottom row where the
// fonts are 16 rows tall; the Korean fonts are at most 15 rows tall and end a row higher.
// Traditional Chinese rows below lead 0xA1 stay blank: code page 950 has only user-defined
// characters there, which the encoder leaves blank.  The Korean files hold every lead byte's
// row, the extension syllables of leads 0x81 to 0xA0 too; the Japanese files end with the row
// of lead 0xFC (the IBM extension kanji), the user-defined rows 0xF0 to 0xF9 blank.  The
// single-byte files of code pages 1252 and 1251 are drawn from the resident font's faces and
// stand on its baseline, so their letters sit beside the badge's own ASCII.
const std::vector<GlyphFileRecipe> kFiles = {
    {.name = "system16/_system/12 PICTURE.bin",
     .kind = FileKind::Pictures,
     .role = "the twelve pictures"},
    {.name = "system16/_system/JAPANESE/ASCII.bin",
     .kind = FileKind::HalfWidth,
     .role = "Japanese half-width katakana",
     .codePage = "windows-932",
     .firstLead = 0x80,
     .lastLead = 0xFF,
     .chain = {"shinonome-half", "unifont"}},
    {.name = "system16/_system/ENGLISH/CP1252.bin",
     .kind = FileKind::HalfWidth,
     .role = "code page 1252 upper half (accented Latin, euro, quotes)",
     .codePage = "windows-1252",
     .firstLead = 0x80,
     .lastLead = 0xFF,
     .chain = {"shinonome-6x12", "fixed-7x14"},
     .baselineRow = kResidentStripBaselineRow,
     .notFromFirstFont = U"\u00C5"},  // Shinonome's Å is its Â
    {.name = "system16/_system/RUSSIAN/CP1251.bin",
     .kind = FileKind::HalfWidth,
     .role = "code page 1251 upper half (Cyrillic)",
     .codePage = "windows-1251",
     .firstLead = 0x80,
     .lastLead = 0xFF,
     .chain = {"shinonome-6x12", "fixed-7x14"},
     .baselineRow = kResidentStripBaselineRow},
    {.name = "system16/_system/JAPANESE/ms1.bin",
     .kind = FileKind::DoubleByte,
     .role = "Japanese set 1 (gothic)",
     .codePage = "windows-932",
     .firstLead = 0x81,
     .lastLead = 0xFC,
     .chain = {"shinonome-gothic", "jiskan16-2004", "unifont"}},
    {.name = "system16/_system/JAPANESE/ms mingchao.bin",
     .kind = FileKind::DoubleByte,
     .role = "Japanese set 2 (mincho)",
     .codePage = "windows-932",
     .firstLead = 0x81,
     .lastLead = 0xFC,
     .chain = {"shinonome-mincho", "jiskan16-2004", "unifont"}},
    {.name = "system16/_system/JAPANESE/MS UI Gothic.bin",
     .kind = FileKind::DoubleByte,
     .role = "Japanese set 3 (JIS X 0213 gothic)",
     .codePage = "windows-932",
     .firstLead = 0x81,
     .lastLead = 0xFC,
     .chain = {"jiskan16-2004", "unifont"}},
    {.name = "system16/_system/CHINESE/CHN16ST.bin",
     .kind = FileKind::DoubleByte,
     .role = "Simplified Chinese set 1 (song)",
     .codePage = "windows-936",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"wenquanyi-song", "unifont"}},
    {.name = "system16/_system/CHINESE/CHN16KT.bin",
     .kind = FileKind::DoubleByte,
     .role = "Simplified Chinese set 2 (kai)",
     .codePage = "windows-936",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"ar-pl-ukai-cn", "wenquanyi-song", "unifont"}},
    {.name = "system16/_system/CHINESE/CHN16CY.bin",
     .kind = FileKind::DoubleByte,
     .role = "Simplified Chinese set 3 (fangsong)",
     .codePage = "windows-936",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"isas-fangsong", "wenquanyi-song", "unifont"}},
    {.name = "system16/_system/TRADITIONAL/newximingti.bin",
     .kind = FileKind::DoubleByte,
     .role = "Traditional Chinese set 1 (ming)",
     .codePage = "windows-950",
     .firstLead = 0xA1,
     .lastLead = 0xFE,
     .chain = {"ar-pl-uming-tw", "taipei16", "unifont"}},
    {.name = "system16/_system/TRADITIONAL/newximing_w.bin",
     .kind = FileKind::DoubleByte,
     .role = "Traditional Chinese set 2 (Taipei ming)",
     .codePage = "windows-950",
     .firstLead = 0xA1,
     .lastLead = 0xFE,
     .chain = {"taipei16", "wenquanyi-song", "unifont"}},
    {.name = "system16/_system/TRADITIONAL/huakang.bin",
     .kind = FileKind::DoubleByte,
     .role = "Traditional Chinese set 3 (kai)",
     .codePage = "windows-950",
     .firstLead = 0xA1,
     .lastLead = 0xFE,
     .chain = {"ar-pl-ukai-tw", "unifont"}},
    {.name = "system16/_system/KOREAN/gulrim.bin",
     .kind = FileKind::DoubleByte,
     .role = "Korean set 1 (gulim)",
     .codePage = "windows-949",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"baekmuk-gulim16", "baekmuk-gulim", "unifont"},
     .inkBottom = 14},
    {.name = "system16/_system/KOREAN/dodum.bin",
     .kind = FileKind::DoubleByte,
     .role = "Korean set 2 (dotum)",
     .codePage = "windows-949",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"baekmuk-dotum16", "un-dotum", "unifont"},
     .inkBottom = 14},
    {.name = "system16/_system/KOREAN/patang.bin",
     .kind = FileKind::DoubleByte,
     .role = "Korean set 3 (batang)",
     .codePage = "windows-949",
     .firstLead = 0x81,
     .lastLead = 0xFE,
     .chain = {"baekmuk-batang16", "baekmuk-batang", "unifont"},
     .inkBottom = 14},
    {.name = "system16/_system/efont12_thin.bin",
     .kind = FileKind::Resident,
     .role = "the badge's resident ASCII font",
     .codePage = "windows-1252",
     .firstLead = 0x00,
     .lastLead = 0xFF,
     .chain = {"shinonome-6x12", "fixed-6x12"}},
    {.name = "system16/_system/FONTS-NOTICE.txt",
     .kind = FileKind::Notice,
     .role = "fonts and licences"},
};

}  // namespace

// Returns the whole source table in declaration order. The reference stays valid for the program's
// lifetime.
const std::vector<FontSource>& fontSources() {
    return kSources;
}

// Compares the key exactly and case-sensitively against each entry in order. The last of the 20
// entries is found only after 19 misses.
const FontSource& fontSource(std::string_view key) {
    for (const FontSource& source : kSources) {
        if (key == source.key) {
            // The reference points into the static table, so callers such as FontChain can keep
            // pointers to it across the whole run.
            return source;
        }
    }
    // An unknown key is a catalog error, not a missing glyph, so it throws instead of returning a
    // null; a key "foo" gives the message "unknown font foo".
    throw std::out_of_range("unknown font " + std::string(key));
}

// Returns the recipes in the order they were declared, which is the order callers see when they
// walk every file.
const std::vector<GlyphFileRecipe>& glyphFiles() {
    return kFiles;
}

// The name must match the whole path under the program folder, for example
// "system16/_system/FONTS-NOTICE.txt", not just the file name.
const GlyphFileRecipe* findGlyphFile(std::string_view name) {
    for (const GlyphFileRecipe& file : kFiles) {
        if (name == file.name) {
            return &file;
        }
    }
    // Unlike fontSource, an unknown name is not an error here; the caller gets a null pointer and
    // decides what to do.
    return nullptr;
}

}  // namespace varnel::glyphgen
