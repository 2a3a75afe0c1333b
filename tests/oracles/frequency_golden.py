#!/usr/bin/env python3
"""Golden answers of the five frequency-domain searches, computed with mpmath at high precision.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/frequency_golden.py > tests/golden/control_frequency.txt

The capabilities ctrl_hinf_norm, ctrl_sensitivity_peak, ctrl_bandwidth, ctrl_stability_margins
and ctrl_stable_gain_range each get 220 random systems from a fixed seed. Every system is built
at a random frequency scale between 1e-3 and 1e3 rad/s from poles and zeros, and its
coefficients are rounded to six significant digits, the way such models are typed in. The
oracle works on those decimal coefficients exactly (as the doubles they read as): it forms the
crossing or stationary-point polynomial in exact arithmetic, finds its roots with mpmath's
polyroots at 80 digits and follows the capability's definition from there. A system whose
answer would hang on a tolerance (a root near the real axis but not on it, two crossings or two
peaks that nearly coincide, a closed loop near the stability limit, a phase margin near 180
degrees, a gain near a refusal threshold) is left out, so every line has one right answer.

A second sweep from its own seed holds lightly damped systems, damping ratios drawn from 1 down
to 1e-6: H-infinity norms of plants with one to four resonances (now and then two of nearly the
same frequency) and sensitivity peaks of loops whose closed loop has such pairs. Their
coefficients are the doubles of the exact products, as a program would pass them, and the
oracle works at 200 digits without the tolerances above: a stationary point is any real root of
f'g - fg' (real to 150 digits), however close to another; only a peak whose value ties another
candidate's to 1e-12, or a system within 1e-12 of a refusal's threshold, is left out.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the 12 digits each shows, half to even)
    <key>  <inputs as JSON>  refused <message>
"""

import json
import random

import mpmath
from mpmath import mp, mpf
from shown_twelve import shown

mp.dps = 80
CASES = 220
SEED = 20261216
REAL = mpf(10) ** -40  # a root with |Im| <= REAL * |z| is real at this precision
NEAR = mpf(10) ** -4  # closer to the axis than this (relative to max(1, |z|)) is ambiguous


class Ambiguous(Exception):
    """The case sits on a tolerance: leave it out."""


# ---- polynomials: lists of mpf, highest power first


def trim(p):
    i = 0
    while i < len(p) - 1 and p[i] == 0:
        i += 1
    return p[i:]


def add(p, q):
    n = max(len(p), len(q))
    p = [mpf(0)] * (n - len(p)) + list(p)
    q = [mpf(0)] * (n - len(q)) + list(q)
    return [a + b for a, b in zip(p, q)]


def scale(p, k):
    return [k * c for c in p]


def mul(p, q):
    out = [mpf(0)] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            out[i + j] += a * b
    return out


def derivative(p):
    n = len(p) - 1
    return [c * (n - i) for i, c in enumerate(p[:-1])] or [mpf(0)]


def evaluate(p, x):
    acc = 0
    for c in p:
        acc = acc * x + c
    return acc


def jw_parts(p):
    """R(w), I(w) with p(jw) = R + jI."""
    n = len(p) - 1
    re = [mpf(0)] * len(p)
    im = [mpf(0)] * len(p)
    for i, c in enumerate(p):
        k = (n - i) % 4
        if k == 0:
            re[i] = c
        elif k == 1:
            im[i] = c
        elif k == 2:
            re[i] = -c
        else:
            im[i] = -c
    return re, im


def abs2_jw(p):
    re, im = jw_parts(p)
    return add(mul(re, re), mul(im, im))


def all_roots(p):
    p = trim(p)
    while len(p) > 1 and p[-1] == 0:
        p = p[:-1]
    if len(p) < 2:
        return []
    try:
        return mpmath.polyroots(p, maxsteps=800, extraprec=800)
    except mpmath.libmp.libhyper.NoConvergence:
        raise Ambiguous()


