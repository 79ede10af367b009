#!/bin/bash
TOP=$(cd "$(dirname "$0")/../../.." && pwd)
# Full card faces as the game stacks them: background, shirt at 0.6, frame, weather icon.
set -e
P=${SVG_PREVIEW:-$TOP/build-svgprev/svg_preview}
A=$TOP/assets
T=$(mktemp -d)
out=$1; sc=${2:-2}
BG='#123a1e'
# one shirt for the faces: design 9 in palette green and orange
$P -a $A/Spr_fondoCamiseta/0.svg $T/sb.png $(echo "0.6*$sc" | bc -l) 29 180 64
$P -a $A/Spr_disenyoCamiseta/9.svg $T/sd.png $(echo "0.6*$sc" | bc -l) 250 130 20
/usr/bin/convert $T/sb.png $T/sd.png -composite $T/shirt.png
n=0
for t in 0 1 2 3 4 5; do
  p=$(( t % 4 ))
  $P -a $A/Spr_cartasFondo/$p.svg $T/bg.png $sc
  $P -a $A/Spr_cartaSup/$t.svg $T/fr.png $sc
  w=$(( 10 * sc ))
  if [ -d $A/Spr_tiempoClima ]; then $P -a $A/Spr_tiempoClima/$((t%4)).svg $T/wi.png $sc; else /usr/bin/convert -size 1x1 xc:none $T/wi.png; fi
  /usr/bin/convert $T/bg.png $T/shirt.png -gravity center -composite $T/fr.png -composite \
     $T/wi.png -gravity center -geometry +0+$((25*sc)) -composite \
     -background $BG -flatten $T/c_$n.png
  n=$((n+1))
done
$P $A/Spr_cartaReverso/0.svg $T/c_$n.png $sc
montage $T/c_*.png -tile x1 -geometry +6+6 -background '#0c2614' $out
rm -rf $T
