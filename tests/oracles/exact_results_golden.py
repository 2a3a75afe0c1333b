"""Writes tests/golden/control_exact_results.txt: exact results and their ends of the range.

- Exact 12-digit ties: the DC gains (continuous, discrete, state space), the Lyapunov solution,
  the Gramians, the H2 norm's square, the LQR and Kalman-Bucy solutions and gains (scalar and
  the double integrator), built so that the exact answer is a tie t = d.ddddddddddd5 x 10^e (or,
  for a Riccati solution, a dyadic tie u / 2^k with its neighbours' products exact). A value
  rounded through its nearest double shows the wrong neighbour in about half of these.
- The Routh array's first column with a head that is a decimal tie, and the Jury test's P(1) a
  hair beside a dyadic tie.
- ss_to_tf coefficients and the series, parallel and feedback connections' coefficients a hair
  above or below a dyadic tie (t + 2^-200, t (1 - 2^-60) and the like), where the nearest double
  is the tie itself; the zero-pole-gain constant num[0] / den[0] on a decimal tie.
- Constant gains x (s + a)/(s + a), whose numerator x a is rounded: the peak is at w = 0, and the
  limit at infinity lies within a double's rounding of it, though above the peak's 12 digits by
  more than 1e-12 of them.
- The zero-order hold of K/(tau s + 1) with T/tau beyond about 708, where e^(-T/tau) is below the
  normal doubles: refused as out of range, never a 0.0 pole.
- DC gains whose exact value is nonzero below the normal doubles: refused as out of range.
- The double integrator's LQR and Kalman-Bucy filter with Q = 10^e I or R = 10^e, e from -100 to
  100: closed loops whose poles lie up to 1e50 apart, and solutions whose entries span 1e50.
- Differences that cancel in floats: the initial slope (p1 - p0 a1 / a0) / a0, Smith's dead time
  1.5 t28 - 0.5 t63 near t63 = 3 t28, the position error 1 / (1 + Kp) with Kp near -1 and the
  asymptotes' centroid, pole sum less zero sum, their terms agreeing to 6 to 14 digits; the image
  e^(s T) of a pole whose s_im T lies within rounding of a quarter or a half turn; a DC motor's two
  real poles 1e-8 to 1e-6 apart, their distance resting on the last digits of b R + Kt^2; the
  controllable canonical form's C = num / a0 - D den / a0 of a numerator within 6 to 14 digits of
  D den; the reciprocals 1 / k and 1 / tau, the gains K / a0 and y_final / A and the overshoot of
  an identified response, and a step's final value K A, beside a tie; the Pade coefficients
  c_i theta^i / (c_n theta^n), 2 / theta beside a tie and orders 2 to 6; the desired poles'
  sigma = 4 / Ts beside a tie; Smith's gain dy / du and the final value of n / (s (s^2 + s +
  b)) a hair beside a decimal tie.

Every expected value is the exact rational of the inputs as the doubles they read as (fractions,
sympy for the Lyapunov systems, mpmath at 60 digits for the exponentials, square roots and
logarithms), rounded to 12 digits with Decimal's half-even rounding. Seeds 9157 and, for the kinds
added later, 52973, used by no other golden.

Regenerate: python3 tests/oracles/exact_results_golden.py

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON: each a number or a list of numbers, 12 digits>
    <key>  <inputs as JSON>  out
"""

import json
import random
from decimal import ROUND_HALF_EVEN, Decimal, localcontext
from fractions import Fraction as F
from math import factorial
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

mp.dps = 60
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_exact_results.txt"
SEED = 9157
PER_KIND = 8


def shown(x):
    """An exact rational (or an mpf) rounded to 12 significant digits, half to even."""
    with localcontext() as ctx:
        ctx.prec = 600
        if isinstance(x, F):
            d = Decimal(x.numerator) / Decimal(x.denominator)
        else:
            d = Decimal(mpmath.nstr(mpf(x), 50, min_fixed=1, max_fixed=0))
        if d == 0:
            return 0.0
        return float(d.quantize(Decimal(1).scaleb(d.adjusted() - 11), rounding=ROUND_HALF_EVEN)) + 0.0


