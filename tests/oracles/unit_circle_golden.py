"""Writes tests/golden/control_unit_circle.txt: discrete denominators with poles a hair either side
of the unit circle (|z| = 1 +- 1e-12 to 1e-14, real poles and complex pairs, beside other poles
well inside), the poles of each found at 60 digits on the exact values of the doubles written.

Each row holds the exact side of the circle (for the Jury test, exact on the exact polynomial)
and the discrete DC gain of num [1] by the tidied-root rule of tests/oracles/tidied_roots.py: a
final value only where every pole's modulus, rounded once to 12 digits, is below 1, its 12 digits
those of the exact 1 / den(1). A pole within 5e-13 of the circle has the modulus 1.0, so the rule
refuses it on either side; a modulus formed from rounded parts would put it on either side of 1
within their rounding.

Seed 47609 (which no other golden uses). A pair at 1 + 1.14e-13, whose rounded parts give a
modulus below 1, and denominators with poles on the circle exactly ([1, 0, 1], [1, 1],
[1, -1.5, 1]) are added.

Line format, tab-separated:
    <den as JSON>  inside | outside | on  <dc_gain, or - where refused>
"""

import json
import random
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf
from stability_pages import discrete_dc_gain

mp.dps = 60
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 47609
ON_THE_CIRCLE = mpf("1e-45")  # closer than this to |z| = 1 counts as on it (exact roots of unity)


def product(*factors):
    """The coefficients, highest power first, of the product of the factors."""
    out = [mpf(1)]
    for f in factors:
        nxt = [mpf(0)] * (len(out) + len(f) - 1)
        for i, a in enumerate(out):
            for j, b in enumerate(f):
                nxt[i + j] += a * b
        out = nxt
    return [float(c) for c in out]


def hair(rng, side):
    """1 + side times a distance from 1e-14 to 1e-12."""
    return 1 + side * rng.uniform(1, 100) * mpf(10) ** -14


def near_circle(rng):
    side = rng.choice([1, -1])
    others = [[1, -mpf(rng.uniform(-0.9, 0.9))] for _ in range(rng.randint(0, 2))]
    if rng.random() < 0.4:
        r = hair(rng, side) * rng.choice([1, -1])
        return product([1, -r], *others)
    rho = hair(rng, side)
    theta = mpf(rng.uniform(0.05, 3.1))
    return product([1, -2 * rho * mpmath.cos(theta), rho * rho], *others)


def verdict(den):
    moduli = [abs(z) for z in mpmath.polyroots([mpf(c) for c in den], maxsteps=500, extraprec=400)]
    if any(abs(m - 1) < ON_THE_CIRCLE for m in moduli):
        return "on"
    return "inside" if max(moduli) < 1 else "outside"


def main():
    rng = random.Random(SEED)
    dens = [[1.0, -1.1345285662922406, 1.0000000000002274], [1.0, 0.0, 1.0], [1.0, 1.0], [1.0, -1.5, 1.0]]
    dens += [near_circle(rng) for _ in range(60)]
    lines = [
        "# Written by tests/oracles/unit_circle_golden.py (mpmath " + mpmath.__version__ +
        ", 60 digits); do not edit by hand.",
        "# den<TAB>inside|outside|on<TAB>dc_gain of num [1] where answered, else -",
    ]
    for den in dens:
        side = verdict(den)
        answer = discrete_dc_gain([1.0], den)
        gain = "-" if isinstance(answer, str) else answer["dc_gain"]
        lines.append(f"{json.dumps(den, separators=(',', ':'))}\t{side}\t{gain}")
    path = GOLDEN / "control_unit_circle.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} rows to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
