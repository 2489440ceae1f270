#!/usr/bin/env bash
# Draws an overview picture of every bundled level with the gallery tool and
# writes them, kept small for the repository, to docs/levels/<Level>.png.
#
#   scripts/level_overviews.sh [build folder] [output folder]
#
# Builds the gallery and the levels first. Without a display it runs itself
# under a private Xvfb (xvfb-run). Fails when a level cannot be drawn.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(realpath -m "${1:-$ROOT/build}")"
OUT="$(realpath -m "${2:-$ROOT/docs/levels}")"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$0" "$BUILD" "$OUT"
fi

cmake --build "$BUILD" -j2 --target bw_gallery levels >/dev/null
# The bundled levels are those with a text in tools/levels.
shopt -s nullglob
levels=()
for text in "$ROOT"/tools/levels/*.level.txt; do
  levels+=("$BUILD/levels/$(basename "$text" .txt)")
done
if [ ${#levels[@]} -eq 0 ]; then
  echo "level_overviews: no level texts in $ROOT/tools/levels" >&2
  exit 1
fi

# Drawn into a scratch folder first: a failed run leaves the old pictures.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$BUILD/tools/gallery/bw_gallery" --levels "$scratch" "${levels[@]}"

mkdir -p "$OUT"
for picture in "$scratch"/*.png; do
  # 256 colours, not dithered, keep each picture well under 300 KB.
  convert "$picture" +dither -colors 256 -strip "PNG8:$OUT/$(basename "$picture")"
  echo "$OUT/$(basename "$picture"): $(du -k "$OUT/$(basename "$picture")" | cut -f1) KB"
done
