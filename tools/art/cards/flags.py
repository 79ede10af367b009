import math
from common import *

FW, FH = 120, 80
X0, Y0 = 13.5, 9.0       # where the cloth meets the pole
CW, CH = 98.0, 56.0      # cloth size at rest
NF = 8

def mapper(t):
    ph = 2 * math.pi * t / NF
    def m(u, v):
        k = 2 * math.pi * 1.15 * u - ph + 0.55 * v
        amp = 4.6 * (u ** 0.85)
        x = X0 + u * CW * (1 - 0.045 * u) + 1.3 * u * math.sin(k + 1.2)
        y = Y0 + v * CH + amp * math.sin(k) + 2.5 * u * u * (0.3 + v)
        return (x, y)
    def slope(u, v=0.5):
        a = m(u - 0.01, v); b = m(u + 0.01, v)
        return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
    def light(u):
        k = 2 * math.pi * 1.15 * u - ph + 0.55 * 0.5
        return math.cos(k) * min(1.0, u * 3 + 0.25)
    return m, slope, light

def region(m, u0, u1, v0, v1, n=36):
    """Outline of the cloth patch [u0,u1] x [v0,v1] after waving."""
    nu = max(2, int(n * (u1 - u0)))
    nv = max(2, int(10 * (v1 - v0)))
    p = [m(u0 + (u1 - u0) * i / nu, v0) for i in range(nu + 1)]
    p += [m(u1, v0 + (v1 - v0) * j / nv) for j in range(1, nv + 1)]
    p += [m(u1 - (u1 - u0) * i / nu, v1) for i in range(1, nu + 1)]
    p += [m(u0, v1 - (v1 - v0) * j / nv) for j in range(1, nv)]
    return p

def shade_grad(light, id_='shd'):
    stops = []
    for i in range(21):
        u = i / 20
        s = light(u)
        if s >= 0:
            stops.append((u, '#000000', 0.3 * s))
        else:
            stops.append((u, '#ffffff', 0.22 * -s))
    return lin(id_, X0, 0, X0 + CW * 0.955, 0, stops)

def pole():
    d = lin('pole', 8, 0, 13, 0, [(0, '#5e5e66'), (0.45, '#f4f4f8'), (1, '#7a7a84')])
    e = ['<rect x="8.2" y="5" width="4.6" height="74.5" rx="1.6" fill="url(#pole)" stroke="#2a2a30" stroke-width="0.8"/>',
         '<circle cx="10.5" cy="5" r="4.2" fill="url(#fin)" stroke="#5a3c00" stroke-width="0.8"/>',
         '<circle cx="9.2" cy="3.7" r="1.2" fill="#ffffff" fill-opacity="0.9"/>']
    d += rad('fin', 9.5, 4, 5, [(0, '#fff6c0'), (0.5, '#f0c030'), (1, '#a06a00')])
    return d, e

def spain_arms():
    # simplified coat of arms: crowned shield with the red and gold quarters
    return ['<path d="M-5,-4 H5 V2 Q5,7 0,8.5 Q-5,7 -5,2 Z" fill="#c60b1e" stroke="#6a3a00" stroke-width="0.7"/>',
            '<path d="M0,-4 H5 V2 Q5,7 0,8.5 Z" fill="#f1bf00"/>',
            '<path d="M-5,2 H0 V8.5 Q-5,7 -5,2 Z" fill="#f1bf00"/>',
            '<path d="M-5,-4 H5 V2 Q5,7 0,8.5 Q-5,7 -5,2 Z" fill="none" stroke="#6a3a00" stroke-width="0.7"/>',
            '<path d="M-4.5,-5 L-4.5,-8.5 L-2.2,-6.7 L0,-9.6 L2.2,-6.7 L4.5,-8.5 L4.5,-5 Z" fill="#f1bf00" stroke="#8a5a00" stroke-width="0.6" stroke-linejoin="round"/>',
            '<rect x="-8.6" y="-3" width="2.2" height="11" fill="#d9d9d9" stroke="#6a6a6a" stroke-width="0.5"/>',
            '<rect x="6.4" y="-3" width="2.2" height="11" fill="#d9d9d9" stroke="#6a6a6a" stroke-width="0.5"/>']

