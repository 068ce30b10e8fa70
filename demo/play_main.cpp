// zodazi_play: plays a movie's video stream through the compression manager
// with a given zodazi.dll, as a player does: reads the stored frames in
// order, decodes every one with the driver, writes the frames asked for as
// PNG files and prints what was negotiated and how fast it went; with a
// display it then shows the movie in a window at its own speed. make play
// and make demo run it under Wine.
//
//   zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [options]
//     --frames LIST   frames written as PNG, by number or first, middle,
//                     last (default first,middle,last)
//     --output OUT    proposed (the driver's proposal, the default), rgb24,
//                     rgb555, rgb565, yuy2, or all: every output the
//                     driver serves for the movie, in both orientations
//     --top-down      top-down rows for a named output
//     --window        show the movie in a window afterwards
//
// Exit codes: 0 played; 1 a frame failed to decode or a file to be written;
// 2 wrong arguments; 3 a movie it cannot play, said in one line that names
// the file and the reason.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_formats.h"
#include "demo/movie_decoder.h"
#include "demo/movie_file.h"
#include "demo/movie_window.h"
#include "demo/png_file.h"
#include "driver/fourcc.h"
#include "kernels/kernel_table.h"

namespace {

using client::OutputFormat;

constexpr int CannotPlay = 3;
constexpr int WrongArguments = 2;

struct Options {
    std::string dll, movie, pngPrefix;
    std::string frames = "first,middle,last";
    std::string output = "proposed";
    bool topDown = false;
    bool window = false;
};

// One output to decode the movie into, and how it was chosen.
struct Choice {
    OutputFormat format;
    std::string why;  // " (the driver's proposal)", or empty
    bool nameFiles;   // several outputs: the PNG names carry the output
};

int Usage(const char* problem) {
    std::printf("zodazi_play: %s\n"
                "usage: zodazi_play <zodazi.dll> <movie.avi> <PNG path prefix> [--frames LIST] "
                "[--output proposed|rgb24|rgb555|rgb565|yuy2|all] [--top-down] [--window]\n",
                problem);
    return WrongArguments;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 4) return false;
    options.dll = argv[1], options.movie = argv[2], options.pngPrefix = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--top-down") {
            options.topDown = true;
        } else if (option == "--window") {
            options.window = true;
        } else if ((option == "--frames" || option == "--output") && i + 1 < argc) {
            (option == "--frames" ? options.frames : options.output) = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// The frame numbers of the list, or "" and the problem.
std::string FramesNamed(const std::string& list, LONG count, std::vector<LONG>& frames) {
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        const std::string word = list.substr(at, end - at);
        char* rest = nullptr;
        const long number = std::strtol(word.c_str(), &rest, 10);
        if (word == "first") frames.push_back(0);
        else if (word == "middle") frames.push_back(count / 2);
        else if (word == "last") frames.push_back(count - 1);
        else if (!word.empty() && *rest == '\0' && number >= 0 && number < count) frames.push_back(number);
        else return "--frames: \"" + word + "\" is no frame of this movie (0 to " + std::to_string(count - 1) + ")";
        at = end + 1;
    }
    return std::string();
}

bool OutputNamed(const std::string& name, zodazi::OutputLayout& output) {
    for (const zodazi::OutputLayout layout :
         {zodazi::OutputLayout::Rgb24, zodazi::OutputLayout::Rgb555, zodazi::OutputLayout::Rgb565,
          zodazi::OutputLayout::Yuy2}) {
        std::string lower = client::OutputName(layout);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lower) {
            output = layout;
            return true;
        }
    }
    return false;
}

