#!/usr/bin/python3
"""The pulse statistics commands end to end: quorva in stdio mode, its default scenario (whose
signal analysis runs the pulse statistics display on the shared pulse parameters; each acquisition
detects a train of five pulses whose average power is -12 - i/2 dBm for pulse i, 10 + i
microseconds wide and 100 microseconds apart, repeated at 10 kHz) and TaldorPI.

The display plots the result selected in the shared parameters (the average power): by pulse
number (trend), by the pulse's time (time trend), as the magnitude of its discrete Fourier
transform over the repetition rate (FFT) and as a histogram of its values.

Usage: statistics_steps.py <quorva> [quorva options]
"""
import cmath

from results_table_steps import numbers
from stdio_steps import StepTable, floats, main

AVERAGES = [-12 - i / 2 for i in range(5)]
NUMBERS = [1, 2, 3, 4, 5]
TIMES = [i * 100e-6 for i in range(5)]
FFT_X = [k * 10e3 / 5 for k in range(5)]
FFT_Y = [abs(sum(v * cmath.exp(-2j * cmath.pi * k * i / 5) for i, v in enumerate(AVERAGES))) / 5
         for k in range(5)]
# Four bins of 0.5 dB from -14 dBm: the largest value falls into the last one.
HISTOGRAM_X = [-13.75, -13.25, -12.75, -12.25]
HISTOGRAM_COUNTS = [1, 1, 1, 2]
# Ten automatic bins of 0.2 dB from -14 dBm; the indicator at -13.5 dBm reads the third.
AUTOMATIC_COUNTS = [1, 0, 1, 0, 0, 1, 0, 1, 0, 1]

TIME_TREND_ONLY = (200, "Markers only available for Time Trend plot")
S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")


def block(*values):
    """A check that a binary block holds these floats."""
    def check(answer):
        got = floats(answer)
        return len(got) == len(values) and all(
            abs(a - b) <= 1e-5 * abs(b) + 1e-9 for a, b in zip(got, values))
    check.__name__ = check.__qualname__ = f"block{values}"
    return check


def pairs(xs, ys):
    return [value for pair in zip(xs, ys) for value in pair]


