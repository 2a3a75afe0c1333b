#!/usr/bin/python3
"""Golden file of the time responses and holds of plants and their frequency-scaled copies,
tests/golden/control_scaled_copies.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/scaled_copies_golden.py

CI never runs this script: tests/capabilities/scaled_copies_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock); the rows are computed by
three worker processes and written in order.

Scaled copies
-------------
A plant G(s) = num(s)/den(s) and its copy G(s/alpha), alpha = 10^k for k = -4 ... 4, have the
same response with time divided by alpha: den's coefficient of s^(n-j) is multiplied by
alpha^j, num's likewise (counted from the denominator's degree), every time and sample period is
divided by alpha, every frequency multiplied by it, and a state-space model (A, B) becomes
(alpha A, alpha B). Each scaled input is the double nearest to the exact product, and each row's
answer is computed for the inputs exactly as those doubles are, so every row is its own exact
problem and a row agrees with its siblings only as far as the problem's conditioning lets the
inputs' rounding through.

The oracle
----------
The controllable canonical form (tests/oracles/c2d_hold_golden.py, whose realisation and holds
this script reuses) in mpmath: the step response y(t) = C (integral of e^(A tau) over [0, t]) B + D
from the exponential of [[A t, B t], [0, 0]], the holds as that script forms them, the state
response and transition matrix from the exponential of [[A t, B u t], [0, 0]] and of A t, all at
200 digits; the discrete step by the exact recursion over the hold's coefficients as written
(Fractions); the first- and second-order forms from their closed forms, the crossings of the rise
and settling times by bisection.

The step response, the holds, the discrete step, the state response and the transition matrix
are certified on the exact inputs, so each row gives the 12 digits its exact value shows (half to
even, tests/oracles/shown_twelve.py), with the answer's zero rule: a hold's numerator entry at
most 1e-13 of the numerator's largest, and a state or transition-matrix entry at most 1e-11 of
the output's largest (over the whole matrix), as 0.0. The test compares these digit for digit.

The first- and second-order forms are evaluated in doubles and keep the double's digits wherever
the double is within a unit of its twelfth digit (a formula that loses more is replaced by an
exact or equal form), so next to a 12-digit tie they may show the other neighbour: their rows
give the exact value's nearest double, and the test allows one unit of its twelfth digit.

Cases
-----
Three named plants whose canonical forms mix entries of very different sizes, where the slow
modes are easily lost to the rounding of the fast ones (1e24/(s + 1000)^8 at t = 0.003 and T = 0.0005, the
seventh-order plant at T = 0.0049, 1/(s + 1e-17) at t = 1e17), each at one scale only (they are
scaled copies already), then 153 random plants at base scale, each at the nine scales: poles of
magnitude 0.1 to 10 (distinct real ones, complex pairs, one pole repeated 2 to 8 times, close
clusters, poles spread over three decades, an integrator, an unstable pole in one plant of
nine), coefficients exact until the final rounding, numerators of every degree up to the
denominator's; t with max |pole| t between 0.5 and 38, T with max |pole| T between 0.05 and 19.
The state rows take the plant's canonical A (alpha A, alpha B) up to six states, the capabilities'
limit. With each plant a first-order, a dead-time and a second-order form drawn from the same seed.

File format: tab-separated fields, JSON texts:
    name  key  inputs  expected
"""

import json
import math
import random
import sys
from fractions import Fraction
from multiprocessing import Pool
from pathlib import Path

import mpmath
from mpmath import mp, mpf

import c2d_hold_golden as holds
from shown_twelve import shown

mp.dps = 200

SEED = 20261220
PLANTS = 153
EXPONENTS = range(-4, 5)
BANDS = (0.02, 0.05, 0.01)
# The state-space capabilities take A up to 6 x 6: larger plants have no state rows.
STATE_LIMIT = 6
# The state response's and transition matrix's entries at most this share of the largest show 0.0.
MATRIX_ZERO = mpf(10) ** -11


