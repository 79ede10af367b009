#!/bin/bash
# Assemble the roulette as the game stacks it, at rotation $1 degrees (counterclockwise).
T=${SVG_PREVIEW:-../../../build-svgprev/svg_preview}; A=../../../assets; F=/tmp/artB/frames
ROT=${1:-0}; LF=${2:-0}
$T -a $A/Spr_ruletaJuego/$LF.svg $F/w_base.png
for k in 0 1 2 3; do $T -a $A/Spr_piezaRuleta/$k.svg $F/w_p$k.png; done
$T -a $A/Spr_ruletaSup/0.svg $F/w_sup.png
$T -a $A/Spr_flechaRuleta/0.svg $F/w_arrow.png
convert -size 560x420 xc:'#123a1e' \
  $F/w_base.png -geometry +180+20 -composite \
  \( $F/w_p0.png $F/w_p1.png -compose over -composite $F/w_p2.png -composite $F/w_p3.png -composite -background none -rotate -$ROT -gravity center -extent 300x300 \) -gravity northwest -geometry +220+60 -composite \
  $F/w_sup.png -geometry +220+60 -composite \
  $F/w_arrow.png -geometry +208+190 -composite $3
