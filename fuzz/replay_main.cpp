// Replays inputs without libFuzzer: the kept regression inputs, then every
// file named on the command line (a directory stands for the files in it).
// -v prints each operation as it runs. --table prints what the seeds are
// made from instead (make_seeds.py): the driver's input layouts, the output
// headers it converts each into, and the number of row levels.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "fuzz/message_session.h"
#include "fuzz/regression_inputs.h"

namespace {

// One line each:
//   input <FOURCC> <bits a pixel> <rows a chroma sample serves>
//   pair <input FOURCC> <compression> <bit count> <1 where the adapter quirk changes what it writes>
//   levels <count>
void PrintTable() {
    for (const zodazi::InputFormat& input : zodazi::InputFormats)
        std::printf("input %u %d %d\n", input.fourcc, input.bitsPerPixel, input.chromaHeight);
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        if (row.quirk == zodazi::Quirk::Set || row.orientation == zodazi::Orientation::TopDown) continue;
        std::printf("pair %u %u %u %d\n", zodazi::FormatOf(row.input).fourcc, row.compression,
                    static_cast<unsigned>(row.bitCount), row.quirk == zodazi::Quirk::Clear ? 1 : 0);
    }
    std::printf("levels %d\n", zodazi::CpuLevelCount);
}

// Counts an input only after its run has returned. A failed check aborts inside RunInput, so false
// means only that the file could not be opened.
bool Replay(const std::filesystem::path& path, std::size_t& count) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (fuzz::TraceOperations) std::fprintf(stderr, "replay: %s\n", path.c_str());
    fuzz::RunInput(bytes.data(), bytes.size());
    ++count;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0) {
            PrintTable();
            return 0;
        }
        if (std::strcmp(argv[i], "-v") == 0)
            fuzz::TraceOperations = true;
        else
            paths.emplace_back(argv[i]);
    }
    std::size_t count = 0;
    for (const fuzz::RegressionInput& input : fuzz::RegressionInputs()) {
        if (fuzz::TraceOperations) std::fprintf(stderr, "replay: %s\n", input.name);
        fuzz::RunInput(input.bytes.data(), input.bytes.size());
        ++count;
    }
    bool readAll = true;
    for (const std::filesystem::path& path : paths) {
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) readAll = Replay(entry.path(), count) && readAll;
        } else {
            readAll = Replay(path, count) && readAll;
        }
    }
    std::printf("replay: %zu inputs passed\n", count);
    return readAll ? 0 : 1;
}
