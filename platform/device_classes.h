// The device setup classes the library enumerates. In the Windows builds the
// platform's header defines them here, in the one file that includes this,
// so that the library needs no GUID library at link time.
#pragma once

#include "platform/win_types.h"

#ifdef _WIN32
#include <initguid.h>
#include <devguid.h>
#endif
