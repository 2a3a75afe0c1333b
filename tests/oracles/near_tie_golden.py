"""Writes tests/golden/control_near_ties.txt: requests whose answer lies within a double's rounding
of a 12-digit tie, on every route that shows a proven ball (the holds, the step response, the
second-order step, the Riccati forms, the scalar regulator and filter, the peak gain, breakaway
points, the crossings and the margins and gains derived from them (the Ziegler-Nichols ultimate
gain and period, and the table's gains of all three rows, among them), the values at a point,
departure and arrival angles, and the exact results of the Ziegler-Nichols tables, rounded once).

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
from pathlib import Path

import mpmath
from mpmath import mp, mpf
from shown_twelve import shown

mp.dps = 60
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 641
PER_ROUTE = 24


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


# The crossings and the values at a point: each row takes one output of a one-input family to a
# tie near where a random input puts it, solving for that input, and checks every output of the
# input as the double it is. Its own seed, so the rows above stay as they are.
CROSSING_AND_POINT_SEED = 6407


def tie_near(rng, value):
    """A tie within 1% of value (either sign)."""
    size = abs(value)
    t = tie(rng, size * mpf("0.99"), size * mpf("1.01"))
    return t if value > 0 else -t


def input_for(rng, f, x0):
    """The double x near x0 at which f(x) lies within a double's rounding of a tie."""
    target = tie_near(rng, f(mpf(x0)))
    return float(mpmath.findroot(lambda x: f(x) - target, mpf(x0)))


def degrees(x):
    return x * 180 / mpmath.pi


def angle_deg(z):
    """The argument in (-180, 180]."""
    return degrees(mpmath.arg(z))


def bandwidth(rng):
    # 1 / (s^2 + b s + 1): |D(jw)|^2 = (1 - w^2)^2 + b^2 w^2 reaches 2 at the bandwidth.
    def wb(b):
        c = 2 - b * b
        return mpmath.sqrt((c + mpmath.sqrt(c * c + 4)) / 2)
    b = input_for(rng, wb, rng.uniform(0.2, 1.9))
    return "ctrl_bandwidth", {"num": [1], "den": [1, b, 1]}, {"wb": shown(wb(mpf(b))), "dc_gain": 1.0}


def loop_margins(a, K):
    """Margins of K / (s (s^2 + c2 s + c1)), c2 = 1 + a and c1 = a as doubles: the phase crossover at
    w^2 = c1, where L = -K / (c1 c2); the gain crossover where c2^2 u^2 + u (c1 - u)^2 = K^2, u = w^2."""
    c2, c1, K = mpf(1 + float(a)), mpf(float(a)), mpf(K)
    gm = c1 * c2 / K
    u = mpmath.findroot(lambda u: c2 * c2 * u * u + u * (c1 - u) ** 2 - K * K, mpmath.cbrt(K * K))
    w_gc = mpmath.sqrt(u)
    s = 1j * w_gc
    L = K / (s * (s * s + c2 * s + c1))
    return {"gm": gm, "gm_db": 20 * mpmath.log10(gm), "w_pc": mpmath.sqrt(c1), "pm_deg": angle_deg(-L),
            "w_gc": w_gc}


def stability_margins(rng):
    a = rng.uniform(0.3, 5.0)
    K = rng.uniform(0.2, 3.0) * a * (1 + a)
    name = rng.choice(["gm", "gm_db", "w_pc", "pm_deg", "w_gc"])
    if name == "w_pc":
        a = float(input_for(rng, lambda x: mpmath.sqrt(x), a))
    else:
        K = input_for(rng, lambda x: loop_margins(a, x)[name], K)
    return "ctrl_stability_margins", {"num": [K], "den": [1, 1 + a, a, 0]}, {
        key: shown(v) for key, v in loop_margins(a, K).items()}


def stable_gain_range(rng):
    # K / (s (s^2 + c2 s + c1)), c2 = 1 + a and c1 = a as doubles: stable for 0 < K < c1 c2, the
    # roots crossing at w^2 = c1; a takes K_max or w_cross to a tie.
    a = rng.uniform(0.3, 5.0)
    if rng.random() < 0.5:
        a = float(input_for(rng, lambda x: x * (1 + x), a))
    else:
        a = float(input_for(rng, mpmath.sqrt, a))
    c2, c1 = mpf(1 + a), mpf(a)
    return "ctrl_stable_gain_range", {"num": [1], "den": [1, 1 + a, a, 0]}, {
        "K_min": 0.0, "K_max": shown(c1 * c2), "w_cross": shown(mpmath.sqrt(c1))}


