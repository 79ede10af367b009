#!/bin/bash
TOP=$(cd "$(dirname "$0")/../../.." && pwd)
set -e
P=${SVG_PREVIEW:-$TOP/build-svgprev/svg_preview}
A=$TOP/assets
T=$(mktemp -d)
out=$1; sc=${2:-1.5}
for i in 1 2 3 4 5 6 7; do
  $P $A/Spr_cofre$i/0.svg $T/a_$i.png $sc
done
for i in 1 2 3 4 5 6 7; do
  $P $A/Spr_cofre$i/1.svg $T/b_$i.png $sc
done
montage $T/a_*.png $T/b_*.png -tile 7x -geometry +4+4 -background '#0c2614' $out
rm -rf $T
