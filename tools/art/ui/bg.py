"""Full-screen backgrounds: the pitch at night."""
import random
from motifs import *

W, H = 1024, 768
G1, G2 = '#1d5e2c', '#17502a'   # mown stripes
LINE = dict(fill='none', stroke='#ffffff', stroke_opacity=0.2, stroke_width=3, stroke_linejoin='round')

HORIZON = 178


def persp(u, v):
    """Pitch coordinates (u across -1..1, v from far 0 to near 1) to screen."""
    yt, yb = HORIZON, H + 260
    z = 1 / (1 + 2.2 * (1 - v))       # near rows get taller
    z0 = 1 / 3.2
    t = (z - z0) / (1 - z0)
    y = yt + (yb - yt) * t
    half = 360 + (980 - 360) * t
    return (512 + u * half, y)


def stadium(d, rng):
    b = []
    b.append(rect(0, 0, W, H, 0, fill=d.lin([(0, '#050b14'), (0.2, '#0b1a24'), (0.24, '#0f2a1a'), (1, '#0b2614')], 0, 0, 0, 1)))
    # stands: two tiers of dark terraces with a scatter of crowd colour
    b.append(path(f'M0,{HORIZON - 120} L{W},{HORIZON - 120} L{W},{HORIZON + 8} L0,{HORIZON + 8} Z',
                  fill=d.lin([(0, '#0c1622'), (1, '#142433')], 0, 0, 0, 1)))
    for k in range(5):
        y = HORIZON - 110 + k * 24
        b.append(rect(0, y, W, 2, 0, fill='#ffffff', fill_opacity=0.04))
    cols = ['#ff6b6b', '#ffd93d', '#6bcbff', '#ffffff', '#ff9f43', '#a29bfe']
    for i in range(420):
        x = rng.uniform(0, W)
        y = rng.uniform(HORIZON - 112, HORIZON - 2)
        b.append(circle(x, y, rng.uniform(1.2, 2.2), fill=rng.choice(cols), fill_opacity=rng.uniform(0.18, 0.45)))
    b.append(rect(0, HORIZON - 6, W, 12, 0, fill='#0a0f16'))
    # advertising boards glowing along the touchline
    for i in range(8):
        x = i * 128
        b.append(rect(x + 3, HORIZON - 4, 122, 8, 1.5, fill=['#1e88e5', '#e53935', '#fdd835', '#43a047'][i % 4],
                      fill_opacity=0.55))
    return b


def floodlights(d, ys=36):
    b = []
    for gx in (120, 380, 644, 904):
        b.append(ellipse(gx, ys + 30, 260, 170, fill=d.rad([(0, '#fff8d8', 0.3), (0.4, '#e8f4ff', 0.1), (1, '#e8f4ff', 0)],
                                                          gx, ys + 30, 260, 170)))
    # the stand's roof edge, from which the light banks hang
    b.append(rect(0, 0, W, 14, 0, fill='#070b11'))
    b.append(rect(0, 13, W, 2, 0, fill='#ffffff', fill_opacity=0.06))
    for i in range(33):
        x = i * 32
        b.append(line(x, 14, x + 16, 4, stroke='#1a2430', stroke_width=1.5))
    for gx in (120, 380, 644, 904):
        for dx in (-22, 22):
            b.append(line(gx + dx, 12, gx + dx * 0.8, ys - 10, stroke='#0a0f16', stroke_width=4))
        b.append(rect(gx - 34, ys - 10, 68, 22, 3, fill='#2a3440', stroke='#0a0f16', stroke_width=2))
        for r_ in range(2):
            for c_ in range(6):
                b.append(circle(gx - 27 + c_ * 10.8, ys - 3 + r_ * 9, 3.4, fill='#fffbe6'))
        b.append(ellipse(gx, ys + 1, 60, 26, fill=d.rad([(0, '#ffffff', 0.7), (1, '#fff6cc', 0)], gx, ys + 1, 60, 26)))
    return b


