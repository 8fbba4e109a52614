#!/usr/bin/python3
"""A user's first session with each command set, against quorva's default scenario: set a
measurement up, acquire with :INIT;*OPC?, fetch its results and read the error queue (empty).
One case per plug-in; every measurement it needs is open in the default scenario.

Usage: workflows_steps.py <quorva>
"""
from stdio_steps import StepTable, floats, main


def numbers(count):
    """An answer of `count` numbers, separated by commas (one unit) or semicolons (units)."""
    def check(answer):
        values = answer.replace(";", ",").split(",")
        return len(values) == count and all(float(value) == float(value) for value in values)
    return check


def trace(block):
    """A block of 4-byte floats, at least one, none of them NaN."""
    return isinstance(block, bytes) and len(block) > 0 and all(value == value for value in floats(block))


ACQUIRE = (":INIT;*OPC?", ["1"], [])

CASES = [
    ("KorbelPI: amplitude versus time and spectrum", [
        (":SENS:AVT:METH SPAN;:SENS:AVT:SPAN 20MHZ;:TRAC1:AVT:DET POS", [], []),
        ACQUIRE,
        (":FETC:AVT:RES?", [numbers(5)], []),
        (":FETC:AVT:FIRS?", [trace], []),
        (":FETC:SPEC:TRAC1?", [trace], []),
    ]),
    ("VintaraPI: adjacent-channel power, CCDF, phase noise, spurious search", [
        (":SENS:ACP:AVER:COUN 4", [], []),
        ACQUIRE,
        (":FETC:ACP?", [numbers(5)], []),
        (":FETC:CCDF?", [numbers(9)], []),
        (":FETC:PNO:ALL?", [numbers(6)], []),
        (":FETC:SPUR:COUN?", [numbers(1)], []),
    ]),
    ("OstrelPI: signal quality, constellation, error versus time", [
        ACQUIRE,
        (":FETC:SQU:RMS:EVM?;:FETC:SQU:FREQ:ERR?", [numbers(2)], []),
        (":FETC:CONS:RES?", [numbers(3)], []),
        (":FETC:EVM:RMS?", [numbers(1)], []),
    ]),
    ("TaldorPI: pulse results, statistics and trace", [
        ACQUIRE,
        (":FETC:PULS:WIDT?", [numbers(6)], []),
        (":FETC:PULS:STAT?", [trace], []),
        (":FETC:PULS:TRAC?", [trace], []),
    ]),
    ("BriscaPI: AM demodulation", [
        ACQUIRE,
        (":FETC:AM:RES?", [numbers(3)], []),
    ]),
    ("FeldanePI: digitizer source records", [
        (":FETC:RFIN:REC:IDS?", ["1,1"], []),
    ]),
]


class Workflows(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
