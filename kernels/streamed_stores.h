// Rows of 4K-class frames write past the caches, and such stores are not
// ordered with the ones that follow them. A row leaves them so, and whoever
// walks a frame orders them once, after its last row, before the frame is
// handed back: a caller that then hands it to another thread with a plain
// store publishes whole rows.
#pragma once

namespace zodazi {

// Orders every streamed store made so far on this thread before the stores
// that follow. Nothing on a processor whose rows never stream.
void OrderStreamedStores();

}  // namespace zodazi
