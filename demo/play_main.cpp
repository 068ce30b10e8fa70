// zodazi_play: plays a movie's video stream through the compression manager
// with a given zodazi.dll, as a player does: reads the stored frames in
// order, decodes every one with the driver, writes the frames asked for as
// PNG files and prints what was negotiated and how fast it went; with a
// display it can then show the movie in a window. make play and make demo
// run it under Wine.
//
//   zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [options]
//     --frames LIST   frames written as PNG, by number or first, middle,
//                     last (default first,middle,last), or none
//     --output OUT    proposed (the driver's proposal, the default), rgb24,
//                     rgb555, rgb565, yuy2, or all: every output the
//                     driver serves for the movie, in both orientations
//     --top-down      top-down rows for a named output
//     --passes N      decode the movie N times, the best pass timed
//     --window        then show the movie in a window at its own speed
//
// A damaged movie plays the frames it holds whole and says how many are
// missing and why. Names are taken and opened as Windows holds them
// (UTF-16), so any name the system holds plays, and printed in UTF-8.
// Exit codes: 0 played; 1 the DLL is no working driver, a frame failed to
// decode or a file to be written; 2 wrong arguments; 3 a movie it cannot
// play. Every failure is one line that names the file and gives the reason.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "client/client_formats.h"
#include "demo/movie_decoder.h"
#include "demo/movie_file.h"
#include "demo/movie_frames.h"
#include "demo/movie_passes.h"
#include "demo/play_options.h"
#include "demo/refusal_words.h"
#include "demo/wide_text.h"

