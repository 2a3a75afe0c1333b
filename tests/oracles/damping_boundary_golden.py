"""Writes tests/golden/control_damping_boundary.txt: the H-infinity norm of second-order systems
k / (a s^2 + b s + c) with a damping ratio around 1/sqrt(2), where the peak of |G(jw)| leaves
w = 0, and the resonant peak of the same systems where it is defined.

|G(jw)|^2 = k^2 / g(u) with u = w^2 and g(u) = a^2 u^2 + (b^2 - 2 a c) u + c^2, so the peak is
exact in closed form on the exact values of the doubles given: at u* = (2 a c - b^2) / (2 a^2)
when that is positive, |G| = |k| / sqrt(g(u*)) with g(u*) = c^2 - (2 a c - b^2)^2 / (4 a^2);
otherwise at w = 0, |G| = |k / c|, whose decibels are exactly 0 where |k / c| = 1. Just below
the boundary the peak exceeds |G(0)| by as little as 1e-32 of it, so both show the same 12 digits
and only the exact values tell them apart. Evaluated at 150 digits, rounded to 12 half to even.

Systems: b = 2 zeta sqrt(a c) rounded, for zeta = (1 + s m 10^-e) / sqrt(2) with s = +-1, m from
1 to 10 and e from 2 to 16 (seed 58111, which no other golden uses); the doubles next to the
boundary; the boundary held exactly (den [2, 2, 1]: b^2 = 2 a c); the questions that showed 0 dB
at w = 0 for a peak inside (den [1, 1.41421356, 1] and [1, 1.4142115762732559, 1]). The standard form
wn^2 / (s^2 + 2 zeta wn s + wn^2) with wn a power of two has exact coefficients, and
ctrl_resonant_peak of (zeta, wn) shows the same peak: its rows follow, or its refusal where zeta is
not below the double 0.7071067811865475 that the capability compares with.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>   or   refused <message>
"""

import json
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf
from shown_twelve import shown

mp.dps = 150
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 58111
RESONANT_LIMIT = 0.7071067811865475  # 1 / math.sqrt(2), as the capability forms it
NO_RESONANT_PEAK = "there is no resonant peak unless zeta < 0.7071"


def exact_peak(k, a, b, c):
    """The H-infinity norm, its decibels and its frequency, from the exact values of the doubles."""
    k, a, b, c = (Fraction(x) for x in (k, a, b, c))
    u = (2 * a * c - b * b) / (2 * a * a)
    if u > 0:
        g = c * c - (2 * a * c - b * b) ** 2 / (4 * a * a)
        peak = abs(mpf(k.numerator) / k.denominator) / mpmath.sqrt(mpf(g.numerator) / g.denominator)
        w = mpmath.sqrt(mpf(u.numerator) / u.denominator)
    else:
        ratio = abs(k / c)
        peak = mpf(ratio.numerator) / ratio.denominator
        w = mpf(0)
    return {"hinf": shown(peak), "hinf_db": shown(20 * mpmath.log10(peak)), "w_peak": shown(w)}


def damping_near_boundary(rng, side):
    e = rng.randint(2, 16)
    m = rng.uniform(1, 10)
    return (1 + side * m * mpf(10) ** -e) / mpmath.sqrt(2)


def general_system(rng, side):
    """k / (a s^2 + b s + c) over a few decades, its damping near the boundary."""
    a = float(mpf(10) ** rng.uniform(-3, 3))
    c = float(mpf(10) ** rng.uniform(-3, 3))
    k = float(mpf(10) ** rng.uniform(-2, 2)) * rng.choice([1, -1])
    b = float(2 * damping_near_boundary(rng, side) * mpmath.sqrt(mpf(a) * c))
    return k, a, b, c


def hinf_row(k, a, b, c):
    return "ctrl_hinf_norm", {"num": [k], "den": [a, b, c]}, exact_peak(k, a, b, c)


def standard_rows(zeta, wn):
    """The H-infinity row of wn^2 / (s^2 + 2 zeta wn s + wn^2), exact for wn a power of two, and
    the resonant peak of (zeta, wn): the same three numbers, or its refusal."""
    k, a, b, c = wn * wn, 1.0, 2 * zeta * wn, wn * wn
    key, inputs, peak = hinf_row(k, a, b, c)
    rows = [(key, inputs, "ok " + json.dumps(peak, separators=(",", ":")))]
    resonant = {"zeta": zeta, "wn": wn}
    if zeta < RESONANT_LIMIT:
        shown_peak = {"Mr": peak["hinf"], "Mr_db": peak["hinf_db"], "wr": peak["w_peak"]}
        rows.append(("ctrl_resonant_peak", resonant, "ok " + json.dumps(shown_peak, separators=(",", ":"))))
    else:
        rows.append(("ctrl_resonant_peak", resonant, "refused " + NO_RESONANT_PEAK))
    return rows


def main():
    rng = random.Random(SEED)
    rows = []
    # The questions that showed the peak at w = 0: the peak lies at 5.8e-5 and 1.7e-3 rad/s.
    rows += standard_rows(0.70710678, 1.0)
    rows += standard_rows(1.4142115762732559 / 2, 1.0)
    # The doubles next to the boundary, and the capability's own limit (a peak at 1.3e-8 rad/s
    # that the resonant peak's comparison with the double limit refuses).
    for zeta in (RESONANT_LIMIT, 0.7071067811865476, 0.7071067811865477, 0.7071067811865474,
                 0.7071067811865472):
        rows += standard_rows(zeta, 1.0)
    for _ in range(24):
        zeta = float(damping_near_boundary(rng, rng.choice([1, -1])))
        rows += standard_rows(zeta, rng.choice([0.25, 1.0, 8.0, 1024.0]))
    # The boundary held exactly (b^2 = 2 a c): the peak is |G(0)|, 0 dB where that is 1; and the
    # doubles beside it.
    exact = [(1.0, 2.0, 2.0, 1.0), (1.0, 1.0, 2.0, 2.0), (3.0, 1.0, 2.0, 2.0), (0.5, 4.0, 4.0, 2.0),
             (1.0, 2.0, 1.9999999999999998, 1.0), (1.0, 2.0, 2.0000000000000004, 1.0),
             (-1.0, 0.5, 1.0, 1.0), (1.0, 0.5, 0.9999999999999999, 1.0)]
    for k, a, b, c in exact:
        key, inputs, peak = hinf_row(k, a, b, c)
        rows.append((key, inputs, "ok " + json.dumps(peak, separators=(",", ":"))))
    for side in [1, -1] * 12:
        key, inputs, peak = hinf_row(*general_system(rng, side))
        rows.append((key, inputs, "ok " + json.dumps(peak, separators=(",", ":"))))
    lines = [
        "# Written by tests/oracles/damping_boundary_golden.py (mpmath " + mpmath.__version__ +
        ", 150 digits, Decimal half-even); do not edit by hand.",
        "# key<TAB>inputs<TAB>ok outputs | refused message",
    ]
    for key, inputs, outcome in rows:
        lines.append(f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\t{outcome}")
    path = GOLDEN / "control_damping_boundary.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} rows to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
