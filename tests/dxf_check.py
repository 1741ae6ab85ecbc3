#!/usr/bin/python3
"""Reads what `platrix --export-dxf` writes with an independent DXF reader (ezdxf) and checks it
against the job it came from. Usage: dxf_check.py PLATRIX_BINARY"""
import math
import os
import subprocess
import sys
import tempfile
import unittest

import ezdxf

PLATRIX = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/platrix"

# The job: number -> (northing, easting, elevation, description as code page 437 bytes, layer).
POINTS = {
    1: (5000.0, 5000.0, 100.25, b"IPF", 1),
    2: (5000.0, 5300.0, 0.0, b"IRON.PIN", 1),
    3: (5200.0, 5300.0, 0.0, b"", 3),
    4: (5200.0, 5000.0, -12.5, b"\x82LM", 3),  # e acute in code page 437
    10: (5100.0, 5100.0, 0.0, b"", 4),
    11: (5100.0, 5200.0, 0.0, b"", 4),
    12: (5200.0, 5100.0, 0.0, b"", 4),
    13: (5000.0, 5100.0, 0.0, b"", 4),
    14: (5100.0, 5000.0, 0.0, b"", 4),
    20: (5500.0, 5000.0, 0.0, b"", 5),
    21: (5600.0, 5000.0 + 200 * math.cos(math.radians(30)), 0.0, b"", 6),
    22: (5600.0, 5000.0 - 200 * math.cos(math.radians(30)), 0.0, b"", 6),
    # Not a number a float holds: the drawing must give the job's 3 decimals, not the float's.
    30: (5300.0, 5300.0, 1234.567, b"5%%D%", 7),  # CAD codes: %%D is a degree sign
    # A curve whose ends have elevations: a breakline rising along its arc.
    40: (5800.0, 5000.0, 0.0, b"", 2),
    41: (5800.0, 5100.0, 10.0, b"", 2),
    42: (5900.0, 5000.0, 20.5, b"", 2),
}
LINES = [(1, 2), (2, 3), (3, 4), (4, 1), (12, 21), (1, 9)]  # 9 holds no point
CURVES = [(11, 10, 12), (13, 10, 14), (21, 20, 22), (11, 31, 12),  # 31 holds no point
          (42, 40, 41)]  # clockwise
# Layers 1..7: name in the layer file and linetype.
LAYERS = [("CONTROL", 1), ("TOPO", 2), ("LOT LINE", 3), ("EASEMENT", 4), ("STREET", 5),
          ("STREET", 6), ("UTILITY", 1)]
EXPECTED_LAYER_NAMES = ["CONTROL", "TOPO", "LOT_LINE", "EASEMENT", "STREET", "STREET_6",
                        "UTILITY"]
# The plot colour of each layer (blue, green, cyan, red, magenta, brown, white) as AutoCAD
# colour numbers.
EXPECTED_ACI = [5, 3, 4, 1, 6, 32, 7]
# The dash masks of linetypes 1..6 (16 pixels, from the top bit).
MASKS = {1: 0xFFFF, 2: 0xFFFC, 3: 0xEEEE, 4: 0xFFF6, 5: 0xFFB6, 6: 0xAAAA}


def crlf(lines):
    return b"".join(l + b"\r\n" for l in lines)


def write_job(directory, name="JOB"):
    qpf = [b"4,0,0"]
    qpf += [b" %d  %.8f  %.8f" % (n, p[0], p[1]) for n, p in sorted(POINTS.items())]
    qpf.append(b"0 0 0")
    for n, p in sorted(POINTS.items()):
        if p[2] != 0 or p[3]:
            qpf.append(b" %d  %.3f %s" % (n, p[2], p[3] or b"0"))
    qpf.append(b"0 -1 0")
    for a, b in LINES:
        qpf += [b" %d " % a, b" %d " % b, b"-1"]
    qpf.append(b"-999")
    qpf += [b" %d  %d  %d " % c for c in CURVES]
    lay = [b"NET, 1 ", b"CONTOUR, 1 "]
    lay += [b"%-9s, %d " % (nm.encode(), lt) for nm, lt in LAYERS]
    lay += [b" %d , %d , %d " % (n, n, p[4]) for n, p in sorted(POINTS.items())]
    with open(os.path.join(directory, name + ".QPF"), "wb") as f:
        f.write(crlf(qpf))
    with open(os.path.join(directory, name + ".LAY"), "wb") as f:
        f.write(crlf(lay))


