#!/usr/bin/python3
"""The time overview commands end to end: quorva in stdio mode with its default scenario (one
signal analysis showing the amplitude-vs-time display and the time overview) and KorbelPI. Each
case is a sequence of program messages with the answers and the errors that each gives.

Usage: overviews_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, floats, main

S130 = (130, "Invalid header suffix")
NO_OVERVIEW = (200, "Unable to access Time Overview Measurement")


def power_trace(block):
    """A block of the 1000 levels of the simulated power trace: a burst over a floor."""
    levels = floats(block)
    return len(levels) == 1000 and max(levels) < -19 and min(levels) > -71


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("settings through the family's maps", [
        (":SENS:TOV:MAXT ONEM;:SENS:TOV:MAXT?", ["ONEM"], []),
        (":SENS:TOV:MAXT NEV;:SENS:TOV:MAXT?", ["NEV"], []),
        (":TRAC:TOV:DET NEG;:TRAC:TOV:DET?", ["NEG"], []),
        (":TRAC1:TOV:FUNC MAXH;:TRAC1:TOV:FUNC?", ["MAXH"], []),
        (":SENS:TOV:FREQ:CENT 1 GHZ;:SENS:TOV:FREQ:CENT?", [lambda a: float(a) == 1e9], []),
    ]),
    ("the power trace: trace suffix 1 only", [
        (":TRAC2:TOV:DET NEG", [], [S130]),
        (":TRAC2:TOV?", [], [S130]),
        (":TRAC1:TOV 0;:TRAC:TOV?", ["0"], []),
        (":TRAC:TOV:COUN 7;:TRAC:TOV:AVER:COUN?", ["7.0000"], []),
        (":TRAC:TOV:COUN:ENAB 1;:TRAC:TOV:COUN:ENAB?", ["1"], []),
        (":TRAC:TOV:COUN:RES;:TRAC:TOV:FRE 1;:TRAC:TOV:FRE?", ["1"], []),
        (":MMEM:TOV:SHOW:TRAC 1;:MMEM:TOV:SHOW:TRAC?", ["1"], []),
    ]),
    ("scales written directly: a refused value is lost without an error", [
        (":DISP:TOV:X 0.5;:DISP:TOV:X?", ["500.0000E-3"], []),
        (":DISP:TOV:X 100;:DISP:TOV:X?", ["500.0000E-3"], []),
        (":DISP:TOV:X:OFFS 2e-3;:DISP:TOV:X:OFFS?", ["2.0000E-3"], []),
        (":DISP:TOV:Y 50;:DISP:TOV:Y?", ["50.0000"], []),
        (":DISP:TOV:X:AUTO;:DISP:TOV:Y:RESC;:DISP:TOV:Y:AUTO", [], []),
        (":DISP:TOV:WIND:TRAC:GRAT:GRID:STAT 0;:DISP:TOV:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
    ]),
    ("the vertical offset is the top of the graph for a logarithmic unit, else the bottom", [
        (":SENS:POW:UNIT DBM;:DISP:TOV:Y:OFFS -10;:DISP:TOV:Y:OFFS?", ["-10.0000"], []),
        (":SENS:POW:UNIT VOLT;:DISP:TOV:Y:OFFS?", ["-100.0000"], []),
        (":DISP:TOV:Y:OFFS -50;:DISP:TOV:Y:OFFS?", ["-50.0000"], []),
        (":SENS:POW:UNIT DBM;:DISP:TOV:Y:OFFS?", ["-10.0000"], []),
    ]),
    ("markers of the overview", [
        (":CALC:TOV:MARK5:MAX", [], [S130]),
        (":CALC:TOV:MARK0:DELT:X?", [], [S130]),
        (":CALC:TOV:MARK1:MAX", [], [(200, "Marker is not selected.")]),
    ]),
    ("FETCh and READ of the power trace", [
        (":READ:TOV?", [power_trace], []),
        (":FETC:TOV?", [power_trace], []),
    ]),
    ("without the overview: the accessor's texts, the set forms' own, and READ still reads", [
        (":DISP:GEN:MEAS:DEL TOV", [], []),
        (":DISP:TOV:X 0.5", [], [(200, "Analysis is not available")]),
        (":DISP:TOV:X?", [], [NO_OVERVIEW]),
        (":DISP:TOV:Y:OFFS 1", [], [(200, "Analysis is not available")]),
        (":DISP:TOV:Y:OFFS?", [], [NO_OVERVIEW]),
        (":DISP:TOV:X:AUTO", [], [(200, "Analysis is not available")]),
        (":DISP:TOV:WIND:TRAC:GRAT:GRID:STAT?", [], [(200, "Unable to access Measurement Parameters")]),
        (":SENS:TOV:MAXT ONEK", [], [(200, "Unable to access Measurement Parameters")]),
        (":SENS:TOV:MAXT?", [], [NO_OVERVIEW]),
        (":TRAC:TOV:DET?", [], [NO_OVERVIEW]),
        (":FETC:TOV?", [], [(200, "Unable to access Measurement Results")]),
        (":READ:TOV?", [], [(200, "Unable to access Measurement Results")]),
    ]),
]


class Overviews(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
