// Shows a movie in a real window the way players do, through the platform's
// own display paths, which reach the driver through the compression manager,
// and holds the picture on screen until the screenshot has been taken.
//
//   playback_window <drawdib|mciwnd> driver.dll movie.avi ready-file done-file
//
// drawdib: DrawDibBegin/DrawDibDraw of the movie's last frame into a plain
// window the size of the picture. mciwnd: the platform's playback window
// plays the movie to its end, then seeks to its middle frame.
// When the picture is up, writes "x y frame" into ready-file: the screen
// position of the picture's top-left pixel and the frame it shows.
//
// Wine's DrawDib opens a decompressor by the source's own FOURCC only, so the
// driver is installed under both handlers it decodes, and removed again on
// the way out: the prefix these programs run in is also used by tests that
// check what an install leaves behind.
#include <windows.h>
#include <vfw.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kernels/layouts.h"
#include "tests/wine/wine_test_files.h"

namespace {

// The handlers: the FOURCC of every input layout the driver decodes.
class DriverInstalled {
public:
    explicit DriverInstalled(const std::string& dll) {
        for (const zodazi::InputFormat& input : zodazi::InputFormats)
            installed_ += ICInstall(ICTYPE_VIDEO, input.fourcc, reinterpret_cast<LPARAM>(dll.c_str()), nullptr,
                                    ICINSTALL_DRIVER) == TRUE;
    }
    ~DriverInstalled() {
        for (const zodazi::InputFormat& input : zodazi::InputFormats) ICRemove(ICTYPE_VIDEO, input.fourcc, 0);
    }
    bool Complete() const { return installed_ == static_cast<int>(std::size(zodazi::InputFormats)); }

private:
    int installed_ = 0;
};

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Runs the windows' messages for up to `milliseconds`, or until `done` says so.
template <typename Done>
void PumpMessages(DWORD milliseconds, Done done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds && !done()) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

// Says where the picture is and which frame it shows, then keeps the windows
// alive until the screenshot has been taken.
bool ReportAndHold(HWND window, LONG frame, const char* readyPath, const char* donePath) {
    PumpMessages(300, [] { return false; });
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    FILE* ready = std::fopen(readyPath, "w");
    if (!ready) return false;
    std::fprintf(ready, "%ld %ld %ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                 static_cast<long>(frame));
    if (std::fclose(ready) != 0) return false;
    PumpMessages(60000, [&] { return Exists(donePath); });
    return Exists(donePath);
}

// One compressed frame and its format, read from the file as stored.
struct StoredFrame {
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> bits;
    LONG index = 0;
    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(format.data()); }
};

bool ReadLastFrame(const char* moviePath, StoredFrame& frame) {
    PAVISTREAM stream = nullptr;
    if (AVIStreamOpenFromFileA(&stream, moviePath, streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK) return false;
    const LONG start = AVIStreamStart(stream);
    frame.index = AVIStreamLength(stream) - 1;
    LONG formatBytes = 0, frameBytes = 0;
    bool read = AVIStreamReadFormat(stream, start, nullptr, &formatBytes) == AVIERR_OK &&
                formatBytes >= static_cast<LONG>(sizeof(BITMAPINFOHEADER)) &&
                AVIStreamRead(stream, start + frame.index, 1, nullptr, 0, &frameBytes, nullptr) == AVIERR_OK &&
                frameBytes > 0;
    if (read) {
        frame.format.resize(static_cast<std::size_t>(formatBytes));
        frame.bits.resize(static_cast<std::size_t>(frameBytes));
        read = AVIStreamReadFormat(stream, start, frame.format.data(), &formatBytes) == AVIERR_OK &&
               AVIStreamRead(stream, start + frame.index, 1, frame.bits.data(), frameBytes, nullptr, nullptr) ==
                   AVIERR_OK;
    }
    AVIStreamRelease(stream);
    return read;
}

struct DrawDibWindow {
    HDRAWDIB drawDib;
    const StoredFrame* frame;
    bool drawFailed;
};

LRESULT CALLBACK DrawDibWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    auto* state = reinterpret_cast<DrawDibWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (state) {
        const BITMAPINFOHEADER& header = state->frame->Header();
        const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        if (!DrawDibDraw(state->drawDib, dc, 0, 0, header.biWidth, rows, const_cast<BITMAPINFOHEADER*>(&header),
                         const_cast<std::uint8_t*>(state->frame->bits.data()), 0, 0, header.biWidth, rows, 0))
            state->drawFailed = true;
    }
    EndPaint(window, &paint);
    return 0;
}

int ShowWithDrawDib(const char* moviePath, const char* readyPath, const char* donePath) {
    AVIFileInit();
    StoredFrame frame;
    const bool read = ReadLastFrame(moviePath, frame);
    AVIFileExit();
    if (!read) {
        std::printf("FAIL: cannot read the last frame of %s\n", moviePath);
        return 1;
    }
    const BITMAPINFOHEADER& header = frame.Header();
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DrawDibWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "zodazi_drawdib";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "DrawDib", WS_POPUP, 0, 0, header.biWidth, rows,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        std::printf("FAIL: CreateWindow\n");
        return 1;
    }
    DrawDibWindow state = {DrawDibOpen(), &frame, false};
    int result = 1;
    HDC dc = GetDC(window);
    if (!state.drawDib) {
        std::printf("FAIL: DrawDibOpen\n");
    } else if (!DrawDibBegin(state.drawDib, dc, header.biWidth, rows, const_cast<BITMAPINFOHEADER*>(&header),
                             header.biWidth, rows, 0)) {
        std::printf("FAIL: DrawDibBegin refused the movie's format\n");
    } else {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        if (!ReportAndHold(window, frame.index, readyPath, donePath))
            std::printf("FAIL: the screenshot was not taken\n");
        else if (state.drawFailed)
            std::printf("FAIL: DrawDibDraw\n");
        else
            result = 0;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DrawDibEnd(state.drawDib);
    }
    ReleaseDC(window, dc);
    if (state.drawDib) DrawDibClose(state.drawDib);
    DestroyWindow(window);
    return result;
}

