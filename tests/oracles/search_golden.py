#!/usr/bin/env python3
"""Expected search results over tests/search/fixture_pack.json, from a second, independent
reading of the ranking rules (ASCII texts only; single precision emulated through struct).

usage: python3 tests/oracles/search_golden.py   (prints one line per query: key score ...)
       python3 tests/oracles/search_golden.py PACK TABLE   (the same for the queries of a table of
       tests/search over a pack file, e.g. build/data/engine_pack.json, to be set beside
       `ob-engine search --pack PACK '<query>' 60`)
"""
import sys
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
# Letters of any script, as the engine's words take them ("Padé" of a keyword is one word).
WORD = r"[^\W\d](?:\w|[-'](?=[^\W\d]))*"
MANNER = {"method", "methods", "technique", "techniques", "approach", "approaches"}
ORDINALS = {"1st": "first", "2nd": "second", "3rd": "third"}
GREEK = {"alpha", "sigma", "theta", "omega", "gamma", "delta", "lambda"}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def tokens_of(text):
    """(kind, text, space before) of an ASCII text; bracket groups count as one symbol."""
    out, i, n = [], 0, len(text)
    while i < n:
        c, space = text[i], i == 0 or text[i - 1].isspace()
        if c.isspace():
            i += 1
        elif c == "[":
            depth, j = 0, i
            while j < n:
                depth += {"[": 1, "]": -1}.get(text[j], 0)
                if depth == 0:
                    break
                j += 1
            out.append(("group" if j < n else "symbol", text[i:j + 1], space))
            i = j + 1 if j < n else i + 1
        elif c.isdigit() or (c in "+-." and i + 1 < n and text[i + 1].isdigit()
                             and (c == "." or i == 0 or text[i - 1] in " ([{,=:;<>")):
            m = re.match(r"[+-]?\d*(\.\d+)?([eE][+-]?\d+(?![A-Za-z]))?", text[i:])
            out.append(("number", m.group(0), space))
            i += max(len(m.group(0)), 1)
        elif c.isalpha() or c == "_":
            m = re.match(WORD, text[i:])
            out.append(("word", m.group(0), space))
            i += len(m.group(0))
        else:
            out.append(("symbol", c, space))
            i += 1
    return out


def words_of(text):
    return [t.lower() for kind, t, _ in tokens_of(text) if kind == "word"]


def normal(w):
    if w == "times" or len(w) <= 3:
        return w
    if len(w) >= 5 and w.endswith("ies"):
        w = w[:-3] + "y"
    elif w.endswith("s") and not w.endswith(("ss", "us", "is")):
        w = w[:-1]
    return w[:-7] + "ization" if w.endswith("isation") else w


def content(text):
    out = []
    for w in words_of(text):
        w = w.replace("'", "")
        if w not in STOP and normal(w) not in STOP:
            out.append(normal(w))
        if "-" in w:
            out += [normal(p) for p in w.split("-") if p and p not in STOP]
    return out


# Porter's stemmer, read from the published description.
def consonant(w, i):
    if w[i] in "aeiou":
        return False
    return w[i] != "y" or i == 0 or not consonant(w, i - 1)


def measure(stem):
    form = "".join("c" if consonant(stem, i) else "v" for i in range(len(stem)))
    return len(re.findall("v+c+", form))


def has_vowel(stem):
    return any(not consonant(stem, i) for i in range(len(stem)))


def cvc(w):
    return (len(w) >= 3 and consonant(w, len(w) - 1) and not consonant(w, len(w) - 2)
            and consonant(w, len(w) - 3) and w[-1] not in "wxy")


STEP2 = [("ational", "ate"), ("tional", "tion"), ("enci", "ence"), ("anci", "ance"), ("izer", "ize"),
         ("abli", "able"), ("alli", "al"), ("entli", "ent"), ("eli", "e"), ("ousli", "ous"),
         ("ization", "ize"), ("ation", "ate"), ("ator", "ate"), ("alism", "al"), ("iveness", "ive"),
         ("fulness", "ful"), ("ousness", "ous"), ("aliti", "al"), ("iviti", "ive"), ("biliti", "ble")]
STEP3 = [("icate", "ic"), ("ative", ""), ("alize", "al"), ("iciti", "ic"), ("ical", "ic"), ("ful", ""),
         ("ness", "")]
STEP4 = ["al", "ance", "ence", "er", "ic", "able", "ible", "ant", "ement", "ment", "ent", "ion", "ou",
         "ism", "ate", "iti", "ous", "ive", "ize"]


def derives(longer, shorter):
    return len(longer) > len(shorter) and longer.startswith(shorter) and longer[len(shorter):] in STEP4


BRITISH = ["isations", "isation", "isers", "iser", "ising", "ised", "ises", "ise"]


def american(w):
    """A British "-ise" ending, three letters or more after the start, written "-ize"."""
    for ending in BRITISH:
        if w.endswith(ending) and len(w) >= len(ending) + 3:
            return w[:len(w) - len(ending)] + "iz" + ending[2:]
    return w


