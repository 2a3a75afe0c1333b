#!/usr/bin/env python3
"""Golden answers of ctrl_bode_point over the whole float range, from exact rational arithmetic
and mpmath at 60 digits.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/bode_point_golden.py > tests/golden/control_bode_point.txt

G(jw) = N(jw) / D(jw) is formed exactly with Python's fractions from the coefficients and w as
the doubles they read as (the sum of c_k (jw)^k, real and imaginary parts apart); mpmath then
takes its magnitude, decibels and principal phase in degrees, (-180, 180]. Systems come from a
fixed seed in three families: poles and zeros at a random frequency scale from 1e-300 to 1e300
with random gains (w near that scale, so the answer is mostly in range while every power of w
is not), lightly damped pairs evaluated near their resonance, and coefficients and w drawn
independently over the whole range (mostly answers beyond the float range, refused).

A row is an answer when |G| lies in the normal float range and a relative change of 1e-15 in
any one input moves no output by more than 1e-12 of itself (its twelve digits are then fixed by
the inputs); a refusal when |G| is beyond the largest float or below half the least subnormal
(where it rounds to 0), or D(jw) or N(jw) is exactly 0. Rows whose magnitude would be a
subnormal float, or whose phase is non-zero but below 1e-300 degrees, have no twelve digits to
show and are left out, as are rows within 1e-9 of either end of the range and those whose
phase lies within rounding of -180 degrees (shown as -180.0 or, where the imaginary part of G
underflows, 180.0: the same angle either way).

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the exact values, to 17 digits)
    <key>  <inputs as JSON>  refused <message>
"""

import json
import random
import sys
from fractions import Fraction

import mpmath
from mpmath import mp, mpf

mp.dps = 60
SEED = 7742
CASES = {"scaled": 120, "resonant": 40, "raw": 60}
SHAKE = Fraction(1, 10**15)  # the relative move of an input
STEADY = mpf(10) ** -12  # the largest relative move of an output that keeps its 12 digits
LARGEST = mpf(sys.float_info.max)
SMALLEST_NORMAL = mpf(sys.float_info.min)
HALF_LEAST_SUBNORMAL = mpf(2) ** -1075
OUT_OF_RANGE = "the result is out of the floating-point range for these inputs"


def value_at_jw(coefficients, w):
    """p(jw) for p given highest power first, as exact (real, imaginary) fractions."""
    re = im = Fraction(0)
    n = len(coefficients) - 1
    for i, c in enumerate(coefficients):
        k = n - i
        term = Fraction(c) * w**k
        # j^k is 1, j, -1, -j.
        if k % 4 == 0:
            re += term
        elif k % 4 == 1:
            im += term
        elif k % 4 == 2:
            re -= term
        else:
            im -= term
    return re, im


def response(num, den, w):
    """("ok", outputs) or ("refused", message) for G = num/den at jw."""
    w = Fraction(w)
    nr, ni = value_at_jw(num, w)
    dr, di = value_at_jw(den, w)
    if dr == 0 and di == 0:
        return "refused", "the transfer function has a pole at this point"
    if nr == 0 and ni == 0:
        return "refused", "G(jw) is zero at this frequency"
    d2 = dr * dr + di * di
    re = (nr * dr + ni * di) / d2
    im = (ni * dr - nr * di) / d2
    mre = mpf(re.numerator) / re.denominator
    mim = mpf(im.numerator) / im.denominator
    magnitude = mpmath.sqrt(mre * mre + mim * mim)
    phase = mpmath.degrees(mpmath.atan2(mim, mre))
    # The principal value in (-180, 180]: an angle whose twelve digits read -180 is shown as 180.
    if float(format(float(phase), ".12g")) == -180.0:
        phase = mpf(180)
    return "ok", {"magnitude": magnitude, "magnitude_db": 20 * mpmath.log10(magnitude), "phase_deg": phase}


def relative(a, b):
    return abs(a - b) / abs(b) if b != 0 else abs(a)


def moved_inputs(inputs):
    """Every input moved alone by a relative 1e-15 either way."""
    for sign in (1, -1):
        factor = 1 + sign * SHAKE
        for name in ("num", "den"):
            for i in range(len(inputs[name])):
                moved = dict(inputs)
                moved[name] = list(inputs[name])
                moved[name][i] = Fraction(moved[name][i]) * factor
                yield moved
        yield dict(inputs, w=Fraction(inputs["w"]) * factor)


def line(inputs):
    text = json.dumps(inputs, separators=(",", ":"))
    outcome, outputs = response(**inputs)
    if outcome == "refused":
        return f"ctrl_bode_point\t{text}\trefused {outputs}"
    magnitude = outputs["magnitude"]
    near_an_end = any(relative(magnitude, end) < mpf(10) ** -9 for end in (LARGEST, HALF_LEAST_SUBNORMAL))
    if near_an_end:
        return None
    if magnitude > LARGEST or magnitude < HALF_LEAST_SUBNORMAL:
        return f"ctrl_bode_point\t{text}\trefused {OUT_OF_RANGE}"
    phase = outputs["phase_deg"]
    if magnitude < SMALLEST_NORMAL or 0 < abs(phase) < mpf(10) ** -300 or float(phase) == -180.0:
        return None
    for moved in moved_inputs(inputs):
        outcome, again = response(**moved)
        if outcome != "ok" or any(relative(again[k], v) > STEADY for k, v in outputs.items()):
            return None
    shown = {k: float(mpmath.nstr(v, 17, strip_zeros=False)) for k, v in outputs.items()}
    return f"ctrl_bode_point\t{text}\tok {json.dumps(shown, separators=(',', ':'))}"


