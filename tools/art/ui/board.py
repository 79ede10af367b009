"""Match board pieces: scoreboard, turn pips, speed control, list button, ball, stars."""
from icons import *


def panel_marcador(d):
    """Stadium scoreboard. The game puts the weather icon at (58,58), the turn kind
    and the score centred on x 265 at y 33 and 77, and the turn pips at (265,107)."""
    w, h = 440, 120
    b = []
    b.append(rect(6, 5, w - 10, h - 5, 20, fill='#000000', fill_opacity=0.45))
    housing = d.lin([(0, '#dfe6ea'), (0.4, '#8a9ba6'), (1, '#3b4b56')], 0, 0, 0, 1)
    b.append(rect(4, 2, w - 8, h - 4, 20, fill=housing, stroke='#0b0f14', stroke_width=2))
    b.append(rect(7, 5, w - 14, h - 10, 17, fill='none', stroke='#ffffff', stroke_opacity=0.5, stroke_width=1.5))
    # display glass
    b.append(rect(14, 10, w - 28, 84, 12, fill=d.lin([(0, '#0f1a26'), (1, '#05090d')], 0, 0, 0, 1),
                  stroke='#000000', stroke_width=2))
    # weather window
    b.append(rect(24, 24, 68, 68, 10, fill=d.lin([(0, '#22384a'), (1, '#142230')], 0, 0, 0, 1), stroke='#5d7d94',
                  stroke_opacity=0.8, stroke_width=1.5))
    b.append(line(102, 18, 102, 88, stroke='#ffffff', stroke_opacity=0.12, stroke_width=2))
    # a faint LED raster behind the numbers
    for yy in range(18, 92, 5):
        b.append(line(108, yy, 420, yy, stroke='#ffffff', stroke_opacity=0.025, stroke_width=1))
    b.append(path(f'M16,13 L{w - 16},13 L{w - 16},30 C300,40 140,26 16,40 Z', fill='#ffffff', fill_opacity=0.06))
    # recessed slot for the turn pips
    b.append(rect(158, 96, 214, 22, 11, fill='#000000', fill_opacity=0.5, stroke='#ffffff', stroke_opacity=0.35,
                  stroke_width=1))
    # small lamps at the corners of the housing
    for x in (30, w - 30):
        b.append(circle(x, 106, 5, fill=d.rad([(0, '#fff59d'), (1, '#f9a825')], x, 105, 5), stroke='#3b2a00',
                        stroke_width=1))
        b.append(circle(x, 106, 9, fill=d.rad([(0, '#fff59d', 0.5), (1, '#fff59d', 0)], x, 106, 9)))
    for x in (60, 90, w - 90, w - 60):
        b.append(circle(x, 106, 2.5, fill='#263238'))
    return b


def marcador_turno(n):
    def f(d):
        w, h = 200, 20
        b = [rect(1, 1, w - 2, h - 2, 9, fill='#000000', fill_opacity=0.55, stroke='#90a4ae', stroke_opacity=0.5,
                  stroke_width=1)]
        for i in range(8):
            cx = 17 + i * 23.7
            if i < n:
                b.append(circle(cx, 10, 8, fill=d.rad([(0, '#fff59d', 0.7), (1, '#ffeb3b', 0)], cx, 10, 8)))
                b.append(circle(cx, 10, 5.5, fill=d.lin([(0, '#fffde7'), (0.5, '#ffe14d'), (1, '#f29b0c')], 0, 0, 0, 1),
                                stroke='#5a3a00', stroke_width=1))
                b.append(circle(cx - 1.5, 8, 1.6, fill='#ffffff', fill_opacity=0.85))
            else:
                b.append(circle(cx, 10, 5.5, fill='#26323b', stroke='#5b6b76', stroke_width=1))
        return b
    return f


def crono(d):
    b = []
    cx, cy, R = 40, 44, 29
    b.append(circle(cx + 2, cy + 3, R + 3, fill='#000000', fill_opacity=0.4))
    # crown and side buttons
    b.append(rect(33, 4, 14, 8, 2, fill=d.lin(SILVER, 0, 0, 0, 1), stroke='#0b0f14', stroke_width=1.5))
    b.append(rect(37, 10, 6, 6, 1, fill='#78909c', stroke='#0b0f14', stroke_width=1.2))
    for sgn in (-1, 1):
        b.append(g(rect(-4, -3, 8, 6, 1.5, fill=d.lin(SILVER, 0, 0, 0, 1), stroke='#0b0f14', stroke_width=1.2),
                   transform=f'translate({fmt(cx + sgn * 24)} {fmt(cy - 24)}) rotate({sgn * 45})'))
    b.append(circle(cx, cy, R + 3, fill=d.lin([(0, '#ffd54a'), (1, '#e65100')], 0, 0, 0, 1), stroke='#0b0f14',
                    stroke_width=2))
    b.append(circle(cx, cy, R - 2, fill=d.lin([(0, '#ffffff'), (1, '#dfe6ea')], 0, 0, 0, 1), stroke='#0b0f14',
                    stroke_width=1.5))
    for i in range(12):
        p1 = polar(cx, cy, R - 4, 90 - i * 30)
        p2 = polar(cx, cy, R - (9 if i % 3 == 0 else 7), 90 - i * 30)
        b.append(line(*p1, *p2, stroke='#37474f', stroke_width=2 if i % 3 == 0 else 1.2, stroke_linecap='round'))
    # fast-forward mark
    for dx in (-9, 3):
        b.append(poly([(cx + dx, cy - 9), (cx + dx + 12, cy), (cx + dx, cy + 9)], fill='#e53935', stroke='#7f0000',
                      stroke_width=1.5, stroke_linejoin='round'))
    b.append(ellipse(cx - 9, cy - 14, 11, 5, fill='#ffffff', fill_opacity=0.6,
                     transform=f'rotate(-25 {cx - 9} {cy - 14})'))
    return b


