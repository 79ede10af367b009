"""One-shot effect animations played over cards and the board."""
import random
from icons import *

C = 100


def ease_out(u):
    return 1 - (1 - u) ** 2


def invocar(t):
    def f(d):
        u = t / 7
        b = []
        flash = [0.5, 0.9, 0.75, 0.5, 0.32, 0.18, 0.08, 0.0][t]
        b.append(circle(C, C, 92, fill=d.rad([(0, '#fffbe0', flash), (0.5, '#ffd54a', flash * 0.5), (1, '#ffb300', 0)], C, C, 92)))
        # rotating light rays
        if t < 7:
            b.append(g(rays(C, C, 16, 60 + 34 * ease_out(u), 10, '#fff3b0', 0.55 * (1 - u), half=5, start=t * 9),
                       transform=None))
        # main ring and a second, lagging ring
        for lag, wdt in ((0, 10), (0.28, 5)):
            v = max(0.0, u - lag) / (1 - lag)
            if u < lag:
                continue
            r = 22 + 70 * ease_out(v)
            op = 1 - v ** 1.5
            b.append(circle(C, C, r, fill='none', stroke='#b7791f', stroke_opacity=op * 0.8, stroke_width=wdt + 3))
            b.append(circle(C, C, r, fill='none', stroke='#ffe066', stroke_opacity=op, stroke_width=wdt))
            b.append(circle(C, C, r, fill='none', stroke='#ffffff', stroke_opacity=op * 0.8, stroke_width=wdt * 0.35))
            if lag == 0:
                for k in range(8):
                    x, y = polar(C, C, r, k * 45 + t * 12)
                    b.append(poly(reg_poly(x, y, 4 + 2 * (1 - v), 4, k * 45 + t * 12), fill='#fffde7',
                                  fill_opacity=op))
        # sparks flying out
        rng = random.Random(11)
        for k in range(12):
            a = rng.uniform(0, 360)
            sp = rng.uniform(0.6, 1.0)
            r = 18 + 80 * ease_out(u) * sp
            s = (5 + rng.uniform(0, 4)) * (1 - u * 0.7)
            x, y = polar(C, C, r, a)
            b.append(poly(star_pts(x, y, s, s * 0.32, 4, 0), fill='#fffbe0', fill_opacity=max(0, 1 - u * 1.1)))
        return b
    return f


def chevrons(d, cx, cy, s, col, edge, up, op=1.0):
    sgn = -1 if up else 1
    pts = [(-22, -8), (0, 12), (22, -8), (22, 6), (0, 26), (-22, 6)]
    pts = [(cx + x * s, cy + sgn * (y - 9) * s) for x, y in pts]
    # one shape with its own edge, so fading it leaves no inner seams
    return path(pts_path(pts), fill=col, stroke=edge, stroke_width=3 * s, stroke_linejoin='round', opacity=op)


def arrows_anim(t, up):
    col_l, col_d, edge, glow = (('#f1fff4', '#43d15a', '#0b3d12', '#69f0ae') if up else
                                ('#f0f7ff', '#3d95f0', '#0a2a5a', '#64b5f6'))
    def f(d):
        u = t / 7
        b = []
        gop = [0.35, 0.6, 0.6, 0.5, 0.4, 0.3, 0.18, 0.06][t]
        b.append(ellipse(C, C, 90, 96, fill=d.rad([(0, glow, gop), (1, glow, 0)], C, C, 90, 96)))
        fill = d.lin([(0, col_l), (1, col_d)], 0, 0, 0, 1)
        # three columns of chevrons, the middle one leading
        for col_i, (x, delay, s) in enumerate(((C - 54, 0.15, 1.0), (C, 0.0, 1.45), (C + 54, 0.25, 1.0))):
            for row in range(2):
                v = u - delay - row * 0.18
                if v < 0 or v > 0.85:
                    continue
                w_ = v / 0.85
                op = min(1, w_ * 4) * (1 - w_) ** 0.6
                travel = -110 * w_ + 55 if up else 110 * w_ - 55
                y = C + travel
                b.append(chevrons(d, x, y, s, fill, edge, up, round(op, 2)))
        # tiny motes drifting the same way
        rng = random.Random(5 if up else 6)
        for k in range(10):
            x = rng.uniform(30, 170)
            y0 = rng.uniform(40, 160)
            y = y0 + (-60 if up else 60) * u
            op = max(0.0, 0.9 - u)
            if up:
                b.append(line(x - 4, y, x + 4, y, stroke='#ffffff', stroke_opacity=op, stroke_width=2.2, stroke_linecap='round'))
                b.append(line(x, y - 4, x, y + 4, stroke='#ffffff', stroke_opacity=op, stroke_width=2.2, stroke_linecap='round'))
            else:
                b.append(path(f'M{fmt(x)},{fmt(y - 5)} C{fmt(x + 4)},{fmt(y + 1)} {fmt(x + 3)},{fmt(y + 5)} {fmt(x)},{fmt(y + 5)} '
                              f'C{fmt(x - 3)},{fmt(y + 5)} {fmt(x - 4)},{fmt(y + 1)} {fmt(x)},{fmt(y - 5)} Z',
                              fill='#e3f2fd', fill_opacity=op))
        return b
    return f


def whistle(d):
    b = [circle(0, 6, 13, fill=d.lin(SILVER, 0, 0, 1, 1), stroke='#1a1f24', stroke_width=2.5),
         rect(-2, -12, 30, 12, 3, fill=d.lin(SILVER, 0, 0, 0, 1), stroke='#1a1f24', stroke_width=2.5),
         circle(0, 6, 5, fill='#37474f'),
         path('M-10,-2 C-18,-14 -10,-24 2,-22', fill='none', stroke='#e53935', stroke_width=3, stroke_linecap='round')]
    return ''.join(b)