def pitch_persp(d):
    b = []
    n = 14
    for k in range(n):
        v0, v1 = k / n, (k + 1) / n
        a, bb_ = persp(-1.6, v0), persp(1.6, v0)
        c, dd = persp(1.6, v1), persp(-1.6, v1)
        b.append(poly([a, bb_, c, dd], fill=G1 if k % 2 == 0 else G2))
    # markings
    def pl(pts, close=False):
        return path(pts_path([persp(u, v) for u, v in pts], close=close), **LINE)
    b.append(pl([(-1, 1.2), (-1, 0), (1, 0), (1, 1.2)]))
    b.append(pl([(-0.45, 0), (-0.45, 0.16), (0.45, 0.16), (0.45, 0)]))
    b.append(pl([(-0.2, 0), (-0.2, 0.06), (0.2, 0.06), (0.2, 0)]))
    b.append(pl([(-1, 0.62), (1, 0.62)]))
    circ = [(0.3 * math.cos(math.radians(a)), 0.62 + 0.13 * math.sin(math.radians(a))) for a in range(0, 361, 8)]
    b.append(pl(circ))
    # the far penalty arc
    arc = [(0.16 * math.cos(math.radians(a)), 0.16 + 0.05 * math.sin(math.radians(a))) for a in range(20, 161, 10)]
    b.append(pl(arc))
    return b


def vignette(d, strength=0.7, cy=430):
    return rect(0, 0, W, H, 0, fill=d.rad([(0, '#000000', 0), (0.55, '#000000', 0.05), (1, '#000000', strength)],
                                          512, cy, 720, 560))


def fondo(d, rng):
    b = stadium(d, rng)
    b += pitch_persp(d)
    # light pooling on the grass under the floodlights
    b.append(ellipse(512, 330, 640, 220, fill=d.rad([(0, '#d8ffd0', 0.12), (1, '#d8ffd0', 0)], 512, 330, 640, 220)))
    b += floodlights(d)
    b.append(vignette(d))
    return b


def crest(d, cx=512, top=46):
    """Club crest: shield with a gold rim and a CF monogram, laurels and stars."""
    b = []
    def shield(inset):
        s = 1 - inset / 90
        X = lambda u: cx + u * s
        Y = lambda v: top + 20 + inset * 0.9 + v * s
        return (f'M{fmt(X(-80))},{fmt(Y(0))} C{fmt(X(-40))},{fmt(Y(6))} {fmt(X(-18))},{fmt(Y(-6))} {fmt(X(0))},{fmt(Y(-14))} '
                f'C{fmt(X(18))},{fmt(Y(-6))} {fmt(X(40))},{fmt(Y(6))} {fmt(X(80))},{fmt(Y(0))} '
                f'L{fmt(X(80))},{fmt(Y(70))} C{fmt(X(80))},{fmt(Y(120))} {fmt(X(40))},{fmt(Y(148))} {fmt(X(0))},{fmt(Y(166))} '
                f'C{fmt(X(-40))},{fmt(Y(148))} {fmt(X(-80))},{fmt(Y(120))} {fmt(X(-80))},{fmt(Y(70))} Z')
    # halo behind
    b.append(ellipse(cx, top + 90, 230, 120, fill=d.rad([(0, '#fff2b0', 0.28), (1, '#fff2b0', 0)], cx, top + 90, 230, 120)))
    # laurel branches hugging the shield
    lc, lr = (cx, top + 112), 100
    for sgn in (-1, 1):
        stem = [polar(lc[0], lc[1], lr, (270 - sgn * t)) for t in range(40, 134, 6)]
        b.append(polyline(stem, fill='none', stroke='#6b4a08', stroke_width=3, stroke_linecap='round'))
        for i, t in enumerate(range(46, 134, 11)):
            th = 270 - sgn * t
            for side in (-1, 1):
                px, py = polar(lc[0], lc[1], lr + side * 8, th)
                rho = -th + sgn * side * 28
                b.append(ellipse(px, py, 5.5, 14, fill=d.lin([(0, '#fff1a8'), (0.6, '#e0a82e'), (1, '#8a5a0a')], 0, 0, 1, 1),
                                 stroke='#4a3205', stroke_width=1.6, transform=f'rotate({fmt(rho)} {fmt(px)} {fmt(py)})'))
    b.append(path(shield(0), fill='#000000', fill_opacity=0.45, transform='translate(4 7)'))
    b.append(path(shield(0), fill=d.lin(GOLD, 0, 0, 1, 1), stroke='#3a2604', stroke_width=3, stroke_linejoin='round'))
    b.append(path(shield(9), fill=d.lin([(0, '#134a8a'), (1, '#0a2246')], 0, 0, 0, 1), stroke='#5a3d06',
                  stroke_width=2, stroke_linejoin='round'))
    # a bright centre stripe down the shield, like a club kit
    b.append(path(f'M{cx - 22},{top + 20} L{cx + 22},{top + 20} L{cx + 22},{top + 172} L{cx},{top + 184} L{cx - 22},{top + 172} Z',
                  fill='#d8262e', fill_opacity=0.9))
    b.append(path(shield(9), fill='none', stroke='#fff1a8', stroke_opacity=0.5, stroke_width=1.5))
    # re-draw the rim over the stripe ends
    b.append(path(shield(0), fill='none', stroke='#3a2604', stroke_width=3, stroke_linejoin='round'))
    b.append(path(shield(4.5), fill='none', stroke=d.lin(GOLD, 0, 0, 1, 1), stroke_width=8, stroke_linejoin='round'))
    # CF monogram
    b.append(word(d, 'CF', [(cx - 58, top + 62, 52, 70), (cx + 10, top + 62, 42, 70)], 17,
                  [(0, '#fffbe0'), (0.5, '#ffd54a'), (1, '#c07a0a')], outline='#2a1a02', ow=4.5))
    # ball at the foot of the shield
    b.append(ball(d, cx, top + 158, 17))
    # stars over the crest
    for i, dx in enumerate((-46, 0, 46)):
        b.append(faceted_star(cx + dx, top + (6 if dx == 0 else 12), 13 if dx == 0 else 10, 5.5 if dx == 0 else 4.3))
    return b


