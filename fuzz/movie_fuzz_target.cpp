// The libFuzzer entry of the player's movie reader: one input, one file.
// The walk, the index and the frame list run over the bytes as they would
// over a movie on disk, and what they answer is checked against the bytes:
// every frame kept lies inside the file, no more are kept than the limit,
// and the counts the player prints add up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "converters/conversion_table.h"
#include "demo/frame_list.h"
#include "demo/movie_structure.h"
#include "platform/win_types.h"

namespace {

class MemoryBytes : public play::ByteSource {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, void* destination, std::size_t bytes) const override {
        if (offset > size_ || bytes > size_ - offset) return false;
        if (bytes) std::memcpy(destination, data_ + offset, bytes);
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The frame the player would read: a served layout's of a size the driver
// takes (its pixels fit 31 bits), else a small one, so that any format
// still reaches the frame list.
std::size_t FrameBytesOf(const BITMAPINFOHEADER& format) {
    const zodazi::InputFormat* layout = zodazi::InputFormatOf(format.biCompression);
    const std::int64_t rows = format.biHeight < 0 ? -std::int64_t{format.biHeight} : format.biHeight;
    if (!layout || !layout->Serves(format.biWidth, rows) || format.biWidth > INT32_MAX / rows) return 16;
    return static_cast<std::size_t>(layout->FrameBytes(format.biWidth, rows));
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryBytes file(data, size);
    play::MovieStructure movie;
    if (!play::WalkMovie(file, movie).empty()) return 0;
    Check(movie.format.size() >= sizeof(BITMAPINFOHEADER) && movie.format.size() <= play::FormatLimit);
    Check(movie.chunks.size() <= play::ChunkLimit && movie.chunks.size() <= movie.stored);
    for (const play::StoredChunk& chunk : movie.chunks)
        Check(chunk.held <= chunk.claimed && chunk.offset <= size && chunk.held <= size - chunk.offset);

    BITMAPINFOHEADER format;
    std::memcpy(&format, movie.format.data(), sizeof format);
    play::FrameList frames;
    frames.Keep(movie, FrameBytesOf(format));
    Check(frames.Frames().size() <= frames.Expected());
    const bool whole = frames.Frames().size() == frames.Expected();
    Check(frames.Note().empty() == (whole && !movie.byIndex));
    return 0;
}
