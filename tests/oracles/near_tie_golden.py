"""Writes tests/golden/control_near_ties.txt: requests whose answer lies within a double's rounding
of a 12-digit tie, on every route that shows a proven ball (the holds, the step response, the
second-order step, the Riccati forms, the scalar regulator and filter, the peak gain, breakaway
points).

Each row starts from a tie t = d.ddddddddddd5 x 10^e drawn at random (seed 641, which no other
golden uses) and takes the input whose exact answer is t, rounded to a double; the answer of the
input as given then lies a few units of 1e-16 of itself from t, on either side. The answer is
evaluated at 60 digits and rounded to 12 with Decimal's half-even rounding: those are the digits
the program must show.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON: each a number or a list of numbers, 12 digits>
"""

import json
import random
import sys
from decimal import ROUND_HALF_EVEN, Decimal
from pathlib import Path

import mpmath
from mpmath import mp, mpf

mp.dps = 60
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 641
PER_ROUTE = 24


def shown(x):
    """x rounded to 12 significant digits, half to even, as the double those digits read as."""
    d = Decimal(mpmath.nstr(mpf(x), 50, min_fixed=1, max_fixed=0))
    if d == 0:
        return 0.0
    return float(d.quantize(Decimal(1).scaleb(d.adjusted() - 11), rounding=ROUND_HALF_EVEN)) + 0.0


def tie(rng, low, high):
    """A 12-digit tie in [low, high): twelve digits and a 5 after them."""
    while True:
        e = rng.randint(int(mpmath.floor(mpmath.log10(low))), int(mpmath.floor(mpmath.log10(high))))
        digits = rng.randint(10**11, 10**12 - 1)
        t = mpf(f"{digits}5e{e - 12}")
        if low <= t < high:
            return t


def near_zero_denominator(v):
    return abs(v) < mpf("1e-40")


def zoh(rng):
    a = tie(rng, mpf("0.02"), mpf("0.98"))  # e^(-T)
    T = float(-mpmath.log(a))
    e = mpmath.exp(-mpf(T))
    return "ctrl_c2d_zoh", {"num": [1], "den": [1, 1], "T": T}, {"numz": [0.0, shown(1 - e)],
                                                                  "denz": [1.0, shown(-e)]}


def foh(rng):
    a = tie(rng, mpf("0.02"), mpf("0.98"))
    T = float(-mpmath.log(a))
    Tm = mpf(T)
    e = mpmath.exp(-Tm)
    # G(s) = 1/(s + 1): numz (T - 1 + e^-T) / T, (1 - e^-T - T e^-T) / T over denz 1, -e^-T.
    return "ctrl_c2d_foh", {"num": [1], "den": [1, 1], "T": T}, {
        "numz": [shown((Tm - 1 + e) / Tm), shown((1 - e - Tm * e) / Tm)], "denz": [1.0, shown(-e)]}


def step_response(rng):
    A = rng.choice([1, 1, 3, -2.5])
    y = tie(rng, mpf("0.05"), mpf("0.95")) * A
    t = float(-mpmath.log(1 - y / A))
    exact = A * (1 - mpmath.exp(-mpf(t)))
    return "ctrl_step_response", {"num": [1], "den": [1, 1], "t": t, "A": A}, {"y": shown(exact)}


def second_order_remaining(zeta, t):
    zeta, t = mpf(zeta), mpf(t)
    if zeta < 1:
        b = mpmath.sqrt(1 - zeta**2)
        return mpmath.exp(-zeta * t) * (mpmath.cos(b * t) + zeta / b * mpmath.sin(b * t))
    s = mpmath.sqrt(zeta**2 - 1)
    p1, p2 = 1 / (zeta + s), zeta + s
    return (p2 * mpmath.exp(-p1 * t) - p1 * mpmath.exp(-p2 * t)) / (p2 - p1)


def second_order_step(rng):
    zeta = rng.choice([0.0, 0.5, 2.0])
    y = tie(rng, mpf("0.05"), mpf("0.95"))
    # u rises monotonically up to its first peak (or for good): the one time before it where u
    # meets the tie.
    end = {0.0: mpmath.pi, 0.5: mpf("3.6"), 2.0: mpf("60")}[zeta]
    t = float(mpmath.findroot(lambda x: 1 - second_order_remaining(zeta, x) - y, (mpf("1e-9"), end),
                              solver="anderson"))
    remaining = second_order_remaining(zeta, t)
    return "ctrl_second_order_step", {"zeta": zeta, "wn": 1, "t": t, "K": 1}, {
        "y": shown(1 - remaining), "error": shown(remaining)}


