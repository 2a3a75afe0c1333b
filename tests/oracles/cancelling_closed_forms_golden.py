#!/usr/bin/env python3
"""Golden answers of closed forms in floats where the textbook formula cancels, computed with
mpmath at 60 digits from the inputs as the doubles they read as.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/cancelling_closed_forms_golden.py > tests/golden/control_cancelling_closed_forms.txt

- sqrt(1 - zeta^2) near zeta = 1 (1 - zeta from 1e-15 to 0.1): the peak time and damped
  frequency, the overshoot, the 0-100 % rise time, the settling envelope, and the damped frequency
  of the second-order models from their coefficients (rows whose damping the program snaps to
  critical, or reads as 1 or more, are left out: their wd is 0.0 by the snap);
- the logarithmic decrement of two peaks 1e-13 to 1e-3 apart;
- ln |z| / T of a discrete pole within 1e-15 to 1e-3 of the unit circle, and on it to rounding.

Each value is the mathematics of the capability applied to those doubles; no formula of the
program is reproduced. Every value is held to a unit of its twelfth digit, as the closed forms in
floats are. Seed 61879, used by no other golden.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the exact values, to 17 digits)
    <key>  <inputs as JSON>  refused <the refusal's text>
"""

import json
import math
import random

import mpmath
from mpmath import mp, mpf

from fixed_digits import ok_line, print_header

OUT_OF_RANGE = "the result is out of the floating-point range for these inputs"

mp.dps = 60
SEED = 61879
CASES = 24


def near_one(rng):
    return 1 - 10 ** rng.uniform(-15, -1)


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(lo, hi)


def damped(zeta):
    return mpmath.sqrt(1 - mpf(zeta) ** 2)


def peak_time(zeta, wn):
    wd = mpf(wn) * damped(zeta)
    return {"Tp": mp.pi / wd, "wd": wd}


def percent_overshoot(zeta):
    """None, the range refusal, where the overshoot is below the normal doubles: it is no zero."""
    Mp = mpmath.exp(-mpf(zeta) * mp.pi / damped(zeta))
    if Mp < mpf(2) ** -1022:
        return None
    return {"PO": 100 * Mp, "Mp": Mp}


def rise_time_second(zeta, wn):
    return {"Tr_0_100": (mp.pi - mpmath.acos(mpf(zeta))) / (mpf(wn) * damped(zeta))}


def settling_time(zeta, wn, band):
    sigma = mpf(zeta) * mpf(wn)
    return {"Ts_envelope": -mpmath.log(mpf(band) * damped(zeta)) / sigma}


def second_order_wd(wn, zeta):
    return {"wn": wn, "zeta": zeta, "wd": wn * mpmath.sqrt(1 - zeta * zeta)}


def second_order_params(den):
    a2, a1, a0 = (mpf(x) for x in den)
    wn = mpmath.sqrt(a0 / a2)
    return second_order_wd(wn, a1 / (2 * mpmath.sqrt(a0 * a2)))


def mass_spring_damper(m, c, k):
    m, c, k = mpf(m), mpf(c), mpf(k)
    return second_order_wd(mpmath.sqrt(k / m), c / (2 * mpmath.sqrt(k * m)))


def log_decrement(x1, xn, n):
    delta = mpmath.log(mpf(x1) / mpf(xn)) / n
    return {"delta": delta, "zeta": delta / mpmath.sqrt(4 * mp.pi ** 2 + delta ** 2)}


def z_to_s_pole(z_re, z_im, T):
    s = mpmath.log(mpmath.mpc(z_re, z_im)) / mpf(T)
    return {"s_re": s.real, "s_im": s.imag, "wn": abs(s), "zeta": -s.real / abs(s)}


def refused_line(key, inputs):
    return f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\trefused {OUT_OF_RANGE}"


def critical_in_floats(b1, b0):
    """The program's own reading of a damping ratio at or above 1 from b1 and b0 in doubles."""
    return b1 * b1 == 4 * b0 or b1 / (2 * math.sqrt(b0)) >= 1


def rows(rng):
    yield "ctrl_peak_time", {"zeta": 0.99999999, "wn": 1.0}, peak_time(0.99999999, 1.0)
    yield "ctrl_log_decrement", {"x1": 1.3000000001, "xn": 1.3, "n": 1}, log_decrement(1.3000000001, 1.3, 1)
    for zeta in (0.99999, 0.999985, 0.99998):  # an overshoot of 1e-304 to 1e-214
        yield "ctrl_percent_overshoot", {"zeta": zeta}, percent_overshoot(zeta)
    for _ in range(CASES):
        zeta, wn = near_one(rng), log_uniform(rng, -3, 3)
        band = rng.choice([0.02, 0.05])
        yield "ctrl_peak_time", {"zeta": zeta, "wn": wn}, peak_time(zeta, wn)
        yield "ctrl_percent_overshoot", {"zeta": zeta}, percent_overshoot(zeta)
        yield "ctrl_rise_time_second", {"zeta": zeta, "wn": wn}, rise_time_second(zeta, wn)
        yield "ctrl_settling_time", {"zeta": zeta, "wn": wn, "band": band}, settling_time(zeta, wn, band)
    written = 0
    while written < CASES:
        zeta, wn, a2 = near_one(rng), log_uniform(rng, -2, 2), rng.uniform(0.5, 4)
        den = [a2, 2 * zeta * wn * a2, wn * wn * a2]
        m = log_uniform(rng, -2, 2)
        k = wn * wn * m
        c = 2 * zeta * math.sqrt(k * m)
        if critical_in_floats(den[1] / a2, den[2] / a2) or critical_in_floats(c / m, k / m):
            continue
        yield "ctrl_second_order_params", {"den": den}, second_order_params(den)
        yield "ctrl_mass_spring_damper", {"m": m, "c": c, "k": k}, mass_spring_damper(m, c, k)
        written += 1
    for _ in range(CASES):
        xn = log_uniform(rng, -5, 5)
        x1 = xn * (1 + log_uniform(rng, -13, -3))
        n = rng.randint(1, 20)
        yield "ctrl_log_decrement", {"x1": x1, "xn": xn, "n": n}, log_decrement(x1, xn, n)
        angle, T = rng.uniform(0.01, 3.1), log_uniform(rng, -2, 1)
        radius = 1 + rng.choice([0, rng.choice([1, -1]) * log_uniform(rng, -15, -3)])
        z_re, z_im = radius * math.cos(angle), abs(radius * math.sin(angle))
        yield "ctrl_z_to_s_pole", {"z_re": z_re, "z_im": z_im, "T": T}, z_to_s_pole(z_re, z_im, T)


def main():
    rng = random.Random(SEED)
    print_header("cancelling_closed_forms_golden.py")
    for key, inputs, outputs in rows(rng):
        print(ok_line(key, inputs, outputs) if outputs is not None else refused_line(key, inputs))


if __name__ == "__main__":
    main()
