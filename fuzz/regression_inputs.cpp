#include "fuzz/regression_inputs.h"

#include <cstdint>
#include <initializer_list>

#include "converters/conversion_table.h"
#include "fuzz/message_session.h"
#include "platform/win_types.h"
#include "tests/bitmap_headers.h"

namespace fuzz {

namespace {

// Builds an input in the operation format, readably.
class InputBuilder {
public:
    explicit InputBuilder(std::uint8_t settings) { bytes_.push_back(settings); }

    InputBuilder& Op(Operation operation, int slot = 0, int variant = 0) {
        bytes_.push_back(static_cast<std::uint8_t>(static_cast<int>(operation) | slot << 4 | variant << 6));
        return *this;
    }
    InputBuilder& Bytes(std::initializer_list<std::uint8_t> values) {
        bytes_.insert(bytes_.end(), values);
        return *this;
    }
    InputBuilder& U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    InputBuilder& Header(int index, const BITMAPINFOHEADER& header) {
        Op(Operation::SetHeader).Bytes({static_cast<std::uint8_t>(index)});
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&header);
        bytes_.insert(bytes_.end(), raw, raw + sizeof(header));
        return *this;
    }
    InputBuilder& OpenVideo(int slot) { return Op(Operation::Open, slot).Bytes({0}).U32(ICTYPE_VIDEO).U32(zodazi::FourccYuy2); }

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A frame on an idle instance whose I420 header, of about 2^62 pixels of
// either sign, claims a 1-byte source.
std::vector<std::uint8_t> ShortI420Frame(std::int32_t width) {
    BITMAPINFOHEADER header = driver_test::Header(zodazi::FourccI420, width, INT32_MIN, 12);
    header.biSizeImage = 1;
    return InputBuilder(0)
        .Header(0, header)
        .Header(1, driver_test::Rgb(16, -4, 24))
        .OpenVideo(0)
        .Op(Operation::Frame)
        .Bytes({0, 1, 0})
        .U32(0)
        .Op(Operation::Close)
        .Take();
}

}  // namespace

const std::vector<RegressionInput>& RegressionInputs() {
    static const std::vector<RegressionInput> inputs = {
        // The check that an I420 source is as long as its frame once formed
        // width x height x 3 in 64 bits, which such a header overflows.
        {"I420 frame of 2^62 pixels claiming one byte", ShortI420Frame(INT32_MAX)},
        {"I420 frame of -2^62 pixels claiming one byte", ShortI420Frame(-INT32_MAX)},
        // The conversion lock, first taken by an I420 to RGB24 frame, is
        // deleted during static destruction; the native critical-section
        // fake once kept its registry in a static that was gone by then.
        {"conversion lock deleted at exit", InputBuilder(0)
                                                 .Header(0, driver_test::I420(16, 4))
                                                 .Header(1, driver_test::Rgb(16, -4, 24))
                                                 .OpenVideo(0)
                                                 .Op(Operation::Begin)
                                                 .Bytes({0, 1})
                                                 .Op(Operation::Frame)
                                                 .Bytes({0, 1, 0})
                                                 .U32(0)
                                                 .Op(Operation::Close)
                                                 .Take()},
    };
    return inputs;
}

}  // namespace fuzz
