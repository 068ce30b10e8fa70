#include "setup/system_files.h"

#include <windows.h>

#include "setup/registry_view.h"
#include "setup/windows_registry.h"

namespace setup {

namespace {

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The 64-bit programs' system folder, as a 32-bit program reaches it past
// the file-system redirection.
std::wstring NativeSystemFolder() {
    if (sizeof(void*) == 8) return SystemFolder();
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) + L"\\Sysnative" : std::wstring();
}

std::wstring Wow64SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The path's long form, lower-cased and without a closing backslash, to
// compare two names of one folder.
std::wstring LongPath(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    wchar_t longPath[MAX_PATH];
    const DWORD length = GetLongPathNameW(path.c_str(), longPath, MAX_PATH);
    if (length > 0 && length < MAX_PATH) path.assign(longPath, length);
    CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

std::wstring OwnPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(self, length) : std::wstring();
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::vector<std::wstring> DriverPaths() {
    const std::vector<std::wstring> folders = Is64BitWindows()
                                                  ? std::vector<std::wstring>{NativeSystemFolder(), Wow64SystemFolder()}
                                                  : std::vector<std::wstring>{SystemFolder()};
    std::vector<std::wstring> paths;
    for (const std::wstring& folder : folders) paths.push_back(folder.empty() ? folder : folder + L"\\zodazi.dll");
    return paths;
}

Removal RemoveFile(const std::wstring& path) {
    if (DeleteFileW(path.c_str()) || !Exists(path)) return Removal::Gone;
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? Removal::AtRestart : Removal::Failed;
}

bool RunsFrom(const std::wstring& folder) {
    const std::wstring program = OwnPath();
    return !program.empty() && !folder.empty() && LongPath(Folder(program)) == LongPath(folder);
}

bool RemoveOwnFolder(const std::vector<std::wstring>& files, std::vector<std::string>& report) {
    const std::wstring program = OwnPath();
    if (program.empty()) {
        report.push_back("could not find the folder this uninstaller runs from");
        return false;
    }
    const std::wstring folder = Folder(program);
    bool removed = true;
    for (const std::wstring& file : files) {
        const std::wstring path = folder + L"\\" + file;
        if (RemoveFile(path) == Removal::Failed) {
            report.push_back("could not remove " + PrintablePath(path));
            removed = false;
        }
    }

    wchar_t temporary[MAX_PATH];
    const DWORD tempLength = GetTempPathW(MAX_PATH, temporary);
    const std::wstring moved = std::wstring(temporary, tempLength < MAX_PATH ? tempLength : 0) +
                               L"zodazi-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    const bool movedAway = tempLength > 0 && tempLength < MAX_PATH &&
                           MoveFileExW(program.c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (movedAway) {
        MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    } else if (!MoveFileExW(program.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        report.push_back("could not remove " + PrintablePath(program));
        removed = false;
    }
    if (RemoveDirectoryW(folder.c_str())) return removed;
    if (!movedAway && MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        report.push_back("Windows removes " + PrintablePath(folder) + " when it restarts");
        return removed;
    }
    report.push_back("left " + PrintablePath(folder) + ": it holds files zodazi did not put there");
    return removed;
}

std::string PrintablePath(const std::wstring& path) { return Printable(std::u16string(path.begin(), path.end())); }

}  // namespace setup
