"""Reusable pictures: ball, coin, star, trophy, buttons, panels, letters."""
from common import *

GOLD = [(0, '#fff3b0'), (0.45, '#f7c948'), (1, '#b7791f')]
SILVER = [(0, '#ffffff'), (0.45, '#cfd8dc'), (1, '#78909c')]
BRONZE = [(0, '#ffd2a6'), (0.45, '#cd7f32'), (1, '#7a4419')]


# ---- football ---------------------------------------------------------------

def ball(d, cx, cy, r, rot=0.0, outline=True, shade_it=True):
    b = []
    base = d.rad([(0, '#ffffff'), (0.55, '#f1f3f4'), (1, '#b9c1c6')], cx - r * 0.25, cy - r * 0.3, r * 1.4)
    b.append(circle(cx, cy, r, fill=base))
    ink = '#1c2126'
    seam = '#59636b'
    p = 0.40 * r
    cen = reg_poly(cx, cy, p, 5, rot + 90)
    sw = max(0.8, r * 0.035)
    for i in range(5):
        th = rot + 90 + 72 * i
        outer_c = polar(cx, cy, 0.99 * r, th)
        op = reg_poly(outer_c[0], outer_c[1], 0.36 * r, 5, th + 180)
        tip = op[0]
        b.append(line(*cen[i], *tip, stroke=seam, stroke_width=sw, stroke_linecap='round'))
        clipped = clamp_to_circle(densify(op, 10), cx, cy, r * 0.985)
        b.append(path(pts_path(clipped), fill=ink))
    for i in range(5):
        # hexagon edges joining neighbouring rim patches
        ta, tb = rot + 90 + 72 * i, rot + 90 + 72 * (i + 1)
        pa = reg_poly(*polar(cx, cy, 0.99 * r, ta), 0.36 * r, 5, ta + 180)[4]
        pb = reg_poly(*polar(cx, cy, 0.99 * r, tb), 0.36 * r, 5, tb + 180)[1]
        seg = clamp_to_circle([pa, pb], cx, cy, r * 0.98)
        b.append(line(*seg[0], *seg[1], stroke=seam, stroke_width=sw, stroke_linecap='round'))
    b.append(path(pts_path(cen), fill=ink))
    if shade_it:
        sh = d.rad([(0, '#000000', 0), (0.6, '#000000', 0.04), (1, '#000000', 0.42)], cx - r * 0.2, cy - r * 0.25,
                   r * 1.25)
        b.append(circle(cx, cy, r, fill=sh))
        b.append(ellipse(cx - r * 0.35, cy - r * 0.42, r * 0.28, r * 0.16, fill='#ffffff', fill_opacity=0.55,
                         transform=f'rotate(-35 {fmt(cx - r * 0.35)} {fmt(cy - r * 0.42)})'))
    if outline:
        b.append(circle(cx, cy, r, fill='none', stroke='#0e1114', stroke_width=max(1.2, r * 0.06)))
    return ''.join(b)


# ---- letters (centre-line strokes, drawn thick) ----------------------------