def export(directory, out, job="JOB.QPF"):
    return subprocess.run([PLATRIX, "--export-dxf", out, job], cwd=directory,
                          capture_output=True, text=True, timeout=60)


def file_contents(directory):
    out = {}
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                out[name] = f.read()
    return out


def cad_text(raw):
    """The text a CAD program shows for a TEXT value: "%%%" is a percent sign, "%%D", "%%C"
    and "%%P" the degree, diameter and plus-minus signs, "%%nnn" character nnn; "%%K", "%%O"
    and "%%U" switch strike-through, overline and underline and show nothing."""
    out, i = "", 0
    while i < len(raw):
        if raw.startswith("%%", i) and i + 2 < len(raw):
            code = raw[i + 2].lower()
            if code == "%":
                out, i = out + "%", i + 3
                continue
            if code in "dcp":
                out, i = out + {"d": "\u00b0", "c": "\u2300", "p": "\u00b1"}[code], i + 3
                continue
            if code in "kou":
                i += 3
                continue
            if raw[i + 2:i + 5].isdigit() and len(raw[i + 2:i + 5]) == 3:
                out, i = out + chr(int(raw[i + 2:i + 5])), i + 5
                continue
        out, i = out + raw[i], i + 1
    return out


def dash_runs(mask):
    bits = format(mask, "016b")
    runs, i = [], 0
    while i < 16:
        j = i
        while j < 16 and bits[j] == bits[i]:
            j += 1
        runs.append(float(j - i) if bits[i] == "1" else -float(j - i))
        i = j
    return runs


def arc_of(start, centre, end):
    """Centre, radius and counterclockwise start and end angles of the arc shorter than a
    half circle from start to end."""
    (n1, e1), (nc, ec), (n2, e2) = (POINTS[start][:2], POINTS[centre][:2], POINTS[end][:2])
    a1 = math.degrees(math.atan2(n1 - nc, e1 - ec)) % 360
    a2 = math.degrees(math.atan2(n2 - nc, e2 - ec)) % 360
    if (a2 - a1) % 360 > 180:
        a1, a2 = a2, a1
    return (ec, nc), math.hypot(n1 - nc, e1 - ec), a1, a2


