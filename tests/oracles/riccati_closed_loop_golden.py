#!/usr/bin/python3
"""Writes tests/golden/control_riccati_closed_loops.txt: every Riccati capability on weights spread
to 1e+-30 and states rescaled to 1e+-8, with the closed loop each shows, for
tests/capabilities/riccati_closed_loop_test.cpp.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/riccati_closed_loop_golden.py

CI never runs this script; the test reads the committed file. The output is deterministic (seed
790379, used by no other golden; no clock).

Problems
--------
- worked_*: the four problems whose shown gain once left a pole where the shown poles said
  otherwise (a gain entry shown 0.0 beside a large one), and the four discrete regulators whose
  tiny or zero pole was shown with digits the proof did not hold.
- spread_<key>_<i>: ctrl_lqr, ctrl_dlqr, ctrl_kalman_bucy and ctrl_discrete_kalman_gain on plants
  of order 2 to 4 (A with two-decimal entries in [-2, 2], a fifth of them 0; B or C in [-3, 3]),
  controllable (observable for the filters). The weight is D M D, M symmetric and diagonally
  dominant with two decimals and D = diag(10^(k_i / 2)), k_i integers in [-30, 30]; the scalar
  weight is 10^k, k in [-30, 30]. Then the states are rescaled, x -> diag(10^e_i) x with e_i in
  [-8, 8]: A -> T A T^-1, B -> T B, Q -> T^-1 Q T^-1 (C -> C T^-1, W -> T W T for the filters),
  each entry rounded to its double.
- cheap_dlqr_<i>: discrete regulators with Q / R from 1e20 to 1e40, whose slowest poles come
  out of a cancellation in A - B K.
- singular_dlqr_<i>: discrete regulators with a singular A (a column of zeros, a delay chain, an
  upper triangular A with zeros on its diagonal), whose closed loop has poles at exactly 0.

The oracle
----------
Every input is taken exactly as the double it is. The stabilising solution of the regulator
equation (for the filters the dual one, of A^T and C) is riccati_oracle.py's: the stable subspace
as a start, Kleinman (Hewer) steps to the working precision. It is found twice, at D and D + 80
digits, D = 140 plus twice the decades the inputs span, and every number written must come out
the same from both. The closed-loop poles are the roots of det(z I - A + B K) (mpmath's polyroots
on the characteristic polynomial formed at that precision); a root that shrinks by more than 30
orders from D to D + 80 digits is exactly 0 (the solution's own error is all there is of it).
The fed poles are those of A - B K12, K12 the doubles of the shown gain's 12 digits: their
characteristic polynomial is exact (sympy, on Fractions), its roots at 0 counted exactly, and every
one is checked to lie in the left half-plane or inside the unit circle.

Shown as the answers show them: each entry of the gain and P its 12 digits (half to even), 0.0
only for an exact 0; a pole's part 0.0 where it is at most 1e-12 of the pole's modulus, else its
12 digits; poles ascending by (real part, imaginary part). No value written lies within 1e-25 of
its size of a rounding boundary.

Line format, tab-separated (lists as [a, b]):
    name  key  A  B  Q  R  gain  P  loop_A  loop_gain  poles  fed  allowance
with the inputs in the order of the capability (A, C, W, V for ctrl_kalman_bucy; A, C, Q, R for
ctrl_discrete_kalman_gain). loop_A and loop_gain are the closed loop the poles belong to, as
ctrl_state_feedback_poles takes it: A and the regulator's K (A^T and L for ctrl_kalman_bucy; A^T
and the dual discrete regulator's K, the predictor gain A K_u, for ctrl_discrete_kalman_gain).
poles and fed are lists of [re, im]; allowance is the largest distance between a pole and its fed
pole, the move that rounding the gain to 12 digits makes.
"""

import multiprocessing
import random
import sys
from decimal import ROUND_HALF_EVEN, Decimal
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

import riccati_oracle

GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_riccati_closed_loops.txt"
SEED = 790379
DISCRETE = ("ctrl_dlqr", "ctrl_discrete_kalman_gain")
FILTERS = ("ctrl_kalman_bucy", "ctrl_discrete_kalman_gain")


