// What the player does with a movie in one output: decode it whole, timed,
// writing the frames asked for; show it in a window at its own speed.
#pragma once

#include <string>
#include <vector>

#include "client/client_formats.h"
#include "demo/movie_decoder.h"
#include "demo/movie_file.h"
#include "demo/play_options.h"

namespace play {

// One output to decode the movie into, and how it was chosen.
struct Choice {
    client::OutputFormat format;
    std::string why;  // " (the driver's proposal)", or empty
    bool nameFiles;   // one of several outputs: the PNG names carry it
};

// Decodes every frame, as many passes as asked, and prints the frames per
// second of the best; the first pass writes the frames asked for as PNG
// files (the YUY2 copy, no picture, is compared with the stored bytes
// instead). False when a frame or a file failed, said in a line of its own.
bool DecodeMovie(const Options& options, const MovieFile& movie, const MovieDecoder& decoder, Choice& choice,
                 const std::vector<LONG>& frames);

// Shows the movie at its own speed, decoding as it goes, until its end or
// until the window is closed; the last frame stays up a moment. False when
// no window could be shown.
bool ShowMovie(const Options& options, const MovieFile& movie, const MovieDecoder& decoder, Choice& choice);

}  // namespace play
