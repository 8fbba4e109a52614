#!/usr/bin/python3
"""The signal quality result selector and the missing trace objects end to end: in the scripted
scenario every figure's value fails with a text that names its number, so each FETCh and READ
header shows the figure it reads; the Q trace and the frequency deviation trace are missing.

Usage: demod_results_scripted_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, main

# The paths after ":FETCh:SQUality" and ":READ:SQUality" and the figure each answers (there is no
# figure 11).
FIGURES = [
    ("FREQ:ERR", 0), ("FREQ:DEV", 1), ("GAIN:IMB", 2), ("QUAD:ERR", 3), ("CURR:AVER", 4), ("RHO", 5),
    ("ORIG:OFFS", 6), ("RMS:EVM", 7), ("RMS:EVM:DB", 8), ("RMS:EVM:OFFS", 9), ("RMS:EVM:DB:OFFS", 10),
    ("RMS:MER:DB", 12), ("RMS:MERR", 13), ("RMS:MERR:DB", 14), ("RMS:PERR", 15), ("RMS:FERR", 16),
    ("PEAK:EVM", 17), ("PEAK:EVM:DB", 18), ("PEAK:EVM:LOC", 19), ("PEAK:EVM:OFFS", 20), ("PEAK:EVM:DB:OFFS", 21),
    ("PEAK:EVM:LOC:OFFS", 22), ("PEAK:MERR", 23), ("PEAK:MERR:DB", 24), ("PEAK:MERR:LOC", 25), ("PEAK:PERR", 26),
    ("PEAK:PERR:LOC", 27), ("PEAK:FERR", 28), ("SYMB:LENG", 29), ("SYMB:RATE", 30), ("SYMB:RATE:ERR", 31),
]

MISSING = [
    (":FETC:DIQV:I?", [lambda block: isinstance(block, bytes)], []),
    (":FETC:DIQV:Q?", [], [(200, "Unable to access the Q trace")]),
    (":READ:DIQV:Q?", [], [(200, "Unable to access the Q trace")]),
    (":FETC:FDVT:TRAC?", [], [(200, "Unable to access the frequency deviation trace")]),
    (":READ:FDVT:TRAC?", [], [(200, "Unable to access the frequency deviation trace")]),
]

CASES = [
    ("each FETCh header reads its figure", [(f":FETC:SQU:{path}?", [], [(200, f"figure {n}")]) for path, n in FIGURES]),
    ("each READ header reads its figure", [(f":READ:SQU:{path}?", [], [(200, f"figure {n}")]) for path, n in FIGURES]),
    ("a missing trace is an error, never an answer", MISSING),
]


class DemodResultsScripted(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
