# The tables of make bench's run under Wine: both DLLs' frame rates through
# ICDecompress (icdecompress_bench, the best of the rounds), against each
# other, against the limit and against the native run's faster peer (its
# --reference file), on frames off a cache line against frames on one, and
# the targets on the slower orientation. The limit of a conversion is the
# fastest copy of its traffic made anywhere in the run: the native run's, or
# memcpy, the string move or the streamed copy in either Windows program.
# Every table goes to the file `details`; the standard output gets the brief
# summary a terminal shows whole.
#   awk -v details=PATH -f wine_report.awk REFERENCE RESULTS
# REFERENCE lines: conversion orientation WxH sets peerFps memcpyFps limitFps
# RESULTS lines:   arch conversion orientation WxH fps offset
#                  (orientation limit-*: a limit copy of that conversion's traffic;
#                   offset: bytes past a line of both buffers)

function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
function mark(value, target) {
    if (value == "-") return value
    return value (value + 0 >= target ? " (>=" target " ok)" : " (>=" target " MISS)")
}
# The brief form, counted: "0.93 ok" or "0.85 NO" where the target applies.
function brief(value, applies, target) {
    value = sprintf("%.2f", value)
    if (!applies) return value
    targets++
    if (value + 0 >= target) { met++; return value " ok" }
    return value " NO"
}
# The fastest copy of the conversion's traffic in the run, and where.
function limit(conversion, size,    arch, copy, best, where, rate) {
    best = reference[conversion, "bottom-up", size, "limit"]; where = "native"
    for (arch in arches) for (copy in copies) {
        rate = fps[arch, conversion, copy, size]
        if (rate > best) { best = rate; where = arch " " substr(copy, 7) }
    }
    limitWhere = where
    return best
}
# The lower of the two orientations' frame rates, each divided first by
# `divisor` for it when one is named: "peer" (the native run's), "limit"
# (the same program's) or "" for none.
function slower(arch, conversion, size, divisor,    a, b) {
    a = fps[arch, conversion, "bottom-up", size]; b = fps[arch, conversion, "top-down", size]
    if (divisor == "peer") {
        a /= reference[conversion, "bottom-up", size, "peer"]; b /= reference[conversion, "top-down", size, "peer"]
    } else if (divisor == "limit") {
        a /= limit(conversion, size); b /= limit(conversion, size)
    }
    return a < b ? a : b
}

