#include "demo/movie_structure.h"

#include <algorithm>

#include "demo/movie_index.h"
#include "demo/riff_chunk.h"
#include "platform/win_types.h"

namespace play {

namespace {

// The stream header's fields the player reads: fccType at 0, dwScale at
// 20, dwRate at 24, dwLength at 32.
constexpr std::uint32_t StreamHeaderBytes = 36;

// A chunk's header and where it ends, as claimed and as bounded by its list.
struct Chunk {
    std::uint32_t id = 0, size = 0, form = 0;
    std::uint64_t data = 0;  // the first byte after the 8-byte header
    std::uint64_t claimedEnd = 0;
};

class Walker {
public:
    Walker(const ByteSource& file, MovieStructure& movie) : file_(file), movie_(movie) {}
    std::string Walk();

private:
    // The chunk at `at` within a list ending at `end`; false when no whole
    // chunk header fits before `end`.
    bool ChunkAt(std::uint64_t at, std::uint64_t end, Chunk& chunk) const;
    // The end of a chunk within its list, noting one that claims more.
    std::uint64_t Bounded(const Chunk& chunk, std::uint64_t end);
    // Whether a chunk that fits in its list starts at `at`.
    bool HeaderAt(std::uint64_t at, std::uint64_t end) const;
    // Where the chunk after this one of a list ending at `end` starts.
    std::uint64_t Next(const Chunk& chunk, std::uint64_t end) const;

    void HeaderList(std::uint64_t at, std::uint64_t end);
    void StreamList(std::uint64_t at, std::uint64_t end, int stream);
    void MovieList(std::uint64_t at, std::uint64_t end, int depth);
    void Riff(std::uint64_t at, std::uint64_t end, bool first);

    const ByteSource& file_;
    MovieStructure& movie_;
    bool headers_ = false, movieData_ = false;
    int videoStream_ = -1;
    MovieIndex index_;
};

bool Walker::ChunkAt(std::uint64_t at, std::uint64_t end, Chunk& chunk) const {
    std::uint8_t header[12];
    if (at + 8 > end || !file_.Read(at, header, 8)) return false;
    chunk.id = Word(header);
    chunk.size = Word(header + 4);
    chunk.data = at + 8;
    chunk.claimedEnd = chunk.data + chunk.size;
    chunk.form = 0;
    if ((chunk.id == Tag("RIFF") || chunk.id == Tag("LIST")) && chunk.size >= 4 && at + 12 <= end &&
        file_.Read(at + 8, header + 8, 4))
        chunk.form = Word(header + 8);
    return true;
}

std::uint64_t Walker::Bounded(const Chunk& chunk, std::uint64_t end) {
    if (chunk.claimedEnd <= end) return chunk.claimedEnd;
    if (chunk.claimedEnd > file_.Size())
        movie_.cutShort = true;
    else
        movie_.overrun = true;
    return end;
}

bool Walker::HeaderAt(std::uint64_t at, std::uint64_t end) const {
    Chunk chunk;
    return ChunkAt(at, end, chunk) && IsChunkId(chunk.id) && chunk.claimedEnd <= end;
}

// An odd-sized chunk is followed by a pad byte, which some writers leave
// out: the next header then starts right after the chunk's bytes.
std::uint64_t Walker::Next(const Chunk& chunk, std::uint64_t end) const {
    const std::uint64_t padded = chunk.claimedEnd + (chunk.size & 1);
    if ((chunk.size & 1) && !HeaderAt(padded, end) && HeaderAt(chunk.claimedEnd, end)) return chunk.claimedEnd;
    return padded;
}

void Walker::StreamList(std::uint64_t at, std::uint64_t end, int stream) {
    std::uint8_t streamHeader[StreamHeaderBytes];
    bool video = false;
    Chunk chunk;
    for (; ChunkAt(at, end, chunk); at = Next(chunk, end)) {
        const std::uint64_t chunkEnd = Bounded(chunk, end);
        if (chunk.id == Tag("strh") && chunkEnd - chunk.data >= StreamHeaderBytes &&
            file_.Read(chunk.data, streamHeader, StreamHeaderBytes) && Word(streamHeader) == Tag("vids")) {
            video = true;
            movie_.scale = Word(streamHeader + 20);
            movie_.rate = Word(streamHeader + 24);
            movie_.promised = Word(streamHeader + 32);
        } else if (chunk.id == Tag("strf") && video) {
            movie_.format.resize(static_cast<std::size_t>(std::min<std::uint64_t>(chunkEnd - chunk.data, FormatLimit)));
            if (!file_.Read(chunk.data, movie_.format.data(), movie_.format.size())) movie_.format.clear();
        }
        if (chunkEnd < chunk.claimedEnd) break;
    }
    if (!video) return;
    videoStream_ = stream;
    // "00db" for uncompressed frames, "00dc" as most writers store them.
    const std::uint32_t digits =
        static_cast<std::uint32_t>('0' + stream / 10) | static_cast<std::uint32_t>('0' + stream % 10) << 8;
    movie_.frameTags[0] = digits | static_cast<std::uint32_t>('d') << 16 | static_cast<std::uint32_t>('b') << 24;
    movie_.frameTags[1] = digits | static_cast<std::uint32_t>('d') << 16 | static_cast<std::uint32_t>('c') << 24;
}

void Walker::HeaderList(std::uint64_t at, std::uint64_t end) {
    headers_ = true;
    int stream = 0;
    Chunk chunk;
    for (; ChunkAt(at, end, chunk) && videoStream_ < 0 && stream < 100; at = Next(chunk, end)) {
        const std::uint64_t chunkEnd = Bounded(chunk, end);
        if (chunk.id == Tag("LIST") && chunk.form == Tag("strl")) StreamList(chunk.data + 4, chunkEnd, stream++);
        if (chunkEnd < chunk.claimedEnd) break;
    }
}

void Walker::MovieList(std::uint64_t at, std::uint64_t end, int depth) {
    movieData_ = true;
    Chunk chunk;
    for (; ChunkAt(at, end, chunk); at = Next(chunk, end)) {
        // Bytes that are no chunk's header (an id no writer gives) and claim
        // more than their list holds are damage: the size they claim says
        // nothing of the file. Within the list they are passed over, as
        // writers that pad with zeros need.
        if (!IsChunkId(chunk.id) && chunk.claimedEnd > end) {
            if (movie_.lostAt == 0) movie_.lostAt = at;
            return;
        }
        const std::uint64_t chunkEnd = Bounded(chunk, end);
        if (chunk.id == Tag("LIST") && chunk.form == Tag("rec ")) {
            if (depth < DeepestList)
                MovieList(chunk.data + 4, chunkEnd, depth + 1);
            else
                movie_.tooDeep = true;
        } else if (chunk.id == movie_.frameTags[0] || chunk.id == movie_.frameTags[1]) {
            // Past the limit the chunks are counted, so the line can say how
            // many the limit left out.
            ++movie_.stored;
            if (movie_.chunks.size() == ChunkLimit)
                movie_.tooMany = true;
            else
                movie_.chunks.push_back(
                    {chunk.data, chunk.size,
                     static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk.size, file_.Size() - chunk.data))});
        }
        if (chunkEnd < chunk.claimedEnd) return;
    }
}