def f(x):
    """The double nearest to an exact rational or mpf."""
    return float(x)


def scaled_coefficients(coefficients, degree, alpha):
    """num or den of G(s/alpha) times alpha^degree: the coefficient of s^p times alpha^(degree - p),
    each the double nearest to the exact product."""
    m = len(coefficients) - 1
    return [f(Fraction(c) * alpha ** (degree - (m - i))) for i, c in enumerate(coefficients)]


def step_value(num, den, t):
    """y(t), exact to the working precision."""
    A, B, C, D = holds.realisation(num, den)
    n = A.rows
    t = mpf(t)
    M = mpmath.zeros(n + 1, n + 1)
    for i in range(n):
        for j in range(n):
            M[i, j] = A[i, j] * t
        M[i, n] = B[i] * t
    E = mpmath.expm(M)
    return sum(C[0, i] * E[i, n] for i in range(n)) + D


def shown_entries(values, tolerance):
    """The 12 digits each exact value shows; one at most `tolerance` of the largest shows 0.0."""
    return json.loads(holds.shown_text(values, tolerance))


def state_response(A, B, x0, u, t):
    n = len(A)
    t = mpf(t)
    M = mpmath.zeros(n + 1, n + 1)
    for i in range(n):
        for j in range(n):
            M[i, j] = mpf(A[i][j]) * t
        M[i, n] = mpf(B[i]) * mpf(u) * t
    E = mpmath.expm(M)
    x = [sum(E[i, j] * mpf(x0[j]) for j in range(n)) + E[i, n] for i in range(n)]
    return shown_entries(x, MATRIX_ZERO)


def state_transition(A, t):
    """e^(A t) as shown: its entries at most 1e-11 of the largest (of the whole matrix) 0.0."""
    n = len(A)
    M = mpmath.matrix([[mpf(A[i][j]) * mpf(t) for j in range(n)] for i in range(n)])
    E = mpmath.expm(M)
    entries = shown_entries([E[i, j] for i in range(n) for j in range(n)], MATRIX_ZERO)
    return [entries[i * n:(i + 1) * n] for i in range(n)]


def discrete_step(numz, denz, k):
    """y[k] of the recursion over the coefficients exactly as given, as its exact value shows it."""
    a = [Fraction(x) / Fraction(denz[0]) for x in denz]
    b = [Fraction(0)] * (len(a) - len(numz)) + [Fraction(x) / Fraction(denz[0]) for x in numz]
    n = len(a) - 1
    y = []
    for j in range(k + 1):
        acc = sum(b[i] for i in range(min(j, n) + 1))
        acc -= sum(a[i] * y[j - i] for i in range(1, min(j, n) + 1))
        y.append(acc)
    return shown(y[-1])


def second_order_step(zeta, wn, t):
    """1 - e^(-zeta wn t) (cos(wd t) + zeta / sqrt(1 - zeta^2) sin(wd t)), 0 < zeta < 1."""
    zeta, wn, t = mpf(zeta), mpf(wn), mpf(t)
    root = mpmath.sqrt(1 - zeta**2)
    wd = wn * root
    return 1 - mpmath.exp(-zeta * wn * t) * (mpmath.cos(wd * t) + zeta / root * mpmath.sin(wd * t))


def crossing(g, lo, hi):
    """The sign change of g in [lo, hi] by 240 halvings (far below a double's resolution)."""
    lo, hi = mpf(lo), mpf(hi)
    negative_at_lo = g(lo) < 0
    for _ in range(240):
        mid = (lo + hi) / 2
        if (g(mid) < 0) == negative_at_lo:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def rise_times(zeta, wn):
    zeta, wn = mpf(zeta), mpf(wn)
    wd = wn * mpmath.sqrt(1 - zeta**2)
    tp = mpmath.pi / wd
    t10 = crossing(lambda t: second_order_step(zeta, wn, t) - mpf("0.1"), mpf(0), tp)
    t90 = crossing(lambda t: second_order_step(zeta, wn, t) - mpf("0.9"), mpf(0), tp)
    return {"Tr_0_100": f((mpmath.pi - mpmath.acos(zeta)) / wd), "Tr_10_90": f(t90 - t10), "t10": f(t10),
            "t90": f(t90)}