def stem(w):
    if len(w) <= 2 or not re.fullmatch("[a-z]+", w):
        return w
    w = american(w)
    if w.endswith(("sses", "ies")):
        w = w[:-2]
    elif w.endswith("s") and not w.endswith("ss"):
        w = w[:-1]
    if w.endswith("eed"):
        if measure(w[:-3]) > 0:
            w = w[:-1]
    else:
        for ending in ("ed", "ing"):
            if w.endswith(ending) and has_vowel(w[:-len(ending)]):
                w = w[:-len(ending)]
                if w.endswith(("at", "bl", "iz")):
                    w += "e"
                elif len(w) >= 2 and w[-1] == w[-2] and consonant(w, len(w) - 1) and w[-1] not in "lsz":
                    w = w[:-1]
                elif measure(w) == 1 and cvc(w):
                    w += "e"
                break
    if w.endswith("y") and has_vowel(w[:-1]):
        w = w[:-1] + "i"
    for rules in (STEP2, STEP3):
        hits = [(s, r) for s, r in rules if w.endswith(s) and len(w) > len(s)]
        if hits:
            s, r = max(hits, key=lambda h: len(h[0]))
            if measure(w[:-len(s)]) > 0:
                w = w[:-len(s)] + r
    hits = [s for s in STEP4 if w.endswith(s) and len(w) > len(s)]
    if hits:
        s = max(hits, key=len)
        if measure(w[:-len(s)]) > 1 and (s != "ion" or w[-len(s) - 1] in "st"):
            w = w[:-len(s)]
    if w.endswith("e") and (measure(w[:-1]) > 1 or (measure(w[:-1]) == 1 and not cvc(w[:-1]))):
        w = w[:-1]
    if w.endswith("ll") and measure(w) > 1:
        w = w[:-1]
    return w


def word_units(w):
    if "-" in w or "_" in w:
        return [normal(p) for p in re.split("[-_]", w) if p and p not in STOP]
    return [normal(w)] if w not in STOP and normal(w) not in STOP else []


def units_of(text):
    return [u for w in words_of(text) for u in word_units(w.replace("'", ""))]


def phrases_of(units):
    return [a + " " + b for a, b in zip(units, units[1:]) if len(a) >= 2 and len(b) >= 2]


# The functions and constants a formula writes: a keyword written only with them and the inputs'
# symbols is a formula, no words of the capability.
FORMULA_FUNCTIONS_IN_ORDER = ["sqrt", "exp", "ln", "log", "log10", "sin", "cos", "tan", "asin", "acos", "atan", "pi", "e"]
FORMULA_FUNCTIONS = set(FORMULA_FUNCTIONS_IN_ORDER)


def written_in_words(text):
    return re.fullmatch(r"\s*(?:" + WORD + r"\s*)+", text) is not None


def compact(text):
    text = re.sub(r"\^[Tt](?![A-Za-z0-9_])|\^\{[Tt]\}", "'", text)  # a transpose is a prime
    text = text.replace("**", "^").replace("{", "(").replace("}", ")")  # a power, braces that group
    text = re.sub(r"[\s*]", "", text).lower().replace("exp(", "e^(")
    out, grouping = "", []
    for c in text:
        if c == "(":
            grouping.append(not out or not re.match(r"[a-z0-9_)]", out[-1]))
            if grouping[-1]:
                continue
        elif c == ")" and grouping:
            if grouping.pop():
                continue
        out += c
    return out


def quantity_words(meaning):
    """The words of the quantity a meaning names: no bracketed aside, nothing from its unit
    (" in ...") or a ",", ";" or ":" on, words of four letters or more, and no piece of a joined
    word, which names a place on both sides of a conversion."""
    bare = meaning
    while re.search(r"\([^()]*\)", bare):
        bare = re.sub(r"\([^()]*\)", "", bare)
    joined = {normal(p) for w in words_of(bare) if "-" in w for p in w.split("-")}
    said = re.split(r" in |[,;:]", bare)[0]
    return {w for w in content(said) if len(w) >= 4 and not re.search("[-_]", w) and w not in joined}


def symbol_forms(symbol):
    """A symbol as a query word reads it, without its underscores and without the unit it ends in."""
    w = normal(symbol.lower())
    return {w, w.replace("_", "")} | {w[:-len(u)] for u in ("_deg", "_db") if len(w) > len(u) and w.endswith(u)}


def weigh(entries, field):
    df = {}
    for e in entries:
        for w in set().union(*[g for _, g in e[field]]):
            df[w] = df.get(w, 0) + 1
    n = max(len(entries), 1)
    return {w: f32(math.log(f32(f32(n / d) + 1.0))) for w, d in df.items()}, df


def said_domain(text):
    """"discrete", "digital" or "sampled" say discrete time, "continuous" continuous time; both or
    neither say nothing."""
    found = set(re.findall(r"[a-z]+", text.lower()))
    discrete, continuous = bool(found & {"discrete", "digital", "sampled"}), "continuous" in found
    return None if discrete == continuous else ("discrete" if discrete else "continuous")


def page_domain(p):
    """The domain the name says, else (outside the discretizations, which go between the two) the
    keywords'."""
    said = said_domain(p["name"])
    if said or p["topic"].startswith("discretization"):
        return said
    return said_domain("\n".join(p["keywords"]))


