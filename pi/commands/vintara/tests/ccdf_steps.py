#!/usr/bin/python3
"""The RF analysis's CCDF commands end to end: quorva in stdio mode, its simulated application and
VintaraPI. The summary figures and curves are compared with the CCDF of a noise-like (Gaussian)
signal, whose power is exponentially distributed: the probability that it exceeds its average by
x dB is exp(-10^(x/10)); the simulated signal never exceeds its crest factor (the peak-to-average
figure, 10 dB give or take 0.2).

Usage: ccdf_steps.py <quorva> [quorva options]
"""
import math

from stdio_steps import StepTable, floats, main, run

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")
EMPTY = (200, "data is empty")
SINGLE_ONLY = (200, "available only under Single(use Analysis Length) method")
NOT_ACTIVE = (200, "current selected trace is not TRACE")
NOT_TOTAL = (200, "Measurement Time type should be TOTal")
LEVELS = [0.1 * k for k in range(121)]  # dB above the average power


def gaussian_percent(level):
    return 100.0 * math.exp(-10 ** (level / 10))


def gaussian_level(percent):
    return 10 * math.log10(math.log(100.0 / percent))


def near(value, tolerance):
    return lambda answer: abs(float(answer) - value) <= tolerance


def figures(answer):
    """The nine summary figures: average power (dBm), its probability (%), then in dB the
    peak-to-average ratio and the levels exceeded with 10, 1, 0.1, 0.01, 0.001 and 0.0001 %."""
    values = [float(v) for v in answer.split(",")]
    if len(values) != 9:
        return False
    power, percent, peak, tabular = values[0], values[1], values[2], values[3:]
    expected = [min(gaussian_level(p), peak) for p in (10, 1, 0.1, 0.01, 0.001, 0.0001)]
    return (abs(power + 10) <= 0.05 and abs(percent - gaussian_percent(0)) < 1e-3 and abs(peak - 10) <= 0.2
            and all(abs(t - e) < 1e-3 for t, e in zip(tabular, expected)))


def curve_of(expected_y, fields):
    """A block of the curve's points: `fields` "y", "x" or "xy" per point."""
    def check(block):
        values = floats(block)
        if fields == "xy":
            xs, ys = values[0::2], values[1::2]
        else:
            xs, ys = (values, None) if fields == "x" else (None, values)
        if len(values) != len(LEVELS) * len(fields):
            return False
        if xs is not None and any(abs(x - level) > 1e-5 for x, level in zip(xs, LEVELS)):
            return False
        return ys is None or all(expected_y(level, y) for level, y in zip(LEVELS, ys))
    return check


def gaussian(level, y):
    return abs(y - gaussian_percent(level)) < 1e-3


