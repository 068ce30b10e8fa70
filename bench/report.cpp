#include "bench/report.h"

#include <algorithm>
#include <cstdio>

#include "bench/round_robin.h"

namespace zodazi_bench {

namespace {

// What the driver aims for: well ahead of the peers at 1080p, near the
// memory bound at 2160p, and the copy at the memory bound everywhere.
constexpr double PeerTarget = 1.5;
constexpr int PeerTargetHeight = 1080;
constexpr double MemoryTarget = 0.85;
constexpr int MemoryTargetHeight = 2160;
constexpr double CopyMemoryTarget = 0.95;

double Median(const BenchItem& item) { return SpreadOf(item.seconds).median; }

std::string Milliseconds(const BenchItem& item) { return Fixed(Median(item) * 1e3, 3); }

std::string SpreadText(const BenchItem& item) {
    const Spread spread = SpreadOf(item.seconds);
    return Fixed(spread.low * 1e3, 3) + "-" + Fixed(spread.high * 1e3, 3);
}

std::string Fps(double seconds) { return Fixed(1.0 / seconds, seconds > 0.01 ? 1 : 0); }
std::string Gbps(const BenchItem& item) { return Fixed(item.bytes / Median(item) / 1e9, 2); }

std::string Variant(const BenchItem& item) {
    return item.conversion->hasVariants ? LevelName(item.level) : "CopyFrame";
}

std::string RouteName(const BenchItem& item) {
    switch (item.kind) {
        case RouteKind::Converter:
            return "ours " + Variant(item) + " converter";
        case RouteKind::Driver:
            return "ours " + Variant(item) + " DriverProc";
        default:
            return item.label;
    }
}

const BenchItem* Find(const std::vector<BenchItem>& items, RouteKind kind, const Conversion* conversion,
                      Orientation orientation, zodazi::CpuLevel level) {
    for (const BenchItem& item : items)
        if (item.kind == kind && item.conversion == conversion && item.orientation == orientation &&
            item.level == level)
            return &item;
    return nullptr;
}

// The fastest item that passes `wanted`, or null.
template <typename Wanted>
const BenchItem* Fastest(const std::vector<BenchItem>& items, Wanted wanted) {
    const BenchItem* fastest = nullptr;
    for (const BenchItem& item : items)
        if (wanted(item) && (!fastest || Median(item) < Median(*fastest))) fastest = &item;
    return fastest;
}

std::string Against(double ratio, bool applies, double target) {
    std::string text = Fixed(ratio, 2);
    if (applies) text += ratio >= target ? " (>=" + Fixed(target, 2) + " ok)" : " (>=" + Fixed(target, 2) + " MISS)";
    return text;
}

}  // namespace

MarkdownTable::MarkdownTable(std::vector<std::string> header) { rows.push_back(std::move(header)); }

void MarkdownTable::Add(std::vector<std::string> row) { rows.push_back(std::move(row)); }

void MarkdownTable::Print(std::ostream& out) const {
    std::vector<std::size_t> widths(rows.front().size(), 3);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    auto printRow = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < row.size() ? row[i] : "";
            out << "| " << cell << std::string(widths[i] - cell.size(), ' ') << " ";
        }
        out << "|\n";
    };
    printRow(rows.front());
    for (std::size_t i = 0; i < widths.size(); ++i) out << "|" << std::string(widths[i] + 2, '-');
    out << "|\n";
    for (std::size_t i = 1; i < rows.size(); ++i) printRow(rows[i]);
}

std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

namespace {

std::string SizeLabel(const SizeResult& result) {
    return SizeName(result.size) + (result.bufferSets > 1 ? " cold" : " warm");
}

std::string CacheState(const SizeResult& result) {
    if (result.bufferSets == 1) return "warm: frames in cache, one untimed call before each sample";
    return "cold: frames out of cache, every call on the next of " + std::to_string(result.bufferSets) +
           " buffer sets (" + Fixed(result.footprintBytes / (1 << 20), 0) + " MiB in all)";
}

}  // namespace

void PrintItems(const SizeResult& result, std::ostream& out) {
    out << "\n### " << SizeLabel(result) << ": every route (median of " << result.items.front().seconds.size()
        << " rounds, min-max)\n\n"
        << CacheState(result) << ".\n\n";
    MarkdownTable table({"conversion", "orientation", "route", "ms", "min-max ms", "fps", "GB/s", "note"});
    for (const BenchItem& item : result.items) {
        std::string note;
        if (item.kind == RouteKind::Driver) {
            const BenchItem* converter =
                Find(result.items, RouteKind::Converter, item.conversion, item.orientation, item.level);
            if (converter) note = Fixed((Median(item) - Median(*converter)) * 1e6, 1) + " us/frame over converter";
        } else if (item.kind == RouteKind::Reference) {
            note = "reference only: another layout";
        }
        const bool memory = item.kind == RouteKind::MemoryBound;
        table.Add({memory ? "memcpy" : item.conversion->name,
                   memory || !item.conversion->hasVariants ? "either" : OrientationName(item.orientation),
                   RouteName(item), Milliseconds(item), SpreadText(item), Fps(Median(item)), Gbps(item), note});
    }
    table.Print(out);
}

void PrintSummary(const std::vector<SizeResult>& results, std::ostream& out) {
    out << "\n### Summary: our fastest variant (converter) against the faster peer and memcpy\n\n"
        << "Ratios are throughput ratios (above 1: ours faster). The memory bound is memcpy of "
           "(source + destination bytes) / 2. Cold sizes time every route, memcpy too, on frames out of "
           "cache; warm sizes on frames in cache.\n\n";
    MarkdownTable table({"size", "conversion", "orientation", "ours best", "fps", "GB/s", "best peer", "peer fps",
                         "ours / peer", "memcpy GB/s", "ours / memcpy"});
    for (const SizeResult& result : results) {
        const bool peerTargetSize = result.size.height == PeerTargetHeight;
        const bool memoryTargetSize = result.size.height == MemoryTargetHeight;
        for (const Conversion& conversion : Conversions()) {
            for (const Orientation orientation : OrientationsOf(conversion)) {
                auto sameRoute = [&](const BenchItem& item) {
                    return item.conversion == &conversion && item.orientation == orientation;
                };
                const BenchItem* ours = Fastest(result.items, [&](const BenchItem& item) {
                    return sameRoute(item) && item.kind == RouteKind::Converter;
                });
                const BenchItem* peer = Fastest(result.items, [&](const BenchItem& item) {
                    return sameRoute(item) && item.kind == RouteKind::Peer;
                });
                const BenchItem* memory = Fastest(result.items, [&](const BenchItem& item) {
                    return item.kind == RouteKind::MemoryBound && ours && item.bytes == ours->bytes;
                });
                if (!ours || !peer || !memory) continue;
                const bool copy = !conversion.hasVariants;
                const double peerRatio = Median(*peer) / Median(*ours);
                const double memoryRatio = Median(*memory) / Median(*ours);
                table.Add({SizeLabel(result), conversion.name,
                           copy ? "either" : OrientationName(orientation), Variant(*ours),
                           Fps(Median(*ours)), Gbps(*ours), peer->label, Fps(Median(*peer)),
                           Against(peerRatio, peerTargetSize && !copy, PeerTarget), Gbps(*memory),
                           Against(memoryRatio, copy || memoryTargetSize, copy ? CopyMemoryTarget : MemoryTarget)});
            }
        }
    }
    table.Print(out);
}

}  // namespace zodazi_bench
