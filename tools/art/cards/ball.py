import math
from common import *

def football(cx, cy, r, idp='ball', outline='#111111', ow=None, rot=0.0):
    """A classic black and white ball; returns (defs, elements)."""
    defs = rad(idp + 'g', cx - r * 0.35, cy - r * 0.4, r * 1.5, [(0, '#ffffff'), (0.55, '#f0f0f0'), (1, '#a9a9a9')])
    el = ['<circle cx="%s" cy="%s" r="%s" fill="url(#%sg)"/>' % (f(cx), f(cy), f(r), idp)]
    disc = circle_poly(cx, cy, r * 0.985, 64)
    a0 = -math.pi / 2 + rot
    pr = r * 0.36
    centre = [(cx + pr * math.cos(a0 + 2 * math.pi * i / 5), cy + pr * math.sin(a0 + 2 * math.pi * i / 5)) for i in range(5)]
    dark = '#1c1c1c'
    el.append('<polygon points="%s" fill="%s"/>' % (pts(centre), dark))
    lw = f(max(0.7, r * 0.055))
    for i in range(5):
        a = a0 + 2 * math.pi * i / 5
        # the next ring of patches lies beyond the centre patch's corners,
        # half hidden round the rim
        d = r * 1.02
        ocx, ocy = cx + d * math.cos(a), cy + d * math.sin(a)
        opr = pr * 0.9
        outer = [(ocx + opr * math.cos(a + math.pi + 2 * math.pi * k / 5), ocy + opr * math.sin(a + math.pi + 2 * math.pi * k / 5)) for k in range(5)]
        c = clip(outer, disc)
        if c:
            el.append('<polygon points="%s" fill="%s"/>' % (pts(c), dark))
        vx, vy = centre[i]
        ix, iy = outer[0]
        el.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(vx), f(vy), f(ix), f(iy), dark, lw))
        for k, s_ in ((1, -1), (4, 1)):
            sx, sy = outer[k]
            aa = a + s_ * math.pi / 5
            ex, ey = cx + r * math.cos(aa), cy + r * math.sin(aa)
            if (sx - cx) ** 2 + (sy - cy) ** 2 < (r * 0.97) ** 2:
                el.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                    f(sx), f(sy), f(ex), f(ey), dark, lw))
    ow = ow if ow is not None else max(1.0, r * 0.09)
    el.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (f(cx), f(cy), f(r), outline, f(ow)))
    return defs, el
