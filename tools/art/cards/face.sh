#!/bin/bash
TOP=$(cd "$(dirname "$0")/../../.." && pwd)
# face.sh out.png scale pos tier weather design c1 c2 level name form [half]
set -e
P=${SVG_PREVIEW:-$TOP/build-svgprev/svg_preview}
A=$TOP/assets
T=$(mktemp -d)
out=$1; sc=$2; pos=$3; tier=$4; wx=$5; des=$6; c1=$7; c2=$8; lvl=$9; name=${10}; form=${11}; half=${12:-0}
if [ "$half" = 1 ]; then BGS=Spr_cartasFondo50; FRS=Spr_cartaSup50; ss=0.3; dl=-40; dn=-15; dw=12; df=50; ws=0.5; pt=11; sw=3
else BGS=Spr_cartasFondo; FRS=Spr_cartaSup; ss=0.6; dl=-80; dn=-30; dw=25; df=100; ws=1; pt=17; sw=4; fi
$P -a $A/$BGS/$pos.svg $T/bg.png $sc
$P -a $A/Spr_fondoCamiseta/0.svg $T/sb.png $(echo "$ss*$sc" | bc -l) $c1
$P -a $A/Spr_disenyoCamiseta/$des.svg $T/sd.png $(echo "$ss*$sc" | bc -l) $c2
$P -a $A/$FRS/$tier.svg $T/fr.png $sc
$P -a $A/Spr_tiempoClima/$wx.svg $T/wi.png $(echo "$ws*$sc" | bc -l)
ps=$(echo "$pt*$sc" | bc -l); st=$(echo "$sw*$sc/2" | bc -l)
if [ "$form" -ge 100 ]; then fc='#00ff00'; elif [ "$form" -ge 70 ]; then fc='#ffa040'; else fc='#ff0000'; fi
y() { echo "$1*$sc" | bc -l | xargs printf '%+.0f'; }
/usr/bin/convert $T/bg.png $T/sb.png -gravity center -composite $T/sd.png -composite $T/fr.png -composite +repage \
  $T/wi.png -gravity center -geometry +0$(y $dw) -composite +repage \
  -font DejaVu-Sans-Bold -pointsize $ps -gravity center \
  -stroke white -strokewidth $st -fill black -annotate +0$(y $dl) "$lvl" -stroke none -annotate +0$(y $dl) "$lvl" \
  -stroke white -strokewidth $st -fill black -annotate +0$(y $dn) "$name" -stroke none -annotate +0$(y $dn) "$name" \
  -stroke black -strokewidth $st -fill "$fc" -annotate +0$(y $df) "$form" -stroke none -annotate +0$(y $df) "$form" \
  $out
rm -rf $T
