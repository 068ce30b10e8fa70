// What the driver answers when a client asks about formats: the accepted and
// refused pairs, the sizes it does not serve, the format it proposes, and
// the decoder a client locates for a size no converter serves.
#include <cstdint>
#include <cstring>

#include "tests/wine/client_sections.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_formats.h"

namespace winetest {

namespace {

constexpr DWORD Yuy2 = zodazi::FourccYuy2;
constexpr DWORD I420 = zodazi::FourccI420;
constexpr DWORD None = 0xFFFFFFFF;  // no output header at all

// A header followed by room for the larger header versions a client may
// describe its bitmap with.
struct HeaderBlock {
    // The 40 bytes of the header and these 84 make 124, the largest biSize used in the cases
    // below, so a driver that trusts biSize still stays inside the block.
    BITMAPINFOHEADER header;
    BYTE extension[84];
};

// The size goes into biSize alone; the block has the same length whatever it says. Everything not
// set here is zero, which also gives the byte-wise comparisons of whole blocks defined contents.
HeaderBlock MakeHeader(DWORD compression, WORD bitCount, LONG width, LONG height, DWORD size) {
    HeaderBlock block;
    std::memset(&block, 0, sizeof block);
    block.header.biSize = size;
    block.header.biWidth = width;
    block.header.biHeight = height;
    block.header.biPlanes = 1;
    block.header.biBitCount = bitCount;
    block.header.biCompression = compression;
    return block;
}

// When output is None the remaining output fields are not looked at by the driver, because no
// output header is handed over.
struct QueryCase {
    const char* name;
    DWORD input;
    LONG width, height;
    DWORD output;
    WORD bitCount;
    LONG outputWidth, outputHeight;
    DWORD outputSize;
    LRESULT answer;
};

// The large sizes turn on the byte count of the output. 40000x20000 takes 2,400,000,000 bytes at
// 24 bits and is refused, but 1,600,000,000 at 16 bits, so the same size is accepted when asked
// about alone. 65536x16384 at 16 bits is 2,147,483,648 bytes, one more than a signed 32-bit count
// can hold, and is refused both ways.
const QueryCase QueryCases[] = {
    // Accepted pairs, both orientations.
    {"YUY2 alone", Yuy2, 320, 240, None, 0, 0, 0, 40, ICERR_OK},
    {"I420 alone", I420, 320, 240, None, 0, 0, 0, 40, ICERR_OK},
    {"YUY2 to RGB24", Yuy2, 320, 240, BI_RGB, 24, 320, 240, 40, ICERR_OK},
    {"YUY2 to RGB24 top-down", Yuy2, 320, 240, BI_RGB, 24, 320, -240, 40, ICERR_OK},
    {"YUY2 to 16-bit BI_RGB", Yuy2, 320, 240, BI_RGB, 16, 320, 240, 40, ICERR_OK},
    {"YUY2 to BI_BITFIELDS", Yuy2, 320, 240, BI_BITFIELDS, 16, 320, -240, 40, ICERR_OK},
    {"YUY2 to YUY2", Yuy2, 320, 240, Yuy2, 16, 320, 240, 40, ICERR_OK},
    {"I420 to RGB24", I420, 320, 240, BI_RGB, 24, 320, 240, 40, ICERR_OK},
    {"I420 to 16-bit BI_RGB top-down", I420, 320, 240, BI_RGB, 16, 320, -240, 40, ICERR_OK},
    {"YUY2 width 2 mod 4", Yuy2, 322, 240, BI_RGB, 24, 322, 240, 40, ICERR_OK},
    {"I420 width 2 mod 8, odd chroma rows", I420, 322, 182, BI_RGB, 16, 322, 182, 40, ICERR_OK},
    {"YUY2 smallest frame", Yuy2, 2, 1, BI_RGB, 24, 2, 1, 40, ICERR_OK},
    {"I420 widest frame", I420, 32760, 2, BI_RGB, 24, 32760, 2, 40, ICERR_OK},
    // Inputs other than YUY2 and I420, the case of the FOURCC included.
    {"YV12 input", mmioFOURCC('Y', 'V', '1', '2'), 320, 240, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"IYUV input", mmioFOURCC('I', 'Y', 'U', 'V'), 320, 240, BI_RGB, 24, 320, 240, 40, ICERR_BADFORMAT},
    {"lower-case yuy2 input", mmioFOURCC('y', 'u', 'y', '2'), 320, 240, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"BI_RGB input", BI_RGB, 320, 240, BI_RGB, 24, 320, 240, 40, ICERR_BADFORMAT},
    // Refused pairs.
    {"I420 to BI_BITFIELDS", I420, 320, 240, BI_BITFIELDS, 16, 320, 240, 40, ICERR_BADFORMAT},
    {"I420 to YUY2", I420, 320, 240, Yuy2, 16, 320, 240, 40, ICERR_BADFORMAT},
    {"YUY2 to RGB32", Yuy2, 320, 240, BI_RGB, 32, 320, 240, 40, ICERR_BADFORMAT},
    {"YUY2 to RGB8", Yuy2, 320, 240, BI_RGB, 8, 320, 240, 40, ICERR_BADFORMAT},
    {"YUY2 to 24-bit YUY2", Yuy2, 320, 240, Yuy2, 24, 320, 240, 40, ICERR_BADFORMAT},
    {"YUY2 to I420", Yuy2, 320, 240, I420, 12, 320, 240, 40, ICERR_BADFORMAT},
    {"no scaling: taller output", Yuy2, 320, 240, BI_RGB, 24, 320, 480, 40, ICERR_BADFORMAT},
    {"no scaling: narrower output", Yuy2, 320, 240, BI_RGB, 24, 160, 240, 40, ICERR_BADFORMAT},
    {"108-byte output header", Yuy2, 320, 240, BI_RGB, 24, 320, 240, 108, ICERR_BADFORMAT},
    {"124-byte output header", Yuy2, 320, 240, BI_RGB, 24, 320, 240, 124, ICERR_BADFORMAT},
    {"top-down source", Yuy2, 320, -240, None, 0, 0, 0, 40, ICERR_BADPARAM},
    {"top-down source and output", Yuy2, 320, -240, BI_RGB, 24, 320, -240, 40, ICERR_BADPARAM},
    // Sizes no converter serves, and sizes whose byte count overflows.
    {"YUY2 odd width", Yuy2, 321, 240, BI_RGB, 24, 321, 240, 40, ICERR_BADFORMAT},
    {"I420 odd width", I420, 321, 240, BI_RGB, 24, 321, 240, 40, ICERR_BADFORMAT},
    {"I420 odd height", I420, 320, 241, BI_RGB, 16, 320, 241, 40, ICERR_BADFORMAT},
    {"zero width", Yuy2, 0, 240, BI_RGB, 24, 0, 240, 40, ICERR_BADFORMAT},
    {"zero height", Yuy2, 320, 0, BI_RGB, 24, 320, 0, 40, ICERR_BADFORMAT},
    {"negative width", Yuy2, -320, 240, BI_RGB, 24, -320, 240, 40, ICERR_BADFORMAT},
    {"I420 wider than its walk", I420, 32762, 2, BI_RGB, 24, 32762, 2, 40, ICERR_BADFORMAT},
    {"RGB24 image over 2 GiB", Yuy2, 40000, 20000, BI_RGB, 24, 40000, 20000, 40, ICERR_BADFORMAT},
    {"16-bit image of exactly 2 GiB", Yuy2, 65536, 16384, BI_RGB, 16, 65536, 16384, 40, ICERR_BADFORMAT},
    // The same sizes asked about with the input alone.
    {"YUY2 odd width alone", Yuy2, 63, 4, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"YUY2 1x1 alone", Yuy2, 1, 1, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"zero width alone", Yuy2, 0, 4, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"negative width alone", Yuy2, -64, 4, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"zero height alone", Yuy2, 64, 0, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"I420 odd height alone", I420, 64, 3, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"I420 odd width alone", I420, 63, 4, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"I420 wider than its walk alone", I420, 32762, 2, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"I420 higher than its walk alone", I420, 2, 32768, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"no output of exactly 2 GiB or less alone", Yuy2, 65536, 16384, None, 0, 0, 0, 40, ICERR_BADFORMAT},
    {"a 16-bit output fits alone", Yuy2, 40000, 20000, None, 0, 0, 0, 40, ICERR_OK},
};

// Whether a case asks about a plain frame of a table layout, the size it
// serves and under a million pixels, into an output header of the same
// size, so that its answer is the pair's alone: the conversion table's.
bool AsksThePairAlone(const QueryCase& c) {
    const zodazi::InputFormat* layout = zodazi::InputFormatOf(c.input);
    // The null test has to come before Serves is called. The limit is 1,048,576 pixels: 320x240
    // has 76,800 and passes, while 40000x20000 has 800,000,000 and is left out, because it is
    // refused for its size and not its pair. Widening to 64 bits keeps the product from
    // overflowing LONG.
    return layout && c.output != None && layout->Serves(c.width, c.height) &&
           std::int64_t{c.width} * c.height <= 1 << 20 && c.outputWidth == c.width &&
           (c.outputHeight == c.height || c.outputHeight == -c.height) && c.outputSize == 40;
}

void CheckQueries(HIC decoder) {
    for (const QueryCase& c : QueryCases) {
        SetCase(std::string("ICDecompressQuery ") + c.name);
        // This list's own statement of the pairs, held to the table.
        if (AsksThePairAlone(c))
            WT_CHECK_EQ(c.answer == ICERR_OK,
                        zodazi::PairConverted(zodazi::InputFormatOf(c.input)->layout, c.output, c.bitCount));
        // Every input header says 16 bits, I420 included, so the accepted I420 cases also show
        // that the input's bit count does not decide the answer.
        HeaderBlock input = MakeHeader(c.input, 16, c.width, c.height, 40);
        HeaderBlock output = MakeHeader(c.output, c.bitCount, c.outputWidth, c.outputHeight, c.outputSize);
        // A query only asks. The copy covers the extension bytes too, so a write anywhere in the
        // 124 bytes of the output block is noticed, whether the pair was accepted or refused.
        const HeaderBlock before = output;
        BITMAPINFOHEADER* wanted = c.output == None ? nullptr : &output.header;
        WT_CHECK_EQ(ICDecompressQuery(decoder, &input.header, wanted), c.answer);
        WT_CHECK(std::memcmp(&before, &output, sizeof output) == 0);
    }
}

struct ExQueryCase {
    const char* name;
    LONG sourceHeight;
    int xSrc, ySrc, dxSrc, dySrc, xDst, yDst, dxDst, dyDst;
    bool withOutput;
    LRESULT answer;
};

// A size of -1 stands for the whole extent, as the second case shows. Any other rectangle must
// start at the origin and cover the full frame. The top-down source is named by a dySrc of -240 to
// match its header; alone it is accepted here, although ICDecompressQuery answers ICERR_BADPARAM
// for the same header.
const ExQueryCase ExQueryCases[] = {
    {"whole rectangles", 240, 0, 0, 320, 240, 0, 0, 320, 240, true, ICERR_OK},
    {"whole rectangles, -1 sizes", 240, 0, 0, -1, -1, 0, 0, -1, -1, true, ICERR_OK},
    {"source origin moved", 240, 8, 0, 320, 240, 0, 0, 320, 240, true, ICERR_BADPARAM},
    {"source one row short", 240, 0, 1, 320, 239, 0, 0, 320, 240, true, ICERR_BADPARAM},
    {"destination half as wide", 240, 0, 0, 320, 240, 0, 0, 160, 240, true, ICERR_BADPARAM},
    {"top-down source named exactly", -240, 0, 0, 320, -240, 0, 0, 320, 240, true, ICERR_BADFORMAT},
    {"top-down source named exactly, no output", -240, 0, 0, 320, -240, 0, 0, 0, 0, false, ICERR_OK},
};

void CheckExQueries(HIC decoder) {
    for (const ExQueryCase& c : ExQueryCases) {
        SetCase(std::string("ICDecompressExQuery ") + c.name);
        BITMAPINFOHEADER input = InputHeader(InputLayout::Yuy2, 320, c.sourceHeight);
        OutputFormat output = OutputFormatFor(OutputLayout::Rgb24, 320, 240);
        // Both bit pointers are null because a query concerns formats and rectangles only, and no
        // pixels are read or written.
        WT_CHECK_EQ(ICDecompressExQuery(decoder, 0, &input, nullptr, c.xSrc, c.ySrc, c.dxSrc, c.dySrc,
                                        c.withOutput ? &output.header : nullptr, nullptr, c.xDst, c.yDst, c.dxDst,
                                        c.dyDst),
                    c.answer);
    }
}

// The fields sizeImage and queryAnswer count only where answer is ICERR_OK; for a refused input
// the loop moves on before reading them.
struct ProposalCase {
    const char* name;
    DWORD input;
    LONG width, height;
    DWORD inputSize;
    DWORD clrUsed;
    LRESULT answer;
    DWORD sizeImage;
    LRESULT queryAnswer;  // for the proposal handed straight back
};

// The image size is the 24-bit row rounded up to 4 bytes, times the rows. At width 322 a row is
// 966 bytes, padded to 968, and 240 rows give 232,320; at width 854 it is 2,562, padded to 2,564,
// and 480 rows give 1,230,720. At 320 the row of 960 needs no padding.
const ProposalCase ProposalCases[] = {
    {"YUY2 320x240", Yuy2, 320, 240, 40, 0, ICERR_OK, 230400, ICERR_OK},
    {"I420 320x240", I420, 320, 240, 40, 0, ICERR_OK, 230400, ICERR_OK},
    {"YUY2 top-down", Yuy2, 320, -240, 40, 0, ICERR_OK, 230400, ICERR_BADPARAM},
    {"width 2 mod 4, rows padded to 4 bytes", Yuy2, 322, 240, 40, 0, ICERR_OK, 232320, ICERR_OK},
    {"I420 854x480, rows padded", I420, 854, 480, 40, 0, ICERR_OK, 1230720, ICERR_OK},
    // Header versions and colour tables of the input are not the proposal's.
    {"44-byte input header", Yuy2, 320, 240, 44, 0, ICERR_OK, 230400, ICERR_OK},
    {"108-byte input header", Yuy2, 64, 48, 108, 0, ICERR_OK, 9216, ICERR_OK},
    {"124-byte input header", I420, 64, 48, 124, 0, ICERR_OK, 9216, ICERR_OK},
    {"biClrUsed 0x3FFFFFFF", Yuy2, 64, 48, 40, 0x3FFFFFFF, ICERR_OK, 9216, ICERR_OK},
    {"biClrUsed 0xFFFFFFFF", I420, 64, 48, 124, 0xFFFFFFFF, ICERR_OK, 9216, ICERR_OK},
    {"YV12 input", mmioFOURCC('Y', 'V', '1', '2'), 320, 240, 40, 0, ICERR_BADFORMAT, 0, ICERR_BADFORMAT},
    {"size over 2 GiB", Yuy2, 40000, 20000, 40, 0, ICERR_BADFORMAT, 0, ICERR_BADFORMAT},
    {"odd width", Yuy2, 321, 240, 40, 0, ICERR_BADFORMAT, 0, ICERR_BADFORMAT},
    {"negative width", Yuy2, -64, 48, 40, 0, ICERR_BADFORMAT, 0, ICERR_BADFORMAT},
    {"I420 odd height", I420, 64, 3, 40, 0, ICERR_BADFORMAT, 0, ICERR_BADFORMAT},
};

void CheckProposals(HIC decoder) {
    for (const ProposalCase& c : ProposalCases) {
        SetCase(std::string("ICDecompressGetFormat ") + c.name);
        HeaderBlock input = MakeHeader(c.input, 16, c.width, c.height, c.inputSize);
        // These three fields tell copying from resetting: the resolution of 2835 must reappear in
        // the proposal, while both colour counts must come back as 0, even where the input claims
        // 0xFFFFFFFF colours.
        input.header.biXPelsPerMeter = 2835;
        input.header.biClrUsed = c.clrUsed;
        input.header.biClrImportant = 7;
        // The size is given exactly when a proposal is.
        WT_CHECK_EQ(ICDecompressGetFormatSize(decoder, &input.header), c.answer == ICERR_OK ? 40 : ICERR_BADFORMAT);

        HeaderBlock proposal;
        // The fill is a pattern the driver would hardly write by chance. A refused request must
        // leave all of it in place, and an accepted one must leave the part behind the 40-byte
        // header.
        std::memset(&proposal, 0xCD, sizeof proposal);
        const HeaderBlock untouched = proposal;
        WT_CHECK_EQ(ICDecompressGetFormat(decoder, &input.header, &proposal.header), c.answer);
        if (c.answer != ICERR_OK) {
            WT_CHECK(std::memcmp(&proposal, &untouched, sizeof proposal) == 0);
            continue;
        }
        const BITMAPINFOHEADER& p = proposal.header;
        WT_CHECK_EQ(p.biSize, 40);
        WT_CHECK_EQ(p.biWidth, c.width);
        // The sign is kept: a source of height -240 gets a proposal of height -240, yet its
        // biSizeImage is the positive 230,400, so the size has to be computed from the absolute
        // height.
        WT_CHECK_EQ(p.biHeight, c.height);
        WT_CHECK_EQ(p.biPlanes, 1);
        WT_CHECK_EQ(p.biBitCount, 24);
        WT_CHECK_EQ(p.biCompression, BI_RGB);
        WT_CHECK_EQ(p.biSizeImage, c.sizeImage);
        WT_CHECK_EQ(p.biXPelsPerMeter, 2835);
        WT_CHECK_EQ(p.biClrUsed, 0);
        WT_CHECK_EQ(p.biClrImportant, 0);
        // Only the 40 bytes of the header are written, whatever biSize says.
        WT_CHECK(std::memcmp(proposal.extension, untouched.extension, sizeof proposal.extension) == 0);

        // A client hands the proposal straight back: only a top-down
        // source, which no begin takes, is refused.
        WT_CHECK_EQ(ICDecompressQuery(decoder, &input.header, &proposal.header), c.queryAnswer);
    }
}

// A client that locates a decoder for an input alone, or for the input and
// an output, is not handed zodazi for a frame no converter serves.
void CheckLocateUnservedSizes() {
    struct Case {
        const char* name;
        InputLayout layout;
        LONG width, height;
        bool found;
    };
    // One expectation serves both rounds, with and without an output: a size that no converter
    // takes must be refused even when the client has not yet named an output format.
    const Case cases[] = {
        {"YUY2 64x4", InputLayout::Yuy2, 64, 4, true},     {"YUY2 63x4", InputLayout::Yuy2, 63, 4, false},
        {"YUY2 1x1", InputLayout::Yuy2, 1, 1, false},      {"YUY2 0x4", InputLayout::Yuy2, 0, 4, false},
        {"YUY2 -64x4", InputLayout::Yuy2, -64, 4, false},  {"YUY2 64x0", InputLayout::Yuy2, 64, 0, false},
        {"I420 64x4", InputLayout::I420, 64, 4, true},     {"I420 64x3", InputLayout::I420, 64, 3, false},
        {"I420 63x4", InputLayout::I420, 63, 4, false},    {"I420 32762x2", InputLayout::I420, 32762, 2, false},
        {"I420 2x32768", InputLayout::I420, 2, 32768, false},
    };
    for (const Case& c : cases) {
        for (const bool withOutput : {false, true}) {
            SetCase(std::string("ICLocate ") + c.name + (withOutput ? " to RGB24" : " alone"));
            BITMAPINFOHEADER input = InputHeader(c.layout, c.width, c.height);
            // The output takes the case's own width and height, odd, zero or negative ones
            // included, so that a refusal cannot come from a mismatch between the two headers.
            OutputFormat output = OutputFormatFor(OutputLayout::Rgb24, c.width, c.height);
            // With handler 0 the manager may ask every registered vidc driver. A case marked as
            // not found therefore holds only while no other installed driver accepts the frame
            // either.
            HIC located = ICLocate(ICTYPE_VIDEO, 0, &input, withOutput ? &output.header : nullptr, ICMODE_DECOMPRESS);
            WT_CHECK_EQ(located != nullptr, c.found);
            if (located) ICClose(located);
        }
    }
}

void CheckRefusedBegin(HIC decoder) {
    SetCase("ICDecompressBegin of a refused pair");
    // The refused pair is looked up instead of written out here. If there is none, that is
    // reported as a failure and the rest is skipped, since there would be nothing to begin.
    const std::optional<Pairing> refused = RefusedPairing();
    WT_CHECK(refused.has_value());
    if (!refused) return;
    BITMAPINFOHEADER input = InputHeader(refused->layout, 320, 240);
    OutputFormat output = OutputFormatFor(refused->kind, 320, 240);
    // A refused begin must leave nothing behind: no image size in the output header, and no
    // started sequence, which is why the end that follows has to answer ICERR_ERROR instead of
    // ICERR_OK.
    WT_CHECK_EQ(ICDecompressBegin(decoder, &input, &output.header), ICERR_BADFORMAT);
    WT_CHECK_EQ(output.header.biSizeImage, 0);
    WT_CHECK_EQ(ICDecompressEnd(decoder), ICERR_ERROR);
}

}  // namespace

// The first four groups share the caller's decoder. Queries and proposals need no begin, and the
// one begin tried on it is expected to fail, so the instance should come back idle. The last group
// does not use it, as it locates and closes instances of its own.
void CheckNegotiation(HIC decoder) {
    CheckQueries(decoder);
    CheckExQueries(decoder);
    CheckProposals(decoder);
    CheckRefusedBegin(decoder);
    CheckLocateUnservedSizes();
}

}  // namespace winetest
