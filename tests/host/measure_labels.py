#!/usr/bin/env python3
"""Measures, from a picture of the editor at its smallest size, how tall and how
contrasted each printed text is.

usage: measure_labels.py EDITOR.png LABELS.tsv SCALE
LABELS.tsv: text, x, y, w, h in base units and whether the box is a key's face (the
artwork's table of the texts it prints and of the keys' texts); SCALE: pixels per
base unit in the picture.

For each text: the background is the most common brightness around it, the text's
pixels those at least a quarter as far from it as the farthest (a stem between two
pixel columns lights each at half strength); the first glyph's height
in whole rows of such pixels (its capital height, or the x-height of a lower-case
letter) and the contrast ratio of the text's colour against the background (WCAG's
relative luminance). Prints one line per text and exits non-zero when a capital is
under 7 pixels (a lower-case letter under 5) or a contrast under 4.5 : 1.
"""
import subprocess
import sys


def luminance(r, g, b):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def main():
    picture, table, scale = sys.argv[1], sys.argv[2], float(sys.argv[3])
    size = subprocess.run(["identify", "-format", "%w %h", picture], check=True, capture_output=True, text=True).stdout
    width, height = (int(v) for v in size.split())
    raw = subprocess.run(["convert", picture, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    lum = [luminance(raw[i], raw[i + 1], raw[i + 2]) for i in range(0, len(raw), 3)]

    failures = 0
    for line in open(table, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        text, x, y, w, h, exact = line.rstrip("\n").split("\t")
        x, y, w, h, exact = float(x), float(y), float(w), float(h), exact == "1"
        # The text's own columns, a little above and below it (a key's face as it is).
        margin = 0 if exact else 2
        left, top = max(0, int(x * scale)), max(0, int(y * scale) - margin)
        right, bottom = min(width, int((x + w) * scale) + margin), min(height, int((y + h) * scale) + margin + (0 if exact else 1))
        values = [lum[row * width + col] for row in range(top, bottom) for col in range(left, right)]
        background = sorted(values)[len(values) // 2]
        farthest = max(abs(v - background) for v in values)
        text_colour = max(values, key=lambda v: abs(v - background))
        ink = lambda col, row: abs(lum[row * width + col] - background) >= 0.25 * farthest

        # The first glyph: the first run of columns holding ink (a stray pixel or two
        # of something beside the text is no glyph).
        columns = [col for col in range(left, right) if any(ink(col, row) for row in range(top, bottom))]
        runs = []
        for col in columns:
            if runs and col == runs[-1][-1] + 1:
                runs[-1].append(col)
            else:
                runs.append([col])
        inked = lambda run: sum(ink(col, row) for col in run for row in range(top, bottom))
        first = next((run for run in runs if inked(run) >= 4), [])
        rows = [row for row in range(top, bottom) if any(ink(col, row) for col in first)]
        glyph = rows[-1] - rows[0] + 1 if rows else 0
        contrast = (max(text_colour, background) + 0.05) / (min(text_colour, background) + 0.05)

        lower = text[:1].islower()
        smallest = 5 if lower else 7
        ok = glyph >= smallest and contrast >= 4.5
        failures += not ok
        print("%-14s %s %2d px  contrast %5.2f : 1  %s" % (text, "x-height" if lower else "capital ", glyph, contrast,
                                                          "ok" if ok else "TOO SMALL OR FAINT"))
    if failures:
        print("%d texts are too small or too faint" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