def clipped_gaussian(level, y):
    """The simulated signal: Gaussian below its crest factor (somewhere in 9.8 to 10.2 dB)."""
    return gaussian(level, y) or (level >= 9.7 and y == 0.0)


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("figures, and READ only under the single time type", [
        (":FETC:CCDF?", [], [EMPTY]),
        (":SENS:CCDF:TIME:TYPE CONT;:SENS:CCDF:TIME:TYPE?", ["CONT"], []),
        (":READ:CCDF?", [], [SINGLE_ONLY]),
        (":READ:CCDF:SEC:XY?", [], [SINGLE_ONLY]),
        # Neither READ started an acquisition.
        (":FETC:CCDF?", [], [EMPTY]),
        (":SENS:CCDF:TIME:TYPE TOT;:READ:CCDF:THIR?", [], [SINGLE_ONLY]),
        (":SENS:CCDF:TIME:TYPE SINGL;:READ:CCDF?", [figures], []),
        (":SENS:CCDF:TIME:TYPE CONT;:FETC:CCDF?", [figures], []),
    ]),
    ("curves of the three traces", [
        (":READ:CCDF:FIRS?", [curve_of(clipped_gaussian, "y")], []),
        (":FETC:CCDF:FIRS:Y?", [curve_of(clipped_gaussian, "y")], []),
        (":FETC:CCDF:FIRS:X?", [curve_of(None, "x")], []),
        (":FETC:CCDF:SEC:XY?", [curve_of(clipped_gaussian, "xy")], []),
        (":READ:CCDF:THIR:XY?", [curve_of(gaussian, "xy")], []),
    ]),
    ("read-outs of the active trace", [
        (":TRAC2:CCDF:X?", [], [NOT_ACTIVE]),
        (":TRAC3:CCDF:Y?", [], [NOT_ACTIVE]),
        # The parser takes no "%" suffix (a suffix is letters only): the X read-out is a plain number.
        (":TRAC:CCDF:X 10;:TRAC1:CCDF:X?", ["10.0000"], []),
        (":READ:CCDF?", [figures], []),
        (":TRAC1:CCDF:Y?", [near(gaussian_level(10), 0.01)], []),
        (":TRAC1:CCDF:X 200", [], [(222, "Data Out of Range")]),
        (":DISP:CCDF:SEL:THIR;:DISP:CCDF:SEL:FIRS?;:DISP:CCDF:SEL:THIR?", ["0;1"], []),
        (":TRAC3:CCDF:X 1;:TRAC3:CCDF:Y?", [near(gaussian_level(1), 0.01)], []),
        (":TRAC1:CCDF:Y?", [], [NOT_ACTIVE]),
        (":TRAC2:CCDF:SEL;:TRAC2:CCDF:SEL?;:TRAC3:CCDF:SEL?", ["1;0"], []),
        (":TRAC2:CCDF:X?", ["1.0000"], []),
        (":TRAC4:CCDF:X?", [], [S130]),
    ]),
    ("settings, trace switches and files", [
        (":SENS:CCDF:BAND 5 MHZ;:SENS:CCDF:BWID?", ["5.0000E+6"], []),
        (":SENS:CCDF:BWID 1 GHZ", [], [(222, "Data Out of Range")]),
        (":SENS:CCDF:TIME:TOT:LENG 2", [], [NOT_TOTAL]),
        (":SENS:CCDF:TIME:TOT:LENG?", [], [NOT_TOTAL]),
        (":SENS:CCDF:TIME:TYPE TOT;:SENS:CCDF:TIME:TOT:LENG 2.5 S;:SENS:CCDF:TIME:TOT:LENG?", ["2.5000"], []),
        (":SENS:CCDF:CLE", [], []),
        (":DISP:CCDF:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:CCDF:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:CCDF:LEG:STAT?", ["1"], []),
        (":TRAC2:CCDF:SHOW?;:TRAC3:CCDF:SHOW?", ["0;1"], []),
        (":TRAC2:CCDF:SHOW ON;:TRAC2:CCDF:SHOW?", ["1"], []),
        (":TRAC4:CCDF:SHOW ON", [], [S130]),
        (":TRAC2:CCDF:FRE ON;:TRAC2:CCDF:FRE?", ["1"], []),
        (":TRAC3:CCDF:FRE ON", [], [S130]),
        (":MMEM:CCDF:STOR:TRAC1 'ccdf1'", [], []),
        (":MMEM:CCDF:LOAD:TRAC3 'ccdf1'", [], [S130]),
        (":MMEM:CCDF:SHOW:TRAC2 ON;:MMEM:CCDF:SHOW:TRAC2?", ["1"], []),
        (":MMEM:CCDF:SHOW:TRAC3?", [], [S130]),
        (":STAT:CCDF:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("texts of a measurement whose window is closed", [
        (":DISP:GPRF:MEAS:DEL CCDF", [], []),
        (":DISP:CCDF:SEL:FIRS", [], [(200, "Unable to get measurement")]),
        (":TRAC2:CCDF:SEL?", [], [(200, "Unable to get measurement")]),
        (":FETC:CCDF?", [], [(200, "Unable to access Measurement Results")]),
        (":READ:CCDF:FIRS?", [], [(200, "Unable to access Measurement Results")]),
        (":TRAC1:CCDF:X?", [], [(200, "Unable to access Measurement Results")]),
        (":SENS:CCDF:TIME:TOT:LENG?", [], [(200, "Unable to access Measurement Results")]),
        (":MMEM:CCDF:SHOW:TRAC1?", [], [(200, "Unable to access Measurement Parameters")]),
        (":DISP:CCDF:LEG:STAT?", [], [NOT_RUNNING]),
        (":STAT:CCDF:EVEN?", [], [NOT_RUNNING]),
        (":DISP:GPRF:MEAS:NEW CCDF;:SENS:CCDF:BAND?", ["10.0000E+6"], []),
    ]),
]


class CCDF(StepTable):
    cases = CASES

    def test_read_out_of_an_inactive_trace_names_the_trace(self):
        answers = run([":TRAC2:CCDF:X?", ":SYST:ERR:ALL?"])
        self.assertIn(";current selected trace is not TRACE,2 , Specify first via :DISP:CCDF:SEL:FIRS|SEC|THIR ",
                      answers[0])

    def test_the_accumulated_trace_restarts_on_clear(self):
        # The third round's crest factor is the lowest: the mean of three rounds keeps the levels
        # that the third round no longer reaches, an accumulation restarted with it does not.
        accumulated, latest = run([":READ:CCDF?", ":READ:CCDF?", ":READ:CCDF:SEC?", ":FETC:CCDF:FIRS?"])[2:]
        self.assertNotEqual(floats(accumulated), floats(latest))
        restarted, latest = run([":READ:CCDF?", ":READ:CCDF?", ":SENS:CCDF:CLE", ":READ:CCDF:SEC?",
                                 ":FETC:CCDF:FIRS?"])[2:]
        self.assertEqual(floats(restarted), floats(latest))

if __name__ == "__main__":
    main()
