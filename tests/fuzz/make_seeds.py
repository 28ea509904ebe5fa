#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/NAME/.

The seeds are the cases the unit tests build (documents whole, cut short, with a bad header or
picture block; settings files with and without their end mark; the shipped UI texts, display
fonts and launcher files; the lines a Send puts on the wire), written out as files.  Run it
again after a file layout grows a case worth starting from; the files are committed.
"""

import base64
import os
import shutil
import struct
import zlib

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
    # The edition record behind "END": the language byte and the CRC-32 of bytes 15 to "END".
    japanese = document(texts=language_texts("jp"))
    yield "edition-jp", japanese + edition_record(japanese, 0x08)
    stale = bytearray(japanese + edition_record(japanese, 0x08))
    stale[40] ^= 0x01
    yield "edition-stale", bytes(stale)


def edition_record(doc, language_byte):
    return b"EDITION" + bytes([language_byte]) + struct.pack("<I", zlib.crc32(doc[15:]))


# The picture reader's seeds: small pictures of every kind the reader meets, and headers that
# claim far more pixels than the files hold (see fuzz_picture.cpp).

def png_file(width, height, colour_type, depth, sample, interlaced=False, palette=None, trns=None,
             data_rows=None):
    """sample(x, y) gives the pixel's samples as a tuple of ints; data_rows rows are coded (all
    by default), whatever the header claims."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]

    def row_bytes(xs, y):
        bits = []
        for x in xs:
            for v in sample(x, y)[:channels]:
                bits.append(v)
        if depth < 8:
            out = bytearray()
            per = 8 // depth
            for i in range(0, len(bits), per):
                byte = 0
                for j, v in enumerate(bits[i:i + per]):
                    byte |= v << (8 - depth * (j + 1))
                out.append(byte)
            return bytes(out)
        if depth == 16:
            return b"".join(struct.pack(">H", v) for v in bits)
        return bytes(bits)

    raw = bytearray()
    if interlaced:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
                  (1, 0, 2, 2), (0, 1, 1, 2)]
        for x0, y0, dx, dy in passes:
            xs = list(range(x0, width, dx))
            if not xs:
                continue
            for y in range(y0, height, dy):
                raw += b"\0" + row_bytes(xs, y)
    else:
        compressor = zlib.compressobj(9)
        data = b""
        for y in range(height if data_rows is None else data_rows):
            data += compressor.compress(b"\0" + row_bytes(range(width), y))
        data += compressor.flush()
    if interlaced:
        data = zlib.compress(bytes(raw), 9)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(
        ">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlaced else 0))
    if palette is not None:
        out += chunk(b"PLTE", bytes(c for rgb in palette for c in rgb))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def bmp24(width, height, rgb, data_rows=None):
    """The bottom data_rows rows are written (all by default), whatever the header claims."""
    stride = (width * 3 + 3) & ~3
    pixels = b""
    for y in reversed(range(height - (height if data_rows is None else data_rows), height)):
        row = b"".join(bytes(reversed(rgb(x, y))) for x in range(width))
        pixels += row.ljust(stride, b"\0")
    size = stride * height
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + size, 0, 0, 54) + header + pixels


def gif(width, height, index, colours):
    """A GIF of one frame with a global palette of four colours, LZW-coded."""
    code_size = 2
    clear, end = 1 << code_size, (1 << code_size) + 1
    codes = []
    table = {bytes([i]): i for i in range(clear)}
    next_code, width_bits = end + 1, code_size + 1
    codes.append((clear, width_bits))
    current = b""
    for y in range(height):
        for x in range(width):
            c = bytes([index(x, y)])
            if current + c in table:
                current += c
                continue
            codes.append((table[current], width_bits))
            if next_code < 4096:
                table[current + c] = next_code
                next_code += 1
                if next_code - 1 == (1 << width_bits) and width_bits < 12:
                    width_bits += 1
            else:
                codes.append((clear, width_bits))
                table = {bytes([i]): i for i in range(clear)}
                next_code, width_bits = end + 1, code_size + 1
            current = c
    codes.append((table[current], width_bits))
    codes.append((end, width_bits))
    bits, count, stream = 0, 0, bytearray()
    for code, n in codes:
        bits |= code << count
        count += n
        while count >= 8:
            stream.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        stream.append(bits & 0xFF)
    blocks = b"".join(bytes([len(stream[i:i + 255])]) + bytes(stream[i:i + 255])
                      for i in range(0, len(stream), 255)) + b"\0"
    palette = bytes(c for rgb in colours for c in rgb)
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + palette +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([code_size]) +
            blocks + b"\x3b")


