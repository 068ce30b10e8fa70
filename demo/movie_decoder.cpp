/*
 * Loads a decoder DLL, installs its DriverProc with the compression manager and passes format
 * queries and frames to it. Open has to succeed before any other call on the codec. A sequence
 * then runs Begin, Decompress for each frame and End, with the same formats throughout. The
 * library stays loaded as long as the codec is open, because the manager calls into its code.
 */
#include "demo/movie_decoder.h"

#include "demo/wide_text.h"

namespace play {

namespace {

// The manager's calls take non-const pointers, even for headers that the caller passes as input.
BITMAPINFOHEADER* Writable(const BITMAPINFOHEADER& header) { return const_cast<BITMAPINFOHEADER*>(&header); }

std::string WhyNotLoaded(DWORD error) {
    switch (error) {
        case ERROR_BAD_EXE_FORMAT:
            // Names the player's own pointer width, 32 or 64, which a DLL must match to load into
            // its process.
            return "is not a " + std::to_string(8 * sizeof(void*)) + "-bit Windows DLL";
        case ERROR_MOD_NOT_FOUND:
            return "cannot be loaded: a DLL it needs is missing";
        case ERROR_ACCESS_DENIED:
            return "cannot be read";
        default:
            return "cannot be loaded as a DLL";
    }
}

}  // namespace

// The codec closes first, since closing it calls the driver inside the library. Each handle is
// tested because Open can stop after acquiring the library alone.
MovieDecoder::~MovieDecoder() {
    if (codec_) ICClose(codec_);
    if (library_) FreeLibrary(library_);
}

std::string MovieDecoder::Open(const std::string& dllPath) {
    const std::wstring name = Wide(dllPath);
    wchar_t full[MAX_PATH];
    // A full path keeps LoadLibraryW from searching its directories for a bare name. When the
    // buffer is too small the call returns the size needed, so a length of MAX_PATH or more means
    // that full was not filled.
    const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return "no such file";
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    dll_ = Utf8(full);
    // No dialog box for a file that is no DLL; the line below says it.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    library_ = LoadLibraryW(full);
    // Read before the error mode is restored, as that call could replace the loader's error.
    const DWORD error = GetLastError();
    // The mode belongs to the whole process, so the earlier one is put back whether or not the
    // load worked.
    SetErrorMode(errorMode);
    if (!library_) return WhyNotLoaded(error);
    // The manager is given this address directly, so a DLL without the export cannot be installed.
    const FARPROC driverProc = GetProcAddress(library_, "DriverProc");
    if (!driverProc) return "is no video driver: it exports no DriverProc";
    // For this process alone: the registry keeps whatever it named before.
    if (!ICInstall(ICTYPE_VIDEO, zodazi::FourccYuy2, reinterpret_cast<LPARAM>(driverProc), nullptr,
                   ICINSTALL_FUNCTION))
        return "the compression manager would not install it (ICInstall)";
    // Uses the same type and code as the installation, which is how the manager finds the function
    // just registered.
    codec_ = ICOpen(ICTYPE_VIDEO, zodazi::FourccYuy2, ICMODE_DECOMPRESS);
    return codec_ ? std::string() : "does not open as a video decompressor (ICOpen)";
}

LRESULT MovieDecoder::Query(const BITMAPINFOHEADER& input) const {
    return ICDecompressQuery(codec_, Writable(input), nullptr);
}

LRESULT MovieDecoder::Query(const BITMAPINFOHEADER& input, const client::OutputFormat& output) const {
    return ICDecompressQuery(codec_, Writable(input), Writable(output.header));
}

bool MovieDecoder::Proposal(const BITMAPINFOHEADER& input, client::OutputFormat& output) const {
    // Cleared first so that nothing from an earlier proposal survives in fields the driver leaves
    // alone.
    output = {};
    return ICDecompressGetFormat(codec_, Writable(input), &output.header) == ICERR_OK;
}

LRESULT MovieDecoder::Begin(const BITMAPINFOHEADER& input, client::OutputFormat& output) const {
    // Only the input is cast: output is already writable, and the driver receives the address of
    // its header.
    return ICDecompressBegin(codec_, Writable(input), &output.header);
}

LRESULT MovieDecoder::Decompress(BITMAPINFOHEADER& input, const std::uint8_t* source, client::OutputFormat& output,
                                 std::uint8_t* destination) const {
    // The manager hands the driver's answer back as a DWORD: -2 would read as
    // 4294967294 in 64-bit code.
    return static_cast<LONG>(
        ICDecompress(codec_, 0, &input, const_cast<std::uint8_t*>(source), &output.header, destination));
}

void MovieDecoder::End() const { ICDecompressEnd(codec_); }

}  // namespace play
