"""What the four Riccati capabilities must answer for inputs anywhere in the double range, by the
one range rule: the stabilising solution by riccati_oracle.py's subspace (or, for a singular
discrete A, the doubling) and Kleinman (Hewer) steps at 60 digits plus twice the inputs' decimal
span, checked again at 40 digits more; each entry of P, the gain and the closed-loop poles shown
as its 12 digits, "out" where one lies beyond the doubles or, nonzero, below the normal
doubles (a pole's part as the root lists tidy it), None where the two precisions disagree or it
lies within reach of a rounding tie, "zero?" where it is 0 as far as the precision tells.
bench/riccati-textbook-survey reads it for its families at the ends of the range.
"""
import math

import mpmath
from mpmath import mp, mpf

import riccati_oracle as ro
from shown_twelve import shown

NORMAL = mpf(2.2250738585072014e-308)
LARGEST = mpf(1.7976931348623157e308)


class OracleFailure(Exception):
    pass


def span_digits(values):
    nz = [abs(mpf(v)) for v in values if v != 0]
    if not nz:
        return 0
    return int(mpmath.log10(max(nz) / min(nz))) + 1


def flat(M):
    return [x for r in M for x in (r if isinstance(r, list) else [r])]


def settle(A, B, Q, R, discrete, dps):
    with mp.workdps(dps):
        Am, Bm, Qm, Rm = ro.matrix(A), ro.column(B), ro.matrix(Q), mpf(R)
        n = Am.rows
        try:
            try:
                invertible = abs(mpmath.det(Am)) > mpf(10) ** (-dps // 2) * mpmath.mnorm(Am, 1) ** n
            except (ZeroDivisionError, TypeError):
                invertible = False
            if discrete and invertible:
                P = ro.subspace_solution(Am, Bm, Qm, Rm, True)
            elif discrete:
                P = ro.doubling(Am, Bm, Qm, Rm, mpf(10) ** (-dps // 3), 12 * dps)
            else:
                P = ro.subspace_solution(Am, Bm, Qm, Rm, False)
        except (AssertionError, ZeroDivisionError, TypeError) as e:
            raise OracleFailure(f"start: {e}")
        prev_change = None
        for step in range(80):
            Pn = ro.kleinman_step(Am, Bm, Qm, Rm, P, discrete)
            big = max(abs(Pn[i, j]) for i in range(n) for j in range(n))
            floor = big * mpf(10) ** (-(dps - 15))
            change = max(abs(Pn[i, j] - P[i, j]) / max(abs(Pn[i, j]), floor) for i in range(n) for j in range(n))
            P = Pn
            if change < mpf(10) ** (-(dps // 2)):
                # one more step to bring the error to the precision
                P = ro.kleinman_step(Am, Bm, Qm, Rm, P, discrete)
                break
        else:
            raise OracleFailure(f"no settle {mpmath.nstr(change, 5)}")
        K = ro.gain_of(Am, Bm, Rm, P, discrete)
        Acl = Am - Bm * K
        eig = mpmath.eig(Acl)[0]
        if discrete:
            if not all(abs(e) < 1 for e in eig):
                raise OracleFailure("closed loop not stable")
        elif not all(mpmath.re(e) < 0 for e in eig):
            raise OracleFailure("closed loop not stable")
        update = (P * Bm) / (Rm + (Bm.T * P * Bm)[0])
        Pl = [[P[i, j] for j in range(n)] for i in range(n)]
        return Pl, [K[0, j] for j in range(n)], [update[i] for i in range(n)], list(eig)


def solution(key, inputs):
    """P, the gain and the poles of the capability's answer, exact inputs read as doubles."""
    discrete = key in ("ctrl_dlqr", "ctrl_discrete_kalman_gain")
    A = [[float(v) for v in r] for r in inputs["A"]]
    if key in ("ctrl_lqr", "ctrl_dlqr"):
        B, Q, R = [float(v) for v in inputs["B"]], inputs["Q"], inputs["R"]
    elif key == "ctrl_kalman_bucy":
        A = [list(r) for r in zip(*A)]
        B, Q, R = [float(v) for v in inputs["C"]], inputs["W"], inputs["V"]
    else:
        A = [list(r) for r in zip(*A)]
        B, Q, R = [float(v) for v in inputs["C"]], inputs["Q"], inputs["R"]
    Q = [[float(v) for v in r] for r in Q]
    R = float(R)
    span = span_digits(flat(A) + B + flat(Q) + [R])
    dps = 60 + 2 * span
    try:
        P, K, update, poles = settle(A, B, Q, R, discrete, dps)
    except (OracleFailure, ZeroDivisionError, TypeError):
        dps = 60 + 4 * span
        try:
            P, K, update, poles = settle(A, B, Q, R, discrete, dps)
        except (ZeroDivisionError, TypeError) as e:
            raise OracleFailure(repr(e))
    # Checked again at a higher precision: the answer must agree to far beyond 12 digits.
    try:
        P2, K2, update2, poles2 = settle(A, B, Q, R, discrete, dps + 40)
    except (ZeroDivisionError, TypeError) as e:
        raise OracleFailure(repr(e))
    gain = K if key in ("ctrl_lqr", "ctrl_dlqr") else update if key == "ctrl_discrete_kalman_gain" else K
    gain2 = K2 if key in ("ctrl_lqr", "ctrl_dlqr") else update2 if key == "ctrl_discrete_kalman_gain" else K2
    return {"P": (P, P2), "gain": (gain, gain2), "poles": (poles, poles2), "dps": dps}


def tie_distance(x):
    """Relative distance of x from its 12-digit rounding boundary, in units of the 12th digit."""
    x = abs(x)
    digits = x / mpf(10) ** (mpmath.floor(mpmath.log10(x)) - 11)
    return abs(digits - mpmath.floor(digits) - mpf("0.5"))


class Out(Exception):
    pass


def expected_group(values, values2, dps):
    """The shown entries of one group, or raise Out; an entry None where the oracle cannot decide."""
    largest = max(abs(v) for v in values2) if values2 else 0
    out = []
    for v, v2 in zip(values, values2):
        settled = abs(v - v2) <= abs(v2) * mpf(10) ** -30
        if v2 == 0 or (not settled and abs(v2) <= largest * mpf(10) ** (-(dps // 2))):
            out.append("zero?")  # an exact 0 as far as the oracle tells
            continue
        if not settled:
            out.append(None)
            continue
        if abs(v2) < NORMAL:
            raise Out()  # no zero, too small to show
        if tie_distance(v2) < mpf(10) ** (-(dps // 4)):
            out.append(None)
            continue
        s = shown(v2)
        if math.isinf(s) or abs(mpf(s)) > LARGEST:
            raise Out()
        out.append(s)
    return out


def expected_poles(poles, poles2, dps):
    """Each pole as (re, im) shown, a part 'zero?' where the oracle finds noise about 0."""
    order = lambda p: (float(mpmath.re(p)), float(mpmath.im(p)))
    poles, poles2 = sorted(poles, key=order), sorted(poles2, key=order)
    largest = max(abs(p) for p in poles2)
    out = []
    for p, p2 in zip(poles, poles2):
        modulus = abs(p2)
        parts = []
        for x, x2 in ((mpmath.re(p), mpmath.re(p2)), (mpmath.im(p), mpmath.im(p2))):
            settled = abs(x - x2) <= abs(x2) * mpf(10) ** -30
            if x2 == 0 or (not settled and abs(x2) <= largest * mpf(10) ** (-(dps // 2))):
                parts.append("zero?")
            elif not settled:
                parts.append(None)
            elif abs(x2) <= mpf("1e-12") * modulus:
                parts.append(0.0)
            elif abs(x2) < NORMAL:
                if modulus < NORMAL and modulus > mpf("1e-11") * largest:
                    raise Out()
                parts.append(0.0)
            elif abs(x2) > LARGEST:
                raise Out()
            elif tie_distance(x2) < mpf(10) ** (-(dps // 4)):
                parts.append(None)
            else:
                parts.append(shown(x2))
        out.append(tuple(parts))
    return out


def expected_answer(key, inputs):
    """{'P': rows, 'gain': list, 'poles': [(re, im)] } or 'out'."""
    sol = solution(key, inputs)
    dps = sol["dps"]
    P, P2 = sol["P"]
    n = len(P)
    try:
        Pe = expected_group(flat(P), flat(P2), dps)
        ge = expected_group(*sol["gain"], dps)
        poles = None
        if key != "ctrl_discrete_kalman_gain":
            poles = expected_poles(*sol["poles"], dps)
    except Out:
        return "out", sol
    return {"P": [Pe[i * n:(i + 1) * n] for i in range(n)], "gain": ge, "poles": poles}, sol
