// The driver's one export as a loader finds it: by name and by ordinal 1, at
// the same address, callable with the installable-driver signature.
#include <cstdio>

#include "platform/win_types.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"

namespace {

typedef LRESULT(WINAPI* DriverProcFn)(DWORD_PTR, HDRVR, UINT, LPARAM, LPARAM);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: client_exports_test <zodazi.dll>\n");
        return 2;
    }
    HMODULE module = LoadLibraryA(winetest::WindowsPath(argv[1]).c_str());
    WT_CHECK(module != nullptr);
    if (!module) return winetest::Finish("client_exports_test");

    const FARPROC byName = GetProcAddress(module, "DriverProc");
    WT_CHECK(byName != nullptr);
    WT_CHECK(byName == GetProcAddress(module, MAKEINTRESOURCEA(1)));
    WT_CHECK(GetProcAddress(module, MAKEINTRESOURCEA(2)) == nullptr);
    // The 32-bit stdcall decoration must not leak into the exported name.
    WT_CHECK(GetProcAddress(module, "DriverProc@20") == nullptr);
    WT_CHECK(GetProcAddress(module, "_DriverProc@20") == nullptr);

    if (byName) {
        const DriverProcFn driverProc = reinterpret_cast<DriverProcFn>(reinterpret_cast<void*>(byName));
        WT_CHECK_EQ(driverProc(0, nullptr, DRV_LOAD, 0, 0), 1);
        // An open without an ICOPEN record answers all ones of pointer width.
        WT_CHECK(static_cast<DWORD_PTR>(driverProc(0, nullptr, DRV_OPEN, 0, 0)) == ~static_cast<DWORD_PTR>(0));
        WT_CHECK_EQ(driverProc(~static_cast<DWORD_PTR>(0), nullptr, DRV_CLOSE, 0, 0), 1);
        WT_CHECK_EQ(driverProc(0, nullptr, DRV_FREE, 0, 0), 1);
    }
    WT_CHECK(FreeLibrary(module));
    return winetest::Finish("client_exports_test");
}