def boton_listar(p):
    def f(d):
        body, dy, (cx, cy, R) = round_button(d, 90, '#17a398', p)
        b = [body]
        # fan of three position cards
        for ang, col in ((-30, '#f0a020'), (-10, '#2f7fd6'), (10, '#2f9e44'), (30, '#d93a30')):
            b.append(g(card_icon(d, 22, 32, col), transform=f'translate({fmt(cx)} {fmt(cy + 16)}) rotate({ang}) translate(0 -16)'))
        # circular arrows around the fan
        for a0 in (20, 200):
            arc = [polar(cx, cy, R - 6, a0 + t) for t in range(0, 131, 8)]
            b.append(polyline(arc, fill='none', stroke='#0b2e2a', stroke_width=6.5, stroke_linecap='round'))
            b.append(polyline(arc, fill='none', stroke='#ffffff', stroke_width=3.5, stroke_linecap='round'))
            tip = polar(cx, cy, R - 6, a0 + 142)
            back = polar(cx, cy, R - 6, a0 + 126)
            n1 = polar(cx, cy, R - 12, a0 + 128)
            n2 = polar(cx, cy, R, a0 + 128)
            b.append(poly([tip, n1, n2], fill='#ffffff', stroke='#0b2e2a', stroke_width=1.5, stroke_linejoin='round'))
        return b
    return f


def boton_pelota(p):
    def f(d):
        dy = 2 if p else 0
        b = []
        b.append(ellipse(55, 100, 38, 8, fill='#000000', fill_opacity=0.4 if not p else 0.3))
        b.append(circle(55, 53 + dy, 50, fill=d.rad([(0, '#b9f6ca', 0.35), (1, '#00e676', 0)], 55, 53 + dy, 54)))
        b.append(ball(d, 55, 52 + dy, 44, rot=0))
        if p:
            b.append(circle(55, 52 + dy, 44, fill='#000000', fill_opacity=0.22))
        return b
    return f


def estrella_suma(d):
    b = [path(pts_path(star_pts(48, 52, 45, 22)), fill='#000000', fill_opacity=0.4, stroke='#000000', stroke_opacity=0.4,
              stroke_width=5, stroke_linejoin='round')]
    b.append(faceted_star(48, 49, 44, 21.5, ew=3))
    # soft centre disc so the number reads
    b.append(circle(48, 52, 17, fill='#fff8d0', fill_opacity=0.45))
    return b


def jugar_cpu(i):
    def f(d):
        b = []
        rot = -i * 9.0  # one pentagon period (72 deg) over the 8 frames, so the loop is seamless
        # swirling speed arcs behind the ball
        for k in range(3):
            a0 = -i * 45 + k * 120
            arc = [polar(55, 55, 48, a0 + t) for t in range(0, 70, 6)]
            b.append(polyline(arc, fill='none', stroke='#80d8ff', stroke_opacity=0.75, stroke_width=5, stroke_linecap='round'))
            arc2 = [polar(55, 55, 42, a0 + 10 + t) for t in range(0, 40, 6)]
            b.append(polyline(arc2, fill='none', stroke='#ffffff', stroke_opacity=0.6, stroke_width=2.5, stroke_linecap='round'))
        # sparks
        for k in range(4):
            a = -i * 45 + k * 90 + 30
            x, y = polar(55, 55, 50 - (i % 2) * 3, a)
            s = 5 + ((i + k) % 3)
            b.append(poly(star_pts(x, y, s, s * 0.3, 4, a), fill='#fff59d'))
        b.append(ball(d, 55, 55, 34, rot=rot))
        return b
    return f


def run():
    write_sprite('Spr_panelMarcador', 440, 120, [panel_marcador])
    write_sprite('Spr_marcadorTurno', 200, 20, [marcador_turno(n) for n in range(9)])
    write_sprite('Spr_cronoCartas', 80, 80, [crono])
    write_sprite('Spr_botonListar', 90, 90, [boton_listar(False), boton_listar(True)])
    write_sprite('Spr_botonPelota', 110, 110, [boton_pelota(False), boton_pelota(True)])
    write_sprite('Spr_estrellaSuma', 96, 96, [estrella_suma])
    write_sprite('Spr_jugarCartaCPU', 110, 110, [jugar_cpu(i) for i in range(8)])


if __name__ == '__main__':
    run()
