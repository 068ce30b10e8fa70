/*
 * Runs one decompression sequence, reading each sample into one buffer and decoding it into one
 * picture, with both steps timed. Begin must succeed before Decode. The movie, decoder and output
 * format are held by reference and must outlive the object.
 */
#include "demo/movie_frames.h"

namespace play {

MovieFrames::MovieFrames(const MovieFile& movie, const MovieDecoder& decoder, client::OutputFormat& output)
    : movie_(movie), decoder_(decoder), output_(output), input_(movie.Format()), sample_(input_.biSizeImage),
      picture_(output.header.biSizeImage) {}

MovieFrames::~MovieFrames() {
    if (begun_) decoder_.End();
}

std::string MovieFrames::Begin() {
    const LRESULT answer = decoder_.Begin(input_, output_);
    // Remembered so that the destructor ends only a sequence that has begun.
    begun_ = answer == ICERR_OK;
    return begun_ ? std::string() : "zodazi refused to begin (answer " + std::to_string(answer) + ")";
}

std::string MovieFrames::Decode(LONG frame) {
    const double start = client::Seconds();
    const LONG bytes = movie_.ReadFrame(frame, sample_);
    const double read = client::Seconds();
    reading_ += read - start;
    if (bytes < 0) return "frame " + std::to_string(frame) + " cannot be read";
    storedBytes_ = bytes;
    if (bytes == 0) return std::string();
    // Compressed sizes can differ between frames, so the private header copy is given this
    // sample's size.
    input_.biSizeImage = static_cast<DWORD>(bytes);
    const LRESULT answer = decoder_.Decompress(input_, sample_.data(), output_, picture_.data());
    decoding_ += client::Seconds() - read;
    if (answer != ICERR_OK)
        return "frame " + std::to_string(frame) + ": the driver answered " + std::to_string(answer);
    return std::string();
}

}  // namespace play
