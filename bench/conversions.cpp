/*
 * Builds the benchmark's list of conversions from the library's conversion table, once, on first
 * use. Each entry joins the bottom-up and top-down converters of one pair of layouts with the bit
 * count and compression that go into an output header. The other functions pick a converter by
 * orientation and work out frame sizes from the layouts.
 */
#include "bench/conversions.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "converters/conversion_table.h"
#include "converters/table_converters.h"

namespace zodazi_bench {

namespace {

// The conversion table's rows as the library opens instances (the quirk's
// rows are the same converters), one a pair of layouts, named by them.
std::vector<const zodazi::Conversion*> BottomUpRows() {
    // Rows that serve either orientation pass this filter too, since only those marked TopDown are
    // dropped.
    std::vector<const zodazi::Conversion*> rows;
    for (const zodazi::Conversion& row : zodazi::Conversions)
        if (row.quirk != zodazi::Quirk::Set && row.orientation != zodazi::Orientation::TopDown) rows.push_back(&row);
    return rows;
}

}  // namespace

const std::vector<Conversion>& Conversions() {
    // Entries keep c_str() pointers into these strings, so the list is complete before the first
    // pointer is taken and never changes afterwards. Both lists come from BottomUpRows, so index i
    // means the same row in each.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const zodazi::Conversion* row : BottomUpRows())
            all.push_back(std::string(zodazi::FormatOf(row->input).name) + " -> " + zodazi::NameOf(row->output));
        return all;
    }();
    static const std::vector<Conversion> conversions = [] {
        std::vector<Conversion> all;
        const std::vector<const zodazi::Conversion*> rows = BottomUpRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const zodazi::Conversion& bottomUp = *rows[i];
            // The result is dereferenced at once, so every pair listed must have a row to find
            // here.
            const zodazi::Conversion& topDown = *zodazi::FindConversion(bottomUp.input, bottomUp.output, false);
            all.push_back({names[i].c_str(), bottomUp.input, bottomUp.output, bottomUp.bitCount,
                           bottomUp.compression, zodazi::ConverterOf(bottomUp), zodazi::ConverterOf(topDown),
                           zodazi::Copies(bottomUp.input, bottomUp.output), bottomUp.processWideState});
        }
        return all;
    }();
    return conversions;
}

// An unknown name is a mistake in the calling code, not in user input, hence logic_error.
const Conversion& ConversionNamed(const char* name) {
    for (const Conversion& conversion : Conversions())
        if (std::strcmp(conversion.name, name) == 0) return conversion;
    throw std::logic_error(std::string("no conversion named ") + name);
}

std::vector<Orientation> OrientationsOf(const Conversion& conversion) {
    // The same function in both places means that orientation makes no difference, and timing it
    // twice would add nothing.
    if (conversion.bottomUp == conversion.topDown) return {Orientation::TopDown};
    return {Orientation::BottomUp, Orientation::TopDown};
}

const char* OrientationName(Orientation orientation) {
    return orientation == Orientation::BottomUp ? "bottom-up" : "top-down";
}

zodazi::FrameConverter ConverterFor(const Conversion& conversion, Orientation orientation) {
    return orientation == Orientation::BottomUp ? conversion.bottomUp : conversion.topDown;
}

const char* LevelName(zodazi::CpuLevel level) { return zodazi::CpuLevelName(level); }

std::size_t InputFrameBytes(InputLayout input, int width, int height) {
    return static_cast<std::size_t>(zodazi::FormatOf(input).FrameBytes(width, height));
}

std::size_t OutputFrameBytes(OutputLayout output, int width, int height) {
    return static_cast<std::size_t>(zodazi::BitmapRowBytes(zodazi::PixelBytes(output), width)) *
           static_cast<std::size_t>(height);
}

std::size_t BgraFrameBytes(int width, int height) {
    // Widened before multiplying, so the product is not formed in int. 640x480 gives 1228800
    // bytes.
    return static_cast<std::size_t>(4) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace zodazi_bench
