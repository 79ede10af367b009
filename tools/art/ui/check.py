import os as _os
_TOP = _os.path.normpath(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', '..'))

import os, re
A=_os.path.join(_TOP, 'assets')
wanted = """Spr_fondo 1 1024 768
Spr_fondoMenu 1 1024 768
Spr_fondoPartido 1 1024 768
Spr_botonPartido 2 320 200
Spr_botonEquipo 2 170 150
Spr_botonFichaje 2 170 150
Spr_botonAli 2 170 150
Spr_botonHistoria 2 170 150
Spr_boton 2 260 72
Spr_botonRojo 2 260 72
Spr_botonSalir 2 84 84
Spr_botonQuitarJuego 2 64 64
Spr_flechaIzq 2 84 84
Spr_flechaDer 2 84 84
Spr_botonMazoAnyadir 2 72 72
Spr_botonMazoEliminar 2 72 72
Spr_graficoEstela 1 110 40
Spr_panelMenuInfo 1 400 56
Spr_dialogoFacebook 1 460 270
Spr_panelVersus 1 300 420
Spr_vs 1 140 140
Spr_panelMarcador 1 440 120
Spr_marcadorTurno 9 200 20
Spr_cronoCartas 1 80 80
Spr_botonListar 2 90 90
Spr_botonPelota 2 110 110
Spr_estrellaSuma 1 96 96
Spr_jugarCartaCPU 8 110 110
Spr_animacionInvocar 8 200 200
Spr_animacionBajar 8 200 200
Spr_animacionSubir 8 200 200
Spr_animacionEliminar 8 200 200
Spr_celebracionGol 12 520 260
Spr_ruletaJuego 4 380 380
Spr_piezaRuleta 4 300 300
Spr_signoRuleta 4 80 80
Spr_ruletaSup 1 300 300
Spr_flechaRuleta 1 64 40
Spr_barraExpAnalisis 2 600 40
Spr_estrellaSimple 1 72 72
Spr_trofeoAnalisis 3 140 160
Spr_valoracionEstrellas 11 300 56
Spr_panelAnalisis 1 900 360
Spr_barraClasif 1 700 28
Spr_barraPartidos 1 760 60
Spr_pintura 1 96 96
Spr_botonNombre 1 380 64
Spr_wait 12 72 72
Spr_bloqueNegro 1 32 32
Spr_particulaLluvia 1 4 22
Spr_particulaNieve 1 14 14
Spr_particulaNube 1 200 110
Spr_particulaChispa 1 24 24
Spr_panel 1 800 500"""
bad = 0
banned = re.compile(r'<(text|filter|mask|clipPath|pattern|use|style|image)\b|style=')
for ln in wanted.splitlines():
    n, c, w, h = ln.split(); c, w, h = int(c), int(w), int(h)
    d = os.path.join(A, n)
    files = sorted(f for f in os.listdir(d)) if os.path.isdir(d) else []
    want = [f'{i}.svg' for i in range(c)]
    if sorted(files, key=lambda f: int(f.split('.')[0])) != want:
        print('FRAMES', n, files); bad += 1; continue
    for f in want:
        s = open(os.path.join(d, f)).read()
        m = re.search(r'<svg[^>]*width="(\d+)" height="(\d+)" viewBox="0 0 (\d+) (\d+)"', s)
        if not m or tuple(map(int, m.groups())) != (w, h, w, h):
            print('SIZE', n, f); bad += 1
        if banned.search(s):
            print('BANNED', n, f, banned.search(s).group(0)); bad += 1
print('sprites', len(wanted.splitlines()), 'problems', bad)
