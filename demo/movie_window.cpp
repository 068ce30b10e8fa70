/*
 * Shows decoded pictures in a plain GDI window, on the thread that calls it. Show keeps pointers
 * to the picture and forces a paint, which reaches Paint through Procedure, and Wait handles
 * messages while time passes. Procedure finds its object through the window's user data and clears
 * window_ when the window is destroyed, which is how Show and Wait come to answer false.
 */
#include "demo/movie_window.h"

#include "demo/wide_text.h"

namespace play {

namespace {

constexpr char ClassName[] = "zodazi_play";

}  // namespace

MovieWindow::~MovieWindow() {
    if (window_) DestroyWindow(window_);
}

bool MovieWindow::Create(const std::string& title, LONG width, LONG rows) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = ClassName;
    RegisterClassA(&windowClass);
    RECT frame = {0, 0, width, rows};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Grows the picture's size by the border and caption, so the client area is exactly width by
    // rows. Left and top become negative, hence the differences below.
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowExA(0, ClassName, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
    if (!window_) return false;
    SetWindowTextW(window_, Wide(title).c_str());
    // Messages sent during creation find no object and get the default handling; it must be set
    // before the window is shown, so that painting finds it.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOW);
    return true;
}

bool MovieWindow::Show(const client::OutputFormat& format, const std::uint8_t* bits) {
    if (!IsWindow(window_)) return false;
    // Only pointers are kept, so both must stay valid as long as the window may repaint.
    format_ = &format;
    bits_ = bits;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    return Wait(0);
}

bool MovieWindow::Wait(double seconds) {
    const DWORD start = GetTickCount(), milliseconds = static_cast<DWORD>(seconds * 1000);
    // The body runs at least once, so Wait(0) still handles the messages pending.
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!IsWindow(window_)) return false;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        if (GetTickCount() - start < milliseconds) Sleep(1);
    } while (GetTickCount() - start < milliseconds);
    return true;
}

POINT MovieWindow::Origin() const {
    POINT origin = {0, 0};
    ClientToScreen(window_, &origin);
    return origin;
}

LRESULT CALLBACK MovieWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MovieWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
        self->Paint();
        return 0;
    }
    // Cleared so that the destructor does not destroy the window again.
    if (message == WM_DESTROY && self) self->window_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
}

void MovieWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (format_) {
        const BITMAPINFOHEADER& header = format_->header;
        const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        // The cast needs the header to stand first in OutputFormat.
        SetDIBitsToDevice(dc, 0, 0, header.biWidth, rows, 0, 0, 0, rows, bits_,
                          reinterpret_cast<const BITMAPINFO*>(format_), DIB_RGB_COLORS);
    }
    EndPaint(window_, &paint);
}

}  // namespace play
