#include "files/document_edition.h"

#include <gtest/gtest.h>

#include "files/document_file.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;

ByteVector operator+(ByteVector a, const ByteVector& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A new project as the format has always stored it: 51 bytes ending in "END".
ByteVector plainNewDocument() {
    return ByteVector{0x20, 0x61, 0x61, 0x61, 0x61, 0x61, 0x20, 0x61,
                      0x62, 0x63, 0x64, 0x20, 0x20, 0x20, 0x00} +
           ByteVector(8, 0x04) + ByteVector(8, 0x01) + ByteVector{8} + bytesOf("12345678") +
           ByteVector{0xFF} + ByteVector(6, 0x00) + ByteVector{0x00} + bytesOf("END");
}

// A project with texts in Japanese (code page 932): "こんにちは" and a symbol code.
BadgeProject japaneseProject() {
    BadgeProject p;
    p.text(1) = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
    p.text(2) = "~H ok";
    p.edition = Language::Japanese;
    return p;
}

BadgeProject read(const ByteVector& bytes, RecordingPrompt& prompt,
                  DocumentLoad expected = DocumentLoad::Complete) {
    BadgeProject p;
    p.edition = Language::Korean;  // what an earlier document left: never carried over
    EXPECT_EQ(readDocument(bytes, p, prompt), expected);
    return p;
}

TEST(DocumentEdition, NewJapaneseProjectIsTheKnownBytes) {
    BadgeProject p;
    p.edition = Language::Japanese;
    // The record: "EDITION", the language byte of Japanese, the CRC-32 of bytes 15..50.
    const ByteVector expected =
        plainNewDocument() + bytesOf("EDITION") + ByteVector{0x08, 0x6D, 0xBC, 0xF9, 0x31};
    EXPECT_EQ(documentBytes(p), expected);
    EXPECT_EQ(expected.size(), 51u + kEditionRecordSize);
    // Without an edition nothing follows "END", as always.
    EXPECT_EQ(documentBytes(BadgeProject()), plainNewDocument());
}

TEST(DocumentEdition, EveryEditionComesBackThroughAFile) {
    TempFolder dir;
    for (Language edition : kAllLanguages) {
        SCOPED_TRACE(languageIndex(edition));
        BadgeProject written = japaneseProject();
        written.edition = edition;
        const auto path = dir / "doc.bge";
        ASSERT_TRUE(saveDocFile(path, written).ok());
        BadgeProject back;
        RecordingPrompt prompt;
        ASSERT_EQ(loadDocFile(path, back, prompt), DocumentLoad::Complete);
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(back.edition, edition);
        EXPECT_EQ(back.texts, written.texts);
    }
}

// A reader that knows nothing of the record stops at "END": the record changes nothing before it.
TEST(DocumentEdition, TheRecordLiesBehindEverythingAnOlderReaderReads) {
    const BadgeProject p = japaneseProject();
    BadgeProject plain = p;
    plain.edition.reset();
    const ByteVector withRecord = documentBytes(p);
    const ByteVector without = documentBytes(plain);
    ASSERT_EQ(withRecord.size(), without.size() + kEditionRecordSize);
    EXPECT_TRUE(std::equal(without.begin(), without.end(), withRecord.begin()));

    RecordingPrompt prompt;
    const BadgeProject a = read(withRecord, prompt);
    const BadgeProject b = read(without, prompt);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.speeds, b.speeds);
    EXPECT_EQ(a.runSequence, b.runSequence);
    EXPECT_EQ(a.edition, Language::Japanese);
    EXPECT_EQ(b.edition, std::nullopt);
}

TEST(DocumentEdition, OnlyARecordThatMatchesItsDocumentCounts) {
    const ByteVector good = documentBytes(japaneseProject());
    const std::size_t endAt = good.size() - kEditionRecordSize - 3;
    const std::size_t recordAt = endAt + 3;
    auto changed = [&](std::size_t at, std::uint8_t value) {
        ByteVector b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* what;
        ByteVector bytes;
        std::optional<Language> edition;
    };
    const Case cases[] = {
        {"the record as written", good, Language::Japanese},
        {"bytes behind the record (a tail)", good + bytesOf("tail of an older file"),
         Language::Japanese},
        {"a text rewritten in place by a program that keeps no record", changed(endAt - 12, '?'),
         std::nullopt},
        {"the header's unread bytes differ", changed(0, 'x'), Language::Japanese},
        {"the record cut short", ByteVector(good.begin(), good.end() - 1), std::nullopt},
        {"another tag", changed(recordAt, 'e'), std::nullopt},
        {"a language byte outside the table", changed(recordAt + 7, 0x03), std::nullopt},
        {"no edition byte at all", changed(recordAt + 7, 0x00), std::nullopt},
        {"the check sum off by one bit", changed(recordAt + 8, good[recordAt + 8] ^ 1),
         std::nullopt},
        // The readers compare only the first byte of the end mark; the record follows "END" only.
        {"an end mark read as 'E' alone", changed(endAt + 1, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompt prompt;
        const BadgeProject p = read(c.bytes, prompt);
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(p.edition, c.edition);
    }
}

TEST(DocumentEdition, ADocumentNotReadToItsEndHasNoEdition) {
    const ByteVector good = documentBytes(japaneseProject());
    RecordingPrompt prompt;
    // Cut before its end mark: the content is taken over, the edition is not known.
    const BadgeProject cut =
        read(ByteVector(good.begin(), good.begin() + 40), prompt, DocumentLoad::MissingEnd);
    EXPECT_EQ(cut.edition, std::nullopt);
    // Not a document: nothing changes, the edition neither.
    BadgeProject kept;
    kept.edition = Language::Russian;
    EXPECT_EQ(readDocument(bytesOf("not a document at all"), kept, prompt), DocumentLoad::NotRead);
    EXPECT_EQ(kept.edition, Language::Russian);
}

TEST(DocumentEdition, NewDefaultsForgetTheEdition) {
    BadgeProject p = japaneseProject();
    p.applyNewDefaults();
    EXPECT_EQ(p.edition, std::nullopt);
}

TEST(DocumentEdition, CheckSumIsTheCommonCrc32) {
    const ByteVector check = bytesOf("123456789");
    EXPECT_EQ(crc32(check.data(), check.size()), 0xCBF43926u);
    EXPECT_EQ(crc32(nullptr, 0), 0u);
}

}  // namespace
}  // namespace varnel
