#!/usr/bin/env bash
# Draws the program's icon: the scalable SVG and the PNG sizes of the hicolor
# theme, all committed beside this script. Run it again after changing the
# drawing (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
name=org.tonvale.Converter

# A rounded tile; on the left a sound wave as bars, on the right the bars
# regrouped as a compact block (the encoded file), an arrow between them.
bars=""
heights=(18 34 52 30 44 24 14)
for i in "${!heights[@]}"; do
  h=${heights[$i]}
  x=$((18 + i * 7))
  y=$((64 - h / 2))
  bars+="    <rect x=\"$x\" y=\"$y\" width=\"4\" height=\"$h\" rx=\"2\"/>"$'\n'
done

mkdir -p scalable
cat > "scalable/$name.svg" <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2f8f9d"/>
      <stop offset="1" stop-color="#1d4f7a"/>
    </linearGradient>
  </defs>
  <rect x="6" y="6" width="116" height="116" rx="24" fill="url(#tile)"/>
  <g fill="#ffffff">
$bars  </g>
  <path d="M70 56 h10 v-10 l16 18 l-16 18 v-10 h-10 z" fill="#ffd166"/>
  <rect x="98" y="40" width="16" height="48" rx="4" fill="#ffffff"/>
  <g fill="#1d4f7a">
    <rect x="101" y="46" width="10" height="4" rx="1"/>
    <rect x="101" y="54" width="10" height="4" rx="1"/>
    <rect x="101" y="62" width="10" height="4" rx="1"/>
    <rect x="101" y="70" width="10" height="4" rx="1"/>
    <rect x="101" y="78" width="10" height="4" rx="1"/>
  </g>
</svg>
SVG

for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "scalable/$name.svg" -o "${size}x${size}/$name.png"
done
