// Decompression sequences as a client runs them, plain and Ex, for every
// output the driver serves, in both orientations: every frame compared byte
// for byte with the scalar reference, and nothing written outside it.
#include <string>

#include "tests/wine/client_expected_frames.h"
#include "tests/wine/client_sections.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_formats.h"

namespace winetest {

namespace {

enum class Api { Plain, Ex };

struct FrameSize {
    int width, rows;
};

// The smallest frame, and widths that leave a tail after any vector step.
const FrameSize Sizes[] = {{2, 2}, {66, 6}, {322, 10}};

struct Sequence {
    HIC decoder;
    Api api;
    Pairing pairing;
    FrameSize size;
    bool bottomUp;
    BITMAPINFOHEADER input;
    OutputFormat output;
};

LRESULT Begin(Sequence& s) {
    if (s.api == Api::Plain) return ICDecompressBegin(s.decoder, &s.input, &s.output.header);
    return ICDecompressExBegin(s.decoder, 0, &s.input, nullptr, 0, 0, s.size.width, s.size.rows, &s.output.header,
                               nullptr, 0, 0, s.size.width, s.size.rows);
}

LRESULT End(Sequence& s) {
    return s.api == Api::Plain ? ICDecompressEnd(s.decoder) : ICDecompressExEnd(s.decoder);
}

// Converts one frame and compares it. `flags` marks it the way players
// mark frames they are late for; the driver converts it all the same.
void CheckFrame(Sequence& s, unsigned seed, DWORD flags) {
    const int width = s.size.width, rows = s.size.rows;
    std::vector<std::uint8_t> source = SourceFrame(s.pairing.layout, width, rows, seed);
    const std::size_t rowBytes = OutputRowBytes(s.pairing.kind, width);
    const std::vector<std::uint8_t> expected =
        OrientedFrame(s.pairing.kind, ExpectedTopDown(s.pairing.layout, s.pairing.kind, source, width, rows).data(),
                      rowBytes, rows, s.bottomUp);
    GuardedOutput output(expected.size());
    if (s.api == Api::Plain) {
        WT_CHECK_EQ(ICDecompress(s.decoder, flags, &s.input, source.data(), &s.output.header, output.data()),
                    ICERR_OK);
    } else {
        WT_CHECK_EQ(ICDecompressEx(s.decoder, flags, &s.input, source.data(), 0, 0, width, rows, &s.output.header,
                                   output.data(), 0, 0, width, rows),
                    ICERR_OK);
    }
    WT_CHECK_BYTES(output.data(), expected.data(), expected.size(), rowBytes);
    WT_CHECK(output.GuardsIntact());
}

void CheckSequence(Sequence& s) {
    const int width = s.size.width, rows = s.size.rows;
    SetCase(std::string(LayoutName(s.pairing.layout)) + " " + std::to_string(width) + "x" + std::to_string(rows) +
            " to " + OutputName(s.pairing.kind) + (s.bottomUp ? " bottom-up" : " top-down") +
            (s.api == Api::Plain ? ", ICDecompress" : ", ICDecompressEx"));
    s.input = InputHeader(s.pairing.layout, width, rows);
    s.output = OutputFormatFor(s.pairing.kind, width, s.bottomUp ? rows : -rows);

    WT_CHECK_EQ(Begin(s), ICERR_OK);
    WT_CHECK_EQ(s.output.header.biSizeImage, OutputRowBytes(s.pairing.kind, width) * rows);
    CheckFrame(s, 1, 0);
    CheckFrame(s, 2, s.api == Api::Plain ? ICDECOMPRESS_HURRYUP | ICDECOMPRESS_NOTKEYFRAME : ICDECOMPRESS_NOTKEYFRAME);
    WT_CHECK_EQ(End(s), ICERR_OK);
    WT_CHECK_EQ(End(s), ICERR_ERROR);

    // A frame on an idle instance begins and ends a sequence of its own.
    CheckFrame(s, 3, 0);
    WT_CHECK_EQ(End(s), ICERR_ERROR);
}

}  // namespace

void CheckSequences(HIC decoder) {
    for (const Pairing& pairing : TablePairings())
        for (const FrameSize& size : Sizes)
            for (bool bottomUp : {true, false})
                for (Api api : {Api::Plain, Api::Ex}) {
                    Sequence s = {decoder, api, pairing, size, bottomUp, {}, {}};
                    CheckSequence(s);
                }
}

}  // namespace winetest
