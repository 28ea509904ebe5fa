/*
 * Serves byte-range reads of glyph files from whole-file copies kept in a map keyed by path.
 * readAt stats a file once per pass, reads it again only when its size, modification time, device
 * or inode differs, and copies the requested range out of memory. newPass drops every entry that
 * no read touched during the previous pass.
 */
#include "preview/glyph_file_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/whole_file.h"

namespace varnel {

void GlyphFileCache::newPass() {
    std::erase_if(files_, [](const auto& entry) { return !entry.second.checked; });
    for (auto& [path, file] : files_) {
        file.checked = false;
    }
}

std::optional<std::size_t> GlyphFileCache::readAt(const std::filesystem::path& path,
                                                  std::int64_t offset,
                                                  std::span<std::uint8_t> dest) {
    auto it = files_.find(path);
    if (it == files_.end() || !it->second.checked) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            const int error = errno;
            files_.erase(path);
            // A missing path gives nullopt, and any other stat failure gives 0 bytes read; in both
            // cases the entry is dropped.
            if (error == ENOENT || error == ENOTDIR) {
                return std::nullopt;
            }
            return 0;
        }
        if (!S_ISREG(info.st_mode)) {
            // A folder, a FIFO or a device is no font file.
            files_.erase(path);
            return std::nullopt;
        }
        const Stamp stamp{static_cast<std::uintmax_t>(info.st_size), info.st_mtim.tv_sec,
                          info.st_mtim.tv_nsec, static_cast<std::uintmax_t>(info.st_dev),
                          static_cast<std::uintmax_t>(info.st_ino)};
        if (it == files_.end() || !(it->second.stamp == stamp)) {
            std::optional<ByteVector> bytes = readWholeFile(path);
            if (!bytes) {
                files_.erase(path);
                return 0;  // there, but it cannot be read
            }
            it = files_.insert_or_assign(path, File{stamp, std::move(*bytes), false}).first;
        }
        it->second.checked = true;
    }
    const std::vector<std::uint8_t>& bytes = it->second.bytes;
    // A negative offset, or one at or past the end, reads nothing. Otherwise the count stops at
    // the file's end: 10 bytes asked at offset 95 of 100 gives 5.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= bytes.size()) {
        return 0;
    }
    const auto start = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(dest.size(), bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), count, dest.begin());
    return count;
}

}  // namespace varnel
