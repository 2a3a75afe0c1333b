#!/usr/bin/python3
"""Golden file of marginal and near-marginal systems written as engineers expand them,
tests/golden/control_marginal_systems.txt.

Regenerate with a Python 3 that has sympy and mpmath installed:

    python3 tests/oracles/marginal_systems_golden.py

CI never runs this script: tests/capabilities/marginal_systems_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
A system is a product of factors with decimal coefficients of one to three places: factors on
the imaginary axis (s, s^2 + b) or on the unit circle (z - 1, z + 1, z^2 + b z + 1 with |b| < 2,
z^2 + 1) beside factors off them, and clearly stable and clearly unstable controls. The product is
expanded exactly in decimals, as an engineer writes it ((s + 0.7)(s^2 + 0.3) is
s^3 + 0.7 s^2 + 0.3 s + 0.21), and the request's coefficients are those decimals read as doubles,
whose exact polynomial need not have the roots the decimals describe. Each page's answer follows
from the 60-digit roots of the exact polynomial of those doubles by the rule of
tests/oracles/tidied_roots.py, read as tests/oracles/stability_pages.py says (the Routh array
exactly).

Every continuous system (monic, D(s)) is asked of ctrl_pole_stability, ctrl_pid_closed_loop of
1/D with no gains, ctrl_ss_eigenvalues, ctrl_lyapunov (Q = I), ctrl_ctrb_gramian (B = e_n) and
ctrl_obsv_gramian (C = e_1) of D's companion matrix, ctrl_state_feedback_poles of the chain of
integrators closed by the gain that gives D, ctrl_dc_gain of 1/D, ctrl_final_value_theorem of
1/(s D), ctrl_nyquist of 1/D with K = 1, and ctrl_routh_hurwitz of D where its Routh array has no
zero head. Loops 1/((s + a)(s + b)(s + c)) closed by the decimal gain that puts the closed loop
on the axis are asked of ctrl_nyquist and ctrl_pid_closed_loop (Kp = that gain). Every discrete
system is asked of ctrl_discrete_dc_gain of 1/D and ctrl_discrete_lyapunov (Q = I) of D's
companion matrix. Then edge rows of single pages, each with the answer it was written for, which
the rule must give.

The pages are checked against each other on every system, here and by the C++ test on the
answers: the largest real part and the class follow from the poles shown; the PID loop, the DC
gain, the final value theorem, the Lyapunov equation, the Gramians and state feedback agree on
stability; an open-loop Nyquist refusal exactly where a shown pole lies in the axis band, else P
the count of shown poles right of the axis and the Routh array's count; the final value the DC
gain's; a discrete DC gain exactly where the discrete Lyapunov equation is answered.

Cases
-----
All 81 (s + a)(s^2 + b) with a, b of one decimal; 12 more of two and three decimals (seed
860086); s (s^2 + b), s (s + a)(s + c), (s^2 + b)(s^2 + c), (s^2 + b)^2, (s^2 + b) beside a
damped pair and beside a right-half-plane root, s^2 (s + a), slow stable and unstable roots of
0.001 and damping of 0.002 beside the axis, stable and unstable controls; six closed loops on the
axis; all 99 (z - 1)(z - a) with a of two decimals, (z + 1)(z - a), (z^2 + b z + 1)(z - a),
(z^2 + 1)(z - a), poles at 0.999 and 1.001, stable and unstable controls.

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show (those it names), or the refusal's text in quotes.
"""

import math
import random
import sys
from collections import defaultdict
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import stability_pages as pages  # noqa: E402
from capability_rows import write_rows  # noqa: E402
from tidied_roots import AXIS_BAND, REPEAT_BAND  # noqa: E402

SEED = 860086
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_marginal_systems.txt"


def d(text):
    """A decimal as written, exactly."""
    return Fraction(text)


def expand(*factors):
    """The product of the factors (decimal coefficients, highest power first), exactly."""
    out = [Fraction(1)]
    for f in factors:
        nxt = [Fraction(0)] * (len(out) + len(f) - 1)
        for i, a in enumerate(out):
            for j, b in enumerate(f):
                nxt[i + j] += a * b
        out = nxt
    return out


def typed(p):
    """The decimals of the expanded product as the doubles they are read as."""
    return [float(c) + 0.0 for c in p]


def decimal(rng, low, high, places):
    """A decimal of the given places in [low, high], never 0."""
    scale = 10**places
    while True:
        x = Fraction(rng.randint(math.ceil(low * scale), math.floor(high * scale)), scale)
        if x != 0:
            return x


