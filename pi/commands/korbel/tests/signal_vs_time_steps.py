#!/usr/bin/python3
"""The signal-vs-time commands end to end: quorva in stdio mode, its simulated application and
KorbelPI, over the phase, IQ and frequency-vs-time displays. Each case is a sequence of program
messages with the answers and the errors that each gives.

Usage: signal_vs_time_steps.py <quorva> [quorva options]; CMake passes the scenario
signal_vs_time.toml
"""
import math

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
U113 = (113, "Command not found")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("marker forms: suffixes, a plain MARKer is marker 1, the query's number is ignored", [
        (":CALC:PHVT:MARK0:X?;Y?", ["1.0000E-3;45.0000"], []),
        (":CALC:PHVT:MARK0:Y? 3", ["45.0000"], []),
        (":CALC:PHVT:MARK0:DELT:X?", [], [S130]),
        (":CALC:IQVT:MARK5:Y?", [], [S130]),
        (":CALC:FVT:MARK5:MAX", [], [S130]),
        (":CALC:IQVT:MARK:TRAC TRACE2;:CALC:IQVT:MARK1:TRAC?", ["TRACE2"], []),
        (":CALC:IQVT:MARK0:TRAC?", ["TRACE1"], []),
        (":CALC:FVT:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
    ("the displays differ: marker trace, DELTa:X set form, Y rescale, Y axis, Y units", [
        (":CALC:PHVT:MARK:TRAC?", [], [U113]),
        (":CALC:FVT:MARK1:DELT:X 2E-3;:CALC:FVT:MARK1:X?", ["2.0000E-3"], []),
        (":CALC:PHVT:MARK1:DELT:X 1E-3", [], [(100, "Command not allowed")]),
        (":DISP:FVT:Y:RESC", [], [U113]),
        (":DISP:FVT:Y:AUTO;:DISP:PHVT:Y:RESC;:DISP:IQVT:Y:RESC", [], []),
        (":DISP:IQVT:Y:AXIS MOD", [], [U113]),
        (":DISP:PHVT:Y:AXIS CONT;:DISP:PHVT:Y:AXIS?", ["CONT"], []),
        (":DISP:PHVT:Y:AXIS:REF 30;:DISP:PHVT:Y:AXIS:REF?", ["30.0000"], []),
        (":DISP:PHVT:Y:AXIS:REF 1000", [], [(222, "Data Out of Range")]),
        (":DISP:PHVT:Y 90 DEG;:DISP:PHVT:Y?", ["90.0000"], []),
        (":DISP:PHVT:Y 2 V", [], [(130, "Unrecognized suffix")]),
        (":DISP:IQVT:Y:OFFS -0.5 V;:DISP:IQVT:Y:OFFS?", ["-500.0000E-3"], []),
        (":DISP:FVT:Y 1 KHZ;:DISP:FVT:Y?", ["1000.0000"], []),
        (":DISP:FVT:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:FVT:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:PHVT:WIND:TRAC:GRAT:GRID:STAT?", ["1"], []),
    ]),
    ("one time axis for the three displays: MAXimum and MINimum write its bounds", [
        (":DISP:IQVT:X MAX;:DISP:PHVT:X?;:DISP:FVT:X?;:DISP:FVT:X:MAX?", ["10.0000;10.0000;10.0000"], []),
        (":DISP:PHVT:X:OFFS MIN;:DISP:PHVT:X:OFFS?;:DISP:IQVT:X:OFFS:MIN?", ["-10.0000;-10.0000"], []),
        (":DISP:PHVT:X:OFFS 2E-3;:DISP:IQVT:X:OFFS?", ["2.0000E-3"], []),
        # Written without looking at the verdict: a refused value is lost without an error.
        (":DISP:FVT:X:OFFS 20;:DISP:FVT:X:OFFS?", ["2.0000E-3"], []),
        (":DISP:FVT:X 0.5 S;:DISP:IQVT:X?", ["500.0000E-3"], []),
        (":DISP:FVT:X:AUTO:STAT ON;:DISP:PHVT:X:AUTO:STAT?", ["1"], []),
        (":DISP:PHVT:X:AUTO", [], []),
    ]),
    ("IQ vs time: results and files per trace, settings of the trace reach the I trace", [
        (":TRAC:IQVT:COUN 5;:TRAC:IQVT:COUN:ENAB ON;:TRAC:IQVT:COUN?;COUN:ENAB?", ["5.0000;1"], []),
        (":SENS:IQVT:TRAC:AVER:COUN 7;:TRAC:IQVT:AVER:COUN?", ["7.0000"], []),
        (":SENS:IQVT:TRAC:SEL:Q;:SENS:IQVT:TRAC:SEL:Q?", ["1"], []),
        (":SENS:IQVT:TRAC:ENAB:Q OFF;:TRAC:IQVT:ENAB:Q?;:TRAC:IQVT:ENAB:I?", ["0;1"], []),
        (":SENS:IQVT:TRAC:DET NEG;:TRAC:IQVT:DET?", ["NEG"], []),
        (":TRAC:IQVT:FUNC AVER;:SENS:IQVT:TRAC:FUNC?", ["AVER"], []),
        (":MMEM:IQVT:SHOW:TRAC:Q ON;:MMEM:IQVT:SHOW:TRAC:Q?;:MMEM:IQVT:SHOW:TRAC:I?", ["1;0"], []),
        (":MMEM:IQVT:LOAD:TRAC 'iq'", [], [U113]),
    ]),
    ("acquisition and trace settings of the three displays", [
        (":SENS:PHVT:FREQ:SPAN 1E6;:SENS:FVT:FREQ:SPAN?;:SENS:IQVT:FREQ:SPAN?", ["1.0000E+6;1.0000E+6"], []),
        (":SENS:FVT:MAXT TENK;:SENS:FVT:MAXT?;:SENS:PHVT:MAXT?", ["TENK;ONEK"], []),
        (":TRAC3:PHVT:COUN 10;:TRAC1:PHVT:COUN?;:SENS:PHVT:TRAC:AVER:COUN?", ["10.0000;10.0000"], []),
        (":TRAC:PHVT:COUN:ENAB ON;:TRAC:PHVT:COUN:ENAB?;:TRAC:PHVT:COUN:RES", ["1"], []),
        (":SENS:FVT:TRAC:FUNC MAXH;:TRAC2:FVT:FUNC?", ["MAXH"], []),
        (":SENS:FVT:TRAC:DET SAMP;:TRAC:FVT:DET?", ["SAMP"], []),
        (":SENS:PHVT:TRAC OFF;:TRAC:PHVT?", ["0"], []),
        (":SENS:PHVT:TRAC:FRE ON;:TRAC:PHVT:FRE?;:TRAC:FVT:FRE?", ["1;0"], []),
        (":SENS:FVT:CLE:RES;:SENS:IQVT:CLE:RES", [], []),
    ]),
    ("trace files and status of each display", [
        (":MMEM:FVT:LOAD:TRAC 'no such trace'", [], [(256, "")]),
        (":MMEM:PHVT:STOR:TRAC 'phase';:MMEM:IQVT:STOR:TRAC:Q 'quadrature'", [], []),
        (":MMEM:PHVT:SHOW:TRAC ON;:MMEM:PHVT:SHOW:TRAC?;:MMEM:FVT:SHOW:TRAC?", ["1;0"], []),
        (":STAT:IQVT:EVEN?", ['0,"No events to report"'], []),
        (":STAT:PHVT:EVEN?;:STAT:FVT:EVEN?", ['0,"No events to report";0,"No events to report"'], []),
    ]),
]


class SignalVsTime(StepTable):
    cases = CASES

    def test_results_of_each_display_describe_its_trace(self):
        answers = run([":FETC:FVT:RES?", ":READ:PHVT:RES?", ":FETC:PHVT?", ":READ:IQVT:I?", ":FETC:IQVT:Q?",
                       ":FETC:IQVT:RES?", ":READ:FVT?", ":FETC:FVT:MAX?;MIN?", ":SYST:ERR:ALL?"])
        before, phase_summary, phase, inphase, quadrature, iq_summary, frequency, frequency_extremes, queue = answers
        # Results that are not valid yet are answered as they are.
        self.assertEqual([float(v) for v in before.split(",")], [0.0] * 4)
        for block, summary in ((phase, phase_summary), (inphase, iq_summary)):
            values = floats(block)
            self.assertEqual(len(values), 1000)
            maximum, _, minimum, _ = (float(v) for v in summary.split(","))
            self.assertAlmostEqual(max(values), maximum, places=3)
            self.assertAlmostEqual(min(values), minimum, places=3)
        self.assertTrue(all(-180.0 <= v < 180.0 for v in floats(phase)))
        for i, q in zip(floats(inphase), floats(quadrature)):
            self.assertAlmostEqual(math.hypot(i, q), 0.5, places=5)
        maximum, minimum = (float(v) for v in frequency_extremes.split(";"))
        self.assertAlmostEqual(max(floats(frequency)), maximum, delta=1.0)
        self.assertAlmostEqual(min(floats(frequency)), minimum, delta=1.0)
        self.assertLessEqual(maximum, 10e3)
        self.assertEqual(errors(queue), [])

    def test_a_continuous_phase_axis_shows_the_phase_unwrapped(self):
        wrapped, continuous, queue = run([":READ:PHVT?", ":DISP:PHVT:Y:AXIS CONT;:READ:PHVT?", ":SYST:ERR:ALL?"])
        self.assertLess(max(floats(wrapped)), 180.0)
        unwrapped = floats(continuous)
        self.assertGreater(unwrapped[-1] - unwrapped[0], 3 * 360.0 - 1.0)
        self.assertTrue(all(b > a for a, b in zip(unwrapped, unwrapped[1:])))
        self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    main()
