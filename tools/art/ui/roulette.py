"""The bonus roulette: base ring with chasing lights, four wedges, top rim and pointer."""
from icons import *

C = 150
R = 140
SECTORS = [  # outcome code: (from, to, colour light, colour dark)
    (0, 60, '#ff6b5e', '#b71c1c'),
    (60, 180, '#7be07f', '#1b7a2a'),
    (180, 240, '#4a5660', '#0e1317'),
    (240, 360, '#64b5f6', '#0d47a1'),
]


def up_arrow(col, edge, s=1.0):
    pts = [(0, -26), (22, -2), (9, -2), (9, 24), (-9, 24), (-9, -2), (-22, -2)]
    pts = [(x * s, y * s) for x, y in pts]
    return (path(pts_path(pts), fill=edge, stroke=edge, stroke_width=7 * s, stroke_linejoin='round')
            + path(pts_path(pts), fill=col, stroke='#ffffff', stroke_width=1.5 * s, stroke_linejoin='round'))


def red_card(d, s=1.0):
    return (rect(-15 * s + 3, -21 * s + 3, 30 * s, 42 * s, 4 * s, fill='#000000', fill_opacity=0.4)
            + rect(-15 * s, -21 * s, 30 * s, 42 * s, 4 * s, fill=d.lin([(0, '#ff5252'), (1, '#c62828')], 0, 0, 1, 1),
                   stroke='#ffffff', stroke_width=3 * s)
            + rect(-10 * s, -16 * s, 9 * s, 18 * s, 3 * s, fill='#ffffff', fill_opacity=0.3))


def pieza(k):
    a0, a1, cl, cd = SECTORS[k]
    def f(d):
        b = []
        fill = d.rad([(0, shade(cl, 1.1)), (0.55, cl), (1, cd)], C, C, R)
        b.append(path(wedge_path(C, C, 0, R, a0, a1), fill=fill))
        # a lighter inner band and a bright outer bevel
        b.append(path(wedge_path(C, C, R - 14, R, a0, a1), fill='#000000', fill_opacity=0.18))
        b.append(path(wedge_path(C, C, 28, 60, a0, a1), fill='#ffffff', fill_opacity=0.08))
        # separators along both straight edges
        for a in (a0, a1):
            b.append(line(C, C, *polar(C, C, R, a), stroke='#ffffff', stroke_opacity=0.9, stroke_width=3))
        return b
    return f


def signo(k):
    """The sector's sign, drawn upright by the game over its turning wedge: a light
    token, so that each sign reads on any wedge colour, and on it the sign."""
    def f(d):
        c = 40
        b = [circle(c + 2, c + 3, 33, fill='#000000', fill_opacity=0.45)]
        b.append(circle(c, c, 33, fill=d.lin([(0, '#ffffff'), (1, '#dfe6ea')], 0, 0, 0, 1), stroke='#1a1000',
                        stroke_width=3))
        b.append(circle(c, c, 29, fill='none', stroke=SECTORS[k][3], stroke_width=3))
        if k == 0:
            b.append(g(red_card(d, 1.05), transform=f'translate({c} {c}) rotate(-12)'))
        elif k == 1:
            b.append(g(up_arrow('#2fbf3a', '#0b4a15', 0.95), transform=f'translate({c} {c - 1})'))
        elif k == 2:
            b.append(g(ball(d, 0, 0, 22), transform=f'translate({c} {c})'))
        else:
            b.append(g(up_arrow('#2f7fe0', '#08306b', 0.95), transform=f'translate({c} {c + 1}) rotate(180)'))
        return b
    return f


