// What an AVI file holds, found by walking its RIFF chunks with every size
// bounded by the file's own: the first video stream's header and format,
// and the chunks of its frames in the order they are stored. The walk reads
// the frames' chunks themselves, so a file whose index is missing, empty or
// wrong still shows every frame it stores, and a file cut short shows those
// before the cut; where the walk loses frames (damage in the movie data,
// lists nested too deep) and the file's index finds more of them, where its
// entries say, those are the frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/byte_source.h"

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
    // The frame chunks kept, at most ChunkLimit, and how many the file
    // stores, those past the limit counted too.
    std::vector<StoredChunk> chunks;
    std::uint64_t stored = 0;
    // The ids of the stream's frame chunks ("00db", "00dc").
    std::uint32_t frameTags[2] = {0, 0};
    // A list or a chunk of the movie data ends past the end of the file.
    bool cutShort = false;
    // A chunk claims more than the list that holds it, so the chunks after it
    // cannot be found.
    bool overrun = false;
    // The walk stopped keeping chunks at ChunkLimit.
    bool tooMany = false;
    // 'rec ' lists nested deeper than DeepestList were passed over.
    bool tooDeep = false;
    // Where the movie data holds bytes that start no chunk (0: nowhere), the
    // chunks after them out of the walk's reach.
    std::uint64_t lostAt = 0;
    // The first RIFF's index, idx1: whether it has one, and whether its
    // entries gave the frames.
    bool hasIndex = false;
    bool byIndex = false;
    // Frames that only the index found.
    std::uint64_t foundByIndex = 0;
};

constexpr std::size_t FormatLimit = 4096;
// 39 hours at 30 frames a second, 64 MiB of chunk records.
constexpr std::size_t ChunkLimit = std::size_t{1} << 22;
// 'rec ' lists inside a movie list hold frames too, nested at most this deep.
constexpr int DeepestList = 4;

// "" when the file is an AVI with a video stream; otherwise why not, in
// words ("is not an AVI file", "has no video stream", ...).
std::string WalkMovie(const ByteSource& file, MovieStructure& movie);

}  // namespace play
