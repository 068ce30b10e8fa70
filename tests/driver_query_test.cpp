// Format negotiation: the query, its order of checks, the accepted pairs, the
// frame sizes served, and the proposed output.
#include <climits>
#include <cstring>

#include "tests/driver_test_support.h"

namespace driver_test {
namespace {

// Fixture for the query tests. No test built on it sends a begin, so the answers come from an idle
// instance. The plain query goes through the instance's own Query, and QueryEx covers the EX form,
// which adds rectangles.
class FormatQuery : public DriverTest {
protected:
    // GoogleTest builds a new fixture object for each test, so each test has its own instance. The
    // cases within one test share it, which is sound as long as a query leaves no state behind;
    // QueryChangesNothing checks that.
    OpenInstance instance;

    // The record is taken by value, so a test can change its own copy between calls. The headers
    // it points to are still the caller's and must outlive the call.
    LRESULT QueryEx(ICDECOMPRESSEX record) const {
        return instance.Send(ICM_DECOMPRESSEX_QUERY, Arg(&record), sizeof(record));
    }
};

// A null output asks about the input alone. The message and the static CheckInputFormat must give
// the same answer for one header. The size stays at a served 320x240, because width and height do
// count, as FrameSizesNoConverterServes shows. The lower-case code shows that the comparison is
// case-sensitive.
TEST_F(FormatQuery, InputAloneIsJudgedByCompressionOnly) {
    struct Case {
        DWORD compression;
        LRESULT answer;
    };
    const Case cases[] = {
        {FourccYuy2, ICERR_OK},       {FourccI420, ICERR_OK},       {FourccYv12, ICERR_BADFORMAT},
        {BI_RGB, ICERR_BADFORMAT},    {BI_BITFIELDS, ICERR_BADFORMAT},
        {0x32797579 /* "yuy2" */, ICERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = Header(c.compression, 320, 240, 16);
        EXPECT_EQ(instance.Query(&input, nullptr), c.answer) << std::hex << c.compression;
        EXPECT_EQ(zodazi::DecoderInstance::CheckInputFormat(&input), c.answer) << std::hex << c.compression;
        // The input's biSize, planes, bit count and image size play no part.
        input.biSize = 108;
        // Three planes, no bits and a one-byte image would each be absurd if judged, so an
        // unchanged answer shows that they are ignored. An output header gets no such leniency for
        // its biSize, which must be exactly 40.
        input.biPlanes = 3;
        input.biBitCount = 0;
        input.biSizeImage = 1;
        EXPECT_EQ(instance.Query(&input, nullptr), c.answer) << std::hex << c.compression;
    }
    // A null input is answered as a bad format, not read.
    EXPECT_EQ(zodazi::DecoderInstance::CheckInputFormat(nullptr), ICERR_BADFORMAT);
}

// The query's pairs as this test states them, apart from the table.
struct PairCase {
    // An output is named by compression and bit count together, since neither decides alone:
    // BI_RGB is taken at 24 and 16 bits but refused at 32, 15, 8 and 0.
    DWORD compression;
    WORD bitCount;
    // One expected answer for each input layout. AnswerFrom picks the column, so a new layout
    // needs both a field here and a case there.
    LRESULT fromYuy2;
    LRESULT fromI420;
};

// Refused rows matter as much as accepted ones, because StatesEveryConversionOfTheTable compares
// both kinds with the conversion table. YUY2 input has four accepted outputs, one of them YUY2
// itself, and I420 has two. RGB555 is asked for as 16 bits, so a bit count of 15 is refused.
constexpr PairCase PairCases[] = {
    {BI_RGB, 24, ICERR_OK, ICERR_OK},
    {BI_RGB, 16, ICERR_OK, ICERR_OK},
    {BI_BITFIELDS, 16, ICERR_OK, ICERR_BADFORMAT},
    {FourccYuy2, 16, ICERR_OK, ICERR_BADFORMAT},
    {BI_RGB, 32, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {BI_RGB, 8, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {BI_RGB, 15, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {BI_RGB, 0, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {BI_BITFIELDS, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {BI_BITFIELDS, 32, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {FourccYuy2, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {FourccI420, 12, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {FourccI420, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {FourccYv12, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
    {1 /* BI_RLE8 */, 8, ICERR_BADFORMAT, ICERR_BADFORMAT},
};

// The column of an input layout: a layout the table gains has none until
// it is given one here.
LRESULT AnswerFrom(zodazi::InputLayout input, const PairCase& c) {
    switch (input) {
        case zodazi::InputLayout::Yuy2: return c.fromYuy2;
        case zodazi::InputLayout::I420: return c.fromI420;
    }
    // ICERR_ERROR appears in neither column. A layout without a case here therefore fails the
    // comparison in PairTableForEveryInput, where ICERR_BADFORMAT could pass for a correct
    // refusal.
    return ICERR_ERROR;
}

// Each pair is asked for bottom-up and top-down while the input height stays at 240. The sign of
// the output height must not change the answer, as only its magnitude has to match the source.
TEST_F(FormatQuery, PairTableForEveryInput) {
    for (const PairCase& c : PairCases) {
        for (const zodazi::InputFormat& format : zodazi::InputFormats) {
            const BITMAPINFOHEADER input = Source(format.layout, 320, 240);
            for (const LONG height : {240, -240}) {
                const BITMAPINFOHEADER output = Header(c.compression, 320, height, c.bitCount);
                EXPECT_EQ(instance.Query(&input, &output), AnswerFrom(format.layout, c))
                    << format.name << " to " << std::hex << c.compression << std::dec << "/" << c.bitCount << " h "
                    << height;
            }
        }
    }
}

// The pair table above agrees with the conversion table: each pair it takes
// is a conversion, and each conversion is a pair it takes, so that neither
// gains a pair the other does not state.
TEST(QueryPairTable, StatesEveryConversionOfTheTable) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        // First direction: each listed pair, refused ones included, must agree with PairConverted.
        // This catches a refused row that the table has begun to convert, but not a conversion
        // whose compression and bit count have no row here.
        for (const PairCase& c : PairCases)
            EXPECT_EQ(AnswerFrom(format.layout, c) == ICERR_OK,
                      zodazi::PairConverted(format.layout, c.compression, c.bitCount))
                << format.name << " to " << std::hex << c.compression << std::dec << "/" << c.bitCount;
        // Second direction: each conversion of this layout must be found among the accepted rows.
        // A conversion added with an unlisted compression or bit count fails here, and its name is
        // printed.
        for (const zodazi::Conversion& row : zodazi::Conversions) {
            if (row.input != format.layout) continue;
            bool stated = false;
            for (const PairCase& c : PairCases)
                stated = stated || (c.compression == row.compression && c.bitCount == row.bitCount &&
                                     AnswerFrom(format.layout, c) == ICERR_OK);
            EXPECT_TRUE(stated) << row.name << " is not among the pairs this test takes";
        }
    }
}

// The masks that follow a BI_BITFIELDS header are never read.
TEST_F(FormatQuery, BitfieldsMasksAreNotRead) {
    // The struct puts three masks directly behind the 40-byte header, where a BI_BITFIELDS bitmap
    // keeps them. The values fit no 16-bit RGB layout, so the pair is accepted on its header
    // alone.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } output{Header(BI_BITFIELDS, 320, 240, 16), {0x12345678, 0, 0xFFFFFFFF}};
    const BITMAPINFOHEADER input = Yuy2(320, 240);
    EXPECT_EQ(instance.Query(&input, &output.header), ICERR_OK);
}

// The input stays at 320x240 while the output varies. Width must be equal and height equal in
// magnitude, so 240 and -240 pass but 480 and 120 do not. An output biSize above 40 is refused
// just like one below it, although an input header of 108 bytes is accepted.
TEST_F(FormatQuery, OutputMustMatchTheInputSizeAndBeAPlainHeader) {
    struct Case {
        LONG width;
        LONG height;
        DWORD biSize;
        LRESULT answer;
    };
    const Case cases[] = {
        {320, 240, 40, ICERR_OK},         {320, -240, 40, ICERR_OK},        {320, 480, 40, ICERR_BADFORMAT},
        {320, -480, 40, ICERR_BADFORMAT}, {160, 240, 40, ICERR_BADFORMAT},  {320, 120, 40, ICERR_BADFORMAT},
        {320, 240, 44, ICERR_BADFORMAT},  {320, 240, 108, ICERR_BADFORMAT}, {320, 240, 124, ICERR_BADFORMAT},
        {320, 240, 0, ICERR_BADFORMAT},   {320, 240, 39, ICERR_BADFORMAT},
    };
    const BITMAPINFOHEADER input = Yuy2(320, 240);
    for (const Case& c : cases) {
        BITMAPINFOHEADER output = Rgb(c.width, c.height, 24);
        output.biSize = c.biSize;
        EXPECT_EQ(instance.Query(&input, &output), c.answer) << c.width << "x" << c.height << " biSize " << c.biSize;
    }
}

// An extent of -1 stands for the whole dimension, while -2 has no such meaning and is refused.
// Extents are compared with the magnitude of the output height: for a height of -240, a dyDst of
// 240 passes and -240 fails. Rectangle faults answer ICERR_BADPARAM, which sets them apart from
// header faults.
TEST_F(FormatQuery, RectanglesMustBeTheWholeImage) {
    struct Case {
        const char* name;
        int xSrc, ySrc, dxSrc, dySrc, xDst, yDst, dxDst, dyDst;
        LONG outputHeight;
        LRESULT answer;
    };
    const Case cases[] = {
        {"whole, resolved", 0, 0, -1, -1, 0, 0, -1, -1, 240, ICERR_OK},
        {"whole, explicit", 0, 0, 320, 240, 0, 0, 320, 240, 240, ICERR_OK},
        {"top-down, explicit magnitude", 0, 0, 320, 240, 0, 0, 320, 240, -240, ICERR_OK},
        {"top-down, signed dyDst", 0, 0, 320, 240, 0, 0, 320, -240, -240, ICERR_BADPARAM},
        {"xSrc 8", 8, 0, -1, -1, 0, 0, -1, -1, 240, ICERR_BADPARAM},
        {"ySrc 2", 0, 2, -1, -1, 0, 0, -1, -1, 240, ICERR_BADPARAM},
        {"half dxSrc", 0, 0, 160, -1, 0, 0, -1, -1, 240, ICERR_BADPARAM},
        {"half dySrc", 0, 0, -1, 120, 0, 0, -1, -1, 240, ICERR_BADPARAM},
        {"dxSrc -2", 0, 0, -2, -1, 0, 0, -1, -1, 240, ICERR_BADPARAM},
        {"xDst 8", 0, 0, -1, -1, 8, 0, -1, -1, 240, ICERR_BADPARAM},
        {"yDst 2", 0, 0, -1, -1, 0, 2, -1, -1, 240, ICERR_BADPARAM},
        {"half dxDst", 0, 0, -1, -1, 0, 0, 160, -1, 240, ICERR_BADPARAM},
        {"half dyDst", 0, 0, -1, -1, 0, 0, -1, 120, 240, ICERR_BADPARAM},
    };
    BITMAPINFOHEADER input = Yuy2(320, 240);
    for (const Case& c : cases) {
        BITMAPINFOHEADER output = Rgb(320, c.outputHeight, 24);
        // A query converts nothing, so both pixel pointers are null. The assignments below replace
        // all eight rectangle values, so no default set by ExRecord affects a case.
        ICDECOMPRESSEX record = ExRecord(&input, nullptr, &output, nullptr);
        record.xSrc = c.xSrc;
        record.ySrc = c.ySrc;
        record.dxSrc = c.dxSrc;
        record.dySrc = c.dySrc;
        record.xDst = c.xDst;
        record.yDst = c.yDst;
        record.dxDst = c.dxDst;
        record.dyDst = c.dyDst;
        EXPECT_EQ(QueryEx(record), c.answer) << c.name;
    }
}

// A negative source height can only pass the source check with a signed dySrc,
// and no destination height equals it.
TEST_F(FormatQuery, TopDownSourceHeight) {
    BITMAPINFOHEADER input = Yuy2(320, -240);
    BITMAPINFOHEADER output = Rgb(320, 240, 24);
    EXPECT_EQ(instance.Query(&input, &output), ICERR_BADPARAM);
    EXPECT_EQ(instance.Query(&input, nullptr), ICERR_BADPARAM);

    ICDECOMPRESSEX record = ExRecord(&input, nullptr, &output, nullptr);
    EXPECT_EQ(QueryEx(record), ICERR_BADPARAM);
    // With the extent equal to the signed height, the source check passes and the answer moves
    // from ICERR_BADPARAM to ICERR_BADFORMAT. The refusal now comes from comparing the output, and
    // an output height of -240 fares no better than 240.
    record.dySrc = -240;
    EXPECT_EQ(QueryEx(record), ICERR_BADFORMAT);
    output.biHeight = -240;
    EXPECT_EQ(QueryEx(record), ICERR_BADFORMAT);
    // Without an output there is no height left to compare, so the same source is accepted.
    record.lpbiDst = nullptr;
    EXPECT_EQ(QueryEx(record), ICERR_OK);
}

// Several things wrong at once: the earliest check answers.
TEST_F(FormatQuery, EarliestFailureAnswers) {
    // With refusedPair set, the output is one the layout does not convert to; with output false,
    // the record carries a null lpbiDst and the remaining output fields have no effect.
    struct Case {
        const char* name;
        DWORD inputCompression;
        int xSrc;
        int xDst;
        DWORD outputSize;
        bool refusedPair;
        bool output;
        LRESULT answer;
    };
    // The rows pin the order: input format, source rectangle, destination rectangle, then the
    // output header. Neighbouring steps with different codes show which check came first. Header
    // size and pair both answer ICERR_BADFORMAT, so their order relative to each other is not
    // tested.
    const Case cases[] = {
        {"input beats source rectangle", FourccYv12, 8, 8, 44, true, true, ICERR_BADFORMAT},
        {"input beats everything, no output", FourccYv12, 8, 0, 40, false, false, ICERR_BADFORMAT},
        {"source rectangle beats missing output", FourccYuy2, 8, 0, 40, false, false, ICERR_BADPARAM},
        {"source rectangle beats output format", FourccYuy2, 8, 0, 44, true, true, ICERR_BADPARAM},
        {"destination rectangle beats header size", FourccYuy2, 0, 8, 44, false, true, ICERR_BADPARAM},
        {"destination rectangle beats pair", FourccI420, 0, 8, 40, true, true, ICERR_BADPARAM},
        {"header size and pair", FourccYuy2, 0, 0, 44, true, true, ICERR_BADFORMAT},
        {"pair alone", FourccI420, 0, 0, 40, true, true, ICERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = Header(c.inputCompression, 320, 240, 16);
        // The lookup gives null for the unknown compression. The YUY2 fallback below merely lets
        // an output be built for those rows.
        const zodazi::InputFormat* layout = zodazi::InputFormatOf(c.inputCompression);
        // An unknown input is refused before any pair is judged.
        BITMAPINFOHEADER output =
            c.refusedPair ? RefusedOutput(layout ? layout->layout : zodazi::InputLayout::Yuy2, 320, 240)
                          : Rgb(320, 240, 24);
        output.biSize = c.outputSize;
        ICDECOMPRESSEX record = ExRecord(&input, nullptr, c.output ? &output : nullptr, nullptr);
        record.xSrc = c.xSrc;
        record.xDst = c.xDst;
        EXPECT_EQ(QueryEx(record), c.answer) << c.name;
    }
}

// Beyond the equalities the driver refuses frames no converter serves and
// images whose byte count does not fit a signed 32-bit value. An input alone,
// plain or EX, is refused for a frame no converter serves, and taken when
// some output of its layout fits.
TEST_F(FormatQuery, FrameSizesNoConverterServes) {
    // The two answers differ where a 24-bit image is too large but a 16-bit one of the same size
    // still fits. They are kept apart because an input alone is judged by the smallest output it
    // could have.
    struct Case {
        DWORD layout;
        LONG width;
        LONG height;  // of the output; the input has its magnitude
        WORD bitCount;
        LRESULT answer;
        LRESULT alone;
    };
    // At width 65536 a 24-bit row takes 196608 bytes: 10922 rows make 2147352576, under INT32_MAX,
    // and 10923 make 2147549184, over it. At 16 bits, 16384 rows reach exactly 2^31, one too many.
    // A 2-pixel 24-bit row is padded from 6 to 8 bytes, so 300000000 rows need 2.4e9. The 24-bit
    // count of the INT_MAX - 1 row exceeds even 2^63.
    const Case cases[] = {
        {FourccYuy2, 2, 1, 24, ICERR_OK, ICERR_OK},
        {FourccYuy2, 322, 240, 24, ICERR_OK, ICERR_OK},
        {FourccYuy2, 0, 240, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, -320, 240, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, -64, 4, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, INT_MIN, 240, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, 320, 0, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, 321, 240, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, 63, 4, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, 1, 1, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 8, 2, 24, ICERR_OK, ICERR_OK},
        {FourccI420, 6, 2, 16, ICERR_OK, ICERR_OK},
        {FourccI420, 321, 240, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 64, 3, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 320, -241, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 32760, 2, 24, ICERR_OK, ICERR_OK},
        {FourccI420, 32762, 2, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 2, 32766, 24, ICERR_OK, ICERR_OK},
        {FourccI420, 2, -32766, 16, ICERR_OK, ICERR_OK},
        {FourccI420, 2, 32768, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccI420, 2, -32768, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        // |height| * width * bytes per pixel against INT32_MAX; an input
        // alone passes while its 16-bit image fits.
        {FourccYuy2, 65536, 10922, 24, ICERR_OK, ICERR_OK},
        {FourccYuy2, 65536, 10923, 24, ICERR_BADFORMAT, ICERR_OK},
        {FourccYuy2, 65536, -10923, 24, ICERR_BADFORMAT, ICERR_OK},
        {FourccYuy2, 65536, 10923, 16, ICERR_OK, ICERR_OK},
        {FourccYuy2, 65536, 16383, 16, ICERR_OK, ICERR_OK},
        {FourccYuy2, 65536, 16384, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, 65536, -16384, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
        // The limit counts bitmap rows, padded to a multiple of 4 bytes.
        {FourccYuy2, 2, 300000000, 24, ICERR_BADFORMAT, ICERR_OK},
        {FourccYuy2, 4, 178956970, 24, ICERR_OK, ICERR_OK},
        {FourccYuy2, INT_MAX - 1, INT_MAX, 24, ICERR_BADFORMAT, ICERR_BADFORMAT},
        {FourccYuy2, INT_MAX - 1, -INT_MAX, 16, ICERR_BADFORMAT, ICERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        // The input takes the magnitude, so a top-down output is not refused for a negative source
        // height. Negating is defined for each row, since no height in the table is INT_MIN.
        const LONG rows = c.height < 0 ? -c.height : c.height;
        BITMAPINFOHEADER input = Header(c.layout, c.width, rows, c.layout == FourccI420 ? 12 : 16);
        const BITMAPINFOHEADER output = Rgb(c.width, c.height, c.bitCount);
        const char* layout = c.layout == FourccI420 ? "I420 " : "YUY2 ";
        EXPECT_EQ(instance.Query(&input, &output), c.answer)
            << layout << c.width << "x" << c.height << "/" << c.bitCount;
        EXPECT_EQ(instance.Query(&input, nullptr), c.alone) << layout << c.width << "x" << c.height;
        // The EX record with a null lpbiDst must give the same answer as the plain query with a
        // null output.
        EXPECT_EQ(QueryEx(ExRecord(&input, nullptr, nullptr, nullptr)), c.alone)
            << "EX " << layout << c.width << "x" << c.height;
    }
}

// Both headers are compared byte for byte, so a query may not fill in a size or tidy a field. The
// instance must also stay idle, which lets the other tests reuse it from case to case.
TEST_F(FormatQuery, QueryChangesNothing) {
    BITMAPINFOHEADER input = Yuy2(320, 240);
    BITMAPINFOHEADER output = Rgb(320, 240, 24);
    const BITMAPINFOHEADER inputBefore = input;
    const BITMAPINFOHEADER outputBefore = output;
    EXPECT_EQ(instance.Query(&input, &output), ICERR_OK);
    EXPECT_EQ(std::memcmp(&input, &inputBefore, sizeof(input)), 0);
    EXPECT_EQ(std::memcmp(&output, &outputBefore, sizeof(output)), 0);
    EXPECT_FALSE(instance.WasActive());
}

class ProposedFormat : public DriverTest {
protected:
    OpenInstance instance;

    // One message does two jobs: with a null output it returns the size of the header to allocate,
    // and with an output it fills that header in and returns ICERR_OK. Send passes both pointers
    // as plain message arguments.
    LRESULT Propose(const BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) const {
        return instance.Send(ICM_DECOMPRESS_GET_FORMAT, Arg(input), Arg(output));
    }
};

TEST_F(ProposedFormat, SizeQueryAndBadInput) {
    const BITMAPINFOHEADER yuy2 = Yuy2(320, 240);
    const BITMAPINFOHEADER i420 = I420(320, 240);
    const BITMAPINFOHEADER yv12 = Header(FourccYv12, 320, 240, 12);
    // Success here is the byte count 40, not ICERR_OK, so a caller cannot test this reply against
    // ICERR_OK.
    EXPECT_EQ(Propose(&yuy2, nullptr), 40);
    EXPECT_EQ(Propose(&i420, nullptr), 40);
    EXPECT_EQ(Propose(&yv12, nullptr), ICERR_BADFORMAT);
    EXPECT_EQ(Propose(nullptr, nullptr), ICERR_BADFORMAT);

    BITMAPINFOHEADER output;
    // The 0xAB pattern makes any write visible. A refused proposal must leave all 40 bytes as they
    // were.
    std::memset(&output, 0xAB, sizeof(output));
    const BITMAPINFOHEADER before = output;
    EXPECT_EQ(Propose(&yv12, &output), ICERR_BADFORMAT);
    EXPECT_EQ(std::memcmp(&output, &before, sizeof(output)), 0);
}

TEST_F(ProposedFormat, SameSizeRgb24PlainHeader) {
    struct Case {
        DWORD layout;
        LONG width;
        LONG height;
        DWORD sizeImage;
    };
    // Sizes follow from padded rows: 322 pixels take 966 bytes, padded to 968, and 968 * 240 =
    // 232320. For 854 pixels, 2562 becomes 2564, and 2564 * 480 = 1230720. The sign of the height
    // does not affect the size.
    const Case cases[] = {
        {FourccYuy2, 320, 240, 230400},   {FourccYuy2, 320, -240, 230400}, {FourccI420, 320, 240, 230400},
        {FourccI420, 320, -240, 230400},
        // Bitmap rows padded to 4 bytes.
        {FourccYuy2, 322, 240, 232320},   {FourccI420, 854, -480, 1230720}, {FourccYuy2, 2, 3, 24},
        // The product of the three wraps 32 bits; the size itself does not.
        {FourccYuy2, 65536, 10000, 1966080000u}, {FourccYuy2, 65536, 10922, 2147352576u},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = Header(c.layout, c.width, c.height, 16);
        // These fields get distinctive values to show which ones carry over. The resolutions, even
        // a negative one, and the plane count are copied; the image size is computed afresh and
        // the colour counts become 0.
        input.biSizeImage = 99;
        input.biXPelsPerMeter = 2835;
        input.biYPelsPerMeter = -7;
        input.biClrUsed = 5;
        input.biClrImportant = 6;
        input.biPlanes = 2;
        BITMAPINFOHEADER output;
        // Prefilling means that a field the driver forgot to set would show up as 0xAB bytes and
        // not as a plausible zero.
        std::memset(&output, 0xAB, sizeof(output));
        ASSERT_EQ(Propose(&input, &output), ICERR_OK) << c.width << "x" << c.height;
        EXPECT_EQ(output.biSize, 40u);
        EXPECT_EQ(output.biWidth, c.width);
        EXPECT_EQ(output.biHeight, c.height);
        EXPECT_EQ(output.biPlanes, 2);
        EXPECT_EQ(output.biBitCount, 24);
        EXPECT_EQ(output.biCompression, BI_RGB);
        EXPECT_EQ(output.biSizeImage, c.sizeImage) << c.width << "x" << c.height;
        EXPECT_EQ(output.biXPelsPerMeter, 2835);
        EXPECT_EQ(output.biYPelsPerMeter, -7);
        // A 24-bit bitmap has no colour table.
        EXPECT_EQ(output.biClrUsed, 0u);
        EXPECT_EQ(output.biClrImportant, 0u);
    }
}

// No proposal, and no size for one, for a frame no converter serves or an
// image whose 24-bit byte count does not fit.
TEST_F(ProposedFormat, UnservedOrOversizedImageGetsNoProposal) {
    // Refusal is judged for the 24-bit image that would be proposed. So 65536x10923 gets no
    // proposal, although the query accepts that input alone because its 16-bit image fits. An
    // INT_MIN height is included because its magnitude does not fit a LONG.
    struct Case {
        DWORD layout;
        LONG width;
        LONG height;
    };
    // 2 x 300000000 packed would be 1.8e9 bytes, padded to 8 a row 2.4e9.
    const Case cases[] = {
        {FourccYuy2, 65536, 10923}, {FourccYuy2, 65536, -10923}, {FourccYuy2, INT_MAX, INT_MAX},
        {FourccYuy2, INT_MIN, INT_MIN}, {FourccYuy2, INT_MIN, 1}, {FourccYuy2, 2, 300000000},
        {FourccYuy2, 321, 240},     {FourccYuy2, 1, 1},          {FourccYuy2, 0, 4},
        {FourccYuy2, -64, 48},      {FourccYuy2, 64, 0},         {FourccI420, 64, 3},
        {FourccI420, 63, 4},        {FourccI420, 32762, 2},      {FourccI420, 2, 32768},
    };
    for (const Case& c : cases) {
        const BITMAPINFOHEADER input = Header(c.layout, c.width, c.height, 16);
        BITMAPINFOHEADER output;
        std::memset(&output, 0xAB, sizeof(output));
        const BITMAPINFOHEADER before = output;
        // The size question must fail as well, or a caller would allocate a header for a proposal
        // that never comes.
        EXPECT_EQ(Propose(&input, nullptr), ICERR_BADFORMAT) << c.width << "x" << c.height;
        EXPECT_EQ(Propose(&input, &output), ICERR_BADFORMAT) << c.width << "x" << c.height;
        EXPECT_EQ(std::memcmp(&output, &before, sizeof(output)), 0);
    }
}

// Whatever the input header's version and colour table, the proposal is a
// plain header that the query and the begin accept as it stands, into
// which a frame converts.
TEST_F(ProposedFormat, EveryProposalIsAccepted) {
    // The colour counts are extreme on purpose. At 4 bytes an entry, 0x3FFFFFFF colours take
    // 4294967292 bytes, and adding a 40-byte header would pass 32 bits. The proposed size must
    // stay 40 regardless.
    struct Case {
        DWORD layout;
        DWORD biSize;
        DWORD clrUsed;
        LONG width;
        LONG height;
    };
    const Case cases[] = {
        {FourccYuy2, 40, 0, 320, 240},           {FourccYuy2, 44, 0, 322, 2},
        {FourccYuy2, 108, 0, 64, 48},            {FourccI420, 124, 0, 854, 480},
        {FourccYuy2, 40, 0x3FFFFFFF, 64, 48},    {FourccI420, 124, 0xFFFFFFFF, 8, 2},
        {FourccYuy2, 124, 256, 2, 1},
    };
    // Each case walks the full sequence a caller would use: ask the size, take the proposal,
    // query, begin, convert, end. The steps that later ones depend on use ASSERT, which stops the
    // test at the first failure.
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = c.layout == FourccI420 ? I420(c.width, c.height) : Yuy2(c.width, c.height);
        // The header claims up to 124 bytes while the variable behind it holds just the 40-byte
        // record, so nothing here backs a read beyond that.
        input.biSize = c.biSize;
        input.biClrUsed = c.clrUsed;
        input.biClrImportant = c.clrUsed;
        BITMAPINFOHEADER proposal{};
        ASSERT_EQ(Propose(&input, nullptr), 40) << c.biSize;
        ASSERT_EQ(Propose(&input, &proposal), ICERR_OK) << c.biSize;
        EXPECT_EQ(instance.Query(&input, &proposal), ICERR_OK) << c.biSize << " " << c.clrUsed;
        ASSERT_EQ(instance.Begin(&input, &proposal), ICERR_OK) << c.biSize << " " << c.clrUsed;
        const std::vector<std::uint8_t> source(input.biSizeImage, 0x80);
        // The buffer is sized by the proposal's own biSizeImage, which ties that number to what
        // the converter writes. A size too small would show as a touched tail, and the check on
        // the first byte shows that the picture was written from its start.
        GuardedOutput picture(proposal.biSizeImage);
        EXPECT_EQ(instance.Frame(&input, source.data(), &proposal, picture.data()), ICERR_OK) << c.biSize;
        EXPECT_TRUE(picture.TailUntouched()) << c.biSize;
        EXPECT_EQ(picture.FirstWrittenFrom(0), 0) << c.biSize;
        // The instance is shared by the cases, so the sequence has to end before the next case
        // begins its own.
        EXPECT_EQ(instance.End(), ICERR_OK);
    }
}

}  // namespace
}  // namespace driver_test
