/*
 * Converts between text and the bytes of a registry string, low byte first, and makes text fit for
 * a console line.
 */
#include "setup/registry_view.h"

namespace setup {

RegistryValue StringValue(const std::u16string& text) {
    RegistryValue value{TypeString, {}};
    for (char16_t unit : text) {
        // The letter A, 0x0041, is stored as 41 00.
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

std::optional<std::u16string> TextOf(const RegistryValue& value) {
    if (value.type != TypeString && value.type != TypeExpandString) return std::nullopt;
    std::u16string text;
    // An odd last byte is no whole character.
    for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::string Printable(const std::u16string& text, std::size_t limit) {
    std::string printable;
    // Control characters become '?' as well, so a name with a line break still prints on one line.
    for (char16_t unit : text) printable.push_back(unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?');
    // At a limit of 64, a text of 70 characters keeps 61 and gains the dots; a limit of 3 or less
    // leaves the dots alone.
    if (printable.size() > limit) printable.replace(limit > 3 ? limit - 3 : 0, std::string::npos, "...");
    return printable;
}

}  // namespace setup
