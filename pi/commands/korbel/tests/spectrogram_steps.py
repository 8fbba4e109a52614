#!/usr/bin/python3
"""The spectrogram commands end to end: quorva in stdio mode, its simulated application and
KorbelPI. Each case is a sequence of program messages with the answers and the errors that
each gives; the selected line's blocks are decoded and compared with the simulated spectrum.

Usage: spectrogram_steps.py <quorva> [quorva options]; CMake passes the scenario
spectrogram.toml, which runs on simulated time: a marker wait of 5 s ends at once, and the lines
that the display records while a command waits show how long it waited (one round a little over
1 s). One test runs amp_vs_time.toml (no spectrogram) beside it.
"""

from simulated_spectrum import RIPPLE, expected_level
from stdio_steps import StepTable, errors, floats, main, run, run_with_scenario

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")
NO_ACCESS = (200, "Unable to access Spectrogram Measurement")
EMPTY = b""  # the empty definite-length block "#10"


def line_of(count):
    """An answer that is a block of `count` floats."""
    return lambda block: isinstance(block, bytes) and len(floats(block)) == count


LINE = line_of(801)

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("frequency settings within their ranges", [
        (":SENS:SGR:FREQ:CENT 2 GHZ;:SENS:SGR:FREQ:CENT?", ["2.0000E+9"], []),
        (":SENS:SGR:FREQ:CENT 7e9;:SENS:SGR:FREQ:CENT?", ["2.0000E+9"], [(222, "Data Out of Range")]),
        (":SENS:SGR:FREQ:SPAN MAX;:SENS:SGR:FREQ:SPAN?", ["110.0000E+6"], []),
        (":SENS:SGR:FREQ:STAR 1.5e9;:SENS:SGR:FREQ:STAR?", ["1.5000E+9"], []),
        (":SENS:SGR:FREQ:STOP 1.6 GHZ;:SENS:SGR:FREQ:STOP?", ["1.6000E+9"], []),
        (":SENS:SGR:FREQ:SPAN:BAND:RAT 200;:SENS:SGR:FREQ:SPAN:BAND:RES:RAT?", ["200.0000"], []),
        (":SENS:SGR:FREQ:STEP 2 MHZ;:SENS:SGR:FREQ:STEP?", ["2.0000E+6"], []),
        (":SENS:SGR:FREQ:STEP:AUTO ON;:SENS:SGR:FREQ:STEP:AUTO?", ["1"], []),
        (":SENS:SGR:FREQ:SPAN:MAX", [], []),
    ]),
    ("bandwidths in both spellings", [
        (":SENS:SGR:BWID 1 MHZ;:SENS:SGR:BAND?", ["1.0000E+6"], []),
        (":SENS:SGR:BAND:RES 20e6;:SENS:SGR:BWID:RES? 5", ["1.0000E+6"], [(222, "Data Out of Range")]),
        (":SENS:SGR:BAND:AUTO 1;:SENS:SGR:BWID:AUTO?", ["1"], []),
        (":SENS:SGR:BWID:VID 1e3;:SENS:SGR:BAND:VID? 1", ["1000.0000"], []),
        (":SENS:SGR:BAND:VID:STAT ON;:SENS:SGR:BWID:VID:STAT?", ["1"], []),
        (":SENS:SGR:BWID:OPT MINT;:SENS:SGR:BAND:OPT?", ["MINT"], []),
        (":SENS:SGR:BAND:ACT?", ["-340.2823E+36"], []),
    ]),
    ("both forms of the time settings share their setting", [
        (":SENS:SGR:TIME:ZOOM 2;:DISP:SGR:TIME:SCAL?", ["2.0000"], []),
        (":DISP:SGR:TIME:SCAL 4;:SENS:SGR:TIME:SCAL:ZOOM?", ["4.0000"], []),
        (":DISP:SGR:TIME:OFFS 3;:SENS:SGR:TIME:STAR?", ["3.0000"], []),
        (":SENS:SGR:TIME:SCAL:STAR -2;:DISP:SGR:TIME:OFFS?", ["-2.0000"], []),
        (":DISP:SGR:TIME:OVER ON;:SENS:SGR:TIME:OVER?", ["1"], []),
        (":SENS:SGR:TIME:SCAL:OVER OFF;:DISP:SGR:TIME:OVER?", ["0"], []),
        (":DISP:SGR:TIME:AUTO;:SENS:SGR:TIME:AUTO;:SENS:SGR:TIME:SCAL:AUTO", [], []),
    ]),
    ("frequency axis, colours, status", [
        (":DISP:SGR:FREQ:SCAL 20 MHZ;:DISP:SGR:FREQ:SCAL?", ["20.0000E+6"], []),
        (":DISP:SGR:FREQ:OFFS 1e6;:DISP:SGR:FREQ:OFFS?", ["1.0000E+6"], []),
        (":DISP:SGR:FREQ:AUTO", [], []),
        (":SENS:SGR:COL SPEC;:SENS:SGR:COL?", ["SPEC"], []),
        (":SENS:SGR:COL:MAX -10;:SENS:SGR:COL:MAX?", ["-10.0000"], []),
        (":SENS:SGR:COL:MIN -120;:SENS:SGR:COL:MIN?", ["-120.0000"], []),
        (":SENS:SGR:COL:MIN -300", [], [(222, "Data Out of Range")]),
        (":STAT:SGR:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("the trace: detection without SAMPle, update time only while processing", [
        (":TRAC:SGR:DET CPE;:TRAC:SGR:DET?", ["CPE"], []),
        (":TRAC:SGR:DET SAMP", [], [(141, "Invalid enumeration")]),
        (":TRAC:SGR:FUNC?", ["NONE"], []),
        (":TRAC:SGR:FUNC:TIME 0.5", [], [(200, "Function needs to be set to something other than Normal")]),
        (":TRAC:SGR:FUNC:TIME?", ["100.0000E-3"], []),
        (":TRAC:SGR:FUNC MAXH;:TRAC:SGR:FUNC:TIME 0.5;:TRAC:SGR:FUNC:TIME?", ["500.0000E-3"], []),
        (":TRAC:SGR:FUNC:TIME 1e3", [], [(222, "Data Out of Range")]),
        (":TRAC7:SGR:RES;:TRAC:SGR:RES", [], []),
        (":TRAC2:SGR:FRE 1;:TRAC:SGR:FRE?", ["1"], []),
    ]),
    ("the window only outside RBW mode, in both forms", [
        (":SENS:SGR:BAND:MODE ON;:SENS:SGR:FFT:WIND KAIS", [], [(200, "Can't set the window when in RBW mode")]),
        (":SENS:SGR:FFT:WIND?;:SENS:SGR:BWID:MODE?", ["BH4B;1"], []),
        (":SENS:SGR:BWID:MODE OFF;:SENS:SGR:FILT HANN;:SENS:SGR:FFT:WIND?", ["HANN"], []),
        (":SENS:SGR:FFT:WIND CISPR;:SENS:SGR:FILT:SHAP?", ["CISP"], []),
    ]),
    ("trace files", [
        (":MMEM:SGR:SHOW:TRAC ON;:MMEM:SGR:SHOW:TRAC?", ["1"], []),
        (':MMEM:SGR:STOR:TRAC "line.trc"', [], []),
        (':MMEM:SGR:LOAD:TRAC "none.trc"', [], [(256, "")]),
    ]),
    ("the selected line: an empty block where it holds no data, truncated and saturated numbers", [
        (":FETC:SGR?", [EMPTY], []),
        (":READ:SGR?", [LINE], []),
        (":READ:SGR?", [LINE], []),
        (":TRAC:SGR:SEL:LINE 1.9;:TRAC:SGR:SEL:LINE?", ["1.9000"], []),
        (":FETC:SGR?", [LINE], []),
        (":TRAC:SGR:SEL:LINE 2", [], []),
        (":FETC:SGR?", [EMPTY], []),
        (":TRAC:SGR:SEL:LINE 12.7", [], []),
        (":FETC:SGR?", [EMPTY], []),
        (":TRAC:SGR:SEL:LINE -0.5", [], []),
        (":FETC:SGR?", [LINE], []),
        (":TRAC:SGR:SEL:LINE 1E12", [], []),
        (":FETC:SGR?", [EMPTY], []),
        (":TRAC:SGR:SEL:LINE -1E12", [], []),
        (":FETC:SGR?", [EMPTY], []),
    ]),
    ("a marker with a value does not wait", [
        # Had it waited, the running acquisition would have given marker 2 a new reading.
        (":INIT:CONT ON;:INIT", [], []),
        (":CALC:SGR:MARK2:X 1E-3;:CALC:SGR:MARK2:Y?", ["-33.0000"], []),
        (":FETC:SGR?", [EMPTY], []),
    ]),
    ("a marker without a value waits until the acquisition gives it one", [
        (":INIT:CONT ON;:INIT", [], []),
        (":CALC:SGR:MARK1:X:FREQ 1E9;:CALC:SGR:MARK1:Y?", [lambda y: abs(float(y) + 20.0) <= 0.5], []),
        (":FETC:SGR?", [LINE], []),
        # The wait ended with the first round's line.
        (":TRAC:SGR:SEL:LINE 1", [], []),
        (":FETC:SGR?", [EMPTY], []),
        (":CALC:SGR:MARK1:X:FREQ?;:CALC:SGR:MARK1:X?", ["1.0000E+9"], [(200, "Marker X value invalid.")]),
    ]),
    ("a marker that obtains no value waits 5 s, then succeeds", [
        (":INIT:CONT ON;:INIT", [], []),
        # Outside the frequency range the marker has no reading; four rounds pass meanwhile.
        (":CALC:SGR:MARK1:X:FREQ 5E9", [], []),
        (":CALC:SGR:MARK1:Y?", [], [(200, "Marker Y value invalid.")]),
        (":TRAC:SGR:SEL:LINE 3", [], []),
        (":FETC:SGR?", [LINE], []),
        (":TRAC:SGR:SEL:LINE 5", [], []),
        (":FETC:SGR?", [EMPTY], []),
    ]),
    ("marker moves and marker to centre report their failures", [
        (":CALC:SGR:MARK3:X:FREQ 1E9", [], [(200, "No Peak Found.")]),
        (":CALC:SGR:MARK3:X 1E-3", [], [(200, "No Peak Found.")]),
        # Marker 1 stands at 0 Hz, below the centre frequency's range.
        (":CALC:SGR:MARK1:SET:CENT;:SENS:SGR:FREQ:CENT?", ["1.0000E+9"], [(222, "Data Out of Range")]),
        (":CALC:SGR:MARK5:MAX", [], [S130]),
        (":CALC:SGR:MARK0:DELT:Y?", [], [S130]),
        (":CALC:SGR:MARK0:DELT:X:FREQ?", [], [S130]),
        (":CALC:SGR:MARK2:DELT:X?", [], [(200, "No delta x value available")]),
    ]),
    ("markers in time and in frequency", [
        (":CALC:SGR:MARK2:X 2E-3;:CALC:SGR:MARK2:X:FREQ 1.001E9", [], []),
        (":CALC:SGR:MARK2:X?;:CALC:SGR:MARK2:X:FREQ? 1;:CALC:SGR:MARK2:Y? 1", ["2.0000E-3;1.0010E+9;-33.0000"], []),
        (":CALC:SGR:MARK2:MAX;:CALC:SGR:MARK2:PEAK:HIGH;:CALC:SGR:MARK2:PEAK:LEFT", [], []),
        (":CALC:SGR:MARK1:PEAK:RIGH", [], []),
        (":CALC:SGR:MARK3:PEAK:LOW", [], [(200, "Marker is not selected.")]),
    ]),
]


