"""Icon pictures for the main menu buttons, drawn in a local box around (0,0)."""
from motifs import *

INK = '#101820'


def jersey(d, main='#d8262e', stripe='#ffffff', trim='#ffffff'):
    """Shirt in a ~100x90 box centred at 0,0."""
    sil = ('M-20,-44 L-38,-36 L-52,-14 L-38,-4 L-30,-10 L-30,44 L30,44 L30,-10 L38,-4 L52,-14 L38,-36 L20,-44 '
           'C14,-36 -14,-36 -20,-44 Z')
    b = [path(sil, fill='#000000', fill_opacity=0.35, transform='translate(3 4)'),
         path(sil, fill=d.lin([(0, shade(main, 1.2)), (1, shade(main, 0.75))], 0, 0, 1, 1), stroke=INK,
              stroke_width=4, stroke_linejoin='round')]
    # two vertical stripes kept inside the body
    for x in (-14, 8):
        b.append(poly([(x, -39), (x + 8, -40), (x + 8, 44), (x, 44)], fill=stripe, fill_opacity=0.92))
    # sleeve cuffs
    b.append(poly([(-52, -14), (-38, -4), (-35, -8), (-48, -18)], fill=trim))
    b.append(poly([(52, -14), (38, -4), (35, -8), (48, -18)], fill=trim))
    # collar
    b.append(path('M-20,-44 C-14,-32 14,-32 20,-44', fill='none', stroke=trim, stroke_width=5, stroke_linecap='round'))
    b.append(path(sil, fill='none', stroke=INK, stroke_width=4, stroke_linejoin='round'))
    # soft fold shading
    b.append(path('M-30,10 C-10,16 10,16 30,10 L30,44 L-30,44 Z', fill='#000000', fill_opacity=0.16))
    return ''.join(b)


def brush(d, paint='#ffd23f'):
    """Paint brush lying along +x, about 110 long, centred near 0,0."""
    b = []
    b.append(rect(-6, -8, 62, 16, 8, fill='#000000', fill_opacity=0.3, transform='translate(3 4)'))
    b.append(rect(-6, -7, 62, 14, 7, fill=d.lin([(0, '#c98a4b'), (1, '#7a4a1e')], 0, 0, 0, 1), stroke=INK,
                  stroke_width=3))
    b.append(rect(-24, -10, 22, 20, 3, fill=d.lin([(0, '#ffffff'), (0.5, '#b8c2c8'), (1, '#6e7b83')], 0, 0, 0, 1),
                  stroke=INK, stroke_width=3))
    b.append(line(-16, -10, -16, 10, stroke=INK, stroke_width=1.5, stroke_opacity=0.6))
    bristle = 'M-24,-11 C-34,-12 -48,-8 -56,0 C-48,8 -34,12 -24,11 Z'
    b.append(path(bristle, fill='#e8d9b0', stroke=INK, stroke_width=3, stroke_linejoin='round'))
    b.append(path('M-34,-10 C-44,-8 -50,-4 -56,0 C-50,4 -44,8 -34,10 Z', fill=paint, stroke=INK, stroke_width=2,
                  stroke_linejoin='round'))
    b.append(circle(48, 0, 3, fill=INK))
    return ''.join(b)


def card_icon(d, w=44, h=62, bg='#2f7fd6', frame=('#fff1a8', '#f4c430', '#a9720c')):
    b = [rect(-w / 2 + 2, -h / 2 + 3, w, h, 6, fill='#000000', fill_opacity=0.35),
         rect(-w / 2, -h / 2, w, h, 6, fill=d.lin([(0, frame[0]), (0.5, frame[1]), (1, frame[2])], 0, 0, 1, 1),
              stroke=INK, stroke_width=2.5),
         rect(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 4, fill=d.lin([(0, shade(bg, 1.3)), (1, shade(bg, 0.7))], 0, 0, 0, 1)),
         ellipse(0, -h * 0.05, w * 0.28, h * 0.22, fill='#ffffff', fill_opacity=0.3)]
    # a tiny player head and shoulders
    b.append(circle(0, -h * 0.12, w * 0.13, fill='#ffffff', fill_opacity=0.9))
    b.append(path(f'M{fmt(-w * 0.26)},{fmt(h * 0.16)} C{fmt(-w * 0.24)},{fmt(-h * 0.02)} {fmt(w * 0.24)},{fmt(-h * 0.02)} '
                  f'{fmt(w * 0.26)},{fmt(h * 0.16)} Z', fill='#ffffff', fill_opacity=0.9))
    b.append(rect(-w / 2 + 7, h / 2 - 14, w - 14, 6, 3, fill='#000000', fill_opacity=0.35))
    return ''.join(b)


