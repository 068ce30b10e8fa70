// The driver as a compression-manager client sees it, one part of the checks
// per run: client_compression_test <zodazi.dll> <manager|negotiation|sequences>
#include <cstdio>
#include <cstring>

#include "converters/conversion_table.h"
#include "tests/wine/client_sections.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_registration.h"

int main(int argc, char** argv) {
    const char* program = "client_compression_test";
    if (argc != 3) {
        std::printf("usage: %s <zodazi.dll> <manager|negotiation|sequences>\n", program);
        return 2;
    }
    const std::string part = argv[2];
    // The part name is checked before registration, so a misspelt one ends with exit code 2 and
    // the driver is never registered.
    if (part != "manager" && part != "negotiation" && part != "sequences") {
        std::printf("%s: no part named %s\n", program, argv[2]);
        return 2;
    }
    winetest::SetCase("registration");
    WT_CHECK(winetest::RegisterDriver(argv[1]));
    // This part gets the DLL's path and returns before the open below; the other two work on one
    // decoder handle opened here.
    if (part == "manager") {
        winetest::CheckManager(argv[1]);
        return winetest::Finish(program);
    }

    HIC decoder = ICOpen(ICTYPE_VIDEO, zodazi::FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(decoder != nullptr);
    if (decoder) {
        if (part == "negotiation")
            winetest::CheckNegotiation(decoder);
        else
            winetest::CheckSequences(decoder);
        // The chosen section must leave the handle open, since it is closed here and the answer
        // counts as a check.
        WT_CHECK_EQ(ICClose(decoder), ICERR_OK);
    }
    return winetest::Finish(program);
}
