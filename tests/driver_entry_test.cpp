// The entry point, opening and closing, the per-instance message table and
// the decoder's description.
#include <cstring>
#include <string>

#include "tests/driver_test_support.h"
#include "tests/fixed_answers.h"

namespace driver_test {
namespace {

// The identifier DRV_OPEN answers when it gets no record. With every bit set it reads as -1 once
// it is an LRESULT.
const DWORD_PTR LibraryId = ~static_cast<DWORD_PTR>(0);
// A made-up handle. The tests only pass it along and check that DefDriverProc receives the same
// value.
HDRVR const SomeDriver = reinterpret_cast<HDRVR>(static_cast<std::uintptr_t>(0x7788));

class DriverEntry : public DriverTest {};

// The message alone decides these answers: id 0, the all-ones id and the id of an open instance
// must give the same value. DRV_QUERYCONFIGURE is the one that answers 0, which tells the caller
// there is no configuration dialog.
TEST_F(DriverEntry, DriverMessagesAnsweredWhateverTheIdentifier) {
    struct Case {
        UINT message;
        LRESULT answer;
    };
    const Case cases[] = {
        {DRV_LOAD, 1},    {DRV_ENABLE, 1},         {DRV_DISABLE, 1}, {DRV_FREE, 1},
        {DRV_CONFIGURE, 1}, {DRV_QUERYCONFIGURE, 0}, {DRV_INSTALL, 1}, {DRV_REMOVE, 1},
    };
    // Stays open through both loops, so DRV_DISABLE and DRV_FREE are also sent while an instance
    // is alive.
    OpenInstance instance;
    for (const DWORD_PTR id : {DWORD_PTR{0}, LibraryId, instance.id()}) {
        for (const Case& c : cases) {
            EXPECT_EQ(DriverProc(id, SomeDriver, c.message, 11, 22), c.answer)
                << "message " << c.message << " id " << id;
        }
    }
    // The driver answers these itself, and none of them starts a sequence on the open instance.
    EXPECT_TRUE(fakes::DefDriverProcCalls().empty());
    EXPECT_FALSE(instance.WasActive());
}

TEST_F(DriverEntry, OpenWithoutRecordAnswersAllOnesAndClosesWithOne) {
    // A zero lParam2 means there is no ICOPEN record, so there is no type to check and no dwError
    // to fill.
    const LRESULT id = DriverProc(0, SomeDriver, DRV_OPEN, 0, 0);
    EXPECT_EQ(static_cast<DWORD_PTR>(id), LibraryId);
    EXPECT_EQ(id, -1);
    // This id stands for no instance, yet closing it is served and answers 1. Closing id 0 is not
    // served: it goes on to DefDriverProc, as UnservedMessagesReachDefDriverProcUnchanged shows.
    EXPECT_EQ(DriverProc(LibraryId, SomeDriver, DRV_CLOSE, 0, 0), 1);
    EXPECT_TRUE(fakes::DefDriverProcCalls().empty());
}

// The type is compared as a whole number, so another letter case or the similar "vids" is refused.
// The handler does not decide: YUY2, I420 and 0 open alike.
TEST_F(DriverEntry, OpenAcceptsOnlyTheExactVideoType) {
    struct Case {
        DWORD fccType;
        DWORD fccHandler;
        bool opens;
    };
    const Case cases[] = {
        {ICTYPE_VIDEO, FourccYuy2, true},
        {ICTYPE_VIDEO, FourccI420, true},
        {ICTYPE_VIDEO, 0, true},
        {FourccUpperVidc, FourccYuy2, false},
        {0x63646956 /* "Vidc" */, FourccYuy2, false},
        {0x73646976 /* "vids" */, FourccYuy2, false},
        {0, FourccYuy2, false},
    };
    for (const Case& c : cases) {
        ICOPEN open{};
        open.dwSize = sizeof(open);
        open.fccType = c.fccType;
        open.fccHandler = c.fccHandler;
        // A marker that is no result of the open: success must replace it with ICERR_OK, and a
        // refused type must leave it as it was.
        open.dwError = 0x77;
        const LRESULT id = DriverProc(0, SomeDriver, DRV_OPEN, 0, Arg(&open));
        if (c.opens) {
            EXPECT_NE(id, 0) << std::hex << c.fccType;
            EXPECT_NE(id, -1);
            EXPECT_EQ(open.dwError, ICERR_OK);
            // Ending a sequence that never began answers ICERR_ERROR, which shows that the id
            // reaches an instance and that a new instance starts idle.
            EXPECT_EQ(DriverProc(static_cast<DWORD_PTR>(id), SomeDriver, ICM_DECOMPRESS_END, 0, 0), ICERR_ERROR);
            EXPECT_EQ(DriverProc(static_cast<DWORD_PTR>(id), SomeDriver, DRV_CLOSE, 0, 0), 1);
        } else {
            // A refused type answers 0, not -1, so the caller can tell it from an open without a
            // record.
            EXPECT_EQ(id, 0) << std::hex << c.fccType;
            EXPECT_EQ(open.dwError, 0x77);
        }
    }
    EXPECT_TRUE(fakes::DefDriverProcCalls().empty());
}

// What counts as unserved depends on the id. An instance forwards numbers up to DRV_USER - 1 that
// it does not serve, while id 0 and the all-ones id forward ICM messages too, because there is no
// instance to answer them.
TEST_F(DriverEntry, UnservedMessagesReachDefDriverProcUnchanged) {
    OpenInstance instance;
    struct Case {
        DWORD_PTR id;
        UINT message;
    };
    const Case cases[] = {
        {0, 0},
        {0, 0x000B},
        {0, DRV_CLOSE},
        {0, ICM_GETINFO},
        {0, ICM_DECOMPRESS_QUERY},
        {LibraryId, 0},
        {LibraryId, 0x000B},
        {LibraryId, ICM_GETINFO},
        {LibraryId, ICM_DECOMPRESS_BEGIN},
        {LibraryId, 0x7FFFFFFF},
        {instance.id(), 0},
        {instance.id(), 0x000B},
        {instance.id(), 0x0800},
        {instance.id(), DRV_USER - 1},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of 1 and the entry at index 0 belong to the
        // message just sent.
        fakes::DefDriverProcCalls().clear();
        const LPARAM lParam1 = static_cast<LPARAM>(0x1234567);
        // Two different values, one of them negative, reveal arguments that were swapped or
        // narrowed on the way.
        const LPARAM lParam2 = static_cast<LPARAM>(-5);
        EXPECT_EQ(DriverProc(c.id, SomeDriver, c.message, lParam1, lParam2), DefDriverAnswer)
            << "message " << c.message << " id " << c.id;
        // Must stop the test on failure, because the next line takes the first entry.
        ASSERT_EQ(fakes::DefDriverProcCalls().size(), 1u) << "message " << c.message;
        const fakes::DriverCall& call = fakes::DefDriverProcCalls()[0];
        EXPECT_EQ(call.driverId, c.id);
        EXPECT_EQ(call.driver, SomeDriver);
        EXPECT_EQ(call.message, c.message);
        EXPECT_EQ(call.lParam1, lParam1);
        EXPECT_EQ(call.lParam2, lParam2);
    }
}

// The fixed answers read neither lParam: the bogus pointers passed here
// would crash a handler that did.
TEST_F(DriverEntry, InstanceTableGivesFixedAnswers) {
    OpenInstance instance;
    for (const FixedAnswer& fixed : FixedAnswers) {
        EXPECT_EQ(DriverProc(instance.id(), SomeDriver, fixed.message, 1, 3), fixed.answer)
            << std::hex << fixed.message;
    }
    // ICM messages the table does not name.
    const UINT unnamed[] = {DRV_USER, 0x4010, 0x401D, 0x4040, 0x5021, 0xFFFFFFFF};
    for (const UINT message : unnamed) {
        EXPECT_EQ(DriverProc(instance.id(), SomeDriver, message, 1, 3), ICERR_UNSUPPORTED) << std::hex << message;
    }
    EXPECT_TRUE(fakes::DefDriverProcCalls().empty());
    EXPECT_FALSE(instance.WasActive());
}

// The platform always passes a record with these; a stray caller may not.
TEST_F(DriverEntry, RecordMessagesWithoutRecordAnswerBadParam) {
    OpenInstance instance;
    // These four find their headers through the record in lParam1, so a zero there must be noticed
    // before it is followed.
    for (const UINT message : {ICM_DECOMPRESS, ICM_DECOMPRESSEX_QUERY, ICM_DECOMPRESSEX_BEGIN, ICM_DECOMPRESSEX}) {
        EXPECT_EQ(instance.Send(message, 0, 0), ICERR_BADPARAM) << std::hex << message;
    }
    EXPECT_FALSE(instance.WasActive());
    // The header messages take their headers directly: a missing input is a
    // format the decoder does not take.
    EXPECT_EQ(instance.Send(ICM_DECOMPRESS_QUERY, 0, 0), ICERR_BADFORMAT);
    EXPECT_EQ(instance.Send(ICM_DECOMPRESS_BEGIN, 0, 0), ICERR_BADFORMAT);
    EXPECT_EQ(instance.Send(ICM_DECOMPRESS_GET_FORMAT, 0, 0), ICERR_BADFORMAT);
    // A refused begin must not leave the instance active.
    EXPECT_FALSE(instance.WasActive());
}

// No memory for the instance: nothing opens, and dwError says why.
TEST_F(DriverEntry, OpenWithoutMemoryAnswersZeroAndMemoryError) {
    ICOPEN open{};
    open.dwSize = sizeof(open);
    open.fccType = ICTYPE_VIDEO;
    open.dwError = 0x77;
    // Counted before the attempt, so that the comparison at the end shows a failed open leaving
    // nothing allocated.
    const int live = fakes::LiveAllocations();
    fakes::FailAllocations(true);
    const LRESULT id = DriverProc(0, SomeDriver, DRV_OPEN, 0, Arg(&open));
    // Switched off right after the call, so that the open is the only step that meets the failure.
    fakes::FailAllocations(false);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(open.dwError, ICERR_MEMORY);
    EXPECT_EQ(fakes::LiveAllocations(), live);
}

// A host may close without sending ICM_DECOMPRESS_END first; the close still answers 1 and
// releases the instance.
TEST_F(DriverEntry, CloseDuringSequenceDestroysTheInstance) {
    ICOPEN open{};
    open.dwSize = sizeof(open);
    open.fccType = ICTYPE_VIDEO;
    const DWORD_PTR id = static_cast<DWORD_PTR>(DriverProc(0, SomeDriver, DRV_OPEN, 0, Arg(&open)));
    // With id 0 the messages below would reach no instance, and the test would prove nothing.
    ASSERT_NE(id, 0u);
    BITMAPINFOHEADER input = Yuy2(320, 240);
    BITMAPINFOHEADER output = Rgb(320, 240, 24);
    ASSERT_EQ(DriverProc(id, SomeDriver, ICM_DECOMPRESS_BEGIN, Arg(&input), Arg(&output)), ICERR_OK);
    // Counted after the begin, so the count includes whatever the sequence holds. A drop of
    // exactly one means that the close frees the instance and that no other counted block goes
    // with it.
    const int live = fakes::LiveAllocations();
    EXPECT_EQ(DriverProc(id, SomeDriver, DRV_CLOSE, 0, 0), 1);
    EXPECT_EQ(fakes::LiveAllocations(), live - 1);
    EXPECT_TRUE(fakes::DefDriverProcCalls().empty());
}

// Both records start with the same fill byte. The driver writes to one, and the other serves as
// the reference for bytes it must leave alone.
class DecoderInfo : public DriverTest {
protected:
    // Not zero, so a driver that clears the record first would be noticed.
    static constexpr std::uint8_t Fill = 0xAB;
    ICINFO info;
    ICINFO untouched;

