#!/usr/bin/env python3
"""Requests at the ends of the float range for all 97 capabilities, with what each must answer,
computed with mpmath from the inputs as the doubles they read as.

Regenerate (mpmath needed; the file is committed and CI never runs Python):

    python3 tests/oracles/range_ends_golden.py > tests/golden/control_range_ends.txt

Each capability's worked example (its structured example in data/capabilities) is taken to the
ends of the range: every number input in turn set to 1e-300, 5e-324, 1e-320, 2.2e-308,
2.2250738585072014e-308 (the least normal double), 2.3e-308, 1e-200, 1e-162, 3e-162, 1e300, 1.7e308,
1e200 and 1e154 (with the example's sign), every coefficient list and matrix in turn scaled by
1e-320, 1e-307 ... 1e307, all of them scaled together, and, from a
fixed seed, every input scaled at once by its own random power of ten across the range. A
transfer function given by num and den alone is also scaled whole by 2^-1000, 2^-600, 2^600 and
2^1000: exactly, so G, and every output taken from G, is the worked example's.

Where the capability has a closed form below, the row holds what the one range rule makes of
the exact values: "ok" with the outputs when every number is exactly zero or its twelve shown
digits are a normal double, "out" when a nonzero value lies below the normal doubles (whatever it
stands beside: only an exact zero is shown 0.0), or beyond the largest double, by more than its
twelfth digit. An "ok" row is written only when a relative move of 1e-15 in any one
input moves no output by more than 1e-12 of itself and no output lies within 1e-4 of its
twelfth digit's rounding tie: its twelve digits are then fixed by the inputs. Every other row is
"any": the test then checks only what every answer must be (numbers within the normal doubles,
or a refusal that is not a bare "math domain error", within a second of processor time).

An input that is itself nonzero and below the normal doubles (5e-324, 1e-320, 2.2e-308, a list
scaled by 1e-320) is refused by name, whatever the capability: a subnormal double keeps fewer
significant bits than an answer shows digits. Its row is "below" with the refusal of the first such
number in the request's order, named by its input and written as the request writes it. Its twin
at the least normal double (2.2250738585072014e-308, a list scaled by 1e-307) is decided like any
other row.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the exact values, to 17 digits)
    <key>  <inputs as JSON>  out
    <key>  <inputs as JSON>  any
    <key>  <inputs as JSON>  like <the worked example's inputs as JSON>
    <key>  <inputs as JSON>  below <input>: <number as written>
"""

import glob
import json
import os
import random
import re

import mpmath
from mpmath import mp, mpf

import bode_point_golden
import shown_twelve

# Enough digits for the cancellations of the closed forms at the ends of the range (1 - s for
# s = 1e-300, a + sqrt(a^2 + 1) for a = -1e616) without a form of its own for each.
mp.dps = 700
SEED = 6431
RANDOM_ROWS = 8

TINY = sorted([1e-300, 5e-324, 1e-320, 2.2e-308, 2.2250738585072014e-308, 2.3e-308, 1e-200, 1e-162, 3e-162])
HUGE = [1e300, 1.7e308, 1e200, 1e154]
SCALES = [1e-300, 1e-180, 1e-160, 1e-320, 1e-307, 1e300, 1e180, 1e160, 1e307]
WHOLE_NUMBERS = ("n", "k")  # counts, never scaled

WHOLE_SCALES = [2.0 ** -1000, 2.0 ** -600, 2.0 ** 600, 2.0 ** 1000]
TRANSFER_FUNCTION = {"num", "den"}

NORMAL = mpf(2) ** -1022
LARGEST = (2 - mpf(2) ** -52) * mpf(2) ** 1023
SHAKE = mpf(10) ** -15
STEADY = mpf(10) ** -12


class OutOfRange(Exception):
    """A nonzero value with no normal double of its own."""


def shown(value):
    """The value as the range rule shows it: itself, if it is zero or its twelve digits, the number
    an answer shows, are a normal double (a value a hair inside 2^-1022 or past the largest double,
    as the least normal inputs give, shows its own twelve digits)."""
    size = abs(value)
    if size == 0:
        return value
    if NORMAL / 2 <= size <= 2 * LARGEST and NORMAL <= abs(shown_twelve.shown(size)) <= LARGEST:
        return value
    raise OutOfRange()


def shown_list(values):
    return [shown(v) for v in values]


def degrees(x):
    return x * 180 / mp.pi


# ---- Closed forms, on the exact inputs. Each returns its outputs in the capability's order.

