#!/bin/sh
# Generates every family and the vocabulary headers from a base revision
# (default main) and from the working tree into two scratch folders and
# compares them byte for byte; exits 1 on any difference. Run it before
# committing a change of the generator that should write the same text:
#   sh tools/rowgen/compare_generated.sh [base-revision]
set -eu
base=${1:-main}
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export PYTHONDONTWRITEBYTECODE=1
mkdir "$tmp/base"
git -C "$src" archive "$base" | tar -x -C "$tmp/base"
families=$(cd "$src" && ls -d */routines.rows | sed 's,/routines.rows,,')
for side in base tree; do
  root=$src
  [ "$side" = base ] && root=$tmp/base
  python3 "$root/tools/rowgen/vocabulary.py" --include "$tmp/$side.out/vocabulary" >/dev/null
  for f in $families; do
    python3 "$root/tools/rowgen/rowgen.py" --root "$root" --out "$tmp/$side.out/gen" "$f"
  done
done
diff -r "$tmp/base.out" "$tmp/tree.out"
# the tracked vocabulary headers are what the vocabulary writes
for h in "$tmp"/tree.out/vocabulary/rvn/*.h; do
  cmp "$h" "$src/include/rvn/$(basename "$h")"
done
echo "generated output identical to $base ($(find "$tmp/tree.out" -type f | wc -l) files)"
