"""Writes tests/golden/control_recursions_substitutions.txt: the discrete step response, the
discretizations by substitution, the PID loop's characteristic polynomial and poles, and the
first-order lag's frequency response, each against the exact value of the numbers given.

- ctrl_discrete_step: the recursion run on the exact rationals of the doubles given (Fractions) for
  ordinary stable plants, stiff ones (poles from 0.001 to 0.999), lightly damped ones (pole pairs of
  modulus 0.96 to 1.01), marginal and unstable ones (poles on and outside the unit circle), at
  samples up to 500, and steps whose exact answer is a 12-digit tie (a finite response summing to
  exactly 1 under a step of the tie's size).
- ctrl_forward_euler, ctrl_backward_euler: s = g (z - 1) and g (z - 1)/z with g the double 1.0/T,
  and ctrl_tustin with g the double 2.0/T, as the methods define them; all in Fractions; forward
  differences of K/(s + 1) with T a power of two and K T exactly a 12-digit tie.
- ctrl_tustin_prewarp: g = w / tan(w T / 2) at 80 digits, the substitution in that precision.
- ctrl_pid_closed_loop: s D + (Kd s^2 + Kp s + Ki) N in Fractions; its roots by mpmath's polyroots
  at 80 digits (plants whose roots lie clear of the report's thresholds: no pair within 1e-6 of the
  real axis, no root near 0).
- ctrl_first_order_freq: K / (1 + j w tau) at 60 digits, near |G| = 1 (K = 1, w tau small, and
  the gain crossover of K/(s + 1)) and at random.

Every number is rounded to 12 significant digits half to even on its exact (or 60-digit) value; a
numerator coefficient of a discretization at most 1e-13 of the numerator's largest is 0.0. Seed
74031, which no other golden uses.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <every output as JSON, in the capability's order>
"""

import json
import random
import sys
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf
from shown_twelve import shown, shown_fraction

mp.dps = 80
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 74031
PER_KIND = 20


def decimal(rng, low, high, places=6):
    return round(rng.uniform(low, high), places)


def poly_from_roots(roots):
    """Real coefficients, highest power first, of prod (z - r) for roots closed under conjugation."""
    c = [mpmath.mpc(1)]
    for r in roots:
        c = [a - r * b for a, b in zip(c + [0], [0] + c)]
    return [float(mpmath.re(x)) for x in c]


# ---- Discrete step response


def step_exact(numz, denz, k, A):
    a = [Fraction(x) for x in denz]
    b = [Fraction(0)] * (len(a) - len(numz)) + [Fraction(x) for x in numz]
    lead, n = a[0], len(a) - 1
    y = []
    for j in range(k + 1):
        acc = sum(b[: min(j, n) + 1], Fraction(0)) * Fraction(A)
        acc -= sum((a[i] * y[j - i] for i in range(1, min(j, n) + 1)), Fraction(0))
        y.append(acc / lead)
    return y[k]


def rounded_poly(roots, places=6):
    return [round(c, places) for c in poly_from_roots(roots)]


def step_row(numz, denz, k, A=1.0):
    inputs = {"numz": numz, "denz": denz, "k": k}
    if A != 1.0:
        inputs["A"] = A
    return "ctrl_discrete_step", inputs, {"y": shown(step_exact(numz, denz, k, A))}


def random_numerator(rng, n):
    return [decimal(rng, -1, 1, 4) for _ in range(rng.randint(1, n + 1))]


def ordinary_step(rng):
    n = rng.randint(1, 6)
    roots = []
    while len(roots) < n:
        if n - len(roots) >= 2 and rng.random() < 0.5:
            r, th = rng.uniform(0.1, 0.9), rng.uniform(0.1, 3.0)
            roots += [mpmath.rect(r, th), mpmath.rect(r, -th)]
        else:
            roots.append(mpf(rng.uniform(-0.9, 0.9)))
    return step_row(random_numerator(rng, n), rounded_poly(roots), rng.randint(0, 500), rng.choice([1.0, 2.5, -3.0]))


