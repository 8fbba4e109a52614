#!/usr/bin/python3
"""The measurement window commands end to end: quorva in stdio mode with its default scenario
(one signal analysis showing the amplitude-vs-time, spectrum, phosphor spectrum, spectrogram and
signal-vs-time displays and the time overview) and KorbelPI. Windows are opened, selected and
deleted by their mnemonics; a display's commands follow its window.

Usage: general_meas_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, main

NOT_RUNNING = (200, "Measurement not running")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("the default window, opened once only", [
        (":DISP:GEN:MEAS:SEL?", ["AVT"], []),
        (":DISP:GEN:MEAS:NEW AVTime", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:NEW AVT", [], [(200, "Measurement already running")]),
    ]),
    ("windows opened, selected and answered by their short mnemonics", [
        (":DISP:GEN:MEAS:NEW SPECtrum", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:SEL SPEC;:DISP:GEN:MEAS:SEL?", ["SPEC"], []),
        (":DISP:GEN:MEAS:NEW LMSA", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:SEL LMSA;:DISP:GEN:MEAS:SEL?", ["LMSA"], []),
        (":DISP:GEN:MEAS:NEW PHVT", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:SEL PHVT;:DISP:GEN:MEAS:SEL?", ["PHVT"], []),
        (":DISP:GEN:MEAS:SEL FVT;:DISP:GEN:MEAS:SEL?", ["FVT"], []),
        (":DISP:GEN:MEAS:SEL IQVT;:DISP:GEN:MEAS:SEL?", ["IQVT"], []),
        (":DISP:GEN:MEAS:NEW SGR", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:SEL SGR;:DISP:GEN:MEAS:SEL?", ["SGR"], []),
        (":DISP:GEN:MEAS:SEL AVT;:DISP:GEN:MEAS:SEL?", ["AVT"], []),
    ]),
    ("the time overview is open but never primary; deleted and opened again", [
        (":DISP:GEN:MEAS:NEW TOV", [], [(200, "Measurement already running")]),
        (":DISP:GEN:MEAS:SEL TOV", [], [(200, "Time Overview cannot be Primary measurement.")]),
        (":DISP:GEN:MEAS:SEL?", ["AVT"], []),
        (":DISP:GEN:MEAS:DEL TOV;:DISP:GEN:MEAS:DEL TOV", [], [NOT_RUNNING]),
        (":DISP:TOV:Y?", [], [(200, "Unable to access Time Overview Measurement")]),
        (":DISP:GEN:MEAS:NEW TOV;:DISP:TOV:Y?", ["100.0000"], []),
    ]),
    ("the spectrogram deleted and opened again", [
        (":DISP:GEN:MEAS:DEL SGR", [], []),
        (":SENS:SGR:FREQ:CENT?", [], [(200, "Unable to access Spectrogram Measurement")]),
        (":DISP:GEN:MEAS:NEW SGR;:SENS:SGR:FREQ:CENT?", ["1.0000E+9"], []),
    ]),
    ("windows that are not open, and words that name none", [
        (":DISP:GEN:MEAS:DEL SPEC;:DISP:GEN:MEAS:SEL SPEC", [], [NOT_RUNNING]),
        (":DISP:GEN:MEAS:DEL PHVT;:DISP:GEN:MEAS:DEL PHVT", [], [NOT_RUNNING]),
        (":DISP:GEN:MEAS:NEW SPECAN", [], [(141, "Invalid enumeration")]),
        (":DISP:GEN:MEAS:SEL?", ["AVT"], []),
    ]),
    ("a deleted display answers its commands as not running, and runs again when opened", [
        (":SENS:AVT:METH TDBW;:SENS:AVT:METH?", ["TDBW"], []),
        (":DISP:GEN:MEAS:DEL AVT", [], []),
        (":SENS:AVT:METH?", [], [NOT_RUNNING]),
        (":FETC:AVT:MAX?", [], [(200, "Unable to get measurement")]),
        (":DISP:GEN:MEAS:DEL AVT", [], [NOT_RUNNING]),
        (":DISP:GEN:MEAS:NEW AVT;:DISP:GEN:MEAS:SEL AVT;:DISP:GEN:MEAS:SEL?", ["AVT"], []),
        (":SENS:AVT:METH?", ["SPAN"], []),
        (":READ:AVT:FIRS?", [lambda block: len(block) == 4000], []),
    ]),
]


class GeneralMeas(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
