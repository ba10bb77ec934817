#!/usr/bin/env python3
"""Reference Delaunay triangulations of scattered points in general position.

For each point set the triangles of scipy.spatial.Delaunay (qhull), as sorted
1-based vertex triples. Every set is checked to be safely in general
position: for every interior edge the in-circle determinant of the two
triangles sharing it, computed exactly with fractions.Fraction, is far from
zero relative to its terms, so any correct Delaunay triangulation has the
same triangles, and no three hull points are collinear.

Writes delaunay_reference.txt beside this script, rows of
    set   <name> <n> <number of triangles>
    point <name> x y          (n rows, node k is the k-th; repr round-trips)
    tri   <name> a b c        (a < b < c)
Run by hand: /usr/bin/python3 tests/data/delaunay_reference.py
"""
import os
from fractions import Fraction

import numpy as np
from scipy.spatial import ConvexHull, Delaunay


def incircle_ratio(a, b, c, d):
    """Exact in-circle determinant of d against ccw (a, b, c), relative to
    the sum of magnitudes of its terms."""
    ax, ay = Fraction(a[0]) - Fraction(d[0]), Fraction(a[1]) - Fraction(d[1])
    bx, by = Fraction(b[0]) - Fraction(d[0]), Fraction(b[1]) - Fraction(d[1])
    cx, cy = Fraction(c[0]) - Fraction(d[0]), Fraction(c[1]) - Fraction(d[1])
    la, lb, lc = ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy
    terms = [la * (bx * cy - by * cx), lb * (cx * ay - cy * ax), lc * (ax * by - ay * bx)]
    det = sum(terms)
    scale = sum(abs(t) for t in terms)
    return float(abs(det) / scale) if scale else 0.0


def check_general_position(name, pts, tri):
    for s, simplex in enumerate(tri.simplices):
        for j, nb in enumerate(tri.neighbors[s]):
            if nb < 0 or nb < s:
                continue
            a, b, c = (pts[i] for i in simplex)
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) < 0:
                b, c = c, b
            opposite = [v for v in tri.simplices[nb] if v not in simplex][0]
            r = incircle_ratio(a, b, c, pts[opposite])
            assert r > 1e-9, (name, s, nb, r)
    hull = ConvexHull(pts)
    v = hull.vertices
    for i in range(len(v)):
        p, q, r = pts[v[i - 1]], pts[v[i]], pts[v[(i + 1) % len(v)]]
        cross = (Fraction(q[0]) - Fraction(p[0])) * (Fraction(r[1]) - Fraction(p[1])) - \
                (Fraction(q[1]) - Fraction(p[1])) * (Fraction(r[0]) - Fraction(p[0]))
        assert cross != 0, (name, "collinear hull")


def point_sets():
    rng = np.random.default_rng(20261215)
    sets = []
    sets.append(("uniform50", rng.random((50, 2))))
    u = rng.random((300, 2)) * [3.0, 2.0] - 1.0
    sets.append(("uniform300", u))
    sets.append(("uniform300_sorted", u[np.lexsort((u[:, 1], u[:, 0]))]))
    centres = rng.random((5, 2)) * 10.0
    clustered = np.vstack([c + 0.05 * rng.standard_normal((40, 2)) for c in centres])
    sets.append(("clustered200", clustered))
    g = np.array([(i, j) for i in range(15) for j in range(15)], dtype=float)
    jitter = g + 0.2 * (rng.random(g.shape) - 0.5)
    sets.append(("jittered_grid", jitter))
    order = rng.permutation(len(jitter))
    sets.append(("jittered_grid_shuffled", jitter[order]))
    sets.append(("offset", 1000.0 + 10.0 * rng.random((120, 2))))
    sets.append(("wide", rng.random((150, 2)) * [100.0, 1.0]))
    return sets


def main():
    out = []
    for name, pts in point_sets():
        pts = np.asarray(pts, dtype=float)
        tri = Delaunay(pts)
        check_general_position(name, pts, tri)
        # Every point is a vertex: 2n - 2 - (hull points) triangles.
        hull = ConvexHull(pts)
        assert len(tri.simplices) == 2 * len(pts) - 2 - len(hull.vertices), name
        triangles = sorted(tuple(sorted(int(v) + 1 for v in s)) for s in tri.simplices)
        out.append(f"set {name} {len(pts)} {len(triangles)}")
        for x, y in pts:
            out.append(f"point {name} {float(x)!r} {float(y)!r}")
        for t in triangles:
            out.append(f"tri {name} {t[0]} {t[1]} {t[2]}")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "delaunay_reference.txt")
    with open(path, "w") as f:
        f.write("# Delaunay triangles from scipy.spatial.Delaunay; made by delaunay_reference.py\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
