// The frames a movie plays: the stored chunks that hold a whole frame of the
// format, and the empty ones, which repeat the frame before them; and what
// the player's line says of the rest, in words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/movie_structure.h"

namespace play {

class FrameList {
public:
    // A stored frame shorter than `frameBytes` is damage, as is one the file
    // ends inside.
    void Keep(const MovieStructure& movie, std::size_t frameBytes);

    const std::vector<StoredChunk>& Frames() const { return frames_; }
    // The frames the file promises or stores, whichever are more.
    std::uint64_t Expected() const;
    std::uint64_t EmptyFrames() const { return empty_; }
    // "" when every frame is there and found by the walk; otherwise how
    // many are missing and why, and what the file's index did.
    std::string Note() const;

private:
    const MovieStructure* movie_ = nullptr;
    std::vector<StoredChunk> frames_;
    std::size_t shortFrames_ = 0;
    std::uint64_t empty_ = 0;
};

}  // namespace play