def positive_real_roots(p):
    """The positive real roots, ascending; Ambiguous when a root is close to the positive axis
    without being on it, or when two positive roots nearly coincide."""
    found = []
    for z in all_roots(p):
        z = mpmath.mpc(z)
        size = abs(z)
        if abs(z.imag) <= REAL * size:
            if z.real > 0:
                found.append(z.real)
        elif abs(z.imag) < NEAR * max(1, size) and z.real > -NEAR * max(1, size):
            raise Ambiguous()
    found.sort()
    for a, b in zip(found, found[1:]):
        if b - a < mpf("1e-5") * max(1, b):
            raise Ambiguous()
    if found and found[0] < mpf("1e-9"):
        raise Ambiguous()
    return found


def stable(p):
    """Every root in the open left half plane; Ambiguous near the axis."""
    for z in all_roots(p):
        if abs(mpmath.mpc(z).real) < mpf("1e-9") * max(abs(z), mpf("1e-300")):
            raise Ambiguous()
    return all(mpmath.mpc(z).real < 0 for z in all_roots(p))


def clear_of(x, threshold, margin="1e-6"):
    if abs(x - threshold) <= mpf(margin) * max(abs(x), abs(threshold)):
        raise Ambiguous()


# ---- random systems at a random frequency scale


def rounded(x):
    return float("%.6g" % x)


def poly_from_roots(rng, roots, gain):
    p = [mpf(1)]
    for r in roots:
        p = mul(p, [mpf(1), -r]) if not isinstance(r, complex) else mul(
            p, [mpf(1), mpf(-2 * r.real), mpf(r.real**2 + r.imag**2)])
    return [rounded(float(gain * c)) for c in p]


def random_roots(rng, count, w, unstable=0.0):
    """count roots around the frequency w: real ones and lightly to well damped pairs."""
    roots = []
    while len(roots) < count:
        size = w * 10 ** rng.uniform(-1, 1)
        sign = 1 if rng.random() < unstable else -1
        if count - len(roots) >= 2 and rng.random() < 0.5:
            zeta = rng.uniform(0.05, 0.9)
            roots.append(complex(sign * zeta * size, size * (1 - zeta * zeta) ** 0.5))
            roots.append(None)  # the pair's partner, counted once
        else:
            roots.append(sign * size)
    return [r for r in roots if r is not None]


def random_system(rng, shape):
    relative, (low, high), unstable, zeros_unstable = shape
    w = 10 ** rng.uniform(-3, 3)
    n = rng.randint(max(1, relative), 8)
    m = rng.randint(0, n - relative)
    # Leading coefficients other than 1: where f and g share them, f'g - fg' cancels in value.
    lead = 10 ** rng.uniform(-2, 2) if rng.random() < 0.5 else 1.0
    den = poly_from_roots(rng, random_roots(rng, n, w, unstable), lead)
    zeros = random_roots(rng, m, w, zeros_unstable)
    # A gain that puts |G| between 0.3 and 30 near the scale w.
    num = poly_from_roots(rng, zeros, 1.0)
    d = evaluate([mpf(c) for c in den], mpmath.mpc(0, w))
    nv = evaluate([mpf(c) for c in num], mpmath.mpc(0, w))
    gain = float(abs(d) / abs(nv)) * 10 ** rng.uniform(low, high)
    num = [rounded(c * gain) for c in num]
    if any(c == 0 or c != c or abs(c) == float("inf") for c in (den[0], num[0])):
        raise Ambiguous()
    return num, den


def exact(xs):
    return [mpf(x) for x in xs]


# ---- the oracles


def peak_of_ratio(f, g):
    h = trim(add(mul(derivative(f), g), scale(mul(f, derivative(g)), -1)))
    cands = [mpf(0)] + (positive_real_roots(h) if any(c != 0 for c in h) else [])
    values = [(mpmath.sqrt(evaluate(f, w) / evaluate(g, w)), w) for w in cands]
    best = max(values, key=lambda v: v[0])
    for v, w in values:
        if w != best[1]:
            clear_of(v, best[0], "1e-7")
    return best


