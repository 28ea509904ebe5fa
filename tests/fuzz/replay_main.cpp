// Runs inputs through a fuzz target without the fuzzer: every file of the folders given, so
// that the seed corpus and every input that once broke a target stay tests of the normal build.
//   fuzz_replay_NAME CORPUS [MORE...]   the first folder must hold inputs; the others may be
//                                       missing or empty

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_check.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS [MORE...]\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path folder = argv[i];
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file() && it->path().filename().string()[0] != '.') {
                files.push_back(it->path());
            }
        }
        std::sort(files.begin(), files.end());
        if (i == 1 && files.empty()) {
            std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[1]);
            return 1;
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "%s\n", file.c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
