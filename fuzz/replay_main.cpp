// Replays inputs without libFuzzer: the kept regression inputs, then every
// file named on the command line (a directory stands for the files in it).
// -v prints each operation as it runs.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/message_session.h"
#include "fuzz/regression_inputs.h"

namespace {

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
    // All arguments are read before anything runs, so -v works in any position and also traces the
    // regression inputs.
    for (int i = 1; i < argc; ++i) {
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
            // Replay stands left of &&, so the remaining files still run after one could not be
            // read. Subdirectories are not entered.
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) readAll = Replay(entry.path(), count) && readAll;
        } else {
            readAll = Replay(path, count) && readAll;
        }
    }
    // Reached only if no check failed. The exit code of 1 reports files that could not be read,
    // which the count leaves out.
    std::printf("replay: %zu inputs passed\n", count);
    return readAll ? 0 : 1;
}
