import math
from common import *
from ball import football

W, H = 150, 130

TIERS = [
    # body top/bottom, lid top/bottom, trim (bands, lip, corners) light/dark, edge, rivet, plate rim, gem
    dict(name='wood', body=('#d39a5a', '#8f5a2a'), lid=('#e2ae6e', '#a26a34'), trim=('#8a5a30', '#5a3414'), edge='#3a200a',
         rivet='#c9c2b8', planks=True, straps=False, corners='iron', gem=None, glow=None, spark=0),
    dict(name='reinforced', body=('#b0703a', '#6a3a16'), lid=('#c27f44', '#7a441a'), trim=('#9aa2ab', '#4e555d'), edge='#2a1606',
         rivet='#dfe4ea', planks=True, straps=True, corners='iron', gem=None, glow=None, spark=0),
    dict(name='iron', body=('#6f7882', '#353b43'), lid=('#848d97', '#434a53'), trim=('#4a5058', '#24282e'), edge='#1c2026',
         rivet='#e8edf2', planks=False, straps=True, corners='iron', gem=None, glow=None, spark=0, plates=True),
    dict(name='bronze', body=('#e6a060', '#8a4a14'), lid=('#f4b676', '#a05a1c'), trim=('#b86a2a', '#5e2e08'), edge='#2e1503',
         rivet='#ffd29a', planks=False, straps=True, corners='metal', gem=('#3fc7a0', '#b8ffe8', '#0e5e48'), glow=None, spark=0, plates=True),
    dict(name='silver', body=('#f2f5f8', '#8e99a6'), lid=('#ffffff', '#a3adb9'), trim=('#7d8a99', '#3f4a57'), edge='#232a33',
         rivet='#ffffff', planks=False, straps=True, corners='metal', gem=('#3a7ff0', '#b8d4ff', '#0b2f78'), glow=('#bcd6ff', 0.45), spark=2, plates=True),
    dict(name='gold', body=('#ffe07a', '#b47a08'), lid=('#fff0a8', '#c98f14'), trim=('#b8860b', '#6b4700'), edge='#3a2500',
         rivet='#fff6c8', planks=False, straps=True, corners='metal', gem=('#e0202e', '#ffa0a6', '#6a000a'), glow=('#ffd84a', 0.55), spark=4, plates=True),
    dict(name='royal', body=('#9a4fd0', '#3c0c62'), lid=('#b46ae6', '#4f1780'), trim=('#ffd24a', '#a36f00'), edge='#1e0433',
         rivet='#fff3c0', planks=False, straps=True, corners='metal', gem=('#d8f4ff', '#ffffff', '#5b8fc0'), glow=('#e2a8ff', 0.7), spark=8, plates=True, crown=True),
]

BODY = (13, 56, 124, 60)     # x, y, w, h
LID = (11, 14, 128, 42)
PLATE = (31, 51, 88, 28)
STRAPS = (17, 123)
STRAP_W = 10

def lid_path():
    x, y, w, h = LID
    return 'M%s,%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s Z' % (
        f(x), f(y + h), f(y + 18), f(x), f(y), f(x + 26), f(y), f(x + w - 26), f(x + w), f(y), f(x + w), f(y + 18), f(y + h))

def quad(p0, p1, p2, n=10):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]) for t in (i / n for i in range(n + 1))]

def lid_poly():
    x, y, w, h = LID
    return ([(x, y + h)] + quad((x, y + 18), (x, y), (x + 26, y)) + quad((x + w - 26, y), (x + w, y), (x + w, y + 18)) + [(x + w, y + h)])

def body_poly():
    x, y, w, h = BODY
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]

def on_chest(poly):
    """Cuts a trim shape to the chest's outline so nothing sticks out."""
    out = []
    for piece in (lid_poly(), body_poly()):
        c = clip(poly, piece)
        if c:
            out.append(c)
    return out

def silhouette_path():
    x, y, w, h = BODY
    lx, ly, lw, lh = LID
    return ('M%s,%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s H%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s Z' % (
        f(lx), f(ly + lh), f(ly + 18), f(lx), f(ly), f(lx + 26), f(ly), f(lx + lw - 26), f(lx + lw), f(ly), f(lx + lw), f(ly + 18), f(ly + lh + 2),
        f(x + w), f(y + h - 5), f(x + w), f(y + h), f(x + w - 5), f(y + h), f(x + 5), f(x), f(y + h), f(x), f(y + h - 5), f(ly + lh + 2)))

def gem_el(cx, cy, r, g):
    body, light, dark = g
    top, bot, left, right = (cx, cy - r * 1.2), (cx, cy + r * 1.2), (cx - r, cy), (cx + r, cy)
    return ['<polygon points="%s" fill="%s" stroke="#000000" stroke-opacity="0.65" stroke-width="1" stroke-linejoin="round"/>' % (pts([top, right, bot, left]), body),
            '<polygon points="%s" fill="%s"/>' % (pts([top, (cx, cy), left]), light),
            '<polygon points="%s" fill="%s" fill-opacity="0.85"/>' % (pts([bot, (cx, cy), right]), dark),
            '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (f(cx - r * 0.35), f(cy - r * 0.5), f(r * 0.22))]

def round_gem(cx, cy, r, g):
    body, light, dark = g
    return ['<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#000000" stroke-opacity="0.6" stroke-width="1"/>' % (f(cx), f(cy), f(r), body),
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx - r * 0.25), f(cy - r * 0.25), f(r * 0.55), light),
            '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (f(cx - r * 0.35), f(cy - r * 0.4), f(r * 0.22))]

