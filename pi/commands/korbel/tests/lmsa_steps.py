#!/usr/bin/python3
"""The phosphor spectrum commands end to end: quorva in stdio mode, its simulated application and
KorbelPI. Each case is a sequence of program messages with the answers and the errors that
each gives; the line trace blocks are compared with the simulated spectrum and the bitmap blocks
decoded byte for byte.

Usage: lmsa_steps.py <quorva> [quorva options]; CMake passes the scenario lmsa.toml. Two tests
run scenarios of their own beside it: amp_vs_time.toml (no phosphor display) and
lmsa_missing_bitmap.toml.
"""
import math
import struct

from simulated_spectrum import RIPPLE, expected_level
from stdio_steps import StepTable, errors, floats, main, run, run_with_scenario

S130 = (130, "Invalid header suffix")
OUT_OF_RANGE = (222, "Data Out of Range")
NOT_FOUND = (200, "Trace not found")
BAD_ENUM = (141, "Invalid enumeration")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("frequency range and bandwidths in both spellings", [
        (":SENS:LMSA:FREQ:CENT 2 GHZ;:SENS:LMSA:FREQ:CENT?", ["2.0000E+9"], []),
        (":SENS:LMSA:FREQ:CENT 7e9;:SENS:LMSA:FREQ:CENT?", ["2.0000E+9"], [OUT_OF_RANGE]),
        (":LMSA:FREQ:SPAN MAX;:LMSA:FREQ:SPAN?", ["110.0000E+6"], []),
        (":SENS:LMSA:FREQ:STAR 1.5e9;:SENS:LMSA:FREQ:STAR?", ["1.5000E+9"], []),
        (":SENS:LMSA:FREQ:STOP 1.6 GHZ;:SENS:LMSA:FREQ:STOP?", ["1.6000E+9"], []),
        (":SENS:LMSA:FREQ:STEP 2 MHZ;:SENS:LMSA:FREQ:STEP?", ["2.0000E+6"], []),
        (":SENS:LMSA:FREQ:STEP:AUTO ON;:SENS:LMSA:FREQ:STEP:AUTO?", ["1"], []),
        (":SENS:LMSA:FREQ:SPAN:BAND:RAT 200;:SENS:LMSA:FREQ:SPAN:BWID:RES:RAT?", ["200.0000"], []),
        (":SENS:LMSA:BWID 1 MHZ;:SENS:LMSA:BAND:RES? 5", ["1.0000E+6"], []),
        (":SENS:LMSA:BAND:RES 20e6;:SENS:LMSA:BWID?", ["1.0000E+6"], [OUT_OF_RANGE]),
        (":SENS:LMSA:BAND:AUTO 1;:SENS:LMSA:BWID:RES:AUTO?", ["1"], []),
        (":SENS:LMSA:BAND:ACT?;:SENS:LMSA:BWID:RES:ACT? 1", ["300.0000E+3;300.0000E+3"], []),
        (":SENS:LMSA:BWID:OPT MINT;:SENS:LMSA:BAND:OPT?", ["MINT"], []),
        (":SENS:LMSA:BAND:OPT MAXD", [], [BAD_ENUM]),
        (":SENS:LMSA:POIN:COUN P10401;:SENS:LMSA:POIN:COUN?", ["P10401"], []),
        (":SENS:LMSA:POIN:COUN P8001", [], [BAD_ENUM]),
    ]),
    ("dwell time, display and bitmap colours", [
        (":SENS:LMSA:DWEL 0.02 S;:SENS:LMSA:DWEL?", ["20.0000E-3"], []),
        (":SENS:LMSA:DWEL 20", [], [OUT_OF_RANGE]),
        (":SENS:LMSA:DWEL:AUTO ON;:SENS:LMSA:DWEL:AUTO?", ["1"], []),
        (":SENS:LMSA:Y:PDIV 5 DB;:DISP:LMSA:Y:SCAL:PDIV?", ["5.0000"], []),
        (":DISP:LMSA:Y:PDIV 25;:SENS:LMSA:Y:PDIV?", ["5.0000"], [OUT_OF_RANGE]),
        (":DISP:LMSA:WIND:TRAC:GRAT:GRID:STAT 1;:DISP:LMSA:WIND:TRAC:GRAT:GRID:STAT?", ["1"], []),
        (":DISP:LMSA:LEG:STAT 1;:DISP:LMSA:LEG:STAT?", ["1"], []),
        (":TRIG:LMSA:SHOW:FRAM ON;:TRIG:LMSA:SHOW:FRAM?", ["1"], []),
        (":SENS:LMSA:COL:MAX 80;:SENS:LMSA:COL:MAX?", ["80.0000"], []),
        (":SENS:LMSA:COL:MIN 10;:SENS:LMSA:COL:MIN?", ["10.0000"], []),
        (":SENS:LMSA:COL:MIN 101;:SENS:LMSA:COL:MIN?", ["10.0000"], [OUT_OF_RANGE]),
        (":SENS:LMSA:COL SPEC;:SENS:LMSA:COL?", ["SPEC"], []),
        (":SENS:LMSA:CLE:RES", [], []),
        (":STAT:LMSA:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("audio demodulation", [
        (":SENS:LMSA:AUD:DEM ON;:SENS:LMSA:AUD:DEM:STAT?", ["1"], []),
        (":LMSA:AUD:DEM:TYPE?", ["FM"], []),
        (":LMSA:AUD:DEM:TYPE AM;:LMSA:AUD:DEM:TYPE?", ["AM"], []),
        # The gain is read as an integer: 2.6 is written as 3.
        (":LMSA:AUD:DEM:GAIN 2.6;:LMSA:AUD:DEM:GAIN?", ["3.0000"], []),
        (":LMSA:AUD:DEM:GAIN 11;:LMSA:AUD:DEM:GAIN?", ["3.0000"], [OUT_OF_RANGE]),
        (":LMSA:AUD:DEM:TUNE?", ["FREQ"], []),
        (":LMSA:AUD:DEM:TUNE MR;:LMSA:AUD:DEM:TUNE?", ["MR"], []),
        (":LMSA:AUD:DEM:TUNE MARK3;:LMSA:AUD:DEM:TUNE?", ["MARK3"], []),
        (":LMSA:AUD:DEM:TUNE SMARKER;:LMSA:AUD:DEM:TUNE?", ["SMAR"], []),
        (":LMSA:AUD:DEM:TUNE FREQCONTROL;:LMSA:AUD:DEM:TUNE?", ["FREQ"], []),
        (":LMSA:AUD:DEM:RXBW 200 KHZ;:LMSA:AUD:DEM:RXBW?", ["200.0000E+3"], []),
        (":LMSA:AUD:DEM:RXFR?", ["1.0000E+9"], []),
    ]),
    ("traces through the family's maps", [
        (":TRAC1:LMSA:DET NEG;:TRAC1:LMSA:DET?", ["NEG"], []),
        (":TRAC2:LMSA:DET SAMP", [], [BAD_ENUM]),
        (":TRAC3:LMSA:FUNC HOLD;:TRAC3:LMSA:FUNC?", ["HOLD"], []),
        (":TRAC2:LMSA:FUNC AVER;:TRAC2:LMSA:FUNC?", ["AVER"], []),
        (":TRAC2:LMSA:FUNC MAXH", [], [BAD_ENUM]),
        (":TRAC2:LMSA:COUN 5;:TRAC2:LMSA:AVER:COUN?", ["5.0000"], []),
        (":TRAC3:LMSA:COUN:ENAB 1;:TRAC3:LMSA:COUN:ENAB?", ["1"], []),
        (":TRAC1:LMSA:COUN:RES", [], []),
        (":TRAC4:LMSA:LEFT TRACE3;:TRAC4:LMSA:LEFT?", ["TRACE3"], []),
        (":TRAC4:LMSA:RIGH TRACE2;:TRAC4:LMSA:RIGH?", ["TRACE2"], []),
        (":TRAC4:LMSA:LEFT TRACE4", [], [BAD_ENUM]),
        (":TRAC5:LMSA 0;:TRAC5:LMSA?", ["0"], []),
        (":TRAC4:LMSA:FRE 1;:TRAC4:LMSA:FRE?", ["1"], []),
        (":TRAC5:LMSA:SEL;:TRAC5:LMSA:SEL?;:TRAC1:LMSA:SEL?", ["1;0"], []),
        (":TRAC5:LMSA:DOT:PERS ON;:TRAC5:LMSA:DOT:PERS?", ["1"], []),
        (":TRAC5:LMSA:DOT:PERS:TYPE INF;:TRAC5:LMSA:DOT:PERS:TYPE?", ["INF"], []),
        (":TRAC5:LMSA:DOT:PERS:VAR 2.5;:TRAC5:LMSA:DOT:PERS:VAR?", ["2.5000"], []),
        (":TRAC5:LMSA:COL:CURV 2;:TRAC5:LMSA:COL:CURV?", ["2.0000"], []),
        # The intensity has no verifier: every trace number reaches the bitmap trace.
        (":TRAC1:LMSA:COL:INT 75 PCT;:TRAC3:LMSA:COL:INT?", ["75.0000"], []),
    ]),
    ("trace numbers: processed traces, the math and the bitmap trace, suffix ranges", [
        (":TRAC4:LMSA:COUN:ENAB 1", [], [NOT_FOUND]),
        (":TRAC5:LMSA:COUN:ENAB?", [], [NOT_FOUND]),
        (":TRAC4:LMSA:COUN:RES", [], [NOT_FOUND]),
        (":TRAC4:LMSA:COUN 3", [], [S130]),
        (":TRAC4:LMSA:AVER:COUN?", [], [S130]),
        (":TRAC5:LMSA:DET?", [], [S130]),
        (":TRAC3:LMSA:LEFT TRACE1", [], [S130]),
        (":TRAC4:LMSA:DOT:PERS 1", [], [S130]),
        (":TRAC4:LMSA:COL:CURV?", [], [S130]),
        (":TRAC6:LMSA?", [], [S130]),
        (":TRAC0:LMSA:SEL", [], [S130]),
        (":CALC:LMSA:MARK5:MAX", [], [S130]),
        (":CALC:LMSA:MARK0:DELT:Y?", [], [S130]),
        (":MMEM:LMSA:SHOW:TRAC6?", [], [S130]),
        (":FETC:LMSA:RES:TRAC6?", [], [(113, "Command not found")]),
    ]),
    ("verdicts of the colour and intensity writes and of marker to centre", [
        (":TRAC5:LMSA:COL:INT 150;:TRAC5:LMSA:COL:INT?", ["50.0000"], [OUT_OF_RANGE]),
        (":TRAC5:LMSA:COL:CURV 20;:TRAC5:LMSA:COL:CURV?", ["1.0000"], [OUT_OF_RANGE]),
        (":TRAC:LMSA:COL:SCAL:AUTO", [], [(200, "Parameter change is disabled")]),
        # Marker 1 stands at 0 Hz, below the lowest centre frequency of this scenario.
        (":CALC:LMSA:MARK1:SET:CENT;:SENS:LMSA:FREQ:CENT?", ["1.0000E+9"], [OUT_OF_RANGE]),
    ]),
    ("markers of the display, on the bitmap too", [
        (":CALC:LMSA:MARK1:TRAC BITMAP;:CALC:LMSA:MARK1:TRAC?", ["BITMAP"], []),
        (":CALC:LMSA:MARK1:TRAC TRACE4;:CALC:LMSA:MARK1:TRAC?", ["TRACE4"], []),
        (":CALC:LMSA:MARK1:TRAC TRACE5", [], [BAD_ENUM]),
        (":CALC:LMSA:MARK2:Y?", [], [(200, "Marker is not selected.")]),
        (":CALC:LMSA:MARK1:X 1.01 GHZ;:CALC:LMSA:MARK1:X:FREQ?", ["1.0100E+9"], []),
        (":CALC:LMSA:MARK1:X:AMPL -30 DBM;:CALC:LMSA:MARK1:X:AMPL?", ["-30.0000"], []),
        (":CALC:LMSA:MARK1:X:AMPL -30 HZ", [], [(130, "Unrecognized suffix")]),
        (":CALC:LMSA:MARK1:X:FREQ 1 DBM", [], [(130, "Unrecognized suffix")]),
    ]),
    ("saved traces shown only where a trace can be saved", [
        (":MMEM:LMSA:SHOW:TRAC1 ON;:MMEM:LMSA:SHOW:TRAC1?", ["1"], []),
        (":MMEM:LMSA:SHOW:TRAC5?", [], [(200, "Trace 5 is not a savable trace")]),
        (":MMEM:LMSA:SHOW:TRAC4 ON", [], []),
    ]),
]