    void SetUp() override {
        DriverTest::SetUp();
        std::memset(&info, Fill, sizeof(info));
        std::memset(&untouched, Fill, sizeof(untouched));
    }
};

TEST_F(DecoderInfo, NullAsksForTheSize) {
    // The size is six DWORDs, 24 bytes, plus 16 + 128 + 128 two-byte characters, 544 bytes: 568
    // together.
    EXPECT_EQ(zodazi::DecoderInstance::GetInfo(nullptr, 0), 568);
    OpenInstance instance;
    EXPECT_EQ(instance.Send(ICM_GETINFO, 0, 0), 568);
}

TEST_F(DecoderInfo, ShortBufferGetsNothing) {
    OpenInstance instance;
    // The description is given whole or not at all. Even 567, one byte short, writes nothing and
    // answers 0.
    for (const LPARAM size : {LPARAM{0}, LPARAM{40}, LPARAM{567}}) {
        EXPECT_EQ(instance.Send(ICM_GETINFO, Arg(&info), size), 0) << size;
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0) << size;
    }
}

TEST_F(DecoderInfo, FullBufferGetsTheDescription) {
    OpenInstance instance;
    // The second size claims more than info holds. The driver must still write and answer 568, or
    // it would run past the record.
    for (const LPARAM size : {LPARAM{568}, LPARAM{4096}}) {
        // The pass before has written to the record, so the fill is renewed for the checks of
        // untouched bytes.
        std::memset(&info, Fill, sizeof(info));
        ASSERT_EQ(instance.Send(ICM_GETINFO, Arg(&info), size), 568);
        EXPECT_EQ(info.dwSize, 568u);
        EXPECT_EQ(info.fccType, ICTYPE_VIDEO);
        EXPECT_EQ(info.fccHandler, FourccYuy2);
        EXPECT_EQ(info.dwFlags, VIDCF_TEMPORAL);
        EXPECT_EQ(info.dwVersion, 1u);
        EXPECT_EQ(info.dwVersionICM, ICVERSION);

        const std::u16string name(u"ZODAZI");
        const std::u16string description(u"Quarn YUV Decoder");
        // WCHAR is read as char16_t because a native wchar_t may be wider than two bytes. The
        // string built here ends at the terminator, so a missing one would show as a longer text.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.szName)), name);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.szDescription)), description);
        // Behind each terminator, and all of szDriver, as the caller left it.
        const std::size_t nameEnd = (name.size() + 1) * sizeof(WCHAR);
        const std::size_t descriptionEnd = (description.size() + 1) * sizeof(WCHAR);
        // "ZODAZI" with its terminator takes 14 of the 32 bytes of szName, which leaves 18 to
        // compare. The description takes 36 of 256, which leaves 220.
        EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(info.szName) + nameEnd,
                              reinterpret_cast<const char*>(untouched.szName) + nameEnd,
                              sizeof(info.szName) - nameEnd),
                  0);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(info.szDescription) + descriptionEnd,
                              reinterpret_cast<const char*>(untouched.szDescription) + descriptionEnd,
                              sizeof(info.szDescription) - descriptionEnd),
                  0);
        EXPECT_EQ(std::memcmp(info.szDriver, untouched.szDriver, sizeof(info.szDriver)), 0);
    }
}

// The all-ones id has no instance behind it, so even a full-sized buffer stays unwritten and the
// answer comes from DefDriverProc.
TEST_F(DecoderInfo, OpenWithoutRecordLeavesInfoToDefDriverProc) {
    const DWORD_PTR id = static_cast<DWORD_PTR>(DriverProc(0, SomeDriver, DRV_OPEN, 0, 0));
    EXPECT_EQ(DriverProc(id, SomeDriver, ICM_GETINFO, Arg(&info), sizeof(info)), DefDriverAnswer);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);
    ASSERT_EQ(fakes::DefDriverProcCalls().size(), 1u);
    EXPECT_EQ(fakes::DefDriverProcCalls()[0].message, ICM_GETINFO);
    EXPECT_EQ(DriverProc(id, SomeDriver, DRV_CLOSE, 0, 0), 1);
}

}  // namespace
}  // namespace driver_test
