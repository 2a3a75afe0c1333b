"""The answers of the pages that read a stability verdict from roots, by the rule of
tidied_roots.py, and of the Routh array, exact on the exact polynomial.

Each function gives the outputs a page must show (those it names) or its refusal's text. Every
number is taken exactly as the double it is; a closed loop D + K N is formed exactly.

- ctrl_pole_stability: the shown poles, the largest shown real part and the class of the poles.
- ctrl_pid_closed_loop: s D + (Kd s^2 + Kp s + Ki) N (D + (Kd s + Kp) N where Ki is 0): the
  largest shown real part, stable when it is below 0.
- ctrl_ss_eigenvalues: the eigenvalues shown by step 3 alone, their largest real part, stable
  when it is below 0. ctrl_state_feedback_poles: stable when the largest real part of A - B K's
  eigenvalues, shown so, is below 0.
- ctrl_dc_gain: refused where den's constant term is 0 (a pole at s = 0), then where the largest
  shown real part is not below 0; else num(0) / den(0) exactly, rounded once, and times A.
- ctrl_final_value_theorem: the factors s cancelled; refused for a repeated pole at the origin,
  then where the rest of the denominator's largest shown real part is not below 0; the final value
  is the exact quotient at s = 0 where one pole at the origin remains, else 0.
- ctrl_discrete_dc_gain: refused where den(1) is exactly 0, then where the largest rounded
  modulus is not below 1; else num(1) / den(1) exactly, rounded once, and times A.
- ctrl_nyquist: refused where an open-loop root, then a closed-loop root, lies within
  1e-9 max(1, m) of the axis; else P and Z the counts of shown real parts above 0.
- ctrl_lyapunov, ctrl_ctrb_gramian, ctrl_obsv_gramian, ctrl_discrete_lyapunov: as
  tests/oracles/lyapunov_extremes_golden.py writes them (refused unless A reads as stable).
- ctrl_routh_hurwitz: the sign changes of the first column of the exact Routh array (None where
  a head is 0: the array's special case).
"""

from fractions import Fraction

import sympy

from lyapunov_extremes_golden import DISCRETE_LYAPUNOV_UNSTABLE, GRAMIAN_UNSTABLE, LYAPUNOV_UNSTABLE  # noqa: F401
from lyapunov_extremes_golden import gramian_row, identity, lyapunov_row
from shown_twelve import shown
from tidied_roots import S, as_fractions, char_poly, eigenvalues, exact_poly, largest_modulus, largest_real_part
from tidied_roots import on_axis, pole_class, rational, tidied

DC_POLE = "G(s) has a pole at s = 0: the DC gain is infinite"
DC_UNSTABLE = "the system is not stable, so its step response has no final value"
DISCRETE_POLE = "G(z) has a pole at z = 1: the DC gain is infinite"
DISCRETE_UNSTABLE = "the system is not stable (a pole on or outside the unit circle)"
FVT_REPEATED = "Y(s) has a repeated pole at the origin: y(t) grows without bound"
FVT_UNSTABLE = ("s Y(s) has a pole in the right half plane or on the imaginary axis: the final value theorem "
                "does not apply")
OPEN_AXIS = "the open loop has a pole on the imaginary axis (the contour needs an indentation; not handled here)"
CLOSED_AXIS = "a closed-loop pole lies on the imaginary axis: the Nyquist curve passes through -1"


def exact_sum(coefficients):
    return sum((Fraction(c) for c in coefficients), Fraction(0))


def closed_loop(num, den, K):
    """D + K N, exactly."""
    return as_fractions(exact_poly(den) + exact_poly(num) * rational(K))


def stable_roots(coefficients):
    return largest_real_part(tidied(coefficients)) < 0


def pole_stability(den):
    poles = tidied(den)
    return {"poles": [p.as_json() for p in poles], "max_real_part": largest_real_part(poles),
            "stability": pole_class(poles)}


def pid_characteristic(num, den, Kp, Ki, Kd):
    N, D = exact_poly(num), exact_poly(den)
    gains = [rational(g) for g in (Kd, Kp, Ki)]
    if gains[2] == 0:
        return as_fractions(D + N * sympy.Poly(gains[:2], S))
    return as_fractions(D * sympy.Poly([1, 0], S) + N * sympy.Poly(gains, S))


