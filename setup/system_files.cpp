/*
 * Finds where the driver DLL goes for each registry view, swaps copies in and out of those places,
 * and removes files, leaving what is in use to the next restart. A place carries two paths: file
 * calls take the one this process can reach, and entries in the Session Manager's pending list
 * take the one that holds at boot. DriverCopy::Place records its progress in steps_, which Undo
 * walks backwards to put the old state back. Commit empties steps_, so the destructor's Undo then
 * has nothing to do.
 */
#include "setup/system_files.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "setup/pending_renames.h"
#include "setup/registry_view.h"
#include "setup/windows_registry.h"

namespace setup {

namespace {

// The call returns the length without the NUL when the path fits, and the size it needs when it
// does not. So 0 and anything from MAX_PATH up mean failure and give an empty string.
std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The 64-bit programs' system folder, as a 32-bit program reaches it past
// the file-system redirection.
std::wstring NativeSystemFolder() {
    // Sysnative exists only for 32-bit processes, so a 64-bit one must use the plain name. A
    // 32-bit process naming System32 on 64-bit Windows would reach the 32-bit folder instead.
    if (sizeof(void*) == 8) return SystemFolder();
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) + L"\\Sysnative" : std::wstring();
}

// Empty on 32-bit Windows, which has no such folder; DriverPlaces does not use it there.
std::wstring Wow64SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The shared Windows folder, even on a terminal server, where GetWindowsDirectory can name a
// folder of the user's own.
std::wstring WindowsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) : std::wstring();
}

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The path's long form, lower-cased and without a closing backslash, to
// compare two names of one folder.
std::wstring LongPath(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    // The loop stops at three characters so that "C:\" keeps the backslash that makes it a root.
    // GetLongPathNameW fails for a path that does not exist; the given spelling is then
    // lower-cased as it is.
    wchar_t longPath[MAX_PATH];
    const DWORD length = GetLongPathNameW(path.c_str(), longPath, MAX_PATH);
    if (length > 0 && length < MAX_PATH) path.assign(longPath, length);
    CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

// GetModuleFileNameW returns the whole buffer size when it cuts the path, so a length of MAX_PATH
// is refused.
std::wstring OwnPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(self, length) : std::wstring();
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ErrorText(DWORD error) { return " (error " + std::to_string(error) + ")"; }

// Where Windows keeps the renames and deletions it carries out at restart.
const std::u16string SessionManagerKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// Pairs of a source and a target; an empty target means that the source is deleted.
const std::u16string PendingName = u"PendingFileRenameOperations";

WindowsRegistryView SessionManager() { return WindowsRegistryView(Is64BitWindows() ? KEY_WOW64_64KEY : 0); }

std::u16string AtBootName(const std::wstring& path) { return u"\\??\\" + std::u16string(path.begin(), path.end()); }

bool SameIgnoringCase(std::u16string a, std::u16string b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    CharLowerBuffW(reinterpret_cast<wchar_t*>(&a[0]), static_cast<DWORD>(a.size()));
    CharLowerBuffW(reinterpret_cast<wchar_t*>(&b[0]), static_cast<DWORD>(b.size()));
    return a == b;
}

// Written here rather than by MoveFileEx, which keeps a 32-bit program's
// Sysnative path, and nothing resolves that at boot.
bool ScheduleDeletion(const std::wstring& atBoot) {
    // Other programs' entries are read and written back with the new one last. A missing value is
    // no failure, since Read returns 0 for it; an empty path is refused because its entry would
    // name no file.
    WindowsRegistryView registry = SessionManager();
    std::optional<RegistryValue> pending;
    if (atBoot.empty() || registry.Read(SessionManagerKey, PendingName, pending) != 0) return false;
    std::vector<PendingRename> renames = PendingRenamesOf(pending);
    renames.push_back({AtBootName(atBoot), u""});
    return registry.Write(SessionManagerKey, PendingName, PendingRenamesValue(renames)) == 0;
}

// Cancels every deletion at restart of the path; `before` keeps the list as
// it was, for an undo. False when the list could not be changed.
bool CancelDeletion(const std::wstring& atBoot, std::optional<RegistryValue>& before) {
    // Read straight into `before`, so the caller has the untouched list whatever happens below. No
    // value at all means nothing is scheduled, which is success.
    WindowsRegistryView registry = SessionManager();
    if (registry.Read(SessionManagerKey, PendingName, before) != 0) return false;
    if (!before) return true;
    const std::vector<PendingRename> renames = PendingRenamesOf(before);
    std::vector<PendingRename> kept;
    // An entry is dropped only when its target is empty and its source is this path; a pending
    // rename of the same file stays.
    for (const PendingRename& rename : renames)
        if (!rename.target.empty() || !SameIgnoringCase(rename.source, AtBootName(atBoot))) kept.push_back(rename);
    if (kept.size() == renames.size()) return true;
    // When the last entry goes, the value is deleted rather than written as an empty list.
    return (kept.empty() ? registry.Delete(SessionManagerKey, PendingName)
                         : registry.Write(SessionManagerKey, PendingName, PendingRenamesValue(kept))) == 0;
}

// True only when every byte arrived; a short read counts as a failure, so a partial buffer is
// never compared.
bool ReadWhole(const std::wstring& path, std::vector<char>& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // The limit of 1 GiB keeps the size within the DWORD that ReadFile takes. An empty file
    // succeeds without a read.
    bool read = GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30);
    if (read) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD got = 0;
        read = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                                 got == bytes.size());
    }
    CloseHandle(file);
    return read;
}

