/*
 * Keeps the four most recent document paths, newest first, and stores each as a length byte
 * followed by its bytes. read takes the file from SettingsFolder's read path and runs it through
 * parseRecentFiles. save reorders the list in memory, rewrites the whole file with
 * writeSettingsFile, keeps how that write ended in lastWrite_, and raises a flag that the menu
 * takes with takeRefreshRequest. save refuses paths longer than 255 bytes so that every length
 * fits its byte.
 */
#include "files/recent_files.h"

#include <utility>

#include "common/byte_reader.h"
#include "common/safe_save.h"
#include "common/whole_file.h"
#include "files/document_file.h"

namespace varnel {

namespace {

// 255 is the largest value a length byte can hold.
constexpr std::size_t kMaxPathBytes = 255;
// Four entries of a length byte and at most 255 bytes; nothing after them is read.
constexpr std::size_t kLongestFile = kRecentEntryCount * (1 + kMaxPathBytes);

}  // namespace

ByteVector recentFilesBytes(const RecentEntries& entries) {
    ByteVector out;
    for (const auto& entry : entries) {
        // Entries come only from save or parseRecentFiles, and both keep them to at most 255
        // bytes, so this cast never shortens a length.
        appendU8(out, static_cast<std::uint8_t>(entry.size()));
        appendBytes(out, entry);
    }
    return out;
}

std::string recentEntryCaption(const std::string& path) {
    // Either slash kind ends the folder part: "C:\\docs\\a.vbd" gives "a.vbd", and a path ending
    // in a separator gives an empty caption.
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

RecentFiles::RecentFiles(const std::filesystem::path& programFolder)
    : RecentFiles(SettingsFolder::forProgram(programFolder)) {}

RecentFiles::RecentFiles(SettingsFolder settings) : settings_(std::move(settings)) {}

std::filesystem::path RecentFiles::readPath() const {
    return settings_.readPath(kRecentFilesName);
}

std::filesystem::path RecentFiles::writePath() const {
    return settings_.writePath(kRecentFilesName);
}

bool RecentFiles::read(UserPrompt* prompt) {
    const std::filesystem::path path = readPath();
    auto bytes = readWholeFile(path, kLongestFile);
    if (!bytes) {
        if (const std::string why = unreadableReason(path); prompt != nullptr && !why.empty()) {
            prompt->message(std::string(kFileReadError) + "\n" + path.string() + ": " + why);
        }
        // entries_ is left as it was, so the list already in memory survives a failed read.
        return false;
    }
    entries_ = parseRecentFiles(*bytes);
    return true;
}

RecentEntries parseRecentFiles(const ByteVector& bytes) {
    RecentEntries entries;
    ByteReader in(bytes);
    bool cut = false;
    // Trace: bytes 03 'a' 'b' 'c' 05 'x' give "abc" first; the second entry's five bytes are not
    // all there, so it and the two after it are empty.
    for (auto& entry : entries) {
        entry.clear();
        if (cut) {
            continue;
        }
        auto length = in.u8();
        auto text = length ? in.bytes(*length) : std::nullopt;
        if (!text) {
            cut = true;
            continue;
        }
        entry = *text;
    }
    return entries;
}

bool RecentFiles::save(const std::string& documentPath) {
    // An empty path, an overlong path and a repeat of the newest entry all return before any
    // write, so none of them requests a refresh.
    if (documentPath.empty() || documentPath.size() > kMaxPathBytes ||
        documentPath == entries_[0]) {
        return false;
    }
    // Trace: from A B C D, saving B gives B A C D.
    if (documentPath == entries_[1]) {
        std::swap(entries_[0], entries_[1]);
    } else if (documentPath == entries_[2]) {
        entries_[2] = entries_[1];
        entries_[1] = entries_[0];
        entries_[0] = documentPath;
    } else {
        entries_[3] = entries_[2];
        entries_[2] = entries_[1];
        entries_[1] = entries_[0];
        entries_[0] = documentPath;
    }
    // The in-memory list has already changed whatever the write gives; its outcome is kept only
    // for lastWrite().
    lastWrite_ = writeSettingsFile(writePath(), recentFilesBytes(entries_));
    refreshRequested_ = true;
    return true;
}

bool RecentFiles::takeRefreshRequest() {
    // std::exchange hands back the old flag and clears it in one step, so each request is taken
    // once.
    return std::exchange(refreshRequested_, false);
}

}  // namespace varnel
