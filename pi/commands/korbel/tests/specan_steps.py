#!/usr/bin/python3
"""The spectrum commands end to end: quorva in stdio mode, its simulated application and
KorbelPI. Each case is a sequence of program messages with the answers and the errors that
each gives; the trace blocks are decoded and compared with the simulated spectrum.

Usage: specan_steps.py <quorva> [quorva options]; CMake passes the scenario specan.toml. Two
tests run scenarios of their own beside it: amp_vs_time.toml (no spectrum display) and
specan_refusing_centre.toml.
"""

from simulated_spectrum import RIPPLE, expected_level
from stdio_steps import StepTable, errors, floats, main, run, run_with_scenario

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")
NOT_RESETTABLE = (200, "Trace average cannot be reset")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("frequency settings within their ranges", [
        (":SENS:SPEC:FREQ:CENT 2 GHZ;:SENS:SPEC:FREQ:CENT?", ["2.0000E+9"], []),
        (":SENS:SPEC:FREQ:CENT 7e9;:SENS:SPEC:FREQ:CENT?", ["2.0000E+9"], [(222, "Data Out of Range")]),
        (":SENS:SPEC:FREQ:SPAN MAX;:SENS:SPEC:FREQ:SPAN?", ["110.0000E+6"], []),
        (":SENS:SPEC:FREQ:STAR 1.5e9;:SENS:SPEC:FREQ:STAR?", ["1.5000E+9"], []),
        (":SENS:SPEC:FREQ:STOP -1;:SENS:SPEC:FREQ:STOP?", ["1.0200E+9"], [(222, "Data Out of Range")]),
        (":SENS:SPEC:FREQ:SPAN:BAND:RAT 200;:SENS:SPEC:FREQ:SPAN:BAND:RAT?", ["200.0000"], []),
        (":SENS:SPEC:FREQ:STEP 2 MHZ;:SENS:SPEC:FREQ:STEP?", ["2.0000E+6"], []),
        (":SENS:SPEC:FREQ:STEP:AUTO ON;:SENS:SPEC:FREQ:STEP:AUTO?", ["1"], []),
    ]),
    ("bandwidths in both spellings, a setting that refuses every change", [
        (":SENS:SPEC:BWID 1 MHZ;:SENS:SPEC:BAND?", ["1.0000E+6"], []),
        (":SENS:SPEC:BAND:RES 20e6;:SENS:SPEC:BWID:RES? 5", ["1.0000E+6"], [(222, "Data Out of Range")]),
        (":SENS:SPEC:BAND:AUTO 1;:SENS:SPEC:BWID:AUTO?", ["1"], []),
        (":SENS:SPEC:BWID:VID 1e3", [], [(200, "Parameter change is disabled")]),
        (":SENS:SPEC:BAND:VID?", ["300.0000E+3"], []),
        (":SENS:SPEC:BAND:VID:STAT ON;:SENS:SPEC:BWID:VID:STAT?", ["1"], []),
        (":SENS:SPEC:BWID:OPT MINN;:SENS:SPEC:BAND:OPT?", ["MINN"], []),
    ]),
    ("display scaling and switches", [
        (":DISP:SPEC:FREQ 20 MHZ;:DISP:SPEC:FREQ?", ["20.0000E+6"], []),
        (":DISP:SPEC:FREQ:OFFS 1e6;:DISP:SPEC:FREQ:OFFS?", ["1.0000E+6"], []),
        (":DISP:SPEC:Y 80 DB;:DISP:SPEC:Y?", ["80.0000"], []),
        (":DISP:SPEC:Y:PDIV 25;:DISP:SPEC:Y:PDIV?", ["10.0000"], [(222, "Data Out of Range")]),
        (":DISP:SPEC:Y:OFFS -10 DBM;:DISP:SPEC:Y:OFFS?", ["-10.0000"], []),
        (":DISP:SPEC:FREQ:AUTO;:DISP:SPEC:Y:AUTO;:DISP:SPEC:Y:RES", [], []),
        (":DISP:SPEC:X:LAB SSFR;:DISP:SPEC:X:LAB?", ["SSFR"], []),
        (":DISP:SPEC:MARK:NOIS:MODE 1;:DISP:SPEC:MARK:NOIS:MODE?", ["1"], []),
        (":DISP:SPEC:WIND:TRAC:GRAT:GRID:STAT 1;:DISP:SPEC:WIND:TRAC:GRAT:GRID:STAT?", ["1"], []),
        (":DISP:SPEC:WIND:TRAC:LEG:STAT 1;:DISP:SPEC:WIND:TRAC:LEG:STAT?", ["1"], []),
        (":DISP:SPEC:SCAL:LOG:STAT 1;:DISP:SPEC:SCAL:LOG:STAT?", ["1"], []),
        (":SENS:SPEC:POIN:COUN P4001;:SENS:SPEC:POIN:COUN?", ["P4001"], []),
        (":SENS:SPEC:MAX:SPAN;:SENS:SPEC:CLE:RES", [], []),
        (":STAT:SPEC:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("traces through the family's maps", [
        (":TRAC2:SPEC:DET CPE;:TRAC2:SPEC:DET?", ["CPE"], []),
        (":TRAC3:SPEC:DET QUAS;:TRAC3:SPEC:DET?", ["QUAS"], []),
        (":TRAC1:SPEC:DET POSN", [], [(141, "Invalid enumeration")]),
        (":TRAC1:SPEC:FUNC NONE;:TRAC1:SPEC:FUNC?", ["NONE"], []),
        (":TRAC3:SPEC:FUNC MAXH;:TRAC3:SPEC:FUNC?", ["MAXH"], []),
        (":TRAC4:SPEC:LEFT TRACE5;:TRAC4:SPEC:LEFT?", ["TRACE5"], []),
        (":TRAC4:SPEC:RIGH TRACE3;:TRAC4:SPEC:RIGH?", ["TRACE3"], []),
        (":TRAC2:SPEC:COUN 5;:TRAC2:SPEC:AVER:COUN?", ["5.0000"], []),
        (":TRAC2:SPEC:COUN:ENAB 1;:TRAC2:SPEC:COUN:ENAB?", ["1"], []),
        (":TRAC4:SPEC:COUN:ENAB 1", [], [(200, "Trace 4 is not a processed trace")]),
        (":TRAC5:SPEC 0;:TRAC5:SPEC?", ["0"], []),
        (":TRAC4:SPEC:FRE 1;:TRAC4:SPEC:FRE?", ["1"], []),
        (":TRAC2:SPEC:COUN:RES;:TRAC1:SPEC:AVER:RES", [], []),
    ]),
    ("header suffixes", [
        (":TRAC4:SPEC:DET AVER", [], [S130]),
        (":TRAC2:SPEC:LEFT TRACE1", [], [S130]),
        (":TRAC6:SPEC?", [], [S130]),
        (":TRAC0:SPEC:SEL", [], [S130]),
        (":CALC:SPEC:MARK5:MAX", [], [S130]),
        (":CALC:SPEC:MARK0:DELT:Y?", [], [S130]),
        (":MMEM:SPEC:SHOW:TRAC6?", [], [S130]),
        (":FETC:SPEC:TRAC6?", [], [(113, "Command not found")]),
    ]),
    ("trace 5 and the spectrogram, trace selection", [
        (":FETC:SPEC:TRAC5?", [], [(200, "Spectrogram measurement is not open.")]),
        (":READ:SPEC:TRAC5?", [], [(200, "Spectrogram measurement is not open.")]),
        (":TRAC5:SPEC:SEL", [], [NOT_RUNNING]),
        (":TRAC5:SPEC:SEL?", ["0"], []),
        (":TRAC3:SPEC:SEL;:TRAC3:SPEC:SEL?", ["1"], []),
    ]),
    ("the window type only outside RBW mode", [
        (":SENS:SPEC:BAND:MODE ON;:SENS:SPEC:FFT:WIND HANN", [], [(200, "Can't set the window when in RBW mode")]),
        (":SENS:SPEC:FFT:WIND?;:SENS:SPEC:BWID:MODE?", ["BH4B;1"], []),
        (":SENS:SPEC:BWID:MODE OFF;:SENS:SPEC:FILT HANN;:SENS:SPEC:FFT:WIND?", ["HANN"], []),
        (":SENS:SPEC:FFT:WIND KAISER;:SENS:SPEC:FILT:SHAP?", ["KAIS"], []),
        # The answer for the -6 dB window sent back sets it again.
        (":SENS:SPEC:FFT:WIND MIL6DB;:SENS:SPEC:FFT:WIND?", ["MIL"], []),
        (":SENS:SPEC:FFT:WIND HANN;:SENS:SPEC:FFT:WIND MIL;:SENS:SPEC:FFT:WIND?", ["MIL"], []),
    ]),
    ("average resets outside the processed traces fail", [
        (":TRAC0:SPEC:COUN:RES", [], [NOT_RESETTABLE]),
        (":TRAC4:SPEC:COUN:RES", [], [NOT_RESETTABLE]),
        (":TRAC5:SPEC:AVER:RES", [], [NOT_RESETTABLE]),
    ]),
    ("saved traces shown only where a trace can be saved", [
        (":MMEM:SPEC:SHOW:TRAC1?", [], [(200, "Trace 1 is not a savable trace")]),
        (":MMEM:SPEC:SHOW:TRAC4?", [], [(200, "Trace 4 is not a savable trace")]),
        (":MMEM:SPEC:SHOW:TRAC1 ON", [], []),
        (":MMEM:SPEC:SHOW:TRAC5 ON;:MMEM:SPEC:SHOW:TRAC5?", ["1"], []),
    ]),
    ("markers of the display, marker to centre", [
        (":CALC:SPEC:MARK1:TRAC TRACE5;:CALC:SPEC:MARK1:TRAC?", ["TRACE5"], []),
        (":CALC:SPEC:MARK2:Y?", [], [(200, "Marker is not selected.")]),
        # Marker 1 stands at 0 Hz.
        (":CALC:SPEC:MARK1:SET:CENT;:SENS:SPEC:FREQ:CENT?", ["0.0000"], []),
    ]),
]