def stiff_step(rng):
    n = rng.randint(3, 8)
    roots = [mpf(0.999), mpf(rng.uniform(0.001, 0.01))] + [mpf(rng.uniform(0.01, 0.99)) for _ in range(n - 2)]
    return step_row(random_numerator(rng, n), rounded_poly(roots, 8), rng.randint(200, 500))


def lightly_damped_step(rng):
    pairs = rng.randint(1, 4)
    roots = []
    for _ in range(pairs):
        r, th = rng.uniform(0.96, 1.01), rng.uniform(0.05, 3.0)
        roots += [mpmath.rect(r, th), mpmath.rect(r, -th)]
    return step_row(random_numerator(rng, 2 * pairs), rounded_poly(roots), rng.randint(300, 500))


def marginal_step(rng):
    n = rng.randint(1, 5)
    roots = [mpf(1)] + [mpf(rng.choice([-1.0, 1.0, 1.02, rng.uniform(-0.9, 0.9)])) for _ in range(n - 1)]
    return step_row(random_numerator(rng, n), rounded_poly(roots, 4), rng.randint(50, 500))


def tie_fraction(rng, low, high, bits=40):
    """A dyadic 12-digit tie in [low, high): thirteen significant digits, the last a 5."""
    while True:
        x = Fraction(rng.randrange(1, 2**bits), 2**bits) * (high - low) + low
        x = Fraction(float(x))
        d = Decimal(x.numerator) / Decimal(x.denominator)
        digits = format(d.normalize(), "e").split("e")[0].replace(".", "").lstrip("-")
        if low <= x < high and len(digits) == 13 and digits.endswith("5"):
            return x


def tie_step(rng):
    """A finite response that sums to exactly 1, under a step of a tie's size: y = A exactly."""
    while True:
        b0, b1 = decimal(rng, 0.05, 0.5, 3), decimal(rng, 0.05, 0.5, 3)
        b2 = float(1 - Fraction(b0) - Fraction(b1))
        if Fraction(b0) + Fraction(b1) + Fraction(b2) == 1:
            break
    A = float(tie_fraction(rng, Fraction(1, 10), Fraction(10), 24))
    return step_row([b0, b1, b2], [1.0, 0.0, 0.0], rng.randint(2, 500), A)


ISSUE_STEP = ([0.1, -0.04, -0.148, 0.0394, 0.05427, -0.00567], [1, -3.35, 4.4624, -2.91022, 0.882864, -0.082944])


# ---- Discretizations by substitution


def polymul(p, q):
    out = [0] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            out[i + j] += a * b
    return out


def substituted(P, n, g, r):
    """r(z)^n P(g (z - 1)/r(z)), highest power first, for P highest power first."""
    P = [0] * (n + 1 - len(P)) + list(P)
    total = [0]
    for i, c in enumerate(P):
        k = n - i
        term = [1]
        for _ in range(k):
            term = polymul(term, [1, -1])
        for _ in range(n - k):
            term = polymul(term, r)
        term = [c * g**k * t for t in term]
        width = max(len(total), len(term))
        total = [0] * (width - len(total)) + total
        term = [0] * (width - len(term)) + term
        total = [a + b for a, b in zip(total, term)]
    return total


def trimmed(p):
    while len(p) > 1 and p[0] == 0:
        p = p[1:]
    return p


def discretized(num, den, g, r, zero):
    n = len(den) - 1
    denz = trimmed(substituted(den, n, g, r))
    numz = trimmed(substituted(num, n, g, r))
    numz = [zero] * (len(denz) - len(numz)) + numz
    lead = denz[0]
    numz = [c / lead for c in numz]
    denz = [c / lead for c in denz]
    largest = max(abs(c) for c in numz)
    threshold = (Fraction(1e-13) if isinstance(zero, Fraction) else mpf(1e-13)) * largest
    return {"numz": [0.0 if abs(c) <= threshold else shown(c) for c in numz],
            "denz": [shown(c) for c in denz]}


