// One decompression sequence over a movie: its frames read in order and
// decoded one after the other into one picture, the time spent reading and
// decoding added up. The buffers hold the frame the input format describes
// and the picture the output header describes, as bitmap rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/client_formats.h"
#include "demo/movie_decoder.h"
#include "demo/movie_file.h"

namespace play {

// The bytes of a picture of this output header: its rows padded to 4 bytes.
std::uint64_t PictureBytes(const BITMAPINFOHEADER& output);

class MovieFrames {
public:
    MovieFrames(const MovieFile& movie, const MovieDecoder& decoder, client::OutputFormat& output);
    ~MovieFrames();
    MovieFrames(const MovieFrames&) = delete;
    MovieFrames& operator=(const MovieFrames&) = delete;

    // "" when the sequence has begun; otherwise why not.
    std::string Begin();
    // Reads and decodes a frame (counted from 0); "" or what failed. An
    // empty frame repeats the one before it, which stays in the picture,
    // and counts in neither time.
    std::string Decode(LONG frame);

    const std::uint8_t* Picture() const { return picture_.data(); }
    // The stored bytes of the last frame decoded.
    const std::uint8_t* Stored() const { return sample_.data(); }
    LONG StoredBytes() const { return storedBytes_; }
    // The frames decoded so far: the empty ones repeat, and are not.
    LONG Decoded() const { return decoded_; }
    double ReadingSeconds() const { return reading_; }
    double DecodingSeconds() const { return decoding_; }

private:
    BITMAPINFOHEADER& Input() { return *reinterpret_cast<BITMAPINFOHEADER*>(input_.data()); }

    const MovieFile& movie_;
    const MovieDecoder& decoder_;
    client::OutputFormat& output_;
    // The stream's format as stored, whose biSizeImage each frame sets.
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> sample_, picture_;
    LONG storedBytes_ = 0;
    LONG decoded_ = 0;
    bool begun_ = false;
    double reading_ = 0, decoding_ = 0;
};

}  // namespace play