def build(pack):
    entries = []
    sp = lambda t: t.replace("_", " ")
    for p in pack["procedures"]:
        meanings = [i["meaning"] for i in p["inputs"]] + [o["meaning"] for o in p["outputs"]]
        symbols = {normal(i["symbol"].lower()) for i in p["inputs"]} | {normal(f) for f in FORMULA_FUNCTIONS}
        worded_keywords = [k for k in p["keywords"] if any(w not in symbols for w in content(k))]
        functions = " ".join(f for k in p["keywords"] if k not in worded_keywords  # a formula's functions
                             for f in FORMULA_FUNCTIONS_IN_ORDER if re.search(r"(?<![a-z])" + f + r"(?![a-z])", k.lower()))
        worded_keywords = worded_keywords + [functions]
        sources = [(4.0, [p["name"]]), (3.5, [sp(p["key"])]), (3.0, worded_keywords), (2.0, [sp(p["topic"])]),
                   (1.5, meanings), (1.0, p["templates"] + p["questions"]), (0.7, [p["method"]])]
        rest = p["key"].partition("_")[2] if "_" in p["key"] else p["key"]
        entries.append(dict(key=p["key"], name=p["name"], keywords=p["keywords"], abbreviation=sp(rest),
                            takes=set().union(*[symbol_forms(i["symbol"]) for i in p["inputs"]]),
                            gives=set().union(*[symbol_forms(o["symbol"]) for o in p["outputs"]]),
                            takes_named=set().union(*[quantity_words(i["meaning"]) for i in p["inputs"]]),
                            gives_named=set().union(*[quantity_words(o["meaning"]) for o in p["outputs"]]),
                            formulas=[(compact(k), len(units_of(k.replace("[", " ").replace("]", " ")))) for k in p["keywords"]
                                      if not written_in_words(k)],
                            groups=[(w, {x for t in texts for x in content(t)}) for w, texts in sources],
                            phrases=[(w, {x for t in texts for x in phrases_of(units_of(t))}) for w, texts in sources],
                            named=[p["name"]] + p["keywords"],
                            domain=page_domain(p),
                            letters={x["symbol"] for x in p["inputs"] + p["outputs"]
                                     if len(x["symbol"]) == 1 and x["symbol"].isalpha()}))
    model_symbols = set().union(*[e["takes"] | e["gives"] for e in entries])
    for e in entries:  # names read once the symbols, by which "to" writes a direction, are known
        key = directed_units(model_symbols, e["abbreviation"], True)
        e["worded"] = ([key] if key else []) + [directed_units(model_symbols, k, False)
                                                for k in e["keywords"] if written_in_words(k)]
    for e in entries:  # a capability's own symbols are read by the symbol rule alone
        for field in ("takes_named", "gives_named"):
            e[field] -= e["takes"] | e["gives"]
    naming = {}
    for e in entries:
        for w in e["takes_named"] | e["gives_named"]:
            naming[w] = naming.get(w, 0) + 1
    common = {w for w, n in naming.items() if n > len(entries) // 16}
    weights, _ = weigh(entries, "groups")
    phrase_weights, phrase_df = weigh(entries, "phrases")
    for ph in phrase_weights:
        a, b = ph.split(" ")
        phrase_weights[ph] = max(0.0, f32(phrase_weights[ph] - max(weights.get(a, 0.0), weights.get(b, 0.0))))
    for e in entries:
        e["name_words"] = sorted(set(content(e["name"])))
        asked, sep, given = e["name"].partition(" from ")
        if not sep:  # "parallel gains to standard form" takes what stands before "to"
            given, sep, asked = e["name"].partition(" to ")
            before, after = words_of(given.replace("'", "")), words_of(asked.replace("'", ""))
            if sep and not (before and joins_two_names(model_symbols, before[-1], (after or [None])[0])):
                sep = ""
        e["asked"], e["given"] = (set(content(asked)), set(content(given))) if sep else (set(), set())
        r = 0.0
        for w in e["name_words"]:
            r = f32(r + weights.get(w, 0.0))
        e["name_weight"] = r
    stems = {}
    for v in sorted(weights):
        stems.setdefault(stem(v), []).append(v)
    initials = {}
    for e in entries:
        for t in e["named"]:
            u = units_of(t)
            for a, b in zip(u, u[1:]):
                if len(a) >= 2 and len(b) >= 2 and (a, b) not in initials.setdefault(a[0] + b[0], []):
                    initials[a[0] + b[0]].append((a, b))
    for k, spelt in initials.items():
        most = max(phrase_df.get(a + " " + b, 0) for a, b in spelt)
        initials[k] = [(a, b) for a, b in spelt if phrase_df.get(a + " " + b, 0) == most]
    elsewhere = {w for e in entries for i, (_, g) in enumerate(e["groups"]) if i != 1 for w in g}
    return dict(entries=entries, vocab=sorted(weights), weights=weights, phrase_vocab=sorted(phrase_weights),
                symbols=model_symbols, common=common,
                phrase_weights=phrase_weights, stems=stems, initials=initials,
                key_only={w for w in weights if w not in elsewhere})


def lev(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i] + [0] * len(b)
        for j, cb in enumerate(b, 1):
            cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb))
        prev = cur
    return prev[-1]


def limit(w):
    return 1 if len(w) < 7 else 2


def near(w, v):
    return len(w) >= 4 and abs(len(w[:40]) - len(v[:40])) <= limit(w) and lev(w[:40], v[:40]) <= limit(w)


def fuzzy(vocab, w, typing):
    n, pw, out = len(w), f32(0.85 if typing else 0.7), []
    for v in vocab:
        if v == w:
            out.append((v, 1.0))
        elif n >= 2 and v.startswith(w) and (n >= 3 or typing):
            out.append((v, pw))
        elif near(w, v):
            out.append((v, f32(0.65) if lev(w[:40], v[:40]) <= 1 else 0.5))
    return sorted(out, key=lambda m: (-m[1], m[0].encode()))[:40]


