import math
from common import *
from ball import football

CW, CH = 120, 240

POS = [  # goalkeeper, defender, midfielder, forward
    dict(top='#ffd466', mid='#f0a81c', bot='#a86200', panel_c='#fff0c4', panel_e='#f4bc4a'),
    dict(top='#7fb2ff', mid='#2f6fe0', bot='#163a8c', panel_c='#dce9ff', panel_e='#79a4ee'),
    dict(top='#8be08f', mid='#2fa748', bot='#14602a', panel_c='#dcf7da', panel_e='#78c980'),
    dict(top='#ff8a7a', mid='#dc3a2e', bot='#86160f', panel_c='#ffdcd4', panel_e='#ee8474'),
]

def half(body_w, body_h, s):
    """Wraps full-size card art for the lineup-size sprite."""
    return s

def glyph(p, cx, cy, ink):
    """Small position sign beside the level medallion, so a card's role is
    clear without relying on its colour alone."""
    w = 'fill="#ffffff" fill-opacity="0.92" stroke="%s" stroke-width="1.1" stroke-linejoin="round"' % ink
    g = []
    if p == 0:   # goalkeeper: a glove
        g.append('<path d="M-5,7 V-1 Q-5,-3 -3.5,-3 V-7 Q-3.5,-8.4 -2.3,-8.4 Q-1.1,-8.4 -1.1,-7 V-3.4 V-8.2 Q-1.1,-9.6 0.1,-9.6 Q1.3,-9.6 1.3,-8.2 V-3.4 V-7.6 Q1.3,-9 2.5,-9 Q3.7,-9 3.7,-7.6 V-3 V-5.6 Q3.7,-7 4.9,-7 Q6.1,-7 6.1,-5.6 V2 Q6.1,7 1,7 Z" %s/>' % w)
        g.append('<path d="M-5,0.5 Q-8.5,-1 -8.2,-3.4 Q-7.6,-5 -5.6,-3.6" fill="#ffffff" fill-opacity="0.92" stroke="%s" stroke-width="1.1" stroke-linejoin="round"/>' % ink)
        g.append('<rect x="-5.6" y="5.2" width="12.2" height="3.4" rx="1" fill="%s"/>' % ink)
    elif p == 1:  # defender: a shield
        g.append('<path d="M0,-8.5 L7,-6 V0 Q7,6 0,9 Q-7,6 -7,0 V-6 Z" %s/>' % w)
        g.append('<path d="M0,-5.6 V6" stroke="%s" stroke-width="1.1" stroke-opacity="0.7"/>' % ink)
    elif p == 2:  # midfielder: passes both ways
        g.append('<path d="M-8,-3 L-3,-7.5 V-5 H7.5 V-1 H-3 V1.5 Z" %s/>' % w)
        g.append('<path d="M8,3 L3,-1.5 V1 H-7.5 V5 H3 V7.5 Z" %s/>' % w)
    else:         # forward: the goal with the ball in the net
        g.append('<path d="M-8.5,7 V-5.5 H8.5 V7" fill="none" stroke="%s" stroke-width="3.6" stroke-linejoin="round"/>' % ink)
        g.append('<path d="M-8.5,7 V-5.5 H8.5 V7" fill="none" stroke="#ffffff" stroke-opacity="0.92" stroke-width="1.8" stroke-linejoin="round"/>')
        for x in (-4, 0, 4):
            g.append('<line x1="%s" y1="-4.5" x2="%s" y2="7" stroke="#ffffff" stroke-opacity="0.55" stroke-width="0.7"/>' % (x, x))
        for y in (-1, 3):
            g.append('<line x1="-7.5" y1="%s" x2="7.5" y2="%s" stroke="#ffffff" stroke-opacity="0.55" stroke-width="0.7"/>' % (y, y))
        g.append('<circle cx="2.5" cy="3.6" r="2.8" fill="#ffffff" stroke="%s" stroke-width="1"/>' % ink)
    return '<g transform="translate(%s,%s)">%s</g>' % (f(cx), f(cy), ''.join(g))

