// Opening an instance and describing the decoder.
#include "driver/decoder_instance.h"

#include <cstddef>
#include <new>

#include "zodazi_release.h"

namespace zodazi {

namespace {

constexpr DWORD IcInfoSize = sizeof(ICINFO);

// dwSize bounds what may be read or written of an ICOPEN record: the bytes
// a record needs to hold fccType, and to hold dwError.
constexpr std::size_t TypeEnd = offsetof(ICOPEN, fccType) + sizeof(ICOPEN::fccType);
constexpr std::size_t ErrorEnd = offsetof(ICOPEN, dwError) + sizeof(ICOPEN::dwError);

template <std::size_t N>
void CopyWide(WCHAR (&target)[N], const char* text) {
    std::size_t i = 0;
    for (; text[i] != '\0' && i + 1 < N; ++i) target[i] = static_cast<WCHAR>(text[i]);
    target[i] = 0;
}

}  // namespace

DecoderInstance* DecoderInstance::Open(ICOPEN* open, const InstanceSettings& settings) {
    if (open->dwSize < TypeEnd || open->fccType != ICTYPE_VIDEO) return nullptr;
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(DecoderInstance));
    if (open->dwSize >= ErrorEnd) open->dwError = memory ? ICERR_OK : ICERR_MEMORY;
    return memory ? new (memory) DecoderInstance(settings) : nullptr;
}

LRESULT DecoderInstance::GetInfo(ICINFO* info, DWORD_PTR size) {
    if (!info) return IcInfoSize;
    if (size < IcInfoSize) return 0;
    info->dwSize = IcInfoSize;
    info->fccType = ICTYPE_VIDEO;
    info->fccHandler = FourccYuy2;
    info->dwFlags = VIDCF_TEMPORAL;
    info->dwVersion = 1;
    info->dwVersionICM = ICVERSION;
    CopyWide(info->szName, "ZODAZI");
    CopyWide(info->szDescription, ZODAZI_DESCRIPTION);
    return IcInfoSize;
}

}  // namespace zodazi
