#!/usr/bin/env python3
"""Golden answers of the second-order models, ctrl_mass_spring_damper (m x'' + c x' + k x = F),
ctrl_second_order_params (a2 s^2 + a1 s + a0) and ctrl_second_order_from_poles (-sigma +- j wd),
computed with mpmath at 60 digits from the inputs as the doubles they read as.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/second_order_models_golden.py > tests/golden/control_second_order_models.txt

Coefficients are drawn log-uniformly over the whole double range (1e-300 to 1e300), each on its
own, so that their quotients and products leave the range where the results do not; damping
ratios from 1e-6 to 1e6 are then set by c (or a1); sigma and wd are drawn over the whole range,
wd within 1e6 of sigma either way. A row is written when every output is a
normal double whose twelve digits a 1e-15 relative move of any input leaves in place, and when
the system is not critically damped (whose exact snap the tests take by hand).
The line format is fixed_digits.py's.
"""

import random

import mpmath
from mpmath import mp, mpf

from fixed_digits import ok_line, print_header, print_random_rows, steady

mp.dps = 60
SEED = 7760
CASES = 150
SMALLEST_NORMAL = mpf(2) ** -1022
LARGEST = mpf(2) ** 1024 * (1 - mpf(2) ** -53)


def model(y, x, z):
    """wn, zeta and wd of y s^2 + x s + z (y, z of one sign, x of that sign or 0)."""
    y, x, z = abs(y), abs(x), abs(z)
    wn = mpmath.sqrt(z / y)
    zeta = x / (2 * mpmath.sqrt(y * z))
    wd = wn * mpmath.sqrt(1 - zeta * zeta) if zeta < 1 else mpf(0)
    return wn, zeta, wd


def mass_spring_damper(m, c, k):
    wn, zeta, wd = model(mpf(m), mpf(c), mpf(k))
    return {"wn": wn, "zeta": zeta, "wd": wd, "dc_gain": 1 / mpf(k)}


def second_order_params(a2, a1, a0):
    wn, zeta, wd = model(mpf(a2), mpf(a1), mpf(a0))
    return {"wn": wn, "zeta": zeta, "sigma": zeta * wn, "wd": wd}


def second_order_from_poles(sigma, wd):
    sigma, wd = mpf(sigma), mpf(wd)
    wn = mpmath.hypot(sigma, wd)
    return {"wn": wn, "zeta": sigma / wn, "Tp": mp.pi / wd, "Ts": 4 / sigma,
            "PO": 100 * mpmath.exp(-sigma * mp.pi / wd)}


ORACLES = {"ctrl_mass_spring_damper": mass_spring_damper, "ctrl_second_order_params": second_order_params,
           "ctrl_second_order_from_poles": second_order_from_poles}


def log_uniform(rng, lo, hi):
    return float(mpf(10) ** rng.uniform(lo, hi))


def random_coefficients(rng):
    """y, x, z: y and z over the whole range, x from a damping ratio of 1e-6 to 1e6."""
    y = log_uniform(rng, -300, 300)
    z = log_uniform(rng, -300, 300)
    zeta = log_uniform(rng, -6, 6)
    x = float(2 * zeta * mpmath.sqrt(mpf(y) * mpf(z)))
    return y, x, z


def random_inputs(key, rng):
    if key == "ctrl_second_order_from_poles":
        sigma = log_uniform(rng, -300, 300)
        return {"sigma": sigma, "wd": sigma * log_uniform(rng, -6, 6)}
    y, x, z = random_coefficients(rng)
    if key == "ctrl_mass_spring_damper":
        return {"m": y, "c": x, "k": z}
    sign = rng.choice([1.0, -1.0])
    return {"a2": sign * y, "a1": sign * x, "a0": sign * z}


def fits(outputs):
    return all(v == 0 or SMALLEST_NORMAL <= abs(v) <= LARGEST for v in outputs.values())


def request_inputs(key, inputs):
    if key == "ctrl_second_order_params":
        return {"den": [inputs["a2"], inputs["a1"], inputs["a0"]]}
    return inputs


def line(key, inputs):
    outputs = ORACLES[key](**inputs)
    if outputs["wn"] == 0 or not fits(outputs) or not steady(ORACLES[key], inputs, outputs):
        return None
    return ok_line(key, request_inputs(key, inputs), outputs)


def main():
    print_header("second_order_models_golden.py")
    print_random_rows(ORACLES, CASES, line, random_inputs, random.Random(SEED))


if __name__ == "__main__":
    main()
