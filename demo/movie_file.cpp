/*
 * Opens an AVI file's first video stream, keeps its format, start, length and rate, and hands out
 * stored samples. Open fills all of these, so it must return an empty string before Format or
 * ReadFrame is used. The file and stream handles belong to the object until its destructor
 * releases them.
 */
#include "demo/movie_file.h"

#include <cstdio>

namespace play {

namespace {

std::string Hex(HRESULT answer) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(answer));
    return text;
}

}  // namespace

MovieFile::~MovieFile() {
    // The stream is released before the file that supplied it.
    if (stream_) AVIStreamRelease(stream_);
    if (file_) AVIFileRelease(file_);
}

std::string MovieFile::Open(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return "no such file";
    const HRESULT opened = AVIFileOpenA(&file_, path.c_str(), OF_READ, nullptr);
    if (opened != AVIERR_OK) {
        // Nulled so that the destructor does not release a handle the failed call left behind.
        file_ = nullptr;
        return "not an AVI file (AVIFileOpen answered " + Hex(opened) + ")";
    }
    if (AVIFileGetStream(file_, &stream_, streamtypeVIDEO, 0) != AVIERR_OK) {
        stream_ = nullptr;
        return "no video stream";
    }
    AVISTREAMINFOA info = {};
    LONG formatBytes = 0;
    first_ = AVIStreamStart(stream_);
    if (AVIStreamInfoA(stream_, &info, sizeof info) != AVIERR_OK ||
        AVIStreamReadFormat(stream_, first_, nullptr, &formatBytes) != AVIERR_OK ||
        formatBytes < static_cast<LONG>(sizeof(BITMAPINFOHEADER)))
        return "its video stream has no bitmap format";
    format_.resize(static_cast<std::size_t>(formatBytes));
    if (AVIStreamReadFormat(stream_, first_, format_.data(), &formatBytes) != AVIERR_OK)
        return "its video stream's format cannot be read";
    count_ = AVIStreamLength(stream_);
    // The rate is a fraction: 30000 over 1001 gives about 29.97. A zero scale yields 0, which
    // ShowMovie replaces with its own frame period.
    rate_ = info.dwScale ? static_cast<double>(info.dwRate) / info.dwScale : 0;
    if (count_ <= 0) return "its video stream holds no frames";
    return std::string();
}

const BITMAPINFOHEADER& MovieFile::Format() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(format_.data()); }

LONG MovieFile::ReadFrame(LONG frame, std::vector<std::uint8_t>& buffer) const {
    LONG size = 0;
    HRESULT read = AVIStreamRead(stream_, first_ + frame, 1, buffer.data(), static_cast<LONG>(buffer.size()), &size,
                                 nullptr);
    // When the sample does not fit, a call without a buffer asks for its size before the second
    // read. The buffer is not shrunk for smaller samples, so callers must go by the returned size.
    if (read == AVIERR_BUFFERTOOSMALL) {
        if (AVIStreamRead(stream_, first_ + frame, 1, nullptr, 0, &size, nullptr) != AVIERR_OK || size < 0) return -1;
        buffer.resize(static_cast<std::size_t>(size));
        read = AVIStreamRead(stream_, first_ + frame, 1, buffer.data(), size, &size, nullptr);
    }
    return read == AVIERR_OK ? size : -1;
}

}  // namespace play
