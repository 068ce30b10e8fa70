// How the player says what the driver answered: its answers by the names the
// platform gives them, and why it refuses a movie's frames in words, from the
// sizes the conversion table says each input layout serves.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace play {

// "ICERR_BADFORMAT"; a value that is no ICERR code, as such.
std::string AnswerName(LRESULT answer);

// Why the driver gave `answer` to the input alone: "its width, 321, is odd:
// YUY2 pairs share their colour", "zodazi does not decode its video (UYVY
// 64x48, 16 bits a pixel)", ... The answer's name closes the line.
std::string WhyRefused(const BITMAPINFOHEADER& input, LRESULT answer);

}  // namespace play