def exact(x):
    """A float whose value is the rational given, asserted exact."""
    f = float(x)
    assert F(f) == F(x), x
    return f


def decimal_tie(rng, k):
    """A 13-digit integer ending in 5: m / 10^k is a 12-digit tie."""
    return rng.randint(10**11, 10**12 - 1) * 10 + 5


def dyadic_tie(rng, bits=26):
    """A 12-digit tie that is a double: u / 2^k with u odd, u 5^k a 13-digit integer ending in 5."""
    while True:
        k = rng.randint(8, 18)
        u = rng.randrange(1, 2**bits, 2)
        if 10**12 <= u * 5**k < 10**13:
            return F(u, 2**k)


def scaled_tie(rng):
    """(m, k, a): a = 5^k 2^j, and m / 10^k a tie; m 2^(j - k) / a is that tie."""
    k = rng.randint(1, 20)
    j = rng.randint(-12, 12)
    return decimal_tie(rng, k), k, F(5**k) * F(2) ** j, j


def dc_gain_tie(rng):
    m, k, a, j = scaled_tie(rng)
    A = rng.choice([1.0, -2.5, 0.75])
    num = exact(F(m) * F(2) ** (j - k))
    g = F(num) / a
    assert g == F(m, 10**k)
    return "ctrl_dc_gain", {"num": [num], "den": [1, exact(a)], "A": A}, {
        "dc_gain": shown(g), "final_value": shown(g * F(A))}


def discrete_dc_gain_tie(rng):
    while True:
        k = rng.randint(1, 20)
        j = -(5**k).bit_length()  # 5^k 2^j in (1/2, 1): the pole 1 - 5^k 2^j inside the circle
        a = F(5**k) * F(2) ** j
        if F(a - 1) == F(float(a - 1)):
            break
    m = decimal_tie(rng, k)
    num = exact(F(m) * F(2) ** (j - k))
    g = F(num) / (1 + F(exact(a - 1)))
    assert g == F(m, 10**k)
    return "ctrl_discrete_dc_gain", {"num": [num], "den": [1, exact(a - 1)]}, {"dc_gain": shown(g),
                                                                              "final_value": shown(g)}


def ss_dc_gain_tie(rng):
    m, k, a, j = scaled_tie(rng)
    b = exact(F(m) * F(2) ** (j - k))
    return "ctrl_ss_dc_gain", {"A": [[exact(-a)]], "B": [b], "C": [1]}, {"dc_gain": shown(F(b) / a)}


def lyapunov_solution(A, Q):
    """P of A^T P + P A + Q = 0, exactly (sympy)."""
    n = len(A)
    As = sympy.Matrix([[sympy.Rational(F(v).numerator, F(v).denominator) for v in row] for row in A])
    Qs = sympy.Matrix([[sympy.Rational(F(v).numerator, F(v).denominator) for v in row] for row in Q])
    P = sympy.Matrix(n, n, lambda i, j: sympy.Symbol(f"p{min(i, j)}{max(i, j)}"))
    solution = sympy.solve(list(As.T * P + P * As + Qs), list(P.free_symbols), dict=True)[0]
    return [[F(int(sympy.fraction(P[i, j].subs(solution))[0]), int(sympy.fraction(P[i, j].subs(solution))[1]))
             for j in range(n)] for i in range(n)]


def lyapunov_tie(rng):
    m, k, a, j = scaled_tie(rng)
    if rng.random() < 0.5:
        A = [[exact(-a)]]
        Q = [[exact(F(m) * F(2) ** (j + 1 - k))]]
    else:  # diag(-a, -2a): P11, P12 and P22 three ties
        m2, m3 = decimal_tie(rng, k), decimal_tie(rng, k)
        unit = F(2) ** (j - k)
        A = [[exact(-a), 0.0], [0.0, exact(-2 * a)]]
        Q = [[exact(2 * m * unit), exact(3 * m2 * unit)], [exact(3 * m2 * unit), exact(4 * m3 * unit)]]
    P = lyapunov_solution(A, Q)
    return "ctrl_lyapunov", {"A": A, "Q": Q}, {"P": [[shown(p) for p in row] for row in P]}


