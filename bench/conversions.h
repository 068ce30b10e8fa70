// Our conversions as the benchmark names and drives them: the catalogue's
// converters of each orientation and the headers that make the driver choose
// them.
#pragma once

#include <cstdint>
#include <vector>

#include "converters/conversion_table.h"
#include "converters/frame_converter.h"
#include "kernels/kernel_table.h"
#include "platform/win_types.h"

namespace zodazi_bench {

using zodazi::InputLayout;
using zodazi::OutputLayout;

enum class Orientation { BottomUp, TopDown };

struct Conversion {
    const char* name;
    InputLayout input;
    OutputLayout output;
    WORD bitCount;
    DWORD compression;
    zodazi::FrameConverter bottomUp;
    zodazi::FrameConverter topDown;
    // The YUY2 copy: one converter for both orientations, measured against
    // memcpy and no peer.
    bool copy;
    // Its working record is written under the conversion lock.
    bool processWideState;
};

const std::vector<Conversion>& Conversions();

// The conversion of that name; throws if there is none.
const Conversion& ConversionNamed(const char* name);

// The orientations worth timing: both, or one where the output is the same.
std::vector<Orientation> OrientationsOf(const Conversion& conversion);

const char* OrientationName(Orientation orientation);
zodazi::FrameConverter ConverterFor(const Conversion& conversion, Orientation orientation);

const char* LevelName(zodazi::CpuLevel level);

// Whole frames, the output's in bitmap rows.
std::size_t InputFrameBytes(InputLayout input, int width, int height);
std::size_t OutputFrameBytes(OutputLayout output, int width, int height);
// The 4-byte blue, green, red, alpha pixels of the peers' intermediate, the
// widest any route writes.
std::size_t BgraFrameBytes(int width, int height);

}  // namespace zodazi_bench
