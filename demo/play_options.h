// The player's command line.
#pragma once

#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "platform/win_types.h"

namespace play {

struct Options {
    std::string dll, movie, pngPrefix;
    std::string frames = "first,middle,last";
    std::string output = "proposed";
    int passes = 1;
    bool topDown = false;
    bool window = false;
};

// False when the arguments (after the program's name, UTF-8) are not the
// player's.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options);

// The frame numbers a --frames list names in a movie of `count` frames;
// "" or what is wrong with the list.
std::string FramesNamed(const std::string& list, LONG count, std::vector<LONG>& frames);

// The output layout --output names ("rgb24", ...); false for none.
bool OutputNamed(const std::string& name, zodazi::OutputLayout& output);
// "proposed" and the names of the output layouts, `separator` between them.
std::string OutputNames(const std::string& separator);

}  // namespace play