def background(p):
    c = POS[p]
    defs = [
        lin('bg', 0, 0, 0, CH, [(0, c['top']), (0.45, c['mid']), (1, c['bot'])]),
        rad('pn', 60, 112, 82, [(0, '#ffffff'), (0.25, c['panel_c']), (1, c['panel_e'])]),
        rad('md', 56, 34, 22, [(0, '#ffffff'), (0.7, '#fbf5e6'), (1, '#e6dcc2')]),
        lin('fp', 0, 204, 0, 236, [(0, '#000000', 0.62), (1, '#000000', 0.42)]),
    ]
    el = ['<path d="%s" fill="url(#bg)"/>' % rrect_path(0.5, 0.5, CW - 1, CH - 1, 11)]
    # faint mown-pitch diagonals so the colour is not one flat slab
    inner = [(5, 5), (115, 5), (115, 235), (5, 235)]
    for k in range(-14, 14):
        x0 = k * 20
        stripe = [(x0, 0), (x0 + 10, 0), (x0 + 10 + 120, 240), (x0 + 120, 240)]
        cpoly = clip(stripe, inner)
        if cpoly:
            el.append('<polygon points="%s" fill="#ffffff" fill-opacity="0.07"/>' % pts(cpoly))
    # soft light from the top
    el.append('<path d="%s" fill="#ffffff" fill-opacity="0.12"/>' % rrect_path(5, 5, 110, 60, 6))
    for gx in (19, 101):
        el.append(glyph(p, gx, 46, c['bot']))
    # level medallion face
    el.append('<circle cx="60" cy="40" r="20" fill="url(#md)"/>')
    # the lighter panel the shirt stands on
    el.append('<path d="%s" fill="#000000" fill-opacity="0.18"/>' % rrect_path(9, 65, 102, 134, 9))
    el.append('<path d="%s" fill="url(#pn)"/>' % rrect_path(10, 64, 100, 132, 8))
    el.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="1.2"/>' % rrect_path(10.6, 64.6, 98.8, 130.8, 7.5))
    # dark plate for the coloured form number
    el.append('<path d="%s" fill="url(#fp)"/>' % rrect_path(22, 206, 76, 28, 9))
    el.append('<path d="M31,206.7 H89" stroke="#ffffff" stroke-opacity="0.25" stroke-width="1"/>')
    return defs, el

METALS = [
    dict(d='#4e2a0e', m='#a4622b', l='#f2b97f', edge='#2a1405'),           # bronze
    dict(d='#59626d', m='#aab4bf', l='#ffffff', edge='#2b3138'),           # silver
    dict(d='#7a5004', m='#d9a514', l='#fff4b0', edge='#3d2800'),           # gold
    dict(d='#32094f', m='#8d3fc6', l='#efc9ff', edge='#1a022b'),           # purple
    dict(d='#000000', m='#141419', l='#3e3e4a', edge='#000000'),           # black
    dict(d='#000000', m='#12121c', l='#454c6e', edge='#000000'),           # black, jewelled
]
GOLD = dict(d='#7a5004', m='#d9a514', l='#fff4b0', edge='#3d2800')

def metal_grad(id_, m, x1=0, y1=0, x2=CW, y2=CH):
    return lin(id_, x1, y1, x2, y2, [(0, m['l']), (0.14, m['m']), (0.3, m['d']), (0.47, m['l']), (0.6, m['m']), (0.78, m['d']), (0.9, m['m']), (1, m['l'])])

def gem(cx, cy, r, body, light, dark, vertical=1.25):
    """A cut gem seen from the front: a rhombus with lit and shaded facets."""
    top = (cx, cy - r * vertical); bot = (cx, cy + r * vertical)
    left = (cx - r, cy); right = (cx + r, cy)
    el = ['<polygon points="%s" fill="%s" stroke="#000000" stroke-opacity="0.7" stroke-width="%s" stroke-linejoin="round"/>' % (
        pts([top, right, bot, left]), body, f(max(0.6, r * 0.22)))]
    el.append('<polygon points="%s" fill="%s"/>' % (pts([top, (cx, cy), left]), light))
    el.append('<polygon points="%s" fill="%s" fill-opacity="0.8"/>' % (pts([bot, (cx, cy), right]), dark))
    el.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.9"/>' % (f(cx - r * 0.35), f(cy - r * 0.45), f(r * 0.22)))
    return el