def tf_value(s_re, s_im):
    """(s + 2) / (s^2 + s + 3) at s_re + j s_im."""
    s = mpmath.mpc(s_re, s_im)
    return (s + 2) / (s * s + s + 3)


TF_OUTPUTS = {"G_re": lambda G: G.real, "G_im": lambda G: G.imag, "magnitude": abs, "angle_deg": angle_deg}


def tf_evaluate(rng):
    s_re, s_im = rng.uniform(-3, 3), rng.uniform(0.1, 3)
    part = TF_OUTPUTS[rng.choice(list(TF_OUTPUTS))]
    s_im = input_for(rng, lambda y: part(tf_value(s_re, y)), s_im)
    G = tf_value(s_re, s_im)
    return "ctrl_tf_evaluate", {"num": [1, 2], "den": [1, 1, 3], "s_re": s_re, "s_im": s_im}, {
        name: shown(f(G)) for name, f in TF_OUTPUTS.items()}


def locus_outputs(s_re, s_im):
    """K, angle and angle error of 1 / (s (s + 2) (s + 4)) at s_re + j s_im."""
    s = mpmath.mpc(s_re, s_im)
    G = 1 / (s * (s + 2) * (s + 4))
    angle = angle_deg(G)
    return {"K": 1 / abs(G), "angle_deg": angle, "angle_error_deg": 180 - abs(angle)}


def locus_gain(rng):
    s_re, s_im = rng.uniform(-5, 1), rng.uniform(0.2, 4)
    name = rng.choice(list(locus_outputs(s_re, s_im)))
    s_im = input_for(rng, lambda y: locus_outputs(s_re, y)[name], s_im)
    return "ctrl_locus_gain_at_point", {"num": [1], "den": [1, 6, 8, 0], "s_re": s_re, "s_im": s_im}, {
        key: shown(v) for key, v in locus_outputs(s_re, s_im).items()}


def bode_outputs(w):
    """|G|, its decibels and the phase of 3 / (s^2 + 0.4 s + 1) at jw."""
    G = 3 / (mpmath.mpc(1 - w * w, mpf(0.4) * w))
    return {"magnitude": abs(G), "magnitude_db": 20 * mpmath.log10(abs(G)), "phase_deg": angle_deg(G)}


def bode_point(rng):
    w = rng.uniform(0.05, 20)
    name = rng.choice(list(bode_outputs(w)))
    w = input_for(rng, lambda x: bode_outputs(x)[name], w)
    return "ctrl_bode_point", {"num": [3], "den": [1, 0.4, 1], "w": w}, {
        key: shown(v) for key, v in bode_outputs(mpf(w)).items()}


def polynomial(c, s):
    """c (highest power first) at s."""
    return mpmath.polyval([mpf(x) for x in c], s)


def derivative(c):
    n = len(c) - 1
    return [mpf(x) * (n - k) for k, x in enumerate(c[:-1])]


def upper_root(c):
    """The root of c in the upper half plane (c has exactly one conjugate pair)."""
    return next(r for r in mpmath.polyroots([mpf(x) for x in c], maxsteps=200, extraprec=200) if mpmath.im(r) > 0)


def end_angle(studied, other):
    """The angle criterion at the upper root r of `studied`: the argument of -other(r) / studied'(r)."""
    r = upper_root(studied)
    return angle_deg(-polynomial(other, r) / polynomial(derivative(studied), r))


def departure_angle(rng):
    # 1 / (s^3 + c2 s^2 + c1 s + c0), a real pole -p and a pair -sigma +- j omega; c0 takes the
    # angle to a tie.
    p, sigma, omega = rng.uniform(0.5, 3), rng.uniform(0.2, 1), rng.uniform(1, 3)
    c2, c1 = p + 2 * sigma, sigma**2 + omega**2 + 2 * p * sigma
    c0 = input_for(rng, lambda x: end_angle([1, c2, c1, x], [1]), p * (sigma**2 + omega**2))
    return "ctrl_departure_angle", {"num": [1], "den": [1, c2, c1, c0]}, {
        "departure_deg": shown(end_angle([1, c2, c1, c0], [1]))}