# ---- inputs


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(lo, hi)


def monic_from_roots(roots):
    """The product of (s - r) for conjugate-closed roots: real mpf coefficients, highest first."""
    p = [mpmath.mpc(1)]
    for r in roots:
        p = [a - r * b for a, b in zip(p + [0], [0] + p)]
    return [c.real for c in p]


def in_float_range(rng, p):
    """p times a random gain that keeps every coefficient within 1e-300 to 1e300, as doubles;
    None when the coefficients span more than that range."""
    sizes = [mpmath.log10(abs(c)) for c in p if c != 0]
    centre, half_span = (max(sizes) + min(sizes)) / 2, (max(sizes) - min(sizes)) / 2
    if half_span > 290:
        return None
    gain = mpf(10) ** (rng.uniform(float(-300 + half_span), float(300 - half_span)) - centre)
    return [float(gain * c) for c in p]


def roots_at_scale(rng, count, scale):
    """count roots: real ones and conjugate pairs of size scale * 10^[-2, 2], mostly stable."""
    roots = []
    while len(roots) < count:
        size = scale * mpf(10) ** rng.uniform(-2, 2)
        sign = rng.choice([-1, -1, -1, 1])
        if count - len(roots) >= 2 and rng.random() < 0.5:
            angle = rng.uniform(0.05, 1.5)
            roots += [sign * size * mpmath.expj(angle), sign * size * mpmath.expj(-angle)]
        else:
            roots.append(sign * size)
    return roots


def scaled_system(rng):
    n_den = rng.randint(1, 8)
    n_num = rng.randint(0, n_den)
    # Coefficients span about scale^degree: as wide a scale as the float range holds.
    reach = 560 / n_den - 2
    scale = mpf(10) ** rng.uniform(-reach, reach)
    num = in_float_range(rng, monic_from_roots(roots_at_scale(rng, n_num, scale)))
    den = in_float_range(rng, monic_from_roots(roots_at_scale(rng, n_den, scale)))
    return num, den, float(scale * mpf(10) ** rng.uniform(-3, 3))


def resonant_system(rng):
    wn = mpf(10) ** rng.uniform(-140, 140)
    zeta = mpf(10) ** rng.uniform(-8, -1)
    den = in_float_range(rng, [mpf(1), 2 * zeta * wn, wn * wn])
    num = [float(mpf(den[-1]) * mpf(10) ** rng.uniform(-5, 5))]
    return num, den, float(wn * (1 + rng.uniform(-3, 3) * zeta))


def raw_system(rng):
    n_den = rng.randint(2, 9)
    n_num = rng.randint(1, n_den)

    def coefficient():
        return rng.choice([-1, 1]) * log_uniform(rng, -300, 300)

    return [coefficient() for _ in range(n_num)], [coefficient() for _ in range(n_den)], log_uniform(rng, -300, 300)


FAMILIES = {"scaled": scaled_system, "resonant": resonant_system, "raw": raw_system}

HAND_PICKED = [
    {"num": [1e200], "den": [1e200, 1], "w": 1e200},  # every float power of w overflows
    {"num": [1], "den": [1e-300, 1e-300], "w": 1e-300},  # |D(jw)| = 1e-300 is no pole
    {"num": [1, 0, 1], "den": [1, 2, 3], "w": 1.0},  # N(j) = 0
    {"num": [1], "den": [1, 0, 1], "w": 1.0},  # D(j) = 0
    {"num": [1e-300], "den": [1e300, 1], "w": 1e300},  # |G| = 1e-900
    {"num": [1e-10], "den": [1e-300, 1e-300], "w": 1.0},  # a tiny denominator, G = 7e289 at -45
    {"num": [1e300], "den": [1e-300, 1e-10], "w": 1e-300},  # |G| = 1e310
]


def main():
    rng = random.Random(SEED)
    print(f"# Written by tests/oracles/bode_point_golden.py (mpmath {mpmath.__version__}, {mp.dps} digits);"
          " do not edit by hand.")
    print("# key<TAB>inputs<TAB>ok outputs | refused message")
    for inputs in HAND_PICKED:
        text = line(inputs)
        if text is None:
            raise SystemExit(f"hand-picked row not fixed by its inputs: {inputs}")
        print(text)
    for family, count in CASES.items():
        written = 0
        while written < count:
            num, den, w = FAMILIES[family](rng)
            if num is None or den is None or not all(0 < abs(c) < mpmath.inf for c in num + den + [w]):
                continue
            text = line({"num": num, "den": den, "w": w})
            if text is not None:
                print(text)
                written += 1


if __name__ == "__main__":
    main()
