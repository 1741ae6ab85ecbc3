#!/usr/bin/env python3
# The stroked paths of an SVG as an independent reader sees them: one per line,
# "width colour x0 y0 x1 y1" with the path's first and last points, in the SVG's user units.
import re
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
for el in root.iter():
    style = el.get("style") or ""
    if not el.tag.endswith("path") or "stroke:none" in style or "stroke-width" not in style:
        continue
    width = re.search(r"stroke-width:([0-9.]+)", style).group(1)
    colour = re.search(r"stroke:(rgb\([^)]*\)|[^;]+)", style).group(1).replace(" ", "")
    numbers = re.findall(r"-?[0-9.]+", re.sub(r"[MLC]", " ", el.get("d") or ""))
    if len(numbers) >= 4 and re.fullmatch(r"[\sML0-9.\-]*", el.get("d") or ""):
        print(width, colour, numbers[0], numbers[1], numbers[-2], numbers[-1])
