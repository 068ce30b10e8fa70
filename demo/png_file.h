// Writes a decoded frame, a device-independent bitmap in any RGB layout the
// driver writes, as a PNG file upright in 8-bit RGB.
#pragma once

#include <cstdint>
#include <string>

#include "client/client_formats.h"

namespace play {

// False when the format is no RGB layout or the file (a UTF-8 path) cannot
// be written.
bool WritePng(const std::string& path, const client::OutputFormat& format, const std::uint8_t* bits);

}  // namespace play
