#!/usr/bin/env python3
"""Results whose exact value is nonzero but below the normal doubles, beside a twin whose same
result is a normal double, for the capabilities that form such a result beside ordinary ones (a
Gramian's corner beside its 0.5, a pole e^(-T/tau) beside the 1 of z - a, an imaginary part
beside a real part of 1). The twin must show the result's 12 digits; the row below the range
must be refused as out of range, never show 0.0. Every input is a normal double (a subnormal
input is refused by name before any result is formed). Each value is computed on the exact inputs (the
doubles they read as) in Fractions, or in mpmath at 600 digits where an exponential or the
discrete Riccati equation forms it.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/below_normal_results_golden.py > tests/golden/control_below_normal_results.txt

Line format, tab-separated:
    <case>  <key>  <inputs as JSON>  <output>  <its shown value as JSON, or "out">
"""

import json
from fractions import Fraction

import mpmath
from mpmath import mp, mpf

import riccati_oracle as ro
from shown_twelve import shown

mp.dps = 600
NORMAL = Fraction(2) ** -1022


def exact(x):
    return Fraction(float(x))


def expected(value):
    """The shown value, or "out" where it is nonzero and below the normal doubles."""
    if isinstance(value, list):
        entries = [expected(v) for v in value]
        return "out" if "out" in entries else entries
    normal = NORMAL if isinstance(value, Fraction) else mpf(2) ** -1022
    return "out" if value != 0 and abs(value) < normal else shown(value)


def ctrb_gramian(b):
    # A = diag(-1, -2), B = [1, b]: W_ij = B_i B_j / (i + j) with the poles' moduli 1 and 2.
    b = exact(b)
    return [[Fraction(1, 2), b / 3], [b / 3, b * b / 4]]


def lyapunov(a):
    # A = diag(a, -2), Q = diag(2, 4) in A^T P + P A = -Q: P = diag(-2 / (2 a), 4 / 4).
    return [[-1 / exact(a), Fraction(0)], [Fraction(0), Fraction(1)]]


def backward_euler_denz(T):
    # 1/(s + 1) with s = (z - 1) / (z T): T z / ((1 + T) z - 1).
    return [Fraction(1), -1 / (1 + exact(T))]


def tf_evaluate_im(w):
    # 1 / (d s + 1) at s = w j, d = 1e-300: (1 - d w j) / (1 + (d w)^2).
    dw = exact(1e-300) * exact(w)
    return -dw / (1 + dw * dw)


def series_den(f):
    # (s + e)(s + f), e = 1e-300.
    e, f = exact(1e-300), exact(f)
    return [Fraction(1), e + f, e * f]


def dlqr_gain(e):
    A = ro.matrix([[e, 1], [0, 1]])  # mpf of a double is exact
    B = ro.column([0, 1])
    P = ro.stabilising_solution(A, B, mpmath.eye(2), mpf(1), True, 600, 20, mpf(10) ** -590)
    K = ro.gain_of(A, B, mpf(1), P, True)
    return [K[0, 0], K[0, 1]]


def percent_overshoot(sigma, wd):
    return 100 * mpmath.exp(-mp.pi * mpf(sigma) / mpf(wd))


def zoh_pole(T, tau):
    return mpmath.exp(-mpf(T) / mpf(tau))


CASES = [
    ("gramian", "ctrl_ctrb_gramian", {"A": [[-1, 0], [0, -2]], "B": [1, "{}"]}, "Wc", ctrb_gramian,
     ("1e-150", "1e-200")),
    ("lyapunov", "ctrl_lyapunov", {"A": [["{}", 0], [0, -2]], "Q": [[2, 0], [0, 4]]}, "P", lyapunov,
     ("-1e300", "-1.7976931348623157e308")),
    ("backward_euler", "ctrl_backward_euler", {"num": [1], "den": [1, 1], "T": "{}"}, "denz",
     backward_euler_denz, ("1e300", "1e308")),
    ("tf_evaluate", "ctrl_tf_evaluate", {"num": [1], "den": [1e-300, 1], "s_re": 0, "s_im": "{}"}, "G_im",
     tf_evaluate_im, ("1", "1e-10")),
    ("series", "ctrl_series_connection", {"num1": [1], "den1": [1, 1e-300], "num2": [2], "den2": [1, "{}"]},
     "den", series_den, ("3", "1e-10")),
    ("dlqr", "ctrl_dlqr", {"A": [["{}", 1], [0, 1]], "B": [0, 1], "Q": [[1, 0], [0, 1]], "R": 1}, "K",
     dlqr_gain, ("1e-150", "1e-200")),
    ("from_poles", "ctrl_second_order_from_poles", {"sigma": "{}", "wd": 4}, "PO",
     lambda sigma: percent_overshoot(sigma, 4), ("100", "1e20")),
    ("zoh_first_order", "ctrl_zoh_first_order", {"K": 2, "T": "{}", "tau": 1}, "a",
     lambda T: zoh_pole(T, 1), ("700", "1e20")),
]


def filled(template, value):
    """The inputs with the "{}" placeholder replaced by the number `value` (written as JSON)."""
    text = json.dumps(template).replace('"{}"', value)
    return json.loads(text)


def main():
    print("# written by tests/oracles/below_normal_results_golden.py")
    for name, key, template, output, form, values in CASES:
        for tag, value in zip(("normal", "below"), values):
            inputs = filled(template, value)
            want = expected(form(float(value)))
            if tag == "below":
                assert want == "out", name
            else:
                assert want != "out", name
            shown_value = want if want == "out" else json.dumps(want)
            print("\t".join([f"{name}_{tag}", key, json.dumps(inputs, separators=(",", ":")), output,
                             shown_value]))


if __name__ == "__main__":
    main()
