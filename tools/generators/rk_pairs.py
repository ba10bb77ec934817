#!/usr/bin/env python3
"""Coefficient tables of the three embedded Runge-Kutta pairs.

Writes ode/rk_pair_tables.h: for each pair the matrix A, the weights of the
formula that is not propagated (b), the abscissae (c) and, for the 8(7)
pair, the weights of the propagated formula (bhat); for the 5(4) pair also
the three extra stages of its continuous extension, the interpolation
coefficients r and the weights e of its early error estimate.

Sources (published rationals, transcribed here):
  - 3(2): P. Bogacki and L. F. Shampine, A 3(2) pair of Runge-Kutta
    formulas, Appl. Math. Lett. 2 (1989) 321-325.
  - 5(4): P. Bogacki and L. F. Shampine, An efficient Runge-Kutta (4,5)
    pair, Comput. Math. Appl. 32 (1996) 15-28. Rows 10 and 11 of the
    continuous extension and r are held as 16- and 17-digit decimals; they
    are copied as written.
  - 8(7): P. J. Prince and J. R. Dormand, High order embedded Runge-Kutta
    formulae, J. Comput. Appl. Math. 7 (1981) 67-75, the pair RK8(7)13M.
    The paper prints rationals that approximate the real coefficients, so
    its conditions hold to the rounding level of those rationals.

Checks, in exact rational arithmetic (fractions), before anything is
written; the script stops on the first failure:
  - c_i = sum_j a_ij for every row (decimal rows to 1e-15);
  - the order conditions over all rooted trees: 3(2) row A(4,.) to order 3
    and b to order 2; 5(4) row A(8,.) to order 5 and b to order 4; 8(7)
    bhat to order 8 and b to order 7 (to 1e-16 for the rounded rationals of
    the 8(7) pair, exactly for the others);
  - the zero pattern that lets the 8(7) pair reuse stage slots: A(k,2) = 0
    for k >= 5, A(k,3) = 0 for k >= 7, b = bhat = 0 for stages 2 to 5;
  - the early error estimate e of the 5(4) pair vanishes on every tree up
    to order 4 and on none of order 5 (a difference of two fourth-order
    formulas of the first six stages, so the estimate is O(h^5));
  - the interpolant of the 5(4) pair, taken about the end of the step,
    gives back the start of the step: sum over j of (-1)^j r(k, j) =
    -A(8, k) (to 1e-13).

Each rational is written as the nearest double (Python's float of a
Fraction is correctly rounded); decimals are written as given.

Run from the repository root:  python3 tools/generators/rk_pairs.py
"""
import os
import sys
from fractions import Fraction as F

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "ode", "rk_pair_tables.h")


def fr(text):
    """A rational from "p/q" or an integer string."""
    return F(text)


# ------------------------------------------------------------------ 3(2)

A23 = [
    [],
    ["1/2"],
    ["0", "3/4"],
    ["2/9", "1/3", "4/9"],
]
B23 = ["7/24", "1/4", "1/3", "1/8"]
C23 = ["0", "1/2", "3/4", "1"]

# ------------------------------------------------------------------ 5(4)

A45 = [
    [],
    ["1/6"],
    ["2/27", "4/27"],
    ["183/1372", "-162/343", "1053/1372"],
    ["68/297", "-4/11", "42/143", "1960/3861"],
    ["597/22528", "81/352", "63099/585728", "58653/366080", "4617/20480"],
    ["174197/959244", "-30942/79937", "8152137/19744439", "666106/1039181",
     "-29421/29068", "482048/414219"],
    ["587/8064", "0", "4440339/15491840", "24353/124800", "387/44800",
     "2152/5985", "7267/94080"],
    # The continuous extension.
    ["455/6144", "0", "10256301/35409920", "2307361/17971200", "-387/102400",
     "73/5130", "-7267/215040", "1/32"],
]
A45_DECIMAL = [
    ["-0.06358724036162344", "0.5742461924818869", "-0.06365063007249953",
     "0.043159777438314964", "0.8370112883898733", "-0.34045447246719235",
     "0.04926503818334922", "-0.006882677669165966", "-0.1957739425896097"],
    ["0.0636090772400987", "0.01057854182854183", "0.06600100945670531",
     "0.02048391555358402", "0.0036822703302195484", "0.155258632271002",
     "-0.08509702513818027", "0.1", "-0.1", "-0.12340531043086005"],
]
B45 = ["2479/34992", "0", "123/416", "612941/3411720", "43/1440", "2272/6561",
       "79937/1113912", "3293/556956"]