def finished(matches, typing):
    return matches[:1] if not typing and matches and matches[0][1] >= 1.0 else matches


def word_matches(ix, w, typing):
    found = dict(finished(fuzzy(ix["vocab"], w, typing), typing))
    own = stem(w)
    for st, vs in ix["stems"].items():
        if st == own or derives(st, own) or derives(own, st):
            for v in vs:
                found[v] = max(found.get(v, 0.0), f32(0.7))
    return sorted(found.items(), key=lambda m: (-m[1], m[0].encode()))[:40]


def tok_is(toks, j, kind, text=None):
    return 0 <= j < len(toks) and toks[j][0] == kind and (text is None or toks[j][1].lower() == text)


def complex_at(toks, i):
    """Numbers and signs from i on up to an imaginary unit ("-2 +- 3j")."""
    if not tok_is(toks, i, "number"):
        return False
    for kind, text, _ in toks[i + 1:]:
        if kind == "word":
            return text.lower() in ("j", "i")
        if kind not in ("number", "symbol"):
            return False
    return False


def with_value(toks, i):
    """A word written with its value: set equal to a number or a list, followed by a number (not an
    ordinal, the start of a formula or a time after which something is asked), after a percentage,
    before a bound and a number, or before "at" and a complex number."""
    operator = lambda j: 0 <= j < len(toks) and toks[j][0] == "symbol" and toks[j][1] in list("+-*/^='")
    if (tok_is(toks, i + 1, "symbol", "=") and (tok_is(toks, i + 2, "number") or tok_is(toks, i + 2, "group"))
            and not operator(i + 3)):
        return True
    if tok_is(toks, i + 1, "number"):
        nxt = i + 2
        later = lambda j: any(tok_is(toks, j, "word", w) for w in ("after", "later", "before"))
        if complex_at(toks, i + 1) or nxt == len(toks):
            return True
        if not (tok_is(toks, nxt, "word") and not toks[nxt][2] and toks[nxt][1].lower() in ("st", "nd", "rd", "th")
                or operator(nxt) or tok_is(toks, nxt, "symbol", "(")
                or later(nxt) or (tok_is(toks, nxt, "word") and later(nxt + 1))):
            return True
    if i > 1 and tok_is(toks, i - 2, "number") and (tok_is(toks, i - 1, "symbol", "%") or tok_is(toks, i - 1, "word", "percent")):
        return True
    if ((any(tok_is(toks, i + 1, "word", w) for w in ("to", "under", "below", "within")) or tok_is(toks, i + 1, "symbol", "<"))
            and tok_is(toks, i + 2, "number")):
        return True
    return tok_is(toks, i + 1, "word", "at") and complex_at(toks, i + 2)


ASKING = {"what", "which", "find", "want", "wants"}
GIVING = {"given", "have", "has", "gives", "know", "known"}


def arrow_at(toks, i):
    """An arrow "->" or "=>" not to a number or to infinity (a limit)."""
    if not (tok_is(toks, i, "symbol", "-") or tok_is(toks, i, "symbol", "=")) or not tok_is(toks, i + 1, "symbol", ">") \
            or toks[i + 1][2]:
        return False
    return not (tok_is(toks, i + 2, "number") or tok_is(toks, i + 2, "word", "inf") or tok_is(toks, i + 2, "word", "infinity"))


def formula_sides(toks, word_toks, sides):
    """A symbol set equal to a formula of other symbols ("Ki = Kp/Ti") is asked and the formula's
    symbols, up to a "," or ";", a stop word or the next symbol set equal to something, given."""
    operator = lambda j: 0 <= j < len(toks) and toks[j][0] == "symbol" and toks[j][1] in list("+-*/^='")
    w = 0
    while w < len(word_toks):
        t = word_toks[w]
        valued = (tok_is(toks, t + 2, "number") or tok_is(toks, t + 2, "group")) and not operator(t + 3)
        if not tok_is(toks, t + 1, "symbol", "=") or valued or (t > 0 and tok_is(toks, t - 1, "symbol", "(")):
            w += 1
            continue
        end = w + 1
        while end < len(word_toks):
            u = word_toks[end]
            if (any(tok_is(toks, j, "symbol", ",") or tok_is(toks, j, "symbol", ";") for j in range(t + 2, u))
                    or toks[u][1].lower() in STOP or tok_is(toks, u + 1, "symbol", "=")):
                break
            end += 1
        if end > w + 1:
            sides[w] = sides[w] or "asked"
            for v in range(w + 1, end):
                sides[v] = sides[v] or "given"
            w = end
        else:
            w += 1


