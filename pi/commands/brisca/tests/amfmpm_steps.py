#!/usr/bin/python3
"""The AM, FM and PM demodulation commands end to end: quorva in stdio mode, its simulated
application and BriscaPI. Each case is a sequence of program messages with the answers and the
errors that each gives; the trace blocks are decoded and compared with the scalar results of the
same acquisition.

Usage: amfmpm_steps.py <quorva> [quorva options]; CMake passes the scenario amfmpm.toml
"""
import os
import tempfile

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
NO_PARAMETERS = (200, "Unable to access Measurement Parameters")
NO_RESULTS = (200, "Unable to access Measurement Results")
FOLDER = tempfile.mkdtemp(prefix="amfmpm_steps_")
TRACE_FILE = os.path.join(FOLDER, "fm_trace")
MISSING_FILE = os.path.join(FOLDER, "missing", "fm_trace")


def values(count):
    """An answer of `count` numbers."""
    return lambda answer: len([float(v) for v in answer.split(",")]) == count


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("results answer from the first command on", [
        (":READ:AM:AMP?", [values(1)], []),
        (":FETC:AM:RES?", [values(3)], []),
        (":FETC:FM:RES?", [values(5)], []),
        (":FETC:PM:RES?", [values(4)], []),
        (":FETC:FM:PHAL?;:FETC:PM:PTP?", [lambda answer: all(values(1)(v) for v in answer.split(";"))], []),
    ]),
    ("AM settings", [
        (":SENS:AM:DET:AMPL MED;:SENS:AM:DET:AMPL?", ["MED"], []),
        (":SENS:AM:DET:AMPL SAMP", [], [(141, "Invalid enumeration")]),
        (":SENS:AM:MTP NEV;:SENS:AM:MAXT?", ["NDEC"], []),
        (":SENS:AM:MAXT TENK;:SENS:AM:MTP?", ["TENK"], []),
        (":SENS:AM:BAND:MEAS 2 MHZ;:SENS:AM:BWID:MEAS?", ["2.0000E+6"], []),
        (":SENS:AM:CLE:RES", [], []),
    ]),
    ("FM and PM settings, the frequency error following the offset", [
        (":SENS:FM:BWID:MEAS 1e9;:SENS:FM:BAND:MEAS?", ["1.0000E+6"], [(222, "Data Out of Range")]),
        (":SENS:FM:BURS:THR -30 DBC;:SENS:FM:BURS:THR?", ["-30.0000"], []),
        (":SENS:PM:FREQ:SEAR:AUTO 0;:SENS:PM:FREQ:SEAR:AUTO?", ["0"], []),
        (":SENS:FM:FREQ:OFFS 2000 HZ;:SENS:FM:FREQ:OFFS?", ["2.0000E+3"], []),
        (":READ:FM:FERR?", ["3.2500E+3"], []),
        (":READ:PM:FERR?", ["1.2500E+3"], []),
        (":SENS:PM:PHAS:OFFS 45 DEG;:SENS:PM:PHAS:OFFS?", ["45.0000"], []),
        (":SENS:PM:PHAS:SEAR:AUTO?", ["1"], []),
        (":SENS:PM:MAXT NDEC;:SENS:PM:MTP?", ["NDEC"], []),
        (":SENS:PM:CLE:RES;:SENS:FM:CLE:RES", [], []),
    ]),
    ("offsets loaded from the marker: refused without one, the verdict reported", [
        # The text as far as its comma; test_no_active_marker_text reads all of it.
        (":SENS:PM:PHAS:OFFS:MARK", [], [(200, "No Active Marker")]),
        (":SENS:FM:FREQ:OFFS:MARK", [], [(222, "Data not valid")]),
        (":SENS:PM:FREQ:OFFS:MARK", [], []),
    ]),
    ("displays: the bottom of the graph in each display's unit, rescales with their verdicts", [
        (":DISP:AM:Y:OFFS -20 PCT;:DISP:AM:Y:OFFS?", ["-20.0000"], []),
        (":DISP:FM:Y:OFFS -5000 HZ;:DISP:FM:Y:OFFS?", ["-5.0000E+3"], []),
        (":DISP:PM:Y:OFFS -90 DEG;:DISP:PM:Y:SCAL:OFFS?", ["-90.0000"], []),
        (":DISP:FM:Y 200;:DISP:FM:Y:SCAL?", ["200.0000"], []),
        (":DISP:FM:X:FULL 0.5;:DISP:FM:X:FULL?", ["500.0000E-3"], []),
        (":DISP:AM:X:OFFS 1e-3;:DISP:AM:X:SCAL:OFFS?", ["1.0000E-3"], []),
        (":DISP:AM:Y:RSC;:DISP:FM:X:AUTO;:DISP:FM:X:RSC", [], []),
        (":DISP:PM:X:AUTO", [], [(200, "Parameter change is disabled")]),
        (":DISP:PM:X:RSC", [], [(200, "Parameter change is disabled")]),
        (":DISP:AM:WIND:TRAC:GRAT:GRID:STAT 0;:DISP:AM:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:PM:MARK:SHOW:STAT 1;:DISP:PM:MARK:SHOW:STAT?", ["1"], []),
    ]),
    ("traces: every suffix of TRACe is the one trace", [
        (":TRAC3:FM:DET NEG;:TRAC1:FM:DET?", ["NEG"], []),
        (":TRAC:AM:FUNC?", ["NORM"], []),
        (":TRAC2:PM 0;:TRAC:PM?", ["0"], []),
        (":TRAC:PM:FRE 1;:TRAC4:PM:FRE?", ["1"], []),
    ]),
    ("trace files make the display's window primary", [
        (":DISP:ADEM:MEAS:SEL AM;:DISP:ADEM:MEAS:SEL?", ["AM"], []),
        (":MMEM:FM:STOR:TRAC '%s';:DISP:ADEM:MEAS:SEL?" % TRACE_FILE, ["FM"], []),
        (":DISP:ADEM:MEAS:SEL PM;:MMEM:FM:LOAD:TRAC2 '%s';:DISP:ADEM:MEAS:SEL?" % MISSING_FILE, ["FM"],
         [(256, "")]),
        (":MMEM:FM:SHOW:TRAC 1;:MMEM:FM:SHOW:TRAC3?", ["1"], []),
    ]),
    ("markers of the displays", [
        (":CALC:FM:MARK1:X?;Y?", ["250.0000E-6;41.5000E+3"], []),
        (":CALC:AM:MARK5:MAX", [], [S130]),
        (":CALC:PM:MARK0:DELT:Y?", [], [S130]),
        (":CALC:PM:MARK4:DELT:X?", [], [(200, "No delta x value available")]),
    ]),
    ("windows, status, a display that is not open", [
        (":DISP:ADEM:MEAS:SEL?", ["AM"], []),
        (":STAT:FM:EVEN?", ['0,"No events to report"'], []),
        (":DISP:ADEM:MEAS:DEL AM", [], []),
        (":SENS:AM:DET:AMPL?", [], [NO_PARAMETERS]),
        (":FETC:AM:RES?", [], [NO_RESULTS]),
        (":CALC:AM:MARK1:MAX", [], []),
        (":DISP:ADEM:MEAS:NEW AM", [], []),
        # Opened again, the display runs again.
        (":SENS:AM:DET:AMPL?;:READ:AM:AMP?", [lambda answer: answer.startswith("AVER;")], []),
    ]),
]


class AmFmPm(StepTable):
    cases = CASES

    def test_no_active_marker_text_keeps_its_trailing_blank(self):
        (queue,) = run([":SENS:PM:PHAS:OFFS:MARK;:SYST:ERR:ALL?"])
        self.assertIn(";No Active Marker, so Load From Marker is unavailable ,", queue)

    def test_trace_blocks_match_the_scalars(self):
        for display, count in (("AM", 3), ("FM", 5), ("PM", 4)):
            with self.subTest(display):
                trace, summary, queue = run([":READ:%s?" % display, ":FETC:%s:RES?" % display, ":SYST:ERR:ALL?"])
                points = floats(trace)
                self.assertEqual(len(points), 1000)
                numbers = [float(v) for v in summary.split(",")]
                self.assertEqual(len(numbers), count)
                highest, lowest = max(points), min(points)
                rms = (sum(p * p for p in points) / len(points)) ** 0.5
                expected = [highest, lowest, rms, highest - lowest, (highest - lowest) / 2][:count]
                for got, want in zip(numbers, expected):
                    self.assertAlmostEqual(got, want, delta=abs(want) * 1e-4)
                self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    main()
