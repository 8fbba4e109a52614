#!/usr/bin/python3
"""READ of the adjacent-channel power results when the acquisition is refused: each answers the
refusal and no powers (no stale results of an earlier acquisition); FETCh still answers the
current ones.

Usage: refused_read_steps.py <quorva> --scenario refused_read.toml
"""
from stdio_steps import StepTable, main

REFUSED = (222, "Data not valid")

CASES = [
    ("a refused READ answers its error only", [
        (":READ:ACP?", [], [REFUSED]),
        (":READ:ACP:CHAN:POW?", [], [REFUSED]),
        (":READ:ACP:SPEC?", [], [REFUSED]),
        (":READ:MCP:MAIN:CHAN?", [], [REFUSED]),
        (":READ:MCP:ADJ:CHAN?", [], [REFUSED]),
        (":READ:MCP:CHAN:POW?", [], [REFUSED]),
        (":FETC:ACP?", ["0.0000,0.0000,0.0000,0.0000,0.0000"], []),
    ]),
]


class RefusedRead(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