int PlayWithMciWnd(const char* moviePath, const char* readyPath, const char* donePath) {
    HWND window = MCIWndCreateA(nullptr, GetModuleHandleA(nullptr),
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE | MCIWNDF_NOERRORDLG, moviePath);
    if (!window) {
        std::printf("FAIL: MCIWndCreate\n");
        return 1;
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    MCIWndPlay(window);
    PumpMessages(10000, [&] { return MCIWndGetMode(window, nullptr, 0) == MCI_MODE_STOP; });
    int result = 1;
    if (MCIWndGetMode(window, nullptr, 0) != MCI_MODE_STOP) {
        std::printf("FAIL: the movie did not play to its end\n");
    } else {
        // Wine's player stops with the last frame but one on screen while it
        // reports the last as its position; a seek shows a known frame, and
        // decodes it out of sequence.
        const LONG frame = MCIWndGetStart(window) + MCIWndGetLength(window) / 2;
        MCIWndSeek(window, frame);
        if (MCIWndGetPosition(window) != frame)
            std::printf("FAIL: the player did not seek to frame %ld\n", static_cast<long>(frame));
        else if (!ReportAndHold(window, frame, readyPath, donePath))
            std::printf("FAIL: the screenshot was not taken\n");
        else
            result = 0;
    }
    MCIWndDestroy(window);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const bool drawDib = argc == 6 && std::strcmp(argv[1], "drawdib") == 0;
    if (argc != 6 || (!drawDib && std::strcmp(argv[1], "mciwnd") != 0)) {
        std::printf("usage: playback_window <drawdib|mciwnd> driver.dll movie.avi ready-file done-file\n");
        return 2;
    }
    const DriverInstalled driver(winetest::WindowsPath(argv[2]));
    if (!driver.Complete()) {
        std::printf("FAIL: ICInstall\n");
        return 1;
    }
    const std::string movie = winetest::WindowsPath(argv[3]);
    const std::string ready = winetest::WindowsPath(argv[4]), done = winetest::WindowsPath(argv[5]);
    return drawDib ? ShowWithDrawDib(movie.c_str(), ready.c_str(), done.c_str())
                   : PlayWithMciWnd(movie.c_str(), ready.c_str(), done.c_str());
}
