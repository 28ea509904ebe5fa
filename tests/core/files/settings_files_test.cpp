// The settings files as a hostile folder may hold them: a FIFO, a device or a link where a file
// belongs.  Every one is read without waiting on it, and written through the safe save, never
// into anything but a regular file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/parameter_file.h"
#include "files/recent_files.h"
#include "files/settings_folder.h"
#include "language/window_language.h"
#include "preview/preview_settings.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct SettingsFile {
    const char* name;
    // Reads the file; whether it found something it could use.
    std::function<bool(const SettingsFolder&)> read;
    // Writes it; whether that worked.
    std::function<bool(const SettingsFolder&)> write;
};

const SettingsFile kFiles[] = {
    {"setup.ini",
     [](const SettingsFolder& s) {
         RecordingPrompt prompt;
         return ParameterFile(s).read(prompt).language.has_value();
     },
     [](const SettingsFolder& s) { return ParameterFile(s).save(Language::Russian, 3).ok(); }},
    {"History.ini",
     [](const SettingsFolder& s) {
         RecentFiles recent(s);
         recent.read();
         return !recent.entry(0).empty();
     },
     [](const SettingsFolder& s) {
         RecentFiles recent(s);
         recent.save("/home/a/party.bge");
         return recent.lastWrite().ok();
     }},
    {kWindowLanguageFile, [](const SettingsFolder& s) { return readWindowLanguage(s).has_value(); },
     [](const SettingsFolder& s) { return writeWindowLanguage(s, Language::Korean).ok(); }},
    {"preview.ini", [](const SettingsFolder& s) { return readBadgeWidth(s) == 96; },
     [](const SettingsFolder& s) { return saveBadgeWidth(s, 96); }},
};

std::string fileNameOf(const SettingsFile& file, const SettingsFolder& settings) {
    return settings.writePath(file.name).string();
}

TEST(SettingsFiles, NothingButARegularFileIsReadOrWritten) {
    // A reader or writer that waited on a FIFO would hold the test here.
    ::alarm(60);
    for (const SettingsFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        TempFolder dir;
        const SettingsFolder settings = SettingsFolder::portable(dir.path());
        const fs::path path = fileNameOf(file, settings);

        // A FIFO: neither read nor written, and left a FIFO.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_FALSE(file.read(settings));
        EXPECT_FALSE(file.write(settings));
        EXPECT_TRUE(fs::is_fifo(path));
        fs::remove(path);

        // A link to a device that never ends: not read, and not written to.
        fs::create_symlink("/dev/zero", path);
        EXPECT_FALSE(file.read(settings));
        EXPECT_FALSE(file.write(settings));
        EXPECT_TRUE(fs::is_symlink(path));
        fs::remove(path);

        // A link to a file of the user's: the file it leads to is replaced whole, through a
        // temporary file, never rewritten in place; the link stays a link.
        const fs::path kept = dir / "kept-elsewhere";
        testing::writeFile(kept, "");
        struct stat before {};
        ASSERT_EQ(::stat(kept.c_str(), &before), 0);
        fs::create_symlink(kept, path);
        EXPECT_TRUE(file.write(settings));
        EXPECT_TRUE(fs::is_symlink(path));
        struct stat after {};
        ASSERT_EQ(::stat(kept.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_TRUE(file.read(settings));
    }
    ::alarm(0);
}

}  // namespace
}  // namespace varnel
