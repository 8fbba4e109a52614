#!/usr/bin/python3
"""The signal quality and demodulated signal commands end to end with none of their measurements
running: each reports 200 "Unable to get measurement" and answers nothing.

Usage: demod_results_missing_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, main

NOT_OPEN = [(200, "Unable to get measurement")]

CASES = [
    ("no signal quality measurement", [
        (":FETC:SQU:RMS:EVM?", [], NOT_OPEN),
        (":READ:SQU:SYMB:LENG?", [], NOT_OPEN),
        (":FETC:SQU:FREQ:DEV:TABL?", [], NOT_OPEN),
    ]),
    ("no demodulated signal displays", [
        (":TRAC:DIQV:SEL:I", [], NOT_OPEN),
        (":TRAC:DIQV:ENAB:Q?", [], NOT_OPEN),
        (":DISP:DIQV:Y 1 V", [], NOT_OPEN),
        (":DISP:FDVT:Y?", [], NOT_OPEN),
        (":FETC:DIQV:I?", [], NOT_OPEN),
        (":READ:FDVT:TRAC?", [], NOT_OPEN),
        (":FETC:FDVT:FERR?", [], NOT_OPEN),
    ]),
]


class DemodResultsMissing(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