def random_plant(rng):
    n = rng.randint(1, 8)
    den = [1.0] + [decimal(rng, 0.1, 20, 3) for _ in range(n)]
    num = [decimal(rng, -10, 10, 3) for _ in range(rng.randint(1, n + 1))]
    return num, den


def fractions(p):
    return [Fraction(x) for x in p]


def euler_row(rng, key, r):
    num, den = random_plant(rng)
    T = decimal(rng, 0.001, 2, 4)
    g = Fraction(1.0 / T)
    return key, {"num": num, "den": den, "T": T}, discretized(fractions(num), fractions(den), g, r, Fraction(0))


def forward_euler(rng):
    return euler_row(rng, "ctrl_forward_euler", [1])


def backward_euler(rng):
    return euler_row(rng, "ctrl_backward_euler", [1, 0])


def forward_euler_tie(rng):
    """K/(s + 1) with T a power of two (g = 1/T exactly) and K T exactly a tie: numz [0, K T]."""
    t = tie_fraction(rng, Fraction(1, 100), Fraction(99, 100), 20)
    T = 2.0 ** -rng.randint(0, 6)
    K = float(t / Fraction(T))
    return "ctrl_forward_euler", {"num": [K], "den": [1.0, 1.0], "T": T}, discretized(
        [Fraction(K)], [Fraction(1), Fraction(1)], Fraction(1.0 / T), [1], Fraction(0))


def tustin(rng):
    num, den = random_plant(rng)
    T = decimal(rng, 0.001, 2, 4)
    g = Fraction(2.0 / T)
    return "ctrl_tustin", {"num": num, "den": den, "T": T}, discretized(fractions(num), fractions(den), g, [1, 1],
                                                                      Fraction(0))


def prewarp_row(num, den, T, w):
    g = mpf(w) / mpmath.tan(mpf(w) * mpf(T) / 2)
    return "ctrl_tustin_prewarp", {"num": num, "den": den, "T": T, "w": w}, discretized(
        [mpf(x) for x in num], [mpf(x) for x in den], g, [1, 1], mpf(0))


def tustin_prewarp(rng):
    num, den = random_plant(rng)
    T = decimal(rng, 0.01, 2, 3)
    w = decimal(rng, 0.01, 3.0 / T, 3)
    return prewarp_row(num, den, T, w)


ISSUE_PREWARP = ([2, -40, 108, 2304, -14478, -12120, 224032, -232064, -451584],
                 [1, 22, 201, 1074, 3637, 8194, 12111, 10710, 4050], 0.613, 1.304)


# ---- PID closed loop


def shown_root(z):
    re, im = mpmath.re(z), mpmath.im(z)
    if abs(im) <= mpf("1e-40"):
        return shown(re)
    return {"re": shown(re), "im": shown(im)}


def pid_polynomial(num, den, Kp, Ki, Kd):
    N, D = fractions(num), fractions(den)
    if Ki == 0:
        return trimmed([a + b for a, b in zip(*pad(D, polymul([Fraction(Kd), Fraction(Kp)], N)))])
    return trimmed([a + b for a, b in zip(*pad(D + [Fraction(0)],
                                              polymul([Fraction(Kd), Fraction(Kp), Fraction(Ki)], N)))])


