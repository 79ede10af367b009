#!/bin/bash
TOP=$(cd "$(dirname "$0")/../../.." && pwd)
# usage: sheet_shirts.sh out.png scale "r g b" "r g b" ["r g b" "r g b" ...]
set -e
P=${SVG_PREVIEW:-$TOP/build-svgprev/svg_preview}
A=$TOP/assets
T=$(mktemp -d)
out=$1; sc=$2; shift 2
rows=()
pair=0
while [ $# -ge 2 ]; do
  c1=$1; c2=$2; shift 2
  $P -a $A/Spr_fondoCamiseta/0.svg $T/base.png $sc $c1
  for i in $(seq 0 26); do
    $P -a $A/Spr_disenyoCamiseta/$i.svg $T/d.png $sc $c2
    /usr/bin/convert $T/base.png $T/d.png -composite -background '#123a1e' -flatten $T/p${pair}_$(printf %02d $i).png
  done
  pair=$((pair+1))
done
montage $T/p*_*.png -tile 9x -geometry +4+4 -background '#0c2614' $out
rm -rf $T
