"""Panels, bars, plates and emblems the game writes text on."""
from icons import *


def panel_menu_info(d):
    w, h = 400, 56
    b = [slate_panel(d, 2, 2, w - 6, h - 8, r=18)]
    # sunken text wells so the numbers sit on a calm dark strip
    b.append(rect(44, 11, 168, 30, 10, fill='#000000', fill_opacity=0.3, stroke='#ffffff', stroke_opacity=0.08,
                  stroke_width=1))
    b.append(rect(276, 11, 112, 30, 10, fill='#000000', fill_opacity=0.3, stroke='#ffffff', stroke_opacity=0.08,
                  stroke_width=1))
    b.append(line(229, 9, 229, 43, stroke='#ffffff', stroke_opacity=0.15, stroke_width=2))
    b.append(coin(d, 26, 24, 16, 'star'))
    # level badge: a small shield with a star
    sh = 'M244,10 L272,10 L272,28 C272,38 264,43 258,46 C252,43 244,38 244,28 Z'
    b.append(path(sh, fill='#000000', fill_opacity=0.4, transform='translate(1.5 2.5)'))
    b.append(path(sh, fill=d.lin([(0, '#4fc3f7'), (1, '#1565c0')], 0, 0, 0, 1), stroke='#0b1a2a', stroke_width=2,
                  stroke_linejoin='round'))
    b.append(path(sh, fill='none', stroke='#e3f2fd', stroke_opacity=0.7, stroke_width=1.2,
                  transform='translate(258 27) scale(0.82) translate(-258 -27)'))
    b.append(faceted_star(258, 26, 9.5, 4))
    return b


def people_icon(d, cx, cy, s=1):
    """Two friends side by side: a generic social sign, no brand."""
    b = []
    for dx, sc, col in ((-9, 0.85, '#bbdefb'), (8, 1.0, '#ffffff')):
        x = cx + dx * s
        r = 7 * sc * s
        b.append(circle(x, cy - 6 * s * sc, r, fill=col))
        b.append(path(f'M{fmt(x - 13 * sc * s)},{fmt(cy + 14 * s)} C{fmt(x - 13 * sc * s)},{fmt(cy + 1 * s)} '
                      f'{fmt(x + 13 * sc * s)},{fmt(cy + 1 * s)} {fmt(x + 13 * sc * s)},{fmt(cy + 14 * s)} Z', fill=col))
    # a plus bubble: "link a friend account"
    bx, by = cx + 22 * s, cy - 10 * s
    b.append(circle(bx, by, 7 * s, fill='#43a047', stroke='#ffffff', stroke_width=1.6 * s))
    b.append(line(bx - 3.6 * s, by, bx + 3.6 * s, by, stroke='#ffffff', stroke_width=2.2 * s, stroke_linecap='round'))
    b.append(line(bx, by - 3.6 * s, bx, by + 3.6 * s, stroke='#ffffff', stroke_width=2.2 * s, stroke_linecap='round'))
    return ''.join(b)


def dialogo_facebook(d):
    w, h = 460, 270
    b = [slate_panel(d, 3, 3, w - 8, h - 10, r=20)]
    # blue accent bar across the top
    b.append(rect(9, 9, w - 20, 44, 14, fill=d.lin([(0, '#4f8fe8'), (1, '#1f5fbf')], 0, 0, 0, 1)))
    b.append(rect(9, 34, w - 20, 19, 0, fill=d.lin([(0, '#2a6acb'), (1, '#1f5fbf')], 0, 0, 0, 1)))
    b.append(rect(12, 11, w - 26, 16, 8, fill='#ffffff', fill_opacity=0.16))
    b.append(circle(w / 2, 31, 21, fill='#123f8a', stroke='#ffffff', stroke_opacity=0.85, stroke_width=2))
    b.append(people_icon(d, w / 2 - 3, 32, 0.8))
    # light text area, centred where the game centres its wrapped text
    b.append(rect(22, 62, w - 44, 148, 12, fill='#000000', fill_opacity=0.35, transform='translate(0 2)'))
    b.append(rect(22, 62, w - 44, 148, 12, fill=d.lin([(0, '#fffdf5'), (1, '#efe8d6')], 0, 0, 0, 1),
                  stroke='#b8ad92', stroke_width=1.5))
    # the promised reward: a little pile of coins under the text
    for x, y in ((196, 238), (214, 236), (232, 238), (250, 236), (268, 238), (205, 228), (223, 226), (241, 228),
                 (259, 226), (232, 218)):
        b.append(coin(d, x, y, 10, 'star'))
    return b


