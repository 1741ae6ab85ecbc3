#!/usr/bin/python3
"""Runs `cont` without the screen on topographic jobs and reads what it writes with independent
readers: the contour drawing with ezdxf, the LandXML surface with the standard XML parser. The
expected contours come from the shapes' equations, worked out here. Usage:
cont_check.py CONT_BINARY"""
import math
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import ezdxf

CONT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/cont"
NS = {"x": "http://www.landxml.org/schema/LandXML-1.2"}
N0, E0 = 5000.0, 5000.0  # where the shapes are drawn


def plane(e, n):
    """The tilted plane: 100 at the origin, rising 0.1 ft/ft east and 0.05 ft/ft north."""
    return 100 + 0.1 * (e - E0) + 0.05 * (n - N0)


def write_job(directory, points, lines=(), layers=None, name="TOPO"):
    """points: number -> (northing, easting, elevation, layer); lines: pairs of numbers."""
    qpf = [b"4,0,0"]
    qpf += [b" %d  %.8f  %.8f" % (k, p[0], p[1]) for k, p in sorted(points.items())]
    qpf.append(b"0 0 0")
    qpf += [b" %d  %.3f SHOT" % (k, p[2]) for k, p in sorted(points.items()) if p[2] != 0]
    qpf.append(b"0 -1 0")
    for a, b in lines:
        qpf += [b" %d " % a, b" %d " % b, b"-1"]
    qpf.append(b"-999")
    names = layers or ["CONTROL", "TOPO", "RIDGE", "EASEMENT", "STREET", "BUILDING", "UTILITY"]
    lay = [b"NET, 1 ", b"CONTOUR, 1 "] + [b"%-9s, 1 " % nm.encode() for nm in names]
    lay += [b" %d , %d , %d " % (k, k, p[3]) for k, p in sorted(points.items())]
    for ext, rows in (("QPF", qpf), ("LAY", lay)):
        with open(os.path.join(directory, name + "." + ext), "wb") as f:
            f.write(b"".join(r + b"\r\n" for r in rows))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(directory, *args):
    return subprocess.run([CONT, *args], cwd=directory, capture_output=True, text=True,
                          timeout=60)


def plane_job(directory):
    """An 11 x 11 grid every 10 ft on the plane, and a ridge-free breakline along one row."""
    pts, k = {}, 1
    for i in range(11):
        for j in range(11):
            n, e = N0 + 10 * j, E0 + 10 * i
            pts[k] = (n, e, plane(e, n), 2)
            k += 1
    write_job(directory, pts)


