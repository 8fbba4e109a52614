#!/usr/bin/python3
"""The digitizer source commands end to end: quorva in stdio mode, its simulated digitizer source
(inputs CH1 to CH4, detector mode AUTO, one stored real-time record set of 1000 IQ pairs, pair k
being (k, -k) / 1000) and FeldanePI.

Usage: source_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, floats, main

SAMPLES = 1000


def pairs(first, count):
    """A check that a block holds `count` IQ pairs starting at pair `first` of the record."""
    def check(block):
        values = floats(block)
        expected = [v for k in range(first, first + count) for v in (k / SAMPLES, -k / SAMPLES)]
        return len(values) == len(expected) and all(abs(a - b) < 1e-6 for a, b in zip(values, expected))
    check.__name__ = check.__qualname__ = f"pairs({first}, {count})"
    return check


def number(value):
    def check(answer):
        return abs(float(answer) - value) <= 1e-9 * max(1.0, abs(value))
    check.__name__ = check.__qualname__ = f"number({value})"
    return check


AUTO = (200, "Can't set value while Detector Mode is in AUTO")

CASES = [
    ("record identifiers, IQ pairs and the ranges the record clips", [
        (":FETC:RFIN:REC:IDS?", ["1,1"], []),
        (":FETC:RFIN:IQ? -1", [pairs(0, SAMPLES)], []),
        (":FETC:RFIN:IQ? 1,10,19", [pairs(10, 10)], []),
        (":FETC:RFIN:IQ? -1,-5,3", [pairs(0, 4)], []),
        (":FETC:RFIN:IQ? -1,8,4", [pairs(4, 1)], []),
        (":FETC:RFIN:IQ? -1,990,2000", [pairs(990, 10)], []),
        (":FETC:RFIN:IQ? -1,5000,6000", [pairs(0, 0)], []),
        (":FETC:RFIN:IQ? 7", [], [(200, "Record not found")]),
        (":FETC:RFIN:IQ?", [], [(109, "Unexpected termination detected")]),
    ]),
    ("the record header: nine items, the fifth repeating the first", [
        (":FETC:RFIN:IQ:HEAD? -1", [lambda a: a.split(",")[4] == a.split(",")[0] and len(a.split(",")) == 9], []),
        (":FETC:RFIN:IQ:HEAD? 3", [], [(200, "Record not found")]),
    ]),
    ("channels by name without regard to case", [
        (':SENS:QUOR:ACQ:CHAN "ch2";:SENS:QUOR:ACQ:CHAN?', ['"CH2"'], []),
        (':SENS:QUOR:ACQ:CHAN "CH9";:SENS:QUOR:ACQ:CHAN?', ['"CH2"'], [(200, "Invalid Channel selection")]),
    ]),
    ("what the application controls, and the reset", [
        (":SENS:QUOR:ACQ:CONT:SAMP:RATE 0;:SENS:QUOR:ACQ:CONT:SAMP:RATE?", ["0"], []),
        (":SENS:QUOR:ACQ:CONT:VERT ON;:SENS:QUOR:ACQ:CONT:VERT?", ["1"], []),
        (":SENS:QUOR:ACQ:RES", [], []),
    ]),
    ("the detector mode gates the span, length and samples", [
        (":SENS:QUOR:ACQ:MODE?", ["AUTO"], []),
        (":SENS:QUOR:ACQ:BAND 1E6", [], [AUTO]),
        (":SENS:QUOR:ACQ:SAMP 10", [], [AUTO]),
        (":SENS:QUOR:ACQ:MODE SAMP;:SENS:QUOR:ACQ:MODE?", ["SAMP"], []),
        (":SENS:QUOR:ACQ:SEC 1E-3", [], [(200, "Can't set value while Detector Mode is SAMPles")]),
        (":SENS:QUOR:ACQ:BWID 20 MHZ;:SENS:QUOR:ACQ:BAND?", [number(20e6)], []),
        (":SENS:QUOR:ACQ:SAMP 5000;:SENS:QUOR:ACQ:SAMP?", [number(5000)], []),
        (":SENS:QUOR:ACQ:MODE LENG", [], []),
        (":SENS:QUOR:ACQ:SAMP 10", [], [(200, "Can't set value while Detector Mode is LENGth")]),
        (":SENS:QUOR:ACQ:SEC 1 MS;:SENS:QUOR:ACQ:SEC?", [number(1e-3)], []),
    ]),
    ("the application's verdict on a value is reported", [
        (":SENS:QUOR:ACQ:MODE SAMP;:SENS:QUOR:ACQ:BAND 1E12", [], [(222, "Data Out of Range")]),
    ]),
    ("the memory figures", [
        (":SENS:QUOR:ACQ:MEM:USED?", [number(12.5)], []),
        (":SENS:QUOR:ACQ:MEM:CAP?", [number(2.0)], []),
        (":SENS:QUOR:ACQ:MEM:AVA:SAMP?", [number(1e8)], []),
    ]),
]


class Source(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