def lead_max_phase(z, p):
    if not 0 < z < p:
        return None
    w = mpmath.sqrt(z * p)
    return {"phi_max_deg": degrees(mpmath.atan((p - z) / (2 * w))), "w_max": w, "alpha": z / p,
            "magnitude_db": 10 * mpmath.log10(z / p)}


def lead_design(phi_max_deg, w_m):
    if not (0 < phi_max_deg < 90 and w_m > 0):
        return None
    s = mpmath.sin(phi_max_deg * mp.pi / 180)
    alpha = (1 - s) / (1 + s)
    T = 1 / (w_m * mpmath.sqrt(alpha))
    return {"alpha": alpha, "T": T, "zero": 1 / T, "pole": 1 / (alpha * T), "gain_db": -10 * mpmath.log10(alpha)}


def lag_design(beta, w_c, ratio=10):
    if not (beta > 1 and w_c > 0 and ratio >= 2):
        return None
    zero = w_c / ratio
    pole = zero / beta
    c = mpmath.mpc(zero, w_c) / mpmath.mpc(pole, w_c)
    return {"zero": zero, "pole": pole, "dc_gain": beta, "phase_deg": degrees(mpmath.arg(c)),
            "magnitude_db": 20 * mpmath.log10(abs(c))}


def resonant_peak(zeta, wn):
    if not (0 < zeta < 1 / mpmath.sqrt(2) and wn > 0):
        return None
    return {"Mr": 1 / (2 * zeta * mpmath.sqrt(1 - zeta * zeta)),
            "Mr_db": -20 * mpmath.log10(2 * zeta * mpmath.sqrt(1 - zeta * zeta)),
            "wr": wn * mpmath.sqrt(1 - 2 * zeta * zeta)}


def first_order_freq(K, tau, w):
    if not (K > 0 and tau > 0 and w >= 0):
        return None
    magnitude = K / mpmath.sqrt(1 + (w * tau) ** 2)
    return {"magnitude": magnitude, "magnitude_db": 20 * mpmath.log10(magnitude),
            "phase_deg": -degrees(mpmath.atan(w * tau))}


def second_order_freq(zeta, wn, w):
    if not (zeta >= 0 and wn > 0 and w > 0) or (zeta == 0 and w == wn):
        return None
    den = mpmath.mpc(wn * wn - w * w, 2 * zeta * wn * w)
    magnitude = wn * wn / abs(den)
    # The phase of wn^2 / den lies in [-180, 0]: minus the angle of den, which is in [0, 180].
    return {"magnitude": magnitude, "magnitude_db": 20 * mpmath.log10(magnitude),
            "phase_deg": -degrees(mpmath.atan2(den.imag, den.real))}


def bandwidth_second(zeta, wn):
    if not (zeta > 0 and wn > 0):
        return None
    a = 1 - 2 * zeta * zeta
    if a >= 0:
        return {"wb": wn * mpmath.sqrt(a + mpmath.sqrt(a * a + 1))}
    return {"wb": wn / mpmath.sqrt(mpmath.sqrt(a * a + 1) - a)}  # the same, free of its cancellation


def s_to_z_pole(s_re, s_im, T):
    if not (s_im >= 0 and T > 0 and s_im * T < mp.pi):
        return None
    m = mpmath.exp(s_re * T)
    theta = s_im * T
    return {"z_re": shown(m * mpmath.cos(theta)), "z_im": shown(m * mpmath.sin(theta)), "z_mag": m,
            "z_angle": theta}


def zoh_first_order(K, tau, T):
    if not (tau > 0 and T > 0):
        return None
    a = mpmath.exp(-T / tau)
    return {"b": K * -mpmath.expm1(-T / tau), "a": a}


def first_order_step(K, tau, t, A=1):
    if not (tau > 0 and t >= 0):
        return None
    fraction = -mpmath.expm1(-t / tau)
    return {"y": A * K * fraction, "fraction": fraction, "y_final": A * K}


def fopdt_step(K, tau, theta, t, A=1):
    if not (tau > 0 and theta >= 0 and t >= 0):
        return None
    return {"y": A * K * -mpmath.expm1(-(t - theta) / tau) if t > theta else mpf(0)}


def peak_time(zeta, wn):
    if not (0 <= zeta < 1 and wn > 0):
        return None
    wd = wn * mpmath.sqrt(1 - zeta * zeta)
    return {"Tp": mp.pi / wd, "wd": wd}


