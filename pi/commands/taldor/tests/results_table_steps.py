#!/usr/bin/python3
"""The pulse results-table commands end to end: quorva in stdio mode, its default scenario (whose
signal analysis runs the pulse results table; each acquisition detects a train of five pulses,
pulse i being 10 + i microseconds wide, 100 microseconds apart, at a peak power of -10 - i/2 dBm,
on a carrier of 1 GHz plus the manual frequency offset) and TaldorPI.

Usage: results_table_steps.py <quorva> [quorva options]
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


NO_PULSES = (200, "number of detected pulse was 0(zero)")  # the runner keeps the text up to its comma
WIDTHS = numbers(1, 10e-6, 11e-6, 12e-6, 13e-6, 14e-6)

CASES = [
    ("no pulses before the first acquisition; READ acquires, FETCh answers the same", [
        (":FETC:PULS:WIDT?", [], [NO_PULSES]),
        (":READ:PULS:WIDT?", [WIDTHS], []),
        (":FETC:PULS:WIDT?", [WIDTHS], []),
        (":FETC:PULS:RES:WIDT?", [WIDTHS], []),
        (":FETC:PULS:PPOW?", [numbers(1, -10, -10.5, -11, -11.5, -12)], []),
        (":FETC:PULS:TIME?", [numbers(1, 0, 100e-6, 200e-6, 300e-6, 400e-6)], []),
        (":PULS:CARR:FREQ?", [numbers(1e9)], []),
    ]),
    ("one pulse, several pulses and none, by the detection limit", [
        (":PULS:DET:MEAS ON;:PULS:DET:NUMB 1;:READ:PULS:RES:PPOW?", [numbers(1, -10)], []),
        (":PULS:DET:NUMB 3;:READ:PULS:RINT?", [numbers(1, 100e-6, 100e-6, 100e-6)], []),
        (":PULS:DET:NUMB 0;:READ:PULS:WIDT?", [], [NO_PULSES]),
        # Without pulses the carrier frequency is not valid: the invalid-value number.
        (":PULS:CARR:FREQ?", [numbers(-340.2823e36)], []),
    ]),
    ("the carrier frequency follows the manual offset", [
        (":PULS:FREF:OFFS 2 MHZ;:READ:PULS:ATX?", [numbers(1, -25, -25.5, -26, -26.5, -27)], []),
        (":PULS:CARR:FREQ?", [numbers(1.002e9)], []),
    ]),
    ("columns shown", [
        (":DISP:PULS:RES:TIME OFF;:DISP:PULS:RES:TIME?;:DISP:PULS:RES:WIDT?", ["0;1"], []),
        (":DISP:PULS:RES:TIME ON;:DISP:PULS:RES:TIME?", ["1"], []),
    ]),
    ("the table's status, and a closed table: both lookups of a column run, the second one's error stands", [
        (":STAT:PULS:RES:EVEN?", ['0,"No events to report"'], []),
        (":DISP:PULS:MEAS:DEL RES;:STAT:PULS:RES:EVEN?", [], [(200, "Measurement not running")]),
        # The statistics and trace displays still give the shared parameters.
        (":FETC:PULS:WIDT?", [], [(200, "Measurement not running")]),
        (":DISP:PULS:MEAS:DEL STAT;:DISP:PULS:MEAS:DEL TRAC;:FETC:PULS:WIDT?", [],
         [(200, "Pulse measurement not running")]),
        (":PULS:CARR:FREQ?", [], [(200, "Measurement not running")]),
        (":DISP:PULS:RES:WIDT?", [], [(200, "Measurement not running")]),
    ]),
]


class ResultsTable(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
