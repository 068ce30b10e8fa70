// The platform's types, constants and calls: the real headers in the Windows
// builds, the project's own stand-in everywhere else.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>
#include <setupapi.h>
#else
#include "platform/native_api.h"
#endif