def glyph_paths(ch, x, y, w, h):
    """Centre-line path(s) of a bold letter in the box (x,y,w,h)."""
    cx, cy = x + w / 2, y + h / 2
    if ch == 'C':
        pts = [(cx + w / 2 * math.cos(math.radians(a)), cy - h / 2 * math.sin(math.radians(a)))
               for a in range(48, 313, 6)]
        return [pts_path(pts, close=False)]
    if ch == 'O':
        pts = [(cx + w / 2 * math.cos(math.radians(a)), cy - h / 2 * math.sin(math.radians(a)))
               for a in range(0, 360, 6)]
        return [pts_path(pts, close=True)]
    if ch == 'G':
        pts = [(cx + w / 2 * math.cos(math.radians(a)), cy - h / 2 * math.sin(math.radians(a)))
               for a in range(45, 350, 6)]
        end = (cx + w / 2, cy + h * 0.06)
        pts.append(end)
        d1 = pts_path(pts, close=False)
        d2 = pts_path([(cx + w / 2, cy + h * 0.06), (cx + w * 0.05, cy + h * 0.06)], close=False)
        return [d1, d2]
    if ch == 'F':
        return [pts_path([(x, y + h), (x, y), (x + w, y)], close=False),
                pts_path([(x, cy - h * 0.02), (x + w * 0.8, cy - h * 0.02)], close=False)]
    if ch == 'L':
        return [pts_path([(x, y), (x, y + h), (x + w, y + h)], close=False)]
    if ch == 'V':
        return [pts_path([(x, y), (cx, y + h), (x + w, y)], close=False)]
    if ch == 'S':
        def P(u, v):
            return f'{fmt(cx + u * w / 2)},{fmt(cy + v * h / 2)}'
        return [f'M{P(0.78, -0.62)} C{P(0.45, -1.05)} {P(-0.85, -1.02)} {P(-0.78, -0.42)} '
                f'C{P(-0.7, 0.08)} {P(0.8, -0.1)} {P(0.8, 0.45)} C{P(0.8, 1.05)} {P(-0.5, 1.1)} {P(-0.82, 0.62)}']
    if ch == '!':
        return [pts_path([(cx, y), (cx, y + h * 0.62)], close=False)]
    raise ValueError(ch)


def word(d, text, boxes, sw, fill_stops, outline='#1a1000', ow=None, shadow=True, highlight=True, grad_box=None):
    """Bold letters: soft shadow, dark outline, gradient body, thin shine."""
    ow = ow if ow is not None else sw * 0.35
    ds = []
    for ch, bx in zip(text, boxes):
        ds += glyph_paths(ch, *bx)
    b = []
    if grad_box:
        x1, y1, x2, y2 = grad_box
        fill = d.lin(fill_stops, x1, y1, x2, y2, user=True)
    else:
        ys = [bx[1] for bx in boxes]
        ye = [bx[1] + bx[3] for bx in boxes]
        fill = d.lin(fill_stops, 0, min(ys) - sw / 2, 0, max(ye) + sw / 2, user=True)
    common = dict(fill='none', stroke_linejoin='round', stroke_linecap='round')
    if shadow:
        for p in ds:
            b.append(path(p, stroke='#000000', stroke_opacity=0.4, stroke_width=sw + 2 * ow,
                          transform=f'translate({fmt(sw * 0.18)} {fmt(sw * 0.28)})', **common))
    for p in ds:
        b.append(path(p, stroke=outline, stroke_width=sw + 2 * ow, **common))
    for p in ds:
        b.append(path(p, stroke=fill, stroke_width=sw, **common))
    if highlight:
        for p in ds:
            b.append(path(p, stroke='#ffffff', stroke_opacity=0.35, stroke_width=sw * 0.22,
                          transform=f'translate({fmt(-sw * 0.12)} {fmt(-sw * 0.16)})', **common))
    return ''.join(b)


def dollar(d, cx, cy, h, sw, color='#7a4a00', light=None):
    b = []
    S = glyph_paths('S', cx - h * 0.32, cy - h * 0.4, h * 0.64, h * 0.8)[0]
    bar = pts_path([(cx, cy - h * 0.56), (cx, cy + h * 0.56)], close=False)
    if light:
        for p in (S, bar):
            b.append(path(p, fill='none', stroke=light, stroke_width=sw, stroke_linecap='round',
                          stroke_linejoin='round', transform='translate(0 1.2)'))
    for p in (S, bar):
        b.append(path(p, fill='none', stroke=color, stroke_width=sw, stroke_linecap='round', stroke_linejoin='round'))
    return ''.join(b)


# ---- coin -------------------------------------------------------------------