def written_sides(toks, word_toks, direction):
    """The side of each query word: the direction's where it writes one, else the one the words
    that ask and give set (those before the first on the other side); a word written with its value
    given, the letter a function is written of none."""
    if any(direction):
        sides = list(direction)
    else:
        sides, current, first, valued_before = [None] * len(word_toks), None, 0, False
        def opened(w):
            word = toks[word_toks[w]][1].lower()
            if word in ASKING or (word in ("much", "many") and w > 0 and toks[word_toks[w - 1]][1].lower() == "how"):
                return "asked"
            return "given" if word in GIVING else None
        for w, t in enumerate(word_toks):
            start = word_toks[w - 1] + 1 if w else 0
            marked = opened(w) if w + 1 < len(word_toks) else None
            arrow = any(arrow_at(toks, j) or (valued_before and tok_is(toks, j, "symbol", ":")) for j in range(start, t))
            now = "asked" if arrow else marked
            if now:
                if current is None:
                    first = w
                current = now
            if marked is None:
                sides[w] = current
            valued_before = valued_before or with_value(toks, t)
        if current is not None:
            first_side = sides[first] or opened(first)
            for w in range(first):
                sides[w] = "asked" if first_side == "given" else "given"
        formula_sides(toks, word_toks, sides)
    for w, t in enumerate(word_toks):
        if with_value(toks, t):
            sides[w] = "given"
        if (t > 1 and tok_is(toks, t - 1, "symbol", "(") and not toks[t - 1][2] and toks[t - 2][0] == "word"
                and tok_is(toks, t + 1, "symbol", ")")):
            sides[w] = None
    return sides


def query_words(q):
    toks, out = tokens_of(q), []
    end = len(toks)  # the tokens read: up to the last of the twelve words
    operator = lambda j: 0 <= j < len(toks) and toks[j][0] == "symbol" and toks[j][1] in list("+-*/^='")
    equals = lambda j: 0 <= j < len(toks) and toks[j][1] == "="
    typed_function = bool({"function", "polynomial"} & set(typed_words(q)))
    for i, (kind, text, space) in enumerate(toks):
        if kind != "word" or len(out) == 12:
            continue
        w = text.lower()
        after_number = i > 0 and toks[i - 1][0] == "number" and not space
        added_to_number = i > 1 and toks[i - 2][0] == "number" and toks[i - 1][1] in ("+", "-")
        if (after_number or added_to_number) and w in ("j", "i"):  # an imaginary unit
            continue
        if (typed_function and w == "s" and not equals(i + 1) and not equals(i - 1)
                and (after_number or operator(i - 1) or operator(i + 1))):  # the variable of a typed formula
            continue
        if (text in ("k", "n") and i > 1 and toks[i - 1][1] == "(" and not toks[i - 1][2]
                and toks[i - 2][0] == "word" and len(toks[i - 2][1]) == 1
                and (tok_is(toks, i + 1, "symbol", ")") or (i + 3 < len(toks) and toks[i + 1][1] in ("+", "-")
                                                            and toks[i + 2][0] == "number" and toks[i + 3][1] == ")"))):
            continue  # the index of a sequence at a sample: "x(k+1)"
        if after_number:
            w = ORDINALS.get(toks[i - 1][1] + w, w)
        out.append([w.replace("'", ""), False, operator(i - 1) or operator(i + 1), i, with_value(toks, i)])
        if len(out) == 12:
            end = i + 1
    # only the last token read can be a word being typed: a symbol of a formula, or a word before one, is whole
    if out and not (q and q[-1].isspace()) and not out[-1][2] and out[-1][3] == end - 1:
        out[-1][1] = True
    return out


def joined_lists(ix, w, typing):
    whole = word_matches(ix, normal(w), typing)
    lists = []
    for piece in re.split("[-_]", w):
        if len(piece) < 2:
            continue
        found = dict(word_matches(ix, normal(piece), False))
        pw = ix["weights"].get(normal(piece), 0.0)
        for text, mw in whole:
            ww = ix["weights"].get(text, 0.0)
            found[text] = max(found.get(text, 0.0), f32(mw * (f32(pw / ww) if ww > pw else 1.0)))
        lists.append(sorted(found.items(), key=lambda m: (-m[1], m[0].encode()))[:40])
    return lists or [whole]


PURPOSE_VERBS = {"need", "needs", "needed", "want", "wants", "wanted", "able", "order", "used"}
PURPOSES = {"get", "put", "make", "keep", "reach", "achieve", "place", "meet", "hold", "stay", "avoid"}


def joins_two_names(symbols, before, after):
    """Whether "to" between these words writes a direction: not before the verb of a purpose ("to
    get"), after a symbol, or between two words that are no stop words (not "response to a step"),
    the first no verb a purpose follows ("need to keep")."""
    if after in PURPOSES:
        return False
    return normal(before) in symbols or (after is not None and before not in STOP and after not in STOP
                                         and before not in PURPOSE_VERBS)


def sides_of(symbols, words):
    """The side of each word of a direction the words write; None for the direction word and for
    every word of words that write none."""
    at = next((i for i, w in enumerate(words) if w in ("from", "for")), None)
    if at is None:  # else the first "to" that joins two names
        at = next((i for i, w in enumerate(words) if w == "to" and i > 0 and joins_two_names(
            symbols, words[i - 1], words[i + 1] if i + 1 < len(words) else None)), None)
    if at is None:
        return [None] * len(words)
    towards = words[at] == "to"
    return [None if i == at else ("given" if (i < at) == towards else "asked") for i in range(len(words))]


def directed_units(symbols, text, stop_words_unread):
    """A name's (unit, side) pairs, its manner words left out as a query's are; none when
    stop_words_unread and a stop word other than the direction's is among its words."""
    words = [w.replace("'", "") for w in words_of(text)]
    sides = sides_of(symbols, words)
    directed = any(sides)
    if stop_words_unread and any(w in STOP and not (directed and side is None) for w, side in zip(words, sides)):
        return []
    return [(u, side) for w, side in zip(words, sides) if w not in MANNER for u in word_units(w)]


