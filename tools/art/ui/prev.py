#!/usr/bin/env python3
import os as _os
_TOP = _os.path.normpath(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', '..'))

"""prev.py OUT.png SPRITE[:scale] ... : render every frame through svg_preview and tile them."""
import os, subprocess, sys
TOOL = _os.environ.get('SVG_PREVIEW', _os.path.join(_TOP, 'build-svgprev', 'svg_preview'))
A = _os.path.join(_TOP, 'assets')
TMP = _os.path.join(_os.environ.get('TMPDIR', '/tmp'), 'cartas-art-frames')
os.makedirs(TMP, exist_ok=True)
out = sys.argv[1]
tiles = []
for arg in sys.argv[2:]:
    parts = arg.split(':')
    name = parts[0]
    sc = parts[1] if len(parts) > 1 and parts[1] else '1'
    tint = parts[2].split(',') if len(parts) > 2 else []
    d = os.path.join(A, name)
    n = len([f for f in os.listdir(d) if f.endswith('.svg')])
    for i in range(n):
        png = f'{TMP}/{name}_{i}{"_t" if tint else ""}.png'
        r = subprocess.run([TOOL, f'{d}/{i}.svg', png, sc] + tint, capture_output=True, text=True)
        if r.returncode:
            print(r.stderr); sys.exit(1)
        tiles.append((png, (f'{name[4:]} {i}' if n > 1 else name[4:]) + (' (tinted)' if tint else '')))
args = ['montage']
for p, l in tiles:
    args += ['-label', l, p]
args += ['-tile', os.environ.get('TILE', '8x'), '-geometry', '+6+6', '-background', '#2b2b2b', '-fill', 'white',
         '-pointsize', '12', out]
subprocess.run(args, check=True)
print(out)
