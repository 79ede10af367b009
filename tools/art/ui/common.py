import os as _os
_TOP = _os.path.normpath(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', '..'))

"""Shared helpers for the UI/board/effects SVG art of Cartas FC.
Everything emitted stays inside what nanosvg draws: paths, basic shapes,
groups with transforms, flat fills/strokes and simple gradients."""
import math, os

ASSETS = _os.path.join(_TOP, 'assets')


def fmt(v):
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append(f'{k}="{fmt(v)}"')
    return ' '.join(out)


class Defs:
    """Collects gradients of one SVG file and hands out unique ids."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _id(self):
        self.n += 1
        return f'g{self.n}'

    @staticmethod
    def _stops(stops):
        s = ''
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            s += f'<stop offset="{fmt(off)}" stop-color="{col}" stop-opacity="{fmt(op)}"/>'
        return s

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        i = self._id()
        u = ' gradientUnits="userSpaceOnUse"' if user else ''
        # nanosvg reads bare bounding-box numbers as pixels; percentages it scales
        c = (lambda v: fmt(v)) if user else (lambda v: fmt(v * 100.0) + '%')
        self.items.append(f'<linearGradient id="{i}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" y2="{c(y2)}"{u}>'
                          + self._stops(stops) + '</linearGradient>')
        return f'url(#{i})'

    def rad(self, stops, cx, cy, rx, ry=None, rot=0):
        """Radial gradient in user space (nanosvg mishandles bounding-box radials)."""
        i = self._id()
        ry = rx if ry is None else ry
        t = f'translate({fmt(cx)} {fmt(cy)})' + (f' rotate({fmt(rot)})' if rot else '') + f' scale({fmt(rx)} {fmt(ry)})'
        self.items.append(f'<radialGradient id="{i}" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse" '
                          f'gradientTransform="{t}">' + self._stops(stops) + '</radialGradient>')
        return f'url(#{i})'

    def xml(self):
        return '<defs>' + ''.join(self.items) + '</defs>' if self.items else ''


# ---- primitives -------------------------------------------------------------

def rect(x, y, w, h, r=0, **kw):
    rr = f' rx="{fmt(r)}" ry="{fmt(r)}"' if r else ''
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rr} {attrs(kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {attrs(kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {attrs(kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" {attrs(kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(kw)}/>'


def poly(pts, **kw):
    p = ' '.join(f'{fmt(float(x))},{fmt(float(y))}' for x, y in pts)
    return f'<polygon points="{p}" {attrs(kw)}/>'


def polyline(pts, **kw):
    p = ' '.join(f'{fmt(float(x))},{fmt(float(y))}' for x, y in pts)
    return f'<polyline points="{p}" {attrs(kw)}/>'


def g(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ''
    a = attrs(kw)
    return f'<g{t}{" " + a if a else ""}>' + ''.join(body if isinstance(body, list) else [body]) + '</g>'


def pts_path(pts, close=True):
    s = 'M' + ' L'.join(f'{fmt(float(x))},{fmt(float(y))}' for x, y in pts)
    return s + (' Z' if close else '')


def svg(w, h, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            + defs.xml() + ''.join(body if isinstance(body, list) else [body]) + '</svg>\n')


def write_sprite(name, w, h, frames):
    """frames: list of callables f(defs) -> body (str or list)."""
    d = os.path.join(ASSETS, name)
    os.makedirs(d, exist_ok=True)
    for old in os.listdir(d):
        if old.endswith('.svg'):
            os.remove(os.path.join(d, old))
    for i, f in enumerate(frames):
        defs = Defs()
        body = f(defs)
        with open(os.path.join(d, f'{i}.svg'), 'w') as fh:
            fh.write(svg(w, h, defs, body))


# ---- colour -----------------------------------------------------------------

def hx(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def tohex(rgb):
    return '#' + ''.join(f'{max(0, min(255, int(round(v)))):02x}' for v in rgb)


def shade(c, f):
    """f < 1 darkens towards black, f > 1 lightens towards white."""
    r = hx(c)
    if f <= 1:
        return tohex(tuple(v * f for v in r))
    t = f - 1
    return tohex(tuple(v + (255 - v) * t for v in r))


def mix(a, b, t):
    A, B = hx(a), hx(b)
    return tohex(tuple(A[i] + (B[i] - A[i]) * t for i in range(3)))


# ---- geometry ---------------------------------------------------------------

def polar(cx, cy, r, deg):
    """Maths angle (counterclockwise on screen, y down)."""
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy - r * math.sin(a))


def star_pts(cx, cy, R, r, n=5, rot=90):
    pts = []
    for i in range(2 * n):
        rad = R if i % 2 == 0 else r
        pts.append(polar(cx, cy, rad, rot + i * 180 / n))
    return pts


def reg_poly(cx, cy, r, n, rot=90):
    return [polar(cx, cy, r, rot + i * 360 / n) for i in range(n)]


def wedge_path(cx, cy, r0, r1, a0, a1, steps=None):
    """Annular sector between maths angles a0..a1 (degrees, a1 > a0)."""
    if steps is None:
        steps = max(4, int(abs(a1 - a0) / 3))
    outer = [polar(cx, cy, r1, a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]
    if r0 <= 0:
        return pts_path([(cx, cy)] + outer)
    inner = [polar(cx, cy, r0, a1 - (a1 - a0) * i / steps) for i in range(steps + 1)]
    return pts_path(outer + inner)


def clamp_to_circle(pts, cx, cy, R):
    out = []
    for x, y in pts:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d > R:
            out.append((cx + dx * R / d, cy + dy * R / d))
        else:
            out.append((x, y))
    return out


def densify(pts, n=12):
    out = []
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        for k in range(n):
            t = k / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def rot_pt(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))
