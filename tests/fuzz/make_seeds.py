#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/NAME/.

The seeds are the cases the unit tests build (documents whole, cut short, with a bad header or
picture block; settings files with and without their end mark; the shipped UI texts, display
fonts and launcher files; the lines a Send puts on the wire), written out as files.  Run it
again after a file layout grows a case worth starting from; the files are committed.
"""

import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(HERE, "corpus")

CODE_PAGES = {"jp": "cp932", "kr": "cp949", "cn": "gbk", "tr": "cp950", "en": "cp1252",
              "ru": "cp1251"}
SUFFIXES = ["jp", "kr", "cn", "tr", "en", "ru"]
CHAR_SETS = {"jp": 128, "kr": 129, "cn": 134, "tr": 136, "en": 0, "ru": 204}


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def counted(b):
    return bytes([len(b) & 0xFF]) + b


def picture(width, height, lit=lambda x, y: False):
    out = struct.pack("<ii", width, height)
    for x in range(width):
        for y in range(height):
            out += struct.pack("<I", 0x000000FF if lit(x, y) else 0x00FFFFFF)
    return out


def document(texts=(b"",) * 6, speeds=(4,) * 8, actions=(1,) * 8, run=b"12345678", mask=0xFF,
             pictures=None, end=b"END"):
    out = b" aaaaa abcd   \0" + bytes(speeds) + bytes(actions) + counted(run) + bytes([mask])
    for t in texts:
        out += counted(t)
    flags = 0
    blocks = b""
    for slot, block in sorted((pictures or {}).items()):
        flags |= 0x02 if slot == 7 else 0x04
        blocks += block
    return out + bytes([flags]) + blocks + end


def language_texts(suffix):
    cp = CODE_PAGES[suffix]
    samples = {
        "jp": ["日本語~Hテスト", "ｶﾀｶﾅ ~B~R漢字", "~2①Ⅱ~3ABC", "~f~x~~end"],
        "kr": ["한국어~H", "~B가나다~R", "~2ABC~3"],
        "cn": ["中文~H测试", "~B汉字~R", "~2ABC~3€"],
        "tr": ["繁體中文~H", "~B測試~R", "~2ABC~3"],
        "en": ["Hello ~H world", "café ~B~R", "~2ABC~3 €"],
        "ru": ["Привет ~H", "мир ~B~R", "~2ABC~3"],
    }[suffix]
    texts = []
    for s in samples:
        try:
            texts.append(s.encode(cp))
        except UnicodeEncodeError:
            texts.append(s.encode(cp, errors="replace"))
    texts += [b""] * (6 - len(texts))
    return tuple(texts[:6])


def documents():
    stripes = picture(40, 16, lambda x, y: x % 16 == y)
    small = picture(16, 16, lambda x, y: x == y)
    yield "new", document()
    yield "full", document(texts=(b"Hi ~H", b"\x93\xfa\x96\x7b", b"", b"ABC", b"~f~B~R", b"x" * 250),
                           speeds=(0, 1, 2, 3, 4, 7, 0, 1), actions=(4, 3, 2, 1, 0, 9, 1, 2),
                           run=b"9a3", mask=0x7F, pictures={7: stripes, 8: small})
    yield "slot8-only", document(pictures={8: small})
    yield "long-text", document(texts=(b"y" * 255,) + (b"",) * 5)
    yield "tail-after-end", document(texts=(b"kept",) + (b"",) * 5) + b"old tail of a longer file"
    whole = document(texts=(b"kept",) + (b"",) * 5, pictures={7: small})
    yield "cut-before-end", whole[:-3]
    yield "cut-in-picture", whole[:len(whole) - 100]
    yield "bad-header", b" xbbbb" + whole[6:]
    yield "bad-picture-size", document(pictures={7: struct.pack("<ii", 5000, 16)})
    yield "negative-picture", document(pictures={7: struct.pack("<ii", -1, 16)})
    yield "empty-picture", document(pictures={7: picture(0, 16)})


def main():
    if os.path.isdir(CORPUS):
        shutil.rmtree(CORPUS)

    for name, data in documents():
        write("document", name, data)

    # The encoder's compact project: see fuzz_encoder.cpp.
    def project(flags, texts=(b"",) * 6, run=b"12345678", mask=0xFF, pictures=None,
                speeds=(0x14,) * 8):
        out = bytes([flags, mask]) + counted(run) + bytes(speeds)
        for t in texts:
            out += counted(t)
        for slot in (7, 8):
            p = (pictures or {}).get(slot)
            out += b"\0" if p is None else b"\1" + struct.pack("<HBB", p[0], p[1], p[2])
        return out

    for i, suffix in enumerate(SUFFIXES + ["fallback"]):
        texts = language_texts(suffix) if suffix in CODE_PAGES else language_texts("cn")
        write("encoder", "texts-" + suffix, project(i, texts=texts, run=b"123456",
                                                    speeds=(0x00, 0x11, 0x22, 0x33, 0x44, 0x97, 0, 0)))
    write("encoder", "pictures-jp", project(0, texts=(b"~H~S~P",) + (b"",) * 5,
                                            pictures={7: (40, 16, 1), 8: (2001, 16, 2)}))
    write("encoder", "full-badge-jp", project(0, texts=tuple(b"\x88\x9f" * 125 for _ in range(6)),
                                              run=b"87654321", pictures={7: (1296, 16, 3), 8: (1296, 16, 4)}))
    write("encoder", "half-width-jp", project(0, texts=(b"\xb1" * 200,) + (b"",) * 5))
    write("encoder", "no-glyph-files", project(0x08, texts=(b"\x88\x9f~H",) + (b"",) * 5))
    write("encoder", "korean-blank-cells", project(1, texts=(b"\x8c\x63\xc7\xd1\x81",) + (b"",) * 5))
    write("encoder", "odd-run", project(2, texts=(b"a",) * 6, run=b"9a3388", mask=0x5A))
    # Every typed character a cell of its own: half-width cells of 1252 and 1251 (undefined
    # bytes blank), the header bound at 125 of them, the Japanese extension kanji and the
    # user-defined area, the Korean extension syllables, 0x80 and 0xFF alone, tildes.
    write("encoder", "typed-en", project(4, texts=(
        "Zoë Brontë".encode("cp1252"), "José Nuñez 50~ off a~~b~".encode("cp1252"),
        "€“œ”Š".encode("cp1252") + b"\x81\x8d~B\xe9~R\xe9", b"\xe9" * 125 + b"A", b"\xe9" * 126,
        b"")))
    write("encoder", "typed-ru", project(5, texts=(
        "Анна Каренина".encode("cp1251"), "Ёж Йод".encode("cp1251") + b"\x98~3\xe9",
        b"\xe0" * 125 + b"~", b"", b"", b"")))
    write("encoder", "extension-jp", project(0, texts=(
        b"\xfa\x67\xfa\x43\xed\x40\xee\xfc~2\xfc\x4b", b"\xf0\x40\xf9\xfc\x85\xeb\xef",
        b"", b"", b"", b"")))
    write("encoder", "single-bytes-cn-kr-tr", project(2, texts=(
        b"\x80A\xffB\x80", b"\x80\x80", b"", b"", b"", b"")))
    write("encoder", "extension-kr", project(1, texts=(
        b"\x81\x41\x8c\x63\xa0\xfe\xc6\x52\x80x\xff", b"", b"", b"", b"", b"")))

    # The preview decoder's image: see fuzz_preview.cpp.
    def image(headers, cells=b""):
        out = b""
        for header in headers:
            out += header.ljust(256, b"\0")
        return out.ljust(8 * 256, b"\0") + cells

    def header(speed, k, action, entries):
        return bytes([0x31 + speed, 0x31 + k, 0x41 + action, len(entries)]) + entries

    glyphs = bytes((i * 7 + 3) & 0xFF for i in range(32 * 8))
    write("preview", "every-entry-kind", bytes([3]) + image(
        [header(4, 0, 1, b"Hi \x80\x00\xe0\x01\xc0\x02\xff\x8f!"),
         header(0, 1, 0, b"\x80\x04\x80\x05"),
         header(2, 2, 4, b"A\x00B")], glyphs))
    write("preview", "full-header", bytes([1]) + image([header(4, 0, 1, b"\xc3\xff" * 126)]))
    write("preview", "eight-messages", bytes([8]) + image(
        [header(k % 5, k, k % 5, b"abc\x81\x10") for k in range(8)], glyphs))

    languages = {"jp": 0x08, "kr": 0x04, "cn": 0x02, "tr": 0x01, "en": 0x10, "ru": 0x20}
    for suffix, byte in languages.items():
        write("parameter_file", "setup-" + suffix,
              b"  badge40      " + bytes([byte]) + struct.pack("<i", 3) + b"END")
    write("parameter_file", "setup-none", b"  badge40      \x00" + struct.pack("<i", 0) + b"END")
    write("parameter_file", "setup-no-end", b"  badge40      \x08" + struct.pack("<i", 10) + b"XYZ")
    write("parameter_file", "setup-port-out-of-range",
          b"  badge40      \x10" + struct.pack("<i", 99) + b"END")
    write("parameter_file", "setup-short", b"  badge40      \x08\x01")

    paths = [b"/home/user/one.bge", b"untitle.bge", b"/tmp/" + b"x" * 250, b""]
    write("recent_files", "four", b"".join(counted(p) for p in paths))
    write("recent_files", "empty", b"\0\0\0\0")
    write("recent_files", "cut", counted(paths[0]) + b"\x20short")

    for suffix in SUFFIXES:
        with open(os.path.join(ROOT, "data", "ui-texts", suffix + ".txt"), encoding="utf-8") as f:
            lines = f.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        encoded = b"".join(line.encode(CODE_PAGES[suffix]) + b"\r\n" for line in lines)
        write("ui_texts", "m" + suffix, encoded)
    write("ui_texts", "lf-only", b"Badge\nFile\nEdit\n")
    write("ui_texts", "lone-cr", b"Badge\r\rx\r\n\r\nnul\0after\r\n" + b"z" * 150)

    with open(os.path.join(ROOT, "data", "ui-texts", "display-fonts.txt"), encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            suffix, height, face = row.rstrip("\n").split("\t")
            record = counted(face.encode(CODE_PAGES[suffix])) + struct.pack("<i", int(height)) + \
                bytes([CHAR_SETS[suffix]])
            write("display_font", "font" + suffix, record)
            write("launcher_font", "font" + suffix, record)
    write("display_font", "empty-face", b"\0" + struct.pack("<i", -20) + b"\x80")
    write("display_font", "long-face", counted(b"F" * 40) + struct.pack("<i", 12) + b"\xcc")
    write("display_font", "cut", b"\x05Noto")
    with open(os.path.join(ROOT, "data", "program", "system", "Font.ini"), "rb") as f:
        write("launcher_font", "shipped", f.read())
    write("launcher_font", "shift-jis-face",
          counted("ＭＳ ゴシック".encode("cp932")) + struct.pack("<i", -16) + b"\x80")

    with open(os.path.join(ROOT, "data", "program", "system", "Install.dat"), "rb") as f:
        write("install_menu", "shipped", f.read())
    write("install_menu", "blank-lines", b"Title\r\n\r\n\r\nHeadline\r\nOne\tTwo\r\nThree\r\na.exe\r\nb.exe")
    write("install_menu", "long-entry", b"x" * 150 + b"\r\n" + "メニュー".encode("cp932") + b"\r\n")

    def packet(address, data):
        body = bytes([0x31, address >> 8, address & 0xFF]) + data
        return b"\x02" + body + bytes([sum(body) & 0xFF])

    def paced(stream, gap=1):
        return b"".join(bytes([gap, b]) for b in stream)

    send = b"\x00" + packet(0x0600, bytes(range(64))) + packet(0x0E00, b"\x55" * 64) + b"\x02\x33\x01"
    write("badge_protocol", "send", b"T" + paced(b"TABCDE") + paced(send, 7))
    bad = bytearray(packet(0x0640, b"\x01" * 64))
    bad[-1] ^= 0xFF
    write("badge_protocol", "bad-checksum", b"T" + paced(bytes(bad) + b"\x02\x33\xff"))
    write("badge_protocol", "misaligned", b"\0" + paced(packet(0x0601, b"\x02" * 64)))
    write("badge_protocol", "stalled-record", b"T" + paced(b"\x02\x31\x06") + bytes([255, 0]) +
          paced(b"\x02\x33\x00"))
    write("badge_protocol", "upload", b"T" + paced(b"T\x00") +
          b"".join(paced(packet(0x40 * i, bytes([i]) * 64), 6) for i in range(48)) + paced(b"\x02\x33\xff"))


if __name__ == "__main__":
    main()
