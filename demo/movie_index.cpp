#include "demo/movie_index.h"

#include <algorithm>

#include "demo/riff_chunk.h"

namespace play {

namespace {

// An entry: ckid, dwFlags, dwChunkOffset, dwChunkLength.
constexpr std::size_t EntryBytes = 16;
constexpr std::size_t EntriesRead = 4096;

bool IsFrame(std::uint32_t id, const std::uint32_t (&tags)[2]) { return id == tags[0] || id == tags[1]; }

// Whether the chunk the entry names is at `at`: its id and size.
bool ChunkThere(const ByteSource& file, std::uint64_t at, std::uint32_t id, std::uint32_t size) {
    std::uint8_t header[8];
    return file.Read(at, header, sizeof header) && Word(header) == id && Word(header + 4) == size;
}

}  // namespace

std::vector<StoredChunk> IndexedFrames(const ByteSource& file, const MovieIndex& index,
                                       const std::uint32_t (&tags)[2]) {
    std::vector<StoredChunk> frames;
    std::vector<std::uint8_t> entries(EntriesRead * EntryBytes);
    // Offsets count from the 'movi' form or from the file's start: the
    // first frame entry whose chunk is found says which.
    bool decided = false;
    std::uint64_t base = index.movieList;
    const std::uint64_t count = index.bytes / EntryBytes;
    for (std::uint64_t first = 0; first < count && frames.size() < ChunkLimit; first += EntriesRead) {
        const std::size_t read = static_cast<std::size_t>(std::min<std::uint64_t>(EntriesRead, count - first));
        if (!file.Read(index.at + first * EntryBytes, entries.data(), read * EntryBytes)) break;
        for (std::size_t i = 0; i < read && frames.size() < ChunkLimit; ++i) {
            const std::uint8_t* entry = &entries[i * EntryBytes];
            const std::uint32_t id = Word(entry), offset = Word(entry + 8), size = Word(entry + 12);
            if (!IsFrame(id, tags)) continue;
            if (!decided) {
                if (!ChunkThere(file, base + offset, id, size)) {
                    if (!ChunkThere(file, offset, id, size)) continue;
                    base = 0;
                }
                decided = true;
            }
            const std::uint64_t at = base + offset;
            if (!ChunkThere(file, at, id, size)) continue;
            const std::uint64_t data = at + 8;
            const std::uint64_t held = std::min<std::uint64_t>(size, file.Size() - data);
            frames.push_back({data, size, static_cast<std::uint32_t>(held)});
        }
    }
    return frames;
}

}  // namespace play
