#!/usr/bin/env bash
# Draws the application image (a radar screen with Wi-Fi arcs) with
# ImageMagick. The PNG is committed; run this only to change the picture.
set -euo pipefail
out=${1:-"$(dirname "$0")/images/wifi-analyser.png"}
mkdir -p "$(dirname "$out")"

# An open arc as a polyline around the radar centre (128,150), from 225 to
# 315 degrees (screen angles, so upwards).
arc() {
  awk -v r="$1" 'BEGIN { for (a = 225; a <= 315; a += 5) {
    t = a * 3.14159265 / 180; printf "%.1f,%.1f ", 128 + r * cos(t), 150 + r * sin(t) } }'
}

convert -size 256x256 xc:none \
  -fill '#14324a' -stroke '#0b1e2d' -strokewidth 6 -draw 'roundrectangle 8,8 248,248 44,44' \
  -fill none -stroke '#2f6f8f' -strokewidth 3 \
  -draw 'circle 128,150 128,52' -draw 'circle 128,150 128,100' \
  -draw 'line 128,52 128,248' -draw 'line 30,150 226,150' \
  -strokewidth 15 \
  -stroke '#7be0a4' -draw "stroke-linecap round stroke-linejoin round polyline $(arc 86)" \
  -stroke '#4fc77f' -draw "stroke-linecap round stroke-linejoin round polyline $(arc 52)" \
  -stroke none -fill '#e8f7ee' -draw 'circle 128,150 128,134' \
  -fill '#e8a317' -draw 'circle 196,200 196,190' \
  -depth 8 "$out"
