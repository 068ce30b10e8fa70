// Plays an AVI in the platform's own playback window, which reaches the
// driver through the compression manager, and holds the last frame on screen
// until the screenshot has been taken.
// Usage: playback_window driver.dll movie.avi ready-file done-file
// Writes the screen position of the window's client area into ready-file.
#include <windows.h>
#include <vfw.h>

#include <cstdio>

namespace {

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Runs the window's messages for up to `milliseconds`, or until `done` says so.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: playback_window driver.dll movie.avi ready-file done-file\n");
        return 2;
    }
    const DWORD yuy2 = mmioFOURCC('Y', 'U', 'Y', '2');
    if (!ICInstall(ICTYPE_VIDEO, yuy2, reinterpret_cast<LPARAM>(argv[1]), nullptr, ICINSTALL_DRIVER)) {
        std::printf("FAIL: ICInstall\n");
        return 1;
    }
    int result = 1;
    HWND window = MCIWndCreateA(nullptr, GetModuleHandleA(nullptr),
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE | MCIWNDF_NOERRORDLG, argv[2]);
    if (!window) {
        std::printf("FAIL: MCIWndCreate\n");
    } else {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        MCIWndPlay(window);
        PumpMessages(5000, [&] { return MCIWndGetMode(window, nullptr, 0) == MCI_MODE_STOP; });
        PumpMessages(300, [] { return false; });

        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        if (FILE* ready = std::fopen(argv[3], "w")) {
            std::fprintf(ready, "%ld %ld\n", origin.x, origin.y);
            std::fclose(ready);
            PumpMessages(30000, [&] { return Exists(argv[4]); });
            result = Exists(argv[4]) ? 0 : 1;
        }
        MCIWndDestroy(window);
    }
    ICRemove(ICTYPE_VIDEO, yuy2, 0);
    return result;
}
