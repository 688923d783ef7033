# SPDX-License-Identifier: GPL-3.0-or-later
# Reads CHANGELOG.md and prints, by -v out=...:
#   debian     the Debian changelog (-v package=NAME -v maintainer="NAME <ADDRESS>")
#   appstream  the <release> elements of the AppStream metadata
#   newest     the newest release's version and its time in seconds since 1970
# A release is "## VERSION (YYYY-MM-DD)" or "## VERSION (YYYY-MM-DD HH:MM)" (UTC; midnight when
# left out), its items lines that start with "- ", each continued on lines indented by two
# spaces; what comes before the first release is an introduction. Each release is later than the
# one below it, as Debian wants: releases of one day need their times.

function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message >"/dev/stderr"
    failed = 1
    exit 1
}

function end_item() {
    if (item != "") {
        gsub(/`/, "", item) # plain text in both outputs
        items[n, ++count[n]] = item
    }
    item = ""
}

# Days since 1970-01-01 of a date (proleptic Gregorian calendar).
function days_from_civil(y, m, d,    era, yoe, doy, doe) {
    y -= (m <= 2)
    era = int(y / 400)
    yoe = y - era * 400
    doy = int((153 * ((m + 9) % 12) + 2) / 5) + d - 1
    doe = yoe * 365 + int(yoe / 4) - int(yoe / 100) + doy
    return era * 146097 + doe - 719468
}

# A release's time ("YYYY-MM-DD HH:MM") as Debian's changelog writes it, and in seconds.
function rfc2822(t,    y, m, d) {
    y = substr(t, 1, 4) + 0
    m = substr(t, 6, 2) + 0
    d = substr(t, 9, 2) + 0
    return sprintf("%s, %02d %s %04d %s:00 +0000", substr("ThuFriSatSunMonTueWed", (days_from_civil(y, m, d) % 7) * 3 + 1, 3),
                   d, substr("JanFebMarAprMayJunJulAugSepOctNovDec", (m - 1) * 3 + 1, 3), y, substr(t, 12, 5))
}

function epoch(t,    days) {
    days = days_from_civil(substr(t, 1, 4) + 0, substr(t, 6, 2) + 0, substr(t, 9, 2) + 0)
    return (days * 24 + substr(t, 12, 2)) * 3600 + substr(t, 15, 2) * 60
}

# AppStream's date: the day alone, or the day and the time.
function iso8601(t) {
    return substr(t, 12, 5) == "00:00" ? substr(t, 1, 10) : substr(t, 1, 10) "T" substr(t, 12, 5) ":00Z"
}

# Prints text in lines of at most 80 columns, the first after first, the rest after next.
function wrap(text, first, next_prefix,    words, count_words, line, i) {
    count_words = split(text, words, " ")
    line = first words[1]
    for (i = 2; i <= count_words; i++) {
        if (length(line) + 1 + length(words[i]) > 80) {
            print line
            line = next_prefix words[i]
        } else {
            line = line " " words[i]
        }
    }
    print line
}

function xml(text) {
    gsub(/&/, "\\&amp;", text)
    gsub(/</, "\\&lt;", text)
    gsub(/>/, "\\&gt;", text)
    return text
}

/^## / {
    end_item()
    if ($0 !~ /^## [0-9][0-9A-Za-z.+~]* \([0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]( [0-2][0-9]:[0-5][0-9])?\)$/)
        fail("a release is \"## VERSION (YYYY-MM-DD)\" or \"## VERSION (YYYY-MM-DD HH:MM)\": " $0)
    n++
    version[n] = $2
    when[n] = substr($0, index($0, "(") + 1, 16)
    sub(/\)$/, "", when[n])
    if (length(when[n]) == 10)
        when[n] = when[n] " 00:00"
    if (n > 1 && when[n] >= when[n - 1])
        fail("releases go newest first, each later than the one below it (releases of one day need their times): " version[n] " is not before " version[n - 1])
    next
}
n == 0 { next }
/^- / { end_item(); item = substr($0, 3); next }
/^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
/^[ \t]*$/ { end_item(); next }
{ fail("neither a release, an item nor an item's next line: " $0) }

END {
    if (failed)
        exit 1
    end_item()
    if (n == 0)
        fail("no release")
    for (r = 1; r <= n; r++)
        if (count[r] == 0)
            fail("release " version[r] " lists no change")
    if (out == "newest") {
        print version[1], epoch(when[1])
    } else if (out == "debian") {
        for (r = 1; r <= n; r++) {
            if (r > 1)
                print ""
            print package " (" version[r] ") stable; urgency=medium"
            print ""
            for (i = 1; i <= count[r]; i++)
                wrap(items[r, i], "  * ", "    ")
            print ""
            print " -- " maintainer "  " rfc2822(when[r])
        }
    } else if (out == "appstream") {
        for (r = 1; r <= n; r++) {
            print "    <release version=\"" version[r] "\" date=\"" iso8601(when[r]) "\">"
            print "      <description>"
            print "        <ul>"
            for (i = 1; i <= count[r]; i++)
                print "          <li>" xml(items[r, i]) "</li>"
            print "        </ul>"
            print "      </description>"
            print "    </release>"
        }
    } else {
        fail("out is debian, appstream or newest")
    }
}