def coin(d, cx, cy, r, mark='$'):
    b = []
    b.append(ellipse(cx, cy + r * 0.12, r, r, fill='#8a5a0a'))
    b.append(circle(cx, cy, r, fill=d.lin([(0, '#fff1a8'), (0.5, '#f4c430'), (1, '#c68a12')], 0, 0, 1, 1)))
    b.append(circle(cx, cy, r * 0.78, fill=d.lin([(0, '#d9a21b'), (1, '#ffe27a')], 0, 0, 1, 1)))
    b.append(circle(cx, cy, r * 0.78, fill='none', stroke='#a8730c', stroke_width=max(1, r * 0.07)))
    if mark == '$':
        b.append(dollar(d, cx, cy, r * 1.0, r * 0.2, color='#8a5a06', light='#fff2b8'))
    elif mark == 'star':
        b.append(poly(star_pts(cx, cy, r * 0.5, r * 0.22), fill='#b07a0c'))
    b.append(circle(cx, cy, r, fill='none', stroke='#6b4305', stroke_width=max(1, r * 0.08)))
    b.append(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.14, fill='#ffffff', fill_opacity=0.55,
                     transform=f'rotate(-30 {fmt(cx - r * 0.35)} {fmt(cy - r * 0.45)})'))
    return ''.join(b)


# ---- star -------------------------------------------------------------------

def faceted_star(cx, cy, R, r, light='#ffe680', dark='#e0a000', edge='#7a4a00', ew=None, rot=90):
    pts = star_pts(cx, cy, R, r, 5, rot)
    b = []
    ew = ew if ew is not None else R * 0.07
    b.append(path(pts_path(pts), fill=edge, stroke=edge, stroke_width=ew * 2, stroke_linejoin='round'))
    for i in range(0, 10, 2):
        tip = pts[i]
        left = pts[(i - 1) % 10]
        right = pts[(i + 1) % 10]
        b.append(poly([(cx, cy), left, tip], fill=light))
        b.append(poly([(cx, cy), tip, right], fill=dark))
    return ''.join(b)


def empty_star(cx, cy, R, r, rot=90):
    pts = star_pts(cx, cy, R, r, 5, rot)
    return (path(pts_path(pts), fill='#000000', fill_opacity=0.35, stroke='#0b0f12', stroke_width=R * 0.2,
                 stroke_linejoin='round')
            + path(pts_path(pts), fill='#2a3540', fill_opacity=0.8, stroke='#8d9aa5', stroke_width=R * 0.08,
                   stroke_linejoin='round'))


# ---- trophy -----------------------------------------------------------------

