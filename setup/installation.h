// The installers' two jobs on a Windows system, each all or nothing in the
// order that keeps every program working: no registry view names zodazi.dll
// while that view's DLL is missing, at any moment.
#pragma once

#include <string>
#include <vector>

#include "setup/windows_registry.h"

namespace setup {

// For the views given: the DLLs from `sourceFolder` (zodazi32.dll and
// zodazi64.dll) copied into their places and checked, then the
// registrations. A failure at any step undoes the steps before it, and the
// machine is as it was.
bool InstallDrivers(const std::vector<ProgramsView>& views, const std::wstring& sourceFolder,
                    const std::u16string& description, std::vector<std::string>& report);

// For the views given: the registrations given back (in every view or in
// none), then the DLLs removed (at restart, where one is in use), then
// zodazi's own keys. False, with lines, when something is left; running it
// again finishes.
bool UninstallDrivers(const std::vector<ProgramsView>& views, std::vector<std::string>& report);

}  // namespace setup
