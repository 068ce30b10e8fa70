/*
 * Drives a movie through MovieFrames in two ways. DecodeMovie runs the whole movie once per pass,
 * keeps the best times, and in the first pass hands each frame to KeepFrame, which compares a copy
 * with its stored bytes or writes the wanted pictures. ShowMovie decodes a frame at a time into a
 * window and waits out each frame's period. Both stop at the first problem text that is not empty,
 * and both treat a copy apart, as it holds no picture to write or draw.
 */
#include "demo/movie_passes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "demo/movie_frames.h"
#include "demo/movie_window.h"
#include "demo/png_file.h"
#include "kernels/kernel_table.h"

namespace play {

namespace {

constexpr double LastFrameSeconds = 1.5;
constexpr double MinFramesPerSecond = 0.5;
constexpr double DefaultFramePeriod = 0.04;

// The copy's output header names the input's own FOURCC.
bool IsCopy(const MovieFile& movie, const client::OutputFormat& format) {
    return format.header.biCompression == movie.Format().biCompression;
}

// Frame 7 gives "frame-0007.png" after the prefix. With nameFiles the output's text goes between
// them, in lower case with dashes for spaces, so several outputs do not write over one another's
// files.
std::string PngPath(const Options& options, const Choice& choice, LONG frame) {
    std::string path = options.pngPrefix;
    if (choice.nameFiles) {
        // The cast to unsigned char matters: tolower is undefined for a negative char other than
        // EOF.
        for (char c : client::OutputText(choice.format.header))
            path += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        path += "-";
    }
    char number[32];
    std::snprintf(number, sizeof number, "frame-%04ld.png", static_cast<long>(frame));
    return path + number;
}

bool Wanted(const std::vector<LONG>& frames, LONG frame) {
    for (LONG wanted : frames)
        if (wanted == frame) return true;
    return false;
}

// What the first pass does after each frame; false when it failed.
bool KeepFrame(const Options& options, const MovieFile& movie, const Choice& choice, const MovieFrames& frames,
               LONG frame, const std::vector<LONG>& wanted, LONG& copiesDiffering) {
    if (IsCopy(movie, choice.format)) {
        const std::size_t bytes = static_cast<std::size_t>(frames.StoredBytes());
        // The size is tested first, so a frame larger than the output's image counts as differing
        // without being compared. An empty frame has 0 bytes to compare and never counts.
        if (bytes > choice.format.header.biSizeImage || std::memcmp(frames.Picture(), frames.Stored(), bytes) != 0)
            ++copiesDiffering;
        // A difference is only counted here, so decoding goes on and the total can be reported at
        // the end.
        return true;
    }
    if (!Wanted(wanted, frame)) return true;
    const std::string path = PngPath(options, choice, frame);
    if (!WritePng(path, choice.format, frames.Picture())) {
        std::printf("zodazi_play: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("  frame %ld: %s\n", static_cast<long>(frame), path.c_str());
    return true;
}

}  // namespace

bool DecodeMovie(const Options& options, const MovieFile& movie, const MovieDecoder& decoder, Choice& choice,
                 const std::vector<LONG>& wanted) {
    const std::string conversion =
        client::InputText(movie.Format()) + " -> " + client::OutputText(choice.format.header) + choice.why;
    // Rates count the frames decoded: an empty frame repeats the one
    // before it and costs nothing.
    double bestDecoding = 0, bestWhole = 0;
    LONG copiesDiffering = 0, decoded = 0;
    for (int pass = 0; pass < options.passes; ++pass) {
        // A new object for each pass starts the times and the frame count at zero, and its
        // destructor ends the sequence before the next pass begins one.
        MovieFrames frames(movie, decoder, choice.format);
        std::string problem = frames.Begin();
        for (LONG frame = 0; problem.empty() && frame < movie.FrameCount(); ++frame) {
            problem = frames.Decode(frame);
            // Comparing and writing happen outside the spans Decode times, so they do not lower
            // the printed rates.
            if (problem.empty() && pass == 0 && !KeepFrame(options, movie, choice, frames, frame, wanted, copiesDiffering))
                return false;
        }
        if (!problem.empty()) {
            std::printf("zodazi_play: %s: %s: %s\n", options.movie.c_str(), conversion.c_str(), problem.c_str());
            return false;
        }
        decoded = frames.Decoded();
        const double decoding = frames.DecodingSeconds(), whole = decoding + frames.ReadingSeconds();
        // Zero means nothing measured yet. Passes of 2.0, 1.5 and 1.8 seconds leave 1.5. The two
        // bests are kept apart and may come from different passes.
        if (decoding > 0 && (bestDecoding == 0 || decoding < bestDecoding)) bestDecoding = decoding;
        if (whole > 0 && (bestWhole == 0 || whole < bestWhole)) bestWhole = whole;
    }
    if (IsCopy(movie, choice.format))
        std::printf("  the copy %s\n",
                    copiesDiffering == 0
                        ? "equals the stored bytes in every frame"
                        : (std::to_string(copiesDiffering) + " frames differ from the stored bytes").c_str());
    std::string note = movie.Missing();
    if (movie.EmptyFrames() > 0)
        note += (note.empty() ? "" : "; ") + std::to_string(movie.EmptyFrames()) +
                " empty, each repeating the frame before";
    // With 100 frames, 10 of them empty, and a best decoding time of 1.5 seconds, the rate is 90 /
    // 1.5 = 60 fps.
    std::printf("%s: %ld of %s frames%s, %.0f fps (%.0f fps with reading%s), row level %s\n", conversion.c_str(),
                static_cast<long>(movie.FrameCount()), std::to_string(movie.ExpectedFrames()).c_str(),
                note.empty() ? "" : (" (" + note + ")").c_str(), bestDecoding > 0 ? decoded / bestDecoding : 0.0,
                bestWhole > 0 ? decoded / bestWhole : 0.0,
                options.passes > 1 ? (", best of " + std::to_string(options.passes) + " passes").c_str() : "",
                zodazi::CpuLevelName(zodazi::DetectedCpuLevel()));
    return copiesDiffering == 0;
}

bool ShowMovie(const Options& options, const MovieFile& movie, const MovieDecoder& decoder, Choice& choice) {
    if (IsCopy(movie, choice.format)) {
        std::printf("window: not shown: the copy is no picture GDI draws\n");
        return true;
    }
    const BITMAPINFOHEADER& header = choice.format.header;
    MovieWindow window;
    // A negative height marks rows stored top down; the window needs the plain count.
    if (!window.Create("zodazi_play: " + options.movie, header.biWidth,
                       header.biHeight < 0 ? -header.biHeight : header.biHeight)) {
        std::printf("window: not shown: no display\n");
        return false;
    }
    MovieFrames frames(movie, decoder, choice.format);
    std::string problem = frames.Begin();
    const POINT origin = window.Origin();
    std::printf("window: playing at %ld,%ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y));
    // Flushed so the line is out before playing starts, even when stdout is a buffered pipe.
    std::fflush(stdout);
    // A frame rate read from the file: none, or one too slow to watch, gets
    // the time of a frame of a common movie.
    const double rate = movie.FramesPerSecond();
    // A rate of 25 gives 0.04 seconds a frame. Testing the rate first also keeps a rate of 0 out
    // of the division.
    const double period = rate >= MinFramesPerSecond ? 1 / rate : DefaultFramePeriod;
    const double start = client::Seconds();
    LONG shown = 0;
    bool open = true;
    while (open && problem.empty() && shown < movie.FrameCount()) {
        problem = frames.Decode(shown);
        if (!problem.empty()) break;
        ++shown;
        // Each deadline counts from the start, not from the frame before, so decoding time does
        // not add up: at 0.04 seconds a frame, the tenth stays until 0.4 seconds after the start.
        open = window.Show(choice.format, frames.Picture()) && window.Wait(start + shown * period - client::Seconds());
    }
    if (!problem.empty()) std::printf("zodazi_play: %s: %s\n", options.movie.c_str(), problem.c_str());
    if (open && problem.empty()) {
        std::printf("window: showing the last frame, %ld\n", static_cast<long>(shown - 1));
        std::fflush(stdout);
        window.Wait(LastFrameSeconds);
    }
    std::printf("window: %ld of %ld frames shown\n", static_cast<long>(shown), static_cast<long>(movie.FrameCount()));
    // Closing the window early leaves no problem text, so it still counts as success.
    return problem.empty();
}

}  // namespace play
