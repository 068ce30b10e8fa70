// The parts of the compression-manager test program; each reports through
// the checks of wine_test_check.h.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace winetest {

// Registration, ICOpen, ICGetInfo, ICInfo enumeration and ICLocate.
void CheckManager(const std::string& dllPath);

// ICDecompressQuery, ICDecompressExQuery and ICDecompressGetFormat answers.
void CheckNegotiation(HIC decoder);

// Begin, frames and end, plain and Ex, for every output the driver serves.
void CheckSequences(HIC decoder);

}  // namespace winetest
