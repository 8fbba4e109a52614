#!/usr/bin/python3
"""The pulse trace commands end to end: quorva in stdio mode, its default scenario (whose signal
analysis runs the pulse trace display on the shared pulse parameters; each acquisition detects a
train of five pulses, pulse i starting at 100 i microseconds, 10 + i microseconds wide at a peak
power of -10 - i/2 dBm over a floor of -70 dBm) and TaldorPI.

The trace of the selected pulse has 100 points from half a width before the pulse to one and a
half widths after its start.

Usage: trace_steps.py <quorva> [quorva options]
"""
from results_table_steps import numbers
from stdio_steps import StepTable, floats, main

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")


def trace_x(start, width):
    return [start - width / 2 + 2 * width * i / 100 for i in range(100)]


def trace_y(peak):
    return [peak if 25 <= i < 75 else -70 for i in range(100)]


def block(values):
    """A check that a binary block holds these floats."""
    def check(answer):
        got = floats(answer)
        return len(got) == len(values) and all(
            abs(a - b) <= 1e-5 * abs(b) + 1e-12 for a, b in zip(got, values))
    check.__name__ = check.__qualname__ = f"block of {len(values)}"
    return check


FIRST_X = trace_x(0, 10e-6)

CASES = [
    ("the trace of the selected pulse: Y, X and X with Y", [
        (":FETC:PULS:TRAC?", [block([])], []),
        (":READ:PULS:TRAC?", [block(trace_y(-10))], []),
        (":FETC:PULS:TRAC:X?", [block(FIRST_X)], []),
        (":FETC:PULS:TRAC:XY?", [block([v for p in zip(FIRST_X, trace_y(-10)) for v in p])], []),
        (":DISP:PULS:SEL:NUMB 3;:READ:PULS:TRAC:Y?", [block(trace_y(-11))], []),
        (":FETC:PULS:TRAC:X?", [block(trace_x(200e-6, 12e-6))], []),
    ]),
    ("the horizontal scale as a time with its unit S or as a plain number; one setting", [
        (":DISP:PULS:TRAC:X 5 US;:DISP:PULS:TRAC:X:PDIV?", [numbers(5e-6)], []),
        (":DISP:PULS:TRAC:X:PDIV 3E-6;:DISP:PULS:TRAC:X?", [numbers(3e-6)], []),
        (":DISP:PULS:TRAC:X:SCAL 4E-6;:DISP:PULS:TRAC:X:SCAL:PDIV?", [numbers(4e-6)], []),
        (":DISP:PULS:TRAC:X:OFFS 2 US;:DISP:PULS:TRAC:X:OFFS?", [numbers(2e-6)], []),
        (":DISP:PULS:TRAC:X 50", [], [(222, "Data Out of Range")]),
        (":DISP:PULS:TRAC:X 5 HZ", [], [(130, "Unrecognized suffix")]),
        (":DISP:PULS:TRAC:X:PDIV 5 US", [], [(121, "Unexpected input following numeric data")]),
        (":DISP:PULS:TRAC:X 5 MS;:DISP:PULS:TRAC:X:PDIV?", [numbers(5e-3)], []),
    ]),
    ("full scale, points, graph and vertical settings", [
        (":DISP:PULS:TRAC:X:FULL MAX;:DISP:PULS:TRAC:X:FULL?", ["MAX"], []),
        (":DISP:PULS:TRAC:X:FULL SEL;:DISP:PULS:TRAC:X:FULL?", ["SEL"], []),
        (":DISP:PULS:TRAC:POIN:SHOW ON;:DISP:PULS:TRAC:POIN:SHOW?", ["1"], []),
        (":DISP:PULS:TRAC:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:PULS:TRAC:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:PULS:TRAC:MARK:SHOW:STAT OFF;:DISP:PULS:TRAC:MARK:SHOW:STAT?", ["0"], []),
        (":DISP:PULS:TRAC:Y:FULL 50;:DISP:PULS:TRAC:Y:OFFS -20 V;:DISP:PULS:TRAC:Y:FULL?;:DISP:PULS:TRAC:Y:OFFS?",
         [numbers(50, -20)], []),
        (":DISP:PULS:TRAC:Y:STOP?", [numbers(-100)], []),
        (":DISP:PULS:TRAC:Y:RSC;:DISP:PULS:TRAC:X:RSC", [], []),
        (":STAT:PULS:TRAC:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("markers of the trace through the analysis's markers, numbered by the suffix of MARKer", [
        (":CALC:PULS:TRAC:MARK0:MAX", [], [(200, "Marker is not selected.")]),
        (":CALC:MARK:ADD;:CALC:PULS:TRAC:MARK0:X 2 US;:CALC:PULS:TRAC:MARK0:X?", [numbers(2e-6)], []),
        (":CALC:PULS:TRAC:MARK0:X 3E-6;:CALC:PULS:TRAC:MARK0:X?", [numbers(3e-6)], []),
        (":CALC:PULS:TRAC:MARK5:MAX", [], [S130]),
        (":CALC:PULS:TRAC:MARK0:DELT:X?", [], [S130]),
        (":CALC:PULS:TRAC:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
    ("a closed display: the fetch's own text, the settings' core text, markers without a lookup", [
        (":DISP:PULS:MEAS:DEL TRAC;:FETC:PULS:TRAC?", [], [(200, "Unable to access Measurement Results")]),
        (":READ:PULS:TRAC:XY?", [], [(200, "Unable to access Measurement Results")]),
        (":DISP:PULS:TRAC:POIN:SHOW?", [], [NOT_RUNNING]),
        (":DISP:PULS:TRAC:X 5 US", [], [NOT_RUNNING]),
        (":CALC:MARK:ADD;:CALC:PULS:TRAC:MARK0:X 2 US;:CALC:PULS:TRAC:MARK0:X?", [numbers(2e-6)], []),
        (":STAT:PULS:TRAC:EVEN?", [], [NOT_RUNNING]),
    ]),
]


class Trace(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
