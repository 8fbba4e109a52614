#!/usr/bin/python3
"""The signal-vs-time commands of displays that are not running, end to end: quorva in stdio mode
with only the frequency-vs-time display running. Each header reports its own text where it has
one, else the text of its lookup; nothing is answered.

Usage: signal_vs_time_alone_steps.py <quorva> [quorva options]; CMake passes the scenario
frequency_vs_time_alone.toml
"""
from stdio_steps import StepTable, main

NOT_RUNNING = (200, "Measurement not running")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("the phase display's scales: the query's lookup text, the writes' own", [
        (":DISP:PHVT:Y?", [], [(200, "Unable to access Measurement")]),
        (":DISP:PHVT:Y 10", [], [(200, "Measurement is not running")]),
        (":DISP:PHVT:Y:AXIS?", [], [NOT_RUNNING]),
        (":DISP:PHVT:Y:RESC", [], [(200, "Re-scale measurement is not running")]),
        (":DISP:IQVT:WIND:TRAC:GRAT:GRID:STAT?", [], [(200, "Unable to access Measurement Parameters")]),
    ]),
    ("results, settings and trace files of displays that are not running", [
        (":FETC:PHVT:RES?", [], [(200, "Unable to get measurement")]),
        (":READ:PHVT?", [], [(200, "Unable to access Measurement Results")]),
        (":FETC:IQVT:I?", [], [(200, "Unable to access Measurement Results")]),
        (":SENS:PHVT:TRAC 1", [], [(200, "Unble to get measurement parameters")]),
        (":TRAC:PHVT?", [], [(200, "Unable to access Measurement Parameters")]),
        (":SENS:PHVT:MAXT TENK", [], [(200, "Measurement is not running")]),
        (":SENS:PHVT:CLE:RES", [], [(200, "Unable to access trace parameters")]),
        (":TRAC:IQVT:COUN 5", [], [(200, "Unable to access Measurement Parameters")]),
        (":SENS:IQVT:TRAC:FUNC?", [], [NOT_RUNNING]),
        (":MMEM:IQVT:STOR:TRAC:I 'iq'", [], [NOT_RUNNING]),
        (":MMEM:PHVT:SHOW:TRAC?", [], [(200, "Unable to access Measurement")]),
    ]),
    ("the running display and the shared frequency settings answer", [
        (":SENS:PHVT:FREQ:SPAN 2E6;:SENS:FVT:FREQ:SPAN?", ["2.0000E+6"], []),
        (":DISP:FVT:Y?", ["50.0000E+3"], []),
    ]),
]


class SignalVsTimeAlone(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
