// zodazi as a player reaches it: the DLL loaded by the player and installed
// with the compression manager for this process alone, as a program that
// carries its own decoder does, so that no registry value is left naming
// it; opened through the manager, asked what it decodes and what it
// proposes, and driven through one decompression sequence at a time.
#pragma once

#include <cstdint>
#include <string>

#include "client/client_formats.h"

namespace play {

class MovieDecoder {
public:
    MovieDecoder() = default;
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // "" when the DLL is loaded, installed and open; otherwise why not, in
    // words.
    std::string Open(const std::string& dllPath);
    const std::string& DllPath() const { return dll_; }

    // The driver's answer to the input alone, or with this output.
    LRESULT Query(const BITMAPINFOHEADER& input) const;
    LRESULT Query(const BITMAPINFOHEADER& input, const client::OutputFormat& output) const;
    // The output the driver proposes for the input.
    bool Proposal(const BITMAPINFOHEADER& input, client::OutputFormat& output) const;

    // The driver's answer to the begin, to a frame, to the end.
    LRESULT Begin(const BITMAPINFOHEADER& input, client::OutputFormat& output) const;
    LRESULT Decompress(BITMAPINFOHEADER& input, const std::uint8_t* source, client::OutputFormat& output,
                       std::uint8_t* destination) const;
    void End() const;

private:
    HMODULE library_ = nullptr;
    HIC codec_ = nullptr;
    std::string dll_;
};

}  // namespace play
