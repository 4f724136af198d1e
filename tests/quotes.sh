#!/bin/sh
# Every line of a C++ block in the README (fenced cpp, c++ or C++) is a line
# of code, not of a comment, in the main.cpp of the program whose section
# ("## linesio: ...") holds it, so that the lesson quotes the code as it is.
# Lines are compared whole, without their indentation and without a comment
# after the code. Prints each line that is not there, and fails.
#   tests/quotes.sh README.md SOURCE_DIR
awk '
  /^## / { program = $2; sub(/:$/, "", program) }
  /^```/ && quoting { quoting = 0; next }
  /^```[ \t]*([cC]pp|[cC]\+\+)[ \t]*$/ { quoting = 1; next }
  quoting {
    sub(/^[ \t]+/, ""); sub(/[ \t]*\/\/.*$/, ""); sub(/[ \t]+$/, "")
    if (length) print program "\t" $0
  }
' "$1" | {
  status=0
  count=0
  while IFS="$(printf '\t')" read -r program line; do
    count=$((count + 1))
    source=$2/$program/main.cpp
    if [ ! -f "$source" ]; then
      echo "no $source for: $line"
      status=1
      continue
    fi
    # The code lines of the source: indentation, a comment after the code
    # and lines that are only a comment taken away.
    if ! awk '{ sub(/^[ \t]+/, ""); sub(/[ \t]*\/\/.*$/, ""); if (length) print }' "$source" |
      grep -qxF -- "$line"; then
      echo "not a line of code in $program/main.cpp: $line"
      status=1
    fi
  done
  echo "$count quoted lines checked"
  [ "$count" -gt 0 ] && exit "$status"
  exit 1
}
