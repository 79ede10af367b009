from motifs import *

BLUE = '#2f86de'
RED = '#d93a30'
GREEN = '#3fae3a'
ORANGE = '#f08a1c'
SLATEB = '#3a5670'


def gen_plain_buttons():
    for name, col in (('Spr_boton', BLUE), ('Spr_botonRojo', RED)):
        def fr(p, col=col):
            def f(d):
                body, dy = rect_button(d, 260, 72, col, p, r=22)
                return body
            return f
        write_sprite(name, 260, 72, [fr(False), fr(True)])


def back_arrow(cx, cy, s):
    """A U-turn 'go back' arrow, white with a dark edge."""
    arc = (f'M{fmt(cx + 14 * s)},{fmt(cy + 16 * s)} L{fmt(cx + 14 * s)},{fmt(cy + 2 * s)} '
           f'C{fmt(cx + 14 * s)},{fmt(cy - 10 * s)} {fmt(cx + 4 * s)},{fmt(cy - 10 * s)} {fmt(cx - 4 * s)},{fmt(cy - 10 * s)}')
    head = [(cx - 18 * s, cy - 10 * s), (cx - 2 * s, cy - 24 * s), (cx - 2 * s, cy + 4 * s)]
    b = []
    b.append(path(arc, fill='none', stroke='#0d1b2a', stroke_width=15 * s, stroke_linecap='round', stroke_linejoin='round'))
    b.append(poly(head, fill='#0d1b2a', stroke='#0d1b2a', stroke_width=5 * s, stroke_linejoin='round'))
    b.append(path(arc, fill='none', stroke='#ffffff', stroke_width=9 * s, stroke_linecap='round', stroke_linejoin='round'))
    b.append(poly(head, fill='#ffffff', stroke='#ffffff', stroke_width=1 * s, stroke_linejoin='round'))
    return ''.join(b)


def gen_round_buttons():
    def salir(p):
        def f(d):
            body, dy, (cx, cy, R) = round_button(d, 84, ORANGE, p)
            return body + back_arrow(cx - 1, cy + 2, 1.05)
        return f
    write_sprite('Spr_botonSalir', 84, 84, [salir(False), salir(True)])

    def power(p):
        def f(d):
            body, dy, (cx, cy, R) = round_button(d, 64, RED, p)
            s = R / 28
            arc = [polar(cx, cy + 1, 13 * s, a) for a in range(120, 421, 6)]
            arcd = pts_path(arc, close=False)
            stem = pts_path([(cx, cy - 15 * s), (cx, cy - 1 * s)], close=False)
            o = []
            for col, wdt in (('#3a0b08', 9 * s), ('#ffffff', 5 * s)):
                o.append(path(arcd, fill='none', stroke=col, stroke_width=wdt, stroke_linecap='round'))
                o.append(path(stem, fill='none', stroke=col, stroke_width=wdt, stroke_linecap='round'))
            return body + ''.join(o)
        return f
    write_sprite('Spr_botonQuitarJuego', 64, 64, [power(False), power(True)])

    def arrow(p, sgn):
        def f(d):
            body, dy, (cx, cy, R) = round_button(d, 84, '#2a9fd8', p)
            s = 1.0
            # a bold arrow: shaft and head pointing sgn (+1 right, -1 left)
            pts = [(-20, -8), (2, -8), (2, -20), (22, 0), (2, 20), (2, 8), (-20, 8)]
            pts = [(cx + sgn * x * s - sgn * 1, cy + y * s) for x, y in pts]
            o = path(pts_path(pts), fill='#0b2438', stroke='#0b2438', stroke_width=6, stroke_linejoin='round')
            o += path(pts_path(pts), fill=d.lin([(0, '#ffffff'), (1, '#d6ecf8')], 0, 0, 0, 1), stroke='#ffffff',
                      stroke_width=1, stroke_linejoin='round')
            return body + o
        return f
    write_sprite('Spr_flechaIzq', 84, 84, [arrow(False, -1), arrow(True, -1)])
    write_sprite('Spr_flechaDer', 84, 84, [arrow(False, 1), arrow(True, 1)])

    def add(p):
        def f(d):
            body, dy, (cx, cy, R) = round_button(d, 72, GREEN, p)
            a, t = 17, 6.5
            plus = [(-t, -a), (t, -a), (t, -t), (a, -t), (a, t), (t, t), (t, a), (-t, a), (-t, t), (-a, t), (-a, -t), (-t, -t)]
            plus = [(cx + x, cy + y) for x, y in plus]
            o = path(pts_path(plus), fill='#0d2e0c', stroke='#0d2e0c', stroke_width=5, stroke_linejoin='round')
            o += path(pts_path(plus), fill='#ffffff', stroke='#ffffff', stroke_width=0.8, stroke_linejoin='round')
            return body + o
        return f
    write_sprite('Spr_botonMazoAnyadir', 72, 72, [add(False), add(True)])

    def sell(p):
        def f(d):
            dy = 2 if p else 0
            b = []
            if not p:
                b.append(circle(36, 40, 31, fill='#000000', fill_opacity=0.38))
            b.append(coin(d, 36, 33 + dy, 29, '$'))
            if p:
                b.append(circle(36, 33 + dy, 29, fill='#000000', fill_opacity=0.22))
            return b
        return f
    write_sprite('Spr_botonMazoEliminar', 72, 72, [sell(False), sell(True)])


def gen_estela():
    def f(d):
        b = []
        glow = d.rad([(0, '#fff6b0', 0.8), (0.5, '#ffd54a', 0.35), (1, '#ffb300', 0)], 55, 20, 55, 20)
        b.append(ellipse(55, 20, 55, 20, fill=glow))
        chev = [(22, 6), (55, 22), (88, 6), (88, 16), (55, 36), (22, 16)]
        b.append(path(pts_path(chev), fill='#5a3a00', stroke='#5a3a00', stroke_width=4, stroke_linejoin='round',
                      stroke_opacity=0.7))
        b.append(path(pts_path(chev), fill=d.lin([(0, '#fffbe0'), (0.5, '#ffe066'), (1, '#ff9f1a')], 0, 0, 0, 1),
                      stroke='#fff7c2', stroke_width=1.2, stroke_linejoin='round'))
        b.append(polyline([(30, 10), (55, 23), (80, 10)], fill='none', stroke='#ffffff', stroke_opacity=0.8,
                          stroke_width=1.5, stroke_linecap='round'))
        return b
    write_sprite('Spr_graficoEstela', 110, 40, [f])


def run():
    gen_plain_buttons()
    gen_round_buttons()
    gen_estela()


if __name__ == '__main__':
    run()