def square_tie(rng):
    """(r, k, a, e) with r^2 / 10^k a tie and c^2 / (2 a) = r^2 / 10^k for c = r 2^e."""
    while True:
        r = rng.randrange(1000005, 3162277, 10)
        if r * r < 10**13:
            break
    k = rng.randint(1, 20)
    e = rng.randint(-6, 6)
    return r, k, F(5**k) * F(2) ** (2 * e - 1 + k), exact(F(r) * F(2) ** e)


def gramian_tie(rng):
    r, k, a, c = square_tie(rng)
    key, vector, output = rng.choice([("ctrl_ctrb_gramian", "B", "Wc"), ("ctrl_obsv_gramian", "C", "Wo")])
    W = F(c) ** 2 / (2 * a)
    assert W == F(r * r, 10**k)
    return key, {"A": [[exact(-a)]], vector: [c]}, {output: [[shown(W)]]}


def h2_tie(rng):
    r, k, a, c = square_tie(rng)
    square = F(c) ** 2 / (2 * a)
    return "ctrl_h2_norm", {"num": [c], "den": [1, exact(a)]}, {
        "h2_squared": shown(square), "h2": shown(mpmath.sqrt(mpf(square.numerator) / square.denominator))}


def ss_to_tf_across(rng):
    """num[1] = d a + c b: a dyadic tie c b and d a a hair either side of 0."""
    t = dyadic_tie(rng)
    c = exact(F(rng.choice([1, 2, 4, 8])))
    b = exact(t / F(c))
    a = 1.0
    d = rng.choice([1, -1]) * 2.0 ** rng.randint(-220, -120)
    num1 = F(d) * F(a) + F(c) * F(b)
    return "ctrl_ss_to_tf", {"A": [[-a]], "B": [b], "C": [c], "D": d}, {
        "num": [shown(F(d)), shown(num1)], "den": [1.0, 1.0]}


def series_across(rng):
    """num = p q with p = 1 + 2^-j and q = t (1 - 2^-j): t (1 - 2^-2j), a hair below the dyadic tie t
    that its nearest double is."""
    t = dyadic_tie(rng, bits=20)
    j = rng.randint(28, 33)
    p = exact(1 + F(2) ** -j)
    q = exact(t * (1 - F(2) ** -j))
    a = exact(F(rng.randint(1, 9)))
    return "ctrl_series_connection", {"num1": [p], "den1": [1, a], "num2": [q], "den2": [1, 1]}, {
        "num": [shown(F(p) * F(q))], "den": [1.0, shown(F(a) + 1), shown(F(a))]}


def hair(rng):
    """A double far below every tie's half unit, of either sign."""
    return rng.choice([1, -1]) * 2.0 ** rng.randint(-220, -120)


def parallel_across(rng):
    """t / (s + 1) + d / (s + 1): num = [t + d, t + d], a hair either side of the dyadic tie t."""
    t = dyadic_tie(rng)
    d = hair(rng)
    return "ctrl_parallel_connection", {"num1": [exact(t)], "den1": [1, 1], "num2": [d], "den2": [1, 1]}, {
        "num": [shown(t + F(d))] * 2, "den": [1.0, 2.0, 1.0]}


def feedback_across(rng):
    """d / (s + t) in a negative unit loop: den = [1, t + d], a hair either side of the dyadic tie t."""
    t = dyadic_tie(rng)
    d = hair(rng)
    return "ctrl_feedback_connection", {"num_g": [d], "den_g": [1, exact(t)]}, {
        "num": [shown(F(d))], "den": [1.0, shown(t + F(d))]}


def lead_ratio_tie(rng):
    """The zero-pole-gain constant num[0] / den[0], a decimal tie whose nearest double lies to one side."""
    m, k, a, j = scaled_tie(rng)
    num = exact(F(m) * F(2) ** (j - k))
    return "ctrl_poles_zeros", {"num": [num], "den": [exact(a), exact(a)]}, {"zeros": [], "poles": [-1.0],
                                                                           "gain": shown(F(num) / a)}