def true_settling(zeta, wn, band):
    """The last time |y - 1| equals the band: after the last extremum k T outside the band, the
    band edge crossed while |y - 1| falls towards the next zero of y - 1."""
    zeta, wn, band = mpf(zeta), mpf(wn), mpf(band)
    sigma = zeta * wn
    T = mpmath.pi / (wn * mpmath.sqrt(1 - zeta**2))
    k = 0
    while mpmath.exp(-sigma * (k + 1) * T) > band:
        k += 1
    t_k = k * T
    t_zero = crossing(lambda t: second_order_step(zeta, wn, t) - 1, t_k, t_k + T)
    edge = crossing(lambda t: abs(second_order_step(zeta, wn, t) - 1) - band, t_k, t_zero)
    return {"Ts": f(edge), "last_extremum": k}


def decimal(x, digits=3):
    return float(f"{x:.{digits}g}")


def random_poles(rng, index):
    """(real roots, complex pairs) of one base plant; the kinds by turns."""
    kind = index % 9
    n = rng.randint(1, 8)
    real, pairs = [], []

    def magnitude(low=0.1, high=10.0):
        return decimal(10 ** rng.uniform(math.log10(low), math.log10(high)))

    if kind in (0, 1):  # distinct real poles
        while len(real) < n:
            p = -magnitude()
            if all(abs(p - q) > 0.05 * abs(q) for q in real):
                real.append(p)
    elif kind in (2, 3):  # complex pairs and real poles
        while len(real) + 2 * len(pairs) < n:
            if n - len(real) - 2 * len(pairs) >= 2 and rng.random() < 0.6:
                w = magnitude(0.2, 8)
                zeta = decimal(rng.uniform(0.02, 0.95), 2)
                pairs.append((decimal(-zeta * w), decimal(w * (1 - zeta**2) ** 0.5)))
            else:
                real.append(-magnitude())
    elif kind == 4:  # one pole repeated, with or without others
        m = rng.randint(2, 8)
        p = -rng.randint(1, 40) / 8
        real = [p] * m
        for _ in range(rng.randint(0, 8 - m)):
            q = -magnitude()
            if abs(q - p) > 0.2 * abs(p):
                real.append(q)
    elif kind == 5:  # a tight cluster
        centre = -magnitude(0.3, 5)
        width = 10 ** rng.uniform(-3, -1.5) * abs(centre)
        real = [decimal(centre + width * i, 6) for i in range(rng.randint(2, 4))]
        for _ in range(rng.randint(0, 3)):
            real.append(-magnitude())
    elif kind == 6:  # spread over three decades
        real = [-magnitude(0.01, 0.05), -magnitude(5, 10)]
        while len(real) < max(n, 2):
            real.append(-magnitude(0.01, 10))
    elif kind == 7:  # an integrator beside stable poles
        real = [0.0] + [-magnitude() for _ in range(max(n - 1, 1))]
    else:  # an unstable pole
        real = [magnitude(0.2, 3)] + [-magnitude() for _ in range(max(n - 1, 0))]
    return real, pairs


def random_plant(rng, index):
    real, pairs = random_poles(rng, index)
    den = holds.expanded(real, pairs)
    n = len(den) - 1
    m = rng.randint(0, n)
    num = [decimal(rng.uniform(-3, 3)) for _ in range(m + 1)]
    num[0] = num[0] or 1.0
    num[-1] = num[-1] or 1.0
    largest = max([abs(p) for p in real] + [abs(complex(re, im)) for re, im in pairs])
    return num, den, largest