def panel_versus(d):
    w, h = 300, 420
    b = [slate_panel(d, 4, 4, w - 10, h - 12, r=24)]
    # a floodlit patch of pitch behind the shirt (shirt 200x200 centred at about y=150)
    b.append(rect(20, 20, 260, 230, 16, fill=d.rad([(0, '#3f9a52'), (0.6, '#1d5e2c'), (1, '#0c2414')], 150, 140, 170, 150),
                  stroke='#000000', stroke_opacity=0.6, stroke_width=2))
    for i in range(1, 6, 2):
        b.append(rect(20 + i * 260 / 6, 21, 260 / 6, 228, 0, fill='#ffffff', fill_opacity=0.04))
    b.append(poly([(110, 21), (190, 21), (262, 248), (38, 248)], fill='#fffde7', fill_opacity=0.08))
    b.append(circle(150, 140, 70, fill='none', stroke='#ffffff', stroke_opacity=0.12, stroke_width=3))
    b.append(ellipse(150, 234, 80, 10, fill='#000000', fill_opacity=0.35))
    b.append(rect(20, 20, 260, 230, 16, fill='none', stroke='#ffffff', stroke_opacity=0.25, stroke_width=1.2))
    # gold plate for the club name and level
    # (the game writes the name at y 290 and the level at y 345 of this panel)
    b.append(rect(22, 262, 256, 118, 16, fill='#000000', fill_opacity=0.35, transform='translate(0 3)'))
    b.append(rect(22, 262, 256, 118, 16, fill=d.lin([(0, '#fff6d5'), (1, '#e9d49a')], 0, 0, 0, 1), stroke='#7a5a10',
                  stroke_width=2))
    b.append(rect(26, 266, 248, 110, 13, fill='none', stroke='#ffffff', stroke_opacity=0.7, stroke_width=1.5))
    b.append(line(48, 318, 252, 318, stroke='#7a5a10', stroke_opacity=0.35, stroke_width=2))
    # corner rivets
    for x, y in ((22, 22), (278, 22), (22, 398), (278, 398)):
        b.append(circle(x, y, 4, fill=d.lin(GOLD, 0, 0, 1, 1), stroke='#3a2604', stroke_width=1.2))
    return b


def vs(d):
    b = []
    b.append(rays(70, 70, 20, 70, 14, '#ffcc33', 0.45, half=8))
    b.append(circle(70, 70, 52, fill='#000000', fill_opacity=0.4, transform='translate(2 4)'))
    b.append(circle(70, 70, 52, fill=d.lin([(0, '#ff5a4a'), (1, '#a01818')], 0, 0, 0, 1), stroke='#1a0505',
                    stroke_width=3))
    b.append(circle(70, 70, 46, fill='none', stroke=d.lin(GOLD, 0, 0, 1, 1), stroke_width=4))
    # lightning bolt between the letters
    bolt = [(86, 18), (60, 70), (74, 70), (54, 122), (90, 60), (76, 60)]
    b.append(poly(bolt, fill='#ffffff', fill_opacity=0.25))
    b.append(word(d, 'VS', [(20, 46, 40, 44), (76, 46, 40, 46)], 13, [(0, '#ffffff'), (0.5, '#fff3a0'), (1, '#ffb300')],
                  outline='#1a0a02', ow=4))
    return b


def panel_generic(d):
    w, h = 800, 500
    b = [slate_panel(d, 4, 4, w - 10, h - 12, r=28)]
    b.append(rect(24, 24, w - 50, h - 52, 18, fill='none', stroke='#ffffff', stroke_opacity=0.08, stroke_width=2))
    for x, y in ((20, 20), (w - 24, 20), (20, h - 26), (w - 24, h - 26)):
        b.append(circle(x, y, 4, fill='#cfd8dc', fill_opacity=0.6))
    return b


def panel_analisis(d):
    w, h = 900, 360
    b = [slate_panel(d, 4, 4, w - 10, h - 12, r=26)]
    cw = (w - 8 - 40) / 3
    heads = ['#2f86de', '#d9482b', '#e6a817']  # defence blue, attack red, result gold
    for i in range(3):
        x = 20 + i * (cw + 0)
        b.append(rect(x + 4, 18, cw - 8, h - 44, 16, fill='#000000', fill_opacity=0.28, stroke='#ffffff',
                      stroke_opacity=0.1, stroke_width=1.5))
        # heading strip for "DEFENSA" / "ATAQUE" / "RESULTADO"
        b.append(rect(x + 4, 18, cw - 8, 44, 16, fill=d.lin([(0, shade(heads[i], 1.25)), (1, heads[i])], 0, 0, 0, 1)))
        b.append(rect(x + 4, 44, cw - 8, 18, 0, fill=heads[i]))
        b.append(rect(x + 10, 21, cw - 20, 14, 7, fill='#ffffff', fill_opacity=0.22))
    # result column icons left faint as background marks
    return b


