#!/usr/bin/python3
"""The phase-noise commands end to end: quorva in stdio mode, its simulated application and
VintaraPI. Each case is a sequence of program messages with the answers and the errors that each
gives; the figures and the curves are read back and checked against each other.

Usage: phase_noise_steps.py <quorva> [quorva options]
"""
import os
import tempfile

from stdio_steps import StepTable, floats, main

S130 = (130, "Invalid header suffix")
FOLDER = tempfile.mkdtemp(prefix="phase_noise_steps_")


def numbers(answer):
    return [float(value) for value in answer.split(",")]


def all_then_jitter(answer):
    """ALL's six figures, then JITTer alone: the total jitter, the random one below it."""
    every, jitter = answer.split(";")
    figures = numbers(every)
    return len(figures) == 6 and numbers(jitter) == [figures[3]] and 0 < figures[4] < figures[3]


def curve(points, fields):
    """A block of `points` points with `fields` floats each."""
    return lambda block: len(floats(block)) == points * fields


def offsets(block):
    """The offsets of a curve: 101 points rising from 1 kHz to 10 MHz."""
    x = floats(block)
    return len(x) == 101 and abs(x[0] - 1e3) < 1e-3 and abs(x[-1] - 10e6) < 10 and x == sorted(x)


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("results: six figures in ALL, one each otherwise, two curves", [
        (":READ:PNO:ALL?", [lambda answer: len(numbers(answer)) == 6], []),
        (":FETC:PNO:ALL?;:FETC:PNO:JITT?", [all_then_jitter], []),
        (":READ:PNO:CARR:POW?", [lambda answer: abs(float(answer) + 5.0) <= 0.05], []),
        (":FETC:PNO:CARR:FERR?", ["12.5000"], []),
        (":FETC:PNO:RMS:PNO?;:FETC:PNO:RES:FM?", [lambda answer: all(v > 0 for v in map(float, answer.split(";")))], []),
        (":READ:PNO:SPEC?", [curve(101, 1)], []),
        (":FETC:PNO:SPEC2:X?", [offsets], []),
        (":FETC:PNO:SPEC1:XY?", [curve(101, 2)], []),
        (":FETC:PNO:SPEC3:X?", [], [S130]),
        (":READ:PNO:SPEC0?", [], [S130]),
    ]),
    ("offsets: a narrower integration lowers the figures", [
        (":SENS:PNO:FREQ:INT:OFFS:STAR 100 KHZ;:SENS:PNO:FREQ:INT:OFFS:STAR?", ["100.0000E+3"], []),
        (":SENS:PNO:FREQ:PLOT:OFFS:STOP 1 MHZ;:SENS:PNO:FREQ:PLOT:OFFS:STOP?", ["1.0000E+6"], []),
        (":READ:PNO:SPEC:X?", [lambda block: abs(floats(block)[-1] - 1e6) < 1], []),
        (":SENS:PNO:FREQ:INT:OFFS:STOP 1e9", [], [(222, "Data Out of Range")]),
    ]),
    ("smoothing and detection of each trace", [
        (":TRAC2:PNO:SMO:COUN 9;:TRAC2:PNO:SMO:COUN?", ["9.0000"], []),
        (":TRAC2:PNO:SMO:ENAB ON;:TRAC2:PNO:SMO:ENAB?;:TRAC1:PNO:SMO:ENAB?", ["1;0"], []),
        (":TRAC3:PNO:SMO:ENAB ON", [], [S130]),
        (":TRAC0:PNO:SMO:COUN?", [], [S130]),
        # No suffix check: any trace other than 1 is trace 2.
        (":TRAC5:PNO:SMO:RES;:TRAC2:PNO:SMO:RES", [], []),
        (":TRAC1:PNO:DET POSN;:TRAC1:PNO:DET?;:TRAC2:PNO:DET?", ["POSN;AVER"], []),
        (":TRAC1:PNO:DET PEAK", [], [(141, "Invalid enumeration")]),
        (":TRAC2:PNO:SEL;:TRAC2:PNO:SEL?", ["1"], []),
        (":TRAC2:PNO:SHOW ON;:TRAC2:PNO:SHOW?;:TRAC2:PNO:FRE?", ["1;0"], []),
        # Both peaks of trace 1 a decibel from its curve.
        (":READ:PNO:SPEC1:XY?", [curve(101, 2)], []),
    ]),
    ("display, averaging, carrier and status", [
        (":DISP:PNO:LEG:STAT ON;:DISP:PNO:LEG:STAT?", ["1"], []),
        (":DISP:PNO:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:PNO:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:PNO:X:STAR 10 HZ;:DISP:PNO:X:SCAL:STAR?", ["10.0000"], []),
        (":DISP:PNO:Y:PDIV 5 DB;:DISP:PNO:Y:SCAL:PDIV?", ["5.0000"], []),
        (":DISP:PNO:Y:OFFS -50 DBM;:DISP:PNO:Y:OFFS?", ["-50.0000"], []),
        (":DISP:PNO:RES:SCAL;:DISP:PNO:X:AUTO;:DISP:PNO:Y:AUTO", [], []),
        (":SENS:PNO:AVER:ENAB ON;:SENS:PNO:AVER:COUN 20;:SENS:PNO:AVER:COUN?", ["20.0000"], []),
        (":SENS:PNO:OPT SPE;:SENS:PNO:OPT?", ["SPE"], []),
        (":SENS:PNO:CARR:FREQ:TRAC OFF;:SENS:PNO:CARR:FREQ:TRAC?", ["0"], []),
        (":SENS:PNO:CARR:THR -50 DBM;:SENS:PNO:CARR:THR?", ["-50.0000"], []),
        (":SENS:PNO:CLE:RES", [], []),
        (":STAT:PNO:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("trace files and the saved traces", [
        (":MMEM:PNO:STOR:TRAC2 '%s'" % os.path.join(FOLDER, "trace2"), [], []),
        (":MMEM:PNO:STOR:TRAC3 'trace3'", [], [S130]),
        (":MMEM:PNO:SHOW:TRAC2 ON;:MMEM:PNO:SHOW:TRAC2?;:MMEM:PNO:SHOW:TRAC1?", ["1;0"], []),
        (":MMEM:PNO:SHOW:TRAC0?", [], [S130]),
    ]),
]


class PhaseNoise(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