def plant_jobs(rng, index):
    """The base plant's inputs and times: (name, num, den, t, T, k)."""
    num, den, largest = random_plant(rng, index)
    t = decimal(rng.uniform(0.5, 38) / largest, 4)
    T = decimal((rng.uniform(0.05, 19) if rng.random() < 0.5 else rng.uniform(0.05, 3)) / largest, 4)
    k = min(rng.randint(1, 30), max(1, int(38 / (largest * T))))
    t_state = decimal(rng.uniform(0.1, 38) / max(sum(abs(x) for x in companion(den)[0]), 1.0), 4)
    x0 = [decimal(rng.uniform(-2, 2)) for _ in range(len(den) - 1)]
    u = decimal(rng.uniform(-2, 2))
    forms = {
        "K": decimal(rng.uniform(0.2, 5)),
        "tau": decimal(10 ** rng.uniform(-1, 1)),
        "theta": decimal(10 ** rng.uniform(-1.5, 0.5)),
        "zeta": decimal(rng.uniform(0.05, 0.95), 3),
        "wn": decimal(10 ** rng.uniform(-1, 1)),
        "band": BANDS[index % len(BANDS)],
        "A": decimal(rng.uniform(0.5, 3)),
    }
    forms["t_form"] = decimal(rng.uniform(0.2, 6) * forms["tau"], 4)
    forms["t_second"] = decimal(rng.uniform(0.2, 12) / forms["wn"], 4)
    return {"name": f"plant/{index}", "num": num, "den": den, "t": t, "T": T, "k": k, "t_state": t_state, "x0": x0, "u": u,
            "forms": forms}


def hold_row(key, num, den, T):
    """The hold's coefficients as the answer shows them (12 digits, the numerator's negligible
    entries 0.0)."""
    numz, denz = holds.hold(key, num, den, T)
    numz, denz = holds.shown_hold([x / denz[0] for x in numz], [x / denz[0] for x in denz])
    return {"numz": json.loads(numz), "denz": json.loads(denz)}


def text(value):
    return json.dumps(value, separators=(",", ":"))


def line(name, key, inputs, expected):
    return "\t".join([name, key, text(inputs), text(expected)])


def companion(den):
    """The controllable canonical A of den (monic), as the engine realises it: -den[1:] in row 0,
    ones on the subdiagonal."""
    a0 = Fraction(den[0])
    n = len(den) - 1
    return [[f(-Fraction(den[j + 1]) / a0) if i == 0 else (1.0 if j == i - 1 else 0.0) for j in range(n)]
            for i in range(n)]


def scaled_plant_rows(job, e):
    alpha = Fraction(10) ** e
    name = f"{job['name']}/alpha=1e{e}"
    n = len(job["den"]) - 1
    num = scaled_coefficients(job["num"], n, alpha)
    den = scaled_coefficients(job["den"], n, alpha)
    t = f(Fraction(job["t"]) / alpha)
    T = f(Fraction(job["T"]) / alpha)
    rows = []
    rows.append(line(name, "ctrl_step_response", {"num": num, "den": den, "t": t},
                     {"y": shown(step_value(num, den, t))}))
    for key in holds.KEYS:
        expected = hold_row(key, num, den, T)
        rows.append(line(name, key, {"num": num, "den": den, "T": T}, expected))
        if key == "ctrl_c2d_zoh":
            rows.append(line(name, "ctrl_discrete_step",
                             {"numz": expected["numz"], "denz": expected["denz"], "k": job["k"]},
                             {"y": discrete_step(expected["numz"], expected["denz"], job["k"])}))
    if n > STATE_LIMIT:
        return rows + form_rows(name, job["forms"], alpha)
    A = [[f(Fraction(x) * alpha) for x in r] for r in companion(job["den"])]
    B = [f(alpha) if i == 0 else 0.0 for i in range(n)]
    t_state = f(Fraction(job["t_state"]) / alpha)
    rows.append(line(name, "ctrl_ss_response", {"A": A, "B": B, "x0": job["x0"], "u": job["u"], "t": t_state},
                     {"x": state_response(A, B, job["x0"], job["u"], t_state)}))
    rows.append(line(name, "ctrl_state_transition", {"A": A, "t": t_state},
                     {"Phi": state_transition(A, t_state)}))
    rows += form_rows(name, job["forms"], alpha)
    return rows


