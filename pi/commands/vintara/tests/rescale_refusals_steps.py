#!/usr/bin/python3
"""Refused writes of the phase-noise and spurious-search commands end to end, in a scenario whose
first rescale write and measurement frequency refuse every value: a rescale of both axes reports
the refused first write though the second one is accepted, and marker to centre reports the
refused frequency.

Usage: rescale_refusals_steps.py <quorva> --scenario rescale_refusals.toml
"""
from stdio_steps import StepTable, main

DISABLED = (200, "Parameter change is disabled")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("a rescale of both axes reports the refused first one", [
        (":DISP:PNO:RES:SCAL", [], [DISABLED]),
        (":DISP:PNO:X:AUTO", [], [DISABLED]),
        (":DISP:PNO:Y:AUTO", [], []),
        (":DISP:SPUR:RES:SCAL", [], [DISABLED]),
        (":DISP:SPUR:X:AUTO", [], [DISABLED]),
        (":DISP:SPUR:Y:AUTO", [], []),
    ]),
    ("marker to centre reports the refused measurement frequency", [
        (":CALC:SPUR:MARK1:SET:CENT", [], [(222, "Data Out of Range")]),
        (":CALC:SPUR:MARK1:CENT", [], [(222, "Data Out of Range")]),
        (":CALC:SPUR:MARK5:CENT", [], [(130, "Invalid header suffix")]),
    ]),
]


class RescaleRefusals(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
