/*
 * Turns host paths into Wine's drive Z: form, and reads files through that same conversion.
 */
#include "tests/wine/wine_test_files.h"

#include <fstream>
#include <iterator>

namespace winetest {

std::string WindowsPath(const std::string& path) {
    // An empty path is returned before its first character is examined.
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(WindowsPath(path), std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace winetest