def form_rows(name, forms, alpha):
    K, A, band = forms["K"], forms["A"], forms["band"]
    tau = f(Fraction(forms["tau"]) / alpha)
    theta = f(Fraction(forms["theta"]) / alpha)
    t1 = f(Fraction(forms["t_form"]) / alpha)
    zeta = forms["zeta"]
    wn = f(Fraction(forms["wn"]) * alpha)
    t2 = f(Fraction(forms["t_second"]) / alpha)
    fraction = -mpmath.expm1(-mpf(t1) / mpf(tau))
    t_delayed = f(mpf(t1) + mpf(theta))
    delayed = -mpmath.expm1(-(mpf(t_delayed) - mpf(theta)) / mpf(tau))
    u = second_order_step(zeta, wn, t2)
    return [
        line(name, "ctrl_first_order_step", {"K": K, "tau": tau, "t": t1, "A": A},
             {"y": f(K * A * fraction), "fraction": f(fraction), "y_final": f(mpf(K) * A)}),
        line(name, "ctrl_fopdt_step", {"K": K, "tau": tau, "theta": theta, "t": t_delayed, "A": A},
             {"y": f(mpf(K) * A * delayed)}),
        line(name, "ctrl_second_order_step", {"zeta": zeta, "wn": wn, "t": t2, "K": K},
             {"y": f(K * u), "error": f(K * (1 - u))}),
        line(name, "ctrl_rise_time_second", {"zeta": zeta, "wn": wn}, rise_times(zeta, wn)),
        line(name, "ctrl_true_settling_time", {"zeta": zeta, "wn": wn, "band": band},
             true_settling(zeta, wn, band)),
    ]


def job_rows(job):
    mp.dps = 200
    rows = []
    for e in EXPONENTS:
        rows += scaled_plant_rows(job, e)
    return rows


def named_rows():
    rows = []
    eighth = [1.0, 8000.0, 28000000.0, 56000000000.0, 70000000000000.0, 5.6e16, 2.8e19, 8e21, 1e24]
    rows.append(line("named/eighth_order_pole_at_1000", "ctrl_step_response",
                     {"num": [1e24], "den": eighth, "t": 0.003}, {"y": shown(step_value([1e24], eighth, 0.003))}))
    rows.append(line("named/eighth_order_pole_at_1000", "ctrl_c2d_zoh",
                     {"num": [1e24], "den": eighth, "T": 0.0005}, hold_row("ctrl_c2d_zoh", [1e24], eighth, 0.0005)))
    seventh_num = [-1.49e11, -1.124e14, -2.121e16]
    seventh = [1, 176.1, 634700, 38450000, 5.958e10, 1.96e12, 4.885e14, 8.814e15]
    for key in holds.KEYS:
        rows.append(line("named/seventh_order_fast_plant", key,
                         {"num": seventh_num, "den": seventh, "T": 0.0049},
                         hold_row(key, seventh_num, seventh, 0.0049)))
    rows.append(line("named/pole_at_1e-17", "ctrl_step_response", {"num": [1.0], "den": [1.0, 1e-17], "t": 1e17},
                     {"y": shown(step_value([1.0], [1.0, 1e-17], 1e17))}))
    return rows


def main():
    rng = random.Random(SEED)
    jobs = [plant_jobs(rng, index) for index in range(PLANTS)]
    lines = [
        "# Written by tests/oracles/scaled_copies_golden.py (mpmath at 200 digits); do not edit by hand.",
        "# name\tkey\tinputs\texpected",
    ]
    lines += named_rows()
    with Pool(3) as pool:
        for rows in pool.imap(job_rows, jobs):
            lines += rows
    out = Path(__file__).resolve().parents[1] / "golden" / "control_scaled_copies.txt"
    out.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows written to {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