def hinf(num, den, is_stable=stable, peak=None, *margin):
    N, D = exact(num), exact(den)
    if not is_stable(D):
        return "refused", "the system must be stable"
    best, w = (peak or exact_peak)(N, D)
    if len(N) == len(D):
        limit = abs(N[0] / D[0])
        clear_of(limit, best * (1 - mpf("1e-12")), *margin)
        if not limit < best * (1 - mpf("1e-12")):
            return "refused", "the peak gain is approached only as w -> infinity"
    return "ok", {"hinf": best, "hinf_db": 20 * mpmath.log10(best), "w_peak": w}


def sensitivity(num, den, is_stable=stable, peak=None, *margin):
    N, D = exact(num), exact(den)
    CL = add(D, N)
    if not is_stable(CL):
        return "refused", "the closed loop must be stable"
    best, w = (peak or exact_peak)(D, CL)
    clear_of(best, 1 + mpf("1e-9"), *margin)
    if not 1 + mpf("1e-9") < best:
        return "refused", "|S(jw)| never exceeds 1: its supremum is approached only as w -> infinity"
    return "ok", {"Ms": best, "Ms_db": 20 * mpmath.log10(best), "w_ms": w, "sm": 1 / best}


def exact_peak(A, B):
    return peak_of_ratio(abs2_jw(A), abs2_jw(B))


def bandwidth(num, den):
    N, D = exact(num), exact(den)
    if not stable(D):
        return "refused", "the system must be stable"
    K0 = N[-1] / D[-1]
    p = add(scale(abs2_jw(N), 2), scale(abs2_jw(D), -K0 * K0))
    ws = positive_real_roots(p)
    return "ok", {"wb": ws[0], "dc_gain": K0}


def tf_at(N, D, w):
    s = mpmath.mpc(0, w)
    d = evaluate(D, s)
    if abs(d) < mpf("1e-20") * max(abs(c) for c in D) * max(1, w) ** (len(D) - 1):
        raise Ambiguous()  # a pole on the axis
    return evaluate(N, s) / d


def margins(num, den):
    N, D = exact(num), exact(den)
    wgc = positive_real_roots(add(abs2_jw(N), scale(abs2_jw(D), -1)))
    (nr, ni), (dr, di) = jw_parts(N), jw_parts(D)
    p = trim(add(mul(ni, dr), scale(mul(nr, di), -1)))
    wpc = [w for w in (positive_real_roots(p) if any(c != 0 for c in p) else []) if tf_at(N, D, w).real < 0]
    if len(wgc) != 1:
        return "refused", ("|L(jw)| never crosses 1: the phase margin is not defined" if not wgc else
                           "the loop needs exactly one gain crossover (|L(jw)| = 1) for this capability")
    if len(wpc) != 1:
        return "refused", ("the phase never crosses -180 degrees: the gain margin is infinite" if not wpc else
                           "the loop needs exactly one phase crossover for this capability")
    gm = 1 / abs(tf_at(N, D, wpc[0]))
    pm = 180 + mpmath.degrees(mpmath.arg(tf_at(N, D, wgc[0])))
    if pm > 180:
        pm -= 360
    if abs(abs(pm) - 180) < mpf("1e-6"):
        raise Ambiguous()
    return "ok", {"gm": gm, "gm_db": 20 * mpmath.log10(gm), "w_pc": wpc[0], "pm_deg": pm, "w_gc": wgc[0]}


