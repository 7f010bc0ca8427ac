#!/usr/bin/env bash
# What the documents for users say of drawing: any mouse button drags out the
# rectangle, as the program does; none of them says only the left one.
#   documents_test.sh FILE...
set -euo pipefail
status=0
for document in "$@"; do
  # A man page breaks its lines anywhere: read it as one paragraph.
  text=$(tr '\n' ' ' <"$document")
  if ! grep -q 'rectangle[^.]*with any mouse button\|with any mouse button on the white drawing area' <<<"$text"; then
    echo "$document: does not say that any mouse button drags out the rectangle" >&2
    status=1
  fi
  if grep -n -i 'left mouse button\|with the left button' "$document"; then
    echo "$document: says the left button draws" >&2
    status=1
  fi
done
exit $status
