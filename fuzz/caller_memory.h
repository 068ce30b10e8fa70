// The caller's memory for one message: each piece flush against a no-access
// page, so that any read or write past its end faults, with a snapshot taken
// before the call to tell what the driver changed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win_types.h"
#include "tests/guarded_buffer.h"

namespace fuzz {

class CallerBytes {
public:
    // `contents` fills the first bytes; the rest keeps the guard's canary.
    CallerBytes(std::size_t size, const void* contents, std::size_t contentBytes);

    std::uint8_t* data() const { return buffer_.data(); }
    std::size_t size() const { return buffer_.size(); }
    const std::vector<std::uint8_t>& before() const { return before_; }

    bool Unchanged() const;
    // Bytes from `from` on are as they were.
    bool UnchangedFrom(std::size_t from) const;
    // The canary in front of the buffer is whole (behind it lies the page).
    bool SurroundingsIntact() const { return !buffer_.FirstDamagedCanary(); }

private:
    kernel_test::GuardedBuffer buffer_;
    std::vector<std::uint8_t> before_;
};

// A BITMAPINFOHEADER the caller owns: as many bytes as its biSize claims, as
// a careless caller allocates them (a short header too, holding at least
// the biSize field itself), up to a bound.
class HeaderArgument {
public:
    // Null when `header` is.
    explicit HeaderArgument(const BITMAPINFOHEADER* header);

    BITMAPINFOHEADER* get() const;
    LPARAM arg() const { return reinterpret_cast<LPARAM>(get()); }
    // The header as it was before the call; null when there is none.
    const BITMAPINFOHEADER* Before() const { return bytes_ ? &before_ : nullptr; }
    // The header as it is now, as far as its block reaches, as it was
    // before beyond that.
    BITMAPINFOHEADER After() const;

    bool Unchanged() const { return !bytes_ || bytes_->Unchanged(); }
    // Nothing beyond the 40-byte record changed, nor around the header.
    bool TailIntact() const;

private:
    std::unique_ptr<CallerBytes> bytes_;
    BITMAPINFOHEADER before_{};
};

// Pixels the caller owns: `size` bytes (none for a header that describes no
// frame, so that any access faults), or a null pointer when asked for or when
// the frame is too large to convert within a fuzz run's budget.
class PixelArgument {
public:
    static constexpr std::int64_t MaxBytes = std::int64_t{1} << 16;

    PixelArgument(std::int64_t size, bool null, std::uint32_t seed);

    std::uint8_t* get() const { return bytes_ ? bytes_->data() : nullptr; }
    bool Unchanged() const { return !bytes_ || bytes_->Unchanged(); }
    bool SurroundingsIntact() const { return !bytes_ || bytes_->SurroundingsIntact(); }

private:
    std::unique_ptr<CallerBytes> bytes_;
};

// A record of type T the caller owns, flush against a no-access page: the
// whole record, or the first `size` bytes of it (rounded up to keep it
// aligned), as a caller that means a shorter record owns.
template <typename T>
class RecordArgument {
public:
    explicit RecordArgument(const T& value, std::size_t size = sizeof(T))
        : bytes_((std::max<std::size_t>(size, 1) + alignof(T) - 1) / alignof(T) * alignof(T), &value, sizeof(T)) {}
    T* get() const { return reinterpret_cast<T*>(bytes_.data()); }
    LPARAM arg() const { return reinterpret_cast<LPARAM>(get()); }
    const CallerBytes& bytes() const { return bytes_; }

private:
    CallerBytes bytes_;
};

// A page no access is allowed to: what messages that read no parameter get
// as their parameters.
LPARAM NoAccessAddress();

}  // namespace fuzz
