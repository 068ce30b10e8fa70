// The first RIFF's index (idx1) read as a second way to the frames: its
// entries for the video stream's chunks, each taken only where the file
// holds a chunk of that id and size at the place the entry names.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/byte_source.h"
#include "demo/movie_structure.h"

namespace play {

struct MovieIndex {
    // Where its entries start and how many bytes of them the file holds.
    std::uint64_t at = 0, bytes = 0;
    // Where the first movie list's 'movi' form starts, from which entries
    // count their offsets (some writers count from the file's start).
    std::uint64_t movieList = 0;
};

// The frames the index finds, in its order, at most ChunkLimit of them.
std::vector<StoredChunk> IndexedFrames(const ByteSource& file, const MovieIndex& index, const std::uint32_t (&tags)[2]);

}  // namespace play
