#!/usr/bin/python3
"""The least-squares networks of leastsquares_networks.txt adjusted independently with numpy.

Written apart from the program's own adjustment (Gauss-Newton on the observation equations,
derivatives taken numerically here), it writes leastsquares_numpy.txt, the numbers the C++ test
compares against; with --check it recomputes them and fails when the file says otherwise.
"""
import functools
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SECOND = math.pi / (180 * 3600)


def dms_to_rad(text):
    v = float(text)
    sign = -1 if v < 0 else 1
    v = abs(v)
    d = math.floor(v + 1e-12)
    rest = round((v - d) * 10000, 6)
    m = math.floor(rest / 100 + 1e-9)
    s = rest - 100 * m
    return sign * math.radians(d + m / 60 + s / 3600)


def read_cases(path):
    cases, cur = [], None
    for line in open(path):
        f = line.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "case":
            cur = {"name": f[1], "points": [], "obs": []}
        elif f[0] == "weights":
            cur["w"] = [float(x) for x in f[1:]]
        elif f[0] == "point":
            cur["points"].append((float(f[1]), float(f[2]), len(f) > 3))
        elif f[0] == "dist":
            cur["obs"].append(("d", int(f[1]), None, int(f[2]), float(f[3])))
        elif f[0] == "azimuth":
            cur["obs"].append(("z", int(f[1]), None, int(f[2]), dms_to_rad(f[3])))
        elif f[0] == "angle":
            cur["obs"].append(("a", int(f[1]), int(f[2]), int(f[3]), dms_to_rad(f[4])))
        elif f[0] == "end":
            cases.append(cur)
    return cases


def azimuth(p, a, b):
    return math.atan2(p[b][1] - p[a][1], p[b][0] - p[a][0]) % (2 * math.pi)


def compute(p, o):
    kind, at, frm, to, _ = o
    if kind == "d":
        return math.hypot(p[to][0] - p[at][0], p[to][1] - p[at][1])
    if kind == "z":
        return azimuth(p, at, to)
    return (azimuth(p, at, to) - azimuth(p, at, frm)) % (2 * math.pi)


def sigma(p, o, w):
    sa, a, ppm, ci, ct = w
    kind, at, frm, to, _ = o
    d = math.dist(p[at], p[to])
    if kind == "d":
        return math.sqrt(a * a + (ppm * 1e-6 * d) ** 2 + ci * ci + ct * ct)
    if kind == "z":
        return math.sqrt((sa * SECOND) ** 2 + (ci * ci + ct * ct) / d ** 2)
    db = math.dist(p[at], p[frm])
    bf = math.dist(p[frm], p[to])
    return math.sqrt((sa * SECOND) ** 2 + ct * ct / db ** 2 + ct * ct / d ** 2 +
                     ci * ci * bf * bf / (db * db * d * d))


def misfit(kind, observed, computed):
    r = observed - computed
    if kind != "d":
        r = (r + math.pi) % (2 * math.pi) - math.pi
    return r


@functools.lru_cache(maxsize=None)
def chi2_quantile(p, k):
    # Bisection on the chi-square distribution function, integrated numerically with t = u*u
    # (so that the integrand stays finite at 0 for every k), independent of the program's
    # incomplete gamma function.
    lg = math.lgamma(k / 2)

    def cdf(x):
        u = np.linspace(0, math.sqrt(x), 400001)
        dens = 2 * np.exp((k - 1) * np.log(np.maximum(u, 1e-300)) - u * u / 2 -
                          (k / 2) * math.log(2) - lg)
        if k == 1:
            dens[0] = 2 * math.exp(-0.5 * math.log(2) - lg)
        return float(np.trapz(dens, u))

    lo, hi = 0.0, 10.0 * k + 10
    for _ in range(60):
        mid = (lo + hi) / 2
        if cdf(mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def adjust(case):
    pts = [list(pt[:2]) for pt in case["points"]]
    unknown = [i for i, pt in enumerate(case["points"]) if not pt[2]]
    obs = case["obs"]
    sig = np.array([sigma(pts, o, case["w"]) for o in obs])
    P = np.diag(1 / sig ** 2)
    u = 2 * len(unknown)
    h = 1e-3  # central differences: small against the lines, large against rounding
    for it in range(1, 50):
        l = np.array([misfit(o[0], o[4], compute(pts, o)) for o in obs])
        A = np.zeros((len(obs), u))
        for j, i in enumerate(unknown):
            for c in range(2):
                save = pts[i][c]
                pts[i][c] = save + h
                plus = [compute(pts, o) for o in obs]
                pts[i][c] = save - h
                minus = [compute(pts, o) for o in obs]
                pts[i][c] = save
                A[:, 2 * j + c] = [misfit(o[0], pl, mi) / (2 * h)
                                   for o, pl, mi in zip(obs, plus, minus)]
        N = A.T @ P @ A
        dx = np.linalg.solve(N, A.T @ P @ l)
        for j, i in enumerate(unknown):
            pts[i][0] += dx[2 * j]
            pts[i][1] += dx[2 * j + 1]
        if np.max(np.abs(dx)) < 1e-10:
            break
    l = np.array([misfit(o[0], o[4], compute(pts, o)) for o in obs])
    v = -l
    Qxx = np.linalg.inv(N)
    r = len(obs) - u
    vpv = float(v @ P @ v)
    s0 = math.sqrt(vpv / r)
    Qvv = np.diag(sig ** 2) - A @ Qxx @ A.T
    out = ["case %s" % case["name"], "redundancy %d" % r, "s0 %.15g" % s0,
           "chi %.15g %.15g" % (chi2_quantile(0.025, r), chi2_quantile(0.975, r))]
    for j, i in enumerate(unknown):
        C = s0 * s0 * Qxx[2 * j:2 * j + 2, 2 * j:2 * j + 2]
        vals, vecs = np.linalg.eigh(C)
        major = vecs[:, 1]
        az = math.degrees(math.atan2(major[1], major[0])) % 180
        k = math.sqrt(-2 * math.log(0.05))
        out.append("point %d %.15g %.15g %.15g %.15g %.15g %.15g %.15g" %
                   (i, pts[i][0], pts[i][1], math.sqrt(C[0, 0]), math.sqrt(C[1, 1]),
                    k * math.sqrt(vals[1]), k * math.sqrt(max(vals[0], 0)), az))
    for n, o in enumerate(obs):
        q = Qvv[n, n]
        w = v[n] / math.sqrt(q) if q > 1e-9 * sig[n] ** 2 else 0.0
        out.append("obs %d %.15g %.15g" % (n, v[n], w))
    out.append("end")
    return out


def main():
    lines = []
    for case in read_cases(os.path.join(HERE, "leastsquares_networks.txt")):
        lines += adjust(case)
    text = "\n".join(lines) + "\n"
    path = os.path.join(HERE, "leastsquares_numpy.txt")
    if "--check" in sys.argv:
        old = open(path).read().split()
        new = text.split()
        ok = len(old) == len(new) and all(
            a == b or (abs(float(a) - float(b)) <= 1e-9 * max(1, abs(float(b))))
            for a, b in zip(old, new))
        if not ok:
            print("leastsquares_numpy.txt is not what numpy computes now")
            sys.exit(1)
        return
    open(path, "w").write(text)


if __name__ == "__main__":
    main()