def eliminar(t):
    def f(d):
        b = []
        scale = [0.55, 1.15, 1.0, 1.05, 1.0, 1.02, 0.98, 0.9][t]
        op = [1, 1, 1, 1, 1, 0.9, 0.65, 0.3][t]
        lit = t in (1, 3, 5)
        # burst lines: the whistle's blast
        if t >= 1:
            v = (t - 1) / 6
            for k in range(12):
                a = k * 30 + 15
                r0 = 52 + 26 * v
                r1 = r0 + 22 * (1 - v) + 6
                b.append(line(*polar(C, C, r0, a), *polar(C, C, r1, a), stroke='#fff59d', stroke_opacity=1 - v,
                              stroke_width=6 * (1 - v) + 1, stroke_linecap='round'))
        b.append(circle(C, C, 80, fill=d.rad([(0, '#ff5252', 0.55 if lit else 0.25), (1, '#ff1744', 0)], C, C, 80)))
        card = [rect(-27 + 5, -38 + 6, 54, 76, 7, fill='#000000', fill_opacity=0.45),
                rect(-27, -38, 54, 76, 7, fill=d.lin([(0, '#ff8a80' if lit else '#ff5252'), (1, '#b71c1c')], 0, 0, 1, 1),
                     stroke='#ffffff', stroke_width=4),
                rect(-20, -31, 16, 34, 5, fill='#ffffff', fill_opacity=0.35 if lit else 0.22)]
        b.append(g(card, transform=f'translate({C} {C - 4}) rotate({-10 + t * 1.5}) scale({scale})', opacity=op))
        if t >= 1:
            b.append(g(whistle(d), transform=f'translate({C - 52} {C + 44}) rotate(-20) scale({min(1, 0.6 + t * 0.15)})',
                       opacity=op))
        return b
    return f


def gol(t):
    def f(d):
        W, H = 520, 260
        b = []
        grow = [0.3, 0.62, 0.9, 1.06, 1.0, 0.98, 0.99, 1.0, 1.01, 1.03, 1.06, 1.1][t]
        alpha = [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.8, 0.4][t]
        # burst of rays behind the word
        rop = [0.2, 0.45, 0.55, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.18, 0.1, 0.04][t]
        b.append(g(rays(W / 2, H / 2, 30, 250, 16, '#fff59d', rop, half=4, start=t * 3),
                   transform=f'translate({W / 2} {H / 2}) scale(1 0.55) translate({-W / 2} {-H / 2})'))
        b.append(ellipse(W / 2, H / 2, 240, 110, fill=d.rad([(0, '#fff8e1', 0.5 * alpha), (1, '#ffca28', 0)],
                                                            W / 2, H / 2, 240, 110)))
        # the word
        boxes = [(58, 62, 112, 132), (196, 62, 118, 132), (344, 62, 84, 132)]
        wd = word(d, 'GOL', boxes, 36, [(0, '#fffde7'), (0.45, '#ffe033'), (1, '#ff8f00')], outline='#3a1400', ow=8)
        bang = ''.join([
            path(pts_path([(458, 58), (490, 58), (482, 156), (466, 156)]), fill='#3a1400', stroke='#3a1400',
                 stroke_width=16, stroke_linejoin='round'),
            circle(474, 186, 19, fill='#3a1400'),
            path(pts_path([(458, 58), (490, 58), (482, 156), (466, 156)]), fill=d.lin([(0, '#fffde7'), (0.45, '#ffe033'), (1, '#ff8f00')], 0, 0, 0, 1),
                 stroke='#ffe033', stroke_width=2, stroke_linejoin='round'),
            circle(474, 186, 11, fill='#ffb300')])
        cx, cy = W / 2, H / 2
        b.append(g(wd + bang, transform=f'translate({cx} {cy}) scale({grow}) translate({-cx} {-cy})', opacity=alpha))
        # confetti
        rng = random.Random(3)
        cols = ['#ff5252', '#ffd740', '#40c4ff', '#69f0ae', '#ffffff', '#e040fb', '#ff9100']
        for k in range(46):
            x0 = rng.uniform(10, W - 10)
            y0 = rng.uniform(-10, H * 0.55)
            vx = rng.uniform(-3, 3)
            vy = rng.uniform(7, 13)
            spin = rng.uniform(-40, 40)
            x = x0 + vx * t
            y = y0 + vy * t
            if y > H + 10:
                continue
            cop = 1.0 if t < 9 else [0.7, 0.45, 0.2][t - 9]
            col = rng.choice(cols)
            ang = rng.uniform(0, 180) + spin * t
            if k % 3 == 0:
                b.append(circle(x, y, 3.5, fill=col, fill_opacity=cop))
            else:
                sq = abs(math.cos(math.radians(ang * 1.7))) * 0.8 + 0.2
                b.append(rect(-4, -7 * sq, 8, 14 * sq, 1, fill=col, fill_opacity=cop,
                              transform=f'translate({fmt(x)} {fmt(y)}) rotate({fmt(ang)})'))
        return b
    return f


def run():
    write_sprite('Spr_animacionInvocar', 200, 200, [invocar(t) for t in range(8)])
    write_sprite('Spr_animacionBajar', 200, 200, [arrows_anim(t, False) for t in range(8)])
    write_sprite('Spr_animacionSubir', 200, 200, [arrows_anim(t, True) for t in range(8)])
    write_sprite('Spr_animacionEliminar', 200, 200, [eliminar(t) for t in range(8)])
    write_sprite('Spr_celebracionGol', 520, 260, [gol(t) for t in range(12)])


if __name__ == '__main__':
    run()
