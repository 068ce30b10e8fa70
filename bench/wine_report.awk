# The tables of make bench's run under Wine: both DLLs' frame rates through
# ICDecompress (icdecompress_bench, the best of the rounds), against each
# other and against the native run's faster peer and memcpy bound (its
# --reference file), and the targets on the slower orientation.
#   awk -f wine_report.awk REFERENCE RESULTS
# REFERENCE lines: conversion orientation WxH sets peerFps memcpyFps
# RESULTS lines:   arch conversion orientation WxH fps   (conversion "memcpy": the C runtime's)

function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
function mark(value, target) {
    if (value == "-") return value
    return value (value + 0 >= target ? " (>=" target " ok)" : " (>=" target " MISS)")
}
# The lower of the two orientations' frame rates, each divided first by
# the reference's `column` for it when one is named.
function slower(arch, conversion, size, column,    a, b) {
    a = fps[arch, conversion, "bottom-up", size]; b = fps[arch, conversion, "top-down", size]
    if (column != "") {
        a /= reference[conversion, "bottom-up", size, column]; b /= reference[conversion, "top-down", size, column]
    }
    return a < b ? a : b
}

FNR == NR {
    key = $1 SUBSEP $2 SUBSEP $3
    reference[key, "peer"] = $5; reference[key, "memcpy"] = $6
    next
}
{
    key = $1 SUBSEP $2 SUBSEP $3 SUBSEP $4
    if (!(key in fps) || $5 > fps[key]) fps[key] = $5
    row = $2 SUBSEP $3 SUBSEP $4
    if ($2 != "memcpy" && !(row in seen)) { seen[row] = 1; rows[n++] = row }
    if (!($4 in seenSize)) { seenSize[$4] = 1; sizes[m++] = $4 }
}
END {
    print "### Both DLLs under Wine through ICDecompress (fps, best of the rounds), against the native run's faster peer and memcpy bound"
    print ""
    print "| conversion | orientation | size | win32 fps | win64 fps | win32 / win64 | win32 / peer | win64 / peer | win32 / memcpy bound | win64 / memcpy bound |"
    print "|---|---|---|---|---|---|---|---|---|---|"
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        a = fps["win32", r[1], r[2], r[3]]; b = fps["win64", r[1], r[2], r[3]]
        peer = reference[rows[i], "peer"]; bound = reference[rows[i], "memcpy"]
        printf "| %s | %s | %s | %d | %d | %s | %s | %s | %s | %s |\n", r[1], r[2], r[3], a, b, ratio(a, b),
            ratio(a, peer), ratio(b, peer), ratio(a, bound), ratio(b, bound)
    }
    print ""
    print "### Targets through the DLLs under Wine, the slower orientation of each conversion"
    print ""
    print "| conversion | size | win32 / peer | win64 / peer | win32 / memcpy bound | win64 / memcpy bound | win32 / win64 |"
    print "|---|---|---|---|---|---|---|"
    for (i = 0; i < n; i++) {
        split(rows[i], r, SUBSEP)
        if (r[2] != "bottom-up") continue
        conversion = r[1]; size = r[3]; split(size, wh, "x")
        rgb = conversion !~ /->YUY2$/
        peerTarget = rgb && wh[2] == 1080; boundTarget = wh[2] == 2160
        p32 = sprintf("%.2f", slower("win32", conversion, size, "peer"))
        p64 = sprintf("%.2f", slower("win64", conversion, size, "peer"))
        m32 = sprintf("%.2f", slower("win32", conversion, size, "memcpy"))
        m64 = sprintf("%.2f", slower("win64", conversion, size, "memcpy"))
        both = ratio(slower("win32", conversion, size, ""), slower("win64", conversion, size, ""))
        printf "| %s | %s | %s | %s | %s | %s | %s |\n", conversion, size,
            peerTarget ? mark(p32, 2) : (rgb ? p32 : "-"), peerTarget ? mark(p64, 2) : (rgb ? p64 : "-"),
            boundTarget ? mark(m32, 0.9) : m32, boundTarget ? mark(m64, 0.9) : m64,
            wh[2] == 1080 ? mark(both, 0.9) : both
    }
    print ""
    print "### The copy against the C runtime's memcpy of the same frame, in the same program (slower orientation)"
    print ""
    print "| size | win32 copy / memcpy | win64 copy / memcpy |"
    print "|---|---|---|"
    for (j = 0; j < m; j++) {
        size = sizes[j]
        printf "| %s | %s | %s |\n", size,
            mark(ratio(slower("win32", "YUY2->YUY2", size, ""), fps["win32", "memcpy", "either", size]), 0.95),
            mark(ratio(slower("win64", "YUY2->YUY2", size, ""), fps["win64", "memcpy", "either", size]), 0.95)
    }
}
