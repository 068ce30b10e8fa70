// The files the setup program leaves on a system, and taking them away
// while a program may still have one of them open.
#pragma once

#include <string>
#include <vector>

namespace setup {

// zodazi.dll in the system folder of each view's programs, the 64-bit
// programs' first; "" for a folder the system did not name.
std::vector<std::wstring> DriverPaths();

enum class Removal { Gone, AtRestart, Failed };

// Deletes the file; one in use (a player has loaded the DLL) is marked for
// deletion when Windows restarts.
Removal RemoveFile(const std::wstring& path);

// Whether this program runs from the folder (any name of it).
bool RunsFrom(const std::wstring& folder);

// Removes the files named, this program itself and the folder it runs from,
// when nothing else is in it. A running program cannot be deleted but can
// be moved: it moves to the temporary folder, to be deleted when Windows
// restarts, so the folder goes at once. Appends a line to `report` for what
// it could not remove at once; false when something stays for good.
bool RemoveOwnFolder(const std::vector<std::wstring>& files, std::vector<std::string>& report);

// "C:\..." as the console shows it.
std::string PrintablePath(const std::wstring& path);

}  // namespace setup
