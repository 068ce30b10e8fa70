/*
 * Turns the timed items of each size into Markdown tables and a shorter table for a terminal.
 * PrintItems lists one size's items as they stand, while PrintSummary, PrintBrief and the
 * reference lines go through SummaryOf, which picks the items to compare from that size's list.
 * Items hold seconds, so a throughput ratio here is the other side's best time divided by ours.
 * The items must be timed before printing, because an item without samples has a best time of 0,
 * which would count as the fastest and be divided by.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>

#include "bench/line_offsets.h"
#include "bench/round_robin.h"

namespace zodazi_bench {

namespace {

// What the driver aims for: twice the faster peer at 1080p, and every
// conversion, the copy too, near the fastest copy of its bytes at 1080p in
// cache and at 2160p out of it.
constexpr double PeerTarget = 2.0;
// Sizes with another number of rows still show the peer ratio, but without a verdict.
constexpr int PeerTargetHeight = 1080;
constexpr double LimitTarget = 0.9;
// Judged by rows alone, so the width plays no part.
constexpr bool LimitTargetHeight(int height) { return height == 1080 || height == 2160; }
// Frames off a cache line, as hosts give them, near the speed of frames on
// one, at the sizes of the limit's target.
constexpr double OffsetTarget = 0.95;

// Every figure the tables compare is an item's best round: on a shared
// machine a slow spell only ever adds time, so the fastest round is the
// one nearest what the code can do, and each side of a ratio gets it.
double Best(const BenchItem& item) { return SpreadOf(item.seconds).low; }

// The best round in milliseconds: 0.00125 s gives "1.250".
std::string Milliseconds(const BenchItem& item) { return Fixed(Best(item) * 1e3, 3); }

std::string SpreadText(const BenchItem& item) {
    const Spread spread = SpreadOf(item.seconds);
    return Fixed(spread.low * 1e3, 3) + "-" + Fixed(spread.high * 1e3, 3);
}

// One decimal below 100 frames per second, where whole numbers would be coarse: 0.0125 s gives
// "80.0", 0.004 s gives "250".
std::string Fps(double seconds) { return Fixed(1.0 / seconds, seconds > 0.01 ? 1 : 0); }
// Decimal gigabytes: 6,000,000 bytes in a best round of 0.001 s give "6.00".
std::string Gbps(const BenchItem& item) { return Fixed(item.bytes / Best(item) / 1e9, 2); }

// Our own routes are named from their level, the others by their label. A converter timed off a
// cache line gets its offset appended, such as " +16", which tells it from the aligned one of the
// same level.
std::string RouteName(const BenchItem& item) {
    switch (item.kind) {
        case RouteKind::Converter:
            return std::string("ours ") + LevelName(item.level) + " converter" +
                   (item.lineOffset ? " +" + std::to_string(item.lineOffset) : "");
        case RouteKind::Driver:
            return std::string("ours ") + LevelName(item.level) + " DriverProc";
        default:
            return item.label;
    }
}

// Returns the first match in list order. Conversions are compared by address, so the caller must
// pass the very object the items point to, not an equal copy. Leaving out `lineOffset` asks for
// the item timed on a cache line.
const BenchItem* Find(const std::vector<BenchItem>& items, RouteKind kind, const Conversion* conversion,
                      Orientation orientation, zodazi::CpuLevel level, int lineOffset = 0) {
    for (const BenchItem& item : items)
        if (item.kind == kind && item.conversion == conversion && item.orientation == orientation &&
            item.level == level && item.lineOffset == lineOffset)
            return &item;
    return nullptr;
}

// The fastest item that passes `wanted`, or null.
template <typename Wanted>
const BenchItem* Fastest(const std::vector<BenchItem>& items, Wanted wanted) {
    const BenchItem* fastest = nullptr;
    // A tie keeps the earlier item, as only a strictly shorter time replaces it.
    for (const BenchItem& item : items)
        if (wanted(item) && (!fastest || Best(item) < Best(*fastest))) fastest = &item;
    return fastest;
}

// The verdict uses the unrounded ratio, so a ratio just under its target can print as equal to it:
// 0.896 against 0.9 gives "0.90 (>=0.90 MISS)". Where the target does not apply, the bare ratio is
// returned.
std::string Against(double ratio, bool applies, double target) {
    std::string text = Fixed(ratio, 2);
    if (applies) text += ratio >= target ? " (>=" + Fixed(target, 2) + " ok)" : " (>=" + Fixed(target, 2) + " MISS)";
    return text;
}

}  // namespace

// The header is kept as the first row, so Print can rely on `rows.front()` and measure it like the
// others.
MarkdownTable::MarkdownTable(std::vector<std::string> header) { rows.push_back(std::move(header)); }

void MarkdownTable::Add(std::vector<std::string> row) { rows.push_back(std::move(row)); }

// Works in two passes, since a column's width is known only after every row has been measured. The
// header decides the number of columns: a shorter row is filled with empty cells, and cells beyond
// the header are dropped.
void MarkdownTable::Print(std::ostream& out) const {
    // The 3 is the least width of a column, so "ms" over shorter cells is still padded to three.
    std::vector<std::size_t> widths(rows.front().size(), 3);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    auto printRow = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < row.size() ? row[i] : "";
            // The subtraction cannot wrap below zero, because the width is the largest size among
            // the cells of this column.
            out << "| " << cell << std::string(widths[i] - cell.size(), ' ') << " ";
        }
        out << "|\n";
    };
    printRow(rows.front());
    // Two dashes more than the width cover the space on either side of a cell, which keeps the
    // bars in line.
    for (std::size_t i = 0; i < widths.size(); ++i) out << "|" << std::string(widths[i] + 2, '-');
    out << "|\n";
    for (std::size_t i = 1; i < rows.size(); ++i) printRow(rows[i]);
}

std::string Fixed(double value, int decimals) {
    char text[48];
    // The precision is passed as an argument through the `*`. A text longer than the buffer would
    // be cut, not written past its end.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

namespace {

// The suffix keeps apart two results of the same frame size, one timed in cache and one out of it.
std::string SizeLabel(const SizeResult& result) {
    return SizeName(result.size) + (result.bufferSets > 1 ? " cold" : " warm");
}

std::string CacheState(const SizeResult& result) {
    if (result.bufferSets == 1) return "warm: frames in cache, one untimed call before each sample";
    // The footprint is divided by 2^20 and shown without decimals: 268,435,456 bytes give "256
    // MiB".
    return "cold: frames out of cache, every call on the next of " + std::to_string(result.bufferSets) +
           " buffer sets (" + Fixed(result.footprintBytes / (1 << 20), 0) + " MiB in all)";
}

}  // namespace

// Needs at least one item, since the heading takes the number of rounds from the first and states
// it for all.
void PrintItems(const SizeResult& result, std::ostream& out) {
    out << "\n### " << SizeLabel(result) << ": every route (best of " << result.items.front().seconds.size()
        << " rounds, min-max)\n\n"
        << CacheState(result) << ".\n\n";
    MarkdownTable table({"conversion", "orientation", "route", "ms", "min-max ms", "fps", "GB/s", "note"});
    for (const BenchItem& item : result.items) {
        std::string note;
        if (item.kind == RouteKind::Driver) {
            // Compares with the converter of the same conversion, orientation and level on a cache
            // line, so the difference is what the call through the driver adds. Best times of
            // 0.00210 s and 0.00205 s give "50.0 us/frame over converter". It can come out
            // negative when the two are close, and the note stays empty if that converter was not
            // timed.
            const BenchItem* converter =
                Find(result.items, RouteKind::Converter, item.conversion, item.orientation, item.level);
            if (converter) note = Fixed((Best(item) - Best(*converter)) * 1e6, 1) + " us/frame over converter";
        } else if (item.kind == RouteKind::Reference) {
            note = "reference only: another layout";
        }
        // For a limit copy the row is built without reading `item.conversion`, as the copy stands
        // for an amount of traffic and not for a conversion. Keep this test ahead of each use of
        // the pointer below.
        const bool limit = item.kind == RouteKind::LimitCopy;
        table.Add({limit ? "limit copy" : item.conversion->name,
                   limit || item.conversion->copy ? "either" : OrientationName(item.orientation),
                   RouteName(item), Milliseconds(item), SpreadText(item), Fps(Best(item)), Gbps(item), note});
    }
    table.Print(out);
}

namespace {

// The limit copies are memcpy, the string move and the streamed copy, told
// apart by their labels, "<name> <MB> MB".
std::string CopyName(const BenchItem& item) {
    // Finds the second space from the end, so names may contain spaces themselves: in "string move
    // 12 MB" the last space is at 14, the one before it at 11, and the first 11 characters are
    // "string move".
    const std::size_t megabytes = item.label.rfind(' ', item.label.rfind(' ') - 1);
    return item.label.substr(0, megabytes);
}

bool IsMemcpy(const BenchItem& item) { return CopyName(item) == "memcpy"; }

// One conversion, orientation and size as the summary reads it.
struct SummaryRow {
    const BenchItem* ours;      // the converter at the level the driver uses
    const BenchItem* previous;  // the same at the level below it, or null
    const BenchItem* peer;      // the faster peer, or null for the copy
    const BenchItem* memcpy;    // memcpy of the same traffic
    const BenchItem* limit;     // the fastest copy of it
    // The slowest of `ours` on frames off a line (LineOffsets), or null.
    const BenchItem* offLine;
};

// Gathers the items to compare for one conversion and orientation, at the level detected on this
// machine. A pointer stays null where nothing matches, so callers check before they read. The
// pointers lead into `result.items`, which must outlive the row and stay unchanged.
SummaryRow SummaryOf(const SizeResult& result, const Conversion& conversion, Orientation orientation) {
    const zodazi::CpuLevel level = zodazi::DetectedCpuLevel();
    const auto converter = [&](zodazi::CpuLevel at) {
        return Find(result.items, RouteKind::Converter, &conversion, orientation, at);
    };
    // The values follow the order of the fields in SummaryRow, so a field added there needs its
    // place here too. `ours` has to be set first, because the limit copies below are matched by
    // its bytes.
    SummaryRow row{converter(level), nullptr, nullptr, nullptr, nullptr, nullptr};
    for (const int offset : LineOffsets) {
        const BenchItem* item = Find(result.items, RouteKind::Converter, &conversion, orientation, level, offset);
        // Keeps the longest best time, the opposite of Fastest, so the row shows the worst offset.
        // Offset 0 is passed over because that is `ours` itself.
        if (offset != 0 && item && (!row.offLine || Best(*item) > Best(*row.offLine))) row.offLine = item;
    }
    // Steps down by the enum's value, which requires the levels to be numbered in rising order
    // without gaps. Scalar has nothing below it and leaves the pointer null.
    if (level != zodazi::CpuLevel::Scalar) row.previous = converter(static_cast<zodazi::CpuLevel>(int(level) - 1));
    // Reference routes are left out by their kind, as they write another layout and would not be
    // doing the same work.
    row.peer = Fastest(result.items, [&](const BenchItem& item) {
        return item.conversion == &conversion && item.orientation == orientation && item.kind == RouteKind::Peer;
    });
    // A copy belongs to this conversion when it counts exactly the same bytes. Without `ours`
    // there is nothing to match, and both `limit` and `memcpy` stay null.
    const auto limitCopy = [&](const BenchItem& item) {
        return item.kind == RouteKind::LimitCopy && row.ours && item.bytes == row.ours->bytes;
    };
    // memcpy is itself a candidate here, so the limit is never slower than `memcpy`.
    row.limit = Fastest(result.items, limitCopy);
    row.memcpy = Fastest(result.items, [&](const BenchItem& item) {
        return limitCopy(item) && IsMemcpy(item);
    });
    return row;
}

// What the Windows run compares its frame rates with: per conversion key
// (the name without spaces), orientation and size, the buffer sets the size
// rotates, and the frame rates here of the faster peer, of memcpy of the
// same traffic and of the limit.
void WriteReference(const std::vector<SizeResult>& results, std::ostream& out) {
    for (const SizeResult& result : results) {
        for (const Conversion& conversion : Conversions()) {
            std::string key = conversion.name;
            // The fields of a line are separated by spaces, so the key must not hold one: "YUY2 ->
            // RGB24" becomes "YUY2->RGB24".
            key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
            for (const Orientation orientation : OrientationsOf(conversion)) {
                const SummaryRow row = SummaryOf(result, conversion, orientation);
                if (!row.ours || !row.limit) continue;
                // A rate of 0 stands for no peer, which a timed route cannot reach.
                const double peerFps = row.peer ? 1.0 / Best(*row.peer) : 0.0;
                // The copy's one converter serves both orientations.
                for (const Orientation named : {Orientation::BottomUp, Orientation::TopDown}) {
                    // Other conversions pass only for their own orientation, so they get one line
                    // per orientation.
                    if (!conversion.copy && named != orientation) continue;
                    out << key << " " << OrientationName(named) << " " << SizeName(result.size) << " "
                        << result.bufferSets << " " << Fixed(peerFps, 1) << " " << Fixed(1.0 / Best(*row.memcpy), 1)
                        << " " << Fixed(1.0 / Best(*row.limit), 1) << "\n";
                }
            }
        }
    }
}

}  // namespace

// The table goes to `out`; a null `reference` leaves out the lines for the other run.
void PrintSummary(const std::vector<SizeResult>& results, std::ostream& out, std::ostream* reference) {
    out << "\n### Summary: the level the driver uses (converter) against the level below it, the faster peer "
           "and the limit\n\n"
        << "Every figure is a route's best round, and ratios are throughput ratios (above 1: the first faster). The limit is the fastest copy of the "
           "same traffic, (source + destination bytes) / 2 copied: the fastest of memcpy, the string move and "
           "a copy with non-temporal stores. Cold sizes time every route, the copies too, on frames out of cache; warm "
           "sizes on frames in cache. The worst offset: the slower of the frames 16 and 32 bytes past a cache line "
           "(source and destination), against the same on a line. Targets: "
        << Fixed(PeerTarget, 1) << "x the faster peer at " << PeerTargetHeight << " rows, " << Fixed(LimitTarget, 2)
        << " of the limit at 1080 and 2160 rows, the copy too, and " << Fixed(OffsetTarget, 2)
        << " of the aligned speed off a line there.\n\n";
    MarkdownTable table({"size", "conversion", "orientation", "level", "fps", "GB/s", "level below", "fps",
                         "level / below", "best peer", "peer fps", "ours / peer", "limit", "limit GB/s",
                         "ours / limit", "ours / memcpy", "worst offset / aligned"});
    for (const SizeResult& result : results) {
        const bool peerTargetSize = result.size.height == PeerTargetHeight;
        const bool limitTargetSize = LimitTargetHeight(result.size.height);
        for (const Conversion& conversion : Conversions()) {
            for (const Orientation orientation : OrientationsOf(conversion)) {
                const SummaryRow row = SummaryOf(result, conversion, orientation);
                // Only the copy may lack a peer; a row missing another of these is left out. The
                // level below and the offset are optional and print "-" instead.
                if (!row.ours || !row.limit || !row.memcpy || (!row.peer && !conversion.copy)) continue;
                // Seconds, so the ratios below divide the other side's time by this one: a peer at
                // 0.004 s against ours at 0.002 s is 2.00. The offset ratio has it the other way
                // round, aligned time over offset time, so 0.0019 s against 0.0020 s is 0.95.
                const double ours = Best(*row.ours);
                table.Add({SizeLabel(result), conversion.name, conversion.copy ? "either" : OrientationName(orientation),
                           LevelName(row.ours->level), Fps(ours), Gbps(*row.ours),
                           row.previous ? LevelName(row.previous->level) : "-",
                           row.previous ? Fps(Best(*row.previous)) : "-",
                           row.previous ? Fixed(Best(*row.previous) / ours, 2) : "-",
                           row.peer ? row.peer->label : "-", row.peer ? Fps(Best(*row.peer)) : "-",
                           row.peer ? Against(Best(*row.peer) / ours, peerTargetSize && !conversion.copy, PeerTarget)
                                    : "-",
                           CopyName(*row.limit),
                           Gbps(*row.limit), Against(Best(*row.limit) / ours, limitTargetSize, LimitTarget),
                           Fixed(Best(*row.memcpy) / ours, 2),
                           row.offLine ? Against(ours / Best(*row.offLine), limitTargetSize, OffsetTarget) + " (+" +
                                             std::to_string(row.offLine->lineOffset) + ")"
                                       : "-"});
            }
        }
    }
    table.Print(out);
    if (reference) WriteReference(results, *reference);
}

namespace {

// A ratio against its target, "ok" or "NO" after it where the target
// applies, counted in `met` and `targets`.
std::string Marked(double ratio, bool applies, double target, int& met, int& targets) {
    // Returns before the counters change, so the totals hold only ratios that have a target at
    // this size.
    if (!applies) return Fixed(ratio, 2);
    ++targets;
    // The comparison adds 1 when it holds and 0 otherwise, on the unrounded ratio.
    met += ratio >= target;
    return Fixed(ratio, 2) + (ratio >= target ? " ok" : " NO");
}

}  // namespace

// Folds the orientations of a conversion into one line by keeping the worst value of each column.
// The columns are folded separately, so the peer ratio may come from one orientation and the limit
// ratio from the other.
void PrintBrief(const std::vector<SizeResult>& results, std::ostream& out) {
    out << "\nNative, one core, the " << LevelName(zodazi::DetectedCpuLevel())
        << " rows, the slower orientation, the sizes with\ntargets (ratios: above 1, ours faster):\n\n";
    // A line within the column widths takes 66 characters with its newline. The widths are
    // minimums, so longer text shifts the columns after it.
    char line[128];
    std::snprintf(line, sizeof line, "%-10s %-15s %7s  %-9s %-9s %-9s\n", "size", "conversion", "fps", "x peer",
                  "x limit", "off line");
    out << line;
    int met = 0, targets = 0;
    for (const SizeResult& result : results) {
        const bool peerSize = result.size.height == PeerTargetHeight;
        const bool limitSize = LimitTargetHeight(result.size.height);
        if (!peerSize && !limitSize) continue;
        for (const Conversion& conversion : Conversions()) {
            // `slowest` is a time and grows from 0, while the ratios shrink from a value far above
            // real ones, so the first orientation replaces them all.
            double slowest = 0, peer = 1e9, limit = 1e9, offLine = 1e9;
            bool complete = true;
            for (const Orientation orientation : OrientationsOf(conversion)) {
                const SummaryRow row = SummaryOf(result, conversion, orientation);
                // One incomplete orientation drops the whole conversion, since the slower of the
                // two could not be told from the other alone.
                if (!row.ours || !row.limit || !row.offLine || (!row.peer && !conversion.copy)) complete = false;
                if (!complete) break;
                const double ours = Best(*row.ours);
                slowest = std::max(slowest, ours);
                if (row.peer) peer = std::min(peer, Best(*row.peer) / ours);
                limit = std::min(limit, Best(*row.limit) / ours);
                offLine = std::min(offLine, ours / Best(*row.offLine));
            }
            if (!complete) continue;
            // The copy has no peer, so its `peer` still holds the starting value; it is neither
            // printed nor counted. At 1080 rows the copy therefore adds two targets and other
            // conversions three, while at 2160 rows each adds two.
            const std::string peerText =
                conversion.copy ? "-" : Marked(peer, peerSize, PeerTarget, met, targets);
            const std::string limitText = Marked(limit, limitSize, LimitTarget, met, targets);
            const std::string offText = Marked(offLine, limitSize, OffsetTarget, met, targets);
            std::snprintf(line, sizeof line, "%-10s %-15s %7s  %-9s %-9s %-9s\n", SizeName(result.size).c_str(),
                          conversion.name, Fps(slowest).c_str(), peerText.c_str(), limitText.c_str(), offText.c_str());
            out << line;
        }
    }
    out << "\nTargets met: " << met << " of " << targets << " (" << Fixed(PeerTarget, 0) << "x the faster peer at "
        << PeerTargetHeight << " rows; " << Fixed(LimitTarget, 2) << " of the limit\nand " << Fixed(OffsetTarget, 2)
        << " of the aligned speed off a line, at 1080 and 2160 rows). A miss is\nreported, not a failure.\n";
}

}  // namespace zodazi_bench