FNR == NR {
    key = $1 SUBSEP $2 SUBSEP $3
    reference[key, "peer"] = $5 + 0; reference[key, "limit"] = $7 + 0
    next
}
{
    # Frames on a line keep the keys the tables below read; frames off one
    # are kept apart, by their offset.
    key = $1 SUBSEP $2 SUBSEP $3 SUBSEP $4
    if ($6 + 0 != 0) {
        key = key SUBSEP ($6 + 0); offsets[$6 + 0] = 1
        if (!(key in offFps) || $5 + 0 > offFps[key]) offFps[key] = $5 + 0
        next
    }
    if (!(key in fps) || $5 + 0 > fps[key]) fps[key] = $5 + 0
    row = $2 SUBSEP $3 SUBSEP $4
    arches[$1] = 1
    if ($3 ~ /^limit-/) copies[$3] = 1
    else if (!(row in seen)) { seen[row] = 1; rows[n++] = row }
    if (!($4 in seenSize)) { seenSize[$4] = 1; sizes[m++] = $4 }
}
# The slowest of a conversion's frame rates off a line, either orientation,
# against the slower on one; "worstOffset" says where it was.
function offLine(arch, conversion, size,    o, orientation, rate, worst) {
    worst = 0
    for (o in offsets) for (orientation in orientations) {
        rate = offFps[arch, conversion, orientation, size, o]
        if (worst == 0 || rate < worst) { worst = rate; worstOffset = o }
    }
    return worst / slower(arch, conversion, size, "")
}
# The slower orientation's frame rate at `o` bytes past a line against the
# same on one.
function atOffset(arch, conversion, size, o,    a, b) {
    a = offFps[arch, conversion, "bottom-up", size, o]; b = offFps[arch, conversion, "top-down", size, o]
    return ratio(a < b ? a : b, slower(arch, conversion, size, ""))
}
# A table's heading in the details: its title, a note under it (none when
# empty), the column names and the separator row, one cell for each.
function heading(title, note, columns,    cells, unused, separator, i) {
    print "### " title > details
    print "" > details
    if (note != "") { print note > details; print "" > details }
    cells = split(columns, unused, "|")
    separator = "|"
    for (i = 1; i <= cells; i++) separator = separator "---|"
    print "| " columns " |" > details
    print separator > details
}
END {
    orientations["bottom-up"] = 1; orientations["top-down"] = 1
    if (details == "") details = "/dev/stdout"
    heading("Both DLLs under Wine through ICDecompress (fps, best of the rounds), against the limit and the native run's faster peer", "",
        "conversion | orientation | size | win32 fps | win64 fps | win32 / win64 | win32 / limit | win64 / limit | win32 / peer | win64 / peer")
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        a = fps["win32", r[1], r[2], r[3]]; b = fps["win64", r[1], r[2], r[3]]
        peer = reference[rows[i], "peer"]
        printf "| %s | %s | %s | %d | %d | %s | %s | %s | %s | %s |\n", r[1], r[2], r[3], a, b, ratio(a, b),
            ratio(a, limit(r[1], r[3])), ratio(b, limit(r[1], r[3])), ratio(a, peer), ratio(b, peer) > details
    }
    print "" > details
    heading("Frames off a cache line against frames on one, the slower orientation of each conversion",
        "Source and destination both the offset past a line, as a Windows heap's large blocks are; fps on a line, then the fraction of it.",
        "conversion | size | win32 fps | win32 +16 | win32 +32 | win64 fps | win64 +16 | win64 +32")
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        if (r[2] != "bottom-up") continue
        printf "| %s | %s | %d | %s | %s | %d | %s | %s |\n", r[1], r[3],
            slower("win32", r[1], r[3], ""), atOffset("win32", r[1], r[3], 16), atOffset("win32", r[1], r[3], 32),
            slower("win64", r[1], r[3], ""), atOffset("win64", r[1], r[3], 16), atOffset("win64", r[1], r[3], 32) > details
    }
    print "" > details
    heading("Targets through the DLLs under Wine, the slower orientation of each conversion",
        "The limit: the fastest copy of (source + destination bytes) / 2 in the run, native or in either program: memcpy, the string move or the streamed copy.",
        "conversion | size | win64 / limit | win32 / limit | win32 / win64 | win64 / peer | win32 / peer | limit fps | limit copy")
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        if (r[2] != "bottom-up") continue
        conversion = r[1]; size = r[3]; split(size, wh, "x")
        rgb = conversion !~ /->YUY2$/
        peerTarget = rgb && wh[2] == 1080; limitTarget = wh[2] == 1080 || wh[2] == 2160
        l64 = sprintf("%.2f", slower("win64", conversion, size, "limit"))
        l32 = sprintf("%.2f", slower("win32", conversion, size, "limit"))
        p64 = sprintf("%.2f", slower("win64", conversion, size, "peer"))
        p32 = sprintf("%.2f", slower("win32", conversion, size, "peer"))
        both = ratio(slower("win32", conversion, size, ""), slower("win64", conversion, size, ""))
        printf "| %s | %s | %s | %s | %s | %s | %s | %d | %s |\n", conversion, size,
            limitTarget ? mark(l64, 0.9) : l64, l32, limitTarget ? mark(both, 0.9) : both,
            peerTarget ? mark(p64, 2) : (rgb ? p64 : "-"), rgb ? p32 : "-", limit(conversion, size), limitWhere > details
    }
    print "" > details
    heading("The copy against the C runtime's memcpy of the same frame, in the same program (slower orientation)", "",
        "size | win32 copy / memcpy | win64 copy / memcpy")
    for (j = 0; j < m; j++) {
        size = sizes[j]
        printf "| %s | %s | %s |\n", size,
            mark(ratio(slower("win32", "YUY2->YUY2", size, ""), fps["win32", "YUY2->YUY2", "limit-memcpy", size]), 0.95),
            mark(ratio(slower("win64", "YUY2->YUY2", size, ""), fps["win64", "YUY2->YUY2", "limit-memcpy", size]), 0.95) > details
    }

    print "Both DLLs under Wine through ICDecompress, the slower orientation, the sizes"
    print "with targets; off line: the slower of frames 16 and 32 bytes past a cache line"
    print "against frames on one."
    print ""
    printf "%-10s %-13s %7s %-8s %-8s %7s %-8s %-8s\n", "size", "conversion", "win64", "x limit", "off line", "win32",
        "/ win64", "off line"
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        if (r[2] != "bottom-up") continue
        conversion = r[1]; size = r[3]; split(size, wh, "x")
        targetSize = wh[2] == 1080 || wh[2] == 2160
        if (!targetSize) continue
        a = slower("win32", conversion, size, ""); b = slower("win64", conversion, size, "")
        printf "%-10s %-13s %7d %-8s %-8s %7d %-8s %-8s\n", size, conversion, b,
            brief(slower("win64", conversion, size, "limit"), targetSize, 0.9),
            brief(offLine("win64", conversion, size), targetSize, 0.95), a,
            brief(b > 0 ? a / b : 0, targetSize, 0.9), brief(offLine("win32", conversion, size), targetSize, 0.95)
    }
    print ""
    printf "Targets met: %d of %d (0.90 of the limit, 0.95 of the aligned speed off a line,\n", met, targets
    print "the 32-bit DLL 0.90 of the 64-bit, at 1080 and 2160 rows). A miss is reported,"
    print "not a failure."
}
