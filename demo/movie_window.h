// A plain window the size of the picture that shows decoded frames as they
// come, drawn by GDI from the bitmap the driver wrote.
#pragma once

#include <cstdint>
#include <string>

#include "client/client_formats.h"

namespace play {

class MovieWindow {
public:
    MovieWindow() = default;
    ~MovieWindow();
    MovieWindow(const MovieWindow&) = delete;
    MovieWindow& operator=(const MovieWindow&) = delete;

    // False when no window can be made (no display).
    bool Create(const std::string& title, LONG width, LONG rows);
    // Draws the frame; false once the user has closed the window.
    bool Show(const client::OutputFormat& format, const std::uint8_t* bits);
    // Handles the window's messages for `seconds`; false once it is closed.
    bool Wait(double seconds);
    // Where the picture's top-left pixel is on the screen.
    POINT Origin() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND window_ = nullptr;
    const client::OutputFormat* format_ = nullptr;
    const std::uint8_t* bits_ = nullptr;
};

}  // namespace play
