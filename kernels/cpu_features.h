#pragma once

#include "kernels/kernel_table.h"

namespace zodazi {

// The highest variant level this processor and operating system can run.
CpuLevel DetectCpuLevel();

}  // namespace zodazi
