// A movie's video stream read the way a player reads it: the stream's
// format, then its samples in order with AVIStreamRead. (AVIStreamGetFrame
// would decode from the start again for every frame of an ffmpeg-made file
// under Wine.) Opening says in one line why a file cannot be played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace play {

class MovieFile {
public:
    MovieFile() = default;
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // "" when the movie's first video stream is open; otherwise why not:
    // "no such file", "not an AVI file", "no video stream", ...
    std::string Open(const std::string& path);

    // The stream's format: a BITMAPINFOHEADER and whatever follows it.
    const BITMAPINFOHEADER& Format() const;
    LONG FirstFrame() const { return first_; }
    LONG FrameCount() const { return count_; }
    double FramesPerSecond() const { return rate_; }

    // The stored bytes of one frame (counted from 0) into `buffer`, which
    // grows to fit: how many there are, or -1 when the frame cannot be read.
    LONG ReadFrame(LONG frame, std::vector<std::uint8_t>& buffer) const;

private:
    PAVIFILE file_ = nullptr;
    PAVISTREAM stream_ = nullptr;
    std::vector<std::uint8_t> format_;
    LONG first_ = 0, count_ = 0;
    double rate_ = 0;
};

}  // namespace play
