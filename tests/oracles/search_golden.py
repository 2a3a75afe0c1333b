#!/usr/bin/env python3
"""Expected search results over tests/search/fixture_pack.json, from a second, independent
reading of the ranking rules (ASCII texts only; single precision emulated through struct).

usage: python3 tests/oracles/search_golden.py   (prints one line per query: key score ...)
"""
import json
import math
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
STOP = set("""a an the of in on at to for and or is are was were be been by with from as that this
these those it its what which who whom find compute calculate determine given give using use how
does do if when where there then than into per has have had will would can could should must we
you your our i me my they their he she his her them so such each any all some about after before
over under between through during out up down off not no only also very just please evaluate
obtain get whats what's let suppose assume consider value result answer""".split())
assert len(STOP) == 110


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def words_of(text):
    """Word tokens of an ASCII text: bracket groups and numbers are skipped whole."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "[":
            depth, j = 0, i
            while j < n:
                depth += {"[": 1, "]": -1}.get(text[j], 0)
                if depth == 0:
                    break
                j += 1
            i = j + 1 if j < n else i + 1
        elif c.isdigit() or (c in "+-." and i + 1 < n and text[i + 1].isdigit()
                             and (c == "." or i == 0 or text[i - 1] in " ([{,=:;<>")):
            m = re.match(r"[+-]?\d*(\.\d+)?([eE][+-]?\d+(?![A-Za-z]))?", text[i:])
            i += max(len(m.group(0)), 1)
        elif c.isalpha() or c == "_":
            m = re.match(r"[A-Za-z_](?:[A-Za-z0-9_]|[-'](?=[A-Za-z]))*", text[i:])
            out.append(m.group(0).lower())
            i += len(m.group(0))
        else:
            i += 1
    return out


def normal(w):
    if w == "times" or len(w) <= 3:
        return w
    if len(w) >= 5 and w.endswith("ies"):
        return w[:-3] + "y"
    if w.endswith("s") and not w.endswith(("ss", "us", "is")):
        return w[:-1]
    return w


def content(text):
    out = []
    for w in words_of(text):
        w = w.replace("'", "")
        if w not in STOP and normal(w) not in STOP:
            out.append(normal(w))
        if "-" in w:
            out += [normal(p) for p in w.split("-") if p and p not in STOP]
    return out


def build(pack):
    entries = []
    for p in pack["procedures"]:
        sp = lambda t: t.replace("_", " ")
        meanings = [i["meaning"] for i in p["inputs"]] + [o["meaning"] for o in p["outputs"]]
        sources = [(4.0, [p["name"]]), (3.5, [sp(p["key"])]), (3.0, p["keywords"]), (2.0, [sp(p["topic"])]),
                   (1.5, meanings), (1.0, p["templates"] + p["questions"]), (0.7, [p["method"]])]
        groups = [(w, {x for t in texts for x in content(t)}) for w, texts in sources]
        entries.append(dict(key=p["key"], name=p["name"], groups=groups, keywords=p["keywords"],
                            sentences=p["templates"] + p["questions"] + [p["method"]], summary=p["method"]))
    df = {}
    for e in entries:
        for w in set().union(*[g for _, g in e["groups"]]):
            df[w] = df.get(w, 0) + 1
    n = max(len(entries), 1)
    weights = {w: f32(math.log(f32(f32(n / d) + 1.0))) for w, d in df.items()}
    for e in entries:
        e["name_words"] = sorted(set(content(e["name"])))
        r = 0.0
        for w in e["name_words"]:
            r = f32(r + weights.get(w, 0.0))
        e["name_weight"] = r
    return entries, sorted(weights), weights


def lev(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i] + [0] * len(b)
        for j, cb in enumerate(b, 1):
            cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb))
        prev = cur
    return prev[-1]


def fuzzy(vocab, w, typing):
    n, pw, lim, out = len(w), f32(0.85 if typing else 0.7), 1 if len(w) < 7 else 2, []
    for v in vocab:
        if v == w:
            out.append((v, 1.0))
        elif n >= 2 and v.startswith(w) and (n >= 3 or typing):
            out.append((v, pw))
        elif n >= 4 and abs(len(w[:40]) - len(v[:40])) <= lim:
            d = lev(w[:40], v[:40])
            if d <= lim:
                out.append((v, f32(0.65) if d <= 1 else 0.5))
    return sorted(out, key=lambda m: (-m[1], m[0].encode()))[:40]


def search(pack, query, limit=60):
    entries, vocab, weights = build(pack)
    q = query[:200]
    typing = not (q and q[-1].isspace())
    ws = [w.replace("'", "") for w in words_of(q)][:12]
    lists = []
    for i, w in enumerate(ws):
        t = typing and i == len(ws) - 1
        if w in STOP and not t:
            continue
        lists.append(fuzzy(vocab, normal(w), t))
        for piece in re.split("[-_]", w) if re.search("[-_]", w) else []:
            if len(piece) >= 2:
                lists.append(fuzzy(vocab, normal(piece), False))
    cands = []
    for e in entries:
        base = 0.0
        for lst in lists:
            best = 0.0
            for text, mw in lst:
                for gw, g in e["groups"]:
                    if text in g:
                        best = max(best, f32(f32(f32(gw) * mw) * weights.get(text, 0.0)))
            base = f32(base + best)
        if base > 0:
            cands.append([e, base])
    exact = {t for lst in lists for t, mw in lst if mw >= 1.0}
    best_w = {}
    for lst in lists:
        for t, mw in lst:
            best_w[t] = max(best_w.get(t, 0.0), mw)
    lq = q.strip().lower()
    for c in cands:
        e = c[0]
        if e["name_weight"] > 0:
            s = 0.0
            for w in e["name_words"]:
                if w in exact:
                    s = f32(s + weights[w])
            c[1] = f32(f32(f32(s * 4.0) / e["name_weight"]) + c[1])
    for c in cands:
        e = c[0]
        if e["name_words"]:
            s = 0.0
            for w in e["name_words"]:
                s = f32(s + best_w.get(w, 0.0))
            c[1] = f32(f32(f32(s * 3.0) / len(e["name_words"])) + c[1])
        key = e["key"].lower()
        typed = lq.replace(" ", "_") in (key, key.partition("_")[2] if "_" in key else key)
        if lq and (typed or typed_whole(lq) in [typed_whole(k) for k in e["keywords"]]):
            c[1] = f32(c[1] + 10.0)
        elif len(lq) >= 3 and lq in e["name"].lower():
            c[1] = f32(c[1] + 3.0)
    cands.sort(key=lambda c: (-c[1], c[0]["key"].encode()))
    return [(c[0]["key"], round_half_away(c[1])) for c in cands[:limit]]


def typed_whole(text):
    """A keyword or query as typed whole: lower case, "-" as a blank, runs of blanks as one."""
    return " ".join(w for w in text.lower().replace("-", " ").split(" ") if w)


def round_half_away(x):
    return math.copysign(math.floor(abs(x) * 1000.0 + 0.5), x) / 1000.0


QUERIES = ["lqr", "lqr ", "lq", "LQR gain", "riccati", "ricatti", "routh", "routh ", "rout", "rout ", "stabilty ", "the routh", "stability tes",
           "routh-hurwitz", "closed-loop", "the ", "the", "", "   ", "3 + 4", "ctrl lqr", "ctrl_lqr",
           "discrete lqr", "gain stability", "kleinman", "Routh-Hurwitz stability test"]

if __name__ == "__main__":
    with open(os.path.join(HERE, "..", "search", "fixture_pack.json")) as f:
        pack = json.load(f)
    for query in QUERIES:
        print(json.dumps(query), " ".join(f"{k} {s:.3f}" for k, s in search(pack, query)))
