/*
 * Writes one decoded frame to a PNG file, leaving no file behind when writing fails. The header is
 * first matched to an output layout, then EncodePng produces the bytes and a sink passes each
 * piece straight to the open file.
 */
#include "demo/png_file.h"

#include "demo/png_encoder.h"
#include "demo/wide_text.h"

namespace play {

namespace {

// The output layout a header asks for, by the conversion table; false for
// none.
bool LayoutAsked(const BITMAPINFOHEADER& header, zodazi::OutputLayout& layout) {
    for (const zodazi::Conversion& conversion : zodazi::Conversions) {
        if (client::ServedWithoutQuirk(conversion) && conversion.compression == header.biCompression &&
            conversion.bitCount == header.biBitCount) {
            layout = conversion.output;
            return true;
        }
    }
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const client::OutputFormat& format, const std::uint8_t* bits) {
    zodazi::OutputLayout layout;
    // Checked before the file is opened, because CREATE_ALWAYS would empty an existing one.
    if (!LayoutAsked(format.header, layout)) return false;
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = EncodePng(layout, format.header.biWidth, format.header.biHeight, bits,
                                   [file](const std::uint8_t* bytes, std::size_t count) {
                                       DWORD done = 0;
                                       // A write that stores fewer bytes than asked counts as a
                                       // failure too.
                                       return WriteFile(file, bytes, static_cast<DWORD>(count), &done, nullptr) &&
                                              done == count;
                                   });
    // Closed before the deletion below: the file was opened without sharing, so it could not be
    // deleted while this handle is open.
    const bool closed = CloseHandle(file);
    // No half-written picture is left to be taken for a frame.
    if (!written || !closed) DeleteFileW(Wide(path).c_str());
    return written && closed;
}

}  // namespace play
