#!/usr/bin/python3
"""Golden file of the hold equivalents over their whole range, tests/golden/control_c2d_hold_sweep.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/c2d_hold_sweep_golden.py

CI never runs this script: tests/capabilities/hold_equivalents_oracle_test.cpp only reads the
committed file. The output is deterministic (fixed seeds, no clock).

The oracle
----------
The state-space route of tests/oracles/c2d_hold_golden.py: the controllable canonical form,
mpmath's expm of the augmented matrix and the Faddeev-LeVerrier recursion, at 250 significant
digits, every input taken exactly as the double it is. Each case is computed again at 300
digits and must agree to 1e-40 of each coefficient, so the oracle's own cancellation (about
(n - 1) log10(1 / (|p| T)) digits for a plant sampled fast, e^(40 k) for the k-th coefficient of
widely spread poles) is shown to leave it exact for the test.

Each coefficient is written as the 12 digits it shows, as c2d_hold_golden.py writes them: the
holds are certified on the exact inputs, so every coefficient, however its terms cancel, is held
to its digits.

Cases
-----
Plants that test the hold's precision where sums cancel most (oversampled plants of order 5 to 8,
seven- and eightfold poles at |p| T from 7 to 16), then, for each hold, 240 random plants: order 1 to 8;
max |pole| T log-uniform from 1e-6 to 19.5; poles in groups of multiplicity 1 to 8 (a group a
real pole, a complex pair or, now and then, the origin), their magnitudes log-uniform over a
spread of up to 1e7 below the largest, stable and unstable by turns; a time unit log-uniform
from 1e-3 to 1e3; numerators of every degree up to the denominator's.

File format: tab-separated fields, lists as [a, b]:
    name  key  num  den  T  numz  denz
"""

import math
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from c2d_hold_golden import KEYS, expanded, hold, poles_of, shown_hold, text  # noqa: E402

DIGITS = 250
CHECK_DIGITS = 300
AGREEMENT = mpf(10) ** -40
SEED = 20261219
SWEEP_PER_KEY = 240


def normalised(key, num, den, T):
    numz, denz = hold(key, num, den, T)
    return [x / denz[0] for x in numz], [x / denz[0] for x in denz]


def checked(key, num, den, T):
    """The hold at DIGITS, confirmed at CHECK_DIGITS."""
    mp.dps = CHECK_DIGITS
    numz_check, denz_check = normalised(key, num, den, T)
    mp.dps = DIGITS
    numz, denz = normalised(key, num, den, T)
    for got, want in zip(numz + denz, numz_check + denz_check):
        if abs(got - want) > AGREEMENT * abs(want):
            raise RuntimeError(f"oracle disagrees with itself: {key} {num} {den} {T}")
    return numz, denz


def row(name, key, num, den, T):
    return "\t".join([name, key, text(num), text(den), repr(float(T)), *shown_hold(*checked(key, num, den, T))])


TABLE = [
    # 1/((s + 1) ... (s + 7)) at 10 kHz, and an oversampled fifth-order plant.
    ("seven_poles_at_10_kHz", [1], [1, 28, 322, 1960, 6769, 13132, 13068, 5040], 0.0001),
    ("fifth_order_at_5_kHz", [0.810103], [1, 1.46173, 0.824482, 0.343806, 0.11554, 0.014625], 0.0002),
    ("eight_poles_at_1_MHz", [2, 1], expanded([-1, -2, -3, -4, -5, -6, -7, -8]), 1e-6),
    # (s + 2.9)^7 at |p| T = 16, (s + 0.37)^8 at 7.5 and (s + 0.37)^7 at 13.
    ("sevenfold_pole_far_out", [1.0, -0.7],
     [1.0, 20.3, 176.61, 853.615, 2475.4835, 4307.34129, 4163.763247, 1724.9876309], 5.517),
    ("eightfold_pole", [1], expanded([-0.37] * 8), 20.27),
    ("sevenfold_pole", [1, 0.5], expanded([-0.37] * 7), 35.14),
]


def shape(rng, n, stable):
    """Real roots and complex pairs (re, im) of an order-n plant whose largest magnitude is 1."""
    spread = 10 ** rng.uniform(0, 7) if rng.random() < 0.5 else 10 ** rng.uniform(0, 1)
    real_roots, pairs = [], []
    remaining = n
    largest_placed = False
    while remaining:
        m = rng.randint(1, remaining) if rng.random() < 0.45 else 1
        size = 1.0 if not largest_placed else 10 ** -rng.uniform(0, math.log10(spread))
        largest_placed = True
        sign = -1 if stable or rng.random() < 0.5 else 1
        if rng.random() < 0.08 and size != 1.0:
            real_roots += [0.0] * m
            remaining -= m
        elif remaining >= 2 * m and rng.random() < 0.35:
            angle = rng.uniform(0.05, math.pi / 2 - 0.02)
            re = float(f"{sign * size * math.cos(angle):.3g}")
            im = float(f"{size * math.sin(angle):.3g}")
            pairs += [(re, im)] * m
            remaining -= 2 * m
        else:
            real_roots += [float(f"{sign * size:.3g}")] * m
            remaining -= m
    if not stable and all(r <= 0 for r in real_roots) and all(re <= 0 for re, _ in pairs):
        if real_roots:
            real_roots = [-r for r in real_roots]
        else:
            pairs = [(-re, im) for re, im in pairs]
    return real_roots, pairs


def random_case(rng, stable):
    n = rng.randint(1, 8)
    real_roots, pairs = shape(rng, n, stable)
    unit = 10 ** rng.uniform(-3, 3)
    den = expanded([float(f"{r * unit:.4g}") for r in real_roots],
                   [(float(f"{re * unit:.4g}"), float(f"{im * unit:.4g}")) for re, im in pairs])
    num = [round(rng.uniform(-2, 2), 2) for _ in range(rng.randint(1, n + 1))]
    if num[0] == 0:
        num[0] = 1.0
    return num, den


def sweep(rng, key):
    rows = []
    while len(rows) < SWEEP_PER_KEY:
        stable = len(rows) % 2 == 0
        num, den = random_case(rng, stable)
        mp.dps = DIGITS
        largest = max(abs(p) for p in poles_of(den))
        if largest == 0:
            continue
        target = 10 ** rng.uniform(-6, math.log10(19.5))
        T = float(f"{float(target / largest):.4g}")
        if largest * T > 19.9:
            continue
        name = f"sweep/{key[9:]}/order{len(den) - 1}/{'stable' if stable else 'unstable'}/{len(rows)}"
        rows.append(row(name, key, num, den, T))
    return rows


def main():
    rng = random.Random(SEED)
    lines = [
        f"# Written by tests/oracles/c2d_hold_sweep_golden.py (mpmath at {DIGITS} digits); do not edit by hand.",
        "# name\tkey\tnum\tden\tT\tnumz\tdenz",
    ]
    for name, num, den, T in TABLE:
        for key in KEYS:
            lines.append(row(f"table/{key[9:]}/{name}", key, num, den, T))
    for key in KEYS:
        lines += sweep(rng, key)
    out = Path(__file__).resolve().parents[1] / "golden" / "control_c2d_hold_sweep.txt"
    out.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows written to {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