def trophy(d, cx, top, s, metal, cracked=False):
    """Cup about 100*s wide, 130*s tall, bowl top at `top`."""
    light, mid, dark = metal
    X = lambda u: cx + u * s
    Y = lambda v: top + v * s
    body = d.lin([(0, light), (0.45, mid), (1, dark)], 0, 0, 1, 0)
    b = []
    # handles
    for sgn in (-1, 1):
        hp = (f'M{fmt(X(sgn * 30))},{fmt(Y(10))} C{fmt(X(sgn * 62))},{fmt(Y(6))} {fmt(X(sgn * 64))},{fmt(Y(48))} '
              f'{fmt(X(sgn * 22))},{fmt(Y(62))}')
        b.append(path(hp, fill='none', stroke='#2a1a05', stroke_width=13 * s, stroke_linecap='round'))
        b.append(path(hp, fill='none', stroke=mid, stroke_width=8 * s, stroke_linecap='round'))
        b.append(path(hp, fill='none', stroke=light, stroke_width=2.5 * s, stroke_linecap='round',
                      stroke_opacity=0.8))
    bowl = (f'M{fmt(X(-40))},{fmt(Y(0))} L{fmt(X(40))},{fmt(Y(0))} C{fmt(X(40))},{fmt(Y(48))} {fmt(X(22))},{fmt(Y(70))} '
            f'{fmt(X(6))},{fmt(Y(76))} L{fmt(X(6))},{fmt(Y(94))} L{fmt(X(-6))},{fmt(Y(94))} L{fmt(X(-6))},{fmt(Y(76))} '
            f'C{fmt(X(-22))},{fmt(Y(70))} {fmt(X(-40))},{fmt(Y(48))} {fmt(X(-40))},{fmt(Y(0))} Z')
    b.append(path(bowl, fill=body, stroke='#2a1a05', stroke_width=3 * s, stroke_linejoin='round'))
    # rim
    b.append(ellipse(X(0), Y(0), 40 * s, 7 * s, fill=d.lin([(0, dark), (1, light)], 0, 0, 0, 1), stroke='#2a1a05',
                     stroke_width=2.5 * s))
    b.append(ellipse(X(0), Y(0.5), 33 * s, 4 * s, fill=dark, fill_opacity=0.7))
    # shine
    b.append(path(f'M{fmt(X(-28))},{fmt(Y(10))} C{fmt(X(-28))},{fmt(Y(40))} {fmt(X(-18))},{fmt(Y(56))} {fmt(X(-8))},{fmt(Y(64))}',
                  fill='none', stroke='#ffffff', stroke_opacity=0.6, stroke_width=5 * s, stroke_linecap='round'))
    # star emblem
    b.append(poly(star_pts(X(4), Y(32), 13 * s, 5.5 * s), fill=dark, stroke=light, stroke_width=1.5 * s,
                  stroke_linejoin='round'))
    # knot, stem and base
    b.append(rect(X(-14), Y(92), 28 * s, 8 * s, 3 * s, fill=body, stroke='#2a1a05', stroke_width=2.5 * s))
    b.append(path(f'M{fmt(X(-26))},{fmt(Y(112))} L{fmt(X(-18))},{fmt(Y(100))} L{fmt(X(18))},{fmt(Y(100))} L{fmt(X(26))},{fmt(Y(112))} Z',
                  fill=body, stroke='#2a1a05', stroke_width=2.5 * s, stroke_linejoin='round'))
    b.append(rect(X(-34), Y(112), 68 * s, 16 * s, 3 * s, fill=d.lin([(0, '#5a3b1a'), (1, '#2e1c0b')], 0, 0, 0, 1),
                  stroke='#1a0f04', stroke_width=2.5 * s))
    b.append(rect(X(-20), Y(116), 40 * s, 8 * s, 1.5 * s, fill=mid, stroke=dark, stroke_width=1 * s))
    if cracked:
        crack = [(X(-10), Y(2)), (X(-2), Y(16)), (X(-12), Y(28)), (X(0), Y(42)), (X(-6), Y(54)), (X(4), Y(68))]
        b.append(polyline(crack, fill='none', stroke='#1a0e04', stroke_width=3.2 * s, stroke_linejoin='round'))
        b.append(polyline([(x + 1.5 * s, y) for x, y in crack], fill='none', stroke=light, stroke_opacity=0.5,
                          stroke_width=1 * s, stroke_linejoin='round'))
        b.append(polyline([(X(0), Y(42)), (X(14), Y(48)), (X(20), Y(44))], fill='none', stroke='#1a0e04',
                          stroke_width=2.4 * s, stroke_linejoin='round'))
        # a chipped notch out of the rim
        b.append(poly([(X(22), Y(-6)), (X(34), Y(-6)), (X(30), Y(8)), (X(25), Y(4))], fill='#1b2a22'))
    return ''.join(b)


# ---- buttons ----------------------------------------------------------------

