import math
from common import *

W = H = 200
# Jersey geometry (front view). The silhouette is the union of five convex
# pieces so that every design can be cut to the jersey with plain convex
# clipping: nanosvg has no clipPath.
SL, OL, CL, AL = (46, 28), (13, 66), (34, 90), (54, 78)
def mir(p): return (W - p[0], p[1])
SR, OR_, CR, AR = mir(SL), mir(OL), mir(CL), mir(AL)
NL, NR = (74, 20), (126, 20)
# cx, cy, rx, ry below the shoulder line, ry above it (the back of the collar)
COLLAR_OUT = (100, 20, 25, 14, 5.5)
COLLAR_IN = (100, 19.5, 17.5, 8.5, 2.8)
HEM_Y = 188

def ell_arc(cx, cy, rx, ry, a0, a1, n):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]

hem = [(52 + 96 * i / 12, HEM_Y + 3 * math.sin(math.pi * i / 12)) for i in range(13)]
hem_rl = hem[::-1]   # right to left
collar_top = ell_arc(COLLAR_OUT[0], COLLAR_OUT[1], COLLAR_OUT[2], COLLAR_OUT[4], math.pi, 2 * math.pi, 24)  # left -> over the top -> right

# pieces with flags marking inner edges (edge i runs from vertex i to i+1)
def piece(poly, inner):
    return (poly, inner)

P_SLEEVE_L = piece([SL, OL, CL, AL], {3})            # AL->SL inner
P_SLEEVE_R = piece([SR, AR, CR, OR_], {0})           # SR->AR inner
P_COLLAR = piece(collar_top, {len(collar_top) - 1})  # closing chord inner
P_UPPER = piece([SL, NL, NR, SR, AR, AL], {1, 3, 4, 5})
P_LOWER = piece([AL, AR] + [(148, HEM_Y)] + hem_rl[1:-1] + [(52, HEM_Y)], {0})
PIECES = [P_SLEEVE_L, P_SLEEVE_R, P_COLLAR, P_UPPER, P_LOWER]

def line_isect(p1, d1, p2, d2):
    den = d1[0] * d2[1] - d1[1] * d2[0]
    if abs(den) < 1e-9:
        return p1
    t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
    return (p1[0] + t * d1[0], p1[1] + t * d1[1])

def grow_inner(poly, inner, e=0.7):
    """Pushes the edges shared with a neighbouring piece outwards a little so
    that neighbouring cut shapes overlap instead of leaving an antialiased
    hairline where they meet."""
    if area(poly) < 0:
        raise ValueError('pieces are listed clockwise on screen')
    n = len(poly)
    lines = []
    for i in range(n):
        a = poly[i]; b = poly[(i + 1) % n]
        d = (b[0] - a[0], b[1] - a[1])
        L = math.hypot(*d)
        # outward normal for a polygon with positive signed area in y-down coords
        nx, ny = d[1] / L, -d[0] / L
        off = e if i in inner else 0.0
        lines.append(((a[0] + nx * off, a[1] + ny * off), d))
    out = []
    for i in range(n):
        p_prev, d_prev = lines[i - 1]
        p_cur, d_cur = lines[i]
        out.append(line_isect(p_prev, d_prev, p_cur, d_cur))
    return out

def check_pieces():
    res = []
    for poly, inner in PIECES:
        if area(poly) < 0:
            poly = poly[::-1]
            n = len(poly)
            inner = {(n - 2 - i) % n for i in inner}
        res.append(grow_inner(poly, inner))
    return res

GROWN = check_pieces()

silhouette = [SL, NL] + collar_top[1:-1] + [NR, SR, OR_, CR, AR, (148, HEM_Y)] + hem_rl[1:-1] + [(52, HEM_Y), AL, CL, OL]

SHADE = lin('shade', 10, 0, 190, 40, [(0, '#000000', 0.05), (0.35, '#000000', 0), (0.7, '#000000', 0.02), (1, '#000000', 0.2)])
SH_GRAD = rad('sh', 90, 72, 135, [(0, '#ffffff'), (0.42, '#f6f6f6'), (0.78, '#dadada'), (1, '#b4b4b4')], 84, 60)
FILL = 'url(#sh)'

def cut(subjects, body_only=False):
    """Cuts design polygons to the jersey; returns svg polygon elements."""
    out = []
    pieces = GROWN[2:] if body_only else GROWN
    for s in subjects:
        if area(s) < 0:
            s = s[::-1]
        for g in pieces:
            c = clip(s, g)
            if c:
                out.append('<polygon points="%s" fill="%s"/>' % (pts(c), FILL))
    return out

def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]

