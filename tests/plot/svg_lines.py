#!/usr/bin/env python3
# The straight strokes of an SVG as an independent reader sees them: the document's size and
# viewBox on the first line, then one stroke per line, "x1 y1 x2 y2", in the SVG's user units.
import re
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
print(root.get("width"), root.get("height"), root.get("viewBox"))
for el in root.iter():
    if not el.tag.endswith("path") or "stroke:none" in (el.get("style") or ""):
        continue
    m = re.fullmatch(r"\s*M\s*(\S+)\s+(\S+)\s*L\s*(\S+)\s+(\S+)\s*", el.get("d") or "")
    if m:
        print(*m.groups())
