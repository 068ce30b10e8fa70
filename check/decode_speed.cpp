/*
 * Decodes one frame over and over through an open decompressor and returns the rate of the fastest
 * round. A single begin and end pair spans all rounds, and each return after a successful begin
 * ends the sequence first, so the caller can start another on the same codec.
 */
#include "check/decode_speed.h"

#include <vector>

#include "client/client_formats.h"

namespace check {

namespace {

constexpr int Rounds = 3;
constexpr double RoundSeconds = 0.03;

}  // namespace

double FramesPerSecond(HIC codec, const zodazi::Conversion& conversion, FrameSize size) {
    BITMAPINFOHEADER input = client::InputHeader(conversion.input, size.width, size.rows);
    client::OutputFormat output = client::OutputFormatOf(conversion, size.width, size.rows);
    std::vector<std::uint8_t> source = BuiltInFrame(conversion.input, size);
    std::vector<std::uint8_t> decoded(output.header.biSizeImage);
    if (ICDecompressBegin(codec, &input, &output.header) != ICERR_OK) return 0;

    double best = 0;
    for (int round = 0; round < Rounds; ++round) {
        long frames = 0;
        const double start = client::Seconds();
        double elapsed = 0;
        // The test comes last, so a round holds at least one frame however slow it is. At 12 ms a
        // frame, a round stops after the third, at 36 ms, and scores about 83 fps.
        do {
            if (ICDecompress(codec, 0, &input, source.data(), &output.header, decoded.data()) != ICERR_OK) {
                ICDecompressEnd(codec);
                return 0;
            }
            ++frames;
            elapsed = client::Seconds() - start;
        } while (elapsed < RoundSeconds);
        if (frames / elapsed > best) best = frames / elapsed;
    }
    ICDecompressEnd(codec);
    return best;
}

}  // namespace check
