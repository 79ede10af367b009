"""Analysis screen pieces, shirt editor paint, loader, veil and weather particles."""
from icons import *


def barra_exp(frame):
    def f(d):
        w, h = 600, 40
        if frame == 0:
            return [rect(1, 3, w - 2, h - 4, 19, fill='#000000', fill_opacity=0.4),
                    rect(1, 1, w - 2, h - 4, 18, fill=d.lin([(0, '#0a1016'), (1, '#1e2b36')], 0, 0, 0, 1),
                         stroke='#dce6ee', stroke_opacity=0.6, stroke_width=2),
                    rect(5, 5, w - 10, 10, 5, fill='#000000', fill_opacity=0.35)]
        # the filling: drawn cut from the left, so keep it even along its length
        return [rect(4, 4, w - 8, h - 10, 14, fill=d.lin([(0, '#b2fff9'), (0.45, '#1de9b6'), (1, '#00897b')], 0, 0, 0, 1)),
                rect(8, 6, w - 16, 9, 4.5, fill='#ffffff', fill_opacity=0.5),
                rect(4, 4, w - 8, h - 10, 14, fill='none', stroke='#e0fff9', stroke_opacity=0.7, stroke_width=1.5)]
        return b
    return f


def estrella_simple(d):
    return [path(pts_path(star_pts(36, 40, 34, 17)), fill='#000000', fill_opacity=0.4, stroke='#000000',
                 stroke_opacity=0.4, stroke_width=4, stroke_linejoin='round'),
            faceted_star(36, 38, 33, 16.5, light='#fff0a0', dark='#f0a800', ew=2.6),
            circle(36, 40, 13, fill='#fff8d0', fill_opacity=0.45)]


def trofeo(k):
    metal = [('#fff6c0', '#f7c936', '#c28410'), ('#ffffff', '#c5d0d6', '#66757f'), ('#ffd2a6', '#b8702e', '#5e3210')][k]
    def f(d):
        b = []
        glow = ['#ffe57f', '#e0f2f1', '#000000'][k]
        if k < 2:
            b.append(ellipse(70, 70, 70, 70, fill=d.rad([(0, glow, 0.5), (1, glow, 0)], 70, 70, 70)))
        if k == 0:
            b.append(rays(70, 66, 30, 70, 12, '#fff3b0', 0.3, half=6, start=10))
        b.append(ellipse(70, 150, 46, 7, fill='#000000', fill_opacity=0.45))
        b.append(trophy(d, 70, 22, 1.0, metal, cracked=(k == 2)))
        if k == 0:
            for (x, y, s) in ((24, 30, 7), (118, 44, 5), (112, 16, 4)):
                b.append(poly(star_pts(x, y, s, s * 0.3, 4, 0), fill='#fffde7'))
        return b
    return f


def valoracion(n):
    def f(d):
        b = []
        for i in range(5):
            cx = 32 + i * 59
            cy = 29
            R, r = 25, 11
            halves = max(0, min(2, n - 2 * i))
            b.append(empty_star(cx, cy, R, r))
            if halves == 2:
                b.append(faceted_star(cx, cy, R - 1, r - 0.5, ew=2))
            elif halves == 1:
                # left half of a star: the star's points, cut at its vertical axis
                pts = star_pts(cx, cy, R - 1, r - 0.5)
                left = [p for p in pts if p[0] <= cx + 0.01]
                # the top point and bottom inner vertex sit on/near the axis
                poly_pts = [pts[0]] + [pts[i] for i in range(1, 10) if pts[i][0] < cx - 0.01]
                poly_pts.append((cx, cy + (r - 0.5)))
                b.append(path(pts_path(poly_pts), fill='#7a4a00', stroke='#7a4a00', stroke_width=4, stroke_linejoin='round'))
                b.append(path(pts_path(poly_pts), fill=d.lin([(0, '#ffe680'), (1, '#e0a000')], 0, 0, 1, 1)))
        return b
    return f


