// Names as Windows holds them and as the player prints them: the command
// line and every file call in UTF-16, every line in UTF-8, so a name
// outside the ANSI code page (Cyrillic, Greek, CJK) is opened and shown as
// it is.
#pragma once

#include <string>

namespace play {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace play