def sun_of_may():
    rays = star_poly(0, 0, 8.2, 4.6, 16, -math.pi / 2)
    return ['<polygon points="%s" fill="#f6b40e" stroke="#85340a" stroke-width="0.5" stroke-linejoin="round"/>' % pts(rays),
            '<circle cx="0" cy="0" r="4.4" fill="#fcd116" stroke="#85340a" stroke-width="0.6"/>',
            '<circle cx="-1.5" cy="-0.8" r="0.55" fill="#85340a"/>', '<circle cx="1.5" cy="-0.8" r="0.55" fill="#85340a"/>',
            '<path d="M-1.6,1.6 Q0,2.6 1.6,1.6" fill="none" stroke="#85340a" stroke-width="0.55" stroke-linecap="round"/>']

def mexico_arms():
    # simplified: an eagle on a cactus inside a green wreath
    return ['<path d="M-8,0 A8,8 0 0 0 8,0" fill="none" stroke="#2e8b3e" stroke-width="2" stroke-linecap="round"/>',
            '<path d="M-2.5,7 Q-3.5,3 -1.5,2 L1.5,2 Q3.5,3 2.5,7 Z" fill="#3c9a48" stroke="#1e5a28" stroke-width="0.5"/>',
            '<path d="M-7,-5 L-1,-1 L-2,2.5 L2.5,2.5 L2,-2 L7,-6.5 L3.5,-6 L1,-3.5 L-1.5,-4 L-4,-6 Z" fill="#8b5a22" stroke="#4a2a08" stroke-width="0.6" stroke-linejoin="round"/>',
            '<circle cx="1.4" cy="-4.4" r="1.6" fill="#8b5a22" stroke="#4a2a08" stroke-width="0.5"/>',
            '<path d="M2.6,-4.6 L4.4,-4 L2.8,-3.6 Z" fill="#f1bf00"/>']

FLAGS = {
    'spain': dict(base='#f1bf00', bands=[('#c60b1e', 'h', 0, 0.25), ('#c60b1e', 'h', 0.75, 1)], emblem=(spain_arms, 0.3, 0.5, 1.05)),
    'argentina': dict(base='#ffffff', bands=[('#74acdf', 'h', 0, 1 / 3), ('#74acdf', 'h', 2 / 3, 1)], emblem=(sun_of_may, 0.5, 0.5, 1.0)),
    'mexico': dict(base='#ffffff', bands=[('#006847', 'v', 0, 1 / 3), ('#ce1126', 'v', 2 / 3, 1)], emblem=(mexico_arms, 0.5, 0.5, 1.05)),
}

def frame(flag, t):
    flag_def = FLAGS[flag]
    m, slope, light = mapper(t)
    defs, el = pole()
    defs = [defs, shade_grad(light)]
    body = []
    cloth = region(m, 0, 1, 0, 1)
    # soft shadow of the cloth on the air behind gives it some depth
    body.append('<polygon points="%s" fill="#000000" fill-opacity="0.18" transform="translate(1.5,2)"/>' % pts(cloth))
    body.append('<polygon points="%s" fill="%s"/>' % (pts(cloth), flag_def['base']))
    for col, kind, a, b in flag_def['bands']:
        poly = region(m, 0, 1, a, b) if kind == 'h' else region(m, a, b, 0, 1)
        body.append('<polygon points="%s" fill="%s"/>' % (pts(poly), col))
    fn, eu, ev, sc = flag_def['emblem']
    ex, ey = m(eu, ev)
    rot = slope(eu, ev)
    a0 = m(eu - 0.02, ev); a1 = m(eu + 0.02, ev)
    squash = math.hypot(a1[0] - a0[0], a1[1] - a0[1]) / (0.04 * CW)
    body.append('<g transform="translate(%s,%s) rotate(%s) scale(%s,%s)">%s</g>' % (f(ex), f(ey), f(rot * 0.8), f(sc * min(1.05, squash)), f(sc), ''.join(fn())))
    body.append('<polygon points="%s" fill="url(#shd)"/>' % pts(cloth))
    body.append('<polygon points="%s" fill="none" stroke="#000000" stroke-opacity="0.45" stroke-width="0.9" stroke-linejoin="round"/>' % pts(cloth))
    # the cloth wraps round the pole
    body.append('<rect x="%s" y="%s" width="3" height="%s" rx="1.2" fill="%s" stroke="#000000" stroke-opacity="0.4" stroke-width="0.6"/>' % (
        f(X0 - 1.8), f(Y0 - 0.5), f(CH + 1), flag_def['bands'][0][0] if flag_def['bands'][0][1] == 'v' else flag_def['base']))
    return svg(FW, FH, '\n'.join(el[:1] + body + el[1:]), ''.join(defs))

def build():
    for i, flag in enumerate(('spain', 'argentina', 'mexico')):
        write_sprite('Spr_bandera%d' % (i + 1), [frame(flag, t) for t in range(NF)])

if __name__ == '__main__':
    build()