def routh_tie(rng):
    """[1, a1, 0, a3]: the third head of the first column is -a3 / a1, a decimal tie."""
    m, k, a1, j = scaled_tie(rng)
    a3 = exact(F(m) * F(2) ** (j - k))
    return "ctrl_routh_hurwitz", {"coefficients": [1, exact(a1), 0, a3]}, {
        "first_column": [1.0, shown(a1), shown(-F(a3) / a1), shown(F(a3))]}


def jury_across(rng):
    """[1, c1, c2, c3] with P(1) a dyadic tie and the hair c3: its double is the tie itself.
    Pm1 is (-1)^3 P(-1)."""
    t = dyadic_tie(rng) / 2**rng.randint(10, 16)  # P(1) small: roots near 1
    c3 = rng.choice([1, -1]) * 2.0 ** -rng.randint(150, 250)
    c2 = 0.25
    c1 = exact(t - 1 - F(c2))
    P1 = 1 + F(c1) + F(c2) + F(c3)
    Pm1 = -(-1 + F(c1) - F(c2) + F(c3))
    return "ctrl_jury_test", {"coefficients": [1, c1, c2, c3]}, {"P1": shown(P1), "Pm1": shown(Pm1)}


def riccati_scalar_tie(rng):
    """A [[a]], B [1], Q [[q]], R 1 with P = a + sqrt(a^2 + q) = t: K = P = t and the pole a - t;
    its dual filter too."""
    t = dyadic_tie(rng)
    a = F(rng.randint(-16, 16), 8) if rng.random() < 0.5 else F(0)  # a 0: the pole -t a tie too
    if 2 * a >= t:
        a = -a
    q = exact(t * t - 2 * a * t)
    assert q > 0
    if rng.random() < 0.5:
        return "ctrl_lqr", {"A": [[exact(a)]], "B": [1], "Q": [[q]], "R": 1}, {
            "K": [shown(t)], "P": [[shown(t)]], "poles": [shown(a - t)]}
    return "ctrl_kalman_bucy", {"A": [[exact(a)]], "C": [1], "W": [[q]], "V": 1}, {
        "L": [shown(t)], "P": [[shown(t)]], "poles": [shown(a - t)]}


def double_integrator_tie(rng):
    """Q diag(t^2, v^2 - 2 t), R 1: P [[t v, t], [t, v]] and K [t, v], t a tie."""
    t = dyadic_tie(rng, 20)
    while True:
        v = F(rng.randrange(1, 2**20, 2), 2**rng.randint(8, 14))
        if v * v > 2 * t:
            break
    Q = [[exact(t * t), 0.0], [0.0, exact(v * v - 2 * t)]]
    return "ctrl_lqr", {"A": [[0, 1], [0, 0]], "B": [0, 1], "Q": Q, "R": 1}, {
        "K": [shown(t), shown(v)], "P": [[shown(t * v), shown(t)], [shown(t), shown(v)]]}


def entries_shown(values):
    """A Riccati answer as shown: each entry its own 12 digits, however far below the largest."""
    return [shown(v) for v in values]