def band(p, q, w):
    """Straight band of width w along segment p-q (extended well past the ends)."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    L = math.hypot(dx, dy)
    ux, uy = dx / L, dy / L
    nx, ny = -uy * w / 2, ux * w / 2
    return [(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny), (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny)]

def vstripes(width, period, offset=0):
    res = []
    c = 100 + offset
    k = 0
    xs = []
    while c - k * period > -period:
        xs.append(c - k * period); k += 1
    k = 1
    while c + k * period < W + period:
        xs.append(c + k * period); k += 1
    for x in xs:
        res.append(rect(x - width / 2, 0, x + width / 2, H))
    return res

def hstripes(height, period, y0):
    res = []
    y = y0
    while y < H + period:
        res.append(rect(0, y - height / 2, W, y + height / 2)); y += period
    y = y0 - period
    while y > -period:
        res.append(rect(0, y - height / 2, W, y + height / 2)); y -= period
    return res

SLEEVE_L = [SL, OL, CL, AL]
SLEEVE_R = [SR, OR_, CR, AR]

def cuff(p, q, toward, w=9):
    dx, dy = q[0] - p[0], q[1] - p[1]
    L = math.hypot(dx, dy)
    nx, ny = dy / L, -dx / L
    if nx * (toward[0] - p[0]) + ny * (toward[1] - p[1]) < 0:
        nx, ny = -nx, -ny
    ext = 6
    ux, uy = dx / L * ext, dy / L * ext
    a = (p[0] - ux - nx * 3, p[1] - uy - ny * 3); b = (q[0] + ux - nx * 3, q[1] + uy - ny * 3)
    return [a, b, (b[0] + nx * (w + 3), b[1] + ny * (w + 3)), (a[0] + nx * (w + 3), a[1] + ny * (w + 3))]

CUFFS = [cuff(OL, CL, SL), cuff(OR_, CR, SR)]

def oval_path(c):
    cx, cy, rx, ryb, ryt = c
    return ('M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 0 %s,%s Z' % (
        f(cx - rx), f(cy), f(rx), f(ryb), f(cx + rx), f(cy), f(rx), f(ryt), f(cx - rx), f(cy)))

def collar_ring():
    d = oval_path(COLLAR_OUT) + ' ' + oval_path(COLLAR_IN)
    return '<path d="%s" fill="%s" fill-rule="evenodd"/>' % (d, FILL)

def vneck_band():
    # A deep V-shaped trim from the collar down the chest.
    th = 11
    tip = (100, 84)
    a = (64, 14)
    left = [(a[0], a[1]), (a[0] + th * 1.2, a[1]), (tip[0], tip[1] - th * 1.5), tip]
    right = [mir(p) for p in left][::-1]
    return [left, right]

def chevron(y_top, depth, thick):
    left = [(0, y_top), (0, y_top + thick), (100, y_top + depth + thick * 1.2), (100, y_top + depth)]
    right = [mir(p) for p in left]
    return [left, right]

def star(cx, cy, R, r):
    return '<polygon points="%s" fill="%s"/>' % (pts(star_poly(cx, cy, R, r)), FILL)

def designs():
    D = []
    ring = collar_ring()
    # 0 plain: only the collar and the cuffs in the second colour
    D.append([ring] + cut(CUFFS))
    # 1 classic stripes
    D.append(cut(vstripes(15, 30)))
    # 2 thin stripes
    D.append(cut(vstripes(6, 14)))
    # 3 hoops
    D.append(cut(hstripes(15, 30, 106)))
    # 4 halves: the wearer's right half (left on screen)
    D.append(cut([rect(0, 0, 100, H)]))
    # 5 quarters
    D.append(cut([rect(0, 0, 100, 100), rect(100, 100, W, H)]))
    # 6 sash from the right shoulder down to the left hip (as seen)
    D.append(cut([band((20, 0), (200, 215), 30)]))
    # 7 chevron across the chest
    D.append(cut(chevron(40, 44, 20)))
    # 8 V-neck band
    D.append(cut(vneck_band()) + [ring])
    # 9 collar and sleeves
    D.append(cut([SLEEVE_L, SLEEVE_R]) + [ring])
    # 10 raglan sleeves that run up to the collar
    rag_l = [(76, 0), (74, 20), (54, 78), CL, OL, (0, 30), (0, 0)]
    D.append(cut([rag_l, [mir(p) for p in rag_l]]))
    # 11 side panels
    D.append(cut([rect(0, 76, 70, H), rect(130, 76, W, H), band(CL, AL, 10), band(CR, AR, 10)]))
    # 12 wide centre band
    D.append(cut([rect(76, 0, 124, H)]))
    # 13 diagonal halves
    D.append(cut([[(200, -10), (210, 210), (-10, 210)]]))
    # 14 checks
    cells = []
    s = 24
    for i in range(-1, 10):
        for j in range(-1, 10):
            if (i + j) % 2 == 0:
                x0 = 100 - s / 2 + (i - 4) * s
                y0 = 2 + j * s
                cells.append(rect(x0, y0, x0 + s, y0 + s))
    D.append(cut(cells))
    # 15 pinstripes
    D.append(cut(vstripes(2.2, 9, 4.5)))
    # 16 a star on the chest
    D.append([star(100, 124, 38, 15.5), ring])
    # 17 a cross
    D.append(cut([rect(87, 0, 113, H), rect(0, 84, W, 110)], body_only=True))
    # 18 chest band
    D.append(cut([rect(0, 72, W, 110)]))
    # 19 shoulder yoke
    D.append(cut([[(0, 0), (W, 0), (W, 50), (100, 64), (0, 50)]]))
    # 20 thin hoops
    D.append(cut(hstripes(5.5, 13, 110)))
    # 21 double sash
    D.append(cut([band((0, 10), (200, 200), 14), band((0, 44), (170, 205), 14)]))
    # 22 thin centre stripe and sleeves
    D.append(cut([rect(94, 0, 106, H), SLEEVE_L, SLEEVE_R]))
    # 23 lower half
    D.append(cut([rect(0, 112, W, H)]))
    # 24 harlequin diamonds
    dia = []
    dw, dh = 32, 40
    for i in range(-1, 9):
        for j in range(-1, 7):
            cx = 100 + (i - 4) * dw
            cy = 20 + j * dh
            dia.append([(cx, cy - dh / 2), (cx + dw / 2, cy), (cx, cy + dh / 2), (cx - dw / 2, cy)])
    D.append(cut(dia))
    # 25 big circle
    D.append(['<circle cx="100" cy="114" r="40" fill="%s"/>' % FILL])
    # 26 fade: hoops that thin out towards the shoulders
    fade = []
    y = HEM_Y + 4
    hgt = 20
    while hgt > 1.2:
        fade.append(rect(0, y - hgt, W, y))
        y -= hgt + 6
        hgt *= 0.72
    D.append(cut(fade))
    return D

def finish():
    """Shading and seams drawn in translucent black on top of everything, so
    they darken both colours alike."""
    cx, cy, rx, ry, _ = COLLAR_OUT
    el = []
    # the inside of the back seen through the neck opening
    el.append('<path d="%s" fill="#000000" fill-opacity="0.42"/>' % oval_path(COLLAR_IN))
    el.append('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="#000000" stroke-opacity="0.28" stroke-width="1.3"/>' % (
        f(cx - rx + 0.6), f(cy), f(rx - 0.6), f(ry - 0.6), f(cx + rx - 0.6), f(cy)))
    # shoulder seams and cuff seams
    for a, b in ((SL, AL), (SR, AR)):
        el.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#000000" stroke-opacity="0.22" stroke-width="1.3"/>' % (f(a[0]), f(a[1]), f(b[0]), f(b[1])))
    for c in CUFFS:
        p, q = c[3], c[2]
        el.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#000000" stroke-opacity="0.2" stroke-width="1.2"/>' % (f(p[0]), f(p[1]), f(q[0]), f(q[1])))
    # a few soft folds
    folds = ['M28,70 Q38,66 46,72', 'M172,70 Q162,66 154,72', 'M62,100 Q70,112 66,128', 'M138,100 Q130,112 134,128']
    for d in folds:
        el.append('<path d="%s" fill="none" stroke="#000000" stroke-opacity="0.06" stroke-width="3" stroke-linecap="round"/>' % d)
    # light falls from the upper left: the far side and the hem sit in shade
    el.append('<polygon points="%s" fill="url(#shade)"/>' % pts(silhouette))
    # hem shadow
    el.append('<path d="M54,183 Q100,188 146,183" fill="none" stroke="#000000" stroke-opacity="0.12" stroke-width="2.4" stroke-linecap="round"/>')
    # outline
    el.append('<polygon points="%s" fill="none" stroke="#000000" stroke-opacity="0.6" stroke-width="2.2" stroke-linejoin="round"/>' % pts(silhouette))
    return el

def build():
    base = svg(W, H, '<polygon points="%s" fill="%s"/>' % (pts(silhouette), FILL), SH_GRAD)
    write_sprite('Spr_fondoCamiseta', [base])
    frames = []
    fin = '\n'.join(finish())
    for d in designs():
        frames.append(svg(W, H, '\n'.join(d) + '\n' + fin, SH_GRAD + SHADE))
    assert len(frames) == 27
    write_sprite('Spr_disenyoCamiseta', frames)

if __name__ == '__main__':
    build()