def percent_overshoot(zeta):
    if not 0 <= zeta < 1:
        return None
    Mp = mpmath.exp(-zeta * mp.pi / mpmath.sqrt(1 - zeta * zeta))
    return {"PO": 100 * Mp, "Mp": Mp, "pole_angle_deg": degrees(mpmath.acos(zeta))}


def second_order_from_poles(sigma, wd):
    if not (sigma > 0 and wd > 0):
        return None
    wn = mpmath.hypot(sigma, wd)
    return {"wn": wn, "zeta": sigma / wn, "Tp": mp.pi / wd, "Ts": 4 / sigma,
            "PO": 100 * mpmath.exp(-sigma * mp.pi / wd)}


def step_remaining(zeta, wn, t):
    """1 - u(t) of wn^2 / (s^2 + 2 zeta wn s + wn^2)."""
    tau = wn * t
    if zeta < 1:
        root = mpmath.sqrt(1 - zeta * zeta)
        return mpmath.exp(-zeta * tau) * (mpmath.cos(root * tau) + zeta / root * mpmath.sin(root * tau))
    if zeta == 1:
        return mpmath.exp(-tau) * (1 + tau)
    s = mpmath.sqrt(zeta * zeta - 1)
    p1, p2 = tau / (zeta + s), tau * (zeta + s)
    return (p2 * mpmath.exp(-p1) - p1 * mpmath.exp(-p2)) / (p2 - p1)


def second_order_numbers(wn, zeta):
    """wn, zeta and the damped frequency (0 from critical damping on)."""
    return wn, zeta, wn * mpmath.sqrt(1 - zeta * zeta) if zeta < 1 else mpf(0)


def mass_spring_damper(m, c, k):
    if not (m > 0 and c >= 0 and k > 0):
        return None
    wn, zeta, wd = second_order_numbers(mpmath.sqrt(k / m), c / (2 * mpmath.sqrt(k * m)))
    return {"wn": wn, "zeta": zeta, "wd": wd, "dc_gain": 1 / k}


def second_order_params(den, K=None):
    a2, a1, a0 = den
    if a2 == 0 or not (a0 / a2 > 0 and a1 / a2 >= 0):
        return None
    wn, zeta, wd = second_order_numbers(mpmath.sqrt(a0 / a2), a1 / a2 / (2 * mpmath.sqrt(a0 / a2)))
    return {"wn": wn, "zeta": zeta, "sigma": zeta * wn, "wd": wd, "dc_gain": mpf(1) if K is None else K / a0}


def specs_to_poles(OS, Ts):
    if not (0 < OS < 1 and Ts > 0):
        return None
    log_os = mpmath.log(OS)
    zeta = -log_os / mpmath.sqrt(mp.pi ** 2 + log_os ** 2)
    sigma = 4 / Ts
    wn = sigma / zeta
    return {"zeta": zeta, "wn": wn, "sigma": sigma, "wd": wn * mpmath.sqrt(1 - zeta * zeta),
            "char_poly": shown_list([mpf(1), 2 * sigma, wn * wn])}


def settling_time(zeta, wn):
    if not (0 < zeta < 1 and wn > 0):
        return None
    rate = zeta * wn
    return {"Ts": 4 / rate, "Ts_envelope": -mpmath.log(mpf(0.02) * mpmath.sqrt(1 - zeta * zeta)) / rate,
            "time_constant": 1 / rate}


def second_order_step(zeta, wn, t, K=1):
    if not (zeta >= 0 and wn > 0 and t >= 0 and K != 0):
        return None
    # The phase wn t may be far beyond the double range, where the cosine needs its digits, and
    # far below 1, where 1 - remaining cancels about twice its decimal exponent.
    with mp.extradps(2 * int(abs(mpmath.log10(wn * t))) if t > 0 else 0):
        remaining = step_remaining(zeta, wn, t) if t > 0 else mpf(1)
        return {"y": K * (1 - remaining), "error": shown(K * remaining)}


def closed_loop_first_order_p(K, tau, Kp):
    loop = 1 + K * Kp
    if not (tau > 0 and loop > 0):
        return None
    return {"dc_gain_cl": K * Kp / loop, "tau_cl": tau / loop, "ess": 1 / loop, "pole": -loop / tau}


def pid_standard_to_parallel(Kp, Ti, Td):
    if not (Ti > 0 and Td >= 0):
        return None
    return {"Ki": Kp / Ti, "Kd": Kp * Td}


def pid_parallel_to_standard(Kp, Ki, Kd):
    if not (Kp != 0 and Ki != 0):
        return None
    return {"Ti": Kp / Ki, "Td": Kd / Kp}


