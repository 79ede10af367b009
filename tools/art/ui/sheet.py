#!/usr/bin/env python3
import os as _os
_TOP = _os.path.normpath(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', '..'))

"""sheet.py OUT.png COLS SPRITE[:scale[:r,g,b]] ... : one labelled strip per sprite, strips tiled COLS wide."""
import os, subprocess, sys
TOOL = _os.environ.get('SVG_PREVIEW', _os.path.join(_TOP, 'build-svgprev', 'svg_preview'))
A = _os.path.join(_TOP, 'assets')
TMP = _os.path.join(_os.environ.get('TMPDIR', '/tmp'), 'cartas-art-frames')
os.makedirs(TMP, exist_ok=True)
out, cols = sys.argv[1], sys.argv[2]
strips = []
for j, arg in enumerate(sys.argv[3:]):
    parts = arg.split(':')
    name = parts[0]
    sc = parts[1] if len(parts) > 1 and parts[1] else '1'
    tint = parts[2].split(',') if len(parts) > 2 else []
    d = os.path.join(A, name)
    n = len([f for f in os.listdir(d) if f.endswith('.svg')])
    pngs = []
    for i in range(n):
        png = f'{TMP}/s{j}_{name}_{i}.png'
        subprocess.run([TOOL, f'{d}/{i}.svg', png, sc] + tint, check=True)
        pngs.append(png)
    label = name + (f'  x{sc}' if sc != '1' else '') + (f'  tint {",".join(tint)}' if tint else '') + (f'  ({n} frames)' if n > 1 else '')
    strip = f'{TMP}/strip{j}.png'
    subprocess.run(['montage'] + pngs + ['-tile', f'{n}x1', '-geometry', '+3+3', '-background', '#2b2b2b', strip], check=True)
    lab = f'{TMP}/lstrip{j}.png'
    subprocess.run(['convert', strip, '-background', '#2b2b2b', '-fill', '#e0e0e0', '-pointsize', '13',
                    f'label:{label}', '-gravity', 'west', '-append', '-bordercolor', '#2b2b2b', '-border', '6', lab], check=True)
    strips.append(lab)
subprocess.run(['montage'] + strips + ['-mode', 'concatenate', '-tile', f'{cols}x', '-background', '#2b2b2b', out], check=True)
print(out)
