#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/seeds/) from the capability files of data/.

fuzz_solve_json: requests built from the documents' worked examples (value and unit texts, as
the desktop sends them). fuzz_solve_inputs: requests with the documented forms' inputs, every
input type and topic represented. fuzz_str_methods: the documented questions as raw text, and
a few invalid UTF-8 texts. fuzz_ask: documented questions and questions in words, with the
reader's limits. fuzz_search: a limit byte, then a capability name, a key, a word being typed
or a documented question. fuzz_formula_reader: typed formulas, one of each notation and refusal
of the formula reader. fuzz_figures: the worked examples' requests as the desktop sends them for
figures (target null), and a few with the figure members (a target output, a sample budget,
milliseconds per solve) or inputs as [name, value] pairs. At most 40 files per target, named by
what they hold.
"""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
SEEDS = ROOT / "tests" / "fuzz" / "seeds"
LIMIT = 40


def capabilities():
    for path in sorted((ROOT / "data" / "capabilities").glob("**/*.json")):
        yield json.loads(path.read_text(encoding="utf-8"))


def spread(items, limit=LIMIT):
    """Every k-th item, so a sorted list keeps its topics."""
    step = max(1, -(-len(items) // limit))
    return items[::step][:limit]


def request(key, inputs):
    return json.dumps({"key": key, "inputs": inputs}, ensure_ascii=False)


def examples():
    """(capability, inputs) of every worked example, each value as the desktop sends it."""
    for cap in capabilities():
        example = cap.get("document", {}).get("example")
        if example:
            yield cap, {name: (value + " " + unit).strip() for name, (value, unit) in example.items()}


def example_requests():
    return spread([(cap["procedure"]["key"], request(cap["procedure"]["key"], inputs)) for cap, inputs in examples()])


def figure_requests():
    chosen = spread(list(examples()), LIMIT - 6)
    out = [(cap["procedure"]["key"], json.dumps({"key": cap["procedure"]["key"], "inputs": inputs, "target": None},
                                                ensure_ascii=False)) for cap, inputs in chosen]
    (first, first_inputs), (second, second_inputs) = chosen[0], chosen[len(chosen) // 2]
    key, output = first["procedure"]["key"], first["procedure"]["outputs"][-1]["symbol"]
    members = {
        "target-output": {"key": key, "inputs": first_inputs, "target": output},
        "budget-3": {"key": key, "inputs": first_inputs, "budget": 3},
        "ms-16": {"key": key, "inputs": first_inputs, "ms": 16},
        "budget-and-ms": {"key": second["procedure"]["key"], "inputs": second_inputs, "budget": 400, "ms": 0.5},
        "input-pairs": {"key": second["procedure"]["key"], "inputs": [[n, v] for n, v in second_inputs.items()]},
        "unknown-key": {"key": "no_such_key", "inputs": {}},
    }
    return out + [(name, json.dumps(value, ensure_ascii=False)) for name, value in members.items()]


def form_requests():
    rare_first = {"matrix": 0, "choice": 1, "integer": 2, "vector": 3, "number": 4}
    out = []
    for cap in capabilities():
        types = [i["type"] for i in cap["procedure"]["inputs"]]
        form = next((f for f in cap.get("forms", []) if f.get("key") and f.get("inputs")), None)
        if form:
            rank = min((rare_first.get(t, 4) for t in types), default=4)
            out.append((rank, form["key"], request(form["key"], form["inputs"])))
    chosen = sorted(out)[:LIMIT // 2] + spread(sorted(out, key=lambda x: x[1]), LIMIT // 2)
    return sorted({key: text for _, key, text in chosen}.items())


def question_texts():
    questions = [f["q"] for cap in capabilities() for f in cap.get("forms", []) if f.get("q")]
    out = [(f"q{i:02}", q.encode("utf-8")) for i, q in enumerate(spread(questions, LIMIT - 4))]
    invalid = [b"\xff\xfe\xfd", b"caf\xc3", b"\xe2\x82 \xf0\x9f\x98"]
    # Laid out for the target's reader (text up to "\\x", then from the end: method call, method
    # "title", no arguments): the malformed start that once ended the process.
    title = b"\xc3\xc3\x9f\\x\x00\x04\x01"
    return out + [(f"invalid{i}", text) for i, text in enumerate(invalid)] + [("title-malformed-start", title)]


def ask_questions():
    questions = [f["q"] for cap in capabilities() for f in cap.get("forms", []) if f.get("q")]
    worded = [cap["document"]["question"] for cap in capabilities() if cap.get("document", {}).get("question")]
    out = [(f"form{i:02}", q) for i, q in enumerate(spread(questions, 20))]
    out += [(f"words{i:02}", q) for i, q in enumerate(spread(worded, 14))]
    limits = {
        "nested-brackets": "poles of " + "[" * 1000 + "]" * 1000,
        "saturating-integer": "damping ratio from the logarithmic decrement: x1 = 1, xn = 0.5 over 1e999 cycles",
        "list-ending-early": "poles of 1, 2,",
        "points": "fit through (0, 0) (1, 1) (2, 4)",
        "negation": "percent overshoot when zeta is not 0.5",
        "units": "phase of a delay of 20 ms at 50 % and 3 rad/s",
    }
    return out + sorted(limits.items())


def search_queries():
    caps = list(capabilities())
    names = [(c["procedure"]["key"], c["procedure"]["name"]) for c in caps]
    questions = [f["q"] for c in caps for f in c.get("forms", []) if f.get("q")]
    typed = ["rou", "routh ", "ctrl_lqr", "ctrl lqr", "pid-tuning", "stability margin", "the of",
             "\u03b6 damping", "[[((lqr", "kalman\x00\x1b[2J"]
    queries = ([(f"name-{key}", name) for key, name in spread(names, 16)] +
               [(f"q{i:02}", q) for i, q in enumerate(spread(questions, 14))] +
               [(f"typed{i}", text) for i, text in enumerate(typed)])
    return [(name, bytes([60]) + text.encode("utf-8")) for name, text in queries]


def formula_texts():
    return [
        ("polynomial", "x^2+2x+1"),
        ("typographic", "x\u00b2 \u2212 4\u00b7x + \u03c0"),
        ("function-power", "sin^2(t)*cos**3 (2*t)"),
        ("juxtaposed", "2xy(t+1)(t-1)"),
        ("brackets", "[x+1]*{2}/sqrt(y)"),
        ("literals", "0.1+2.5e-3+1_000+0x1f+.5"),
        ("functions", "arcsin(x)+ln(z)+tanh(t)+exp(-x)"),
        ("python-forms", "lambda x: x if y else (z for z in t)"),
        ("strings", "rb'a' \"b\" '''c'''"),
        ("nested-powers", "((((9**64)**64)**64)**64)**64"),
        ("huge-root", "((7**64+1)**45)**(1/3)"),
        ("exponent-limit", "x**2**7"),
        ("undefined", "0**-1+tan(pi/2)"),
        ("deep-brackets", "(" * 140 + "x" + ")" * 140),
        ("over-long", "x+" * 150 + "1"),
        ("comment-and-lines", "(x\n+1) # note\n\n"),
        ("invalid-utf8", b"x+\xc3"),
    ]


def write(target, named):
    folder = SEEDS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, content in named:
        data = content if isinstance(content, bytes) else content.encode("utf-8")
        (folder / name).write_bytes(data)


write("fuzz_solve_json", example_requests())
write("fuzz_solve_inputs", form_requests())
write("fuzz_str_methods", question_texts())
write("fuzz_ask", ask_questions())
write("fuzz_search", search_queries())
write("fuzz_formula_reader", formula_texts())
write("fuzz_figures", figure_requests())