# A 16 x 16 baseline JPEG, its left half black (written once by ImageMagick).
SMALL_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4R"
    "DgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/wAALCAAQABABAREA/8QAFQABAQAAAAAAAAAAAAAAAAAACgn/xAAUEAEA"
    "AAAAAAAAAAAAAAAAAAAA/9oACAEBAAA/AJVFUCrlUP/Z")


def picture_seeds():
    stripes = [(0, 0, 0), (128, 0, 0), (254, 0, 0), (255, 0, 0), (127, 0, 0), (0, 255, 0),
               (128, 0, 1), (255, 255, 255)]
    write("picture", "png-rgb", png_file(32, 16, 2, 8, lambda x, y: stripes[x // 4]))
    write("picture", "png-rgba16", png_file(
        8, 18, 6, 16, lambda x, y: (0, 0, 0, 65535 if x < 4 else 0) if y < 16 else (0, 0, 0, 65535)))
    write("picture", "png-grey16", png_file(8, 20, 0, 16, lambda x, y: (x * 9000,)))
    write("picture", "png-palette-transparent", png_file(
        24, 20, 3, 4, lambda x, y: ((x + y) % 3,), palette=[(0, 0, 0), (200, 0, 0), (255, 255, 255)],
        trns=b"\xff\x80"))
    write("picture", "png-interlaced", png_file(
        20, 18, 2, 8, lambda x, y: (0, 0, 0) if (x + y) % 5 == 0 else (255, 255, 255),
        interlaced=True))
    # 2000 x 16000 pixels in a few kilobytes: read by its top rows only.
    write("picture", "png-tall-grey1", png_file(
        2000, 16000, 0, 1, lambda x, y: (0,) if x < 10 and y < 10 else (1,)))
    # A header wider than a slot takes, and one far taller than its data.
    write("picture", "png-too-wide", png_file(2001, 2, 0, 1, lambda x, y: (1,)))
    write("picture", "png-claims-rows", png_file(16, 1000000, 0, 8, lambda x, y: (0,), data_rows=20))
    # Headers of 2000 x 16000 colour pixels (128 MiB whole) before 16 rows of data: a reader
    # that took the header's word would hold them all.
    write("picture", "png-rgb-claims-rows", png_file(
        2000, 16000, 2, 8, lambda x, y: (0, 0, 0) if x < 10 else (255, 255, 255), data_rows=16))
    write("picture", "bmp-claims-rows",
          bmp24(2000, 16000, lambda x, y: (0, 0, 0), data_rows=4))
    write("picture", "bmp24", bmp24(20, 18, lambda x, y: stripes[x % 8]))
    write("picture", "gif-small", gif(40, 16, lambda x, y: x // 10,
                                      [(0, 0, 0), (192, 0, 0), (255, 0, 0), (255, 255, 255)]))
    # 2000 x 9000 pixels in a few kilobytes, more than a whole read may take: refused.
    write("picture", "gif-tall", gif(2000, 9000, lambda x, y: 0,
                                     [(255, 255, 255), (0, 0, 0), (0, 0, 0), (0, 0, 0)]))
    write("picture", "jpeg-small", SMALL_JPEG)
    write("picture", "pbm", b"P4\n16 16\n" + b"\xf0\x0f" * 16)
    write("picture", "ppm", b"P6\n4 4\n255\n" + bytes([0, 0, 0, 128, 0, 0, 255, 0, 0, 9, 9, 9]) * 4)
    write("picture", "xbm", b"#define x_width 8\n#define x_height 2\nstatic char x_bits[] = {\n"
                            b"0x0f, 0xf0 };\n")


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

    picture_seeds()


if __name__ == "__main__":
    main()