def tenths():
    return [d(f"0.{k}") for k in range(1, 10)]


def places(rng):
    return rng.choice([1, 2, 3])


# ---- Continuous systems: (name, D expanded in decimals).


def axis_pair_beside_real(rng):
    for a in tenths():
        for b in tenths():
            yield f"pair_real_{float(a)}_{float(b)}", expand([1, a], [1, 0, b])
    for _ in range(12):
        a, b = decimal(rng, 0.01, 3, rng.choice([2, 3])), decimal(rng, 0.01, 3, rng.choice([2, 3]))
        yield f"pair_real_{float(a)}_{float(b)}", expand([1, a], [1, 0, b])


def other_continuous(rng):
    for _ in range(4):
        b = decimal(rng, 0.1, 5, places(rng))
        yield f"origin_pair_{float(b)}", expand([1, 0], [1, 0, b])
    for _ in range(4):
        a, c = decimal(rng, 0.1, 5, places(rng)), decimal(rng, 0.1, 5, places(rng))
        yield f"origin_real_{float(a)}_{float(c)}", expand([1, 0], [1, a], [1, c])
    for _ in range(4):
        b, c = decimal(rng, 0.1, 2, places(rng)), decimal(rng, 2.1, 9, places(rng))
        yield f"two_pairs_{float(b)}_{float(c)}", expand([1, 0, b], [1, 0, c])
    for _ in range(4):
        b = decimal(rng, 0.1, 5, places(rng))
        yield f"repeated_pair_{float(b)}", expand([1, 0, b], [1, 0, b])
    for _ in range(6):
        b, c = decimal(rng, 0.1, 5, places(rng)), decimal(rng, 0.1, 2, places(rng))
        dd = decimal(rng, float(c * c / 4) + 0.1, 9, places(rng))
        yield f"pair_damped_pair_{float(b)}_{float(c)}_{float(dd)}", expand([1, 0, b], [1, c, dd])
    for _ in range(4):
        a, b = decimal(rng, 0.1, 3, places(rng)), decimal(rng, 0.1, 5, places(rng))
        yield f"pair_rhp_{float(a)}_{float(b)}", expand([1, -a], [1, 0, b])
    for _ in range(2):
        a = decimal(rng, 0.1, 3, places(rng))
        yield f"origin_repeated_{float(a)}", expand([1, 0], [1, 0], [1, a])
    for _ in range(2):
        b = decimal(rng, 0.1, 5, places(rng))
        yield f"slow_stable_{float(b)}", expand([1, d("0.001")], [1, d("0.4"), b])
        yield f"light_damping_{float(b)}", expand([1, d("0.002"), b], [1, d("0.5")])
        yield f"slow_unstable_{float(b)}", expand([1, d("-0.001")], [1, d("0.4"), b])
        yield f"light_growth_{float(b)}", expand([1, d("-0.002"), b], [1, d("0.5")])
    for _ in range(8):
        a, c = decimal(rng, 0.1, 5, places(rng)), decimal(rng, 0.1, 3, places(rng))
        dd = decimal(rng, 0.1, 9, places(rng))
        yield f"stable_{float(a)}_{float(c)}_{float(dd)}", expand([1, a], [1, c, dd])
    for _ in range(4):
        a, b, c = (decimal(rng, 0.1, 5, places(rng)) for _ in range(3))
        yield f"stable_reals_{float(a)}_{float(b)}_{float(c)}", expand([1, a], [1, b], [1, c])
    for _ in range(2):
        a, c, dd = decimal(rng, 0.1, 5, places(rng)), decimal(rng, 0.1, 3, places(rng)), decimal(rng, 0.1, 9, 2)
        yield f"unstable_real_{float(a)}_{float(c)}_{float(dd)}", expand([1, -a], [1, c, dd])
        yield f"unstable_pair_{float(a)}_{float(c)}_{float(dd)}", expand([1, a], [1, -c, dd])