def pintura(d):
    """Paint tin with a splash, white and greys so the swatch colour tints it."""
    b = []
    # splash
    blob = ('M48,10 C58,8 62,18 70,16 C80,14 86,24 80,32 C90,36 90,48 80,52 C86,60 78,70 68,66 '
            'C64,76 50,78 46,70 C36,78 24,72 26,62 C14,62 10,50 18,44 C8,36 14,24 26,26 C26,16 38,8 48,10 Z')
    b.append(path(blob, fill='#000000', fill_opacity=0.35, transform='translate(2 3)'))
    b.append(path(blob, fill=d.lin([(0, '#ffffff'), (1, '#c8c8c8')], 0, 0, 1, 1), stroke='#5a5a5a', stroke_width=2))
    for (x, y, r) in ((86, 14, 5), (12, 20, 4), (88, 70, 4), (14, 76, 3)):
        b.append(circle(x, y, r, fill='#e8e8e8', stroke='#5a5a5a', stroke_width=1.5))
    # tin
    b.append(ellipse(48, 86, 28, 6, fill='#000000', fill_opacity=0.4))
    b.append(path('M22,54 L22,82 C22,90 74,90 74,82 L74,54 Z', fill=d.lin([(0, '#9a9a9a'), (0.35, '#ffffff'), (1, '#8a8a8a')], 0, 0, 1, 0),
                  stroke='#3a3a3a', stroke_width=2))
    b.append(ellipse(48, 54, 26, 7, fill='#ffffff', stroke='#3a3a3a', stroke_width=2))
    b.append(ellipse(48, 55, 21, 4.5, fill='#d0d0d0'))
    b.append(path('M30,54 C30,62 34,66 34,72 C34,76 40,76 40,72 L40,58 Z', fill='#ffffff', stroke='#7a7a7a', stroke_width=1.2))
    b.append(rect(26, 66, 44, 12, 2, fill='#000000', fill_opacity=0.12))
    b.append(path('M24,60 C28,66 30,72 28,80', fill='none', stroke='#ffffff', stroke_opacity=0.9, stroke_width=3, stroke_linecap='round'))
    return b


def wait(i):
    def f(d):
        b = []
        n = 12
        for k in range(n):
            # the bright head travels clockwise one dot per frame; the tail fades behind it
            age = (i - k) % n
            a = 90 - k * 30
            x, y = polar(36, 36, 27, a)
            op = max(0.15, 1 - age * 0.11)
            r = 6.2 - min(age, 8) * 0.35
            b.append(circle(x, y, r + 1.5, fill='#000000', fill_opacity=0.35 * op))
            b.append(circle(x, y, r, fill='#ffffff' if age == 0 else '#c8f7c5', fill_opacity=op))
        b.append(ball(d, 36, 36, 15, rot=-i * 6))
        return b
    return f


def bloque(d):
    return [rect(0, 0, 32, 32, 0, fill='#000000')]


def lluvia(d):
    return [rect(0.5, 0, 3, 22, 1.5, fill=d.lin([(0, '#ffffff', 0), (0.6, '#ffffff', 0.7), (1, '#ffffff', 1)], 0, 0, 0, 1))]


def nieve(d):
    return [circle(7, 7, 7, fill=d.rad([(0, '#ffffff', 1), (0.55, '#ffffff', 0.85), (1, '#ffffff', 0)], 7, 7, 7))]


def nube(d):
    b = []
    puffs = [(60, 66, 44, 34), (100, 52, 52, 42), (142, 64, 46, 36), (80, 80, 50, 26), (124, 82, 56, 26)]
    for (x, y, rx, ry) in puffs:
        b.append(ellipse(x, y, rx, ry, fill=d.rad([(0, '#ffffff', 0.5), (0.6, '#ffffff', 0.3), (1, '#ffffff', 0)], x, y, rx, ry)))
    return b


def chispa(d):
    return [circle(12, 12, 10, fill=d.rad([(0, '#ffffff', 0.8), (1, '#ffffff', 0)], 12, 12, 10)),
            poly(star_pts(12, 12, 12, 2.6, 4, 90), fill='#ffffff'),
            circle(12, 12, 2.5, fill='#ffffff')]


def run():
    write_sprite('Spr_barraExpAnalisis', 600, 40, [barra_exp(0), barra_exp(1)])
    write_sprite('Spr_estrellaSimple', 72, 72, [estrella_simple])
    write_sprite('Spr_trofeoAnalisis', 140, 160, [trofeo(k) for k in range(3)])
    write_sprite('Spr_valoracionEstrellas', 300, 56, [valoracion(n) for n in range(11)])
    write_sprite('Spr_pintura', 96, 96, [pintura])
    write_sprite('Spr_wait', 72, 72, [wait(i) for i in range(12)])
    write_sprite('Spr_bloqueNegro', 32, 32, [bloque])
    write_sprite('Spr_particulaLluvia', 4, 22, [lluvia])
    write_sprite('Spr_particulaNieve', 14, 14, [nieve])
    write_sprite('Spr_particulaNube', 200, 110, [nube])
    write_sprite('Spr_particulaChispa', 24, 24, [chispa])


if __name__ == '__main__':
    run()
