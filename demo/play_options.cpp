/*
 * Turns the command line's words into Options, and the names among them into frame numbers and
 * output layouts. ParseOptions checks only the shape of the line: the frame list stays text until
 * FramesNamed is given the movie's frame count, and the output name until OutputNamed looks it up.
 * OutputNamed and OutputNames read the same table, so the names printed as help are the names
 * accepted.
 */
#include "demo/play_options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "client/client_formats.h"

namespace play {

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// On false, options may already be partly filled.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options) {
    const std::size_t count = arguments.size();
    if (count < 3) return false;
    options.dll = arguments[0], options.movie = arguments[1], options.pngPrefix = arguments[2];
    for (std::size_t i = 3; i < count; ++i) {
        const std::string& option = arguments[i];
        // An option that needs a value but comes last has none, so it drops to the final branch
        // and fails.
        const bool valued = i + 1 < count;
        if (option == "--top-down") {
            options.topDown = true;
        } else if (option == "--window") {
            options.window = true;
        } else if (option == "--frames" && valued) {
            options.frames = arguments[++i];
        } else if (option == "--output" && valued) {
            options.output = arguments[++i];
        } else if (option == "--passes" && valued) {
            // atoi gives 0 for a word without a number, which the next line refuses.
            options.passes = std::atoi(arguments[++i].c_str());
            if (options.passes < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::string FramesNamed(const std::string& list, LONG count, std::vector<LONG>& frames) {
    if (list == "none") return std::string();
    std::size_t at = 0;
    while (at <= list.size()) {
        // Without a further comma find gives npos, and min cuts that to the end of the list.
        const std::size_t end = std::min(list.find(',', at), list.size());
        const std::string word = list.substr(at, end - at);
        char* rest = nullptr;
        const long number = std::strtol(word.c_str(), &rest, 10);
        // Of 10 frames middle is 5 and last is 9. An empty word, as after a trailing comma, is
        // refused; repeated numbers stay repeated.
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
    for (const zodazi::OutputFormat& format : zodazi::OutputFormats) {
        if (name == Lower(format.name)) {
            output = format.layout;
            return true;
        }
    }
    return false;
}

std::string OutputNames(const std::string& separator) {
    std::string names = "proposed";
    for (const zodazi::OutputFormat& format : zodazi::OutputFormats) names += separator + Lower(format.name);
    return names;
}

}  // namespace play
