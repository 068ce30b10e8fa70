/*
 * Walks the compression manager's video drivers by index and turns each ICINFO into narrow text.
 * The listing and the zodazi test both take a driver's description from DescriptionOf, which needs
 * an open handle. Handles passed in stay the caller's to close; the listing closes those it opens.
 */
#include "check/installed_decompressors.h"

#include "client/client_formats.h"
#include "zodazi_release.h"

namespace check {

namespace {

template <std::size_t N>
std::string Narrow(const WCHAR (&text)[N]) {
    // Four bytes for each UTF-16 unit; the length of -1 has the terminator converted too, so a
    // positive count means a terminated string.
    char narrow[4 * N];
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return bytes > 0 ? std::string(narrow) : std::string();
}

}  // namespace

std::vector<Decompressor> InstalledDecompressors() {
    std::vector<Decompressor> found;
    ICINFO info = {};
    info.dwSize = sizeof info;
    for (DWORD i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) {
        Decompressor decompressor;
        decompressor.handler = client::FourccText(info.fccType) + "." + client::FourccText(info.fccHandler);
        decompressor.driver = Narrow(info.szDriver);
        // A driver that fails to open is still listed, with its description empty.
        if (HIC codec = ICOpen(info.fccType, info.fccHandler, ICMODE_QUERY)) {
            decompressor.description = DescriptionOf(codec);
            ICClose(codec);
        }
        found.push_back(decompressor);
        // Cleared so that nothing of one driver's entry carries over into the next.
        info = {};
        info.dwSize = sizeof info;
    }
    return found;
}

std::string DescriptionOf(HIC codec) {
    ICINFO info = {};
    info.dwSize = sizeof info;
    if (ICGetInfo(codec, &info, sizeof info) == 0) return std::string();
    return Narrow(info.szDescription);
}

std::string NameOf(HIC codec) {
    ICINFO info = {};
    info.dwSize = sizeof info;
    if (ICGetInfo(codec, &info, sizeof info) == 0) return "a decompressor that does not describe itself";
    const std::string driver = Narrow(info.szDriver);
    return Narrow(info.szDescription) + (driver.empty() ? "" : " (" + driver + ")");
}

bool IsZodazi(HIC codec) { return DescriptionOf(codec) == ZODAZI_DESCRIPTION; }

std::string WhatUninstallingGivesBack(const setup::InputRegistration& registration) {
    // Tested first: without a record, an empty `replaced` does not prove that no decoder was
    // there.
    if (!registration.known)
        return std::string("    uninstalling zodazi: what it replaced for ") + registration.input +
               " is not known (no record)";
    if (registration.replaced) return "    uninstalling zodazi gives back " + setup::NameOf(*registration.replaced);
    return std::string("    uninstalling zodazi leaves no ") + registration.input +
           " decoder: none was registered before it";
}

}  // namespace check
