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
// Exit codes: 0 played; 1 a frame failed to decode or a file to be written;
// 2 wrong arguments; 3 a movie it cannot play, said in one line that names
// the file and the reason.
#include <cstdio>
#include <string>
#include <vector>

#include "client/client_formats.h"
#include "demo/movie_decoder.h"
#include "demo/movie_file.h"
#include "demo/movie_passes.h"
#include "demo/play_options.h"

namespace {

using play::Choice;

constexpr int CannotPlay = 3;
constexpr int WrongArguments = 2;

int Usage(const std::string& problem) {
    std::printf("zodazi_play: %s\n"
                "usage: zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [--frames LIST] "
                "[--output proposed|rgb24|rgb555|rgb565|yuy2|all] [--top-down] [--passes N] [--window]\n",
                problem.c_str());
    return WrongArguments;
}

// The outputs asked for, or "" and why there are none.
std::string ChooseOutputs(const play::Options& options, const play::MovieDecoder& decoder,
                          const BITMAPINFOHEADER& input, std::vector<Choice>& choices) {
    const LONG width = input.biWidth, rows = input.biHeight < 0 ? -input.biHeight : input.biHeight;
    if (options.output == "proposed") {
        Choice choice = {{}, " (the driver's proposal)", false};
        if (!decoder.Proposal(input, choice.format)) return "zodazi proposes no output for its video";
        choices.push_back(choice);
        return std::string();
    }
    if (options.output == "all") {
        const zodazi::InputFormat* format = zodazi::InputFormatOf(input.biCompression);
        if (!format) return "its video is neither YUY2 nor I420";
        for (const zodazi::Conversion& conversion : zodazi::Conversions)
            if (conversion.input == format->layout && client::ServedWithoutQuirk(conversion))
                choices.push_back({client::OutputFormatOf(conversion, width, rows), "", true});
        return std::string();
    }
    zodazi::OutputLayout layout;
    if (!play::OutputNamed(options.output, layout)) return "--output: no output is named \"" + options.output + "\"";
    Choice choice = {client::OutputFormatFor(layout, width, options.topDown ? -rows : rows), "", false};
    if (!decoder.Accepts(input, choice.format))
        return "zodazi does not decode its video (" + client::InputText(input) + ") into " +
               client::OutputText(choice.format.header);
    choices.push_back(choice);
    return std::string();
}

// Plays the movie the options name; the exit code.
int Play(const play::Options& options) {
    play::MovieFile movie;
    play::MovieDecoder decoder;
    std::string problem = movie.Open(options.movie);
    if (!problem.empty()) {
        std::printf("zodazi_play: %s: %s\n", options.movie.c_str(), problem.c_str());
        return CannotPlay;
    }
    if (!(problem = decoder.Open(options.dll)).empty()) {
        std::printf("zodazi_play: %s: %s\n", options.dll.c_str(), problem.c_str());
        return 1;
    }
    const BITMAPINFOHEADER& input = movie.Format();
    if (!decoder.Accepts(input)) {
        std::printf("zodazi_play: %s: zodazi does not decode its video (%s, %d bits a pixel)\n",
                    options.movie.c_str(), client::InputText(input).c_str(), input.biBitCount);
        return CannotPlay;
    }
    std::vector<Choice> choices;
    if (!(problem = ChooseOutputs(options, decoder, input, choices)).empty()) {
        if (problem.compare(0, 2, "--") == 0) return Usage(problem);
        std::printf("zodazi_play: %s: %s\n", options.movie.c_str(), problem.c_str());
        return CannotPlay;
    }
    std::vector<LONG> frames;
    if (!(problem = play::FramesNamed(options.frames, movie.FrameCount(), frames)).empty()) return Usage(problem);

    std::printf("movie: %s: %s, %ld frames, %.2f per second\n", options.movie.c_str(), client::InputText(input).c_str(),
                static_cast<long>(movie.FrameCount()), movie.FramesPerSecond());
    std::printf("driver: %s (%d-bit)\n", decoder.DllPath().c_str(), static_cast<int>(8 * sizeof(void*)));
    bool played = true;
    for (Choice& choice : choices) played = play::DecodeMovie(options, movie, decoder, choice, frames) && played;
    if (played && options.window) played = play::ShowMovie(options, movie, decoder, choices.front());
    return played ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    play::Options options;
    if (!play::ParseOptions(argc, argv, options)) return Usage("wrong arguments");
    AVIFileInit();
    const int status = Play(options);
    AVIFileExit();
    return status;
}