def rays(cx, cy, r0, r1, n, col, op, half=6, start=0):
    b = []
    for i in range(n):
        a = start + i * 360 / n
        b.append(poly([polar(cx, cy, r0, a - half * 0.3), polar(cx, cy, r1, a - half), polar(cx, cy, r1, a + half),
                       polar(cx, cy, r0, a + half * 0.3)], fill=col, fill_opacity=op))
    return ''.join(b)


def chest_with_card(d):
    b = []
    # light bursting out of the open chest
    b.append(rays(0, -4, 10, 70, 12, '#fff3b0', 0.35, half=7, start=15))
    b.append(ellipse(0, -6, 44, 26, fill=d.rad([(0, '#fff6c4', 0.9), (1, '#ffd54a', 0)], 0, -6, 44, 26)))
    # open lid (seen from inside, tipped back)
    b.append(path('M-44,-12 L-38,-40 L38,-40 L44,-12 Z', fill=d.lin([(0, '#5b3216'), (1, '#8a5126')], 0, 0, 0, 1),
                  stroke=INK, stroke_width=3, stroke_linejoin='round'))
    b.append(path('M-38,-40 L-36,-46 L36,-46 L38,-40 Z', fill='#e0a82e', stroke=INK, stroke_width=2.5,
                  stroke_linejoin='round'))
    # the card rising out
    b.append(g(card_icon(d, 40, 56, '#2f9e44'), transform='translate(4 -22) rotate(12)'))
    # chest body
    b.append(rect(-46, -12, 92, 50, 6, fill=d.lin([(0, '#a8642c'), (1, '#5e3214')], 0, 0, 0, 1), stroke=INK,
                  stroke_width=3))
    for y in (2, 18):
        b.append(line(-44, y, 44, y, stroke='#3e200b', stroke_width=1.5, stroke_opacity=0.7))
    gold = d.lin([(0, '#fff1a8'), (0.5, '#f4c430'), (1, '#a9720c')], 0, 0, 0, 1)
    for x in (-36, 28):
        b.append(rect(x, -12, 8, 50, 1, fill=gold, stroke=INK, stroke_width=2))
    b.append(rect(-46, -14, 92, 8, 3, fill=gold, stroke=INK, stroke_width=2.5))
    b.append(rect(-9, -8, 18, 20, 3, fill=gold, stroke=INK, stroke_width=2.5))
    b.append(path('M0,-2 L3,4 L-3,4 Z', fill=INK))
    b.append(circle(0, -2, 2.6, fill=INK))
    return ''.join(b)


