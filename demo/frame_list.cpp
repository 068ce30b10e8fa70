/*
 * Sorts a movie's stored chunks into frames to play and frames lost, and words the loss for the
 * player. Keep must run first, since Expected and Note read the movie through the pointer it
 * stores; the movie therefore has to outlive this use and stay unchanged.
 */
#include "demo/frame_list.h"

#include <algorithm>

namespace play {

void FrameList::Keep(const MovieStructure& movie, std::size_t frameBytes) {
    movie_ = &movie;
    frames_.clear();
    shortFrames_ = 0;
    empty_ = 0;
    for (const StoredChunk& chunk : movie.chunks) {
        // A cut chunk that still holds frameBytes is kept. One that holds less is dropped without
        // counting as short, and shows up only in the missing total.
        const bool cutInside = chunk.held < chunk.claimed;
        if (chunk.claimed == 0 || chunk.held >= frameBytes)
            frames_.push_back(chunk);
        else if (!cutInside)
            ++shortFrames_;
        if (chunk.claimed == 0) ++empty_;
    }
}

std::uint64_t FrameList::Expected() const {
    return std::max<std::uint64_t>(movie_->promised, movie_->stored);
}

std::string FrameList::Note() const {
    const MovieStructure& movie = *movie_;
    // With 100 frames promised, 98 stored and 95 kept, 5 are missing. The subtraction is unsigned,
    // so the frames kept must not outnumber Expected().
    const std::uint64_t missing = Expected() - frames_.size();
    if (missing == 0 && !movie.byIndex) return std::string();
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    if (movie.cutShort) add("the file ends inside its movie data");
    if (movie.overrun) add("a chunk of its movie data runs past the list that holds it");
    if (movie.lostAt)
        add("its movie data is damaged at byte " + std::to_string(movie.lostAt) + ", where no chunk starts");
    if (movie.tooDeep)
        add("its movie data nests 'rec ' lists deeper than the " + std::to_string(DeepestList) + " the player reads");
    // A complete list found by the index returns here without a missing count; otherwise the index
    // joins the other reasons.
    if (movie.byIndex) {
        const std::string found = "read by its index";
        if (missing == 0) return found + (why.empty() ? "" : ": " + why);
        add(found + ", which finds " + std::to_string(movie.chunks.size()) + " frames");
    } else if (missing > 0 && (movie.lostAt || movie.tooDeep || movie.overrun || (movie.cutShort && movie.hasIndex))) {
        add(movie.hasIndex ? "its index finds no more" : "it has no index to find more by");
    }
    if (shortFrames_ > 0)
        add(std::to_string(shortFrames_) + " of its stored frames " + (shortFrames_ == 1 ? "is" : "are") +
            " shorter than a frame");
    if (movie.tooMany) add("the player reads at most " + std::to_string(ChunkLimit) + " frames");
    // Reached with no reason when nothing above explains the gap.
    if (why.empty()) add("its header promises more frames than the file stores");
    return std::to_string(missing) + " missing: " + why;
}

}  // namespace play