def rect_button(d, w, h, color, pressed, r=18, m=3, rim='#ffffff'):
    """Bevelled rounded button. Returns (body, dy): draw the face content translated by dy."""
    dy = 2 if pressed else 0
    col = shade(color, 0.78) if pressed else color
    fh = h - 2 * m - 6  # face height, identical in both frames
    fy = m + dy
    b = []
    if not pressed:
        b.append(rect(m - 1, m + 3, w - 2 * m + 2, h - 2 * m - 2, r + 1, fill='#000000', fill_opacity=0.38))
    # lip (the button's side seen below the face)
    b.append(rect(m, fy + 3, w - 2 * m, fh + 3 - dy + (0 if pressed else 1), r, fill=shade(col, 0.5),
                  stroke='#0b0f14', stroke_width=1.5))
    face = d.lin([(0, shade(col, 1.35)), (0.5, col), (1, shade(col, 0.75))], 0, 0, 0, 1)
    b.append(rect(m, fy, w - 2 * m, fh, r, fill=face, stroke='#0b0f14', stroke_width=1.5))
    b.append(rect(m + 2.5, fy + 2.5, w - 2 * m - 5, fh - 5, r - 2.5, fill='none', stroke=rim,
                  stroke_opacity=0.45 if not pressed else 0.3, stroke_width=1.5))
    gloss = d.lin([(0, '#ffffff', 0.42 if not pressed else 0.25), (1, '#ffffff', 0.04)], 0, 0, 0, 1)
    b.append(rect(m + 6, fy + 4, w - 2 * m - 12, fh * 0.42, max(2, r - 6), fill=gloss))
    return ''.join(b), dy


def round_button(d, size, color, pressed, m=3):
    dy = 2 if pressed else 0
    col = shade(color, 0.78) if pressed else color
    R = (size - 2 * m - 4) / 2
    cx = size / 2
    cy = m + R + dy
    b = []
    if not pressed:
        b.append(circle(cx, m + R + 4, R + 1, fill='#000000', fill_opacity=0.38))
    b.append(circle(cx, cy + 3 - dy * 0.5, R, fill=shade(col, 0.5), stroke='#0b0f14', stroke_width=1.5))
    face = d.lin([(0, shade(col, 1.35)), (0.55, col), (1, shade(col, 0.72))], 0, 0, 0, 1)
    b.append(circle(cx, cy, R, fill=face, stroke='#0b0f14', stroke_width=1.5))
    b.append(circle(cx, cy, R - 2.5, fill='none', stroke='#ffffff', stroke_opacity=0.45 if not pressed else 0.3,
                    stroke_width=1.5))
    gloss = d.lin([(0, '#ffffff', 0.45 if not pressed else 0.25), (1, '#ffffff', 0.0)], 0, 0, 0, 1)
    b.append(ellipse(cx, cy - R * 0.45, R * 0.72, R * 0.42, fill=gloss))
    return ''.join(b), dy, (cx, cy, R)


# ---- panels -----------------------------------------------------------------

SLATE_TOP = '#24323f'
SLATE_BOT = '#121b24'


def slate_panel(d, x, y, w, h, r=18, alpha=0.88, border='#dce6ee', border_op=0.6, shadow=True):
    b = []
    if shadow:
        b.append(rect(x + 2, y + 5, w, h, r, fill='#000000', fill_opacity=0.35))
    fill = d.lin([(0, SLATE_TOP, alpha), (1, SLATE_BOT, alpha)], 0, 0, 0, 1)
    b.append(rect(x, y, w, h, r, fill=fill))
    b.append(rect(x + 1, y + 1, w - 2, h - 2, r - 1, fill='none', stroke='#000000', stroke_opacity=0.55,
                  stroke_width=2))
    b.append(rect(x + 3, y + 3, w - 6, h - 6, r - 3, fill='none', stroke=border, stroke_opacity=border_op,
                  stroke_width=1.5))
    hl = d.lin([(0, '#ffffff', 0.10), (1, '#ffffff', 0)], 0, 0, 0, 1)
    b.append(rect(x + 5, y + 5, w - 10, min(40, h * 0.3), max(2, r - 5), fill=hl))
    return ''.join(b)