# The simulated bitmap: 20 rows of 5 dB from 0 dBm down (the top row first) by 100 columns; in
# each column the row of the carrier's level holds 100 hits and each row next to it 25.
ROWS, COLUMNS = 20, 100


def bitmap_hits():
    hits = [[0] * COLUMNS for _ in range(ROWS)]
    for column in range(COLUMNS):
        offset = (column - COLUMNS // 2) / 5.0
        level = max(-20.0 - 3.0 * offset * offset, -90.0)
        row = min(math.floor(-level / 5.0), ROWS - 1)
        hits[row][column] = 100
        for neighbour in (row - 1, row + 1):
            if 0 <= neighbour < ROWS:
                hits[neighbour][column] = 25
    return hits


def count_block():
    cells = [cell for row in bitmap_hits() for cell in row]
    return struct.pack("<%dH" % len(cells), *cells)


def density_block():
    hits = bitmap_hits()
    totals = [sum(hits[row][column] for row in range(ROWS)) for column in range(COLUMNS)]
    cells = [hits[row][column] / totals[column] for row in range(ROWS) for column in range(COLUMNS)]
    return struct.pack("<%df" % len(cells), *cells)



class LMSA(StepTable):
    cases = CASES

    def test_bitmap_blocks_as_counts_then_as_densities(self):
        answers = run([":READ:LMSA:TRAC:BITM?", ":FETC:LMSA:RES:TRAC5?", ":SENS:LMSA:DDEN:MEAS:SHOW ON",
                       ":READ:LMSA:RES:TRAC5?", ":FETC:LMSA:TRAC:BITM?", ":SYST:ERR:ALL?"])
        counts, counts_again, densities, densities_again, queue = answers
        self.assertEqual(len(counts), 2 * ROWS * COLUMNS)
        self.assertEqual(counts, count_block())
        self.assertEqual(counts_again, counts)
        self.assertEqual(len(densities), 4 * ROWS * COLUMNS)
        self.assertEqual(densities, density_block())
        self.assertEqual(densities_again, densities)
        self.assertEqual(errors(queue), [])

    def test_read_waits_for_results_and_line_traces_follow_the_simulated_spectrum(self):
        answers = run([":FETC:LMSA:TRAC:MAX?", ":READ:LMSA:TRAC:MAX?", ":FETC:LMSA:TRAC:MIN?",
                       ":FETC:LMSA:RES:TRAC3?", ":FETC:LMSA:TRAC:AVER?", ":FETC:LMSA:TRAC:MATH?",
                       ":TRAC4:LMSA:LEFT TRACE2", ":READ:LMSA:RES:TRAC4?", ":SYST:ERR:ALL?"])
        before, maximum, minimum, average, average_again, math_trace, changed, queue = answers
        self.assertEqual(floats(before), [])
        maximum, minimum, average, math_trace, changed = (
            floats(block) for block in (maximum, minimum, average, math_trace, changed))
        frequencies = [980e6 + 40e6 * i / 800 for i in range(801)]
        for trace, shift in ((maximum, 3.0), (minimum, -3.0), (average, 0.0)):
            self.assertEqual(len(trace), 801)
            for x, level in zip(frequencies, trace):
                self.assertLessEqual(abs(level - expected_level(x) - shift), RIPPLE)
        self.assertEqual(floats(average_again), average)
        # Trace 1 minus trace 2, then trace 2 minus trace 2.
        for difference in math_trace:
            self.assertAlmostEqual(difference, 6.0, places=4)
        self.assertEqual(changed, [0.0] * 801)
        self.assertEqual(errors(queue), [])

    def test_without_the_measurement(self):
        # Failed queries answer nothing: every answer is an error queue.
        messages = [":FETC:LMSA:TRAC:BITM?", ":READ:LMSA:TRAC:MAX?", ":SENS:LMSA:DWEL?", ":SENS:LMSA:DWEL 1",
                    ":SENS:LMSA:COL:MIN?", ":TRAC:LMSA:COL:SCAL:AUTO", ":TRAC5:LMSA:COL:CURV 2",
                    ":TRAC1:LMSA:COL:INT?", ":SENS:LMSA:AUD:DEM:GAIN?", ":SENS:LMSA:AUD:DEM:TUNE MR",
                    ":TRAC2:LMSA:SEL", ":DISP:LMSA:WIND:TRAC:GRAT:GRID:STAT?", ":SENS:LMSA:CLE:RES",
                    ":SENS:LMSA:DDEN:MEAS:SHOW ON", ":TRAC2:LMSA:COUN:ENAB?"]
        answers = run_with_scenario("amp_vs_time.toml", [line for m in messages for line in (m, ":SYST:ERR:ALL?")])
        lumen = (200, "Lumen measurement not available")
        access = (200, "Unable to access LMSA Measurement")
        audio = (200, "Audio Demod Parameters are unavailable")
        not_running = (200, "Measurement not running")
        self.assertEqual([errors(queue) for queue in answers],
                         [[not_running], [not_running], [lumen], [lumen], [access], [access], [access],
                          [access], [audio], [audio], [(200, "Measurement is not available")],
                          [(200, "Unable to access Measurement Parameters")],
                          [(200, "Unable to access trace parameters")], [lumen], [not_running]])

    def test_without_the_bitmap_trace(self):
        messages = [":TRAC:LMSA:COL:SCAL:AUTO", ":TRAC5:LMSA:COL:CURV?", ":TRAC5:LMSA:COL:INT 10"]
        answers = run_with_scenario("lmsa_missing_bitmap.toml",
                                    [line for m in messages for line in (m, ":SYST:ERR:ALL?")])
        self.assertEqual([errors(queue) for queue in answers],
                         [[(200, "Unable to access LMSA Bitmap Parameters")],
                          [(200, "Unable to access LMSA Bitmap parameters")],
                          [(200, "Unable to access LMSA parameters")]])


if __name__ == "__main__":
    main()