def stiff_double_integrator(rng):
    """Q = q I, R = r with q / r from 1e-100 to 1e100: closed-loop poles up to 1e50 apart.
    P = [[p2 p3 / r, p2], [p2, p3]], p2 = sqrt(q r), p3 = sqrt(r (q + 2 p2)), K = [p2, p3] / r; the
    Kalman-Bucy filter of the same pair (C = [1, 0]) is the same problem with the states swapped."""
    e = rng.randint(-100, 100)
    q, r = (10.0 ** e, 1.0) if rng.random() < 0.5 else (1.0, 10.0 ** e)
    p2 = mpmath.sqrt(mpf(q) * mpf(r))
    p3 = mpmath.sqrt(mpf(r) * (mpf(q) + 2 * p2))
    p1 = p2 * p3 / mpf(r)
    if rng.random() < 0.5:
        P = entries_shown([p1, p2, p2, p3])
        return "ctrl_lqr", {"A": [[0, 1], [0, 0]], "B": [0, 1], "Q": [[q, 0.0], [0.0, q]], "R": r}, {
            "K": entries_shown([p2 / r, p3 / r]), "P": [P[:2], P[2:]]}
    P = entries_shown([p3, p2, p2, p1])
    return "ctrl_kalman_bucy", {"A": [[0, 1], [0, 0]], "C": [1, 0], "W": [[q, 0.0], [0.0, q]], "V": r}, {
        "L": entries_shown([p3 / r, p2 / r]), "P": [P[:2], P[2:]]}


def constant_gain(rng):
    """x with leading digit 1 and a third to a half of a unit after its twelfth digit: its 12 digits
    lie more than 1e-12 of it below it, below the limit at infinity by more than that margin."""
    e = rng.randint(-5, 5)
    x = rng.choice([1, -1]) * (rng.randint(10**11, 2 * 10**11) + rng.uniform(0.3, 0.45)) * 10.0 ** (e - 11)
    a = rng.uniform(0.1, 10) * 10.0 ** rng.randint(-5, 5)
    assert abs(x) > shown(F(abs(x))) * (1 + 1e-12)
    peak = abs(F(x * a) / F(a))
    value = mpf(peak.numerator) / peak.denominator
    return "ctrl_hinf_norm", {"num": [x, x * a], "den": [1, a]}, {
        "hinf": shown(peak), "hinf_db": shown(20 * mpmath.log10(value)), "w_peak": 0.0}


def slow_sampling(rng):
    """T / tau from 700 to 1e6: a below the normal doubles past about 708 is out of range."""
    K = rng.choice([1, -1]) * rng.uniform(0.1, 10) * 10.0 ** rng.randint(-3, 3)
    tau = 10.0 ** rng.uniform(-4, 2)
    T = tau * rng.choice([rng.uniform(700, 708), rng.uniform(709, 745), rng.uniform(746, 1e6)])
    x = mpf(T) / mpf(tau)
    a = mpmath.exp(-x)
    outputs = {"b": shown(mpf(K) * -mpmath.expm1(-x)), "a": shown(a)} if a >= mpf(2) ** -1022 else None
    return "ctrl_zoh_first_order", {"K": K, "tau": tau, "T": T}, outputs


def below_the_doubles(rng):
    """A nonzero DC gain below the normal doubles."""
    u, v = rng.randint(150, 300), rng.randint(160, 300)
    if rng.random() < 0.5:
        return "ctrl_dc_gain", {"num": [float(f"1e-{u}")], "den": [1, float(f"1e{v}")]}, None
    return "ctrl_ss_dc_gain", {"A": [[-float(f"1e{v}")]], "B": [float(f"1e-{u}")], "C": [1]}, None


def hair_quotient(rng):
    """(a, b, t): doubles a and b whose quotient a / b lies a hair beside the dyadic tie t, within
    half a unit of its last bit: a is the double nearest t b for a b of 53 bits, so a / b's
    nearest double is the tie itself."""
    t = dyadic_tie(rng)
    while True:
        b = rng.uniform(0.5, 9)
        a = float(t * F(b))
        if F(a) / F(b) != t and float(F(a) / F(b)) == float(t):
            return a, b, t


def cancelling(rng):
    """A relative difference from 1e-6 down to 1e-14, of either sign."""
    return rng.choice([1, -1]) * F(rng.randint(1, 9), 10 ** rng.randint(6, 14))


def initial_slope_cancels(rng):
    """num [p0, p1] over den [a0, a1, a2]: y0 = p0 / a0 and dy0 = (p1 - p0 a1 / a0) / a0, whose
    terms agree to between 6 and 14 digits."""
    a0, a1, a2, p0 = (rng.uniform(0.2, 5) for _ in range(4))
    p1 = float(F(p0) * F(a1) / F(a0) * (1 + cancelling(rng)))
    y0 = F(p0) / F(a0)
    return "ctrl_initial_value_theorem", {"num": [p0, p1], "den": [a0, a1, a2]}, {
        "y0": shown(y0), "dy0": shown((F(p1) - y0 * F(a1)) / F(a0))}


