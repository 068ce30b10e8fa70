// The fuzz operations, one function each, by job: instances and fixed
// answers (instance_operations.cpp), negotiation (negotiation_operations.cpp),
// the decompression sequence (sequence_operations.cpp). Each reads its fields
// from the input, sends its message and checks the answer and every byte of
// the caller's memory.
#pragma once

#include <cstdint>

#include "fuzz/session_state.h"

namespace fuzz {

void Open(SessionState& s, Slot& slot);
void Close(Slot& slot, std::uint8_t variant);
void CloseAll(SessionState& s);
void GetInfo(SessionState& s, const Slot& slot, std::uint8_t variant);
void Fixed(SessionState& s, const Slot& slot, std::uint8_t variant);
void Raw(SessionState& s, const Slot& slot, std::uint8_t variant);

void Query(SessionState& s, const Slot& slot, std::uint8_t variant);
void QueryEx(SessionState& s, const Slot& slot, std::uint8_t variant);
void GetFormat(SessionState& s, const Slot& slot, std::uint8_t variant);

void Begin(SessionState& s, Slot& slot, std::uint8_t variant);
void BeginEx(SessionState& s, Slot& slot, std::uint8_t variant);
void RunFrame(SessionState& s, Slot& slot, std::uint8_t variant, const FrameFields& fields, bool ex);
void End(Slot& slot, std::uint8_t variant);

}  // namespace fuzz
