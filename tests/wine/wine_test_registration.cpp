/*
 * Installs the driver by its path as a video compressor for the YUY2 code; a host path is
 * converted to Windows form first.
 */
#include "converters/conversion_table.h"
#include "tests/wine/wine_test_registration.h"

#include "platform/win_types.h"
#include "tests/wine/wine_test_files.h"

namespace winetest {

bool RegisterDriver(const std::string& dllPath) {
    const std::string windowsPath = WindowsPath(dllPath);
    return ICInstall(ICTYPE_VIDEO, zodazi::FourccYuy2, reinterpret_cast<LPARAM>(windowsPath.c_str()),
                     nullptr, ICINSTALL_DRIVER) == TRUE;
}

}  // namespace winetest
