/*
 * Turns the environment and the command line into one BenchOptions, each source overwriting what
 * the one before it set: defaults, the quick preset, environment variables, then arguments in
 * order. The parsers return false with a message at the first value they cannot use, and the
 * caller must then ignore the options, which may be partly filled. A bad environment value
 * therefore fails the run even if an argument would have replaced it.
 */
#include "bench/bench_options.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "converters/conversion_table.h"

namespace zodazi_bench {

namespace {

// Every converter of ours serves these; the peers' I420 routes want the
// width a multiple of 8.
bool SizeServed(const FrameSize& size) {
    return size.width % 8 == 0 && zodazi::FormatOf(zodazi::InputLayout::I420).Serves(size.width, size.height);
}

// Replaces the whole list rather than adding to it. A trailing comma is accepted, as getline
// yields no item after it, but an empty item between two commas is an error.
bool ParseSizes(const std::string& text, std::vector<FrameSize>& sizes, std::string& error) {
    sizes.clear();
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        FrameSize size = {0, 0};
        char separator = 0;
        std::istringstream parts(item);
        // The last number must end the item: "640x480" reaches the end while reading 480, whereas
        // "640x480p" or a trailing space leaves a character over and is refused.
        if (!(parts >> size.width >> separator >> size.height) || separator != 'x' || !parts.eof() ||
            !SizeServed(size)) {
            error = "bad frame size '" + item + "': want WxH, width a multiple of 8, height even";
            return false;
        }
        sizes.push_back(size);
    }
    // Reached for an empty text, as in "--sizes=" with nothing after it.
    if (sizes.empty()) {
        error = "no frame sizes given";
        return false;
    }
    return true;
}

bool ParseRepetitions(const std::string& text, int& repetitions, std::string& error) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A number too large for long comes back from strtol as its limit and fails the range check,
    // so the cast below cannot lose anything.
    if (text.empty() || *end != '\0' || value < 1 || value > 1000) {
        error = "bad repetition count '" + text + "': want 1 to 1000";
        return false;
    }
    repetitions = static_cast<int>(value);
    return true;
}

// Shortens the timing only; the frame sizes stay as they are.
void MakeQuick(BenchOptions& options) {
    options.repetitions = 3;
    options.sampleSeconds = 0.002;
    options.threadSeconds = 0.2;
    options.threadRepetitions = 1;
}

// Sets `rest` to what follows the prefix, possibly empty, and leaves it untouched when there is no
// match.
bool StartsWith(const char* text, const char* prefix, std::string& rest) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) != 0) return false;
    rest = text + length;
    return true;
}

}  // namespace

bool ReadBenchOptions(int argc, char** argv, BenchOptions& options, std::string& error) {
    options.sizes = {{640, 480}, {1920, 1080}, {3840, 2160}};
    options.repetitions = 7;
    options.sampleSeconds = 0.01;
    options.threadSeconds = 0.5;
    options.threadRepetitions = 3;
    options.checkOnly = false;
    options.referencePath.clear();
    options.detailsPath.clear();

    // Quick first, so that a size or repetition count given with it stands.
    const char* quick = std::getenv("BENCH_QUICK");
    // An empty BENCH_QUICK or "0" counts as not asked; any other value asks for it.
    bool quickAsked = quick && std::strcmp(quick, "") != 0 && std::strcmp(quick, "0") != 0;
    for (int i = 1; i < argc; ++i) quickAsked = quickAsked || std::strcmp(argv[i], "--quick") == 0;
    if (quickAsked) MakeQuick(options);
    const char* sizes = std::getenv("BENCH_SIZES");
    if (sizes && *sizes && !ParseSizes(sizes, options.sizes, error)) return false;
    const char* repetitions = std::getenv("BENCH_REPS");
    if (repetitions && *repetitions && !ParseRepetitions(repetitions, options.repetitions, error)) return false;

    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (std::strcmp(argv[i], "--quick") == 0) {
            // Already applied above; applying it here would undo a --reps given before it.
            continue;
        } else if (std::strcmp(argv[i], "--check-only") == 0) {
            options.checkOnly = true;
        } else if (StartsWith(argv[i], "--sizes=", value)) {
            if (!ParseSizes(value, options.sizes, error)) return false;
        } else if (StartsWith(argv[i], "--reps=", value)) {
            if (!ParseRepetitions(value, options.repetitions, error)) return false;
        } else if (StartsWith(argv[i], "--reference=", value)) {
            options.referencePath = value;
        } else if (StartsWith(argv[i], "--details=", value)) {
            options.detailsPath = value;
        } else {
            error = std::string("unknown argument '") + argv[i] +
                    "'; use --quick, --sizes=WxH,..., --reps=N, --check-only, --reference=PATH or --details=PATH";
            return false;
        }
    }
    return true;
}

std::string SizeName(const FrameSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace zodazi_bench
