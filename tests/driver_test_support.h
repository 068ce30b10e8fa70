// Headers, instances and guarded buffers shared by the driver tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "driver/decoder_instance.h"
#include "driver/driver_proc.h"
#include "converters/conversion_table.h"
#include "platform/fakes.h"
#include "tests/bitmap_headers.h"
#include "tests/yuv_reference.h"

namespace driver_test {

using zodazi::FourccI420;
using zodazi::FourccYuy2;

constexpr DWORD FourccYv12 = 0x32315659;
constexpr DWORD FourccUpperVidc = 0x43444956;

// ICDECOMPRESS_HURRYUP | ICDECOMPRESS_PREROLL | ICDECOMPRESS_NOTKEYFRAME.
constexpr DWORD EveryFrameFlag = 0x80000000u | 0x20000000u | 0x08000000u;

// What DefDriverProc answers in these tests, so that a routed call is told
// apart from one the driver answered.
constexpr LRESULT DefDriverAnswer = 0x5A5A;

inline LPARAM Arg(const void* pointer) { return reinterpret_cast<LPARAM>(pointer); }

// The settings the library opens instances with on this processor, the
// adapter quirk clear unless asked for.
inline zodazi::InstanceSettings LibrarySettings(bool adapterQuirk = false) {
    return {zodazi::DetectedCpuLevel(), adapterQuirk};
}

// An instance opened with its settings and closed through DriverProc when
// the test ends; every message goes through DriverProc.
class OpenInstance {
public:
    explicit OpenInstance(const zodazi::InstanceSettings& settings = LibrarySettings()) {
        ICOPEN open{};
        open.dwSize = sizeof(open);
        open.fccType = ICTYPE_VIDEO;
        open.fccHandler = FourccYuy2;
        id_ = reinterpret_cast<DWORD_PTR>(zodazi::DecoderInstance::Open(&open, settings));
    }
    ~OpenInstance() {
        if (id_) DriverProc(id_, nullptr, DRV_CLOSE, 0, 0);
    }
    OpenInstance(const OpenInstance&) = delete;
    OpenInstance& operator=(const OpenInstance&) = delete;

    DWORD_PTR id() const { return id_; }

    LRESULT Send(UINT message, LPARAM lParam1 = 0, LPARAM lParam2 = 0) const {
        return DriverProc(id_, nullptr, message, lParam1, lParam2);
    }
    LRESULT Query(const BITMAPINFOHEADER* input, const BITMAPINFOHEADER* output) const {
        return Send(ICM_DECOMPRESS_QUERY, Arg(input), Arg(output));
    }
    LRESULT Begin(const BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) const {
        return Send(ICM_DECOMPRESS_BEGIN, Arg(input), Arg(output));
    }
    LRESULT Frame(const BITMAPINFOHEADER* input, const void* inputBits, BITMAPINFOHEADER* output,
                  void* outputBits) const {
        ICDECOMPRESS frame{};
        frame.lpbiInput = const_cast<BITMAPINFOHEADER*>(input);
        frame.lpInput = const_cast<void*>(inputBits);
        frame.lpbiOutput = output;
        frame.lpOutput = outputBits;
        return Send(ICM_DECOMPRESS, Arg(&frame), sizeof(frame));
    }
    LRESULT End() const { return Send(ICM_DECOMPRESS_END); }
    // The state as an end tells it, leaving the instance idle: whether a
    // sequence was running.
    bool WasActive() const { return End() == ICERR_OK; }

private:
    DWORD_PTR id_ = 0;
};

// An EX record with whole-image rectangles.
inline ICDECOMPRESSEX ExRecord(BITMAPINFOHEADER* input, const void* inputBits, BITMAPINFOHEADER* output,
                               void* outputBits) {
    ICDECOMPRESSEX record{};
    record.lpbiSrc = input;
    record.lpSrc = const_cast<void*>(inputBits);
    record.lpbiDst = output;
    record.lpDst = outputBits;
    record.dxSrc = record.dySrc = record.dxDst = record.dyDst = -1;
    return record;
}

// A destination buffer with a canary tail; everything starts as the canary,
// so both the frame's bytes and the tail can be checked after a conversion.
class GuardedOutput {
public:
    static constexpr std::uint8_t Canary = 0xC5;
    static constexpr std::size_t TailBytes = 64;

    explicit GuardedOutput(std::size_t frameBytes) : frameBytes_(frameBytes), bytes_(frameBytes + TailBytes, Canary) {}

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }

    // The first byte from `from` on that differs from the canary, or -1.
    long FirstWrittenFrom(std::size_t from) const {
        for (std::size_t i = from; i < bytes_.size(); ++i)
            if (bytes_[i] != Canary) return static_cast<long>(i);
        return -1;
    }
    bool Untouched() const { return FirstWrittenFrom(0) == -1; }
    bool TailUntouched() const { return FirstWrittenFrom(frameBytes_) == -1; }

private:
    std::size_t frameBytes_;
    std::vector<std::uint8_t> bytes_;
};

// A frame of `layout` whose row r has luma rowLuma[r % rowLuma.size()],
// neutral chroma.
inline std::vector<std::uint8_t> SourceFrame(zodazi::InputLayout layout, int width, int height,
                                             std::vector<std::uint8_t> rowLuma) {
    return reference::FrameOf(layout, width, height, [&](int, int row) {
        return reference::Yuv{rowLuma[static_cast<std::size_t>(row) % rowLuma.size()], 128, 128};
    });
}

inline std::vector<std::uint8_t> Yuy2Frame(int width, int height, std::vector<std::uint8_t> rowLuma) {
    return SourceFrame(zodazi::InputLayout::Yuy2, width, height, rowLuma);
}

inline std::vector<std::uint8_t> I420Frame(int width, int height, std::vector<std::uint8_t> rowLuma) {
    return SourceFrame(zodazi::InputLayout::I420, width, height, rowLuma);
}

// Resets the DefDriverProc fake before each test.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes::ResetDriverFakes();
        fakes::SetDefDriverProcAnswer(DefDriverAnswer);
    }
    void TearDown() override { fakes::ResetDriverFakes(); }
};

}  // namespace driver_test
