#!/usr/bin/python3
"""The signal-vs-time commands end to end: quorva in stdio mode, its simulated application and
KorbelPI, over the phase, IQ and frequency-vs-time displays. Each case is a sequence of program
messages with the answers and the errors that each gives.

Usage: signal_vs_time_steps.py <quorva> [quorva options]; CMake passes the scenario
signal_vs_time.toml
"""
from stdio_steps import StepTable, main, run

S130 = (130, "Invalid header suffix")
U113 = (113, "Command not found")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("marker forms: suffixes, a plain MARKer is marker 1, the query's number is ignored", [
        (":CALC:PHVT:MARK0:X?;Y?", ["1.0000E-3;45.0000"], []),
        (":CALC:PHVT:MARK0:Y? 3", ["45.0000"], []),
        (":CALC:PHVT:MARK0:DELT:X?", [], [S130]),
        (":CALC:IQVT:MARK5:Y?", [], [S130]),
        (":CALC:FVT:MARK5:MAX", [], [S130]),
        (":CALC:IQVT:MARK:TRAC TRACE2;:CALC:IQVT:MARK1:TRAC?", ["TRACE2"], []),
        (":CALC:IQVT:MARK0:TRAC?", ["TRACE1"], []),
        (":CALC:FVT:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
    ("the displays differ: marker trace, DELTa:X set form, Y rescale, Y axis, Y units", [
        (":CALC:PHVT:MARK:TRAC?", [], [U113]),
        (":CALC:FVT:MARK1:DELT:X 2E-3;:CALC:FVT:MARK1:X?", ["2.0000E-3"], []),
        (":CALC:PHVT:MARK1:DELT:X 1E-3", [], [(100, "Command not allowed")]),
        (":DISP:FVT:Y:RESC", [], [U113]),
        (":DISP:FVT:Y:AUTO;:DISP:PHVT:Y:RESC;:DISP:IQVT:Y:RESC", [], []),
        (":DISP:IQVT:Y:AXIS MOD", [], [U113]),
        (":DISP:PHVT:Y:AXIS CONT;:DISP:PHVT:Y:AXIS?", ["CONT"], []),
        (":DISP:PHVT:Y:AXIS:REF 30;:DISP:PHVT:Y:AXIS:REF?", ["30.0000"], []),
        (":DISP:PHVT:Y:AXIS:REF 1000", [], [(222, "Data Out of Range")]),
        (":DISP:PHVT:Y 90 DEG;:DISP:PHVT:Y?", ["90.0000"], []),
        (":DISP:PHVT:Y 2 V", [], [(130, "Unrecognized suffix")]),
        (":DISP:IQVT:Y:OFFS -0.5 V;:DISP:IQVT:Y:OFFS?", ["-500.0000E-3"], []),
        (":DISP:FVT:Y 1 KHZ;:DISP:FVT:Y?", ["1000.0000"], []),
        (":DISP:FVT:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:FVT:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:PHVT:WIND:TRAC:GRAT:GRID:STAT?", ["1"], []),
    ]),
    ("one time axis for the three displays: MAXimum and MINimum write its bounds", [
        (":DISP:IQVT:X MAX;:DISP:PHVT:X?;:DISP:FVT:X?;:DISP:FVT:X:MAX?", ["10.0000;10.0000;10.0000"], []),
        (":DISP:PHVT:X:OFFS MIN;:DISP:PHVT:X:OFFS?;:DISP:IQVT:X:OFFS:MIN?", ["-10.0000;-10.0000"], []),
        (":DISP:PHVT:X:OFFS 2E-3;:DISP:IQVT:X:OFFS?", ["2.0000E-3"], []),
        # Written without looking at the verdict: a refused value is lost without an error.
        (":DISP:FVT:X:OFFS 20;:DISP:FVT:X:OFFS?", ["2.0000E-3"], []),
        (":DISP:FVT:X 0.5 S;:DISP:IQVT:X?", ["500.0000E-3"], []),
        (":DISP:FVT:X:AUTO:STAT ON;:DISP:PHVT:X:AUTO:STAT?", ["1"], []),
        (":DISP:PHVT:X:AUTO", [], []),
    ]),
]


class SignalVsTime(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
