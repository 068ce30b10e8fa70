/*
 * Runs one decoder sequence over a movie, with both buffers sized once at construction. Begin must
 * succeed before Decode, which reads a stored frame into one buffer and decodes it into the other;
 * the destructor closes the sequence. Movie, decoder and output are held by reference and must
 * outlive the object.
 */
#include "demo/movie_frames.h"

#include "converters/bitmap_rows.h"
#include "demo/refusal_words.h"

namespace play {

std::uint64_t PictureBytes(const BITMAPINFOHEADER& output) {
    // Widened before negating, so the lowest LONG does not overflow. Three 24-bit pixels take 12
    // bytes a row, so a height of -2 gives 24.
    const std::int64_t rows = output.biHeight < 0 ? -std::int64_t{output.biHeight} : output.biHeight;
    return static_cast<std::uint64_t>(rows * zodazi::BitmapRowBytes(output.biBitCount / 8, output.biWidth));
}

MovieFrames::MovieFrames(const MovieFile& movie, const MovieDecoder& decoder, client::OutputFormat& output)
    : movie_(movie), decoder_(decoder), output_(output), input_(movie.FormatBytes()), sample_(movie.FrameBytes()),
      picture_(static_cast<std::size_t>(PictureBytes(output.header))) {}

MovieFrames::~MovieFrames() {
    // Only a sequence the decoder accepted is ended.
    if (begun_) decoder_.End();
}

std::string MovieFrames::Begin() {
    const LRESULT answer = decoder_.Begin(Input(), output_);
    begun_ = answer == ICERR_OK;
    return begun_ ? std::string() : "zodazi refused to begin: " + AnswerName(answer);
}

std::string MovieFrames::Decode(LONG frame) {
    const double start = client::Seconds();
    const LONG bytes = movie_.ReadFrame(frame, sample_.data());
    const double read = client::Seconds();
    if (bytes < 0) return "frame " + std::to_string(frame) + " cannot be read";
    storedBytes_ = bytes;
    // An empty frame is neither read nor decoded: the rates leave it out.
    if (bytes == 0) return std::string();
    reading_ += read - start;
    // Stored sizes can differ between input formats' frames, so the header is set before each
    // call.
    Input().biSizeImage = static_cast<DWORD>(bytes);
    const LRESULT answer = decoder_.Decompress(Input(), sample_.data(), output_, picture_.data());
    decoding_ += client::Seconds() - read;
    if (answer != ICERR_OK) return "frame " + std::to_string(frame) + ": zodazi answered " + AnswerName(answer);
    ++decoded_;
    return std::string();
}

}  // namespace play
