// The display-adapter probe run once when the library attaches to a process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodazi {

// 1 when a listed display adapter is present on a platform outside the NT
// family: 16-bit BI_BITFIELDS output from YUY2 is then written as 5-5-5.
// Written only while the library attaches, read without a lock afterwards.
extern std::int32_t AdapterQuirkFlag;

// True when the platform's version query reports the NT family; a failed
// query reads as a platform outside it.
bool IsNtPlatform();

// Sets AdapterQuirkFlag: 0, then 1 if the platform is outside the NT family
// and a present display adapter is the listed one.
void ProbeDisplayAdapters();

// Whether a hardware-ID list names the listed adapter: its first entry,
// which ends at the first zero byte or after `length` bytes, contains
// "pci\ven_1002&dev_475a" in any letter case. Reads nothing past `length`.
bool IsListedAdapter(const std::uint8_t* hardwareIds, std::size_t length);

}  // namespace zodazi