// The first RIFF holds the headers, the first movie list and the index, in
// any order; later ones (an OpenDML file past 1 GiB) hold more movie lists.
void Walker::Riff(std::uint64_t at, std::uint64_t end, bool first) {
    Chunk chunk;
    if (first) {
        for (std::uint64_t header = at; ChunkAt(header, end, chunk) && !headers_; header = Next(chunk, end)) {
            const std::uint64_t chunkEnd = Bounded(chunk, end);
            if (chunk.id == Tag("LIST") && chunk.form == Tag("hdrl")) HeaderList(chunk.data + 4, chunkEnd);
            if (chunkEnd < chunk.claimedEnd) break;
        }
    }
    for (; ChunkAt(at, end, chunk); at = Next(chunk, end)) {
        const std::uint64_t chunkEnd = Bounded(chunk, end);
        if (chunk.id == Tag("LIST") && chunk.form == Tag("movi") && videoStream_ >= 0) {
            if (first && !index_.movieList) index_.movieList = chunk.data;
            MovieList(chunk.data + 4, chunkEnd, 0);
        } else if (chunk.id == Tag("idx1") && first) {
            index_.at = chunk.data;
            index_.bytes = chunkEnd - chunk.data;
            movie_.hasIndex = true;
        }
        if (chunkEnd < chunk.claimedEnd) break;
    }
}

std::string Walker::Walk() {
    const std::uint64_t size = file_.Size();
    Chunk chunk;
    if (!ChunkAt(0, size, chunk) || chunk.id != Tag("RIFF") || chunk.form != Tag("AVI ")) return "is not an AVI file";
    for (std::uint64_t at = 0; ChunkAt(at, size, chunk) && chunk.id == Tag("RIFF"); at = Next(chunk, size)) {
        const std::uint64_t chunkEnd = Bounded(chunk, size);
        if (at == 0 || chunk.form == Tag("AVIX")) Riff(chunk.data + 4, chunkEnd, at == 0);
        if (chunkEnd < chunk.claimedEnd) break;
    }
    const bool headersWhole = headers_ && videoStream_ >= 0 && movie_.format.size() >= sizeof(BITMAPINFOHEADER);
    if (!headersWhole && movie_.cutShort) return "is cut short: the file ends inside its headers";
    if (!headers_) return "is not an AVI file: it has no header list";
    if (videoStream_ < 0) return "no video stream";
    if (movie_.format.size() < sizeof(BITMAPINFOHEADER)) return "its video stream has no bitmap format";
    if (!movieData_) return "its video stream holds no frames: the file has no movie data";
    const bool lostFrames = movie_.lostAt || movie_.tooDeep || movie_.overrun || movie_.cutShort ||
                            movie_.stored < movie_.promised;
    if (lostFrames && movie_.hasIndex && !movie_.tooMany) {
        std::vector<StoredChunk> indexed = IndexedFrames(file_, index_, movie_.frameTags);
        if (indexed.size() > movie_.chunks.size()) {
            movie_.foundByIndex = indexed.size() - movie_.chunks.size();
            movie_.chunks.swap(indexed);
            movie_.stored = movie_.chunks.size();
            movie_.byIndex = true;
        }
    }
    return std::string();
}

}  // namespace

std::string WalkMovie(const ByteSource& file, MovieStructure& movie) { return Walker(file, movie).Walk(); }

}  // namespace play
