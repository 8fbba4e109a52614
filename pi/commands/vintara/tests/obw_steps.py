#!/usr/bin/python3
"""The RF analysis's occupied-bandwidth and x-dB bandwidth commands end to end: quorva in stdio
mode, its simulated application and VintaraPI. The bandwidth results are checked against the
spectrum the same acquisition answers: the occupied band holds the asked share of the spectrum's
power, the x-dB band's edges lie the asked level below its peak.

Usage: obw_steps.py <quorva> [quorva options]; one test runs obw_refusing.toml beside it.
"""
import math

from stdio_steps import StepTable, errors, floats, main, run, run_with_scenario

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")
INVALID = "-340.2823E+36"
POINTS = 801
CENTRE = 900e6
STEP = 10e6 / (POINTS - 1)  # Hz between the points of the default 10 MHz measurement bandwidth


def number(predicate):
    return lambda answer: predicate(float(answer))


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("results before and after a READ", [
        (":FETC:OBW:OBW?", [INVALID], []),
        (":FETC:OBW:XDBB:LEFT:LEV?", [INVALID], []),
        (":READ:OBW:OBW?", [number(lambda bandwidth: 3.5e6 < bandwidth < 4.5e6)], []),
        # The occupied band's edge levels are absolute (dBm), the x-dB band's relative to its peak.
        (":FETC:OBW:OBW:LEFT:LEV?", [number(lambda level: level < -30)], []),
        (":FETC:OBW:XDBB:LEFT:LEV?", ["-26.0000"], []),
        (":FETC:OBW:XDBB:RIGH:LEV?", ["-26.0000"], []),
        (":READ:OBW:FREQ:ERR?", ["25.0000E+3"], []),
        (":FETC:OBW:XDBB:POW?", [number(lambda peak: abs(peak + 30) <= 0.05)], []),
        (":SENS:OBW:BAND:RES:ACT?;:SENS:OBW:BWID:ACT? 3", ["30.0000E+3;30.0000E+3"], []),
    ]),
    ("settings with their units and limits", [
        (":SENS:OBW:PERC 95 PCT;:SENS:OBW:PERC? 1", ["95.0000"], []),
        (":SENS:OBW:PERC 100", [], [(222, "Data Out of Range")]),
        (":SENS:OBW:XDBL 3 DB;:SENS:OBW:XDBL?", ["3.0000"], []),
        (":SENS:OBW:AVER ON;:SENS:OBW:AVER?", ["1"], []),
        (":SENS:OBW:AVER:COUN 20;:SENS:OBW:AVER:COUN?", ["20.0000"], []),
        (":SENS:OBW:BAND:RES 100 KHZ;:SENS:OBW:BWID?", ["100.0000E+3"], []),
        (":SENS:OBW:BWID:RES:AUTO ON;:SENS:OBW:BAND:RES:AUTO?", ["1"], []),
        (":SENS:OBW:BWID:MEAS 20 MHZ;:SENS:OBW:BAND:MEAS?", ["20.0000E+6"], []),
        (":SENS:OBW:BAND:VID 1 MHZ;:SENS:OBW:BWID:VID?", ["1.0000E+6"], []),
        (":SENS:OBW:BAND:VID:STAT ON;:SENS:OBW:BWID:VID:STAT?", ["1"], []),
        (":SENS:OBW:FREQ:CENT 2 GHZ;:SENS:OBW:FREQ:CENT?", ["2.0000E+9"], []),
        (":SENS:OBW:FREQ:CENT 7 GHZ", [], [(222, "Data Out of Range")]),
        (":SENS:OBW:FREQ:STEP 5 MHZ;:SENS:OBW:FREQ:STEP?", ["5.0000E+6"], []),
        (":SENS:OBW:FREQ:STEP:AUTO ON;:SENS:OBW:FREQ:STEP:AUTO?", ["1"], []),
        (":TRAC:OBW:MAXH ON;:TRAC7:OBW:MAXH?", ["1"], []),
        (":SENS:OBW:CLE:RES", [], []),
        (":STAT:OBW:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("display", [
        (":DISP:OBW:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:OBW:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:OBW:MARK:SHOW:STAT OFF;:DISP:OBW:MARK:SHOW:STAT?", ["0"], []),
        (":DISP:OBW:SEL:BAND XDB;:DISP:OBW:SEL:BAND?", ["XDB"], []),
        (":DISP:OBW:X 5 MHZ;:DISP:OBW:X:SCAL?", ["5.0000E+6"], []),
        (":DISP:OBW:X:OFFS 1 MHZ;:DISP:OBW:X:OFFS?", ["1.0000E+6"], []),
        (":DISP:OBW:Y 50 DB;:DISP:OBW:Y?", ["50.0000"], []),
        (":DISP:OBW:Y:OFFS -10 DBM;:DISP:OBW:Y:SCAL:OFFS?", ["-10.0000"], []),
        (":DISP:OBW:RES:SCAL;:DISP:OBW:X:AUTO;:DISP:OBW:Y:AUTO", [], []),
    ]),
    ("markers", [
        (":CALC:OBW:MARK5:MAX", [], [S130]),
        (":CALC:OBW:MARK0:DELT:X?", [], [S130]),
        (":CALC:OBW:MARK1:PEAK:HIGH", [], [(200, "Marker is not selected.")]),
        (":CALC:OBW:MARK4:DELT:Y?", [], [(200, "Marker is not selected.")]),
        (":CALC:OBW:MARK5:SET:CENT", [], [S130]),
    ]),
    ("texts of a measurement whose window is closed", [
        (":DISP:GPRF:MEAS:DEL OBW", [], []),
        (":SENS:OBW:PERC?", [], [(200, "Unable to access measurement")]),
        (":DISP:OBW:RES:SCAL", [], [(200, "Unable to access measurement")]),
        (":CALC:OBW:MARK1:CENT", [], [(200, "Unable to access measurement")]),
        (":FETC:OBW:OBW?", [], [NOT_RUNNING]),
        (":READ:OBW:SPEC?", [], [NOT_RUNNING]),
        (":SENS:OBW:BAND:RES:ACT?", [], [NOT_RUNNING]),
        (":DISP:GPRF:MEAS:NEW OBW;:SENS:OBW:PERC?", ["99.0000"], []),
    ]),
]