def pid_closed_loop(num, den, Kp, Ki, Kd):
    largest = largest_real_part(tidied(pid_characteristic(num, den, Kp, Ki, Kd)))
    return {"max_real_part": largest, "stable": largest < 0}


def ss_eigenvalues(A):
    largest = largest_real_part(eigenvalues(char_poly(A)))
    return {"max_real_part": largest, "stable": largest < 0}


def state_feedback_poles(A, B, K):
    closed = [[A[i][j] - Fraction(B[i]) * Fraction(K[j]) for j in range(len(A))] for i in range(len(A))]
    return {"stable": largest_real_part(eigenvalues(char_poly(closed))) < 0}


def gain_outputs(n_at_dc, d_at_dc, A):
    g = n_at_dc / d_at_dc
    return {"dc_gain": shown(g), "final_value": shown(g * Fraction(A))}


def dc_gain(num, den, A=1.0):
    if Fraction(den[-1]) == 0:
        return DC_POLE
    if not stable_roots(den):
        return DC_UNSTABLE
    return gain_outputs(Fraction(num[-1]), Fraction(den[-1]), A)


def origin_factors(p):
    """p without its factors s, and their count."""
    k = 0
    while len(p) > 1 and Fraction(p[-1]) == 0:
        p, k = p[:-1], k + 1
    return p, k


def final_value_theorem(num, den):
    num_r, num_zeros = origin_factors(num)
    den_r, den_zeros = origin_factors(den)
    poles_at_origin = den_zeros - num_zeros
    if poles_at_origin > 1:
        return FVT_REPEATED
    if len(den_r) >= 2 and not stable_roots(den_r):
        return FVT_UNSTABLE
    value = Fraction(num_r[-1]) / Fraction(den_r[-1]) if poles_at_origin == 1 else Fraction(0)
    return {"final_value": shown(value)}


def discrete_dc_gain(num, den, A=1.0):
    if exact_sum(den) == 0:
        return DISCRETE_POLE
    if not largest_modulus(tidied(den)) < 1:
        return DISCRETE_UNSTABLE
    return gain_outputs(exact_sum(num), exact_sum(den), A)


def nyquist(num, den, K=1.0):
    open_loop = tidied(den)
    if any(on_axis(r) for r in open_loop):
        return OPEN_AXIS
    closed = tidied(closed_loop(num, den, K))
    if any(on_axis(r) for r in closed):
        return CLOSED_AXIS
    P = sum(r.re > 0 for r in open_loop)
    Z = sum(r.re > 0 for r in closed)
    return {"P": P, "Z": Z, "N": Z - P, "stable": Z == 0}


def lyapunov(A):
    """ctrl_lyapunov of A with Q = I."""
    return lyapunov_row("", A, identity(len(A)), False)[3]


def gramian(A, v, controllability):
    """ctrl_ctrb_gramian of (A, B = v), or ctrl_obsv_gramian of (A, C = v)."""
    return gramian_row("", A, v, controllability)[3]


def discrete_lyapunov(A):
    """ctrl_discrete_lyapunov of A with Q = I."""
    return lyapunov_row("", A, identity(len(A)), True)[3]


def routh_changes(coefficients):
    """The sign changes of the first column of the exact Routh array, or None where a head is 0."""
    q = [Fraction(c) for c in coefficients]
    width = len(q) // 2 + 1
    rows = [q[0::2] + [Fraction(0)] * (width - len(q[0::2])), q[1::2] + [Fraction(0)] * (width - len(q[1::2]))]
    while len(rows) < len(q):
        a, b = rows[-2], rows[-1]
        if b[0] == 0:
            return None
        rows.append([(b[0] * a[j + 1] - a[0] * b[j + 1]) / b[0] for j in range(width - 1)] + [Fraction(0)])
    heads = [row[0] for row in rows]
    if any(h == 0 for h in heads):
        return None
    return sum((heads[i] > 0) != (heads[i + 1] > 0) for i in range(len(heads) - 1))


def companion(coefficients):
    """The companion matrix of the monic polynomial: ones above the diagonal, -its coefficients
    below."""
    n = len(coefficients) - 1
    rows = [[1.0 if j == i + 1 else 0.0 for j in range(n)] for i in range(n - 1)]
    rows.append([-float(coefficients[n - j]) + 0.0 for j in range(n)])
    return rows