def continuous_rows(name, den):
    n = len(den) - 1
    A = pages.companion(den)
    e_last, e_first = [0.0] * (n - 1) + [1.0], [1.0] + [0.0] * (n - 1)
    chain = [[1.0 if j == i + 1 else 0.0 for j in range(n)] for i in range(n)]
    feedback = [den[n - j] for j in range(n)]
    pid = {"num": [1.0], "den": den, "Kp": 0.0, "Ki": 0.0, "Kd": 0.0}
    yield name, "ctrl_pole_stability", {"den": den}, pages.pole_stability(den)
    yield name, "ctrl_pid_closed_loop", pid, pages.pid_closed_loop([1.0], den, 0.0, 0.0, 0.0)
    yield name, "ctrl_ss_eigenvalues", {"A": A}, pages.ss_eigenvalues(A)
    yield name, "ctrl_lyapunov", {"A": A, "Q": pages.identity(n)}, pages.lyapunov(A)
    yield name, "ctrl_ctrb_gramian", {"A": A, "B": e_last}, pages.gramian(A, e_last, True)
    yield name, "ctrl_obsv_gramian", {"A": A, "C": e_first}, pages.gramian(A, e_first, False)
    yield name, "ctrl_state_feedback_poles", {"A": chain, "B": e_last, "K": feedback}, pages.state_feedback_poles(
        chain, e_last, feedback)
    yield name, "ctrl_dc_gain", {"num": [1.0], "den": den}, pages.dc_gain([1.0], den)
    yield name, "ctrl_final_value_theorem", {"num": [1.0], "den": den + [0.0]}, pages.final_value_theorem(
        [1.0], den + [0.0])
    yield name, "ctrl_nyquist", {"num": [1.0], "den": den, "K": 1.0}, pages.nyquist([1.0], den, 1.0)
    changes = pages.routh_changes(den)
    if changes is not None:
        yield name, "ctrl_routh_hurwitz", {"coefficients": den}, {"rhp_roots": changes, "stable": changes == 0}


def loops_on_axis(rng):
    """1/((s + a)(s + b)(s + c)) and the gain K = (a + b + c)(ab + bc + ca) - abc at which the
    closed loop, written in decimals, has a pair on the axis."""
    for _ in range(6):
        a, b, c = (decimal(rng, 0.1, 3, 1) for _ in range(3))
        K = (a + b + c) * (a * b + b * c + c * a) - a * b * c
        den = typed(expand([1, a], [1, b], [1, c]))
        yield f"loop_on_axis_{float(a)}_{float(b)}_{float(c)}", den, float(K)


def loop_rows(name, den, K):
    yield name, "ctrl_nyquist", {"num": [1.0], "den": den, "K": K}, pages.nyquist([1.0], den, K)
    pid = {"num": [1.0], "den": den, "Kp": K, "Ki": 0.0, "Kd": 0.0}
    yield name, "ctrl_pid_closed_loop", pid, pages.pid_closed_loop([1.0], den, K, 0.0, 0.0)


# ---- Discrete systems.


def discrete_systems(rng):
    for k in range(1, 100):
        a = Fraction(k, 100)
        yield f"integrator_{float(a)}", expand([1, -1], [1, -a])
    for _ in range(6):
        a = decimal(rng, -0.95, 0.95, places(rng))
        yield f"minus_one_{float(a)}", expand([1, 1], [1, -a])
    for _ in range(8):
        b, a = decimal(rng, -1.99, 1.99, places(rng)), decimal(rng, -0.95, 0.95, places(rng))
        yield f"circle_pair_{float(b)}_{float(a)}", expand([1, b, 1], [1, -a])
    for _ in range(4):
        a = decimal(rng, -0.95, 0.95, places(rng))
        yield f"quarter_pair_{float(a)}", expand([1, 0, 1], [1, -a])
    for _ in range(2):
        a = decimal(rng, -0.9, 0.9, places(rng))
        yield f"slow_inside_{float(a)}", expand([1, d("-0.999")], [1, -a])
        yield f"slow_outside_{float(a)}", expand([1, d("-1.001")], [1, -a])
    for _ in range(4):
        a, c = decimal(rng, -0.95, 0.95, places(rng)), decimal(rng, -0.95, 0.95, places(rng))
        yield f"inside_reals_{float(a)}_{float(c)}", expand([1, -a], [1, -c])
        dd = decimal(rng, 0.05, 0.95, places(rng))
        b = decimal(rng, -1.9 * float(dd), 1.9 * float(dd), places(rng))
        yield f"inside_pair_{float(b)}_{float(dd)}", expand([1, b, dd])
    for _ in range(3):
        a = decimal(rng, -0.95, 0.95, places(rng))
        yield f"outside_real_{float(a)}", expand([1, d("-1.1")], [1, -a])
        dd = decimal(rng, 1.05, 2, places(rng))
        yield f"outside_pair_{float(dd)}", expand([1, d("0.5"), dd])


def discrete_rows(name, den):
    A = pages.companion(den)
    yield name, "ctrl_discrete_dc_gain", {"num": [1.0], "den": den}, pages.discrete_dc_gain([1.0], den)
    yield name, "ctrl_discrete_lyapunov", {"A": A, "Q": pages.identity(len(A))}, pages.discrete_lyapunov(A)