def text(x):
    if isinstance(x, list):
        return "[" + ", ".join(text(v) for v in x) + "]"
    return repr(float(x))


# ---- Rounding as the answers show.

def twelve_digits(x):
    """x's 12 significant digits, half to even, as the double they read as; 0.0 for 0."""
    if x == 0:
        return 0.0
    d = Decimal(mpmath.nstr(x, 60, min_fixed=1, max_fixed=0))
    exponent = d.adjusted() - 11
    step = Decimal(1).scaleb(exponent)
    # No boundary within 1e-25 of the value: the 12 digits are those of any close enough value.
    remainder = (abs(d) / step) % 1
    assert abs(remainder - Decimal("0.5")) > Decimal("1e-13"), f"{x} lies on a tie"
    return float(d.quantize(step, rounding=ROUND_HALF_EVEN))


def shown_pole(z):
    z = mpmath.mpc(z)
    modulus = abs(z)
    if modulus == 0:
        return [0.0, 0.0]
    parts = []
    for part in (mpmath.re(z), mpmath.im(z)):
        ratio = abs(part) / modulus
        assert part == 0 or abs(ratio / mpf("1e-12") - 1) > mpf("1e-10"), f"{z}: a part at the zero rule"
        parts.append(0.0 if ratio <= mpf("1e-12") else twelve_digits(part))
    return parts


def shown_poles(roots):
    return sorted(shown_pole(z) for z in roots)


# ---- The solution and its closed loop.

def is_stabilising(A, B, K, discrete):
    M = A - B * K
    poles = [M[0, 0]] if M.rows == 1 else mpmath.eig(M, left=False, right=False)
    return all((abs(z) < 1) if discrete else (mpmath.re(z) < 0) for z in poles)


def characteristic(M):
    """det(z I - M), highest power first, by Faddeev and LeVerrier."""
    n = M.rows
    coefficients = [mpf(1)]
    N = mpmath.eye(n)
    for k in range(1, n + 1):
        MN = M * N
        c = -sum(MN[i, i] for i in range(n)) / k
        coefficients.append(c)
        N = MN + c * mpmath.eye(n)
    return coefficients


def roots_of(coefficients):
    """The roots of a polynomial (highest power first), its zero coefficients at the end taken as
    roots at 0 exactly."""
    zeros = 0
    while len(coefficients) > 1 and coefficients[-1] == 0:
        coefficients = coefficients[:-1]
        zeros += 1
    found = [] if len(coefficients) == 1 else list(
        mpmath.polyroots(coefficients, maxsteps=600, extraprec=4 * mp.prec))
    return [mpf(0)] * zeros + found


def regulator(problem):
    """The regulator whose equation the capability solves: (A, B, Q, R) or the dual (A^T, C, W, V)."""
    _, key, A, B, Q, R = problem
    Ar = [list(row) for row in zip(*A)] if key in FILTERS else A
    return Ar, B, Q, R


