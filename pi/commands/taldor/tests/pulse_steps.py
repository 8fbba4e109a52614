#!/usr/bin/python3
"""The pulse analysis set-up commands end to end: quorva in stdio mode, its default scenario (whose
signal analysis runs the pulse results table on the shared pulse parameters) and TaldorPI.

Usage: pulse_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, main


def numbers(*values):
    """A check that an answer holds these numbers, separated by ';' or ','."""
    def check(answer):
        got = [float(v) for v in answer.replace(";", ",").split(",")]
        return len(got) == len(values) and all(
            abs(a - b) <= 1e-6 * abs(b) + 1e-12 for a, b in zip(got, values))
    check.__name__ = check.__qualname__ = f"numbers{values}"
    return check


RANGE = (222, "Data Out of Range")
# The runner keeps an error text up to its first comma: "..., can NOT set, always acq BW is MaxRTBW."
MAX_RTBW = (200, "selected Measurement Filter is No Filter-Max BW")
TIME_BLOCKS = ["FDOM", "OVER", "IRES"]

CASES = [
    ("set-up round trips through the shared parameters", [
        (":DISP:PULS:SEL:RES WIDT;:DISP:PULS:SEL:RES?", ["WIDT"], []),
        (":DISP:PULS:SEL:NUMB 3;:DISP:PULS:SEL:NUMB?", [numbers(3)], []),
        (":SENS:PULS:DET:POW:THR -30 DBC;:PULS:DET:POW?", [numbers(-30)], []),
        (":PULS:DET:POW 5;:PULS:DET:POW?", [numbers(-30)], [RANGE]),
        (":PULS:DET:TIME 2 S;:PULS:DET:TIME:THR?", [numbers(1e-7)], [RANGE]),
        (":PULS:DET:TIME 2e-6 S;:PULS:DET:TIME?", [numbers(2e-6)], []),
        (":PULS:DET:MEAS ON;:PULS:DET:MEAS?", ["1"], []),
        (":PULS:DET:NUMB 3;:PULS:DET:NUMB?", [numbers(3)], []),
        (":PULS:CARR:SEAR MAN;:PULS:CARR:SEAR?", ["MAN"], []),
        (":PULS:ANAL:RFAL NARR;:PULS:ANAL:RFAL?", ["NARR"], []),
        (":PULS:ANAL:PML 1e-7 S;:PULS:ANAL:PML?", [numbers(1e-7)], []),
        (":PULS:ANAL:RIPP 25 PCT;:PULS:ANAL:RIPP?", [numbers(25)], []),
        (":PULS:ANAL:IRES:CORR:AMPL ON;:PULS:ANAL:IRES:CORR:AMPL:STAT?", ["1"], []),
        (":PULS:ANAL:IRES:KOT 1e-6;:PULS:ANAL:IRES:KOT?", [numbers(1e-6)], []),
        (":DISP:PULS:SEL:NUMB MAX;:DISP:PULS:SEL:NUMB?", [numbers(1000)], []),
    ]),
    ("aliases of one setting, and the signal types' short forms", [
        (":PULS:SIGN:TYPE LCH;:PULS:MOD:TYPE?", ["LCH"], []),
        (":PULS:MOD:TYPE CWCH;:PULS:SIGN:TYPE?", ["CWCH"], []),
        (":PULS:SIGN:TYPE CWC;:PULS:MOD:TYPE?", ["CWC"], []),
        (":PULS:CARR:OFFS 1 MHZ;:PULS:FREF:OFFS?", [numbers(1e6)], []),
        (":PULS:FREF:OFFS -2e6;:PULS:CARR:OFFS?", [numbers(-2e6)], []),
        (":PULS:FREF:AUTO ON;:PULS:FREF:AUTO?", ["1"], []),
        (":PULS:FREF:CSL 1e9 Hz;:PULS:FREF:CSL?", [numbers(1e9)], []),
        (":PULS:FREF:CSL:AUTO ON;:PULS:FREF:CSL:AUTO?", ["1"], []),
        (":PULS:ANAL:LEV POW;:PULS:ANAL:LEV:FIFT?", ["POW"], []),
        (":PULS:ANAL:LEV:HUND IND;:PULS:ANAL:POIN:LOC?", ["IND"], []),
        (":PULS:ANAL:POIN:LOC AVER;:PULS:ANAL:LEV:HUND?", ["AVER"], []),
    ]),
    ("the filter bandwidth that the measurement filter applies", [
        (":PULS:FILT:MEAS?", ["GAUS"], []),
        (":PULS:FILT:BAND 5 MHZ;:PULS:FILT:BWID?", [numbers(5e6)], []),
        (":PULS:FILT:MEAS NONE;:PULS:FILT:BAND?", [numbers(40e6)], []),
        (":PULS:FILT:BWID 20e6;:PULS:FILT:BAND?", [numbers(20e6)], []),
        (":PULS:FILT:MEAS GAUS;:PULS:FILT:BAND?", [numbers(5e6)], []),
        (":PULS:FILT:MEAS MAXR;:PULS:FILT:BAND 1e6", [], [MAX_RTBW]),
        (":PULS:FILT:BWID 1e6;:PULS:FILT:BWID?", [numbers(20e6)], [MAX_RTBW]),
    ]),
    ("each block's measurement time", [
        step
        for block, offset in zip(TIME_BLOCKS, (1e-7, 2e-7, 3e-7))
        for step in [
            (f":PULS:ANAL:{block}:MEAS:TIME:METH ABS;:PULS:ANAL:{block}:MEAS:TIME:METH?", ["ABS"], []),
            (f":PULS:ANAL:{block}:MEAS:TIME:RLEV 10 PCT;:PULS:ANAL:{block}:MEAS:TIME:RLEV?", [numbers(10)], []),
            (f":PULS:ANAL:{block}:MEAS:TIME:STAR {offset} S;:PULS:ANAL:{block}:MEAS:TIME:STAR?",
             [numbers(offset)], []),
            (f":PULS:ANAL:{block}:MEAS:TIME:ALEN 2e-6;:PULS:ANAL:{block}:MEAS:TIME:ALEN?", [numbers(2e-6)], []),
            (f":PULS:ANAL:{block}:MEAS:TIME:RLEN 200;:PULS:ANAL:{block}:MEAS:TIME:RLEN?", [numbers(80)],
             [RANGE]),
        ]
    ] + [
        # The blocks are apart: the frequency domain's start is its own.
        (":PULS:ANAL:FDOM:MEAS:TIME:STAR?", [numbers(1e-7)], []),
    ]),
    ("the measurement windows", [
        (":DISP:PULS:MEAS:SEL RES;:DISP:PULS:MEAS:SEL?", ["RES"], []),
    ]),
]


class Pulse(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
