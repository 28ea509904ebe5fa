/*
 * Checks WindowTexts, which collects lines of the form key.language = text and answers lookups by
 * key and Language. add parses one chunk of text, optionally naming the file it came from. It
 * records each bad line as a problem with its file and line number instead of keeping it. text
 * falls back from the asked language to English and then to the key itself, while has answers only
 * for the exact language. The last test reads the files in VARNEL_PROGRAM_DIR and holds every key
 * to the same rules in each language.
 */
#include "language/window_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "language/language_id.h"

using varnel::Language;
using varnel::WindowTexts;

TEST(WindowTexts, ReadsKeysPerLanguageAndFallsBackToEnglishThenTheKey) {
    WindowTexts texts;
    // Comment and blank lines are skipped, and spaces around the equals sign are optional.
    // Trailing blanks and the CR are dropped from a value. The escapes backslash-n and a doubled
    // backslash become a line break and one backslash.
    texts.add(
        "# comment\n"
        "\n"
        "edit.undo.en = &Undo %1  \r\n"
        "edit.undo.ru=&Отменить %1\n"
        "two.lines.en = one\\ntwo \\\\ three\n");
    EXPECT_TRUE(texts.problems().empty());
    EXPECT_EQ(texts.text("edit.undo", Language::English), "&Undo %1");
    EXPECT_EQ(texts.text("edit.undo", Language::Russian), "&Отменить %1");
    // Japanese has no entry, so text gives the English one while has still reports false.
    EXPECT_EQ(texts.text("edit.undo", Language::Japanese), "&Undo %1");
    EXPECT_FALSE(texts.has("edit.undo", Language::Japanese));
    EXPECT_EQ(texts.text("two.lines", Language::Korean), "one\ntwo \\ three");
    EXPECT_EQ(texts.text("no.such.text", Language::Korean), "no.such.text");
    EXPECT_EQ(texts.keys(), (std::vector<std::string>{"edit.undo", "two.lines"}));
}

TEST(WindowTexts, MalformedLinesAndRepeatedKeysAreProblemsNotTexts) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"no equals sign here", "no '='"},
        {" = text without key", "empty key"},
        {"edit.undo = no language", "no language suffix"},
        {"edit.undo.de = unknown language", "not one of the six"},
        {"edit undo.en = blank in key", "blank inside the key"},
        {"edit.undo.en = first\nedit.undo.en = second", "given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WindowTexts texts;
        texts.add(c.line, "f.txt");
        // Each bad line yields exactly one problem and no text, tagged with the file name given to
        // add.
        ASSERT_EQ(texts.problems().size(), 1u);
        EXPECT_EQ(texts.problems()[0].file, "f.txt");
    }
    WindowTexts twice;
    twice.add("a.b.en = first\na.b.en = second\n");
    EXPECT_EQ(twice.text("a.b", Language::English), "first");
    EXPECT_EQ(twice.problems().at(0).line, 2);
}

// The files the program ships: every text in all six languages, with the same placeholders and
// at most one mnemonic, so no language shows a raw key, drops an argument or fights over keys.
TEST(WindowTexts, ShippedFilesGiveEveryTextInAllSixLanguages) {
    const WindowTexts texts = WindowTexts::read(VARNEL_PROGRAM_DIR);
    for (const auto& p : texts.problems()) {
        ADD_FAILURE() << p.file << ":" << p.line << ": " << p.what;
    }
    ASSERT_FALSE(texts.keys().empty());
    // Placeholders are %0 to %9; comparing multisets lets their order differ between languages but
    // not how often each appears.
    const std::regex placeholder("%[0-9]");
    const auto marks = [&](const std::string& s) {
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder);
             it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    };
    // Counts mnemonic ampersands: a doubled && is a literal and both characters are skipped, and a
    // final & with nothing after it is not counted.
    const auto mnemonics = [](const std::string& s) {
        int n = 0;
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i] == '&') {
                if (s[i + 1] == '&') {
                    ++i;
                } else {
                    ++n;
                }
            }
        }
        return n;
    };
    for (const std::string& key : texts.keys()) {
        SCOPED_TRACE(key);
        const std::string english = texts.text(key, Language::English);
        for (Language language : varnel::kAllLanguages) {
            SCOPED_TRACE(std::string(varnel::languageInfo(language).suffix));
            ASSERT_TRUE(texts.has(key, language));
            const std::string text = texts.text(key, language);
            EXPECT_FALSE(text.empty());
            // Each language must use exactly the placeholders of the English text, so no argument
            // is dropped or added.
            EXPECT_EQ(marks(text), marks(english));
            EXPECT_LE(mnemonics(text), 1);
        }
    }
}