def pid_row(rng, cancelling=False):
    """A loop at random; or one whose denominator's constant term nearly cancels the controller's
    (the gains' products that doubles round), so that the loop's constant term is small."""
    while True:
        n = rng.randint(1, 6)
        den = [1.0] + [decimal(rng, 0.1, 12, 3) for _ in range(n)]
        num = [decimal(rng, -5, 5, 3) for _ in range(rng.randint(1, n))]
        Kp, Ki = decimal(rng, 0.1, 20, 4), rng.choice([0.0, decimal(rng, 0.1, 10, 4)])
        Kd = rng.choice([0.0, decimal(rng, 0.01, 2, 4)])
        if cancelling:
            controlled = pid_polynomial(num, [0.0] * len(den), Kp, Ki, Kd)[-1]
            den[-1] = float(-controlled) + rng.choice([1e-9, -1e-9, 3e-7, 1e-12])
            if Ki != 0 or den[-1] == 0:
                continue
        P = pid_polynomial(num, den, Kp, Ki, Kd)
        if len(P) < 2:
            continue
        roots = mpmath.polyroots([mpf(c.numerator) / c.denominator for c in P], maxsteps=400, extraprec=600)
        clear = all(abs(z) > mpf("1e-6") for z in roots) and all(
            abs(mpmath.im(z)) <= mpf("1e-40") or abs(mpmath.im(z)) > mpf("1e-6") * max(1, abs(z)) for z in roots)
        if not clear:
            continue
        roots = sorted(roots, key=lambda z: (shown(mpmath.re(z)), shown(mpmath.im(z))))
        poles = [shown_root(z) for z in roots]
        largest = max(shown(mpmath.re(z)) for z in roots)
        inputs = {"num": num, "den": den, "Kp": Kp}
        if Ki != 0:
            inputs["Ki"] = Ki
        if Kd != 0:
            inputs["Kd"] = Kd
        return "ctrl_pid_closed_loop", inputs, {"char_poly": [shown(c) for c in P], "poles": poles,
                                                "max_real_part": largest, "stable": largest < 0}


def pad(p, q):
    width = max(len(p), len(q))
    return [0] * (width - len(p)) + p, [0] * (width - len(q)) + q


# ---- First-order lag at one frequency


def first_order_row(K, tau, w):
    G = mpf(K) / mpmath.mpc(1, mpf(w) * mpf(tau))
    return "ctrl_first_order_freq", {"K": K, "tau": tau, "w": w}, {
        "magnitude": shown(abs(G)), "magnitude_db": shown(20 * mpmath.log10(abs(G))),
        "phase_deg": shown(mpmath.degrees(mpmath.arg(G)))}


def first_order_near_unity(rng):
    tau = decimal(rng, 0.01, 100, 4)
    return first_order_row(1.0, tau, float(mpf(10) ** rng.uniform(-9, -1) / tau))


def first_order_crossover(rng):
    K = decimal(rng, 1.001, 20, 4)
    tau = decimal(rng, 0.01, 10, 3)
    return first_order_row(K, tau, float(mpmath.sqrt(mpf(K) ** 2 - 1) / mpf(tau)))


def first_order_random(rng):
    return first_order_row(rng.choice([1.0, decimal(rng, 0.01, 100, 3)]), decimal(rng, 0.001, 100, 3),
                           decimal(rng, 0.0, 1000, 4))


def rows():
    rng = random.Random(SEED)
    out = [step_row(*ISSUE_STEP, 485)]
    for kind in (ordinary_step, stiff_step, lightly_damped_step, marginal_step, tie_step):
        out += [kind(rng) for _ in range(PER_KIND)]
    for kind in (forward_euler, backward_euler, tustin, forward_euler_tie, tustin_prewarp):
        out += [kind(rng) for _ in range(PER_KIND)]
    out.append(prewarp_row(*ISSUE_PREWARP))
    out += [pid_row(rng) for _ in range(2 * PER_KIND)]
    out += [pid_row(rng, cancelling=True) for _ in range(PER_KIND)]
    out += [first_order_row(1.0, 1.0, 1e-7), first_order_row(2.0, 1.0, 1.7320508)]
    for kind in (first_order_near_unity, first_order_crossover, first_order_random):
        out += [kind(rng) for _ in range(PER_KIND)]
    return out


def main():
    lines = [
        "# Written by tests/oracles/recursions_substitutions_golden.py (Fractions; mpmath " + mpmath.__version__ +
        " at 80 digits; 12 digits half-even); do not edit by hand.",
        "# key<TAB>inputs<TAB>ok outputs",
    ]
    for key, inputs, outputs in rows():
        lines.append(f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\tok "
                     f"{json.dumps(outputs, separators=(',', ':'))}")
    path = GOLDEN / "control_recursions_substitutions.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} rows to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