def gain_range(num, den):
    N, D = exact(num), exact(den)
    candidates = []
    if N[-1] != 0 and -D[-1] / N[-1] > 0:
        candidates.append((-D[-1] / N[-1], mpf(0)))
    if len(N) == len(D) and -D[0] / N[0] > 0:
        candidates.append((-D[0] / N[0], mpmath.inf))
    (nr, ni), (dr, di) = jw_parts(N), jw_parts(D)
    p = trim(add(mul(di, nr), scale(mul(dr, ni), -1)))
    for w in positive_real_roots(p) if any(c != 0 for c in p) else []:
        s = mpmath.mpc(0, w)
        nv, dv = evaluate(N, s), evaluate(D, s)
        K = -(dv * mpmath.conj(nv)).real / abs(nv) ** 2
        if abs(nv) < mpf("1e-30"):
            raise Ambiguous()
        clear_of(K, 0)
        if K > 0:
            candidates.append((K, w))
    candidates.sort()
    for (a, _), (b, _) in zip(candidates, candidates[1:]):
        clear_of(a, b)
    pts = [mpf(0)] + [k for k, _ in candidates]
    tests = [(a + b) / 2 for a, b in zip(pts, pts[1:])] + [pts[-1] * 2 + 1]
    idx = [i for i, K in enumerate(tests) if stable(add(D, scale(N, K)))]
    if not idx:
        return "refused", "the closed loop is unstable for every positive gain"
    if idx != list(range(idx[0], idx[-1] + 1)):
        return "refused", "the stable gains form more than one interval"
    if idx[-1] == len(tests) - 1:
        return "refused", "the closed loop is stable for every large gain (no upper limit)"
    hi = idx[-1] + 1
    w_cross = candidates[hi - 1][1]
    if w_cross == mpmath.inf:
        return "refused", ("the stable range ends where a closed-loop pole leaves through infinity (the "
                           "leading coefficients of D and K N cancel): there is no crossing frequency")
    return "ok", {"K_min": pts[idx[0]], "K_max": pts[hi], "w_cross": w_cross}


# Each capability: its oracle and the shape of its random systems: the least relative degree, the
# range of log10 of |G(jw)| near the scale w, and how likely a pole or a zero lies in the right
# half plane. The shapes are chosen so that most systems are answered and every refusal occurs.
CAPABILITIES = [
    ("ctrl_hinf_norm", hinf, (0, (-0.5, 1.5), 0.0, 0.2)),
    ("ctrl_sensitivity_peak", sensitivity, (1, (-1.3, 0.0), 0.05, 0.1)),
    ("ctrl_bandwidth", bandwidth, (1, (-0.5, 1.5), 0.0, 0.2)),
    ("ctrl_stability_margins", margins, (2, (0.0, 1.2), 0.0, 0.05)),
    ("ctrl_stable_gain_range", gain_range, (2, (-0.5, 1.5), 0.1, 0.1)),
]


# ---- the lightly damped sweep

LIGHT_CASES = 150
LIGHT_SEED = 730301
LIGHT_DPS = 200


def light_roots(p):
    try:
        return mpmath.polyroots(trim(p), maxsteps=4000, extraprec=4000)
    except mpmath.libmp.libhyper.NoConvergence:
        raise Ambiguous()


def light_stable(p):
    roots = light_roots(p)
    if any(abs(mpmath.mpc(z).real) < mpf("1e-12") * abs(z) for z in roots):
        raise Ambiguous()
    return all(mpmath.mpc(z).real < 0 for z in roots)


def light_peak(A, B):
    """The largest |A(jw)| / |B(jw)| over w = 0 and every positive real stationary point."""
    f, g = abs2_jw(A), abs2_jw(B)
    h = trim(add(mul(derivative(f), g), scale(mul(f, derivative(g)), -1)))
    cands = [mpf(0)]
    if any(c != 0 for c in h):
        while len(h) > 1 and h[-1] == 0:
            h = h[:-1]
        for z in (light_roots(h) if len(h) > 1 else []):
            z = mpmath.mpc(z)
            if abs(z.imag) <= mpf(10) ** -150 * abs(z) and z.real > 0:
                cands.append(z.real)
    values = sorted(((mpmath.sqrt(evaluate(f, w) / evaluate(g, w)), w) for w in cands), reverse=True)
    if len(values) > 1 and values[0][1] != values[1][1]:
        clear_of(values[0][0], values[1][0], "1e-12")
    return values[0]


def damping(rng):
    return 10 ** rng.uniform(-6, 0)


def section(zeta, w):
    return [mpf(1), 2 * mpf(zeta) * w, mpf(w) * w]


