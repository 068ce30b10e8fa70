// One registry view of HKEY_LOCAL_MACHINE as the install rules see it.
// Values are kept as their type and raw bytes, so what an uninstall puts
// back is what was there, whatever its type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace setup {

inline constexpr std::uint32_t TypeString = 1;        // REG_SZ
inline constexpr std::uint32_t TypeExpandString = 2;  // REG_EXPAND_SZ

struct RegistryValue {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};

// A REG_SZ of the text, NUL included.
RegistryValue StringValue(const std::u16string& text);

// The text of a REG_SZ or REG_EXPAND_SZ up to its first NUL; nothing for
// other types.
std::optional<std::u16string> TextOf(const RegistryValue& value);

// Text for a console or a log: ASCII as it is, other characters as '?';
// longer than `limit` characters, its start and "..." (a replaced decoder's
// name may be any length, and the setup program's lines must stay short).
std::string Printable(const std::u16string& text, std::size_t limit = 64);

// Keys are paths below HKEY_LOCAL_MACHINE. Every call answers 0 or the
// system's error code (5: access denied).
class RegistryView {
public:
    virtual ~RegistryView() = default;
    // `value` is left empty when the value or its key does not exist.
    virtual long Read(const std::u16string& key, const std::u16string& name,
                      std::optional<RegistryValue>& value) const = 0;
    virtual bool KeyExists(const std::u16string& key) const = 0;
    // Whether the key, or a key on its path, is a registry link: what is
    // read through it is another key's.
    virtual bool IsLink(const std::u16string& key) const = 0;
    virtual long CreateKey(const std::u16string& key) = 0;
    // Creates the key as needed.
    virtual long Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) = 0;
    // 0 also when the value or its key was not there.
    virtual long Delete(const std::u16string& key, const std::u16string& name) = 0;
    // The key, its values and subkeys with it; a link itself, never the key
    // it names. 0 also when it was not there.
    virtual long DeleteKey(const std::u16string& key) = 0;
};

}  // namespace setup
