/*
 * Checks GlyphFileCache against uncached system file access: within a pass each read must give
 * exactly what systemGlyphFiles gives, and after newPass a file that was replaced, grown, removed
 * or recreated must be read as it now is. The read helper turns either GlyphFileAccess into an
 * optional string so the two results compare directly, and each test calls newPass before its
 * first read.
 */
#include "preview/glyph_file_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>

#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::TempFolder;

void writeFile(const std::filesystem::path& path, const std::string& content) {
    // Truncates, so a rewrite of an existing file leaves none of its old bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// What a read gives: nothing, or the bytes that arrived.
std::optional<std::string> read(GlyphFileAccess& files, const std::filesystem::path& path,
                                std::int64_t offset, std::size_t count) {
    // The buffer holds 64 bytes, so count must stay at or below 64; the reads here ask for at most
    // 32.
    std::array<std::uint8_t, 64> buffer{};
    const std::optional<std::size_t> got =
        files.readAt(path, offset, std::span<std::uint8_t>(buffer.data(), count));
    if (!got) {
        return std::nullopt;
    }
    // Only the bytes that arrived are kept, so a read that runs past the end of a file gives a
    // shorter string.
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*got));
}

TEST(GlyphFileCacheTest, EveryReadGivesWhatTheFileItselfGives) {
    TempFolder folder;
    writeFile(folder / "font.bin", "0123456789abcdefghij");
    std::filesystem::create_directory(folder / "folder.bin");
    // A named pipe from the POSIX mkfifo joins the folder as one more path that is not a regular
    // file.
    ASSERT_EQ(mkfifo((folder / "fifo.bin").c_str(), 0600), 0);
    GlyphFileCache cache;
    cache.newPass();
    // The 20-byte file is read inside, across its end, at its end, past it, at a negative offset,
    // for zero bytes and for more bytes than it holds.
    const std::pair<std::int64_t, std::size_t> reads[] = {{0, 4},  {16, 4}, {18, 4}, {20, 4},
                                                          {64, 4}, {-1, 4}, {0, 0},  {0, 32}};
    for (const char* name :
         {"font.bin", "missing.bin", "folder.bin", "fifo.bin", "missing.bin/x"}) {
        for (const auto& [offset, count] : reads) {
            EXPECT_EQ(read(cache, folder / name, offset, count),
                      read(systemGlyphFiles(), folder / name, offset, count))
                << name << " " << offset << " " << count;
        }
    }
}

TEST(GlyphFileCacheTest, AChangedFileIsReadAgainInTheNextPass) {
    TempFolder folder;
    const std::filesystem::path path = folder / "font.bin";
    writeFile(path, "old content.");
    GlyphFileCache cache;
    cache.newPass();
    EXPECT_EQ(read(cache, path, 0, 3), "old");

    // Same size, written anew (another file in its place): the next pass sees it.
    writeFile(folder / "next.bin", "new content!");
    // Both contents are 12 bytes, so the size alone does not show that the file was replaced.
    std::filesystem::rename(folder / "next.bin", path);
    cache.newPass();
    EXPECT_EQ(read(cache, path, 0, 3), "new");
    // Grown in place.
    writeFile(path, "newer and longer");
    cache.newPass();
    // The new content is 16 bytes; bytes 10 to 15 are "longer".
    EXPECT_EQ(read(cache, path, 10, 6), "longer");
    // Gone.
    std::filesystem::remove(path);
    cache.newPass();
    EXPECT_EQ(read(cache, path, 0, 3), std::nullopt);
    // A missing result from one pass must not outlast it once the file is back.
    writeFile(path, "back");
    cache.newPass();
    EXPECT_EQ(read(cache, path, 0, 4), "back");
}

}  // namespace
}  // namespace varnel
