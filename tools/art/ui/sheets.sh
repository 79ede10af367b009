#!/bin/bash
# Rebuild docs/art/{ui,board,effects}.png from the current assets.
set -e
cd "$(dirname "$0")"
D=../../../docs/art
./sheet.py ui_sheet.png 3 Spr_fondo:0.3 Spr_fondoMenu:0.3 Spr_botonPartido:0.7 Spr_botonEquipo:0.7 Spr_botonFichaje:0.7 Spr_botonAli:0.7 Spr_botonHistoria:0.7 Spr_boton:0.6 Spr_botonRojo:0.6 Spr_botonSalir Spr_botonQuitarJuego Spr_flechaIzq Spr_flechaDer Spr_botonMazoAnyadir Spr_botonMazoEliminar Spr_graficoEstela Spr_panelMenuInfo:0.7 Spr_dialogoFacebook:0.5 Spr_panelVersus:0.4 Spr_vs Spr_panel:0.3 Spr_barraClasif:0.5 Spr_barraPartidos:0.45 Spr_botonNombre:0.6 Spr_pintura Spr_pintura:1:230,60,50 Spr_pintura:1:40,120,230 Spr_wait:0.7 Spr_bloqueNegro >/dev/null
./sheet.py b1.png 4 Spr_fondoPartido:0.3 Spr_panelMarcador:0.6 Spr_cronoCartas Spr_botonListar Spr_botonPelota Spr_estrellaSuma Spr_flechaRuleta Spr_ruletaSup:0.35 Spr_estrellaSimple Spr_trofeoAnalisis:0.7 Spr_panelAnalisis:0.3 >/dev/null
./sheet.py b2.png 2 Spr_marcadorTurno:0.45 Spr_jugarCartaCPU:0.5 Spr_ruletaJuego:0.3 Spr_piezaRuleta:0.35 Spr_barraExpAnalisis:0.4 >/dev/null
./sheet.py b3.png 1 Spr_valoracionEstrellas:0.33 >/dev/null
./sheet.py fx_sheet.png 1 Spr_animacionInvocar:0.55 Spr_animacionBajar:0.55 Spr_animacionSubir:0.55 Spr_animacionEliminar:0.55 Spr_celebracionGol:0.23 >/dev/null
./sheet.py fx2_sheet.png 6 Spr_particulaLluvia:3:128,128,128 Spr_particulaNieve:3:200,200,200 Spr_particulaNube:0.6:128,128,128 Spr_particulaChispa:2 Spr_particulaChispa:2:0,255,255 Spr_particulaChispa:2:255,255,0 >/dev/null
ex() { convert "$1" -resize 50% -bordercolor '#2b2b2b' -border 6 -background '#2b2b2b' -fill '#e0e0e0' -pointsize 13 label:"$2" -gravity west -append "$3"; }
./mock.py menu_mock.png Spr_fondoMenu 0 512 384 Spr_panelMenuInfo 0 512 28 Spr_botonPartido 0 512 380 Spr_botonEquipo 0 160 330 Spr_botonFichaje 0 160 480 Spr_botonAli 0 864 330 Spr_botonHistoria 0 864 480 Spr_botonQuitarJuego 0 980 40
./mock.py vs_mock.png Spr_fondo 0 512 384 Spr_panelVersus 0 250 400 Spr_panelVersus 0 774 400 Spr_vs 0 512 400 Spr_fondoCamiseta 0 250 330 Spr_fondoCamiseta 0 774 330 Spr_boton 0 512 700
./mock.py fb_mock.png Spr_fondo 0 512 384 Spr_dialogoFacebook 0 512 290 Spr_boton 0 372 490 Spr_botonRojo 0 652 490
./mock.py board_mock.png Spr_fondoPartido 0 512 384 Spr_panelMarcador 0 512 70 Spr_marcadorTurno 3 557 117 Spr_tiempoClima 0 350 68 Spr_cronoCartas 0 960 60 Spr_estrellaSuma 0 250 330 Spr_estrellaSuma 0 774 330 Spr_botonPelota 0 512 330 Spr_botonListar 0 940 640 Spr_animacionInvocar 2 180 330
./mock.py roul_mock.png Spr_fondoPartido 0 512 384 Spr_panelMarcador 0 512 70 Spr_marcadorTurno 6 557 117 Spr_tiempoClima 3 350 68 Spr_ruletaJuego 1 640 420 Spr_piezaRuleta 0 640 420 Spr_piezaRuleta 1 640 420 Spr_piezaRuleta 2 640 420 Spr_piezaRuleta 3 640 420 Spr_ruletaSup 0 640 420 Spr_flechaRuleta 0 510 420 Spr_celebracionGol 5 512 600
./mock.py an_mock.png Spr_fondo 0 512 384 Spr_panelMenuInfo 0 512 30 Spr_panelAnalisis 0 512 330 Spr_trofeoAnalisis 0 812 310 Spr_valoracionEstrellas 7 812 440 Spr_barraExpAnalisis 0 512 580 Spr_barraExpAnalisis 1 512 580 Spr_estrellaSimple 0 212 580 Spr_estrellaSimple 0 812 580 Spr_botonSalir 0 70 700
ex menu_mock.png "layout sketch: main menu (positions illustrative)" m1.png; ex vs_mock.png "layout sketch: versus" m2.png; ex fb_mock.png "layout sketch: social offer" m0.png
ex board_mock.png "layout sketch: match board" m3.png; ex roul_mock.png "layout sketch: roulette over the board (wheel at angle 0)" m4.png
ex an_mock.png "layout sketch: analysis" m5.png
montage m1.png m2.png m0.png -mode concatenate -tile 2x -background '#2b2b2b' mr1.png
convert ui_sheet.png mr1.png -background '#2b2b2b' -append +repage -depth 8 $D/ui.png
montage m3.png m4.png m5.png -mode concatenate -tile 3x -background '#2b2b2b' mr2.png
convert b1.png b2.png b3.png mr2.png -background '#2b2b2b' -append +repage -depth 8 $D/board.png
convert fx_sheet.png fx2_sheet.png -background '#2b2b2b' -append +repage -depth 8 $D/effects.png
identify $D/ui.png $D/board.png $D/effects.png
