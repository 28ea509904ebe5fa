// varnel-cli upload-font: writes the resident font's first 3072 bytes into the badge, as the
// editor's "Initial Screen" button does.

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_interrupt.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "encoder/badge_encoder.h"
#include "encoder/glyph_font_set.h"
#include "encoder/read_font_glyph.h"
#include "exit_status.h"
#include "link/initial_screen_upload.h"
#include "link/port_argument.h"
#include "link/stream_link_user.h"
#include "link/termios_serial_ports.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage =
    "upload-font --port AUTO|COM<n>|DEVICE\n"
    "      exit 0 sent, 1 resident font file not read / no port opened / no badge found /\n"
    "      write failed, 130 stopped with Ctrl+C";
constexpr const char* kPrefix = "varnel-cli upload-font: ";

ExitStatus runUploadFont(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    std::optional<std::string> portText = args.takeOne("--port");
    std::vector<std::string> rest = args.positional();
    if (!args.error().empty() || !rest.empty() || !portText) {
        std::cerr << kPrefix << (args.error().empty() ? "" : args.error() + "\n")
                  << "usage: varnel-cli " << kUsage << "\n";
        return ExitStatus::NotDone;
    }
    const PortArgument port = parsePortArgument(*portText);
    if (!port.valid) {
        std::cerr << kPrefix << "--port takes AUTO, COM1 to COM20 or a device path, not '"
                  << *portText << "'\n";
        return ExitStatus::NotDone;
    }

    StreamLinkUser user(std::cerr, kPrefix, isatty(STDERR_FILENO) == 1, nullptr);
    const std::filesystem::path folder = runningProgramFolder();
    // Without its file the upload would write whatever the glyph buffer held over the badge's
    // font: nothing goes out.
    const std::filesystem::path font =
        programFile(folder, GlyphFontSet::entryName(1, GlyphFontSet::kResidentFont));
    if (const std::optional<std::string> problem = systemGlyphFiles().problem(font)) {
        std::cerr << kPrefix << kFontFileNotFound << "\n"
                  << kPrefix << font.string() << ": " << *problem << "\n"
                  << kPrefix << "the upload needs this file; nothing was sent\n";
        return ExitStatus::Failed;
    }
    // The glyph reader of the encoder, so that a missing or short font file is told as it is
    // when the editor sends.
    BadgeEncoder glyphs(folder, user);
    FontBlockReader readBlock = [&glyphs](int block) {
        return glyphs.readResidentFontBlock(block);
    };

    PortMap map(folder);
    const std::optional<int> chosen = applyPortArgument(port, map);
    InterruptibleLine line(std::move(map));
    return line.status(
        uploadInitialScreen(chosen, readBlock, line.ports, line.sleeper, user, line.cancel),
        kPrefix, "", port.device ? port.device->string() : "");
}

const VerbRegistration registration("upload-font", {kUsage, runUploadFont});

}  // namespace
}  // namespace varnel::cli
