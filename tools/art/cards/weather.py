import math
from common import *

S = 50
OUT = '#1b2230'
OW = 2.6

def cloud(circles, body, fill_id, ow=OW):
    """Cloud as a union of discs and a rounded bottom; the outline is drawn
    as a fat dark copy underneath so only the union's edge shows."""
    bx, by, bw, bh, br = body
    el = []
    for cx, cy, r in circles:
        el.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (f(cx), f(cy), f(r), OUT, OUT, f(ow * 2)))
    el.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (rrect_path(bx, by, bw, bh, br), OUT, OUT, f(ow * 2)))
    for cx, cy, r in circles:
        el.append('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>' % (f(cx), f(cy), f(r), fill_id))
    el.append('<path d="%s" fill="url(#%s)"/>' % (rrect_path(bx, by, bw, bh, br), fill_id))
    return el

def drop(x, y, s=1.0):
    d = 'M0,-6 C2,-2.5 4,-0.5 4,2.5 A4,4 0 0 1 -4,2.5 C-4,-0.5 -2,-2.5 0,-6 Z'
    return ['<path d="%s" fill="url(#dr)" stroke="%s" stroke-width="%s" stroke-linejoin="round" transform="translate(%s,%s) rotate(15) scale(%s)"/>' % (d, OUT, f(2.0 / s), f(x), f(y), f(s)),
            '<ellipse cx="0" cy="0" rx="1" ry="1.8" fill="#ffffff" fill-opacity="0.85" transform="translate(%s,%s) rotate(15) translate(-1.6,1.2)"/>' % (f(x), f(y))]

def sun():
    defs = [rad('sd', 21, 20, 16, [(0, '#fffbd0'), (0.5, '#ffe34a'), (1, '#ffb300')]),
            rad('sr', 25, 25, 23, [(0, '#ffcf3a'), (1, '#ff8a00')])]
    el = ['<circle cx="25" cy="25" r="23" fill="#ffd54a" fill-opacity="0.18"/>']
    rays = star_poly(25, 25, 23, 13.5, 8, -math.pi / 2)
    el.append('<polygon points="%s" fill="url(#sr)" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (pts(rays), OUT, f(OW)))
    el.append('<circle cx="25" cy="25" r="12.5" fill="url(#sd)" stroke="%s" stroke-width="%s"/>' % (OUT, f(OW)))
    el.append('<path d="M17.5,22 A8.5,8.5 0 0 1 24,16.5" fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="2.2" stroke-linecap="round"/>')
    return defs, el

def rain():
    defs = [lin('cl', 0, 8, 0, 32, [(0, '#ffffff'), (1, '#c3cedb')]),
            lin('dr', 0, -6, 0, 6, [(0, '#8fd3ff'), (1, '#1d7fe0')], user=True)]
    el = cloud([(15, 21, 7.5), (25, 15, 10), (35, 20, 8)], (7, 18, 36, 13, 6.5), 'cl')
    el.append('<path d="M13,16 A6,6 0 0 1 19,12" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>')
    for x, y in ((15, 39), (26, 43), (37, 39)):
        el += drop(x, y)
    return defs, el

def overcast():
    defs = [lin('cb', 0, 6, 0, 30, [(0, '#9aa4b1'), (1, '#6b7583')]),
            lin('cf', 0, 16, 0, 44, [(0, '#d9dee5'), (1, '#9ea7b3')])]
    el = cloud([(29, 16, 7), (37, 19, 6.5)], (23, 15, 21, 10, 5), 'cb')
    el += cloud([(13, 31, 7.5), (23, 24, 10), (34, 30, 8)], (5, 28, 37, 13, 6.5), 'cf')
    el.append('<path d="M11,27 A6,6 0 0 1 17,22" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="2" stroke-linecap="round"/>')
    return defs, el

def snow():
    lines = []
    cx = cy = 25
    for i in range(6):
        a = -math.pi / 2 + i * math.pi / 3
        ex, ey = cx + 20 * math.cos(a), cy + 20 * math.sin(a)
        lines.append(((cx, cy), (ex, ey)))
        for t, L in ((0.55, 6.5), (0.82, 4)):
            bx, by = cx + 20 * t * math.cos(a), cy + 20 * t * math.sin(a)
            for s in (-1, 1):
                aa = a + s * math.pi / 3.2
                lines.append(((bx, by), (bx + L * math.cos(aa), by + L * math.sin(aa))))
    defs = []
    el = ['<circle cx="25" cy="25" r="22" fill="#bfe8ff" fill-opacity="0.18"/>']
    for w, col in ((6.6, OUT), (3.0, '#e4f6ff')):
        for (x1, y1), (x2, y2) in lines:
            el.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (f(x1), f(y1), f(x2), f(y2), col, f(w)))
        hexa = circle_poly(25, 25, 5.2 if col == OUT else 3.6, 6, -math.pi / 2)
        el.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (pts(hexa), col if col != OUT else OUT, col, f(2.2 if col == OUT else 0.1)))
    el.append('<circle cx="25" cy="25" r="1.6" fill="#7cc8f2"/>')
    return defs, el

def build():
    frames = []
    for fn in (sun, rain, overcast, snow):
        d, e = fn()
        frames.append(svg(S, S, '\n'.join(e), ''.join(d)))
    write_sprite('Spr_tiempoClima', frames)

if __name__ == '__main__':
    build()