def formula_text(q, words, sides):
    """The query's text outside what its direction says it is given, compacted."""
    toks, given = tokens_of(q), range(0)
    if any(sides):
        at = sides.index(None)
        given = range(0, words[at][3]) if words[at][0] == "to" else range(words[at][3] + 1, len(toks))
    return compact("".join((" " if space else "") + text for i, (_, text, space) in enumerate(toks) if i not in given))


# The kinds of value a query types, each with the words that say it: a function of s on a complex
# number, a point named as s, a system as G(s) or over a denominator of second order or more, a
# polynomial in s or z outside a ratio, a sequence a step ahead, a state equation with matrices or
# with scalars.
TYPED = [(r"[A-Za-z]\((j[0-9.]+|[-+]?[0-9.]+[-+][0-9.]*j|[0-9.]+j)\)", ["transfer", "function", "complex", "point"]),
         (r"(^|[^A-Za-z])s=[-+]?[0-9.j]", ["point"]),
         (r"[GHLP]\(s\)|/\([^)]*s(\^[2-9]|\()", ["transfer", "function"]),
         (r"^[^/]*s\^[0-9][^/]*$", ["polynomial"]),
         (r"^[^/]*z\^[0-9][^/]*$", ["discrete", "polynomial"]),
         (r"[A-Za-z](\[[kn]\+1\]|\([knt]\+1\)|_\{?[kn]\+1)", ["discrete"]),
         (r"(xdot|x'|dx/dt)=[^=]*[A-Z] ?x", ["state"]),
         (r"(xdot|x'|dx/dt)=[^=]*[a-z] ?x[-+][a-z] ?u", ["scalar", "first", "order"])]


def typed_words(q):
    """The words the query's typed values say, each once; blanks kept only between two letters or
    digits."""
    text = re.sub(r"\s+(?![A-Za-z0-9])|(?<![A-Za-z0-9])\s+", "", q.strip())
    text = re.sub(r"\s+", " ", text)
    words = []
    for pattern, said in TYPED:
        if re.search(pattern, text):
            words += [w for w in said if w not in words]
    return words


# Samples ("x[k+1]", "y[k]", "u(k)", "x_k", "x(t+1)") or the variable z ("H(z)", "z^-1", "/(z-0.8)",
# "z=1"); a derivative of the state ("xdot", "dx/dt", "x' ="), not a transpose ("x'Qx").
DISCRETE_NOTATION = (r"[A-Za-z](\[[kn]([-+]\d+)?\]|\([kn]([-+]\d+)?\)|\(t\+1\)|_(\{?[kn][-+]1|k([^A-Za-z0-9]|$)))"
                     r"|(^|[^A-Za-z])z(\^|[-+)]|=[-+0-9.])|[A-Z]\(z\)|[0-9(]z([^A-Za-z]|$)")
CONTINUOUS_NOTATION = r"xdot|x_dot|dx/dt|x'="


def query_domain(q):
    """The domain the notation and the words say together: one that only one of them says, or
    that both say alike."""
    text = re.sub(r"\s+(?![A-Za-z0-9])|(?<![A-Za-z0-9])\s+", "", q.strip())
    discrete, continuous = bool(re.search(DISCRETE_NOTATION, text)), bool(re.search(CONTINUOUS_NOTATION, text))
    notation = None if discrete == continuous else ("discrete" if discrete else "continuous")
    words = said_domain(q)
    if notation and words and notation != words:
        return None
    return notation or words


def query_letters(q):
    """Letters alone in a formula or with a value, and capitals against x or u ("Ax", "Bu")."""
    toks = tokens_of(q)
    operator = lambda j: 0 <= j < len(toks) and toks[j][0] == "symbol" and toks[j][1] in list("+-*/^='")
    out = []
    for i, (kind, text, _) in enumerate(toks):
        formula = operator(i - 1) or operator(i + 1)
        if kind == "word" and re.fullmatch("[A-Za-z]", text) and (formula or with_value(toks, i)):
            out.append(text)
        elif kind == "word" and re.fullmatch("[A-Z][xu]", text) and formula:
            out.append(text[0])
    return out


