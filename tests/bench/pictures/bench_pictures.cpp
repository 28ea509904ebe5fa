// How much memory and time reading a picture takes, whatever the file claims: varnel-cli make
// reads each file below in a child process, once as a slot picture (--picture) and once as an
// import (--picture-file), and the child's peak resident memory (ru_maxrss) and wall time are
// printed.  Hostile files (sizes claimed over a few hundred bytes, files cut short, drawings that
// reach for other files or expand without end) and large valid pictures are both there; a line
// marked OVER took more than 64 MiB or more than a second.
//
//   bench_pictures [FILTER]      only the files whose name holds FILTER
//
// The files are made by a child of their own (bench_pictures --make FOLDER): a child's peak
// starts from what its parent held when it was started, so the parent that starts varnel-cli
// stays small.

#include <sys/stat.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/hostile_pictures.h"
#include "support/png_writer.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace vt = varnel::testing;

constexpr long kBudgetKiB = 64 * 1024;
constexpr double kBudgetSeconds = 1.0;

void save(const fs::path& file, const QByteArray& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
}

// A binary PPM written row by row: over a hundred megabytes need not be held.
void writeBigPpm(const fs::path& file, int width, int height) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "P6\n" << width << " " << height << "\n255\n";
    std::string row(static_cast<std::size_t>(width) * 3, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char v = ((x + y) / 7) % 2 == 0 ? '\x20' : '\xE0';
            row[static_cast<std::size_t>(x) * 3] = v;
            row[static_cast<std::size_t>(x) * 3 + 1] = v;
            row[static_cast<std::size_t>(x) * 3 + 2] = v;
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

// Makes every file in dir, and prints their names in order, one a line.
void makeInputs(const fs::path& dir) {
    auto add = [&](const std::string& name, const QByteArray& bytes) {
        save(dir / name, bytes);
        std::printf("%s\n", name.c_str());
    };
    auto cut = [](const QByteArray& bytes, int numerator, int denominator) {
        return bytes.left(bytes.size() * numerator / denominator);
    };
    const QByteArray smallJpeg = vt::encodedPicture(vt::patternImage(16, 16), "jpg");
    const QByteArray smallProgressive = vt::encodedPicture(vt::patternImage(16, 16), "jpg", true);

    // Sizes claimed over a few hundred bytes.
    add("progressive-30000x30000.jpg", vt::withJpegSize(smallProgressive, 30000, 30000));
    add("progressive-50000x50000.jpg", vt::withJpegSize(smallProgressive, 50000, 50000));
    add("progressive-2000x60000.jpg", vt::withJpegSize(smallProgressive, 2000, 60000));
    add("baseline-30000x30000.jpg", vt::withJpegSize(smallJpeg, 30000, 30000));
    add("header-30000x30000.png", vt::pngHeaderBomb(30000, 30000));
    add("header-6300x6300.png", vt::pngHeaderBomb(6300, 6300));
    add("screen-30000x30000.gif", vt::gifPicture(
                                      16, 16, [](int x, int y) { return x == y; }, 30000, 30000));

    // Valid pictures cut short.
    const QImage photo = vt::patternImage(1200, 800);
    const QByteArray jpeg = vt::encodedPicture(photo, "jpg");
    add("cut-half.jpg", cut(jpeg, 1, 2));
    add("cut-tenth.jpg", cut(jpeg, 1, 10));
    add("cut-half-progressive.jpg", cut(vt::encodedPicture(photo, "jpg", true), 1, 2));
    add("cut-half.gif",
        cut(vt::gifPicture(600, 100, [](int x, int y) { return (x + y) % 9 == 0; }), 1, 2));
    add("cut-half.bmp", cut(vt::encodedPicture(photo, "bmp"), 1, 2));
    add("cut-half.png", cut(vt::encodedPicture(photo, "png"), 1, 2));
    add("cut-half.ppm", cut(vt::encodedPicture(photo, "ppm"), 1, 2));

    // Drawings.
    writeBigPpm(dir / "referenced-6300x6300.ppm", 6300, 6300);
    add("text.svg", vt::svgDrawing("<text x='34' y='20' font-size='12'>Hi</text>"));
    add("href-file.svg",
        vt::svgDrawing("<image width='64' height='32' xlink:href='" +
                       QByteArray::fromStdString((dir / "referenced-6300x6300.ppm").string()) +
                       "'/>"));
    const fs::path fifo = dir / "fifo.png";
    ::mkfifo(fifo.c_str(), 0600);
    add("href-fifo.svg", vt::svgDrawing("<image width='64' height='32' xlink:href='" +
                                        QByteArray::fromStdString(fifo.string()) + "'/>"));
    add("entity-bomb.svg", vt::svgEntityBomb());
    add("entity-uses.svg", vt::svgManyEntityUses());
    add("use-bomb.svg", vt::svgUseBomb());
    add("data-png-7000x7000.svg",
        vt::svgDrawing("<image width='64' height='32' xlink:href='data:image/png;base64," +
                       vt::pngHeaderBomb(7000, 7000).toBase64() + "'/>"));
    // As much drawing as a document may hold: a path of a quarter million points filling 4 MiB,
    // and 32,000 shapes (70,000 fit in 4 MiB: they are refused).
    QByteArray path = "<path fill='black' d='M0 0";
    for (int i = 0; path.size() < (4 << 20) - 4096; ++i) {
        path += " L" + QByteArray::number(i % 64) + " " + QByteArray::number((i * 7) % 32);
    }
    add("heavy-path.svg", vt::svgDrawing(path + "'/>"));
    QByteArray shapes;
    for (int i = 0; i < 32000; ++i) {
        shapes += "<circle cx='" + QByteArray::number(i % 64) + "' cy='" +
                  QByteArray::number(i % 32) + "' r='3' opacity='0.5'/>";
    }
    add("32000-shapes.svg", vt::svgDrawing(shapes));
    add("bomb.svgz", vt::gzipped(vt::svgDrawing("<!--" + QByteArray(256 << 20, ' ') + "-->")));

    // Large valid pictures.
    const fs::path bigPng = dir / "valid-6300x6300.png";
    vt::writeTallPng(bigPng.string(), 6300, 6300, vt::PngKind::Rgb8,
                     [](int x, int y) { return ((x + y) / 7) % 2 == 0; });
    std::printf("valid-6300x6300.png\n");
    writeBigPpm(dir / "valid-6300x6300.ppm", 6300, 6300);
    std::printf("valid-6300x6300.ppm\n");
    const fs::path screenshot = dir / "valid-3840x2160.png";
    vt::writeTallPng(screenshot.string(), 3840, 2160, vt::PngKind::Rgb8,
                     [](int x, int y) { return x < 8 && y < 8; });
    std::printf("valid-3840x2160.png\n");
    add("valid-4000x3000.jpg", vt::encodedPicture(vt::patternImage(4000, 3000), "jpg"));
    add("valid-3000x2000-progressive.jpg",
        vt::encodedPicture(vt::patternImage(3000, 2000), "jpg", true));
    // At the bounds: a PNG of as many pixels as an import averages, progressive JPEGs whose
    // coefficients take about the 24 MiB allowed.
    const fs::path boundPng = dir / "valid-8000x8000.png";
    vt::writeTallPng(boundPng.string(), 8000, 8000, vt::PngKind::Rgb8,
                     [](int x, int y) { return ((x + y) / 7) % 2 == 0; });
    std::printf("valid-8000x8000.png\n");
    add("valid-2000x4000-progressive.jpg",
        vt::encodedPicture(vt::patternImage(2000, 4000), "jpg", true));
    add("valid-3400x2400-progressive.jpg",
        vt::encodedPicture(vt::patternImage(3400, 2400), "jpg", true));
    add("valid-2000x16000.jpg", vt::encodedPicture(vt::patternImage(2000, 16000), "jpg"));
    add("valid-2000x1500.gif",
        vt::gifPicture(2000, 1500, [](int x, int y) { return ((x + y) / 7) % 2 == 0; }));
    add("valid-3000x2000.bmp", vt::encodedPicture(vt::patternImage(3000, 2000), "bmp"));
    add("valid-1920x1080.png", vt::encodedPicture(vt::patternImage(1920, 1080), "png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--make") {
        QGuiApplication app(argc, argv);
        makeInputs(argv[2]);
        return 0;
    }
    const std::string filter = argc > 1 ? argv[1] : "";
    vt::TempFolder dir;
    std::printf("making the pictures...\n");
    std::fflush(stdout);
    vt::CliOptions slow;
    slow.timeoutMs = 300000;
    slow.env = {{"QT_QPA_PLATFORM", "offscreen"}};
    const vt::CliRun made =
        vt::runProgram(fs::read_symlink("/proc/self/exe"), {"--make", dir.path().string()}, slow);
    if (made.status != 0) {
        std::fprintf(stderr, "the pictures could not be made: %s\n", made.err.c_str());
        return 1;
    }
    const fs::path cli = fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli";
    std::printf("%-34s %-14s %6s %9s %8s\n", "file", "option", "status", "peak MB", "seconds");
    int over = 0;
    std::istringstream names(made.out);
    std::string name;
    while (std::getline(names, name)) {
        if (name.find(filter) == std::string::npos) {
            continue;
        }
        for (const char* option : {"--picture", "--picture-file"}) {
            vt::CliOptions options;
            options.timeoutMs = 20000;
            const vt::CliRun run = vt::runProgram(cli,
                                                  {"make", (dir.path() / "out.bge").string(),
                                                   option, "7", (dir.path() / name).string()},
                                                  options);
            const bool tooMuch = run.maxRssKb > kBudgetKiB || run.seconds > kBudgetSeconds;
            over += tooMuch ? 1 : 0;
            std::string status = run.timedOut ? "killed" : std::to_string(run.status);
            std::printf("%-34s %-14s %6s %9.1f %8.2f%s\n", name.c_str(), option, status.c_str(),
                        static_cast<double>(run.maxRssKb) / 1024.0, run.seconds,
                        tooMuch ? "  OVER" : "");
            std::fflush(stdout);
            fs::remove(dir.path() / "out.bge");
        }
    }
    std::printf("%d runs over %ld MiB or %.0f s\n", over, kBudgetKiB / 1024, kBudgetSeconds);
    return 0;
}
