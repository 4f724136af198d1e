#!/bin/sh
# Writes DOCUMENT to OUTPUT with only the transcripts that LIBRARY's build
# runs, then runs cram (CRAM and its arguments) on OUTPUT. A transcript led
# by a paragraph "With libstdc++ ...", "With libc++ ..." or "With msvcrt ..."
# (the last paragraph of prose before it) shows that library's output and runs in its
# build alone; any other runs in every Linux build (libstdc++ and libc++),
# not under Wine (msvcrt). Fails if no transcript is left to run.
#   tests/documents/select.sh LIBRARY DOCUMENT OUTPUT CRAM [ARGUMENT...]
library=$1 document=$2 output=$3
shift 3
awk -v library="$library" '
  /^ *```/ { fenced = !fenced }
  # A fence'"'"'s indented lines, its code, would read to cram as a transcript.
  fenced && /^    / { print ""; next }
  !fenced && /^    / && previous !~ /^    / {
    # A transcript starts: whose is it?
    owner = "linux"
    if (label ~ /^With libstdc\+\+/) owner = "libstdc++"
    else if (label ~ /^With libc\+\+/) owner = "libc++"
    else if (label ~ /^With msvcrt/) owner = "msvcrt"
    keep = owner == library || (owner == "linux" && library != "msvcrt")
    kept += keep
  }
  !fenced && /^    / { previous = $0; if (keep) print; next }
  # The first line of each paragraph of prose: the label of what follows.
  { if (NF && previous !~ /[^ \t]/) label = $0; previous = $0; print }
  END { if (!kept) { print "no transcript for " library > "/dev/stderr"; exit 1 } }
' "$document" >"$output" || exit 1
exec "$@" "$output"
