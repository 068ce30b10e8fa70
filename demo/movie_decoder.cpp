/*
 * Registers a driver DLL with the Video Compression Manager, opens it as a YUY2 decompressor and
 * passes each request on through the handle it keeps. Open has to succeed before the other calls,
 * which use that handle unchecked. A sequence then runs Begin, Decompress for each frame and End,
 * with the same formats throughout. The destructor closes the handle.
 */
#include "demo/movie_decoder.h"


namespace play {

namespace {

// The manager's macros take pointers to non-const headers even for input, so the const is cast
// away here.
BITMAPINFOHEADER* Writable(const BITMAPINFOHEADER& header) { return const_cast<BITMAPINFOHEADER*>(&header); }

}  // namespace

MovieDecoder::~MovieDecoder() {
    if (codec_) ICClose(codec_);
}

std::string MovieDecoder::Open(const std::string& dllPath) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(dllPath.c_str(), sizeof full, full, nullptr);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so both
    // cases are caught before the path is used.
    if (length == 0 || length >= sizeof full || GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES)
        return "no such file";
    dll_ = full;
    // The value stays in the prefix, as an installer's would; every program
    // of the project writes its own build's path the same way.
    if (!ICInstall(ICTYPE_VIDEO, zodazi::FourccYuy2, reinterpret_cast<LPARAM>(full), nullptr, ICINSTALL_DRIVER))
        return "the compression manager would not register it (ICInstall)";
    codec_ = ICOpen(ICTYPE_VIDEO, zodazi::FourccYuy2, ICMODE_DECOMPRESS);
    return codec_ ? std::string() : "the compression manager would not open it (ICOpen)";
}

bool MovieDecoder::Accepts(const BITMAPINFOHEADER& input) const {
    // A null output asks about the input format alone.
    return ICDecompressQuery(codec_, Writable(input), nullptr) == ICERR_OK;
}

bool MovieDecoder::Accepts(const BITMAPINFOHEADER& input, const client::OutputFormat& output) const {
    return ICDecompressQuery(codec_, Writable(input), Writable(output.header)) == ICERR_OK;
}

bool MovieDecoder::Proposal(const BITMAPINFOHEADER& input, client::OutputFormat& output) const {
    output = {};
    return ICDecompressGetFormat(codec_, Writable(input), &output.header) == ICERR_OK;
}

LRESULT MovieDecoder::Begin(const BITMAPINFOHEADER& input, client::OutputFormat& output) const {
    return ICDecompressBegin(codec_, Writable(input), &output.header);
}

LRESULT MovieDecoder::Decompress(BITMAPINFOHEADER& input, const std::uint8_t* source, client::OutputFormat& output,
                                 std::uint8_t* destination) const {
    return ICDecompress(codec_, 0, &input, const_cast<std::uint8_t*>(source), &output.header, destination);
}

void MovieDecoder::End() const { ICDecompressEnd(codec_); }

}  // namespace play
