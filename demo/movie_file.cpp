/*
 * Walks a movie into one structure and serves frames from the list kept out of it, so a successful
 * Open comes first, then KeepWholeFrames, then ReadFrame.
 */
#include "demo/movie_file.h"

namespace play {

std::string MovieFile::Open(const std::string& path) {
    std::string problem = file_.Open(path);
    if (problem.empty()) problem = WalkMovie(file_, structure_);
    return problem;
}

// Needs a successful Open: WalkMovie refuses a format shorter than the header this cast reads.
const BITMAPINFOHEADER& MovieFile::Format() const {
    return *reinterpret_cast<const BITMAPINFOHEADER*>(structure_.format.data());
}

void MovieFile::KeepWholeFrames(std::size_t frameBytes) {
    frameBytes_ = frameBytes;
    list_.Keep(structure_, frameBytes);
}

double MovieFile::FramesPerSecond() const {
    return structure_.scale ? static_cast<double>(structure_.rate) / structure_.scale : 0;
}

LONG MovieFile::ReadFrame(LONG frame, std::uint8_t* buffer) const {
    const StoredChunk& chunk = list_.Frames()[static_cast<std::size_t>(frame)];
    if (chunk.claimed == 0) return 0;
    // The length read is frameBytes_, not the chunk's claimed size.
    return file_.Read(chunk.offset, buffer, frameBytes_) ? static_cast<LONG>(frameBytes_) : -1;
}

}  // namespace play
