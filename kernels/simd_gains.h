// The colour model's factors in the form the SIMD rows multiply by, derived
// from its constants at compile time.
//
// Every input byte enters its 16-bit lane as the high byte (value << 8).
// Then each term (x * gain) >> shift is one unsigned high multiply by
// gain << (8 - shift): the product carries the shift already, so no shift
// follows it. Each fold is proved for every byte rather than trusted.
#pragma once

#include "kernels/colour_model.h"

namespace zodazi {
namespace simd {
namespace {

constexpr int HighHalfGain(FixedTerm term) { return term.gain << (8 - term.shift); }

constexpr bool HighMultiplyMatches(FixedTerm term) {
    const unsigned folded = static_cast<unsigned>(HighHalfGain(term));
    if (folded > 0xFFFF) return false;
    for (unsigned x = 0; x < 256; ++x) {
        if (((x << 8) * folded) >> 16 != (x * static_cast<unsigned>(term.gain)) >> term.shift) return false;
    }
    return true;
}

constexpr short LumaGainHigh = HighHalfGain(colour::Luma);
constexpr short BlueFromUHigh = HighHalfGain(colour::BlueFromU);
constexpr short RedFromVHigh = HighHalfGain(colour::RedFromV);
constexpr short GreenFromUHigh = HighHalfGain(colour::GreenFromU);
constexpr short GreenFromVHigh = HighHalfGain(colour::GreenFromV);
static_assert(HighMultiplyMatches(colour::Luma), "luma gain fold");
static_assert(HighMultiplyMatches(colour::BlueFromU), "blue from Cb fold");
static_assert(HighMultiplyMatches(colour::RedFromV), "red from Cr fold");
static_assert(HighMultiplyMatches(colour::GreenFromU), "green from Cb fold");
static_assert(HighMultiplyMatches(colour::GreenFromV), "green from Cr fold");
// The YUY2 form of red folds to the same factor, so one serves both inputs.
static_assert(HighHalfGain(colour::RedFromVYuy2) == RedFromVHigh, "red forms fold alike");

}  // namespace
}  // namespace simd
}  // namespace zodazi