class PlaneSurface(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        plane_job(d)
        cls.result = run(d, "--interval", "1", "--index", "5", "--dxf", "TOPO-CONT.DXF",
                         "--landxml", "TOPO-TIN.XML", "--datum", "100", "--now",
                         "2027-01-02T06:30:00", "TOPO.QPF")
        cls.doc = ezdxf.readfile(os.path.join(d, "TOPO-CONT.DXF"))
        cls.xml = ET.parse(os.path.join(d, "TOPO-TIN.XML"))

    def test_report(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        out = self.result.stdout
        self.assertIn("POINTS USED           121", out)
        self.assertIn("TRIANGLES             200", out)
        # z - 100 = 0.1x + 0.05y over 100 x 100: 0.1*100*5000 + 0.05*100*5000 = 75000 cu ft.
        self.assertIn("CUT                 75000.00 CU FT  2777.78 CU YD", out)

    def test_drawing_audits_clean(self):
        auditor = self.doc.audit()
        self.assertFalse(auditor.has_errors, [str(e) for e in auditor.errors])

    def test_contours_are_the_plane_at_their_elevations(self):
        # The plane runs from 100 to 115: contours 101..114, index at 105 and 110.
        polylines = [e for e in self.doc.modelspace().query("POLYLINE")]
        self.assertEqual(len(polylines), 14)
        seen = []
        for pl in polylines:
            self.assertTrue(pl.is_3d_polyline)
            pts = list(pl.points())
            z = pts[0][2]
            seen.append(z)
            self.assertEqual(z, round(z))
            layer = "CONTOUR-INDEX" if z % 5 == 0 else "CONTOUR-MINOR"
            self.assertEqual(pl.dxf.layer, layer)
            for x, y, zz in pts:
                self.assertEqual(zz, z)
                self.assertAlmostEqual(plane(x, y), z, places=6)
        self.assertEqual(sorted(seen), [float(v) for v in range(101, 115)])
        labels = [t.dxf.text for t in self.doc.modelspace().query("TEXT")]
        self.assertEqual(sorted(set(labels)), ["105", "110"])
        # Labels run along their contour, upright: the contours run across the gradient
        # (0.1, 0.05), at atan2(0.1, -0.05) = 116.565 degrees, upright -63.435 degrees.
        for t in self.doc.modelspace().query("TEXT"):
            self.assertAlmostEqual(t.dxf.rotation, -63.4349488, places=4)

    def test_tin_faces_match_the_landxml_surface(self):
        faces = self.doc.modelspace().query("3DFACE")
        self.assertEqual(len(faces), 200)
        for f in faces:
            for v in (f.dxf.vtx0, f.dxf.vtx1, f.dxf.vtx2):
                self.assertAlmostEqual(plane(v[0], v[1]), v[2], places=6)
            self.assertEqual(f.dxf.layer, "TIN")
        root = self.xml.getroot()
        units = root.find("x:Units/x:Imperial", NS)
        self.assertEqual(units.get("linearUnit"), "USSurveyFoot")
        self.assertEqual(root.get("date"), "2027-01-02")
        pnts = root.findall(".//x:Surface/x:Definition/x:Pnts/x:P", NS)
        ids = {}
        for p in pnts:
            n, e, z = map(float, p.text.split())
            ids[p.get("id")] = (n, e, z)
            self.assertAlmostEqual(plane(e, n), z, places=6)
        self.assertEqual(len(ids), 121)
        fs = root.findall(".//x:Surface/x:Definition/x:Faces/x:F", NS)
        self.assertEqual(len(fs), 200)
        for f in fs:
            three = f.text.split()
            self.assertEqual(len(three), 3)
            for i in three:
                self.assertIn(i, ids)


class RoofWithRidge(unittest.TestCase):
    """A gable roof: eaves at 100 on east 0 and 100, the ridge at 110 on east 50 from north 0
    to 200 drawn as a line on layer RIDGE. Contours at L lie at east 5(L-100) and
    100-5(L-100): none may cross the ridge."""

    def test_breaklines_by_name_keep_contours_off_the_ridge(self):
        with tempfile.TemporaryDirectory() as d:
            pts, k = {}, 1
            for y in range(0, 201, 50):
                for x in (0, 100):
                    pts[k] = (N0 + y, E0 + x, 100.0, 2)
                    k += 1
            pts[20], pts[21] = (N0, E0 + 50, 110.0, 3), (N0 + 200, E0 + 50, 110.0, 3)
            write_job(d, pts, lines=[(20, 21)])
            r = run(d, "--breaklines", "ridge", "--dxf", "ROOF.DXF", "--landxml", "ROOF.XML",
                    "TOPO.QPF")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("BREAKLINES USED       1", r.stdout)
            doc = ezdxf.readfile(os.path.join(d, "ROOF.DXF"))
            for pl in doc.modelspace().query("POLYLINE"):
                xs = [p[0] - E0 for p in pl.points()]
                z = list(pl.points())[0][2]
                if z < 110:
                    self.assertTrue(all(x < 50 for x in xs) or all(x > 50 for x in xs))
                    for x in xs:
                        self.assertAlmostEqual(min(x, 100 - x), 5 * (z - 100), places=6)
            bls = ET.parse(os.path.join(d, "ROOF.XML")).getroot().findall(
                ".//x:Breaklines/x:Breakline", NS)
            self.assertEqual(len(bls), 1)

            # A line across the ridge at 105 where the ridge is at 110: refused, naming both.
            pts[22], pts[23] = (N0 + 100, E0 + 25, 105.0, 3), (N0 + 100, E0 + 75, 105.0, 3)
            write_job(d, pts, lines=[(20, 21), (22, 23)])
            r = run(d, "--breaklines", "3", "TOPO.QPF")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("LINE 22-23 REFUSED: CROSSES LINE 20-21 AT ANOTHER ELEVATION", r.stdout)
            self.assertIn("BREAKLINES USED       1", r.stdout)


class Refusals(unittest.TestCase):
    """Each refusal: status 2, one line on stderr, nothing written, the job as it was."""

    def refused(self, points, *args, lines=(), says):
        with tempfile.TemporaryDirectory() as d:
            write_job(d, points, lines)
            before = sorted(os.listdir(d))
            job = read(os.path.join(d, "TOPO.QPF"))
            r = run(d, *args, "TOPO.QPF")
            self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
            self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
            self.assertIn(says, r.stderr)
            self.assertEqual(sorted(os.listdir(d)), before)
            self.assertEqual(read(os.path.join(d, "TOPO.QPF")), job)

    GOOD = {1: (N0, E0, 100.0, 2), 2: (N0, E0 + 50, 101.0, 2), 3: (N0 + 50, E0, 102.0, 2)}

    def test_too_few_points(self):
        pts = {1: (N0, E0, 100.0, 2), 2: (N0, E0 + 50, 101.0, 2), 3: (N0 + 50, E0, 0.0, 2)}
        self.refused(pts, "--dxf", "OUT.DXF", says="fewer than three usable points")

    def test_collinear(self):
        pts = {k: (N0 + k, E0 + 2 * k, 100.0 + k, 2) for k in range(1, 6)}
        self.refused(pts, "--dxf", "OUT.DXF", says="on one line")

    def test_same_position_other_elevation_names_both(self):
        pts = dict(self.GOOD)
        pts[7] = (N0 + 50, E0, 99.0, 2)
        self.refused(pts, "--landxml", "OUT.XML", says="points 3 and 7")

    def test_datum_outside(self):
        self.refused(self.GOOD, "--dxf", "OUT.DXF", "--datum", "90", says="outside")

    def test_outputs_that_are_the_job(self):
        for out in ("TOPO.QPF", "topo.lay", "OTHER.QPF"):
            self.refused(self.GOOD, "--dxf", out, says="will not write")
            self.refused(self.GOOD, "--landxml", out, says="will not write")

    def test_drawing_and_surface_named_as_one_file(self):
        self.refused(self.GOOD, "--dxf", "OUT.DXF", "--landxml", "./OUT.DXF", says="as one file")

    def test_unreadable_job_and_bad_options(self):
        with tempfile.TemporaryDirectory() as d:
            r = run(d, "--dxf", "OUT.DXF", "NONE.QPF")
            self.assertEqual(r.returncode, 2)
            self.assertEqual(os.listdir(d), [])
            for bad in (["--interval", "0.05"], ["--interval", "200"], ["--index", "x"],
                        ["--range", "5"]):
                self.assertEqual(run(d, *bad, "NONE.QPF").returncode, 2, bad)


if __name__ == "__main__":
    unittest.main(verbosity=1)