def arrival_angle(rng):
    # (s^2 + b s + c) / (s (s + 3) (s + 5)), the pair of zeros; c takes the angle to a tie.
    b, den = rng.uniform(0.5, 3), [1, 8, 15, 0]
    c = input_for(rng, lambda x: end_angle([1, b, x], den), rng.uniform(3, 10))
    return "ctrl_arrival_angle", {"num": [1, b, c], "den": den}, {"arrival_deg": shown(end_angle([1, b, c], den))}


CROSSING_AND_POINT_ROUTES = [bandwidth, stability_margins, tf_evaluate, locus_gain, bode_point, departure_angle,
                             arrival_angle, stable_gain_range]


# The Ziegler-Nichols tuning from a plant: its own seed, appended, so the rows above stay as they are.
ZN_FROM_PLANT_SEED = 9157


def zn_from_plant(rng):
    # K / (s (s^2 + c2 s + c1)), c2 = 1 + a and c1 = a as doubles: the phase crossover at w^2 = c1,
    # where |G| = K / (c1 c2); K takes Ku = c1 c2 / K to a tie, or a takes Pu = 2 pi / sqrt(c1) to one.
    a = rng.uniform(0.3, 5.0)
    K = rng.uniform(0.2, 3.0)
    if rng.random() < 0.5:
        K = input_for(rng, lambda x: mpf(float(a)) * mpf(1 + float(a)) / x, K)
    else:
        a = input_for(rng, lambda x: 2 * mpmath.pi / mpmath.sqrt(x), a)
    c2, c1 = mpf(1 + a), mpf(a)
    return "ctrl_zn_from_plant", {"num": [K], "den": [1, 1 + a, a, 0],
                                  "controller": rng.choice(["P", "PI", "PID"])}, {
        "Ku": shown(c1 * c2 / mpf(K)), "Pu": shown(2 * mpmath.pi / mpmath.sqrt(c1))}


# The Ziegler-Nichols gains from a plant: its own seed, appended, so the rows above stay as they are.
ZN_GAINS_SEED = 8264

# The ultimate-cycle table: Kp = kp Ku, Ti = ti Pu, Td = td Pu (0: no such action); Ki = Kp / Ti, Kd = Kp Td.
ZN_TABLE = {"P": (mpf(1) / 2, 0, 0), "PI": (mpf(9) / 20, 1 / mpf("1.2"), 0), "PID": (mpf(3) / 5, mpf(1) / 2, mpf(1) / 8)}


def zn_outputs(K, c1, c2, controller):
    """Every output of ctrl_zn_from_plant for K / (s (s^2 + c2 s + c1))."""
    Ku = mpf(c1) * mpf(c2) / mpf(K)
    Pu = 2 * mpmath.pi / mpmath.sqrt(c1)
    kp, ti, td = ZN_TABLE[controller]
    Kp, Ti, Td = kp * Ku, ti * Pu, td * Pu
    return {"Kp": Kp, "Ti": Ti, "Td": Td, "Ki": Kp / Ti if ti else 0, "Kd": Kp * Td, "Ku": Ku, "Pu": Pu}


def zn_gains(rng, controller, gain):
    # c2 = 1 + a and c1 = a as doubles. K moves Kp, Ki and Kd (each a multiple of Ku = c1 c2 / K for a given a);
    # a moves Ti and Td, multiples of Pu = 2 pi / sqrt(a).
    a = rng.uniform(0.3, 5.0)
    K = rng.uniform(0.2, 3.0)
    if gain in ("Ti", "Td"):
        a = input_for(rng, lambda x: zn_outputs(K, x, 1 + x, controller)[gain], a)
    else:
        K = input_for(rng, lambda x: zn_outputs(x, a, 1 + a, controller)[gain], K)
    return "ctrl_zn_from_plant", {"num": [K], "den": [1, 1 + a, a, 0], "controller": controller}, {
        name: shown(v) for name, v in zn_outputs(K, a, 1 + a, controller).items()}


def zn_gain_rows(rng):
    """PER_ROUTE rows for each controller, each taking its gains to a tie in turn."""
    rows = []
    for controller, gains in (("P", ["Kp"]), ("PI", ["Kp", "Ti", "Ki"]), ("PID", ["Kp", "Ti", "Td", "Ki", "Kd"])):
        rows += [zn_gains(rng, controller, gains[k % len(gains)]) for k in range(PER_ROUTE)]
    return rows


