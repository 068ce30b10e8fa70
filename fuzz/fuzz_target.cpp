// The libFuzzer entry: one input, one run of driver messages.
#include <cstddef>
#include <cstdint>

#include "fuzz/message_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunInput(data, size);
    return 0;
}