def smith_fit_cancels(rng):
    """t63 near 3 t28, where theta = 1.5 t28 - 0.5 t63 cancels; K = dy / du beside a tie."""
    t28 = 10 ** rng.uniform(-3, 3)
    t63 = float(3 * F(t28) * (1 - abs(cancelling(rng))))
    dy, du, _ = hair_quotient(rng)
    tau = F(3, 2) * (F(t63) - F(t28))
    return "ctrl_fopdt_smith", {"t28": t28, "t63": t63, "dy": dy, "du": du}, {
        "K": shown(F(dy) / F(du)), "tau": shown(tau), "theta": shown(F(t63) - tau)}


def position_error_cancels(rng):
    """num [n0] over den [d1, d0] with Kp = n0 / d0 just above -1: the error 1 / (1 + Kp)."""
    d0 = rng.uniform(0.5, 5)
    n0 = float(-F(d0) * (1 - abs(cancelling(rng))))
    Kp = F(n0) / F(d0)
    A = rng.choice([1.0, -2.5, 0.75])
    return "ctrl_error_constants", {"num": [n0], "den": [rng.uniform(0.5, 3), d0], "input": "step", "A": A}, {
        "system_type": 0, "K_static": shown(Kp), "ess": shown(F(A) / (1 + Kp))}


def final_value_beside_tie(rng):
    """The final value n / b of n / (s (s^2 + s + b)), a hair beside a tie."""
    n, b, _ = hair_quotient(rng)
    return "ctrl_final_value_theorem", {"num": [n], "den": [1, 1, abs(b), 0]}, {
        "final_value": shown(F(n) / F(abs(b)))}


def centroid_cancels(rng):
    """The asymptotes' centroid (-D[1] / D[0] + N[1] / N[0]) / (n - m) of a zero sum that agrees
    with the pole sum to between 6 and 14 digits."""
    d0, d1, n0 = (rng.uniform(0.5, 5) for _ in range(3))
    n1 = float(F(d1) / F(d0) * F(n0) * (1 + cancelling(rng)))
    den = [d0, d1, rng.uniform(0.1, 5), rng.uniform(0.1, 5)]
    centroid = (-F(d1) / F(d0) + F(n1) / F(n0)) / 2
    return "ctrl_locus_asymptotes", {"num": [n0, n1], "den": den}, {
        "n_asymptotes": 2, "centroid": shown(centroid), "angles_deg": [90.0, 270.0]}


def pole_image_near_turn(rng):
    """z = e^(s T) with s_im T within rounding of a quarter or a half turn, where the cosine or the
    sine of the rounded product is mostly its rounding."""
    T = 10 ** rng.uniform(-3, 1)
    target = rng.choice([mp.pi / 2, mp.pi * (1 - mpf(10) ** -rng.randint(6, 12))])
    while True:
        s_im = float(target / T * (1 + rng.uniform(-1e-13, 1e-13)))
        if F(s_im) * F(T) < F(float(mp.pi)) and s_im * T < float(mp.pi):
            break
    s_re = -(10 ** rng.uniform(-2, 1))
    m = mpmath.exp(mpf(s_re) * mpf(T))
    angle = mpf(s_im) * mpf(T)  # exact: 106 bits at 60 digits
    return "ctrl_s_to_z_pole", {"s_re": s_re, "s_im": s_im, "T": T}, {
        "z_re": shown(m * mpmath.cos(angle)), "z_im": shown(m * mpmath.sin(angle)), "z_mag": shown(m),
        "z_angle": shown(angle)}