def zn_ultimate(Ku, Pu, controller):
    if not (Ku > 0 and Pu > 0 and controller == "PID"):
        return None
    Kp, Ti, Td = mpf(3) / 5 * Ku, Pu / 2, Pu / 8
    return {"Kp": Kp, "Ti": Ti, "Td": Td, "Ki": Kp / Ti, "Kd": Kp * Td}


def kalman_scalar_steady(a, c, q, r):
    if not (c != 0 and q > 0 and r > 0):
        return None
    # The positive root of c^2 P^2 + b P - q r, in the form that does not cancel for b > 0.
    b = r * (1 - a * a) - q * c * c
    root = mpmath.sqrt(b * b + 4 * c * c * q * r)
    P = 2 * q * r / (b + root) if b > 0 else (root - b) / (2 * c * c)
    return {"P_prior": P, "gain": P * c / (c * c * P + r), "P_post": r * P / (c * c * P + r)}


def discrete_pid(Kp, Ki, Kd, T):
    if not T > 0:
        return None
    return {"q0": Kp + Ki * T + Kd / T, "q1": -Kp - 2 * Kd / T, "q2": Kd / T}


def fopdt_smith(t28, t63, dy, du):
    if not (0 < t28 < t63 and dy != 0 and du != 0):
        return None
    tau = mpf(3) / 2 * (t63 - t28)
    if t63 - tau < 0:
        return None
    return {"K": dy / du, "tau": tau, "theta": t63 - tau}


def damping_from_overshoot(OS):
    if not 0 < OS < 1:
        return None
    log_os = mpmath.log(OS)
    return {"zeta": -log_os / mpmath.sqrt(mp.pi ** 2 + log_os ** 2),
            "pole_angle_deg": degrees(mpmath.atan2(mp.pi, -log_os))}


def first_order_specs(K, tau):
    if not tau > 0:
        return None
    return {"time_constant": tau, "rise_time": tau * mpmath.log(9), "settling_time_2": tau * mpmath.log(50),
            "settling_time_5": tau * mpmath.log(20), "bandwidth": 1 / tau, "dc_gain": K}


def log_decrement(x1, xn, n):
    if not (x1 > 0 and 0 < xn < x1 and n >= 1):
        return None
    delta = mpmath.log(x1 / xn) / n
    return {"delta": delta, "zeta": delta / mpmath.sqrt(4 * mp.pi ** 2 + delta ** 2)}


def kalman_scalar_step(x, P, a, q, r, z):
    if not (P >= 0 and q >= 0 and r > 0):
        return None
    P_pred = a * a * P + q
    if P_pred == 0:
        return None
    gain = P_pred / (P_pred + r)
    return {"x_pred": a * x, "P_pred": P_pred, "gain": gain, "x_post": (r * a * x + P_pred * z) / (P_pred + r),
            "P_post": r * P_pred / (P_pred + r)}


def scalar_lqr(a, b, q, r):
    if not (b != 0 and q > 0 and r > 0):
        return None
    P = r * (a + mpmath.sqrt(a * a + b * b * q / r)) / (b * b)
    K = b * P / r
    return {"P": P, "K": K, "pole": a - b * K}


def series_connection(num1, den1, num2, den2):
    def product(p, q):
        out = [mpf(0)] * (len(p) + len(q) - 1)
        for i, x in enumerate(p):
            for j, y in enumerate(q):
                out[i + j] += x * y
        return out

    if not (any(num1) and any(num2) and any(den1) and any(den2)):
        return None
    if num1[0] == 0 or num2[0] == 0 or den1[0] == 0 or den2[0] == 0:
        return None  # leading zeros are trimmed first: keep to lists without them
    return {"num": shown_list(product(num1, num2)), "den": shown_list(product(den1, den2))}


def locus_asymptotes(num, den):
    if num[0] == 0 or den[0] == 0 or len(num) >= len(den):
        return None
    q = len(den) - len(num)
    zero_sum = -num[1] / num[0] if len(num) > 1 else mpf(0)
    return {"n_asymptotes": q, "centroid": (-den[1] / den[0] - zero_sum) / q,
            "angles_deg": [mpf(2 * k + 1) * 180 / q for k in range(q)]}


def dc_gain(num, den, A=1):
    if den[-1] == 0 or den[0] == 0 or num[0] == 0:
        return None
    gain = num[-1] / den[-1]
    return {"dc_gain": gain, "final_value": A * gain}


