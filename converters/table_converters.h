// The frame converter behind each row of the conversion table.
#pragma once

#include "converters/conversion_table.h"
#include "converters/frame_converter.h"

namespace zodazi {

// `conversion` is a row of Conversions.
FrameConverter ConverterOf(const Conversion& conversion);

}  // namespace zodazi
