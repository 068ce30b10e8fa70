/*
 * Lays out a block at the end of its writable pages with a no-access page behind it, then records
 * all the writable bytes. Both later checks compare memory with that record, so a change is found
 * wherever it fell.
 */
#include "tests/wine/hostile_guarded_memory.h"

#include <cstdlib>
#include <cstring>

namespace winetest {

namespace {

constexpr std::uint8_t Canary = 0xC5;
// Room in front of every block, so that even an empty block has a canary.
constexpr std::size_t LeadBytes = 64;

std::size_t PageBytes() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

}  // namespace

GuardedBlock::GuardedBlock(std::size_t size, const void* contents, std::size_t contentBytes) : size_(size) {
    const std::size_t page = PageBytes();
    // Rounds up to whole pages. With 4096-byte pages, 40 bytes take one page and start at offset
    // 4056, while 4096 bytes take two because of the lead.
    openBytes_ = (size + LeadBytes + page - 1) / page * page;
    base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, openBytes_ + page, MEM_RESERVE | MEM_COMMIT,
                                                    PAGE_READWRITE));
    DWORD previous;
    if (!base_ || !VirtualProtect(base_ + openBytes_, page, PAGE_NOACCESS, &previous)) std::abort();
    std::memset(base_, Canary, openBytes_);
    data_ = base_ + openBytes_ - size;
    for (std::size_t i = 0; i < size; ++i) data_[i] = static_cast<std::uint8_t>(0x3B + 7 * i);
    if (contents) std::memcpy(data_, contents, contentBytes < size ? contentBytes : size);
    // Taken last, so that the record includes the canary, pattern and contents.
    snapshot_.assign(base_, base_ + openBytes_);
}

GuardedBlock::~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }

bool GuardedBlock::SurroundingsIntact() const {
    return std::memcmp(base_, snapshot_.data(), openBytes_ - size_) == 0;
}

bool GuardedBlock::Unchanged() const { return std::memcmp(base_, snapshot_.data(), openBytes_) == 0; }

}  // namespace winetest