def tactics_board(d):
    b = []
    b.append(rect(-52, -40, 110, 84, 6, fill='#000000', fill_opacity=0.35))
    b.append(rect(-55, -44, 110, 84, 6, fill=d.lin([(0, '#b5793f'), (1, '#6b4220')], 0, 0, 0, 1), stroke=INK,
                  stroke_width=3))
    b.append(rect(-49, -38, 98, 72, 3, fill=d.lin([(0, '#3fae4a'), (1, '#23782d')], 0, 0, 0, 1)))
    for i in range(4):
        b.append(rect(-49 + i * 24.5, -38, 12.25, 72, 0, fill='#ffffff', fill_opacity=0.06))
    lc = dict(fill='none', stroke='#ffffff', stroke_opacity=0.75, stroke_width=1.6)
    b.append(rect(-45, -34, 90, 64, 0, **lc))
    b.append(line(0, -34, 0, 30, **lc))
    b.append(circle(0, -2, 10, **lc))
    b.append(rect(-45, -16, 12, 28, 0, **lc))
    b.append(rect(33, -16, 12, 28, 0, **lc))
    # cards in formation (amber keeper, blue defence, green midfield, red attack)
    def mini(x, y, col):
        return (rect(x - 5 + 1, y - 7 + 1.5, 10, 14, 2, fill='#000000', fill_opacity=0.4)
                + rect(x - 5, y - 7, 10, 14, 2, fill=col, stroke='#ffffff', stroke_width=1.4))
    b.append(mini(-38, -2, '#f0a020'))
    for y in (-22, -2, 18):
        b.append(mini(-20, y, '#2f7fd6'))
    for y in (-14, 10):
        b.append(mini(2, y, '#8fd14f'))
    b.append(mini(24, -2, '#d93a30'))
    # a tactics arrow
    b.append(path('M8,22 C18,30 30,26 34,14', fill='none', stroke='#ffe14d', stroke_width=2.4, stroke_linecap='round'))
    b.append(poly([(36, 9), (37.5, 18), (30.5, 15)], fill='#ffe14d'))
    return ''.join(b)


def table_sheet(d):
    b = [rect(-40, -46, 76, 92, 5, fill='#000000', fill_opacity=0.35, transform='translate(3 4)'),
         rect(-40, -46, 76, 92, 5, fill=d.lin([(0, '#ffffff'), (1, '#d9e2e8')], 0, 0, 0, 1), stroke=INK, stroke_width=3),
         rect(-40, -46, 76, 16, 5, fill='#2f6fb5'), rect(-40, -36, 76, 6, 0, fill='#2f6fb5'),
         line(-40, -30, 36, -30, stroke=INK, stroke_width=2)]
    for i in range(6):
        y = -22 + i * 11
        if i % 2 == 0:
            b.append(rect(-37, y - 5, 70, 10, 0, fill='#2f6fb5', fill_opacity=0.12))
        b.append(circle(-30, y, 2.6, fill=['#f4c430', '#b0bec5', '#cd7f32', '#607d8b', '#607d8b', '#607d8b'][i]))
        b.append(line(-24, y, 8, y, stroke='#455a64', stroke_width=3, stroke_linecap='round'))
        b.append(line(16, y, 28, y, stroke='#263238', stroke_width=3, stroke_linecap='round'))
    return ''.join(b)


def goal_net(d, x, y, w, h):
    """A goal seen from the front: posts, bar and net lines."""
    b = [rect(x, y, w, h, 0, fill='#ffffff', fill_opacity=0.08)]
    for i in range(1, 8):
        xx = x + w * i / 8
        b.append(line(xx, y, xx, y + h, stroke='#ffffff', stroke_opacity=0.35, stroke_width=1))
    for i in range(1, 6):
        yy = y + h * i / 6
        b.append(line(x, yy, x + w, yy, stroke='#ffffff', stroke_opacity=0.35, stroke_width=1))
    post = dict(fill='none', stroke='#ffffff', stroke_width=4, stroke_linejoin='round', stroke_linecap='round')
    b.append(polyline([(x, y + h), (x, y), (x + w, y), (x + w, y + h)], stroke='#10202a', stroke_width=7,
                      fill='none', stroke_linejoin='round', stroke_linecap='round'))
    b.append(polyline([(x, y + h), (x, y), (x + w, y), (x + w, y + h)], **post))
    return ''.join(b)


def speed_lines(x1, y, n, length, gap, col='#ffffff', op=0.8, width=5):
    b = []
    for i in range(n):
        yy = y + (i - (n - 1) / 2) * gap
        ln = length * (1 - abs(i - (n - 1) / 2) * 0.25)
        b.append(line(x1 - ln, yy, x1, yy, stroke=col, stroke_opacity=op, stroke_width=width, stroke_linecap='round'))
    return ''.join(b)