C45 = ["0", "1/6", "2/9", "3/7", "2/3", "3/4", "1", "1", "1/2", "5/6", "1/9"]
E45 = ["-3/1280", "0", "6561/632320", "-343/20800", "243/12800", "-1/95", "0"]
R45 = [
    ["0", "-3.286970880342794", "-16.577402175822957", "-34.205462244802526",
     "-32.3898455311264", "-11.547607240534195"],
    ["0", "0", "0", "0", "0", "0"],
    ["0", "-12.035023433323733", "-57.04845970564873", "-106.67089628427365",
     "-88.6167609184745", "-27.245925284262768"],
    ["0", "-7.1817638119804785", "-32.574021109464375", "-58.88620099925996",
     "-47.606576610356406", "-14.307769126529058"],
    ["0", "-0.4230860921485922", "-1.748617963826297", "-3.000847537878788",
     "-2.396355195730196", "-0.7296779223862557"],
    ["0", "-6.861647087941218", "-1.7935169069960781", "34.32116842799104",
     "48.73369270891472", "19.121088881250603"],
    ["0", "-4.171109693877551", "-24.563201530612243", "-51.67541454081633",
     "-45.88220663265306", "-14.676126700680271"],
    ["1", "9.3125", "39.078125", "73.671875", "62.359375", "19.453125"],
    ["0", "16.0", "66.33333333333333", "103.0", "71.0", "18.333333333333332"],
    ["0", "-3.3528990003856314", "-30.106238940962648", "-73.55422182095978",
     "-70.20132282057416", "-23.400440940191388"],
    ["0", "12.0", "59.0", "117.0", "105.0", "35.0"],
]

# ------------------------------------------------------------------ 8(7)

A78 = [
    [],
    ["1/18"],
    ["1/48", "1/16"],
    ["1/32", "0", "3/32"],
    ["5/16", "0", "-75/64", "75/64"],
    ["3/80", "0", "0", "3/16", "3/20"],
    ["29443841/614563906", "0", "0", "77736538/692538347",
     "-28693883/1125000000", "23124283/1800000000"],
    ["16016141/946692911", "0", "0", "61564180/158732637",
     "22789713/633445777", "545815736/2771057229", "-180193667/1043307555"],
    ["39632708/573591083", "0", "0", "-433636366/683701615",
     "-421739975/2616292301", "100302831/723423059", "790204164/839813087",
     "800635310/3783071287"],
    ["246121993/1340847787", "0", "0", "-37695042795/15268766246",
     "-309121744/1061227803", "-12992083/490766935", "6005943493/2108947869",
     "393006217/1396673457", "123872331/1001029789"],
    ["-1028468189/846180014", "0", "0", "8478235783/508512852",
     "1311729495/1432422823", "-10304129995/1701304382",
     "-48777925059/3047939560", "15336726248/1032824649",
     "-45442868181/3398467696", "3065993473/597172653"],
    ["185892177/718116043", "0", "0", "-3185094517/667107341",
     "-477755414/1098053517", "-703635378/230739211", "5731566787/1027545527",
     "5232866602/850066563", "-4093664535/808688257", "3962137247/1805957418",
     "65686358/487910083"],
    ["403863854/491063109", "0", "0", "-5068492393/434740067",
     "-411421997/543043805", "652783627/914296604", "11173962825/925320556",
     "-13158990841/6184727034", "3936647629/1978049680", "-160528059/685178525",
     "248638103/1413531060", "0"],
]
B78 = ["13451932/455176623", "0", "0", "0", "0", "-808719846/976000145",
       "1757004468/5645159321", "656045339/265891186", "-3867574721/1518517206",
       "465885868/322736535", "53011238/667516719", "2/45", "0"]
BHAT78 = ["14005451/335480064", "0", "0", "0", "0", "-59238493/1068277825",
          "181606767/758867731", "561292985/797845732", "-1041891430/1371343529",
          "760417239/1151165299", "118820643/751138087", "-528747749/2220607170",
          "1/4"]
C78 = ["0", "1/18", "1/12", "1/8", "5/16", "3/8", "59/400", "93/200",
       "5490023248/9719169821", "13/20", "1201146811/1299019798", "1", "1"]


# ------------------------------------------------------------ rooted trees