def barra_clasif(d):
    w, h = 700, 28
    b = [rect(1, 2, w - 2, h - 3, 9, fill='#000000', fill_opacity=0.35)]
    b.append(rect(1, 1, w - 2, h - 4, 9, fill=d.lin([(0, '#2c3e50', 0.92), (1, '#17222d', 0.92)], 0, 0, 0, 1),
                  stroke='#dce6ee', stroke_opacity=0.45, stroke_width=1.2))
    b.append(rect(4, 3, w - 8, 8, 4, fill='#ffffff', fill_opacity=0.07))
    b.append(rect(1, 1, 40, h - 4, 9, fill='#f4c430', fill_opacity=0.85))
    b.append(rect(30, 1, 11, h - 4, 0, fill='#f4c430', fill_opacity=0.85))
    b.append(rect(3, 3, 36, 8, 4, fill='#ffffff', fill_opacity=0.3))
    return b


def barra_partidos(d):
    w, h = 760, 60
    b = [rect(2, 4, w - 4, h - 6, 18, fill='#000000', fill_opacity=0.35)]
    b.append(rect(2, 2, w - 4, h - 6, 18, fill=d.lin([(0, '#2c3e50', 0.92), (1, '#16212c', 0.92)], 0, 0, 0, 1),
                  stroke='#dce6ee', stroke_opacity=0.5, stroke_width=1.5))
    b.append(rect(6, 5, w - 12, 16, 8, fill='#ffffff', fill_opacity=0.07))
    for x in (40, 720):
        b.append(circle(x, 29, 25, fill='#ffffff', fill_opacity=0.1, stroke='#ffffff', stroke_opacity=0.18,
                        stroke_width=1.5))
    return b


def boton_nombre(d):
    w, h = 380, 64
    b = [rect(3, 6, w - 6, h - 8, 16, fill='#000000', fill_opacity=0.4)]
    b.append(rect(3, 3, w - 6, h - 9, 16, fill=d.lin([(0, '#fff3b0'), (0.5, '#d4a12a'), (1, '#8a5a0a')], 0, 0, 0, 1),
                  stroke='#2a1a02', stroke_width=2))
    b.append(rect(11, 10, w - 22, h - 23, 10, fill=d.lin([(0, '#1f2d3a'), (1, '#0f1820')], 0, 0, 0, 1),
                  stroke='#000000', stroke_opacity=0.6, stroke_width=1.5))
    b.append(rect(14, 12, w - 28, 12, 6, fill='#ffffff', fill_opacity=0.08))
    for x in (8, w - 8):
        b.append(circle(x, 29, 3, fill='#5a3d06'))
    # a small pencil mark: the name can be edited
    px, py = w - 34, 29
    b.append(g([rect(-12, -3.5, 20, 7, 1, fill='#f4c430', stroke='#1a1000', stroke_width=1),
                poly([(8, -3.5), (14, 0), (8, 3.5)], fill='#ffe0b2', stroke='#1a1000', stroke_width=1),
                rect(-15, -3.5, 4, 7, 1, fill='#e57373', stroke='#1a1000', stroke_width=1)],
               transform=f'translate({px} {py}) rotate(-35)', opacity=0.85))
    return b


def run():
    write_sprite('Spr_panelMenuInfo', 400, 56, [panel_menu_info])
    write_sprite('Spr_dialogoFacebook', 460, 270, [dialogo_facebook])
    write_sprite('Spr_panelVersus', 300, 420, [panel_versus])
    write_sprite('Spr_vs', 140, 140, [vs])
    write_sprite('Spr_panel', 800, 500, [panel_generic])
    write_sprite('Spr_panelAnalisis', 900, 360, [panel_analisis])
    write_sprite('Spr_barraClasif', 700, 28, [barra_clasif])
    write_sprite('Spr_barraPartidos', 760, 60, [barra_partidos])
    write_sprite('Spr_botonNombre', 380, 64, [boton_nombre])


if __name__ == '__main__':
    run()