def stabilising_solution(A, B, Q, R, discrete, dps):
    """The subspace's start (continuous) or the doubling's (discrete: A may be singular), then
    Kleinman (Hewer) steps until one moves P by less than 10^(20 - dps) of its size."""
    if discrete:
        with mp.workdps(dps // 2):
            P = riccati_oracle.doubling(A, B, Q, R, mpf(10) ** (10 - mp.dps))
    else:
        with mp.workdps(dps // 2):
            P = riccati_oracle.subspace_solution(A, B, Q, R, False)
    for _ in range(80):
        P_next = riccati_oracle.kleinman_step(A, B, Q, R, P, discrete)
        change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
        P = P_next
        if change < mpf(10) ** (20 - dps):
            return P
    raise AssertionError(f"the solution did not settle: {change}")


def solved(problem, dps):
    """The gain, P, the loop's gain and its characteristic polynomial (highest power first) at
    `dps` digits, as mpmath numbers."""
    key = problem[1]
    discrete = key in DISCRETE
    Ar, Br, Qr, Rr = regulator(problem)
    with mp.workdps(dps):
        A, B, Q, R = riccati_oracle.matrix(Ar), riccati_oracle.column(Br), riccati_oracle.matrix(Qr), mpf(Rr)
        with mp.workdps(dps + 40):
            P = stabilising_solution(A, B, Q, R, discrete, dps)
        assert is_stabilising(A, B, riccati_oracle.gain_of(A, B, R, P, discrete), discrete), \
            f"{problem[0]}: not the stabilising solution"
        K = riccati_oracle.gain_of(A, B, R, P, discrete)
        if key == "ctrl_discrete_kalman_gain":
            gain = list((P * B) / (R + (B.T * P * B)[0]))
        else:
            gain = list(K)
        return gain, [P[i, j] for i in range(P.rows) for j in range(P.cols)], list(K), characteristic(A - B * K)


def with_exact_zeros(coarse, fine):
    """The finer characteristic polynomial with its lowest coefficients exactly 0 where they shrink
    by more than 60 orders from the coarser precision to it: only the solution's error is there."""
    fine = list(fine)
    for k in range(len(fine) - 1, 0, -1):
        if not (fine[k] == 0 or abs(fine[k]) < mpf("1e-60") * abs(coarse[k])):
            break
        fine[k] = mpf(0)
    return fine


def decades(problem):
    values = [abs(float(v)) for v in flat(problem[2:]) if float(v) != 0.0]
    return int(mpmath.log10(max(values) / min(values))) + 1


def flat(x):
    if isinstance(x, (list, tuple)):
        return [v for item in x for v in flat(item)]
    return [x]


def fed_poles(Ar, Br, K12):
    """The roots of the exact characteristic polynomial of A - B K12."""
    n = len(Ar)
    M = sympy.Matrix([[Fraction(Ar[i][j]) - Fraction(Br[i]) * Fraction(K12[j]) for j in range(n)]
                      for i in range(n)])
    coefficients = [Fraction(int(c.p), int(c.q)) for c in M.charpoly().all_coeffs()]
    with mp.workdps(300):
        return roots_of([mpf(c.numerator) / c.denominator for c in coefficients])


def answer(problem):
    name = problem[0]
    D = 140 + 2 * decades(problem)
    first, second = solved(problem, D), solved(problem, D + 80)
    with mp.workdps(D + 80):
        written = []
        for a, b in zip(first[:3], second[:3]):
            shown = [twelve_digits(x) for x in b]
            assert shown == [twelve_digits(x) for x in a], f"{name}: the two precisions disagree"
            written.append(shown)
        gain, P, loop_gain = written
        fine = with_exact_zeros(first[3], second[3])
        poles = roots_of(fine)
        shown = shown_poles(poles)
        coarse = [mpf(0) if f == 0 else c for c, f in zip(first[3], fine)]
        assert shown_poles(roots_of(coarse)) == shown, f"{name}: the poles disagree at the two precisions"
        Ar, Br, _, _ = regulator(problem)
        fed = fed_poles(Ar, Br, loop_gain)
        discrete = problem[1] in DISCRETE
        assert all((abs(z) < 1) if discrete else (mpmath.re(z) < 0) for z in fed), f"{name}: the fed loop is unstable"
        allowance = max_distance(poles, fed)
        fed_shown = shown_poles(fed)
    n = len(Ar)
    P_rows = [P[i * n:(i + 1) * n] for i in range(n)]
    return problem, gain, P_rows, Ar, loop_gain, shown, fed_shown, float(allowance)


def max_distance(poles, fed):
    """The largest distance between a pole and the fed pole matched to it (nearest first)."""
    left = list(fed)
    largest = mpf(0)
    for z in sorted(poles, key=lambda p: -abs(p)):
        nearest = min(left, key=lambda w: abs(w - z))
        left.remove(nearest)
        largest = max(largest, abs(nearest - z))
    return largest


# ---- Problems.

def two_decimals(rng, low, high):
    return round(rng.uniform(low, high), 2)


def controllable(A, B):
    n = len(A)
    M = sympy.Matrix([[Fraction(v) for v in row] for row in A])
    b = sympy.Matrix([Fraction(v) for v in B])
    columns = [b]
    for _ in range(n - 1):
        columns.append(M * columns[-1])
    return sympy.Matrix.hstack(*columns).rank() == n


def positive_definite(W):
    M = sympy.Matrix([[Fraction(v) for v in row] for row in W])
    return all(M[:k, :k].det() > 0 for k in range(1, len(W) + 1))


def dominant(rng, n):
    M = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1, n):
            M[i][j] = M[j][i] = two_decimals(rng, -0.3, 0.3)
    for i in range(n):
        M[i][i] = round(sum(abs(x) for x in M[i]) + rng.uniform(0.1, 1.0), 2)
    return M


def symmetric(n, entry):
    """A symmetric matrix of doubles, each entry above the diagonal formed once."""
    W = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i, n):
            W[i][j] = W[j][i] = float(entry(i, j))
    return W