def sparkle(cx, cy, r, op=1.0):
    s = star_poly(cx, cy, r, r * 0.22, 4, -math.pi / 2)
    return ['<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="%s"/>' % (f(cx), f(cy), f(r * 0.55), f(0.25 * op)),
            '<polygon points="%s" fill="#ffffff" fill-opacity="%s"/>' % (pts(s), f(op))]

def corner_bracket(m, gid, big):
    """Ornament for the four inner corners, mirrored from the top-left one."""
    L = 26 if big else 18
    t = 3.2 if big else 2.6
    o = 6
    poly = [(o, o), (o + L, o), (o + L - 3, o + t), (o + t, o + t), (o + t, o + L - 3), (o, o + L)]
    res = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        q = [((x if sx > 0 else CW - x), (y if sy > 0 else CH - y)) for x, y in poly]
        res.append('<polygon points="%s" fill="url(#%s)" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>' % (pts(q), gid, m['edge']))
        if big:
            # a small spur pointing into the card
            cxp = o + 9; cyp = o + 9
            spur = [(o + t, o + t), (cxp + 4, cyp), (cxp, cyp), (cxp, cyp + 4)]
            q2 = [((x if sx > 0 else CW - x), (y if sy > 0 else CH - y)) for x, y in spur]
            res.append('<polygon points="%s" fill="url(#%s)" stroke="%s" stroke-width="0.7" stroke-linejoin="round"/>' % (pts(q2), gid, m['edge']))
    return res

def laurel(cx, cy, side, m, gid, n=4):
    """Small leaves fanning away from the medallion, side = -1 left, 1 right."""
    res = []
    for i in range(n):
        a = math.radians(200 - i * 28) if side < 0 else math.radians(-20 + i * 28)
        a = math.pi - a if side < 0 else a
        rr = 26
        px, py = cx + side * rr * math.cos(math.radians(-30 + i * 22)), cy + rr * math.sin(math.radians(-30 + i * 22))
        ang = math.degrees(math.atan2(py - cy, px - cx)) + (90 - 35) * side
        res.append('<path d="M-6,0 Q-1,-3.4 6,0 Q-1,3.4 -6,0 Z" fill="url(#%s)" stroke="%s" stroke-width="0.6" transform="translate(%s,%s) rotate(%s)"/>' % (
            gid, m['edge'], f(px), f(py), f(ang)))
    return res

