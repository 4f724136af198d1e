#!/bin/sh
# Every line of a C++ block in the README stands in the main.cpp of the
# program whose section ("## linesio: ...") holds it, so that the lesson
# quotes the code as it is. Prints each line that does not, and fails.
#   tests/quotes.sh README.md SOURCE_DIR
awk '
  /^## / { program = $2; sub(/:$/, "", program) }
  /^```cpp/ { quoting = 1; next }
  /^```/ { quoting = 0 }
  quoting && NF { sub(/^ +/, ""); print program "\t" $0 }
' "$1" | {
  status=0
  count=0
  while IFS="$(printf '\t')" read -r program line; do
    count=$((count + 1))
    if ! grep -qF -- "$line" "$2/$program/main.cpp"; then
      echo "not in $program/main.cpp: $line"
      status=1
    fi
  done
  echo "$count quoted lines checked"
  [ "$count" -gt 0 ] && exit "$status"
  exit 1
}