def spectrum_power(levels):
    """The total power (dBm) of a spectrum's points."""
    return 10 * math.log10(sum(10 ** (level / 10) for level in levels))


class OBW(StepTable):
    cases = CASES

    def test_bandwidths_agree_with_the_spectrum(self):
        queries = [":FETC:OBW:OBW?", ":FETC:OBW:OBW:POW?", ":FETC:OBW:OBW:LEFT:FREQ?", ":FETC:OBW:OBW:RIGH:FREQ?",
                   ":FETC:OBW:OBW:LEFT:LEV?", ":FETC:OBW:OBW:RIGH:LEV?", ":FETC:OBW:XDBB?",
                   ":FETC:OBW:XDBB:LEFT:FREQ?", ":FETC:OBW:XDBB:RIGH:FREQ?"]
        # Below 1 GHz the frequencies answer with 100 Hz resolution.
        answers = run([":SENS:OBW:FREQ:CENT 900 MHZ;:SENS:OBW:PERC 95;:SENS:OBW:XDBL 10", ":READ:OBW:SPEC?"] + queries + [":SYST:ERR:ALL?"])
        levels = floats(answers[0])
        width, power, left, right, left_level, right_level, xdb, xdb_left, xdb_right = map(float, answers[1:10])
        self.assertEqual(errors(answers[10]), [])
        self.assertEqual(len(levels), POINTS)
        frequencies = [CENTRE + 10e6 * (i / (POINTS - 1) - 0.5) for i in range(POINTS)]
        self.assertAlmostEqual(power, spectrum_power(levels), places=3)
        inside = [level for f, level in zip(frequencies, levels) if left <= f <= right]
        share = 10 ** ((spectrum_power(inside) - power) / 10)
        self.assertGreaterEqual(share, 0.95)
        self.assertLess(share, 0.95 + 2 * 10 ** ((max(left_level, right_level) - power) / 10))
        self.assertAlmostEqual(width, right - left, delta=1e3)
        for edge, level in ((left, left_level), (right, right_level)):
            self.assertAlmostEqual(levels[round((edge - frequencies[0]) / STEP)], level, places=3)
        peak = max(levels)
        for edge in (xdb_left, xdb_right):
            at = (edge - frequencies[0]) / STEP
            inner, outer = (math.floor(at), math.ceil(at)) if edge > CENTRE else (math.ceil(at), math.floor(at))
            self.assertGreater(levels[inner], peak - 10 - 1e-3)
            self.assertLessEqual(levels[outer], peak - 10 + 1e-3)
        self.assertAlmostEqual(xdb, xdb_right - xdb_left, delta=1e3)

    def test_refused_writes_are_reported(self):
        answers = run_with_scenario("obw_refusing.toml", [
            ":DISP:OBW:RES:SCAL", ":SYST:ERR:ALL?", ":CALC:OBW:MARK1:SET:CENT", ":SYST:ERR:ALL?",
            ":SENS:OBW:FREQ:CENT?", ":READ:OBW:XDBB:POW?", ":SYST:ERR:ALL?", ":READ:OBW:OBW?"])
        reset, centre, frequency, missing, bandwidth = answers
        # The frequency axis refuses its reset: that is reported, not the vertical axis's verdict.
        self.assertEqual(errors(reset), [(222, "Data not valid")])
        self.assertEqual(errors(centre), [(222, "Data Out of Range")])
        self.assertEqual(frequency, "1.0000E+9")
        self.assertEqual(errors(missing), [(200, "Unable to access result")])
        self.assertTrue(3.5e6 < float(bandwidth) < 4.5e6, bandwidth)


if __name__ == "__main__":
    main()
