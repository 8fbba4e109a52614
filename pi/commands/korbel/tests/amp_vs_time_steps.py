#!/usr/bin/python3
"""The amplitude-vs-time commands end to end: quorva in stdio mode, its simulated application and
KorbelPI. Each case is a sequence of program messages with the answers and the errors that
each gives; the waveform blocks are decoded and compared with the scalar results of the same
acquisition.

Usage: amp_vs_time_steps.py <quorva> [quorva options]; CMake passes the scenario amp_vs_time.toml
"""
from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("bandwidth within its range and only for its method", [
        (":SENS:AVT:BAND 1e6", [], [(200, "TDBW not available - BW Method is Span")]),
        (":SENS:AVT:METH?", ["SPAN"], []),
        (":SENS:AVT:METH TDBW;:SENS:AVT:BAND 2 MHZ;:SENS:AVT:BAND?", ["2.0000E+6"], []),
        (":SENS:AVT:BWID 1e9;:SENS:AVT:BWID?", ["2.0000E+6"], [(222, "Data Out of Range")]),
        (":SENS:AVT:SPAN 1e6", [], [(200, "TDBW not available - BW Method is TimeDomainBW")]),
        (":SENS:AVT:SPAN?", ["40.0000E+6"], []),
    ]),
    ("enumerations through the family's maps", [
        (":TRAC2:AVT:DET NEG;:TRAC2:AVT:DET?", ["NEG"], []),
        (":TRAC3:AVT:FUNC MAXH;:TRAC3:AVT:FUNC?", ["MAXH"], []),
        (":SENS:AVT:MAXT HUND;:SENS:AVT:MAXT?", ["HUND"], []),
        (":TRAC4:AVT:RIGH TRACE3;:TRAC4:AVT:RIGH?", ["TRACE3"], []),
    ]),
    ("header suffixes: processed traces, the math trace, markers", [
        (":TRAC4:AVT:COUN 5", [], [S130]),
        (":TRAC2:AVT:COUN 5;:TRAC2:AVT:COUN?", ["5.0000"], []),
        (":TRAC4:AVT:COUN:ENAB 1", [], [(200, "Trace 4 is not a processed trace")]),
        (":TRAC2:AVT:LEFT TRACE1", [], [S130]),
        (":CALC:AVT:MARK5:MAX", [], [S130]),
        (":CALC:AVT:MARK0:DELT:X?", [], [S130]),
        (":TRAC5:AVT?", [], [S130]),
    ]),
    ("markers of the display through the analysis's markers", [
        (":CALC:AVT:MARK1:TRAC TRACE2;:CALC:AVT:MARK1:TRAC?", ["TRACE2"], []),
        (":CALC:AVT:MARK0:TRAC?", ["TRACE1"], []),
        (":CALC:AVT:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
    ("marker readings: what the scenario gives, none for an added marker", [
        (":CALC:AVT:MARK0:X?;Y?", ["2.5000E-6;-31.2500"], []),
        (":CALC:AVT:MARK1:Y?", [], [(200, "Marker Y value invalid.")]),
        (":CALC:MARK:ADD;:CALC:AVT:MARK2:X?", [], [(200, "Marker X value invalid.")]),
    ]),
    ("time axis written directly, vertical offset by the power unit", [
        (":DISP:AVT:X:FULL 0.5;:DISP:AVT:X:FULL?", ["500.0000E-3"], []),
        (":DISP:AVT:X:OFFS 5;:DISP:AVT:X:OFFS?", ["5.0000"], []),
        # Written without looking at the verdict: a refused value is lost without an error.
        (":DISP:AVT:X:OFFS 100;:DISP:AVT:X:OFFS?", ["5.0000"], []),
        (":DISP:AVT:X:AUTO:STAT 1;:DISP:AVT:X:AUTO:STAT?", ["1"], []),
        (":DISP:AVT:Y:OFFS -20 V;:DISP:AVT:Y:OFFS?", ["-20.0000"], []),
        (":DISP:AVT:Y:FULL 50;:DISP:AVT:Y:FULL?", ["50.0000"], []),
    ]),
    ("trace selection and display switches", [
        (":DISP:AVT:SEL:THIR;:DISP:AVT:SEL:THIR?", ["1"], []),
        (":TRAC3:AVT:SEL?", ["1"], []),
        (":TRAC1:AVT:SEL?", ["0"], []),
        (":TRAC4:AVT 0;:TRAC4:AVT?", ["0"], []),
        (":DISP:AVT:LEG:STAT 1;:DISP:AVT:LEG:STAT?", ["1"], []),
        (":MMEM:AVT:SHOW:TRAC2 1;:MMEM:AVT:SHOW:TRAC2?", ["1"], []),
        (":STAT:AVT:EVEN?", ['0,"No events to report"'], []),
    ]),
]


class AmpVsTime(StepTable):
    cases = CASES

    def test_read_waits_for_results_and_blocks_match_the_scalars(self):
        answers = run([":FETC:AVT:MAX?", ":READ:AVT:FIRS?", ":FETC:AVT:SEC?", ":FETC:AVT:FOUR?", ":FETC:AVT:RES?",
                       ":FETC:AVT:MAX:THIR?", ":FETC:AVT:MAX?", ":SENS:AVT:BAND:ACT?", ":SYST:ERR:ALL?"])
        before, first, second, math, summary, third_max, plain_max, actual, queue = answers
        self.assertEqual(float(before), 0.0)
        first, second, math = floats(first), floats(second), floats(math)
        self.assertEqual(len(first), 1000)
        maximum, _, minimum, _, average = (float(v) for v in summary.split(","))
        self.assertAlmostEqual(max(first), maximum, places=3)
        self.assertAlmostEqual(min(first), minimum, places=3)
        self.assertAlmostEqual(sum(first) / len(first), average, places=3)
        for a, b, d in zip(first, second, math):
            self.assertAlmostEqual(b - a, 3.0, places=4)
            self.assertAlmostEqual(d, a - b, places=4)
        self.assertEqual(third_max, plain_max)
        self.assertEqual(float(actual), 10e6)
        self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    main()