def bode_point(num, den, w):
    if not (w > 0 and len(num) <= len(den) and num[0] != 0 and den[0] != 0):
        return None
    outcome, outputs = bode_point_golden.response([float(c) for c in num], [float(c) for c in den], float(w))
    return outputs if outcome == "ok" else None


def tf_evaluate(num, den, s_re, s_im):
    s = mpmath.mpc(s_re, s_im)
    n = mpmath.polyval(num, s)
    d = mpmath.polyval(den, s)
    # The capability's pole test: |D| against 1e-12 of its Horner terms, floored at 1e-300 where
    # their sum is a normal double (below them the floor would make every point a pole).
    scale = mpmath.polyval([abs(c) for c in den], abs(s))
    if abs(d) <= mpf("1e-12") * (max(scale, mpf("1e-300")) if NORMAL <= scale <= LARGEST else scale):
        return None
    g = n / d
    size = abs(g)
    return {"G_re": shown(g.real), "G_im": shown(g.imag), "magnitude": size,
            "angle_deg": degrees(mpmath.arg(g)) if g != 0 else mpf(0)}


ORACLES = {
    "ctrl_lead_max_phase": lead_max_phase,
    "ctrl_lead_design": lead_design,
    "ctrl_first_order_freq": first_order_freq,
    "ctrl_second_order_freq": second_order_freq,
    "ctrl_bandwidth_second": bandwidth_second,
    "ctrl_s_to_z_pole": s_to_z_pole,
    "ctrl_zoh_first_order": zoh_first_order,
    "ctrl_first_order_step": first_order_step,
    "ctrl_fopdt_step": fopdt_step,
    "ctrl_peak_time": peak_time,
    "ctrl_percent_overshoot": percent_overshoot,
    "ctrl_second_order_from_poles": second_order_from_poles,
    "ctrl_second_order_step": second_order_step,
    "ctrl_closed_loop_first_order_p": closed_loop_first_order_p,
    "ctrl_pid_standard_to_parallel": pid_standard_to_parallel,
    "ctrl_discrete_pid": discrete_pid,
    "ctrl_fopdt_smith": fopdt_smith,
    "ctrl_damping_from_overshoot": damping_from_overshoot,
    "ctrl_first_order_specs": first_order_specs,
    "ctrl_log_decrement": log_decrement,
    "ctrl_kalman_scalar_step": kalman_scalar_step,
    "ctrl_scalar_lqr": scalar_lqr,
    "ctrl_series_connection": series_connection,
    "ctrl_tf_evaluate": tf_evaluate,
    "ctrl_bode_point": bode_point,
    "ctrl_locus_asymptotes": locus_asymptotes,
    "ctrl_dc_gain": dc_gain,
    "ctrl_lag_design": lag_design,
    "ctrl_resonant_peak": resonant_peak,
    "ctrl_mass_spring_damper": mass_spring_damper,
    "ctrl_second_order_params": second_order_params,
    "ctrl_specs_to_poles": specs_to_poles,
    "ctrl_settling_time": settling_time,
    "ctrl_pid_parallel_to_standard": pid_parallel_to_standard,
    "ctrl_zn_ultimate": zn_ultimate,
    "ctrl_kalman_scalar_steady": kalman_scalar_steady,
}


# ---- The requests.