class ExportedJob(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        write_job(cls.tmp.name)
        cls.run_result = export(cls.tmp.name, "JOB.DXF")
        cls.doc = ezdxf.readfile(os.path.join(cls.tmp.name, "JOB.DXF"))
        cls.msp = cls.doc.modelspace()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def entities(self, kind):
        return [e for e in self.msp if e.dxftype() == kind]

    def test_written_without_complaint_and_audits_clean(self):
        self.assertEqual(self.run_result.returncode, 0, self.run_result.stderr)
        self.assertEqual(self.run_result.stderr, "")
        auditor = self.doc.audit()
        self.assertEqual([str(e) for e in auditor.errors], [])
        self.assertEqual([f.message for f in auditor.fixes], [])
        self.assertEqual(os.listdir(self.tmp.name).count("JOB.DXF.$$$"), 0)

    def test_layers_keep_names_linetypes_and_colours(self):
        for i, (name, linetype) in enumerate(LAYERS):
            with self.subTest(layer=i + 1):
                layer = self.doc.layers.get(EXPECTED_LAYER_NAMES[i])
                self.assertEqual(layer.dxf.color, EXPECTED_ACI[i])
                if linetype == 1:
                    self.assertEqual(layer.dxf.linetype.upper(), "CONTINUOUS")
                    continue
                lt = self.doc.linetypes.get(layer.dxf.linetype)
                tags = lt.pattern_tags.tags
                pattern = [t.value for t in tags if t.code == 49]
                self.assertEqual(pattern, dash_runs(MASKS[linetype]))
                self.assertEqual([t.value for t in tags if t.code == 40], [16.0])

    def test_every_point_as_a_bare_point_on_pnts(self):
        points = {(round(e.dxf.location.x, 6), round(e.dxf.location.y, 6)): e
                  for e in self.entities("POINT")}
        self.assertEqual(len(points), len(POINTS))
        self.assertEqual(self.entities("TEXT"), [])
        for n, (north, east, elev, desc, layer) in POINTS.items():
            with self.subTest(point=n):
                p = points[(round(east, 6), round(north, 6))]
                # The elevation as the job's file writes it, to the last digit.
                self.assertEqual(p.dxf.location.z, elev)
                self.assertEqual(p.dxf.layer, "PNTS")
        self.assertEqual(self.doc.header["$PDMODE"], 34)
        self.assertGreater(self.doc.header["$PDSIZE"], 0)

    def test_every_point_as_a_symbol_with_its_attributes_on_its_layer(self):
        block = self.doc.blocks.get("POINT")
        self.assertEqual(sorted(e.dxftype() for e in block if e.dxftype() != "ATTDEF"),
                         ["CIRCLE", "LINE", "LINE"])
        self.assertEqual([a.dxf.tag for a in block.attdefs()], ["PNT", "ELEV", "DESC"])
        inserts = {int(e.get_attrib_text("PNT")): e for e in self.entities("INSERT")}
        self.assertEqual(sorted(inserts), sorted(POINTS))
        for n, (north, east, elev, desc, layer) in POINTS.items():
            with self.subTest(point=n):
                i = inserts[n]
                self.assertEqual(i.dxf.name, "POINT")
                self.assertEqual(i.dxf.layer, EXPECTED_LAYER_NAMES[layer - 1])
                self.assertAlmostEqual(i.dxf.insert.x, east, places=6)
                self.assertAlmostEqual(i.dxf.insert.y, north, places=6)
                self.assertEqual(i.dxf.insert.z, elev)
                self.assertEqual(i.get_attrib_text("ELEV"), "%.3f" % elev if elev else "")
                # As a CAD program shows it: a description's own "%%D" is no degree sign.
                self.assertEqual(cad_text(i.get_attrib_text("DESC")), desc.decode("cp437"))
                for a in i.attribs:
                    self.assertEqual(a.dxf.layer, i.dxf.layer)
                    # Beside the point: within a few label heights.
                    self.assertLess(math.hypot(a.dxf.insert.x - east, a.dxf.insert.y - north),
                                    5 * a.dxf.height)

    def test_linework_with_elevations_as_3d_polylines(self):
        polylines = self.entities("POLYLINE")
        for p in polylines:
            self.assertTrue(p.is_3d_polyline)
        elevated = lambda ns: all(n in POINTS and POINTS[n][2] != 0 for n in ns)
        lines = [l for l in LINES if elevated(l)]
        curves = [c for c in CURVES if elevated((c[0], c[2])) and c[1] in POINTS]
        self.assertEqual((len(lines), len(curves)), (1, 1))
        self.assertEqual(len(polylines), len(lines) + len(curves))
        for (a, b), p in zip(lines, polylines):
            self.assertEqual(p.dxf.layer, EXPECTED_LAYER_NAMES[POINTS[a][4] - 1] + "-3D")
            self.assertEqual([tuple(v.dxf.location) for v in p.vertices],
                             [(POINTS[n][1], POINTS[n][0], POINTS[n][2]) for n in (a, b)])
        for (a, c, b), p in zip(curves, polylines[len(lines):]):
            self.assertEqual(p.dxf.layer, EXPECTED_LAYER_NAMES[POINTS[a][4] - 1] + "-3D")
            v = [tuple(v.dxf.location) for v in p.vertices]
            self.assertGreater(len(v), 2)
            self.assertEqual(v[0], (POINTS[a][1], POINTS[a][0], POINTS[a][2]))
            self.assertEqual(v[-1], (POINTS[b][1], POINTS[b][0], POINTS[b][2]))
            radius = math.hypot(POINTS[a][0] - POINTS[c][0], POINTS[a][1] - POINTS[c][1])
            for x, y, z in v:
                self.assertAlmostEqual(math.hypot(x - POINTS[c][1], y - POINTS[c][0]), radius,
                                       places=6)
            zs = [z for _, _, z in v]
            self.assertEqual(zs, sorted(zs, reverse=POINTS[a][2] > POINTS[b][2]))

    def test_lines_between_existing_points_on_the_first_points_layer(self):
        expected = sorted((POINTS[a][1], POINTS[a][0], POINTS[b][1], POINTS[b][0],
                           EXPECTED_LAYER_NAMES[POINTS[a][4] - 1])
                          for a, b in LINES if a in POINTS and b in POINTS)
        got = sorted((round(e.dxf.start.x, 6), round(e.dxf.start.y, 6), round(e.dxf.end.x, 6),
                      round(e.dxf.end.y, 6), e.dxf.layer) for e in self.entities("LINE"))
        self.assertEqual(len(got), len(expected))
        for g, x in zip(got, expected):
            self.assertEqual(g[4], x[4])
            for a, b in zip(g[:4], x[:4]):
                self.assertAlmostEqual(a, b, places=6)

    def test_curves_are_arcs_turning_the_way_the_curve_runs(self):
        arcs = self.entities("ARC")
        live = [c for c in CURVES if all(n in POINTS for n in c)]
        self.assertEqual(len(arcs), len(live))
        for c, arc in zip(live, arcs):
            with self.subTest(curve=c):
                (cx, cy), radius, a1, a2 = arc_of(*c)
                self.assertAlmostEqual(arc.dxf.center.x, cx, places=6)
                self.assertAlmostEqual(arc.dxf.center.y, cy, places=6)
                self.assertAlmostEqual(arc.dxf.radius, radius, places=6)
                self.assertAlmostEqual(arc.dxf.start_angle % 360, a1, places=6)
                self.assertAlmostEqual(arc.dxf.end_angle % 360, a2, places=6)
                self.assertEqual(arc.dxf.layer, EXPECTED_LAYER_NAMES[POINTS[c[0]][4] - 1])

    def test_feet_and_extents_of_the_job(self):
        self.assertEqual(self.doc.header["$INSUNITS"], 2)
        xs = [p[1] for p in POINTS.values()]
        ys = [p[0] for p in POINTS.values()]
        zs = [p[2] for p in POINTS.values()]
        for c in CURVES:  # the arcs reach beyond their points
            if all(n in POINTS for n in c):
                (cx, cy), r, a1, a2 = arc_of(*c)
                sweep = (a2 - a1) % 360
                for k in range(1001):
                    a = math.radians(a1 + sweep * k / 1000)
                    xs.append(cx + r * math.cos(a))
                    ys.append(cy + r * math.sin(a))
        low, high = self.doc.header["$EXTMIN"], self.doc.header["$EXTMAX"]
        for got, want in zip(list(low) + list(high),
                             [min(xs), min(ys), min(zs), max(xs), max(ys), max(zs)]):
            self.assertAlmostEqual(got, want, places=3)


class Refusals(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a missing job", "NONE.QPF", "OUT.DXF", "cannot read the coordinate file"),
            ("a directory for a job", "SUB", "OUT.DXF", "cannot read the coordinate file"),
            ("a file that is not a job", "BIN.QPF", "OUT.DXF", "is not a coordinate file"),
            ("an output in a missing directory", "JOB.QPF", "NODIR/OUT.DXF",
             "cannot write the drawing"),
            # The two names swapped: the job would be overwritten by a drawing of nothing.
            ("an earlier drawing named as the job", "OLD.DXF", "JOB.QPF",
             "is never an output"),
            ("a text that holds no record of a job", "NOTE.QPF", "OUT.DXF",
             "is not a coordinate file"),
        ]
        for name, job, out, says in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as d:
                write_job(d)
                os.mkdir(os.path.join(d, "SUB"))
                with open(os.path.join(d, "BIN.QPF"), "wb") as f:
                    f.write(b"4,0,0\r\n\0\0\0")
                with open(os.path.join(d, "NOTE.QPF"), "wb") as f:
                    f.write(b"survey of lot 12\r\n")
                self.assertEqual(export(d, "OLD.DXF").returncode, 0)
                before = file_contents(d)
                r = export(d, out, job)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(says, r.stderr)
                after = file_contents(d)
                self.assertEqual(after, before)

    def test_an_old_drawing_is_replaced_whole(self):
        with tempfile.TemporaryDirectory() as d:
            write_job(d)
            with open(os.path.join(d, "OUT.DXF"), "w") as f:
                f.write("old")
            r = export(d, "OUT.DXF")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(sorted(os.listdir(d)), ["JOB.LAY", "JOB.QPF", "OUT.DXF"])
            self.assertEqual(len(ezdxf.readfile(os.path.join(d, "OUT.DXF")).modelspace()
                                 .query("POINT")), len(POINTS))


if __name__ == "__main__":
    unittest.main(verbosity=1)
