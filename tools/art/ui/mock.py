#!/usr/bin/env python3
import os as _os
_TOP = _os.path.normpath(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', '..'))

"""Stack sprites on a 1024x768 canvas the way a screen might: mock.py OUT (name frame x y)..."""
import subprocess, sys
T = _os.environ.get('SVG_PREVIEW', _os.path.join(_TOP, 'build-svgprev', 'svg_preview')); A = _os.path.join(_TOP, 'assets'); F = _os.path.join(_os.environ.get('TMPDIR', '/tmp'), 'cartas-art-frames')
out = sys.argv[1]
items = sys.argv[2:]
args = ['convert', '-size', '1024x768', 'xc:#000000']
for i in range(0, len(items), 4):
    name, fr, x, y = items[i], items[i + 1], float(items[i + 2]), float(items[i + 3])
    png = f'{F}/m_{name}_{fr}.png'
    subprocess.run([T, '-a', f'{A}/{name}/{fr}.svg', png], check=True)
    w, h = map(int, subprocess.run(['identify', '-format', '%w %h', png], capture_output=True, text=True).stdout.split())
    args += [png, '-geometry', f'+{int(x - w / 2)}+{int(y - h / 2)}', '-composite']
args.append(out)
subprocess.run(args, check=True)