// Both names lie in the same folder as the place, so each swap is a rename on one volume and
// copies no data.
std::wstring NewPath(const std::wstring& path) { return path + L".zodazi-new"; }
std::wstring OldPath(const std::wstring& path) { return path + L".zodazi-old"; }

// An empty `before` means that the value did not exist, so it is deleted instead of written.
void RestorePending(const std::optional<RegistryValue>& before) {
    WindowsRegistryView registry = SessionManager();
    if (before)
        registry.Write(SessionManagerKey, PendingName, *before);
    else
        registry.Delete(SessionManagerKey, PendingName);
}

}  // namespace

std::vector<DriverPlace> DriverPlaces() {
    const std::wstring windows = WindowsFolder();
    const std::wstring system = windows.empty() ? windows : windows + L"\\System32";
    const std::wstring wow64 = Wow64SystemFolder();
    // With Windows in C:\Windows, a 32-bit process gets "C:\Windows\Sysnative\zodazi.dll" as the
    // 64-bit path and "C:\Windows\System32\zodazi.dll" for boot. An unknown folder stays empty
    // instead of becoming "\zodazi.dll", and Place tests for that.
    auto place = [](int bits, const std::wstring& folder, const std::wstring& atBoot) {
        return DriverPlace{bits, folder.empty() ? folder : folder + L"\\zodazi.dll",
                           atBoot.empty() ? atBoot : atBoot + L"\\zodazi.dll"};
    };
    if (!Is64BitWindows()) return {place(32, SystemFolder(), SystemFolder())};
    return {place(64, NativeSystemFolder(), system), place(32, wow64, wow64)};
}

Removal RemoveFile(const std::wstring& path, const std::wstring& atBoot) {
    // A file that was not there counts as Gone: the deletion fails, but so does Exists.
    if (DeleteFileW(path.c_str()) || !Exists(path)) return Removal::Gone;
    return ScheduleDeletion(atBoot) ? Removal::AtRestart : Removal::Failed;
}

// Also false when either file cannot be read, so true means that both were read and match.
bool SameBytes(const std::wstring& source, const std::wstring& path) {
    std::vector<char> a, b;
    return ReadWhole(source, a) && ReadWhole(path, b) && a == b;
}