class Specan(StepTable):
    cases = CASES

    def test_read_waits_for_results_and_blocks_follow_the_simulated_spectrum(self):
        answers = run([":FETC:SPEC:TRAC1?", ":SENS:SPEC:BWID:ACT?", ":READ:SPEC:TRAC1?", ":FETC:SPEC:TRAC?",
                       ":FETC:SPEC:TRAC2?", ":FETC:SPEC:TRAC3?", ":FETC:SPEC:TRAC4?", ":SENS:SPEC:BAND:ACT? 1",
                       ":SENS:SPEC:POIN:COUN P2401", ":READ:SPEC:TRAC3?", ":SYST:ERR:ALL?"])
        before, invalid, first, plain, second, third, math, actual, after, queue = answers
        self.assertEqual(floats(before), [])
        self.assertEqual(float(invalid), -3.402823e38)
        first, plain, second, third, math = (floats(block) for block in (first, plain, second, third, math))
        self.assertEqual(len(first), 801)
        self.assertEqual(len(plain), 801)
        frequencies = [980e6 + 40e6 * i / 800 for i in range(801)]
        for trace, shift in ((plain, 0.0), (second, 3.0), (third, -3.0)):
            for x, level in zip(frequencies, trace):
                self.assertLessEqual(abs(level - expected_level(x) - shift), RIPPLE)
        self.assertEqual(max(range(801), key=lambda i: plain[i]), 400)
        for difference in math:
            self.assertAlmostEqual(difference, -3.0, places=4)
        self.assertEqual(float(actual), 300e3)
        self.assertEqual(len(floats(after)), 2401)
        self.assertEqual(errors(queue), [])

    def test_without_the_measurement(self):
        # Failed queries answer nothing: every answer is an error queue.
        answers = run_with_scenario("amp_vs_time.toml", [
            ":FETC:SPEC:TRAC2?", ":SYST:ERR:ALL?", ":READ:SPEC:TRAC2?", ":SYST:ERR:ALL?", ":DISP:SPEC:FREQ?",
            ":SYST:ERR:ALL?", ":TRAC2:SPEC:AVER:RES", ":SYST:ERR:ALL?", ":SENS:SPEC:FREQ:CENT?", ":SYST:ERR:ALL?"])
        self.assertEqual([errors(queue) for queue in answers],
                         [[(200, "Measurement not available")], [NOT_RUNNING],
                          [(200, "Unable to access Spectrum Measurement")], [NOT_RESETTABLE], [NOT_RUNNING]])

    def test_marker_to_centre_reports_a_refused_write(self):
        answers = run_with_scenario("specan_refusing_centre.toml",
                                    [":CALC:SPEC:MARK1:SET:CENT", ":SYST:ERR:ALL?", ":SENS:SPEC:FREQ:CENT?"])
        self.assertEqual(errors(answers[0]), [(222, "Data Out of Range")])
        self.assertEqual(answers[1], "1.0000E+9")


if __name__ == "__main__":
    main()