// The outputs asked for, or "" and why there are none.
std::string ChooseOutputs(const Options& options, const play::MovieDecoder& decoder, const BITMAPINFOHEADER& input,
                          std::vector<Choice>& choices) {
    const LONG width = input.biWidth, rows = input.biHeight < 0 ? -input.biHeight : input.biHeight;
    if (options.output == "proposed") {
        Choice choice = {{}, " (the driver's proposal)", false};
        if (!decoder.Proposal(input, choice.format)) return "zodazi proposes no output for its video";
        choices.push_back(choice);
        return std::string();
    }
    if (options.output == "all") {
        const bool yuy2 = input.biCompression == zodazi::FourccYuy2;
        if (!yuy2 && input.biCompression != zodazi::FourccI420) return "its video is neither YUY2 nor I420";
        const zodazi::InputLayout layout = yuy2 ? zodazi::InputLayout::Yuy2 : zodazi::InputLayout::I420;
        for (const zodazi::ConverterEntry& conversion : zodazi::ConverterCatalogue)
            if (conversion.input == layout) choices.push_back({client::OutputFormatOf(conversion, width, rows), "", true});
        return std::string();
    }
    zodazi::OutputLayout layout;
    if (!OutputNamed(options.output, layout)) return "--output: no output is named \"" + options.output + "\"";
    Choice choice = {client::OutputFormatFor(layout, width, options.topDown ? -rows : rows), "", false};
    if (!decoder.Accepts(input, choice.format))
        return "zodazi does not decode its video (" + client::InputText(input) + ") into " +
               client::OutputText(choice.format.header);
    choices.push_back(choice);
    return std::string();
}