def motor_near_double_pole(rng):
    """A DC motor whose poles (J L s^2 + (b L + J R) s + b R + Kt^2) lie 1e-8 to 1e-6 apart: their
    distance rests on the last digits of b R + Kt^2. Real poles, each shown at its 12 digits."""
    J, b, L = (rng.uniform(0.2, 5) for _ in range(3))
    R = float(F(b) * F(L) / F(J) * (1 + F(rng.randint(2, 9), 10 ** rng.randint(7, 9))))
    gap = abs(F(b) * F(L) - F(J) * F(R))  # the poles are real for Kt below gap / (2 sqrt(J L))
    Kt = float(mpf(gap.numerator) / gap.denominator / (4 * mpmath.sqrt(mpf(J) * mpf(L))) * rng.uniform(0.2, 1.8))
    d2, d1, d0 = F(J) * F(L), F(b) * F(L) + F(J) * F(R), F(b) * F(R) + F(Kt) ** 2
    disc = d1 * d1 - 4 * d2 * d0
    assert disc > 0
    root = mpmath.sqrt(mpf(disc.numerator) / disc.denominator)
    poles = sorted((-mpf(d1.numerator) / d1.denominator + sign * root) / (2 * mpf(d2.numerator) / d2.denominator)
                   for sign in (-1, 1))
    return "ctrl_dc_motor", {"J": J, "b": b, "Kt": Kt, "R": R, "L": L}, {
        "num": [shown(F(Kt))], "den": [shown(d2), shown(d1), shown(d0)], "dc_gain": shown(F(Kt) / d0),
        "poles": [shown(p) for p in poles]}


def realisation_cancels(rng):
    """The controllable canonical form of a biproper num / den whose numerator agrees with D den to
    between 6 and 14 digits: C = num / a0 - D den / a0 cancels, with a0 no power of two."""
    den = [rng.uniform(0.5, 5) for _ in range(3)]
    D = rng.uniform(-3, 3)
    num = [float(F(D) * F(d) * (1 + cancelling(rng))) for d in den]
    a = [F(d) / F(den[0]) for d in den]
    b = [F(x) / F(den[0]) for x in num]
    return "ctrl_tf_to_ss", {"num": num, "den": den}, {
        "A": [[shown(-a[1]), shown(-a[2])], [1.0, 0.0]], "B": [1.0, 0.0],
        "C": [shown(b[i] - b[0] * a[i]) for i in (1, 2)], "D": shown(b[0])}


def reciprocal_beside_tie(rng):
    """A double x whose reciprocal lies beside a decimal tie m / 10^k, within a double's rounding."""
    k = rng.randint(1, 12)
    return float(F(10**k) / decimal_tie(rng, k))


def spring_gain_beside_tie(rng):
    """1 / k of a mass-spring-damper beside a decimal tie."""
    k = reciprocal_beside_tie(rng)
    return "ctrl_mass_spring_damper", {"m": 1.0, "c": 0.5, "k": k}, {"dc_gain": shown(1 / F(k))}


def lag_bandwidth_beside_tie(rng):
    """1 / tau of a first-order lag beside a decimal tie."""
    tau = reciprocal_beside_tie(rng)
    return "ctrl_first_order_specs", {"K": 2.0, "tau": tau}, {"bandwidth": shown(1 / F(tau))}


def second_order_gain_beside_tie(rng):
    """K / a0 of a second-order denominator a hair beside a dyadic tie."""
    a, b, _ = hair_quotient(rng)
    return "ctrl_second_order_params", {"den": [1, 1, b], "K": a}, {"dc_gain": shown(F(a) / F(b))}


def identified_gain_beside_tie(rng):
    """y_final / A of an identified response a hair beside a dyadic tie, and its overshoot."""
    a, b, _ = hair_quotient(rng)
    y_peak = float(F(a) * F(13, 10))
    return "ctrl_identify_second_order", {"y_peak": y_peak, "y_final": a, "t_peak": 1.0, "A": b}, {
        "K": shown(F(a) / F(b)), "PO": shown(100 * (F(y_peak) - F(a)) / F(a))}


