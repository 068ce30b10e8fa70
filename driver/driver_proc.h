/*
 * Declares the driver's message entry point, unmangled by C linkage.
 */
#pragma once

#include "platform/win_types.h"

extern "C" LRESULT WINAPI DriverProc(DWORD_PTR dwDriverId, HDRVR hDriver, UINT uMsg, LPARAM lParam1, LPARAM lParam2);