# The tables of exact values: each gain of a row rational in the inputs, taken to a tie by one input.
TABLE_SEED = 7316

# The reaction-curve table: Kp = kp r with r = T / (K L), Ti = ti L, Td = td L.
REACTION_TABLE = {"P": (mpf(1), 0, 0), "PI": (mpf(9) / 10, 1 / mpf("0.3"), 0), "PID": (mpf(6) / 5, mpf(2), mpf(1) / 2)}


def completed(Kp, Ti, Td):
    return {"Kp": Kp, "Ti": Ti, "Td": Td, "Ki": Kp / Ti if Ti else 0, "Kd": Kp * Td}


def ultimate_table(Ku, Pu, controller):
    kp, ti, td = ZN_TABLE[controller]
    return completed(kp * mpf(Ku), ti * mpf(Pu), td * mpf(Pu))


def reaction_table(K, L, T, controller):
    kp, ti, td = REACTION_TABLE[controller]
    K, L, T = mpf(K), mpf(L), mpf(T)
    return completed(kp * T / (K * L), ti * L, td * L)


def zn_ultimate(rng, controller, gain):
    # Ku moves Kp, Ki and Kd; Pu moves Ti and Td.
    Ku, Pu = rng.uniform(0.5, 50), rng.uniform(0.1, 20)
    if gain in ("Ti", "Td"):
        Pu = input_for(rng, lambda x: ultimate_table(Ku, x, controller)[gain], Pu)
    else:
        Ku = input_for(rng, lambda x: ultimate_table(x, Pu, controller)[gain], Ku)
    return "ctrl_zn_ultimate", {"Ku": Ku, "Pu": Pu, "controller": controller}, {
        name: shown(v) for name, v in ultimate_table(Ku, Pu, controller).items()}


def zn_reaction(rng, controller, gain):
    # T moves Kp and Kd = kp td T / K (which L leaves as it is); L moves Ti, Td and Ki.
    K, L, T = rng.uniform(0.5, 5), rng.uniform(0.1, 3), rng.uniform(1, 20)
    if gain in ("Kp", "Kd"):
        T = input_for(rng, lambda x: reaction_table(K, L, x, controller)[gain], T)
    else:
        L = input_for(rng, lambda x: reaction_table(K, x, T, controller)[gain], L)
    return "ctrl_zn_reaction", {"K": K, "L": L, "T": T, "controller": controller}, {
        name: shown(v) for name, v in reaction_table(K, L, T, controller).items()}


def table_rows(rng, route):
    """PER_ROUTE rows of the route, a third for each controller, each taking its gains to a tie in turn."""
    rows = []
    for controller, gains in (("P", ["Kp"]), ("PI", ["Kp", "Ti", "Ki"]), ("PID", ["Kp", "Ti", "Td", "Ki", "Kd"])):
        rows += [route(rng, controller, gains[k % len(gains)]) for k in range(PER_ROUTE // 3)]
    return rows


def main():
    rng = random.Random(SEED)
    lines = [
        "# Written by tests/oracles/near_tie_golden.py (mpmath " + mpmath.__version__ + ", 60 digits, Decimal"
        " half-even); do not edit by hand.",
        "# key<TAB>inputs<TAB>ok outputs",
    ]
    rows = [route(rng) for route in ROUTES for _ in range(PER_ROUTE)]
    rng = random.Random(CROSSING_AND_POINT_SEED)
    rows += [route(rng) for route in CROSSING_AND_POINT_ROUTES for _ in range(PER_ROUTE)]
    rng = random.Random(ZN_FROM_PLANT_SEED)
    rows += [zn_from_plant(rng) for _ in range(PER_ROUTE)]
    rows += zn_gain_rows(random.Random(ZN_GAINS_SEED))
    rng = random.Random(TABLE_SEED)
    rows += table_rows(rng, zn_ultimate) + table_rows(rng, zn_reaction)
    for key, inputs, outputs in rows:
        lines.append(f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\tok "
                     f"{json.dumps(outputs, separators=(',', ':'))}")
    path = GOLDEN / "control_near_ties.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} rows to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
