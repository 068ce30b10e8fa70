// A movie's video stream read the way a player that parses the file itself
// reads it: the stream's format, then its stored frames in order, each read
// into a buffer of the frame the format describes. Nothing is sized from a
// field of the file alone: the walk bounds every chunk by the file's size,
// and a frame's bytes by the format's frame. Opening says in one line why a
// file cannot be played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/file_bytes.h"
#include "demo/frame_list.h"
#include "demo/movie_structure.h"
#include "platform/win_types.h"

namespace play {

class MovieFile {
public:
    // "" when the movie's first video stream is found; otherwise why not:
    // "no such file", "is a folder", "is not an AVI file", ...
    std::string Open(const std::string& path);

    // The stream's format: a BITMAPINFOHEADER and whatever was stored after
    // it, at least 40 bytes.
    const BITMAPINFOHEADER& Format() const;
    const std::vector<std::uint8_t>& FormatBytes() const { return structure_.format; }

    // Keeps the frames of `frameBytes` that the file holds whole, and the
    // empty ones, which repeat the frame before them; a stored frame shorter
    // than that is damage, as is one the file ends inside.
    void KeepWholeFrames(std::size_t frameBytes);
    std::size_t FrameBytes() const { return frameBytes_; }

    // The frames kept, and those the file promises or stores, whichever are
    // more.
    LONG FrameCount() const { return static_cast<LONG>(list_.Frames().size()); }
    std::uint64_t ExpectedFrames() const { return list_.Expected(); }
    std::uint64_t EmptyFrames() const { return list_.EmptyFrames(); }
    // "" when every frame is there; otherwise how many are missing and why.
    std::string Missing() const { return list_.Note(); }
    double FramesPerSecond() const;

    // One kept frame (counted from 0) into `buffer`, which holds the frame
    // the format describes: its bytes, 0 for an empty frame, -1 when it
    // cannot be read.
    LONG ReadFrame(LONG frame, std::uint8_t* buffer) const;

private:
    FileBytes file_;
    MovieStructure structure_;
    FrameList list_;
    std::size_t frameBytes_ = 0;
};

}  // namespace play
