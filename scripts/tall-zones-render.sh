#!/usr/bin/env bash
# Cost of drawing a hostile map set: 3,000 thin zones as tall as the largest map and one
# 16 x 16 8-bit element at its bottom edge (y = 16,777,200). brask-scen renders the whole
# map, or the part of it that VIEW=X,Y,W,H names; the script prints the time, the peak
# resident memory and the bytes of the frame's bitmaps (the 8-bit frame and the 32-bit
# picture written from it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
zones=${ZONES:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$zones" <<'EOF'
import struct, sys
work, zones = sys.argv[1], int(sys.argv[2])
side, top, height = 16, 16777200, 1 << 24
# An 8-bit BMP: file header, info header, 256 colours, rows bottom-up (16 bytes each, no pad).
pixels = bytes((x + y) % 200 + 20 for y in range(side) for x in range(side))
palette = b''.join(struct.pack('<BBBB', i, 255 - i, i // 2, 0) for i in range(256))
offset = 14 + 40 + len(palette)
with open(f'{work}/tall.bmp', 'wb') as f:
    f.write(struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset))
    f.write(struct.pack('<IiiHHIIiiII', 40, side, side, 1, 8, 0, len(pixels), 2835, 2835, 256, 0))
    f.write(palette + pixels)
with open(f'{work}/tall.mapset', 'w', newline='\r\n') as f:
    f.write(f'Bitmap=tall.bmp\nElement=tall.bmp:0,{top}\n')
    for i in range(zones):
        x = i * 6 % 3000
        f.write(f'Zone={x},0,{x + 4},0,{x + 4},{height},{x},{height};Z{i};0;\n')
EOF
cd "$work"
export QT_QPA_PLATFORM=offscreen
# The picture drawn: the whole map (16 x 2^24) or the part VIEW=X,Y,W,H gives.
IFS=, read -r _ _ w h <<<"${VIEW:-0,0,16,16777216}"
echo "map set: $(wc -c <tall.mapset) bytes, $zones zones; picture ${w} x ${h}"
status=0
/usr/bin/time -f '%e %M' "$build/tools/brask-scen" render tall.mapset --out tall.png ${VIEW:+--view $VIEW} \
  2>err.txt || status=$?
grep -v '^[0-9.]* [0-9]*$' err.txt || true
tail -n 1 err.txt | awk -v w="$w" -v h="$h" -v status="$status" '{
  b = w * h * (1 + 4)
  printf "exit %d in %.2f s, peak resident memory %.1f MB; frame bitmaps %.1f MB (8-bit %.1f + 32-bit %.1f), peak %.2f x the bitmaps\n",
    status, $1, $2 * 1024 / 1e6, b / 1e6, w * h / 1e6, w * h * 4 / 1e6, $2 * 1024 / b }'