std::string PngPath(const Options& options, const Choice& choice, LONG frame) {
    std::string path = options.pngPrefix;
    if (choice.nameFiles) {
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

// Decodes every frame into the chosen output, timed; writes the frames asked
// for. False when a frame or a file failed, said in a line of its own.
bool Play(const Options& options, const play::MovieFile& movie, const play::MovieDecoder& decoder, Choice& choice,
          const std::vector<LONG>& frames) {
    BITMAPINFOHEADER input = movie.Format();
    OutputFormat& output = choice.format;
    const std::string conversion = client::InputText(input) + " -> " + client::OutputText(output.header) + choice.why;
    const LRESULT began = decoder.Begin(input, output);
    if (began != ICERR_OK) {
        std::printf("zodazi_play: %s: zodazi refused to begin %s (answer %ld)\n", options.movie.c_str(),
                    conversion.c_str(), static_cast<long>(began));
        return false;
    }
    const bool copy = output.header.biCompression == zodazi::FourccYuy2;
    std::vector<std::uint8_t> sample(input.biSizeImage), picture(output.header.biSizeImage);
    double reading = 0, decoding = 0;
    LONG decoded = 0, copiesDiffering = 0;
    bool played = true;
    for (LONG frame = 0; frame < movie.FrameCount() && played; ++frame) {
        const double start = client::Seconds();
        const LONG bytes = movie.ReadFrame(frame, sample);
        const double read = client::Seconds();
        if (bytes < 0) {
            std::printf("zodazi_play: %s: frame %ld cannot be read\n", options.movie.c_str(), static_cast<long>(frame));
            played = false;
            break;
        }
        // An empty sample repeats the frame before it, which stays in place.
        if (bytes > 0) {
            input.biSizeImage = static_cast<DWORD>(bytes);
            const LRESULT answer = decoder.Decompress(input, sample.data(), output, picture.data());
            decoding += client::Seconds() - read;
            if (answer != ICERR_OK) {
                std::printf("zodazi_play: %s: frame %ld: the driver answered %ld\n", options.movie.c_str(),
                            static_cast<long>(frame), static_cast<long>(answer));
                played = false;
                break;
            }
            if (copy && (static_cast<std::size_t>(bytes) > picture.size() ||
                         std::memcmp(picture.data(), sample.data(), static_cast<std::size_t>(bytes)) != 0))
                ++copiesDiffering;
        }
        reading += read - start;
        ++decoded;
        if (copy || !Wanted(frames, frame)) continue;
        const std::string path = PngPath(options, choice, frame);
        if (!play::WritePng(path, output, picture.data())) {
            std::printf("zodazi_play: cannot write %s\n", path.c_str());
            played = false;
        }
        std::printf("  frame %ld: %s\n", static_cast<long>(frame), path.c_str());
    }
    decoder.End();
    if (copy)
        std::printf("  the copy %s\n", copiesDiffering == 0 ? "equals the stored bytes in every frame"
                                                            : (std::to_string(copiesDiffering) + " frames differ from the stored bytes").c_str());
    std::printf("%s: %ld of %ld frames, %.0f fps (%.0f fps with reading), row level %s\n", conversion.c_str(),
                static_cast<long>(decoded), static_cast<long>(movie.FrameCount()),
                decoding > 0 ? decoded / decoding : 0.0, decoding + reading > 0 ? decoded / (decoding + reading) : 0.0,
                zodazi::CpuLevelName(zodazi::DetectedCpuLevel()));
    return played && copiesDiffering == 0;
}

// Shows the movie at its own speed, decoding as it goes, until its end or
// until the window is closed; the last frame stays up a moment.
bool ShowInWindow(const Options& options, const play::MovieFile& movie, const play::MovieDecoder& decoder,
                  Choice& choice) {
    BITMAPINFOHEADER input = movie.Format();
    OutputFormat& output = choice.format;
    if (output.header.biCompression == zodazi::FourccYuy2) {
        std::printf("window: not shown: the YUY2 copy is no picture GDI draws\n");
        return true;
    }
    play::MovieWindow window;
    if (!window.Create("zodazi_play: " + options.movie, output.header.biWidth, output.header.biHeight < 0
                                                                                  ? -output.header.biHeight
                                                                                  : output.header.biHeight)) {
        std::printf("window: not shown: no display\n");
        return false;
    }
    if (decoder.Begin(input, output) != ICERR_OK) return false;
    const double period = movie.FramesPerSecond() > 0 ? 1 / movie.FramesPerSecond() : 0.04;
    std::vector<std::uint8_t> sample(input.biSizeImage), picture(output.header.biSizeImage);
    const POINT origin = window.Origin();
    std::printf("window: playing at %ld,%ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y));
    std::fflush(stdout);
    const double start = client::Seconds();
    LONG frame = 0;
    bool open = true;
    for (; frame < movie.FrameCount() && open; ++frame) {
        const LONG bytes = movie.ReadFrame(frame, sample);
        if (bytes < 0) break;
        if (bytes > 0) {
            input.biSizeImage = static_cast<DWORD>(bytes);
            if (decoder.Decompress(input, sample.data(), output, picture.data()) != ICERR_OK) break;
        }
        open = window.Show(output, picture.data()) && window.Wait(start + (frame + 1) * period - client::Seconds());
    }
    decoder.End();
    if (open) {
        std::printf("window: showing the last frame, %ld\n", static_cast<long>(frame - 1));
        std::fflush(stdout);
        window.Wait(1.5);
    }
    std::printf("window: %ld of %ld frames shown\n", static_cast<long>(frame), static_cast<long>(movie.FrameCount()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage("wrong arguments");

    AVIFileInit();
    int status = 0;
    {
        play::MovieFile movie;
        play::MovieDecoder decoder;
        std::vector<LONG> frames;
        std::vector<Choice> choices;
        std::string problem = movie.Open(options.movie);
        if (!problem.empty()) {
            std::printf("zodazi_play: %s: %s\n", options.movie.c_str(), problem.c_str());
            status = CannotPlay;
        } else if (!(problem = decoder.Open(options.dll)).empty()) {
            std::printf("zodazi_play: %s: %s\n", options.dll.c_str(), problem.c_str());
            status = 1;
        } else if (!decoder.Accepts(movie.Format())) {
            std::printf("zodazi_play: %s: zodazi does not decode its video (%s, %d bits a pixel)\n",
                        options.movie.c_str(), client::InputText(movie.Format()).c_str(), movie.Format().biBitCount);
            status = CannotPlay;
        } else if (!(problem = ChooseOutputs(options, decoder, movie.Format(), choices)).empty()) {
            std::printf("zodazi_play: %s: %s\n", options.movie.c_str(), problem.c_str());
            status = problem.compare(0, 2, "--") == 0 ? WrongArguments : CannotPlay;
        } else if (!(problem = FramesNamed(options.frames, movie.FrameCount(), frames)).empty()) {
            status = Usage(problem.c_str());
        } else {
            std::printf("movie: %s: %s, %ld frames, %.2f per second\n", options.movie.c_str(),
                        client::InputText(movie.Format()).c_str(), static_cast<long>(movie.FrameCount()),
                        movie.FramesPerSecond());
            std::printf("driver: %s (%d-bit)\n", decoder.DllPath().c_str(), static_cast<int>(8 * sizeof(void*)));
            for (Choice& choice : choices)
                if (!Play(options, movie, decoder, choice, frames)) status = 1;
            if (status == 0 && options.window && !ShowInWindow(options, movie, decoder, choices.front())) status = 1;
        }
    }
    AVIFileExit();
    return status;
}