class Spectrogram(StepTable):
    cases = CASES

    def test_read_records_a_line_of_the_simulated_spectrum(self):
        answers = run([":READ:SGR?", ":SENS:SGR:BWID:ACT?", ":SYST:ERR:ALL?"])
        line, actual, queue = answers
        levels = floats(line)
        self.assertEqual(len(levels), 801)
        frequencies = [980e6 + 40e6 * i / 800 for i in range(801)]
        for x, level in zip(frequencies, levels):
            self.assertLessEqual(abs(level - expected_level(x)), RIPPLE)
        self.assertEqual(max(range(801), key=lambda i: levels[i]), 400)
        self.assertEqual(float(actual), 300e3)
        self.assertEqual(errors(queue), [])

    def test_without_the_measurement(self):
        # Failed queries answer nothing: every answer is an error queue.
        answers = run_with_scenario("amp_vs_time.toml", [
            ":FETC:SGR?", ":SYST:ERR:ALL?", ":READ:SGR?", ":SYST:ERR:ALL?", ":SENS:SGR:FREQ:CENT?",
            ":SYST:ERR:ALL?", ":SENS:SGR:FREQ:SPAN:BAND:RAT?", ":SYST:ERR:ALL?", ":CALC:SGR:MARK1:X 1",
            ":SYST:ERR:ALL?", ":MMEM:SGR:SHOW:TRAC?", ":SYST:ERR:ALL?", ":TRAC:SGR:FUNC:TIME 1", ":SYST:ERR:ALL?"])
        self.assertEqual([errors(queue) for queue in answers],
                         [[NOT_RUNNING], [NOT_RUNNING], [NO_ACCESS], [NOT_RUNNING], [NO_ACCESS], [NO_ACCESS],
                          [NO_ACCESS]])


if __name__ == "__main__":
    main()