def sparkle(cx, cy, r):
    return ['<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.3"/>' % (f(cx), f(cy), f(r * 0.6)),
            '<polygon points="%s" fill="#ffffff"/>' % pts(star_poly(cx, cy, r, r * 0.2, 4))]

def rivet(cx, cy, t, r=1.8):
    return ['<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="0.7"/>' % (f(cx), f(cy), f(r), t['rivet'], t['edge']),
            '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.8"/>' % (f(cx - r * 0.35), f(cy - r * 0.35), f(r * 0.35))]

def crown(cx, cy, t):
    pts_ = [(cx - 11, cy + 5), (cx - 12, cy - 5), (cx - 6, cy), (cx, cy - 8), (cx + 6, cy), (cx + 12, cy - 5), (cx + 11, cy + 5)]
    el = ['<polygon points="%s" fill="url(#tr)" stroke="%s" stroke-width="1" stroke-linejoin="round"/>' % (pts(pts_), t['edge'])]
    for x, y in ((cx - 12, cy - 5), (cx, cy - 8), (cx + 12, cy - 5)):
        el.append('<circle cx="%s" cy="%s" r="1.8" fill="#ffffff" stroke="%s" stroke-width="0.6"/>' % (f(x), f(y), t['edge']))
    return el

def chest(ti, pressed):
    t = TIERS[ti]
    defs = [
        lin('bd', 0, BODY[1], 0, BODY[1] + BODY[3], [(0, t['body'][0]), (1, t['body'][1])]),
        lin('ld', 0, LID[1], 0, LID[1] + LID[3], [(0, t['lid'][0]), (1, t['lid'][1])]),
        lin('tr', 0, 0, 150, 130, [(0, t['trim'][0]), (0.35, mix(t['trim'][0], '#ffffff', 0.45)), (0.55, t['trim'][0]), (1, t['trim'][1])]),
        lin('sd', 0, 0, 150, 0, [(0, '#000000', 0.28), (0.18, '#000000', 0), (0.82, '#000000', 0), (1, '#000000', 0.32)]),
        lin('gn', 0, 0, 150, 130, [(0, '#ffffff', 0), (0.36, '#ffffff', 0), (0.44, '#ffffff', 0.38), (0.5, '#ffffff', 0.05), (0.56, '#ffffff', 0.22), (0.62, '#ffffff', 0), (1, '#ffffff', 0)]),
        lin('pl', 0, PLATE[1], 0, PLATE[1] + PLATE[3], [(0, '#1a120c', 0.92), (1, '#2e2218', 0.92)]),
    ]
    el = []
    # halo for the precious chests
    if t['glow']:
        col, op = t['glow']
        defs.append(rad('gl', 75, 62, 74, [(0, col, op), (0.55, col, op * 0.45), (1, col, 0)]))
        el.append('<ellipse cx="75" cy="62" rx="74" ry="64" fill="url(#gl)"/>')
    el.append('<ellipse cx="75" cy="121" rx="62" ry="6.5" fill="#000000" fill-opacity="%s"/>' % ('0.28' if pressed else '0.38'))
    g = []
    bx, by, bw, bh = BODY
    # body and lid
    g.append('<path d="%s" fill="url(#bd)" stroke="%s" stroke-width="1.6"/>' % (rrect_path(bx, by, bw, bh, 5), t['edge']))
    g.append('<path d="%s" fill="url(#ld)" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (lid_path(), t['edge']))
    # lid highlight
    g.append('<path d="M18,32 Q18,19 38,19 H112" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2.4" stroke-linecap="round"/>')
    if t['planks']:
        for y in (77, 97):
            g.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-opacity="0.55" stroke-width="1.4"/>' % (f(bx + 1), f(y), f(bx + bw - 1), f(y), t['edge']))
        for y in (28, 41):
            g.append('<line x1="12" y1="%s" x2="138" y2="%s" stroke="%s" stroke-opacity="0.45" stroke-width="1.3"/>' % (f(y), f(y), t['edge']))
        # a few grain knots
        for x, y in ((52, 88), (104, 107), (88, 34), (44, 22)):
            g.append('<ellipse cx="%s" cy="%s" rx="4" ry="1.6" fill="none" stroke="%s" stroke-opacity="0.35" stroke-width="0.9"/>' % (f(x), f(y), t['edge']))
    if t.get('plates'):
        # riveted panels on the front
        for x0, x1 in ((bx + 4, 60), (90, bx + bw - 4)):
            g.append('<path d="%s" fill="#ffffff" fill-opacity="0.07" stroke="%s" stroke-opacity="0.4" stroke-width="1"/>' % (rrect_path(x0, 84, x1 - x0, 27, 3), t['edge']))
    if not t['planks']:
        # metal catches a diagonal glint
        for d in (rrect_path(bx, by, bw, bh, 5), lid_path()):
            g.append('<path d="%s" fill="url(#gn)"/>' % d)
    # side shading
    g.append('<path d="%s" fill="url(#sd)"/>' % rrect_path(bx, by, bw, bh, 5))
    g.append('<path d="%s" fill="url(#sd)"/>' % lid_path())
    # lip where the lid closes
    g.append('<path d="%s" fill="url(#tr)" stroke="%s" stroke-width="1.2"/>' % (rrect_path(9, 51, 132, 9, 3), t['edge']))
    # straps
    if t['straps']:
        for sx in STRAPS:
            for c in on_chest([(sx, 0), (sx + STRAP_W, 0), (sx + STRAP_W, 130), (sx, 130)]):
                g.append('<polygon points="%s" fill="url(#tr)" stroke="%s" stroke-width="1.1" stroke-linejoin="round"/>' % (pts(c), t['edge']))
            for y in (21, 44, 70, 90, 109):
                g += rivet(sx + STRAP_W / 2, y, t)
    # corner guards
    for sx in (1, -1):
        x = bx if sx > 0 else bx + bw
        bottom = [(x, by + bh - 16), (x, by + bh), (x + sx * 16, by + bh), (x + sx * 16, by + bh - 4), (x + sx * 4, by + bh - 4), (x + sx * 4, by + bh - 16)]
        g.append('<polygon points="%s" fill="url(#tr)" stroke="%s" stroke-width="1" stroke-linejoin="round"/>' % (pts(bottom), t['edge']))
        lx = LID[0] if sx > 0 else LID[0] + LID[2]
        cap = clip([(lx - sx * 2, 40), (lx - sx * 2, 10), (lx + sx * 28, 10)], lid_poly())
        g.append('<polygon points="%s" fill="url(#tr)" stroke="%s" stroke-width="1" stroke-linejoin="round"/>' % (pts(cap), t['edge']))
    # the emblem: a ball in a metal roundel on the lid
    g.append('<circle cx="75" cy="31" r="15" fill="url(#tr)" stroke="%s" stroke-width="1.2"/>' % t['edge'])
    bd, be = football(75, 31, 11, 'eb', outline=t['edge'], ow=1.1)
    defs.append(bd)
    g += be
    # price plate
    px, py, pw, ph = PLATE
    g.append('<path d="%s" fill="url(#tr)" stroke="%s" stroke-width="1.2"/>' % (rrect_path(px - 2.5, py - 2.5, pw + 5, ph + 5, 8), t['edge']))
    g.append('<path d="%s" fill="url(#pl)"/>' % rrect_path(px, py, pw, ph, 6))
    g.append('<path d="M%s,%s H%s" stroke="#ffffff" stroke-opacity="0.18" stroke-width="1"/>' % (f(px + 6), f(py + ph - 1.2), f(px + pw - 6)))
    # hasp and keyhole under the plate
    g.append('<path d="%s" fill="url(#tr)" stroke="%s" stroke-width="1.1"/>' % (rrect_path(67, 82, 16, 20, 4), t['edge']))
    g.append('<circle cx="75" cy="89.5" r="2.6" fill="%s"/>' % t['edge'])
    g.append('<polygon points="73.6,90 76.4,90 77.3,97 72.7,97" fill="%s"/>' % t['edge'])
    if t['gem']:
        for x, y in ((22, 56), (128, 56)):
            g += round_gem(x, y, 4.2, t['gem'])
        g += gem_el(75, 107, 4.5, t['gem'])
        if ti >= 5:
            for x, y in ((53, 31), (97, 31)):
                g += gem_el(x, y, 3.6, t['gem'])
        if ti >= 6:
            for x, y in ((22, 97), (128, 97), (22, 30), (128, 30)):
                g += gem_el(x, y, 3.8, t['gem'])
    if t.get('crown'):
        g += crown(75, 11, t)
    if t['spark']:
        spots = [(10, 20), (140, 48), (30, 8), (124, 112), (8, 100), (145, 14), (58, 6), (100, 124)]
        sizes = [6, 5, 4.5, 5.5, 4, 6, 4, 4.5]
        for (x, y), r in list(zip(spots, sizes))[:t['spark']]:
            g += sparkle(x, y, r)
    if pressed:
        g.append('<path d="%s" fill="#000000" fill-opacity="0.25"/>' % silhouette_path())
        el.append('<g transform="translate(0,2)">\n%s\n</g>' % '\n'.join(g))
    else:
        el += g
    return svg(W, H, '\n'.join(el), ''.join(defs))

def build():
    for i in range(7):
        write_sprite('Spr_cofre%d' % (i + 1), [chest(i, False), chest(i, True)])

if __name__ == '__main__':
    build()
