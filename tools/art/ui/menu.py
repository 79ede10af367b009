from icons import *


def inset(d, x, y, w, h, r, top, bot):
    return (rect(x, y, w, h, r, fill=d.lin([(0, top), (1, bot)], 0, 0, 0, 1), stroke='#0b0f14', stroke_width=2)
            + rect(x + 1.5, y + h - 10, w - 3, 8.5, max(1, r - 2), fill='#ffffff', fill_opacity=0.10))


def partido(p):
    def f(d):
        w, h = 320, 200
        body, dy = rect_button(d, w, h, '#f08c1a', p, r=26)
        b = [body]
        X, Y, W, H = 16, 15 + dy, 288, 158
        b.append(rect(X, Y, W, H, 16, fill=d.lin([(0, '#0b1a33'), (0.55, '#123a52'), (1, '#0e3a20')], 0, 0, 0, 1),
                      stroke='#0b0f14', stroke_width=2))
        # floodlight glow
        for gx in (X + 40, X + W - 40):
            b.append(ellipse(gx, Y + 26, 60, 34, fill=d.rad([(0, '#fffbe0', 0.7), (1, '#fff3b0', 0)], gx, Y + 26, 60, 34)))
            b.append(rect(gx - 14, Y + 14, 28, 10, 2, fill='#fffde8', stroke='#3b4a55', stroke_width=1.5))
            for k in range(4):
                b.append(circle(gx - 10 + k * 6.7, Y + 19, 2, fill='#fff7c0'))
        # stands
        stands = f'M{X},{Y + 70} L{X + 30},{Y + 48} L{X + W - 30},{Y + 48} L{X + W},{Y + 70} L{X + W},{Y + 84} L{X},{Y + 84} Z'
        b.append(path(stands, fill='#0a1220', fill_opacity=0.9))
        for i in range(36):
            cx = X + 22 + i * 7.1
            b.append(circle(cx, Y + 60 + (i % 3) * 6, 1.4, fill=['#ff6b6b', '#ffd93d', '#6bcBff'][i % 3], fill_opacity=0.55))
        # pitch with perspective stripes
        py = Y + 84
        b.append(path(f'M{X},{py} L{X + W},{py} L{X + W},{Y + H - 16} Q{X + W},{Y + H} {X + W - 16},{Y + H} '
                      f'L{X + 16},{Y + H} Q{X},{Y + H} {X},{Y + H - 16} Z', fill='#1f7a33'))
        for i in range(0, 6, 2):
            b.append(rect(X + i * W / 6, py, W / 6, H - 84 - 8, 0, fill='#ffffff', fill_opacity=0.07))
        b.append(line(X + 6, py + 8, X + W - 6, py + 8, stroke='#ffffff', stroke_opacity=0.55, stroke_width=2))
        b.append(goal_net(d, X + W - 92, Y + 50, 72, 42))
        # ball flying into the goal
        b.append(ellipse(X + 150, Y + H - 18, 28, 6, fill='#000000', fill_opacity=0.35))
        b.append(speed_lines(X + 112, Y + 104, 3, 70, 16, width=6))
        b.append(ball(d, X + 140, Y + 104, 36, rot=14))
        b.append(rect(X, Y, W, H, 16, fill='none', stroke='#ffffff', stroke_opacity=0.25, stroke_width=1.5))
        return b
    return f


def small(face, draw):
    def mk(p):
        def f(d):
            body, dy = rect_button(d, 170, 150, face, p, r=22)
            return [body, g(draw(d), transform=f'translate(85 {fmt(68 + dy)})')]
        return f
    return [mk(False), mk(True)]


def equipo_icon(d):
    return (g(jersey(d), transform='translate(-8 2) scale(0.95)')
            + g(brush(d, '#ffd23f'), transform='translate(24 -22) rotate(-40) scale(0.72)')
)


def historia_icon(d):
    return (g(table_sheet(d), transform='translate(-16 -4) scale(0.95)')
            + g(trophy(d, 0, 0, 0.62, ('#fff3b0', '#f4c430', '#a9720c')), transform='translate(26 -36)'))


def run():
    write_sprite('Spr_botonPartido', 320, 200, [partido(False), partido(True)])
    write_sprite('Spr_botonEquipo', 170, 150, small('#2f86de', equipo_icon))
    write_sprite('Spr_botonFichaje', 170, 150, small('#8e44c9', lambda d: g(chest_with_card(d), transform='translate(0 10)')))
    write_sprite('Spr_botonAli', 170, 150, small('#17a398', lambda d: g(tactics_board(d), transform='translate(0 4) scale(1.08)')))
    write_sprite('Spr_botonHistoria', 170, 150, small('#d0413b', historia_icon))


if __name__ == '__main__':
    run()