def square_root_value(rng):
    """q whose square root is within a double's rounding of a tie."""
    return float(tie(rng, mpf("0.5"), mpf("50")) ** 2)


def scalar_lqr(rng):
    q = square_root_value(rng)
    r = mpmath.sqrt(mpf(q))
    return "ctrl_scalar_lqr", {"a": 0, "b": 1, "q": q, "r": 1}, {"P": shown(r), "K": shown(r), "pole": shown(-r)}


def lqr(rng):
    q = square_root_value(rng)
    r = mpmath.sqrt(mpf(q))
    return "ctrl_lqr", {"A": [[0]], "B": [1], "Q": [[q]], "R": 1}, {"K": [shown(r)], "P": [[shown(r)]],
                                                                    "poles": [shown(-r)]}


def kalman_bucy(rng):
    w = square_root_value(rng)
    r = mpmath.sqrt(mpf(w))
    return "ctrl_kalman_bucy", {"A": [[0]], "C": [1], "W": [[w]], "V": 1}, {"L": [shown(r)], "P": [[shown(r)]],
                                                                             "poles": [shown(-r)]}


def discrete_root_value(rng):
    """q with P = (q + sqrt(q^2 + 4 q)) / 2, the root of P^2 - q P - q = 0, near a tie."""
    P = tie(rng, mpf("1.2"), mpf("60"))
    q = float(P * P / (P + 1))
    qm = mpf(q)
    return q, (qm + mpmath.sqrt(qm * qm + 4 * qm)) / 2


def dlqr(rng):
    q, P = discrete_root_value(rng)
    K = P / (1 + P)
    return "ctrl_dlqr", {"A": [[1]], "B": [1], "Q": [[q]], "R": 1}, {"K": [shown(K)], "P": [[shown(P)]],
                                                                    "poles": [shown(1 - K)]}


def discrete_kalman(rng):
    q, P = discrete_root_value(rng)
    return "ctrl_discrete_kalman_gain", {"A": [[1]], "C": [1], "Q": [[q]], "R": 1}, {
        "K": [shown(P / (1 + P))], "P_prior": [[shown(P)]]}


def kalman_scalar(rng):
    q, P = discrete_root_value(rng)
    return "ctrl_kalman_scalar_steady", {"a": 1, "c": 1, "q": q, "r": 1}, {
        "P_prior": shown(P), "gain": shown(P / (P + 1)), "P_post": shown(P / (P + 1))}


def hinf(rng):
    peak = tie(rng, mpf("1.2"), mpf("60"))
    zeta = float(mpmath.sqrt((1 - mpmath.sqrt(1 - 1 / peak**2)) / 2))
    z = mpf(zeta)
    value = 1 / (2 * z * mpmath.sqrt(1 - z * z))
    return "ctrl_hinf_norm", {"num": [1], "den": [1, 2 * zeta, 1]}, {
        "hinf": shown(value), "hinf_db": shown(20 * mpmath.log10(value)), "w_peak": shown(mpmath.sqrt(1 - 2 * z * z))}


def breakaway(rng):
    # 1/(s (s + 1) (s + a)): the breakaway point between 0 and -1 is a root of
    # 3 s^2 + 2 (1 + a) s + a, so a = -(3 s^2 + 2 s) / (2 s + 1) puts it at s; the point shown is
    # that of the coefficients as the doubles they are.
    s = -tie(rng, mpf("0.05"), mpf("0.45"))
    a = float(-(3 * s * s + 2 * s) / (2 * s + 1))
    c1, c0 = mpf(1 + a), mpf(a)
    point = (-c1 + mpmath.sqrt(c1**2 - 3 * c0)) / 3
    gain = -(point**3 + c1 * point**2 + c0 * point)
    return "ctrl_breakaway_points", {"num": [1], "den": [1, 1 + a, a, 0]}, {"points": [shown(point)],
                                                                           "gains": [shown(gain)]}


ROUTES = [zoh, foh, step_response, second_order_step, scalar_lqr, lqr, kalman_bucy, dlqr, discrete_kalman,
          kalman_scalar, hinf, breakaway]


def main():
    rng = random.Random(SEED)
    lines = [
        "# Written by tests/oracles/near_tie_golden.py (mpmath " + mpmath.__version__ + ", 60 digits, Decimal"
        " half-even); do not edit by hand.",
        "# key<TAB>inputs<TAB>ok outputs",
    ]
    for route in ROUTES:
        for _ in range(PER_ROUTE):
            key, inputs, outputs = route(rng)
            lines.append(f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\tok "
                         f"{json.dumps(outputs, separators=(',', ':'))}")
    path = GOLDEN / "control_near_ties.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} rows to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
