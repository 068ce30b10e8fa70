# The tables of make bench's run under Wine: both DLLs' frame rates through
# ICDecompress (icdecompress_bench, the best of the rounds), against each
# other, against the limit and against the native run's faster peer (its
# --reference file), and the targets on the slower orientation. The limit
# of a conversion is the fastest copy of its traffic made anywhere in the
# run: the native run's, or memcpy, the string move or the streamed copy in
# either Windows program.
#   awk -f wine_report.awk REFERENCE RESULTS
# REFERENCE lines: conversion orientation WxH sets peerFps memcpyFps limitFps
# RESULTS lines:   arch conversion orientation WxH fps
#                  (orientation limit-*: a limit copy of that conversion's traffic)

function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
function mark(value, target) {
    if (value == "-") return value
    return value (value + 0 >= target ? " (>=" target " ok)" : " (>=" target " MISS)")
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
    key = $1 SUBSEP $2 SUBSEP $3 SUBSEP $4
    if (!(key in fps) || $5 + 0 > fps[key]) fps[key] = $5 + 0
    row = $2 SUBSEP $3 SUBSEP $4
    arches[$1] = 1
    if ($3 ~ /^limit-/) copies[$3] = 1
    else if (!(row in seen)) { seen[row] = 1; rows[n++] = row }
    if (!($4 in seenSize)) { seenSize[$4] = 1; sizes[m++] = $4 }
}
END {
    print "### Both DLLs under Wine through ICDecompress (fps, best of the rounds), against the limit and the native run's faster peer"
    print ""
    print "| conversion | orientation | size | win32 fps | win64 fps | win32 / win64 | win32 / limit | win64 / limit | win32 / peer | win64 / peer |"
    print "|---|---|---|---|---|---|---|---|---|---|"
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        a = fps["win32", r[1], r[2], r[3]]; b = fps["win64", r[1], r[2], r[3]]
        peer = reference[rows[i], "peer"]
        printf "| %s | %s | %s | %d | %d | %s | %s | %s | %s | %s |\n", r[1], r[2], r[3], a, b, ratio(a, b),
            ratio(a, limit(r[1], r[3])), ratio(b, limit(r[1], r[3])), ratio(a, peer), ratio(b, peer)
    }
    print ""
    print "### Targets through the DLLs under Wine, the slower orientation of each conversion"
    print ""
    print "The limit: the fastest copy of (source + destination bytes) / 2 in the run, native or in either program: memcpy, the string move or the streamed copy."
    print ""
    print "| conversion | size | win64 / limit | win32 / limit | win32 / win64 | win64 / peer | win32 / peer | limit fps | limit copy |"
    print "|---|---|---|---|---|---|---|---|---|"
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
            peerTarget ? mark(p64, 2) : (rgb ? p64 : "-"), rgb ? p32 : "-", limit(conversion, size), limitWhere
    }
    print ""
    print "### The copy against the C runtime's memcpy of the same frame, in the same program (slower orientation)"
    print ""
    print "| size | win32 copy / memcpy | win64 copy / memcpy |"
    print "|---|---|---|"
    for (j = 0; j < m; j++) {
        size = sizes[j]
        printf "| %s | %s | %s |\n", size,
            mark(ratio(slower("win32", "YUY2->YUY2", size, ""), fps["win32", "YUY2->YUY2", "limit-memcpy", size]), 0.95),
            mark(ratio(slower("win64", "YUY2->YUY2", size, ""), fps["win64", "YUY2->YUY2", "limit-memcpy", size]), 0.95)
    }
}