def fondo_menu(d, rng):
    b = fondo(d, rng)
    b += crest(d)
    return b


def fondo_partido(d):
    b = [rect(0, 0, W, H, 0, fill='#123f20')]
    sw = 1024 / 16
    for i in range(16):
        b.append(rect(i * sw, 0, sw, H, 0, fill='#164a26' if i % 2 == 0 else '#113c1e'))
    # faint cross-mowing to give the grass a weave
    for j in range(12):
        b.append(rect(0, j * 64, W, 32, 0, fill='#ffffff', fill_opacity=0.018))
    L = dict(fill='none', stroke='#ffffff', stroke_opacity=0.17, stroke_width=4, stroke_linejoin='round')
    b.append(rect(24, 24, W - 48, H - 48, 0, **L))
    b.append(line(512, 24, 512, H - 24, **L))
    b.append(circle(512, 384, 96, **L))
    b.append(circle(512, 384, 6, fill='#ffffff', fill_opacity=0.2))
    for sgn, x0 in ((1, 24), (-1, W - 24)):
        b.append(rect(min(x0, x0 + sgn * 150), 174, 150, 420, 0, **L))
        b.append(rect(min(x0, x0 + sgn * 54), 284, 54, 200, 0, **L))
        b.append(circle(x0 + sgn * 104, 384, 5, fill='#ffffff', fill_opacity=0.2))
        arc = [polar(x0 + sgn * 104, 384, 90, a) for a in (range(-53, 54, 4) if sgn > 0 else range(127, 234, 4))]
        b.append(polyline(arc, **L))
        b.append(rect(min(x0, x0 - sgn * 14), 344, 14, 80, 0, fill='#ffffff', fill_opacity=0.08))
    for (x, y, a0) in ((24, 24, 270), (W - 24, 24, 180), (24, H - 24, 0), (W - 24, H - 24, 90)):
        arc = [polar(x, y, 18, a0 + t) for t in range(0, 91, 10)]
        b.append(polyline(arc, **L))
    # floodlight pools from the four corners
    for (x, y) in ((0, 0), (W, 0), (0, H), (W, H)):
        b.append(ellipse(x, y, 520, 420, fill=d.rad([(0, '#fffbe0', 0.1), (1, '#fffbe0', 0)], x, y, 520, 420)))
    b.append(vignette(d, 0.78, 384))
    return b


def run():
    write_sprite('Spr_fondo', W, H, [lambda d: fondo(d, random.Random(7))])
    write_sprite('Spr_fondoMenu', W, H, [lambda d: fondo_menu(d, random.Random(7))])
    write_sprite('Spr_fondoPartido', W, H, [fondo_partido])


if __name__ == '__main__':
    run()
