#!/bin/bash
TOP=$(cd "$(dirname "$0")/../../.." && pwd)
# Regenerates the contact sheets under docs/art from the sprites in assets/.
set -e
cd "$(dirname "$0")"
P=${SVG_PREVIEW:-$TOP/build-svgprev/svg_preview}
A=$TOP/assets
D=$TOP/docs/art
mkdir -p $D
T=$(mktemp -d)
BG='#0c2614'
# --- shirts: every design in four colour pairs
./sheet_shirts.sh $D/shirts.png 0.6 "225 55 55" "255 255 255" "255 255 255" "64 77 255" "29 180 64" "250 130 20" "0 0 0" "250 230 20"
# --- cards
names=(PACO NANDO CHEMA TONI LUCHO RAFA)
shirts=("9 29 180 64 250 130 20" "1 225 55 55 255 255 255" "3 64 77 255 255 255 255" "6 170 30 190 252 180 130" "14 0 0 0 250 230 20" "24 0 157 140 255 255 255")
forms=(100 85 64 120 72 100)
lv=(4 9 14 18 23 27)
for t in 0 1 2 3 4 5; do
  set -- ${shirts[$t]}
  ./face.sh $T/f_$t.png 1.5 $((t%4)) $t $((t%4)) $1 "$2 $3 $4" "$5 $6 $7" ${lv[$t]} "${names[$t]}" ${forms[$t]}
  ./face.sh $T/h_$t.png 1.5 $((t%4)) $t $(((t+1)%4)) $1 "$2 $3 $4" "$5 $6 $7" ${lv[$t]} "${names[$t]}" ${forms[$t]} 1
done
$P -a $A/Spr_cartaReverso/0.svg $T/back.png 1.5
/usr/bin/convert $T/back.png -channel A -evaluate multiply 0.5 +channel $T/back50.png
row1=$(ls $T/f_*.png)
/usr/bin/convert $row1 $T/back.png $T/back50.png -background none -bordercolor none -border 8 +append +repage $T/row1.png
/usr/bin/convert $(ls $T/h_*.png) -background none -bordercolor none -border 8 +append +repage $T/row2.png
for i in 0 1 2 3; do $P -a $A/Spr_tiempoClima/$i.svg $T/w_$i.png 2.5; $P -a $A/Spr_tiempoClima/$i.svg $T/ws_$i.png 0.75; done
/usr/bin/convert $T/w_*.png $T/ws_*.png -background none -bordercolor none -border 10 -gravity center +append +repage $T/row3.png
/usr/bin/convert $T/row2.png $T/row3.png -background none -gravity center +append +repage $T/row23.png
/usr/bin/convert $T/row1.png $T/row23.png -background $BG -gravity west -append +repage -flatten $D/cards.png
# --- chests and flags
prices=(0 2500 5000 10000 15000 20000 30000 40000)
for i in 1 2 3 4 5 6 7; do
  for fr in 0 1; do
    $P -a $A/Spr_cofre$i/$fr.svg $T/raw.png 1.5
    # the shop writes the price over the chest's centre, orange with a black outline
    /usr/bin/convert $T/raw.png -font DejaVu-Sans-Bold -pointsize 25 -gravity center \
      -stroke black -strokewidth 6 -fill '#ffa040' -annotate +0+$((fr*3)) "${prices[$i]}" -stroke none -annotate +0+$((fr*3)) "${prices[$i]}" +repage $T/c${fr}_$i.png
  done
done
/usr/bin/convert $T/c0_*.png -background none -bordercolor none -border 4 +append +repage $T/cr0.png
/usr/bin/convert $T/c1_*.png -background none -bordercolor none -border 4 +append +repage $T/cr1.png
for i in 1 2 3; do
  for t in 0 1 2 3 4 5 6 7; do $P -a $A/Spr_bandera$i/$t.svg $T/fl_${i}_$t.png 1.35; done
  /usr/bin/convert $T/fl_${i}_*.png -background none -bordercolor none -border 4 +append +repage $T/flr_$i.png
done
/usr/bin/convert $T/cr0.png $T/cr1.png $T/flr_1.png $T/flr_2.png $T/flr_3.png -background $BG -gravity center -append +repage -flatten $D/chests.png
rm -rf $T