namespace {

using play::Choice;

constexpr int CannotPlay = 3;
constexpr int WrongArguments = 2;
constexpr int Failed = 1;
// The largest frame or picture the player allocates: an 8K RGB24 picture
// is 100 MiB, and a 32-bit player has 2 GiB for everything.
constexpr std::uint64_t MaxBufferBytes = std::uint64_t{256} << 20;

int Usage(const std::string& problem) {
    std::printf("zodazi_play: %s; usage: zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [--frames LIST] "
                "[--output %s|all] [--top-down] [--passes N] [--window]\n",
                problem.c_str(), play::OutputNames("|").c_str());
    return WrongArguments;
}

int Refuse(const std::string& file, const std::string& reason, int status) {
    std::printf("zodazi_play: %s: %s\n", file.c_str(), reason.c_str());
    return status;
}

std::string FrameSize(const BITMAPINFOHEADER& header) {
    return std::to_string(header.biWidth) + "x" + std::to_string(header.biHeight < 0 ? -header.biHeight : header.biHeight);
}

// "" when the player can hold a buffer of `bytes`; otherwise why not.
std::string Held(const char* what, const BITMAPINFOHEADER& header, std::uint64_t bytes) {
    if (bytes <= MaxBufferBytes) return std::string();
    return std::string("its ") + what + ", " + FrameSize(header) + ", take " + std::to_string(bytes >> 20) +
           " MiB, more than the " + std::to_string(MaxBufferBytes >> 20) + " MiB the player holds for one";
}

// The outputs asked for, or "" and why there are none.
std::string ChooseOutputs(const play::Options& options, const play::MovieDecoder& decoder,
                          const BITMAPINFOHEADER& input, std::vector<Choice>& choices) {
    const LONG width = input.biWidth, rows = input.biHeight < 0 ? -input.biHeight : input.biHeight;
    if (options.output == "proposed") {
        Choice choice = {{}, " (the driver's proposal)", false};
        if (!decoder.Proposal(input, choice.format)) return "zodazi proposes no output for its video";
        choices.push_back(choice);
    } else if (options.output == "all") {
        const zodazi::InputFormat& format = *zodazi::InputFormatOf(input.biCompression);
        for (const zodazi::Conversion& conversion : zodazi::Conversions)
            if (conversion.input == format.layout && client::ServedWithoutQuirk(conversion))
                choices.push_back({client::OutputFormatOf(conversion, width, rows), "", true});
    } else {
        zodazi::OutputLayout layout;
        if (!play::OutputNamed(options.output, layout))
            return "--output " + options.output + ": the outputs are " + play::OutputNames(", ") + " and all";
        Choice choice = {client::OutputFormatFor(layout, width, options.topDown ? -rows : rows), "", false};
        const LRESULT answer = decoder.Query(input, choice.format);
        if (answer != ICERR_OK)
            return "zodazi does not decode its video (" + client::InputText(input) + ") into " +
                   client::OutputText(choice.format.header) + " (" + play::AnswerName(answer) + ")";
        choices.push_back(choice);
    }
    for (const Choice& choice : choices) {
        const std::string problem = Held("pictures", choice.format.header, play::PictureBytes(choice.format.header));
        if (!problem.empty()) return problem;
    }
    return std::string();
}

// Plays the movie the options name; the exit code.
int Play(const play::Options& options) {
    play::MovieFile movie;
    play::MovieDecoder decoder;
    std::string problem = movie.Open(options.movie);
    if (!problem.empty()) return Refuse(options.movie, problem, CannotPlay);
    if (!(problem = decoder.Open(options.dll)).empty()) return Refuse(options.dll, problem, Failed);
    const BITMAPINFOHEADER& input = movie.Format();
    const LRESULT answer = decoder.Query(input);
    if (answer != ICERR_OK) return Refuse(options.movie, play::WhyRefused(input, answer), CannotPlay);

    // The driver has taken the input, so its layout and size are served.
    const zodazi::InputFormat& format = *zodazi::InputFormatOf(input.biCompression);
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(input.biWidth) *
                                     static_cast<std::uint64_t>(input.biHeight) * format.bitsPerPixel / 8;
    if (!(problem = Held("frames", input, frameBytes)).empty()) return Refuse(options.movie, problem, CannotPlay);
    movie.KeepWholeFrames(static_cast<std::size_t>(frameBytes));
    // Empty frames repeat the one before them: alone they hold no picture.
    if (static_cast<std::uint64_t>(movie.FrameCount()) == movie.EmptyFrames()) {
        std::string why = movie.Missing();
        if (movie.EmptyFrames() > 0)
            why += (why.empty() ? "" : "; ") + std::string("its ") + std::to_string(movie.EmptyFrames()) +
                   " stored frames are empty";
        return Refuse(options.movie, "its video stream holds no whole frame" + (why.empty() ? "" : " (" + why + ")"),
                      CannotPlay);
    }

    std::vector<Choice> choices;
    if (!(problem = ChooseOutputs(options, decoder, input, choices)).empty()) {
        if (problem.compare(0, 2, "--") == 0) return Usage(problem);
        return Refuse(options.movie, problem, CannotPlay);
    }
    std::vector<LONG> frames;
    if (!(problem = play::FramesNamed(options.frames, movie.FrameCount(), frames)).empty()) return Usage(problem);

    // The frames it plays, and of how many when some are missing.
    std::string count = std::to_string(movie.FrameCount());
    if (movie.ExpectedFrames() != static_cast<std::uint64_t>(movie.FrameCount()))
        count += " of " + std::to_string(movie.ExpectedFrames());
    std::printf("movie: %s: %s, %s frames, %.2f per second\n", options.movie.c_str(), client::InputText(input).c_str(),
                count.c_str(), movie.FramesPerSecond());
    std::printf("driver: %s (%d-bit)\n", decoder.DllPath().c_str(), static_cast<int>(8 * sizeof(void*)));
    bool played = true;
    for (Choice& choice : choices) played = play::DecodeMovie(options, movie, decoder, choice, frames) && played;
    if (played && options.window) played = play::ShowMovie(options, movie, decoder, choices.front());
    return played ? 0 : Failed;
}

}  // namespace

// wmain: the arguments as Windows holds them, any name whole.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(play::Utf8(argv[i]));
    play::Options options;
    if (!play::ParseOptions(arguments, options)) return Usage("wrong arguments");
    try {
        return Play(options);
    } catch (const std::bad_alloc&) {
        return Refuse(options.movie, "not enough memory to play it", Failed);
    }
}