// Every copy is written and compared before any place is touched, so a full disk or a bad copy
// fails while the old DLLs are still where programs look for them.
bool DriverCopy::Place(std::vector<std::string>& report) {
    for (const Item& item : items_) {
        const std::wstring& path = item.place.path;
        if (path.empty()) {
            report.push_back("could not find the system folder of " + std::to_string(item.place.bits) +
                             "-bit programs");
            Undo();
            return false;
        }
        DeleteFileW(NewPath(path).c_str());
        if (!CopyFileW(item.source.c_str(), NewPath(path).c_str(), FALSE)) {
            report.push_back("could not write " + PrintablePath(NewPath(path)) + ErrorText(GetLastError()));
            Undo();
            return false;
        }
        // Recorded before the comparison, so that Undo deletes this copy if it differs.
        steps_.push_back({item});
        if (!SameBytes(item.source, NewPath(path))) {
            report.push_back(PrintablePath(NewPath(path)) + " is not the same as " + PrintablePath(item.source));
            Undo();
            return false;
        }
    }
    for (Step& step : steps_) {
        const std::wstring& path = step.item.place.path;
        if (Exists(path)) {
            if (!MoveFileExW(path.c_str(), OldPath(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
                report.push_back("could not replace " + PrintablePath(path) + ErrorText(GetLastError()) +
                                 ": a program may hold it; close it and run this again");
                Undo();
                return false;
            }
            // Set only once the old file has moved. If the next move fails, hadOld without swapped
            // tells Undo to bring the old file back and delete nothing at the path.
            step.hadOld = true;
        }
        if (!MoveFileExW(NewPath(path).c_str(), path.c_str(), 0)) {
            report.push_back("could not write " + PrintablePath(path) + ErrorText(GetLastError()));
            Undo();
            return false;
        }
        step.swapped = true;
    }
    // An earlier uninstall may have left a place to be deleted at restart.
    for (const Step& step : steps_) {
        std::optional<RegistryValue> before;
        if (!CancelDeletion(step.item.place.atBoot, before)) {
            report.push_back("could not cancel the deletion of " + PrintablePath(step.item.place.atBoot) +
                             " at restart");
            Undo();
            return false;
        }
        // Only the first list is kept. With two places, the second read already lacks the entry
        // cancelled for the first, and restoring from it would lose that deletion.
        if (!pendingSaved_) pendingBefore_ = before, pendingSaved_ = true;
    }
    return true;
}

// May run more than once: Place calls it on failure and the destructor calls it again, by then
// with no steps and no saved list.
void DriverCopy::Undo() {
    if (pendingSaved_) RestorePending(pendingBefore_);
    pendingSaved_ = false;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        const std::wstring& path = step->item.place.path;
        // Without swapped, the path may still hold the original, which must not be deleted. If the
        // second copy fails, for example, the first step has both flags false and loses only its
        // new file.
        if (step->swapped) DeleteFileW(path.c_str());
        if (step->hadOld) MoveFileExW(OldPath(path).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        DeleteFileW(NewPath(path).c_str());
    }
    steps_.clear();
}

// Clearing pendingSaved_ matters as much as clearing the steps: otherwise the destructor would
// bring back the deletions that Place cancelled, and the new DLLs would go at restart.
void DriverCopy::Commit() {
    for (const Step& step : steps_)
        if (step.hadOld) RemoveFile(OldPath(step.item.place.path), OldPath(step.item.place.atBoot));
    steps_.clear();
    pendingSaved_ = false;
}

// False when either folder is unknown, so two empty names never count as a match.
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
        if (DeleteFileW(path.c_str()) || !Exists(path)) continue;
        if (!MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
            report.push_back("could not remove " + PrintablePath(path));
            removed = false;
        }
    }

    wchar_t temporary[MAX_PATH];
    const DWORD tempLength = GetTempPathW(MAX_PATH, temporary);
    // GetTempPathW ends its path with a backslash, so the name follows directly. On failure no
    // character of the buffer is used.
    const std::wstring moved = std::wstring(temporary, tempLength < MAX_PATH ? tempLength : 0) +
                               L"zodazi-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    // Without MOVEFILE_COPY_ALLOWED this fails when the temporary folder is on another volume; the
    // program is then marked for deletion where it stands.
    const bool movedAway = tempLength > 0 && tempLength < MAX_PATH &&
                           MoveFileExW(program.c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (movedAway) {
        MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    } else if (!MoveFileExW(program.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        report.push_back("could not remove " + PrintablePath(program));
        removed = false;
    }
    if (RemoveDirectoryW(folder.c_str())) return removed;
    // The program still lies in the folder here. The folder is scheduled after it and the files,
    // because the list is carried out in order and a folder must be empty to go.
    if (!movedAway && MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        report.push_back("Windows removes " + PrintablePath(folder) + " when it restarts");
        return removed;
    }
    report.push_back("left " + PrintablePath(folder) + ": it holds files zodazi did not put there");
    return removed;
}

std::wstring OwnFolder() {
    const std::wstring program = OwnPath();
    return program.empty() ? program : Folder(program);
}

std::string PrintablePath(const std::wstring& path) {
    return Printable(std::u16string(path.begin(), path.end()), 120);
}

}  // namespace setup