def frame(tier):
    m = METALS[tier]
    defs = [metal_grad('mt', m), metal_grad('gd', GOLD), metal_grad('mr', m, 38, 18, 82, 62)]
    el = []
    ring = rrect_path(0.5, 0.5, CW - 1, CH - 1, 11) + ' ' + rrect_path(6, 6, CW - 12, CH - 12, 6)
    # contact shadow inside the frame so it reads as raised
    el.append('<path d="%s" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="2"/>' % rrect_path(7, 7, CW - 14, CH - 14, 5.5))
    el.append('<path d="%s" fill="url(#mt)" fill-rule="evenodd"/>' % ring)
    el.append('<path d="%s" fill="none" stroke="%s" stroke-width="1"/>' % (rrect_path(0.5, 0.5, CW - 1, CH - 1, 11), m['edge']))
    el.append('<path d="%s" fill="none" stroke="%s" stroke-width="0.9"/>' % (rrect_path(6, 6, CW - 12, CH - 12, 6), m['edge']))
    el.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="%s" stroke-width="0.8"/>' % (rrect_path(2, 2, CW - 4, CH - 4, 9.5), '0.45' if tier < 4 else '0.16'))
    trim = 'gd' if tier in (3, 4, 5) else 'mt'
    tm = GOLD if tier in (3, 4, 5) else m
    if tier >= 3:
        # a thin gold line inside the border
        el.append('<path d="%s" fill="none" stroke="#d9a514" stroke-width="1.2"/>' % rrect_path(3.6, 3.6, CW - 7.2, CH - 7.2, 8))
    # bar between the shirt panel and the form plate
    el.append('<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="0.8"/>' % (rrect_path(6, 199.5, CW - 12, 4, 1.5), trim if tier >= 2 else 'mt', tm['edge'] if tier >= 2 else m['edge']))
    # bridge from the top border down to the medallion
    if tier >= 1:
        el.append('<polygon points="52,5 68,5 65,20 55,20" fill="url(#mt)" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>' % m['edge'])
    if tier >= 2:
        el += laurel(60, 40, -1, tm, trim)
        el += laurel(60, 40, 1, tm, trim)
    # medallion ring round the level number
    mring = 'M38,40 A22,22 0 1 0 82,40 A22,22 0 1 0 38,40 Z M41.5,40 A18.5,18.5 0 1 1 78.5,40 A18.5,18.5 0 1 1 41.5,40 Z'
    el.append('<path d="%s" fill="url(#mr)" fill-rule="evenodd" stroke="%s" stroke-width="0.9"/>' % (mring, m['edge']))
    el.append('<circle cx="60" cy="40" r="20.2" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="0.7"/>')
    if tier >= 3:
        el.append('<circle cx="60" cy="40" r="23.2" fill="none" stroke="#e0b02a" stroke-width="1.3"/>')
    # rivets
    if tier >= 1:
        for x, y in ((3.2, 30), (CW - 3.2, 30), (3.2, 120), (CW - 3.2, 120), (3.2, 210), (CW - 3.2, 210)):
            el.append('<circle cx="%s" cy="%s" r="1.5" fill="%s" stroke="%s" stroke-width="0.5"/>' % (f(x), f(y), m['l'], m['edge']))
    if tier >= 2:
        el += corner_bracket(tm, trim, big=tier >= 4)
    # gems: purple gets amethysts, black gets rubies, the top tier diamonds
    if tier == 3:
        for x, y in ((10, 10), (CW - 10, 10), (10, CH - 10), (CW - 10, CH - 10)):
            el += gem(x, y, 3.2, '#b04ee0', '#f0c8ff', '#4d0a78')
        el += gem(60, 8.5, 3.6, '#b04ee0', '#f0c8ff', '#4d0a78')
    if tier == 4:
        for x, y in ((10, 10), (CW - 10, 10), (10, CH - 10), (CW - 10, CH - 10)):
            el += gem(x, y, 3.4, '#d0202a', '#ff9a9a', '#5c0008')
        el += gem(60, 8.5, 4, '#d0202a', '#ff9a9a', '#5c0008')
        el += gem(60, 201.5, 3.2, '#d0202a', '#ff9a9a', '#5c0008')
    if tier == 5:
        for x, y in ((10, 10), (CW - 10, 10), (10, CH - 10), (CW - 10, CH - 10)):
            el += gem(x, y, 3.8, '#cfefff', '#ffffff', '#5a8fb8')
        el += gem(60, 8.5, 4.6, '#cfefff', '#ffffff', '#5a8fb8')
        el += gem(60, 201.5, 3.4, '#cfefff', '#ffffff', '#5a8fb8')
        for x, y in ((3, 60), (CW - 3, 62), (3, 160), (CW - 3, 150), (30, 3), (CW - 28, CH - 3), (35, CH - 3), (CW - 32, 3), (3, 105), (CW - 3, 190)):
            el += sparkle(x, y, 3.6)
        for x, y in ((86, 24), (34, 56), (20, 196), (100, 196)):
            el += sparkle(x, y, 3, 0.9)
    return defs, el