def trees(order):
    """All rooted trees with `order` vertices, each a sorted tuple of subtrees."""
    if order == 1:
        return [()]
    out = set()

    def forests(n, max_tree):
        # Multisets of trees with n vertices in total, as sorted tuples,
        # built in non-increasing order so that each multiset comes once.
        if n == 0:
            yield ()
            return
        for size in range(n, 0, -1):
            for t in trees_memo(size):
                if max_tree is not None and (size, t) > max_tree:
                    continue
                for rest in forests(n - size, (size, t)):
                    yield ((size, t),) + rest

    for f in forests(order - 1, None):
        out.add(tuple(sorted(t for _, t in f)))
    return sorted(out)


_memo = {}


def trees_memo(n):
    if n not in _memo:
        _memo[n] = trees(n)
    return _memo[n]


def tree_size(t):
    return 1 + sum(tree_size(s) for s in t)


def gamma(t):
    g = tree_size(t)
    for s in t:
        g *= gamma(s)
    return g


def stage_vector(t, A, n):
    """Phi_i(t) for the stages i of the method."""
    v = [F(1)] * n
    for s in t:
        w = stage_vector(s, A, n)
        aw = [sum((A[i][j] * w[j] for j in range(n)), F(0)) for i in range(n)]
        v = [v[i] * aw[i] for i in range(n)]
    return v


def full_matrix(rows, n):
    A = [[F(0)] * n for _ in range(n)]
    for i, row in enumerate(rows[:n]):
        for j, x in enumerate(row):
            A[i][j] = fr(x) if isinstance(x, str) else x
    return A


def worst_residual(weights, A, order, trees_from=1):
    """Largest |b . Phi(t) - 1/gamma(t)| over the trees of orders trees_from..order."""
    n = len(weights)
    worst = F(0)
    for p in range(trees_from, order + 1):
        for t in trees_memo(p):
            phi = stage_vector(t, A, n)
            res = abs(sum((weights[i] * phi[i] for i in range(n)), F(0)) - F(1, gamma(t)))
            worst = max(worst, res)
    return worst


def check(cond, what):
    if not cond:
        sys.exit("check failed: " + what)
    print("ok:", what)


def check_order(name, weights, A, order, tol):
    worst = worst_residual(weights, A, order)
    check(worst <= tol, "%s: order conditions to order %d (worst residual %.3g)"
          % (name, order, float(worst)))


def check_row_sums(name, rows, c, tol=F(0)):
    for i in range(1, len(rows)):
        s = sum((fr(x) if isinstance(x, str) else x for x in rows[i]), F(0))
        check(abs(s - c[i]) <= tol, "%s: row %d sums to c_%d" % (name, i + 1, i + 1))