def examples():
    """Each capability's key and worked example, by key."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "capabilities")
    found = {}
    for path in sorted(glob.glob(os.path.join(root, "*", "*.json"))):
        with open(path, encoding="utf-8") as f:
            procedure = json.load(f)["procedure"]
        call = re.match(r"solve\('(\w+)',\s*(.*)\)$", procedure["structured_example"])
        found[call.group(1)] = eval("dict(" + call.group(2) + ")")  # the example is a literal call
    return found


def is_number(name, value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and name not in WHOLE_NUMBERS


def scaled(value, s):
    if isinstance(value, list):
        return [scaled(v, s) for v in value]
    return value * s


def variants(example, rng):
    yield example
    for name, value in example.items():
        if is_number(name, value):
            for x in TINY + HUGE:
                yield {**example, name: x if value >= 0 else -x}
        elif isinstance(value, list):
            for s in SCALES:
                yield {**example, name: scaled(value, s)}
    scalable = [n for n, v in example.items() if is_number(n, v) or isinstance(v, list)]
    for s in SCALES:
        yield {**example, **{n: scaled(example[n], s) for n in scalable}}
    for _ in range(RANDOM_ROWS):
        yield {**example, **{n: scaled(example[n], 10.0 ** rng.uniform(-320, 307)) for n in scalable}}


# ---- The expectation of one request.

def exact(value):
    if isinstance(value, list):
        return [exact(v) for v in value]
    if isinstance(value, str):
        return value
    return mpf(value)


def numbers(value):
    if isinstance(value, list):
        for v in value:
            yield from numbers(v)
    else:
        yield value


def relative(a, b):
    return abs(a - b) / abs(b) if b != 0 else abs(a)


def shaken(inputs, name, sign):
    def move(v):
        return [move(x) for x in v] if isinstance(v, list) else v * (1 + sign * SHAKE)

    return {**inputs, name: move(inputs[name])}


def steady(oracle, inputs, outputs):
    for name, value in inputs.items():
        if isinstance(value, str) or name in WHOLE_NUMBERS:
            continue
        for sign in (1, -1):
            try:
                again = oracle(**shaken(inputs, name, sign))
            except OutOfRange:
                return False
            if again is None:
                return False
            for key, v in outputs.items():
                for x, y in zip(numbers(again[key]), numbers(v)):
                    if relative(x, y) > STEADY:
                        return False
    return True


def near_tie(x):
    if x == 0:
        return False
    digits = abs(x) / mpf(10) ** (mpmath.floor(mpmath.log10(abs(x))) - 11)
    return abs(digits - mpmath.floor(digits) - mpf("0.5")) < mpf("1e-4")


def as_float(x):
    """x to 17 digits; its twelve shown digits where those 17 pass the largest double."""
    near = float(mpmath.nstr(x, 17, strip_zeros=False))
    return near if abs(near) != float("inf") else shown_twelve.shown(x)


def floats(value):
    return [floats(v) for v in value] if isinstance(value, list) else as_float(value)


def below_normal(inputs):
    """The refusal of the first nonzero input number below the normal doubles, if any."""
    for name, value in inputs.items():
        if isinstance(value, str):
            continue
        for x in numbers(value):
            if x != 0 and abs(mpf(x)) < NORMAL:
                return f"below {name}: {json.dumps(x)}"
    return None


def expectation(key, inputs):
    refusal = below_normal(inputs)
    if refusal:
        return refusal
    oracle = ORACLES.get(key)
    if oracle is None:
        return "any"
    args = {n: exact(v) for n, v in inputs.items()}
    try:
        outputs = oracle(**args)
    except OutOfRange:
        return "out"
    except (ZeroDivisionError, ValueError):
        return "any"
    if outputs is None or not steady(oracle, args, outputs):
        return "any"
    if any(near_tie(x) for v in outputs.values() for x in numbers(v)):
        return "any"
    try:
        for v in outputs.values():
            if not isinstance(v, list):
                shown(v)
    except OutOfRange:
        return "out"
    return "ok " + json.dumps({k: floats(v) for k, v in outputs.items()}, separators=(",", ":"))


def same_transfer_function(example):
    """The example with num and den scaled whole, where they are its only numbers, and whether
    every coefficient was scaled exactly (a subnormal one can lose bits)."""
    lists = {n for n, v in example.items() if not isinstance(v, str)}
    if not lists or not lists <= TRANSFER_FUNCTION:
        return
    for s in WHOLE_SCALES:
        inputs = {**example, **{n: scaled(example[n], s) for n in lists}}
        exactly = all(mpf(x) == mpf(v) * mpf(s)
                      for n in lists for x, v in zip(numbers(inputs[n]), numbers(example[n])))
        yield inputs, exactly


def main():
    rng = random.Random(SEED)
    print(f"# Written by tests/oracles/range_ends_golden.py (mpmath {mpmath.__version__}, {mp.dps} digits);"
          " do not edit by hand.")
    print("# key<TAB>inputs<TAB>ok outputs | out | any | like example")
    for key, example in sorted(examples().items()):
        seen = set()
        for inputs in variants(example, rng):
            text = json.dumps(inputs, separators=(",", ":"))
            if text in seen or "Infinity" in text:  # a scaled coefficient beyond the doubles
                continue
            seen.add(text)
            print(f"{key}\t{text}\t{expectation(key, inputs)}")
        example_text = json.dumps(example, separators=(",", ":"))
        for inputs, exactly in same_transfer_function(example):
            like = below_normal(inputs) or (f"like {example_text}" if exactly else "any")
            print(f"{key}\t{json.dumps(inputs, separators=(',', ':'))}\t{like}")


if __name__ == "__main__":
    main()