def spread_problem(rng, key, index):
    while True:
        n = rng.randint(2, 4)
        A = [[0.0 if rng.random() < 0.2 else two_decimals(rng, -2, 2) for _ in range(n)] for _ in range(n)]
        B = [two_decimals(rng, -3, 3) for _ in range(n)]
        if not controllable([list(r) for r in zip(*A)] if key in FILTERS else A, B):
            continue
        k = [rng.randint(-30, 30) for _ in range(n)]
        M = dominant(rng, n)
        scale = [mpf(10) ** (mpf(ki) / 2) for ki in k]
        e = [rng.randint(-8, 8) for _ in range(n)]
        t = [mpf(10) ** ei for ei in e]
        with mp.workdps(60):
            if key in FILTERS:
                # x -> T x: A -> T A T^-1, C -> C T^-1, W -> T W T.
                A2 = [[float(mpf(A[i][j]) * t[i] / t[j]) for j in range(n)] for i in range(n)]
                B2 = [float(mpf(B[j]) / t[j]) for j in range(n)]
                W = symmetric(n, lambda i, j: scale[i] * M[i][j] * scale[j] * t[i] * t[j])
            else:
                # x -> T x: A -> T A T^-1, B -> T B, Q -> T^-1 Q T^-1.
                A2 = [[float(mpf(A[i][j]) * t[i] / t[j]) for j in range(n)] for i in range(n)]
                B2 = [float(mpf(B[i]) * t[i]) for i in range(n)]
                W = symmetric(n, lambda i, j: scale[i] * M[i][j] * scale[j] / (t[i] * t[j]))
        R = float(mpf(10) ** rng.randint(-30, 30))
        loop_A = [list(r) for r in zip(*A2)] if key in FILTERS else A2
        if controllable(loop_A, B2) and positive_definite(W):
            return (f"spread_{key}_{index}", key, A2, B2, W, R)


def cheap_dlqr(rng, index):
    while True:
        n = rng.randint(1, 3)
        A = [[two_decimals(rng, -1.5, 1.5) for _ in range(n)] for _ in range(n)]
        B = [two_decimals(rng, -3, 3) or 1.0 for _ in range(n)]
        if not controllable(A, B):
            continue
        q = float(mpf(10) ** rng.choice([20, 25, 30, 35, 40]))
        Q = symmetric(n, lambda i, j: q * dominant_entry(rng, i, j))
        if positive_definite(Q):
            return (f"cheap_dlqr_{index}", "ctrl_dlqr", A, B, Q, 1.0)


def dominant_entry(rng, i, j):
    return round(rng.uniform(1, 3), 2) if i == j else round(rng.uniform(-0.2, 0.2), 2)


def singular_dlqr(rng, index):
    while True:
        n = rng.randint(2, 5)
        kind = index % 3
        if kind == 0:
            # A column of zeros.
            A = [[two_decimals(rng, -2, 2) for _ in range(n)] for _ in range(n)]
            zero = rng.randrange(n)
            for row in A:
                row[zero] = 0.0
        elif kind == 1:
            # A delay chain with a few integer feedbacks.
            A = [[1.0 if j == i + 1 else 0.0 for j in range(n)] for i in range(n)]
            for _ in range(rng.randint(0, 2)):
                A[rng.randrange(n)][rng.randrange(1, n)] = float(rng.choice([-10, -2, -1, 2, 3]))
        else:
            # Upper triangular with zeros on its diagonal.
            A = [[float(rng.randint(-3, 3)) if j > i else 0.0 for j in range(n)] for i in range(n)]
            for i in range(n):
                if rng.random() < 0.5:
                    A[i][i] = float(rng.randint(-3, 3))
        B = [float(rng.randint(-3, 3)) for _ in range(n)]
        Q = symmetric(n, lambda i, j: dominant_entry(rng, i, j))
        R = float(rng.choice([0.5, 1, 2, 6, 10]))
        singular = sympy.Matrix([[Fraction(v) for v in row] for row in A]).det() == 0
        if singular and controllable(A, B) and positive_definite(Q):
            return (f"singular_dlqr_{index}", "ctrl_dlqr", A, B, Q, R)