# ---- Edge rows: each page's answer as written for it, which the rule must give.

EDGE_A = [[-1e-13, 1.0], [-1.0, -1e-13]]
EDGES = [
    ("edge_tiny_right_root", "ctrl_pole_stability", {"den": [1.0, -1e-10]},
     {"poles": [1e-10], "max_real_part": 1e-10, "stability": "marginally stable"}),
    ("edge_small_right_root", "ctrl_pole_stability", {"den": [1.0, -2e-9]}, {"stability": "unstable"}),
    ("edge_pair_beside_root", "ctrl_pole_stability", {"den": [1.0, 1.0, 4.0, 4.0]}, {"stability": "marginally stable"}),
    ("edge_origin", "ctrl_pole_stability", {"den": [1.0, 0.0]}, {"stability": "marginally stable"}),
    ("edge_origin_repeated", "ctrl_pole_stability", {"den": [1.0, 0.0, 0.0]}, {"stability": "unstable"}),
    ("edge_open_loop_band", "ctrl_nyquist", {"num": [1.0], "den": [1.0, 1e-10, 1.0]}, pages.OPEN_AXIS),
    ("edge_open_loop_off_band", "ctrl_nyquist", {"num": [1.0], "den": [1.0, 2e-8, 1.0]},
     {"P": 0, "Z": 0, "N": 0, "stable": True}),
    ("edge_closed_loop_axis", "ctrl_nyquist", {"num": [1.0], "den": [1.0, 6.0, 11.0, 6.0], "K": 60.0},
     pages.CLOSED_AXIS),
    ("edge_negligible_pole", "ctrl_dc_gain", {"num": [1.0], "den": [1.0, 1000000.0, 1e-07]}, pages.DC_UNSTABLE),
    ("edge_undamped", "ctrl_dc_gain", {"num": [1.0], "den": [1.0, 0.0, 4.0]}, pages.DC_UNSTABLE),
    ("edge_minus_one", "ctrl_discrete_dc_gain", {"num": [1.0], "den": [1.0, 1.0]}, pages.DISCRETE_UNSTABLE),
    ("edge_quarter_pair", "ctrl_discrete_dc_gain", {"num": [1.0], "den": [1.0, 0.0, 1.0]}, pages.DISCRETE_UNSTABLE),
    ("edge_one", "ctrl_discrete_dc_gain", {"num": [1.0], "den": [1.0, -1.0]}, pages.DISCRETE_POLE),
    ("edge_one_typed", "ctrl_discrete_dc_gain", {"num": [1.0], "den": [1.0, -0.9, -0.1]}, pages.DISCRETE_UNSTABLE),
    ("edge_pair_just_outside", "ctrl_discrete_dc_gain", {"num": [1.0], "den": [1.0, -1.1345285662922406,
                                                                             1.0000000000002274]},
     pages.DISCRETE_UNSTABLE),
    ("edge_last_double_below_one", "ctrl_discrete_lyapunov", {"A": [[0.9999999999999998]], "Q": [[1.0]]},
     pages.DISCRETE_LYAPUNOV_UNSTABLE),
    ("edge_pair_in_band", "ctrl_ss_eigenvalues", {"A": EDGE_A}, {"max_real_part": 0.0, "stable": False}),
    ("edge_pair_in_band", "ctrl_lyapunov", {"A": EDGE_A, "Q": pages.identity(2)}, pages.LYAPUNOV_UNSTABLE),
    ("edge_pair_in_band", "ctrl_ctrb_gramian", {"A": EDGE_A, "B": [0.0, 1.0]}, pages.GRAMIAN_UNSTABLE),
]


def edge_answer(key, inputs):
    """The rule's answer to one edge row."""
    if key == "ctrl_pole_stability":
        return pages.pole_stability(inputs["den"])
    if key == "ctrl_nyquist":
        return pages.nyquist(inputs["num"], inputs["den"], inputs.get("K", 1.0))
    if key == "ctrl_dc_gain":
        return pages.dc_gain(inputs["num"], inputs["den"])
    if key == "ctrl_discrete_dc_gain":
        return pages.discrete_dc_gain(inputs["num"], inputs["den"])
    if key == "ctrl_discrete_lyapunov":
        return pages.discrete_lyapunov(inputs["A"])
    if key == "ctrl_ss_eigenvalues":
        return pages.ss_eigenvalues(inputs["A"])
    if key == "ctrl_lyapunov":
        return pages.lyapunov(inputs["A"])
    return pages.gramian(inputs["A"], inputs["B"], True)


