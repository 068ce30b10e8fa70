// Registers the driver with the compression manager, as "vidc.YUY2".
#pragma once

#include <string>

namespace winetest {

// The value persists in the prefix and lands in the calling program's own
// registry view. Every program that needs the driver calls this first and
// none removes it, so that programs of both arches, run in any order, find
// the driver; writing the same value again changes nothing.
bool RegisterDriver(const std::string& dllPath);

}  // namespace winetest
