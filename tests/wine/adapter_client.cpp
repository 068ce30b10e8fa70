// Opens the driver through the compression manager and converts one studio
// white YUY2 frame to 16-bit BI_BITFIELDS output that asks for 5-6-5, then
// checks which layout came back: the driver writes 5-5-5 instead when its
// probe found the listed display adapter at load.
// Usage: adapter_client.exe <driver path> 565|555
#include <windows.h>
#include <vfw.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr LONG Width = 8;
constexpr LONG Height = 2;
// The driver's answer for white (blue, green, red FE FF FE) in each layout.
constexpr WORD White565 = 0xFFFF;
constexpr WORD White555 = 0x7FFF;
constexpr WORD Canary = 0xA5A5;

struct BitfieldsHeader {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

int Fail(const char* what) {
    std::printf("adapter_client: FAIL: %s\n", what);
    return 1;
}

int Convert(const char* driverPath, WORD expected) {
    const DWORD yuy2 = mmioFOURCC('Y', 'U', 'Y', '2');
    if (!ICInstall(ICTYPE_VIDEO, yuy2, reinterpret_cast<LPARAM>(driverPath), nullptr, ICINSTALL_DRIVER))
        return Fail("ICInstall");
    HIC codec = ICOpen(ICTYPE_VIDEO, yuy2, ICMODE_DECOMPRESS);
    if (!codec) return Fail("ICOpen");

    BITMAPINFOHEADER input = {};
    input.biSize = sizeof(input);
    input.biWidth = Width;
    input.biHeight = Height;
    input.biPlanes = 1;
    input.biBitCount = 16;
    input.biCompression = yuy2;
    input.biSizeImage = Width * Height * 2;
    BitfieldsHeader output = {input, {0xF800, 0x07E0, 0x001F}};
    output.header.biCompression = BI_BITFIELDS;
    BITMAPINFO* outputInfo = reinterpret_cast<BITMAPINFO*>(&output);
    BITMAPINFO* inputInfo = reinterpret_cast<BITMAPINFO*>(&input);

    std::vector<BYTE> source(Width * Height * 2);
    for (size_t i = 0; i < source.size(); i += 2) {
        source[i] = 235;
        source[i + 1] = 128;
    }
    std::vector<WORD> decoded(Width * Height + 2, Canary);
    if (ICDecompressBegin(codec, inputInfo, outputInfo) != ICERR_OK) return Fail("ICDecompressBegin");
    if (ICDecompress(codec, 0, &input, source.data(), &output.header, decoded.data()) != ICERR_OK)
        return Fail("ICDecompress");
    ICDecompressEnd(codec);
    ICClose(codec);
    ICRemove(ICTYPE_VIDEO, yuy2, 0);

    for (LONG i = Width * Height; i < Width * Height + 2; ++i)
        if (decoded[i] != Canary) return Fail("wrote past the frame");
    for (LONG i = 0; i < Width * Height; ++i) {
        if (decoded[i] != expected) {
            std::printf("adapter_client: pixel %ld is %04X, expected %04X\n", static_cast<long>(i), decoded[i],
                        expected);
            return Fail(decoded[i] == White555 ? "got 5-5-5" : decoded[i] == White565 ? "got 5-6-5" : "got neither");
        }
    }
    std::printf("adapter_client: 16-bit bitfields output is %s\n", expected == White555 ? "5-5-5" : "5-6-5");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "565") != 0 && std::strcmp(argv[2], "555") != 0)) {
        std::printf("usage: adapter_client.exe <driver path> 565|555\n");
        return 2;
    }
    return Convert(argv[1], std::strcmp(argv[2], "555") == 0 ? White555 : White565);
}