def base(frame):
    def f(d):
        c = 190
        b = [circle(c + 4, c + 8, 184, fill='#000000', fill_opacity=0.45)]
        b.append(circle(c, c, 184, fill=d.lin([(0, '#ffe08a'), (0.5, '#c8901e'), (1, '#6b4208')], 0, 0, 0, 1),
                        stroke='#1a1000', stroke_width=3))
        b.append(circle(c, c, 172, fill=d.lin([(0, '#4a1f6e'), (1, '#1f0b33')], 0, 0, 0, 1), stroke='#1a1000',
                        stroke_width=2))
        b.append(circle(c, c, 152, fill='#0b0b10', stroke='#ffe08a', stroke_opacity=0.5, stroke_width=1.5))
        n = 24
        for i in range(n):
            x, y = polar(c, c, 162, 90 + i * 360 / n)
            lit = (i % 4) == frame
            if lit:
                b.append(circle(x, y, 11, fill=d.rad([(0, '#fff9c4', 0.85), (1, '#ffeb3b', 0)], x, y, 11)))
                b.append(circle(x, y, 5.2, fill='#fffde7', stroke='#f9a825', stroke_width=1.5))
            else:
                b.append(circle(x, y, 5.2, fill='#8d6e63', stroke='#3e2723', stroke_width=1.2))
                b.append(circle(x - 1.3, y - 1.3, 1.6, fill='#ffffff', fill_opacity=0.35))
        b.append(circle(c, c, 183, fill='none', stroke='#ffffff', stroke_opacity=0.35, stroke_width=1.5))
        return b
    return f


def sup(d):
    b = []
    ring = d.lin([(0, '#fff3c4'), (0.5, '#d4a12a'), (1, '#7a4a06')], 0, 0, 1, 1)
    # metal rim over the wedges' outer edge
    b.append(circle(C, C, 142, fill='none', stroke='#1a1000', stroke_width=13))
    b.append(circle(C, C, 142, fill='none', stroke=ring, stroke_width=9))
    b.append(circle(C, C, 138, fill='none', stroke='#000000', stroke_opacity=0.35, stroke_width=2))
    for i in range(12):
        x, y = polar(C, C, 142, i * 30 + 15)
        b.append(circle(x, y, 2.4, fill='#fffde7', stroke='#5a3a00', stroke_width=0.8))
    # hub cap
    b.append(circle(C + 2, C + 4, 30, fill='#000000', fill_opacity=0.45))
    b.append(circle(C, C, 30, fill=ring, stroke='#1a1000', stroke_width=2.5))
    b.append(circle(C, C, 22, fill=d.lin([(0, '#fffbe6'), (1, '#c8901e')], 0, 0, 0, 1), stroke='#7a4a06', stroke_width=1.5))
    b.append(poly(star_pts(C, C + 1, 13, 5.5), fill='#b7791f', stroke='#fff3c4', stroke_width=1, stroke_linejoin='round'))
    b.append(ellipse(C - 8, C - 11, 9, 4, fill='#ffffff', fill_opacity=0.6, transform=f'rotate(-25 {C - 8} {C - 11})'))
    return b


def flecha(d):
    pts = [(6, 9), (38, 9), (60, 20), (38, 31), (6, 31), (2, 20)]
    b = [path(pts_path([(x + 2, y + 3) for x, y in pts]), fill='#000000', fill_opacity=0.45, stroke='#000000',
              stroke_opacity=0.45, stroke_width=4, stroke_linejoin='round')]
    b.append(path(pts_path(pts), fill='#5a0000', stroke='#ffffff', stroke_width=4, stroke_linejoin='round'))
    b.append(path(pts_path(pts), fill=d.lin([(0, '#ff7a6b'), (0.5, '#e53935'), (1, '#9b1010')], 0, 0, 0, 1),
                  stroke='#5a0000', stroke_width=1.2, stroke_linejoin='round'))
    b.append(poly([(8, 12), (37, 12), (52, 19), (8, 19)], fill='#ffffff', fill_opacity=0.3))
    b.append(circle(14, 20, 5, fill=d.lin(GOLD, 0, 0, 1, 1), stroke='#3a2604', stroke_width=1.2))
    return b


def run():
    write_sprite('Spr_ruletaJuego', 380, 380, [base(i) for i in range(4)])
    write_sprite('Spr_piezaRuleta', 300, 300, [pieza(k) for k in range(4)])
    write_sprite('Spr_signoRuleta', 80, 80, [signo(k) for k in range(4)])
    write_sprite('Spr_ruletaSup', 300, 300, [sup])
    write_sprite('Spr_flechaRuleta', 64, 40, [flecha])


if __name__ == '__main__':
    run()