def step_final_value_beside_tie(rng):
    """K A of a first-order step: (1 + 2^-j) t (1 - 2^-j), a hair below the dyadic tie t."""
    t = dyadic_tie(rng, bits=20)
    j = rng.randint(28, 33)
    K = exact(1 + F(2) ** -j)
    A = exact(t * (1 - F(2) ** -j))
    return "ctrl_first_order_step", {"K": K, "tau": 1.0, "t": 1.0, "A": A}, {"y_final": shown(F(K) * F(A))}


def pade_coefficients(theta, n):
    """The Pade approximant's numerator and denominator, divided by c_n theta^n, exactly."""
    c = [F(factorial(2 * n - k) * factorial(n), factorial(2 * n) * factorial(k) * factorial(n - k))
         for k in range(n + 1)]
    den = [c[i] / (c[n] * F(theta) ** (n - i)) for i in range(n, -1, -1)]
    num = [(-1) ** i * c[i] / (c[n] * F(theta) ** (n - i)) for i in range(n, -1, -1)]
    return {"num": [shown(x) for x in num], "den": [shown(x) for x in den]}


def pade_beside_tie(rng):
    """The first-order Pade approximant, 2 / theta a double's rounding beside a decimal tie."""
    theta = 2 * reciprocal_beside_tie(rng)
    return "ctrl_pade", {"theta": theta, "n": 1}, pade_coefficients(theta, 1)


def pade_any_order(rng):
    """An approximant of order 2 to 6 for a delay from 1e-6 to 1e6."""
    n = rng.randint(2, 6)
    theta = 10 ** rng.uniform(-6, 6)
    return "ctrl_pade", {"theta": theta, "n": n}, pade_coefficients(theta, n)


def specs_sigma_beside_tie(rng):
    """sigma = 4 / Ts of the desired poles, beside a decimal tie."""
    Ts = 4 * reciprocal_beside_tie(rng)
    return "ctrl_specs_to_poles", {"OS": 0.1, "Ts": Ts}, {"sigma": shown(4 / F(Ts))}


# Kinds added later draw from a seed of their own, so the rows above stay as they were.
LATER_SEED = 52973
LATER_KINDS = [initial_slope_cancels, smith_fit_cancels, position_error_cancels, final_value_beside_tie,
               centroid_cancels, pole_image_near_turn, motor_near_double_pole,
               realisation_cancels, spring_gain_beside_tie, lag_bandwidth_beside_tie,
               second_order_gain_beside_tie, identified_gain_beside_tie, step_final_value_beside_tie,
               pade_beside_tie, pade_any_order, specs_sigma_beside_tie]

KINDS = [dc_gain_tie, discrete_dc_gain_tie, ss_dc_gain_tie, lyapunov_tie, gramian_tie, h2_tie, ss_to_tf_across,
         riccati_scalar_tie, double_integrator_tie, constant_gain, slow_sampling, stiff_double_integrator, routh_tie,
         jury_across, series_across, parallel_across, feedback_across, lead_ratio_tie]


def row(key, inputs, outputs):
    text = json.dumps(inputs, separators=(",", ":"))
    if outputs is None:
        return f"{key}\t{text}\tout"
    return f"{key}\t{text}\tok {json.dumps(outputs, separators=(',', ':'))}"


def main():
    rng = random.Random(SEED)
    lines = [f"# Written by tests/oracles/exact_results_golden.py (seed {SEED}); do not edit by hand.",
             "# key<TAB>inputs<TAB>ok outputs | out"]
    for kind in KINDS:
        lines += [row(*kind(rng)) for _ in range(PER_KIND)]
    while len([line for line in lines if line.endswith("\tout") and "dc_gain" in line]) < PER_KIND:
        key, inputs, _ = below_the_doubles(rng)
        u = inputs.get("num", inputs.get("B"))[0]
        v = inputs["den"][1] if "den" in inputs else -inputs["A"][0][0]
        if F(u) / F(v) < F(2.0 ** -1022):
            lines.append(row(key, inputs, None))
    later = random.Random(LATER_SEED)
    for kind in LATER_KINDS:
        lines += [row(*kind(later)) for _ in range(PER_KIND)]
    GOLDEN.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
