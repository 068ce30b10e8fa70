// The list of renames and deletions at restart, as other programs may have
// left it: what the uninstall appends to it and what the install takes out
// of it must be read at restart as the pairs they are, and every other
// program's pair must still be carried out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/pending_renames.h"

namespace {

using setup::PendingRename;

// A REG_MULTI_SZ's bytes from its UTF-16 units, NULs written out.
setup::RegistryValue MultiString(const std::u16string& units) {
    setup::RegistryValue value{7, {}};
    for (char16_t unit : units) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return value;
}

const PendingRename Rename{u"\\??\\C:\\a.tmp", u"!\\??\\C:\\keep.txt"};
const PendingRename Deletion{u"\\??\\C:\\old.dll", u""};

TEST(PendingRenames, ListsAsProgramsLeaveThemReadAsWindowsDoesAtRestart) {
    const std::u16string rename = Rename.source + u'\0' + Rename.target;
    const std::u16string deletion = Deletion.source + u'\0' + Deletion.target;
    struct Case {
        const char* name;
        std::u16string units;
        std::vector<PendingRename> pairs;
    };
    const Case cases[] = {
        {"well formed", rename + u'\0' + deletion + u'\0' + u'\0', {Rename, Deletion}},
        {"a deletion last", deletion + u'\0' + u'\0', {Deletion}},
        {"the last string without its NUL", rename, {Rename}},
        {"no closing string", rename + u'\0', {Rename}},
        {"extra NULs after the close", rename + u'\0' + u'\0' + u'\0' + u'\0', {Rename}},
        {"pairs after the close are never carried out", rename + u'\0' + u'\0' + deletion + u'\0' + u'\0', {Rename}},
        {"a source without its target", rename + u'\0' + Deletion.source, {Rename}},
        {"empty", std::u16string(1, u'\0'), {}},
        {"no bytes", std::u16string(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(setup::PendingRenamesOf(MultiString(c.units)), c.pairs) << c.name;
    EXPECT_TRUE(setup::PendingRenamesOf(std::nullopt).empty());
    // An odd byte count: the last byte is half a unit.
    setup::RegistryValue odd = MultiString(rename + u'\0' + u'\0');
    odd.data.push_back(0x41);
    EXPECT_EQ(setup::PendingRenamesOf(odd), std::vector<PendingRename>{Rename});
}

TEST(PendingRenames, AnAppendedDeletionIsReadAsItselfAfterEveryOtherPair) {
    const PendingRename ours{u"\\??\\C:\\windows\\System32\\zodazi.dll", u""};
    for (const std::u16string& planted :
         {Rename.source + u'\0' + Rename.target, Rename.source + u'\0' + Rename.target + u"\0\0\0\0"}) {
        std::vector<PendingRename> pairs = setup::PendingRenamesOf(MultiString(planted));
        pairs.push_back(ours);
        const setup::RegistryValue written = setup::PendingRenamesValue(pairs);
        EXPECT_EQ(written.type, 7u);
        EXPECT_EQ(setup::PendingRenamesOf(written), (std::vector<PendingRename>{Rename, ours}));
        // Closed by one empty string after the last pair's.
        ASSERT_GE(written.data.size(), 6u);
        EXPECT_EQ(std::vector<std::uint8_t>(written.data.end() - 6, written.data.end()),
                  std::vector<std::uint8_t>(6, 0));
    }
}

}  // namespace
