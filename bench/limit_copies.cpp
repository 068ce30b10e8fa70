/*
 * Two bulk copies that compute nothing. One hands the whole job to the processor's string move.
 * The other runs in three parts: a memcpy up to the destination's first line boundary, whole
 * 128-byte steps of non-temporal stores, and a memcpy for what is left. The store width is chosen
 * from a flag set during static initialization.
 */
#include "bench/limit_copies.h"

#include <immintrin.h>

#include <cstring>

namespace zodazi_bench {

namespace {

// Four registers a step, so that each step fills whole lines in order.
constexpr std::size_t LineBytes = 64;
constexpr std::size_t StepBytes = 128;

// The bytes before the first line boundary of the destination, and how many
// whole steps follow it.
struct Split {
    std::size_t head;
    std::size_t steps;
};

// For 300 bytes to a destination 16 past a line, head is 48 and steps is (300 - 48) / 128 = 1,
// leaving 124 for the tail. With 150 bytes no step fits after the head, so the head takes them
// all.
Split SplitOf(const std::uint8_t* destination, std::size_t bytes) {
    const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(destination) % LineBytes;
    const std::size_t head = misaligned == 0 ? 0 : LineBytes - misaligned;
    if (bytes < head + StepBytes) return {bytes, 0};
    return {head, (bytes - head) / StepBytes};
}

__attribute__((target("avx2"))) void StreamedBodyAvx2(const std::uint8_t* from, std::uint8_t* to, std::size_t steps) {
    for (std::size_t i = 0; i < steps; ++i, from += StepBytes, to += StepBytes) {
        const __m256i* in = reinterpret_cast<const __m256i*>(from);
        __m256i* out = reinterpret_cast<__m256i*>(to);
        const __m256i a = _mm256_loadu_si256(in), b = _mm256_loadu_si256(in + 1);
        const __m256i c = _mm256_loadu_si256(in + 2), d = _mm256_loadu_si256(in + 3);
        // Streaming stores fault on an address that is not 32-byte aligned; the head copy puts
        // `to` on a line, and 128-byte steps keep it there. The source may have any alignment,
        // hence the unaligned loads.
        _mm256_stream_si256(out, a);
        _mm256_stream_si256(out + 1, b);
        _mm256_stream_si256(out + 2, c);
        _mm256_stream_si256(out + 3, d);
    }
    // Streaming stores are weakly ordered: the fence puts them before any store that follows.
    _mm_sfence();
}

__attribute__((target("sse2"))) void StreamedBodySse2(const std::uint8_t* from, std::uint8_t* to, std::size_t steps) {
    for (std::size_t i = 0; i < steps; ++i, from += StepBytes, to += StepBytes) {
        const __m128i* in = reinterpret_cast<const __m128i*>(from);
        __m128i* out = reinterpret_cast<__m128i*>(to);
        for (int r = 0; r < 8; ++r) _mm_stream_si128(out + r, _mm_loadu_si128(in + r));
    }
    _mm_sfence();
}

// Before main: the processor's features are read first.
bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool HasAvx2 = DetectAvx2();

}  // namespace

void StringMoveCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes) {
    // The instruction advances both pointers and counts bytes down to zero, so all three operands
    // are read and written.
    __asm__ volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(bytes) : : "memory");
}

void StreamedCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes) {
    const Split split = SplitOf(destination, bytes);
    std::memcpy(destination, source, split.head);
    const std::size_t body = split.steps * StepBytes;
    if (split.steps != 0) {
        if (HasAvx2) {
            StreamedBodyAvx2(source + split.head, destination + split.head, split.steps);
        } else {
            StreamedBodySse2(source + split.head, destination + split.head, split.steps);
        }
    }
    const std::size_t done = split.head + body;
    std::memcpy(destination + done, source + done, bytes - done);
}

}  // namespace zodazi_bench
