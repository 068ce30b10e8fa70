// The video decompressors the compression manager knows for this program's
// architecture, and telling zodazi from the others.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"
#include "setup/replaced_decoders.h"

namespace check {

struct Decompressor {
    std::string handler;      // "vidc.YUY2"
    std::string driver;       // what the registry names: "zodazi.dll"
    std::string description;  // its own ICINFO's, empty when it does not open
};

// In the compression manager's order.
std::vector<Decompressor> InstalledDecompressors();

// ICGetInfo's description of an open decompressor.
std::string DescriptionOf(HIC codec);

// "Description (driver.dll)", from ICGetInfo.
std::string NameOf(HIC codec);

// Whether the open decompressor describes itself as zodazi does.
bool IsZodazi(HIC codec);

// The line on what uninstalling zodazi gives back where it holds the input:
// the decoder its record names, none, or that what it replaced is not known
// (the record is missing or damaged).
std::string WhatUninstallingGivesBack(const setup::InputRegistration& registration);

}  // namespace check
