"""The golden files of capability requests: one row per request, its name, key, inputs and the
outputs or refusal it must give, as the capability tests read them."""

import json


def write_rows(golden, script, rows):
    """The rows (name, key, inputs, outputs) as the golden file `golden`, written by `script`."""
    with open(golden, "w", encoding="utf-8") as out:
        out.write(f"# Written by tests/oracles/{script}; do not edit by hand.\n")
        out.write("# name\tkey\tinputs\toutputs\n")
        for name, key, inputs, outputs in rows:
            out.write("\t".join([name, key, json.dumps(inputs), json.dumps(outputs)]) + "\n")
    print(f"{len(rows)} cases written to {golden}")
