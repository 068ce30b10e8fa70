// Paths and files for the Windows test programs. ctest hands them the host's
// paths; Wine's drive Z: is the host's root.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winetest {

// "/a/b.dll" becomes "Z:\a\b.dll"; a path that is already a Windows one is
// kept.
std::string WindowsPath(const std::string& path);

// The whole file, or an empty vector when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace winetest