def main():
    assert [len(trees_memo(p)) for p in range(1, 9)] == [1, 1, 2, 4, 9, 20, 48, 115]

    # 3(2): the propagated solution is row 4 (third order), b second order.
    c23 = [fr(x) for x in C23]
    check_row_sums("3(2)", A23, c23)
    A = full_matrix(A23, 3)
    check_order("3(2) row A(4,.)", [fr(x) for x in A23[3]], A, 3, F(0))
    A = full_matrix(A23, 4)
    check_order("3(2) b", [fr(x) for x in B23], A, 2, F(0))
    check(worst_residual([fr(x) for x in B23], A, 3, 3) != 0, "3(2) b is not of order 3")

    # 5(4): row 8 fifth order over stages 1..7, b fourth order over stages 1..8.
    c45 = [fr(x) for x in C45]
    check_row_sums("5(4)", A45, c45)
    A = full_matrix(A45, 7)
    check_order("5(4) row A(8,.)", [fr(x) for x in A45[7]], A, 5, F(0))
    A = full_matrix(A45, 8)
    check_order("5(4) b", [fr(x) for x in B45], A, 4, F(0))
    check(worst_residual([fr(x) for x in B45], A, 5, 5) != 0, "5(4) b is not of order 5")
    for k, row in enumerate(A45_DECIMAL):
        s = sum(F(x) for x in row)
        check(abs(s - c45[9 + k]) <= F(1, 10**15), "5(4) decimal row %d sums to c_%d" % (10 + k, 10 + k))
    # The early estimate: stages 1..6, a difference of fourth-order formulas.
    e = [fr(x) for x in E45[:6]]
    A = full_matrix(A45, 6)
    for p in range(1, 6):
        values = [sum(e[i] * phi[i] for i in range(6))
                  for phi in (stage_vector(t, A, 6) for t in trees_memo(p))]
        if p <= 4:
            check(all(v == 0 for v in values), "5(4) e vanishes on the trees of order %d" % p)
        else:
            check(all(v != 0 for v in values), "5(4) e vanishes on no tree of order 5")
    # The interpolant, y(t + sigma h) = y + h sum_k K_k sum_j r(k,j) sigma^j
    # about the end t of the step, gives back the start of the step at
    # sigma = -1: sum_j (-1)^j r(k,j) = -A(8,k).
    a8 = [fr(x) for x in A45[7]] + [F(0)] * 4
    for k in range(11):
        s = sum(F(x) * (-1) ** (j + 1) for j, x in enumerate(R45[k]))
        check(abs(s + a8[k]) <= F(1, 10**13), "5(4) r row %d: alternating sum is -A(8,%d)" % (k + 1, k + 1))

    # 8(7): the printed rationals are rounded, so the conditions hold to that level.
    c78 = [fr(x) for x in C78]
    check_row_sums("8(7)", A78, c78, F(1, 10**15))
    A = full_matrix(A78, 13)
    check_order("8(7) bhat", [fr(x) for x in BHAT78], A, 8, F(1, 10**16))
    check_order("8(7) b", [fr(x) for x in B78], A, 7, F(1, 10**16))
    check(worst_residual([fr(x) for x in B78], A, 8, 8) > F(1, 10**9), "8(7) b is not of order 8")
    for k in range(5, 14):
        check(A[k - 1][1] == 0, "8(7) A(%d,2) = 0" % k)
    for k in range(7, 14):
        check(A[k - 1][2] == 0, "8(7) A(%d,3) = 0" % k)
    for k in range(2, 6):
        check(fr(B78[k - 1]) == 0 and fr(BHAT78[k - 1]) == 0, "8(7) b and bhat of stage %d are 0" % k)

    write_table()


# ------------------------------------------------------------------ output

def lit(x):
    """A C++ literal: rationals as the nearest double, decimals as written."""
    if "/" in x or x.lstrip("-").isdigit():
        return repr(float(fr(x)))
    float(x)  # a decimal as given
    return x


def matrix(name, rows, n, extra=None):
    out = ["inline constexpr double %s[%d][%d] = {" % (name, n, n)]
    all_rows = list(rows) + (extra or [])
    for i in range(n):
        row = all_rows[i] if i < len(all_rows) else []
        vals = [lit(x) for x in row] + ["0.0"] * (n - len(row))
        out.append("    {" + ", ".join(vals) + "},")
    out.append("};")
    return "\n".join(out)


def vector(name, vals):
    return "inline constexpr double %s[%d] = {%s};" % (name, len(vals), ", ".join(lit(x) for x in vals))


def write_table():
    parts = [
        "// Coefficients of the three embedded Runge-Kutta pairs, generated by",
        "// tools/generators/rk_pairs.py (run by hand; do not edit). Published",
        "// rationals are stored as the nearest double; the decimals of the 5(4)",
        "// pair's continuous extension (rows 10 and 11 of A, and r) as written.",
        "// Row and column k-1 belong to stage k; entries above the diagonal of A",
        "// are zero and never read.",
        "#pragma once",
        "",
        "namespace zor::ode {",
        "",
        "// Bogacki-Shampine 3(2): row 4 of A is the propagated third-order formula.",
        matrix("kA23", A23, 4),
        vector("kB23", B23),
        vector("kC23", C23),
        "",
        "// Bogacki-Shampine 5(4): row 8 of A is the propagated fifth-order formula;",
        "// rows 9 to 11 are the extra stages of the continuous extension.",
        matrix("kA45", A45, 11, A45_DECIMAL),
        vector("kB45", B45),
        vector("kC45", C45),
        vector("kE45", E45),
        "inline constexpr double kR45[11][6] = {",
    ]
    for row in R45:
        parts.append("    {" + ", ".join(lit(x) for x in row) + "},")
    parts += [
        "};",
        "",
        "// Prince-Dormand RK8(7)13M: bhat is the propagated eighth-order formula.",
        matrix("kA78", A78, 13),
        vector("kB78", B78),
        vector("kBhat78", BHAT78),
        vector("kC78", C78),
        "",
        "}  // namespace zor::ode",
        "",
    ]
    with open(OUT, "w") as fh:
        fh.write("\n".join(parts))
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