def read_query(ix, q):
    lists, units, typed, sides, last_side, valued, last_valued = [], [], False, [], None, [], False
    words = query_words(q)
    toks = tokens_of(q)
    def no_direction(k):  # "to" before a number, "for" or "from" before "which" or "what"
        w = words[k][0]
        if w == "to":
            return tok_is(toks, words[k][3] + 1, "number")
        return w in ("for", "from") and k + 1 < len(words) and words[k + 1][0] in ("which", "what")
    word_sides = sides_of(ix["symbols"], ["" if no_direction(k) else w[0] for k, w in enumerate(words)])
    written = []
    for (w, _, _, _, with_val), side in zip(words, written_sides(toks, [w[3] for w in words], word_sides)):
        if side is None or (w in STOP and not with_val) or any(normal(w) == x for x, _ in written):
            continue
        written.append((normal(w), side))
    for (w, typing, in_formula, _, with_value), side in zip(words, word_sides):
        sides += [last_side] * (len(lists) - len(sides))
        valued += [last_valued] * (len(lists) - len(valued))
        last_side, last_valued = side, with_value
        if (w in STOP and not typing) or w in MANNER:
            continue
        joined = "-" in w or "_" in w
        lists += joined_lists(ix, w, typing) if joined else [word_matches(ix, normal(w), typing)]
        spelt = None
        if (re.fullmatch("[a-z]{2}", w) and w not in STOP and not in_formula
                and (w not in ix["weights"] or w in ix["key_only"])):
            spelt = ix["initials"].get(w)
        if spelt:
            for position in (0, 1):
                lists.append(sorted({(s[position], 1.0) for s in spelt}, key=lambda m: m[0].encode()))
            units += [(u, side) for u in spelt[0]] if len(spelt) == 1 else [("", side)]
            typed = False
            continue
        own = word_units(w)
        typed = typing and not joined and bool(own)
        units += [(u, side) for u in own]
    sides += [last_side] * (len(lists) - len(sides))
    valued += [last_valued] * (len(lists) - len(valued))
    directed = any(side is not None for side in word_sides)
    for w in typed_words(q):
        if normal(w) in ix["weights"]:  # a word of the same stem's weight
            lists.append([(normal(w), f32(0.7))])
            sides.append("given" if directed else None)
            valued.append(False)
    phrases = []
    for i in range(1, len(units)):
        a, b = units[i - 1][0], units[i][0]
        if len(a) < 2 or len(b) < 2 or units[i - 1][1] != units[i][1]:  # none across a direction
            continue
        text, typing = a + " " + b, typed and i == len(units) - 1
        if len(a) < 3 or len(b) < 3:
            found = [(text, 1.0)] if text in ix["phrase_weights"] else []
        else:
            found = finished(fuzzy(ix["phrase_vocab"], text, typing), typing)
        if found:
            phrases.append(found)
    whole = all(u for u, _ in units)
    held_sides = ["given" if v else side for side, v in zip(sides, valued)]  # a value typed is given
    return (lists, phrases, (units if whole else []), whole and typed, sides, formula_text(q, words, word_sides),
            held_sides, written)


def best_sum(entry_groups, lists, weights):
    total = 0.0
    for lst in lists:
        best = 0.0
        for text, mw in lst:
            for gw, g in entry_groups:
                if text in g:
                    best = max(best, f32(f32(f32(gw) * mw) * weights.get(text, 0.0)))
        total = f32(total + best)
    return total


def name_share(ix, units, typed, name):
    """units and name: (unit, side) pairs. A name that writes a direction is held, in a query that
    writes one too, by its given units in a row among the query's given units and its asked units
    among the query's asked ones; any other name by its units in a row not all among the query's
    given units. The word being typed reads as a start of the name's word."""
    def reads(i, k):
        u = units[i][0]
        return (u == k or stem(u) == stem(k) or (typed and i == len(units) - 1 and len(u) >= 3 and k.startswith(u))
                or (u not in ix["weights"] and near(u, k)))

    def run(part, side_ok):
        return not part or any(all(side_ok(units[at + i][1]) and reads(at + i, k) for i, k in enumerate(part))
                               for at in range(len(units) - len(part) + 1))

    if not name or len(units) < len(name):
        return 0.0
    if any(side for _, side in units) and any(side for _, side in name):
        held = all(run([k for k, s in name if s == side], lambda s, side=side: s == side) for side in ("given", "asked"))
    else:
        held = any(not all(units[at + i][1] == "given" for i in range(len(name)))
                   and all(reads(at + i, k) for i, (k, _) in enumerate(name))
                   for at in range(len(units) - len(name) + 1))
    return f32(len(name) / len(units)) if held else 0.0