def light_plant(rng):
    """One to four resonances near a scale w, now and then two of nearly one frequency; a real
    pole or none; zeros of either kind."""
    w = 10 ** rng.uniform(-2, 2)
    den = [mpf(1)]
    frequencies = []
    for _ in range(rng.randint(1, 4)):
        if frequencies and rng.random() < 0.3:
            wk = frequencies[-1] * (1 + 10 ** rng.uniform(-6, -2))
        else:
            wk = w * 10 ** rng.uniform(-1, 1)
        frequencies.append(wk)
        den = mul(den, section(damping(rng), wk))
    if len(den) < 9 and rng.random() < 0.5:
        den = mul(den, [mpf(1), w * 10 ** rng.uniform(-1, 1)])
    num = [mpf(1)]
    while len(num) < len(den) - 1 and rng.random() < 0.5:
        if len(num) < len(den) - 2 and rng.random() < 0.5:
            num = mul(num, section(damping(rng), w * 10 ** rng.uniform(-1, 1)))
        else:
            num = mul(num, [mpf(1), w * 10 ** rng.uniform(-1, 1)])
    gain = float(abs(evaluate(den, mpmath.mpc(0, w)) / evaluate(num, mpmath.mpc(0, w))))
    return [float(gain * c) for c in num], [float(c) for c in den]


def light_loop(rng):
    """A loop L = N / D whose closed loop D + N has the lightly damped pairs of a plant: D is a
    random open loop of the same degree and leading coefficient, N = CL - D the rest."""
    _, closed = light_plant(rng)
    n = len(closed) - 1
    w = 10 ** rng.uniform(-2, 2)
    D = [mpf(1)]
    for _ in range(n):
        D = mul(D, [mpf(1), rng.choice([0, 1, -1, 1]) * w * 10 ** rng.uniform(-1, 1)])
    den = [float(c) for c in D]
    num = [float(mpf(c) - mpf(d)) for c, d in zip(closed[1:], den[1:])]
    return trim_floats(num), den


def trim_floats(p):
    while len(p) > 1 and p[0] == 0:
        p = p[1:]
    return p


def light_hinf(num, den):
    return hinf(num, den, light_stable, light_peak, "1e-12")


def light_sensitivity(num, den):
    return sensitivity(num, den, light_stable, light_peak, "1e-12")


LIGHT_CAPABILITIES = [
    ("ctrl_hinf_norm", light_hinf, light_plant),
    ("ctrl_sensitivity_peak", light_sensitivity, light_loop),
]


def text(x):
    """The 12 digits a finite value shows (half to even); an infinite one as Python writes it."""
    return repr(shown(x) if mpmath.isfinite(x) else float(x))


def write_cases(capabilities, count, draw):
    """count rows of each capability, its systems drawn by draw(the capability's generator)."""
    for key, oracle, generator in capabilities:
        written = 0
        while written < count:
            try:
                num, den = draw(generator)
                outcome, answer = oracle(num, den)
            except (Ambiguous, ZeroDivisionError, OverflowError):
                continue
            inputs = json.dumps({"num": num, "den": den}, separators=(",", ":"))
            if outcome == "ok":
                answer = "{" + ",".join('"%s":%s' % (k, text(v)) for k, v in answer.items()) + "}"
            print("%s\t%s\t%s %s" % (key, inputs, outcome, answer))
            written += 1


def main():
    rng = random.Random(SEED)
    print("# Written by tests/oracles/frequency_golden.py (mpmath %s, 80 digits); do not edit by hand."
          % mpmath.__version__)
    print("# key<TAB>inputs<TAB>ok outputs | refused message")
    write_cases(CAPABILITIES, CASES, lambda shape: random_system(rng, shape))
    mp.dps = LIGHT_DPS
    light_rng = random.Random(LIGHT_SEED)
    write_cases(LIGHT_CAPABILITIES, LIGHT_CASES, lambda system: system(light_rng))


if __name__ == "__main__":
    main()
