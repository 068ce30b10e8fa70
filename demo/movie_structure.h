// What an AVI file holds, found by walking its RIFF chunks with every size
// bounded by the file's own: the first video stream's header and format,
// and the chunks of its frames in the order they are stored. The walk reads
// the frames' chunks themselves, not the index, so a file whose index is
// missing, empty or wrong still shows every frame it stores, and a file cut
// short shows those before the cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/file_bytes.h"

namespace play {

// A frame's chunk: where its bytes start, how many its header claims, and
// how many of those the file holds.
struct StoredChunk {
    std::uint64_t offset;
    std::uint32_t claimed;
    std::uint32_t held;
};

struct MovieStructure {
    // The stream format as stored, at most FormatLimit bytes of it.
    std::vector<std::uint8_t> format;
    std::uint32_t rate = 0, scale = 0;
    // The stream header's length: the frames the file promises.
    std::uint32_t promised = 0;
    std::vector<StoredChunk> chunks;
    // A list or a chunk of the movie data ends past the end of the file.
    bool cutShort = false;
    // A chunk claims more than the list that holds it, so the chunks after it
    // cannot be found.
    bool overrun = false;
    // The walk stopped at ChunkLimit chunks.
    bool tooMany = false;
};

constexpr std::size_t FormatLimit = 4096;
// 39 hours at 30 frames a second, 64 MiB of chunk records.
constexpr std::size_t ChunkLimit = std::size_t{1} << 22;

// "" when the file is an AVI with a video stream; otherwise why not, in
// words ("is not an AVI file", "has no video stream", ...).
std::string WalkMovie(const FileBytes& file, MovieStructure& movie);

}  // namespace play
