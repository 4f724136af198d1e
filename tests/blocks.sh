#!/bin/sh
# Every transcript in the documents named is one that cram runs: a block of
# lines indented by four spaces, unfenced, whose first line is a command
# ("    $ "). A block that cram would pass over unrun fails, named by its
# file and line: a command indented otherwise (none, a tab, two spaces), a
# fenced console block, an indented block that starts with no command.
#   tests/blocks.sh DOCUMENT...
status=0
for document in "$@"; do
  awk -v file="$document" '
    function fail(why) { print file ":" NR ": " why ": " $0; bad = 1 }
    /^ *```/ {
      if (!fenced && $0 ~ /```[ \t]*(console|shell-session|session)[ \t]*$/)
        fail("a fenced console block, which cram does not run")
      fenced = !fenced; previous = ""; next
    }
    fenced { next }
    /^    / && previous !~ /^    / {
      if ($0 ~ /^    \$ /) transcripts++
      else fail("an indented block that starts with no command, which cram does not run")
    }
    /^[ \t]*\$ / && !/^    \$ / { fail("a command indented otherwise than by four spaces, which cram does not run") }
    { previous = $0 }
    END {
      if (!transcripts) { print file ": no transcript"; bad = 1 }
      else print file ": " transcripts " transcripts, each run by cram"
      exit bad
    }
  ' "$document" || status=1
done
exit "$status"