def edge_rows():
    for name, key, inputs, written in EDGES:
        found = edge_answer(key, inputs)
        named = found if isinstance(written, str) else {k: found[k] for k in written}
        assert named == written, (name, key, found, written)
        yield name, key, inputs, written


# ---- The pages against each other, on the oracle's answers (the C++ test repeats these on the
# engine's).


def answered(outputs):
    return not isinstance(outputs, str)


def class_of_shown(poles):
    """The class of the shown poles, each modulus formed from its shown parts: the poles a page
    shows must carry its verdict."""
    parts = [(p, 0.0) if isinstance(p, float) else (p["re"], p["im"]) for p in poles]
    axis = [complex(*p) for p in parts if abs(p[0]) <= AXIS_BAND * max(1.0, abs(complex(*p)))]
    if any(p[0] > 0 and complex(*p) not in axis for p in parts):
        return "unstable"
    if not axis:
        return "asymptotically stable"
    if any(abs(a - b) <= REPEAT_BAND * max(1.0, abs(a)) for i, a in enumerate(axis) for b in axis[i + 1:]):
        return "unstable"
    return "marginally stable"


def check_continuous(name, by_key):
    poles = by_key["ctrl_pole_stability"]
    shown_re = [p if isinstance(p, float) else p["re"] for p in poles["poles"]]
    assert poles["max_real_part"] == max(shown_re), name
    assert poles["stability"] == class_of_shown(poles["poles"]), name
    stable = by_key["ctrl_pid_closed_loop"]["stable"]
    assert by_key["ctrl_pid_closed_loop"]["max_real_part"] == poles["max_real_part"], name
    for key in ("ctrl_dc_gain", "ctrl_final_value_theorem", "ctrl_lyapunov", "ctrl_ctrb_gramian", "ctrl_obsv_gramian"):
        assert answered(by_key[key]) == stable, (name, key)
    assert by_key["ctrl_state_feedback_poles"]["stable"] == stable, name
    assert stable or poles["stability"] != "asymptotically stable", name
    if stable:
        assert by_key["ctrl_final_value_theorem"]["final_value"] == by_key["ctrl_dc_gain"]["final_value"], name
    nyquist = by_key["ctrl_nyquist"]
    in_band = [p for p in poles["poles"] if abs(p if isinstance(p, float) else p["re"]) <= AXIS_BAND * max(
        1.0, abs(complex(p) if isinstance(p, float) else complex(p["re"], p["im"])))]
    assert (nyquist == pages.OPEN_AXIS) == bool(in_band), name
    if answered(nyquist):
        assert nyquist["P"] == sum(x > 0 for x in shown_re), name
        if "ctrl_routh_hurwitz" in by_key:
            assert by_key["ctrl_routh_hurwitz"]["rhp_roots"] == nyquist["P"], name


def check_loop(name, by_key):
    nyquist = by_key["ctrl_nyquist"]
    if answered(nyquist):
        assert nyquist["stable"] == by_key["ctrl_pid_closed_loop"]["stable"], name


def check_discrete(name, by_key):
    assert answered(by_key["ctrl_discrete_dc_gain"]) == answered(by_key["ctrl_discrete_lyapunov"]), name


def checked(rows, check):
    by_name = defaultdict(dict)
    for name, key, _, outputs in rows:
        assert key not in by_name[name], (name, key)
        by_name[name][key] = outputs
    for name, by_key in by_name.items():
        check(name, by_key)
    return rows


def distinct(systems):
    """The systems, a repeated draw (the same name) once."""
    seen = set()
    for system in systems:
        if system[0] not in seen:
            seen.add(system[0])
            yield system


def main():
    rng = random.Random(SEED)
    rows = []
    for name, p in distinct(list(axis_pair_beside_real(rng)) + list(other_continuous(rng))):
        rows += checked(list(continuous_rows(name, typed(p))), check_continuous)
    for name, den, K in loops_on_axis(rng):
        rows += checked(list(loop_rows(name, den, K)), check_loop)
    for name, p in distinct(discrete_systems(rng)):
        rows += checked(list(discrete_rows(name, typed(p))), check_discrete)
    rows += list(edge_rows())
    assert len({(name, key) for name, key, _, _ in rows}) == len(rows), "a system's name is not unique"
    write_rows(GOLDEN, "marginal_systems_golden.py", rows)


if __name__ == "__main__":
    main()
