#include "demo/movie_file.h"

#include <algorithm>

namespace play {

std::string MovieFile::Open(const std::string& path) {
    std::string problem = file_.Open(path);
    if (problem.empty()) problem = WalkMovie(file_, structure_);
    return problem;
}

const BITMAPINFOHEADER& MovieFile::Format() const {
    return *reinterpret_cast<const BITMAPINFOHEADER*>(structure_.format.data());
}

void MovieFile::KeepWholeFrames(std::size_t frameBytes) {
    frameBytes_ = frameBytes;
    frames_.clear();
    shortFrames_ = 0;
    for (const StoredChunk& chunk : structure_.chunks) {
        const bool cutInside = chunk.held < chunk.claimed;
        if (chunk.claimed == 0 || chunk.held >= frameBytes)
            frames_.push_back(chunk);
        else if (!cutInside)
            ++shortFrames_;
    }
}

std::uint64_t MovieFile::ExpectedFrames() const {
    return std::max<std::uint64_t>(structure_.promised, structure_.chunks.size());
}

std::string MovieFile::Missing() const {
    const std::uint64_t missing = ExpectedFrames() - frames_.size();
    if (missing == 0) return std::string();
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    if (structure_.cutShort) add("the file ends inside its movie data");
    if (structure_.overrun) add("a chunk of its movie data runs past the list that holds it");
    if (shortFrames_ > 0)
        add(std::to_string(shortFrames_) + " of its stored frames " + (shortFrames_ == 1 ? "is" : "are") +
            " shorter than a frame");
    if (structure_.tooMany) add("the player reads at most " + std::to_string(ChunkLimit) + " frames");
    if (why.empty()) add("its header promises more frames than the file stores");
    return std::to_string(missing) + " missing: " + why;
}

double MovieFile::FramesPerSecond() const {
    return structure_.scale ? static_cast<double>(structure_.rate) / structure_.scale : 0;
}

LONG MovieFile::ReadFrame(LONG frame, std::uint8_t* buffer) const {
    const StoredChunk& chunk = frames_[static_cast<std::size_t>(frame)];
    if (chunk.claimed == 0) return 0;
    return file_.Read(chunk.offset, buffer, frameBytes_) ? static_cast<LONG>(frameBytes_) : -1;
}

}  // namespace play
