#!/usr/bin/env python3
"""Golden answers of the closed-form frequency-response and compensator capabilities, computed
with mpmath at 60 digits from the inputs as the doubles they read as.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/closed_forms_golden.py > tests/golden/control_closed_forms.txt

ctrl_second_order_freq, ctrl_resonant_peak, ctrl_lead_max_phase, ctrl_lead_design and
ctrl_lag_design each get hand-picked rows (overflowing squares, a lead within rounding of 90
degrees, a pole pair near resonance, results barely off 0 dB) and random rows from a fixed seed
over the whole range of each input: frequencies from 1e-6 to 1e6 and beyond, damping ratios
from 1e-9 up past 1, corner ratios from near 1 to 1e14, phase leads from 1e-8 to within 1e-6
degrees of 90, beta from near 1 to 1e6. Each value is the mathematics of the capability applied
to those doubles; no formula of the program is reproduced. A row is left out when a relative
change of 1e-15 in one input moves an output by more than 1e-12 of itself: its twelfth digit
is then not fixed by the inputs.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the exact values, to 17 digits)
"""

import random

import mpmath
from mpmath import mp, mpc, mpf

from fixed_digits import ok_line, print_header, print_random_rows, steady

mp.dps = 60
SEED = 7701
CASES = 60


def degrees(x):
    return x * 180 / mp.pi


def second_order_freq(zeta, wn, w):
    zeta, wn, w = mpf(zeta), mpf(wn), mpf(w)
    den = mpc(wn * wn - w * w, 2 * zeta * wn * w)
    g = wn * wn / den
    magnitude = abs(g)
    # The phase of wn^2 / den lies in [-180, 0]: minus the angle of den, which is in [0, 180].
    return {"magnitude": magnitude, "magnitude_db": 20 * mpmath.log10(magnitude),
            "phase_deg": -degrees(mpmath.atan2(den.imag, den.real))}


def resonant_peak(zeta, wn):
    zeta, wn = mpf(zeta), mpf(wn)
    peak = 1 / (2 * zeta * mpmath.sqrt(1 - zeta * zeta))
    return {"Mr": peak, "Mr_db": 20 * mpmath.log10(peak), "wr": wn * mpmath.sqrt(1 - 2 * zeta * zeta)}


def lead_max_phase(z, p):
    z, p = mpf(z), mpf(p)
    # The phase of (s + z)/(s + p) at its maximum, w = sqrt(z p).
    w = mpmath.sqrt(z * p)
    lead = mpmath.atan(w / z) - mpmath.atan(w / p)
    return {"phi_max_deg": degrees(lead), "w_max": w, "alpha": z / p,
            "magnitude_db": 20 * mpmath.log10(abs(mpc(z, w) / mpc(p, w)))}


def lead_design(phi_max_deg, w_m):
    phi, w_m = mpf(phi_max_deg), mpf(w_m)
    s = mpmath.sin(phi * mp.pi / 180)
    alpha = (1 - s) / (1 + s)
    T = 1 / (w_m * mpmath.sqrt(alpha))
    return {"alpha": alpha, "T": T, "zero": 1 / T, "pole": 1 / (alpha * T), "gain_db": -10 * mpmath.log10(alpha)}


def lag_design(beta, w_c, ratio):
    beta, w_c, ratio = mpf(beta), mpf(w_c), mpf(ratio)
    zero = w_c / ratio
    pole = zero / beta
    c = mpc(zero, w_c) / mpc(pole, w_c)
    return {"zero": zero, "pole": pole, "dc_gain": beta, "phase_deg": degrees(mpmath.arg(c)),
            "magnitude_db": 20 * mpmath.log10(abs(c))}


ORACLES = {
    "ctrl_second_order_freq": second_order_freq,
    "ctrl_resonant_peak": resonant_peak,
    "ctrl_lead_max_phase": lead_max_phase,
    "ctrl_lead_design": lead_design,
    "ctrl_lag_design": lag_design,
}

HAND_PICKED = [
    ("ctrl_second_order_freq", {"zeta": 0.5, "wn": 1e200, "w": 1e200}),
    ("ctrl_second_order_freq", {"zeta": 1e300, "wn": 1e300, "w": 1e300}),
    ("ctrl_second_order_freq", {"zeta": 0.25, "wn": 3e-200, "w": 1e-200}),
    ("ctrl_second_order_freq", {"zeta": 0.5, "wn": 1.0, "w": 1e-3}),
    ("ctrl_resonant_peak", {"zeta": 1e-9, "wn": 1.0}),
    ("ctrl_lead_max_phase", {"z": 1e-200, "p": 1e-199}),
    ("ctrl_lead_max_phase", {"z": 1e200, "p": 1e201}),
    ("ctrl_lead_max_phase", {"z": 1e308, "p": 1.7e308}),
    ("ctrl_lead_max_phase", {"z": 1.0, "p": 1e15}),
    ("ctrl_lead_design", {"phi_max_deg": 1e-15, "w_m": 2.0}),
    ("ctrl_lead_design", {"phi_max_deg": 1e-6, "w_m": 1.0}),
    ("ctrl_lag_design", {"beta": 10.0, "w_c": 1.0, "ratio": 1e9}),
    ("ctrl_lag_design", {"beta": 1e308, "w_c": 1e308, "ratio": 2.0}),
]


def random_inputs(key, rng):
    def log_uniform(lo, hi):
        return 10 ** rng.uniform(lo, hi)

    if key == "ctrl_second_order_freq":
        wn = log_uniform(-6, 6)
        near = rng.choice([log_uniform(-3, 3), 1 + rng.uniform(-1e-4, 1e-4), log_uniform(-6, -2)])
        zeta = rng.choice([0.0, log_uniform(-9, 2), rng.uniform(0, 1.5)])
        return {"zeta": zeta, "wn": wn, "w": wn * near}
    if key == "ctrl_resonant_peak":
        return {"zeta": rng.choice([log_uniform(-9, -0.16), rng.uniform(0.6, 0.70710678)]), "wn": log_uniform(-6, 6)}
    if key == "ctrl_lead_max_phase":
        z = log_uniform(-6, 6)
        return {"z": z, "p": z * rng.choice([log_uniform(0, 14), 1 + log_uniform(-12, -1)])}
    if key == "ctrl_lead_design":
        phi = rng.choice([rng.uniform(0.001, 89.999), 90 - log_uniform(-6, 0), log_uniform(-8, 0)])
        return {"phi_max_deg": phi, "w_m": log_uniform(-6, 6)}
    return {"beta": rng.choice([log_uniform(0, 6), 1 + log_uniform(-6, -1)]), "w_c": log_uniform(-6, 6),
            "ratio": rng.choice([2.0, log_uniform(0.31, 9)])}


def line(key, inputs):
    outputs = ORACLES[key](**inputs)
    if not steady(ORACLES[key], inputs, outputs):
        return None
    return ok_line(key, inputs, outputs)


def main():
    rng = random.Random(SEED)
    print_header("closed_forms_golden.py")
    for key, inputs in HAND_PICKED:
        text = line(key, inputs)
        if text is None:
            raise SystemExit(f"hand-picked row not fixed by its inputs: {key} {inputs}")
        print(text)
    print_random_rows(ORACLES, CASES, line, random_inputs, rng)


if __name__ == "__main__":
    main()