def worked_problems():
    I2 = [[1.0, 0.0], [0.0, 1.0]]
    five = [[-1.0, -2.0, 3.0, 2.0, 3.0], [0.0, -2.0, 1.0, 1.0, -1.0], [0.0, 0.0, -3.0, 2.0, -2.0],
            [0.0, 0.0, 0.0, -2.0, 3.0], [0.0, 0.0, 0.0, 0.0, 0.0]]
    return [
        ("worked_lqr_gain", "ctrl_lqr", [[0.0, 1.0], [0.0, 0.0]], [0.0, 1.0], [[1.0, 0.0], [0.0, 1e24]], 1.0),
        ("worked_kalman_bucy_gain", "ctrl_kalman_bucy", [[0.0, 1.0], [0.0, 0.0]], [1.0, 0.0],
         [[1e24, 0.0], [0.0, 1.0]], 1.0),
        ("worked_discrete_filter", "ctrl_discrete_kalman_gain", [[1.0, 1.0], [0.0, 1.0]], [1.0, 0.0],
         [[1.0, 0.0], [0.0, 1e-30]], 1.0),
        ("worked_dlqr_gain", "ctrl_dlqr", [[1.0, 1.0], [0.0, 1.0]], [0.0, 1.0], [[1.0, 0.0], [0.0, 1e26]], 1.0),
        ("worked_cheap_1e30", "ctrl_dlqr", [[0.5]], [1.0], [[1e30]], 1.0),
        ("worked_cheap_1e40", "ctrl_dlqr", [[0.5]], [1.0], [[1e40]], 1.0),
        ("worked_cheap_b", "ctrl_dlqr", [[0.5]], [0.3], [[1e40]], 1.0),
        ("worked_singular_five", "ctrl_dlqr", five, [-1.0, 0.0, -1.0, 0.0, 3.0],
         [[1.0 if i == j else 0.0 for j in range(5)] for i in range(5)], 6.0),
        ("worked_delay_pair", "ctrl_dlqr", [[0.0, 1.0], [-10.0, 0.0]], [0.0, 1.0], I2, 1.0),
    ]


def problems():
    rng = random.Random(SEED)
    out = worked_problems()
    for key, count in (("ctrl_lqr", 30), ("ctrl_dlqr", 30), ("ctrl_kalman_bucy", 24),
                       ("ctrl_discrete_kalman_gain", 24)):
        out += [spread_problem(rng, key, i) for i in range(count)]
    out += [cheap_dlqr(rng, i) for i in range(12)]
    out += [singular_dlqr(rng, i) for i in range(12)]
    return out


def main():
    lines = [
        "# Written by tests/oracles/riccati_closed_loop_golden.py; do not edit by hand.",
        "# name\tkey\tA\tB\tQ\tR\tgain\tP\tloop_A\tloop_gain\tpoles\tfed\tallowance",
    ]
    with multiprocessing.Pool(3) as pool:
        for (name, key, A, B, Q, R), gain, P, loop_A, loop_gain, poles, fed, allowance in pool.map(
                answer, problems(), chunksize=2):
            fields = [name, key, text(A), text(B), text(Q), text(R), text(gain), text(P), text(loop_A),
                      text(loop_gain), text(poles), text(fed), repr(allowance)]
            lines.append("\t".join(fields))
    GOLDEN.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} problems to {GOLDEN}", file=sys.stderr)


if __name__ == "__main__":
    main()