def search(ix, query, limit=60):
    q = query[:200]
    lists, phrases, units, typed_last, sides, asked_text, held_sides, written = read_query(ix, q)
    weights = ix["weights"]
    cands = []
    for e in ix["entries"]:
        base = best_sum(e["groups"], lists, weights)
        if base > 0:
            cands.append([e, base])
    exact = {t for lst in lists for t, mw in lst if mw >= 1.0}
    for c in cands:
        e = c[0]
        if e["name_weight"] > 0:
            s = 0.0
            for w in e["name_words"]:
                if w in exact:
                    s = f32(s + weights[w])
            c[1] = f32(f32(f32(s * 4.0) / e["name_weight"]) + c[1])
    for c in cands:
        c[1] = f32(c[1] + best_sum(c[0]["phrases"], phrases, ix["phrase_weights"]))
    for e in ix["entries"]:
        extra = best_sum(e["phrases"], phrases, ix["phrase_weights"])
        if extra > 0 and all(c[0] is not e for c in cands):
            cands.append([e, extra])
    held, total = {}, 0.0
    def as_written(e, lst, side):
        if side is None:
            return True
        said = {t for t, _ in lst}
        for ins, outs in ((e["takes"], e["gives"]), (e["takes_named"], e["gives_named"])):
            own, other = (ins, outs) if side == "given" else (outs, ins)
            if not said & own and said & other:
                return False
        return True

    for lst, side in zip(lists, held_sides):
        found = [(t, mw) for t, mw in lst if t in weights]
        if not found:
            continue
        lw = max(f32(mw * weights[t]) for t, mw in found)
        total = f32(total + lw)
        for e in ix["entries"]:
            if any(t in g for t, _ in found for _, g in e["groups"]) and as_written(e, lst, side):
                held[e["key"]] = f32(held.get(e["key"], 0.0) + lw)
    for c in cands:
        share = f32(held.get(c[0]["key"], 0.0) / total) if total > 0 else 1.0
        c[1] = f32(c[1] * share)
    def best_of(some):
        best = {}
        for lst in some:
            for t, mw in lst:
                best[t] = max(best.get(t, 0.0), mw)
        return best

    best_w = best_of(lists)
    best_asked = best_of([lst for lst, side in zip(lists, sides) if side != "given"])
    best_given = best_of([lst for lst, side in zip(lists, sides) if side == "given"])
    lq = q.strip().lower()
    for c in cands:
        e = c[0]
        if e["name_words"]:
            s = 0.0
            if e["given"]:
                for w in sorted(e["asked"]):
                    s = f32(s + best_asked.get(w, 0.0))
                for w in sorted(e["given"]):
                    s = f32(s + best_given.get(w, 0.0))
            else:
                for w in e["name_words"]:
                    s = f32(s + best_w.get(w, 0.0))
            c[1] = f32(f32(f32(s * 3.0) / len(e["name_words"])) + c[1])
        if not lq:
            continue
        key = e["key"].lower()
        typed = lq.replace(" ", "_") in (key, key.partition("_")[2] if "_" in key else key)
        if typed or typed_whole(lq) in [typed_whole(k) for k in e["keywords"]]:
            c[1] = f32(c[1] + 10.0)
            continue
        share = max([name_share(ix, units, typed_last, name) for name in e["worded"]] + [0.0])
        if units:
            share = max([share] + [min(1.0, f32(n / len(units))) for f, n in e["formulas"]
                                   if holds_renamed(asked_text, f)])
        bonus = f32(share * 10.0)
        if len(lq) >= 3 and lq in e["name"].lower():
            bonus = max(bonus, 3.0)
        c[1] = f32(c[1] + bonus)
    if written:  # weighed by the words each has on their side against those it has the other way round
        for c in cands:
            e, agree = c[0], [0, 0]
            for w, side in written:
                a = 0  # symbols first (a symbol written as an English word is a quantity's name)
                for ins, outs, symbolic in ((e["takes"], e["gives"], True), (e["takes_named"], e["gives_named"], False)):
                    if (symbolic and not (len(w) <= 4 or "_" in w or w in GREEK)) or (not symbolic and w in ix["common"]):
                        continue
                    if (w in ins) != (w in outs):
                        a = 1 if (w in ins) == (side == "given") else -1
                        break
                agree[0 if a > 0 else 1] += a != 0
            c[1] = f32(c[1] * f32(math.sqrt(f32(f32(1 + agree[0]) / f32(1 + agree[1])))))
    domain, letters = query_domain(q), query_letters(q)
    for c in cands:  # the twin of the other domain, or with the letters in the other case only
        e = c[0]
        if domain and e["domain"] and e["domain"] != domain:
            c[1] = f32(c[1] * 0.5)
        same = sum(1 for x in letters if x in e["letters"])
        if sum(1 for x in letters if x not in e["letters"] and x.swapcase() in e["letters"]) > same:
            c[1] = f32(c[1] * 0.5)
    cands.sort(key=lambda c: (-c[1], c[0]["key"].encode()))
    return [(c[0]["key"], round_half_away(c[1])) for c in cands[:limit]]


def letter_pattern(text):
    """The text with each letter replaced by the place where that letter first stands."""
    return [text.index(c) if "a" <= c <= "z" else c for c in text]


def holds_renamed(text, formula):
    """The text holds the formula with its letters renamed one for one (AP + PA' = -Q holds
    AX + XA' = -Q): some stretch of it has the formula's pattern of marks and repeated letters."""
    want = letter_pattern(formula)  # equal patterns: the same marks, letters renamed one for one
    return any(letter_pattern(text[at:at + len(formula)]) == want for at in range(len(text) - len(formula) + 1))


def typed_whole(text):
    """A keyword or query as typed whole: lower case, "-" as a blank, runs of blanks as one."""
    return " ".join(w for w in text.lower().replace("-", " ").split(" ") if w)


def round_half_away(x):
    return math.copysign(math.floor(abs(x) * 1000.0 + 0.5), x) / 1000.0


QUERIES = ["lqr", "lqr ", "lq", "LQR gain", "riccati", "ricatti", "routh", "routh ", "rout", "rout ", "stabilty ", "the routh", "stability tes",
           "routh-hurwitz", "closed-loop", "the ", "the", "", "   ", "3 + 4", "ctrl lqr", "ctrl_lqr",
           "discrete lqr", "gain stability", "kleinman", "Routh-Hurwitz stability test", "stable gain rng",
           "stable gain rnge", "RH test", "1st order lqr", "scalar lqr gain", "iterating riccati", "weighting ", "lqr technique",
           "state weight to optimal gain", "optimal gain to state weight", "stabilising gain", "stable gain ran",
           "stable gain ran ", "riccati from lqr gain"]

def main(pack_file, queries):
    with open(pack_file) as f:
        pack = json.load(f)
    for p in pack["procedures"]:
        for field, empty in (("keywords", []), ("templates", []), ("questions", []), ("topic", ""), ("method", "")):
            p.setdefault(field, empty)
    index = build(pack)
    for query in queries:
        print(json.dumps(query), " ".join(f"{k} {s:.3f}" for k, s in search(index, query)))


if __name__ == "__main__":
    if len(sys.argv) == 3:
        with open(sys.argv[2]) as table:
            rows = [line.split("\t")[0] for line in table if line.strip() and not line.startswith("#")]
        main(sys.argv[1], [query for query in rows if query.isascii()])
    else:
        main(os.path.join(HERE, "..", "search", "fixture_pack.json"), QUERIES)
