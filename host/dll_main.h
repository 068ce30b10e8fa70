// The library's entry-point routine, which the platform calls on attach and
// detach.
#pragma once

#include "platform/win_types.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