CASES = [
    ("no pulses before the first acquisition; three statistics of each result in order", [
        (":FETC:PULS:STAT:AVER?", [], [(200, "no pulses detected")]),
        (":READ:PULS:STAT:AVER?", [numbers(-13, -14, -12)], []),
        (":FETC:PULS:STAT:WIDT?", [numbers(12e-6, 10e-6, 14e-6)], []),
        (":FETC:PULS:STAT:TIME?", [numbers(200e-6, 0, 400e-6)], []),
    ]),
    ("the pulse count and the readout pulse come from the shared parameters; no pulses is "
     "reported before a readout pulse that was not detected", [
        (":PULS:DET:MEAS ON;:PULS:DET:NUMB 3;:READ:PULS:STAT:PPOW?", [numbers(-10.5, -11, -10)], []),
        (":DISP:PULS:SEL:NUMB 4;:READ:PULS:STAT:PPOW?", [], [(200, "analysis failed")]),
        (":PULS:DET:NUMB 0;:READ:PULS:STAT:PPOW?", [], [(200, "no pulses detected")]),
        (":DISP:PULS:SEL:NUMB 1;:PULS:DET:MEAS OFF;:READ:PULS:STAT:PPOW?", [numbers(-11, -12, -10)], []),
    ]),
    ("one plot setting under two headers, answered by its short form", [
        (":PULS:STAT:PLOT FFT;:DISP:PULS:STAT:PLOT?", ["FFT"], []),
        (":DISP:PULS:STAT:PLOT TTR;:SENS:PULS:STAT:PLOT?", ["TTR"], []),
        (":DISP:PULS:STAT:PLOT HIST;:PULS:STAT:PLOT?", ["HIST"], []),
        (":PULS:STAT:PLOT TREN;:DISP:PULS:STAT:PLOT?", ["TREN"], []),
    ]),
    ("the plotted trace follows the plot", [
        (":READ:PULS:STAT:XY?", [block(*pairs(NUMBERS, AVERAGES))], []),
        (":FETC:PULS:STAT?", [block(*AVERAGES)], []),
        (":PULS:STAT:PLOT TTR;:FETC:PULS:STAT:XY?", [block(*pairs(TIMES, AVERAGES))], []),
        (":PULS:STAT:PLOT FFT;:FETC:PULS:STAT:Y?", [block(*FFT_Y)], []),
        (":FETC:PULS:STAT:X?", [block(*FFT_X)], []),
        (":PULS:STAT:PLOT HIST;:PULS:STAT:HIST:POIN:AUTO?", ["1"], []),
        (":PULS:STAT:HIST:POIN 4;:PULS:STAT:HIST:POIN:AUTO 0;:READ:PULS:STAT:XY?",
         [block(*pairs(HISTOGRAM_X, HISTOGRAM_COUNTS))], []),
        (":PULS:STAT:HIST:ORD PERC;:PULS:STAT:HIST:ORD?", ["PERC"], []),
        (":READ:PULS:STAT?", [block(20, 20, 20, 40)], []),
    ]),
    ("markers only in the time trend plot, numbered by the suffix of MARKer", [
        (":CALC:MARK:ADD;:CALC:PULS:STAT:MARK0:X 2E-4", [], [TIME_TREND_ONLY]),
        (":PULS:STAT:PLOT FFT;:CALC:PULS:STAT:MARK0:MAX", [], [TIME_TREND_ONLY]),
        (":PULS:STAT:PLOT HIST;:CALC:PULS:STAT:MARK0:Y?", [], [TIME_TREND_ONLY]),
        (":PULS:STAT:PLOT TTR;:CALC:PULS:STAT:MARK0:X 2E-4;:CALC:PULS:STAT:MARK0:X?", [numbers(200e-6)], []),
        (":CALC:PULS:STAT:MARK1:PEAK:LEFT", [], [(200, "Marker is not selected.")]),
        (":CALC:PULS:STAT:MARK5:MAX", [], [S130]),
        (":CALC:PULS:STAT:MARK0:DELT:Y?", [], [S130]),
    ]),
    ("the marker readout and the indicators only in their plots", [
        (":DISP:PULS:STAT:MARK:SHOW:STAT ON", [], [(200, "supported only when plot mode is FFT")]),
        (":CALC:PULS:STAT:FFT:IND:X 2 KHZ", [], [(200, "Indicator not available for non-FFT plot")]),
        (":CALC:PULS:STAT:HIST:IND:Y?", [], [(200, "Indicator not available for non-Histogram plot")]),
        (":PULS:STAT:PLOT FFT;:DISP:PULS:STAT:MARK:SHOW:STAT ON;:DISP:PULS:STAT:MARK:SHOW:STAT?", ["1"], []),
        (":CALC:PULS:STAT:FFT:IND:X 2 KHZ;:CALC:PULS:STAT:FFT:IND:X?", [numbers(2e3)], []),
        (":READ:PULS:STAT:X?", [block(*FFT_X)], []),
        (":CALC:PULS:STAT:FFT:IND:Y?", [numbers(FFT_Y[1])], []),
        (":CALC:PULS:STAT:HIST:IND:X -13", [], [(200, "Indicator not available for non-Histogram plot")]),
        (":PULS:STAT:PLOT HIST;:CALC:PULS:STAT:HIST:IND:X -13.5;:CALC:PULS:STAT:HIST:IND:X?",
         [numbers(-13.5)], []),
        (":READ:PULS:STAT?", [block(*AUTOMATIC_COUNTS)], []),
        (":CALC:PULS:STAT:HIST:IND:Y?", [numbers(1)], []),
        (":CALC:PULS:STAT:FFT:IND:Y?", [], [(200, "Indicator not available for non-FFT plot")]),
    ]),
    ("the display's scales and status", [
        (":DISP:PULS:STAT:Y:FULL 50;:DISP:PULS:STAT:Y:FULL?", [numbers(50)], []),
        (":DISP:PULS:STAT:Y:OFFS -20 V;:DISP:PULS:STAT:Y:OFFS?", [numbers(-20)], []),
        (":DISP:PULS:STAT:Y:STOP?", [numbers(-100)], []),
        (":DISP:PULS:STAT:X:NUMB 20;:DISP:PULS:STAT:X:OFFS 3;:DISP:PULS:STAT:X:NUMB?;:DISP:PULS:STAT:X:OFFS?",
         [numbers(20, 3)], []),
        (":DISP:PULS:STAT:Y:RSC;:DISP:PULS:STAT:X:RSC", [], []),
        (":DISP:PULS:STAT:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:PULS:STAT:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":STAT:PULS:STAT:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("a closed display: the markers skip the plot check and report what the core finds", [
        (":DISP:PULS:MEAS:DEL STAT;:CALC:PULS:STAT:MARK1:MAX", [], [(200, "Marker is not selected.")]),
        (":FETC:PULS:STAT?", [], [(200, "Unable to access measurement results")]),
        (":FETC:PULS:STAT:AVER?", [], [NOT_RUNNING]),
        (":DISP:PULS:STAT:PLOT?", [], [NOT_RUNNING]),
        (":CALC:PULS:STAT:FFT:IND:Y?", [], [NOT_RUNNING]),
        (":STAT:PULS:STAT:EVEN?", [], [NOT_RUNNING]),
    ]),
]


class Statistics(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
