#include "host/adapter_probe.h"

namespace zodazi {

std::int32_t AdapterQuirkFlag = 0;

}  // namespace zodazi
