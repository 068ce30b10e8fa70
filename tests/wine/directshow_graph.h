// A DirectShow graph as players build one by hand for an AVI movie: File
// Source (Async) -> AVI Splitter -> AVI Decompressor -> Sample Grabber ->
// Null Renderer. The AVI Decompressor wraps the installed Video for Windows
// decompressor; the grabber takes one video subtype and hands over a copy of
// every sample it passes on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winetest {

struct GraphRun {
    // Of each step, in order; a step after a failed one is not tried.
    HRESULT build = E_FAIL;    // the filters made and added, the movie loaded
    HRESULT upstream = E_FAIL; // source -> splitter -> decompressor
    HRESULT connect = E_FAIL;  // decompressor -> grabber, on the grabber's subtype
    HRESULT run = E_FAIL;      // IMediaControl::Run
    HRESULT completion = E_FAIL;
    LONG event = 0;            // the completion's event code
    // The grabber's connected format, with room for the masks of a
    // BI_BITFIELDS one.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } format{};
    std::vector<std::vector<std::uint8_t>> samples;
    // What the decompressor's output pin offers, once its input is
    // connected: each video format's subtype and header.
    struct Offer {
        GUID subtype;
        BITMAPINFOHEADER header;
    };
    std::vector<Offer> offers;
};

// Builds and runs the graph on `movie` (a Windows path) with the grabber set
// to `subtype`, on the graph's own clock as players run it, until the stream
// ends or `timeoutMs` passes. COM must be initialised on the calling thread.
GraphRun RunGrabberGraph(const std::wstring& movie, const GUID& subtype, DWORD timeoutMs);

// "0x80040207".
std::string HresultText(HRESULT hr);

}  // namespace winetest