def card_back():
    defs = [
        lin('bk', 0, 0, 0, CH, [(0, '#17552c'), (0.5, '#0d3b1e'), (1, '#072612')]),
        metal_grad('gd', GOLD),
        rad('gl', 60, 120, 60, [(0, '#3fae5a', 0.55), (1, '#3fae5a', 0)]),
        lin('sh', 0, 78, 0, 170, [(0, '#1f6a37'), (1, '#0a321a')]),
    ]
    el = ['<path d="%s" fill="url(#bk)"/>' % rrect_path(0.5, 0.5, CW - 1, CH - 1, 11)]
    # gold lattice
    inner = [(8, 8), (112, 8), (112, 232), (8, 232)]
    for k in range(-12, 13):
        for a in (1, -1):
            x0 = 60 + k * 16
            ln = band((x0, 120 - 140), (x0 + a * 140, 120 + 140 * 1.0), 0.8) if a > 0 else band((x0, 120 - 140), (x0 - 140, 120 + 140), 0.8)
            c = clip(ln, inner)
            if c:
                el.append('<polygon points="%s" fill="#e8c35a" fill-opacity="0.13"/>' % pts(c))
    el.append('<circle cx="60" cy="120" r="60" fill="url(#gl)"/>')
    ring = rrect_path(0.5, 0.5, CW - 1, CH - 1, 11) + ' ' + rrect_path(5, 5, CW - 10, CH - 10, 7)
    el.append('<path d="%s" fill="url(#gd)" fill-rule="evenodd"/>' % ring)
    el.append('<path d="%s" fill="none" stroke="#3d2800" stroke-width="1"/>' % rrect_path(0.5, 0.5, CW - 1, CH - 1, 11))
    el.append('<path d="%s" fill="none" stroke="#e8c35a" stroke-opacity="0.8" stroke-width="1"/>' % rrect_path(10, 10, CW - 20, CH - 20, 5))
    # crest: a shield with a ball and a star above it
    shield = 'M60,76 L92,86 L92,124 Q92,152 60,168 Q28,152 28,124 L28,86 Z'
    el.append('<path d="%s" fill="#000000" fill-opacity="0.35" transform="translate(0,3)"/>' % shield)
    el.append('<path d="%s" fill="url(#gd)" stroke="#3d2800" stroke-width="1"/>' % shield)
    inner_s = 'M60,82 L87,90.5 L87,124 Q87,148 60,162 Q33,148 33,124 L33,90.5 Z'
    el.append('<path d="%s" fill="url(#sh)"/>' % inner_s)
    bd, be = football(60, 120, 19, 'cb', outline='#1a1a1a')
    defs.append(bd)
    el += be
    el.append('<polygon points="%s" fill="#f4cf55" stroke="#3d2800" stroke-width="0.8" stroke-linejoin="round"/>' % pts(star_poly(60, 60, 9, 3.8)))
    for x in (44, 76):
        el.append('<polygon points="%s" fill="#e8bd3c" stroke="#3d2800" stroke-width="0.6" stroke-linejoin="round"/>' % pts(star_poly(x, 64, 5, 2.1)))
    # banner ribbon under the crest
    el.append('<path d="M30,176 Q60,184 90,176 L94,188 Q60,197 26,188 Z" fill="url(#gd)" stroke="#3d2800" stroke-width="0.9"/>')
    # the club's initials on the ribbon
    el.append('<path d="M57,182.2 A5,4.6 0 1 0 57,190.6" fill="none" stroke="#0d3b1e" stroke-width="2.2" stroke-linecap="round"/>')
    el.append('<path d="M63.5,191 V182 H69.5 M63.5,186.4 H68" fill="none" stroke="#0d3b1e" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')
    # corner flourishes
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        x = 18 if sx > 0 else CW - 18
        y = 18 if sy > 0 else CH - 18
        el.append('<polygon points="%s" fill="#e8c35a"/>' % pts(star_poly(x, y, 4.5, 1.8, 4)))
    return defs, el

def emit(defs, el, w, h, s=1.0):
    body = '\n'.join(el)
    if s != 1.0:
        body = '<g transform="scale(%s)">\n%s\n</g>' % (f(s), body)
    return svg(w, h, body, ''.join(defs))

def build():
    bgs = [background(p) for p in range(4)]
    write_sprite('Spr_cartasFondo', [emit(d, e, CW, CH) for d, e in bgs])
    write_sprite('Spr_cartasFondo50', [emit(d, e, CW // 2, CH // 2, 0.5) for d, e in bgs])
    frs = [frame(t) for t in range(6)]
    write_sprite('Spr_cartaSup', [emit(d, e, CW, CH) for d, e in frs])
    write_sprite('Spr_cartaSup50', [emit(d, e, CW // 2, CH // 2, 0.5) for d, e in frs])
    d, e = card_back()
    write_sprite('Spr_cartaReverso', [emit(d, e, CW, CH)])

if __name__ == '__main__':
    build()
