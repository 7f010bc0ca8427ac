#!/usr/bin/env bash
# Runs geometry_stream's seeded stream through two builds and compares their
# outcomes input by input: the reference (the x86 build, run natively) and the
# target command (the other CPU's build, under its emulator).
#   stream_compare.sh KIND COUNT SEED SCRATCH_DIR STRICT_CLASS REFERENCE TARGET...
# Differences are listed by class of input and what differs, with a few
# examples each. The run fails on any difference in a class whose name starts
# with STRICT_CLASS (every class for "all"), and when either side fails.
set -euo pipefail
kind=$1 count=$2 seed=$3 scratch=$4 strict=$5 reference=$6
shift 6
target=("$@")

if [ ! -x "$reference" ]; then
  echo "no reference build at $reference: build the native tree first (cmake --build --preset release)" >&2
  exit 1
fi
rm -rf "$scratch"
mkdir -p "$scratch"

start=$SECONDS
"$reference" "$kind" "$count" "$seed" >"$scratch/reference"
echo "reference: $count $kind inputs in $((SECONDS - start)) s"
start=$SECONDS
"${target[@]}" "$kind" "$count" "$seed" >"$scratch/target"
echo "target:    $count $kind inputs in $((SECONDS - start)) s"
for side in reference target; do
  lines=$(wc -l <"$scratch/$side")
  [ "$lines" -eq "$count" ] || { echo "$side printed $lines lines for $count inputs" >&2; exit 1; }
done

paste -d' ' "$scratch/reference" "$scratch/target" | awk '$1 != $2 { print NR - 1 }' >"$scratch/differing"
differing=$(wc -l <"$scratch/differing")
echo "$differing of $count $kind inputs differ"
[ "$differing" -eq 0 ] && exit 0

"$reference" "$kind" "$count" "$seed" "$scratch/differing" >"$scratch/reference.details"
"${target[@]}" "$kind" "$count" "$seed" "$scratch/differing" >"$scratch/target.details"
# Fields: index, class, input, outcome: "Name: numbers" or "Name: error" for
# each entry point, separated by "; ". What differs is said by entry point.
# The radians' entry point is left out of the strict classes: its angles are
# not whole degrees.
paste -d'\n' "$scratch/reference.details" "$scratch/target.details" | awk -F'\t' -v strict="$strict" '
  function kind(part) { return part ~ /: [-0-9 ]*$/ ? "numbers" : "error" }
  NR % 2 == 1 { index_ = $1; class = $2; input = $3; reference = $4; next }
  {
    target = $4
    n = split(reference, r, "; "); split(target, t, "; ")
    hows = ""; names = ""; must = 0
    for (i = 1; i <= n; i++) {
      if (r[i] == t[i]) continue
      name = r[i]; sub(/:.*/, "", name)
      if (kind(r[i]) == "numbers" && kind(t[i]) == "numbers") how = "other numbers"
      else if (kind(r[i]) == "error" && kind(t[i]) == "error") how = "another error"
      else how = (kind(r[i]) == "error" ? "numbers for an error" : "an error for numbers")
      seen[how] = 1
      names = names (names == "" ? "" : ", ") name
      if (name != "RotatedRectBounds") must = 1
    }
    split("other numbers,another error,numbers for an error,an error for numbers", order, ",")
    for (j = 1; j <= 4; j++) if (order[j] in seen) hows = hows (hows == "" ? "" : ", ") order[j]
    delete seen
    key = class " | " hows
    count[key]++
    if (count[key] <= 2)
      examples[key] = examples[key] "\n  #" index_ " " input " (" names ")\n    x86:    " reference "\n    target: " target
    if (must && (strict == "all" || index(class, strict) == 1)) failing++
  }
  END {
    sort = "sort -rn"
    for (key in count) printf "%d  %s\n", count[key], key | sort
    close(sort)
    print "examples:"
    for (key in count) printf "%s%s\n", key, examples[key]
    if (failing) {
      printf "%d of them where the bits must be the same (%s)\n", failing, strict == "all" ? "every input" : strict
      exit 1
    }
  }'
