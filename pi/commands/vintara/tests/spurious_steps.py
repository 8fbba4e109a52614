#!/usr/bin/python3
"""The spurious-search commands end to end: quorva in stdio mode, its simulated application and
VintaraPI. Each case is a sequence of program messages with the answers and the errors that each
gives. The simulated signal has a carrier of -10 dBm at 1 GHz and peaks of -62 dBm at 1.05 GHz,
-75 dBm at 1.2 GHz, -48 dBm at 2.1 GHz and -58 dBm at 3.2 GHz (each within 0.05 dB); the ten
ranges span 500 MHz each from 500 MHz, the first four searched, so that three spurs are found
(ranges 2, 2 and 4) and the one at 2.1 GHz breaks the absolute limit of -50 dBm.

Usage: spurious_steps.py <quorva> [quorva options]
"""
import os
import tempfile

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
NO_RANGE = (200, "Invalid range number")
RIPPLE = 0.05
FOLDER = tempfile.mkdtemp(prefix="spurious_steps_")
TABLE = os.path.join(FOLDER, "ranges.csv")
TWELVE = os.path.join(FOLDER, "twelve.csv")
BROKEN = os.path.join(FOLDER, "broken.csv")
MISSING = os.path.join(FOLDER, "missing", "ranges.csv")
HEADING = ("Range,Enabled,StartFrequency,StopFrequency,FilterShape,FilterBandwidth,FilterBandwidthAuto,"
           "VideoBandwidth,VideoBandwidthEnable,SpurAbsoluteThreshold,SpurExcursion,Detector,"
           "AbsoluteLimitStart,AbsoluteLimitStop,RelativeLimitStart,RelativeLimitStop,LimitTypeSelection")


def row(number, enabled, start, stop):
    return f"{number},{enabled},{start},{stop},CISPR,100000,1,300000,0,-80,6,QuasiPeak,-50,-50,-40,-40,Absolute"


def write(path, lines):
    with open(path, "w") as file:
        file.write("\n".join(lines) + "\n")


# Twelve ranges, only the twelfth searched (3 to 3.5 GHz: the peak at 3.2 GHz); a table whose
# second range has a filter shape that does not exist.
write(TWELVE, [HEADING] + [row(n, 1 if n == 12 else 0, n * 1e8, n * 1e8 + 5e7) for n in range(1, 12)]
      + [row(12, 1, 3e9, 3.5e9)])
write(BROKEN, [HEADING, row(1, 1, 1e9, 2e9), row(2, 1, 2e9, 3e9).replace("CISPR", "Gaussian")])


def near(value, tolerance=RIPPLE):
    return lambda answer: abs(float(answer) - value) <= tolerance


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("several spurs, then one, then none", [
        (":READ:SPUR:COUN?", ["3"], []),
        (":FETC:SPUR:SPUR1:FREQ:ABS?;:FETC:SPUR:SPUR1:RANG?", ['1.0500E+9;"2"'], []),
        (":FETC:SPUR:SPUR2:FREQ:REL?", ["200.0000E+6"], []),
        (":FETC:SPUR:SPUR3:AMPL:ABS?", [near(-48.0)], []),
        (":FETC:SPUR:SPUR3:AMPL:REL?", [near(-38.0, 2 * RIPPLE)], []),
        (":FETC:SPUR:SPUR3:LIM:VIOL?;:FETC:SPUR:SPUR1:LIM:VIOL?", ["1;0"], []),
        (":FETC:SPUR:SPUR3:LIM:ABS?;:FETC:SPUR:SPUR3:LIM:REL?", ["-50.0000;-40.0000"], []),
        (":FETC:SPUR:SPUR4:FREQ:ABS?", [], [S130]),
        (":FETC:SPUR:SPUR0:RANG?", [], [S130]),
        (":FETC:SPUR:PASS?", ["0"], []),
        (":FETC:SPUR:CARR:POW?", [near(-10.0)], []),
        (":SENS:SPUR:RANG2:STAT OFF;:READ:SPUR:COUN?", ["1"], []),
        (":FETC:SPUR:SPUR1:FREQ:ABS?;:FETC:SPUR:SPUR1:RANG?", ['2.1000E+9;"4"'], []),
        (":READ:SPUR:SPUR2:FREQ:ABS?", [], [S130]),
        (":SENS:SPUR:RANG4:STAT OFF;:READ:SPUR:COUN?", ["0"], []),
        (":FETC:SPUR:SPUR1:FREQ:ABS?", [], [S130]),
        (":READ:SPUR:SPUR1:LIM:VIOL?", [], [S130]),
        (":FETC:SPUR:PASS?", ["1"], []),
    ]),
    ("limits, the listed spurs and the reference", [
        (":SENS:SPUR:LIST OVER;:SENS:SPUR:LIST?;:READ:SPUR:COUN?", ["OVER;1"], []),
        (":SENS:SPUR:RANG4:LIM:ABS:STAR -40 DBM;:SENS:SPUR:RANG4:LIM:ABS:STOP -40;:READ:SPUR:PASS?", ["1"], []),
        (":FETC:SPUR:COUN?", ["0"], []),
        (":SENS:SPUR:RANG4:LIM:MASK REL;:SENS:SPUR:RANG4:LIM:MASK?;:READ:SPUR:PASS?", ["REL;0"], []),
        (":SENS:SPUR:LIST ALL;:SENS:SPUR:REF MAN;:SENS:SPUR:REF:MAN:POW -20 DBM;:SENS:SPUR:REF?", ["MAN"], []),
        (":READ:SPUR:SPUR1:AMPL:REL?;:FETC:SPUR:CARR:POW?", [lambda answer: answer.endswith(";-20.0000")], []),
        (":FETC:SPUR:SPUR1:AMPL:REL?", [near(-42.0)], []),
    ]),
    ("ranges: suffixes, the table's size, settings by member name", [
        (":SENS:SPUR:RANG21:STAT?", [], [S130]),
        (":SENS:SPUR:RANG0:STAT ON", [], [S130]),
        (":SENS:SPUR:RANG12:STAT?", [], [NO_RANGE]),
        (":SENS:SPUR:RANG11:THR -70 DBM", [], [NO_RANGE]),
        (":SENS:SPUR:RANG10:STAT?;:SENS:SPUR:RANG1:STAT?", ["0;1"], []),
        (":SENS:SPUR:RANG3:FILT CISP;:SENS:SPUR:RANG3:FILT?", ["CISP"], []),
        (":SENS:SPUR:RANG3:FILT:SHAP MIL6DB;:SENS:SPUR:RANG3:FILT?", ["MIL"], []),
        # The answer sent back sets the same shape.
        (":SENS:SPUR:RANG3:FILT RBW;:SENS:SPUR:RANG3:FILT MIL;:SENS:SPUR:RANG3:FILT?", ["MIL"], []),
        (":SENS:SPUR:RANG3:DET QUAS;:SENS:SPUR:RANG3:DET?", ["QUAS"], []),
        (":SENS:SPUR:RANG3:DET CAV;:SENS:SPUR:RANG3:DET?", ["CAV"], []),
        (":SENS:SPUR:CARR:DET AVER;:SENS:SPUR:CARR:DET?", ["AVER"], []),
        (":SENS:SPUR:RANG3:FILT:BWID 1 MHZ;:SENS:SPUR:RANG3:FILT:SHAP:BAND?", ["1.0000E+6"], []),
        (":SENS:SPUR:RANG3:FILT:BAND:AUTO OFF;:SENS:SPUR:RANG3:FILT:BWID:AUTO?", ["0"], []),
        (":SENS:SPUR:RANG3:BAND:VID 1 MHZ;:SENS:SPUR:RANG3:BWID:VID? 5", ["1.0000E+6"], []),
        (":SENS:SPUR:RANG3:BWID:VID:STAT ON;:SENS:SPUR:RANG3:BAND:VID:STAT?", ["1"], []),
        (":SENS:SPUR:RANG3:EXC 10 DB;:SENS:SPUR:RANG3:EXC?", ["10.0000"], []),
        (":SENS:SPUR:RANG3:LIM:REL:STOP -30;:SENS:SPUR:RANG3:LIM:REL:STOP?", ["-30.0000"], []),
        (":SENS:SPUR:RANG3:FREQ:STOP 30 GHZ", [], [(222, "Data Out of Range")]),
        (":SENS:SPUR:OVER?", ["0"], []),
        (":SENS:SPUR:RANG3:FREQ:STAR 1.4 GHZ;:SENS:SPUR:FREQ:OVER?", ["1"], []),
        (":SENS:SPUR:RANG2:STAT OFF;:SENS:SPUR:OVER?", ["0"], []),
    ]),
    ("the range table's files", [
        (":MMEM:SPUR:STOR:TABL '%s'" % TABLE, [], []),
        (":SENS:SPUR:RANG2:FREQ:STAR 1.1 GHZ;:SENS:SPUR:RANG2:FREQ:STAR?", ["1.1000E+9"], []),
        (":MMEM:SPUR:LOAD:TABL '%s';:SENS:SPUR:RANG2:FREQ:STAR?" % TABLE, ["1.0000E+9"], []),
        (":MMEM:SPUR:LOAD:TABL '%s';:READ:SPUR:COUN?;:FETC:SPUR:SPUR1:RANG?" % TWELVE, ['1;"12"'], []),
        (":SENS:SPUR:RANG12:FILT?;:SENS:SPUR:RANG12:DET?", ["CISP;QUAS"], []),
        (":MMEM:SPUR:LOAD:TABL '%s'" % BROKEN,
         [], [(200, f"Range table {BROKEN} line 3: invalid FilterShape \"Gaussian\"")]),
        (":SENS:SPUR:RANG12:STAT?", ["1"], []),
        (":MMEM:SPUR:LOAD:TABL '%s'" % MISSING, [], [(200, f"Unable to read range table {MISSING}")]),
        (":MMEM:SPUR:STOR:TABL '%s'" % MISSING, [], [(200, f"Unable to write range table {MISSING}")]),
        (":MMEM:SPUR:STOR:TABL '%s';:SENS:SPUR:RANG13:STAT?" % TABLE, [], [NO_RANGE]),
    ]),
    ("markers, display, trace processing and status", [
        (":CALC:SPUR:MARK5:MAX", [], [S130]),
        (":CALC:SPUR:MARK0:DELT:X?", [], [S130]),
        (":CALC:SPUR:MARK1:CENT;:CALC:SPUR:MARK2:SET:CENT", [], []),
        (":DISP:SPUR:SHOW:LIM SHAD;:DISP:SPUR:SHOW:LIM?", ["SHAD"], []),
        (":DISP:SPUR:SEL:NUMB 2;:DISP:SPUR:SEL:NUMB?", ["2.0000"], []),
        (":DISP:SPUR:SCAL:LOG:STAT ON;:DISP:SPUR:SCAL:LOG:STAT?", ["1"], []),
        (":DISP:SPUR:X:STAR 1 GHZ;:DISP:SPUR:X:SCAL:STAR?", ["1.0000E+9"], []),
        (":DISP:SPUR:Y:OFFS -10 DBM;:DISP:SPUR:Y:SCAL:OFFS?", ["-10.0000"], []),
        (":DISP:SPUR:RES:SCAL;:DISP:SPUR:X:AUTO;:DISP:SPUR:Y:AUTO", [], []),
        (":SENS:SPUR:POIN:COUN P2401;:SENS:SPUR:POIN:COUN?", ["P2401"], []),
        (":READ:SPUR:SPEC?", [lambda block: len(floats(block)) == 2401], []),
        (":FETC:SPUR:SPEC:XY?", [lambda block: len(floats(block)) == 4802], []),
        (":SENS:SPUR:MODE SING;:SENS:SPUR:MODE?;:SENS:SPUR:OPT MAXD;:SENS:SPUR:OPT?", ["SING;MAXD"], []),
        (":READ:SPUR:COUN?", ["0"], []),
        (":TRAC:SPUR:FUNC MAXH;:TRAC1:SPUR:FUNC?;:TRAC:SPUR:COUN 5;:TRAC:SPUR:COUN?", ["MAXH;5.0000"], []),
        (":TRAC2:SPUR:FUNC?", [], [S130]),
        (":TRAC2:SPUR:FRE ON", [], [S130]),
        # Counting and its reset take no trace suffix check.
        (":TRAC3:SPUR:COUN:ENAB ON;:TRAC:SPUR:COUN:ENAB?;:TRAC7:SPUR:COUN:RES", ["1"], []),
        (":SENS:SPUR:CLE:RES", [], []),
        (":STAT:SPUR:EVEN?", ['0,"No events to report"'], []),
    ]),
]


class Spurious(StepTable):
    cases = CASES

    def test_the_stored_table_holds_every_range_as_set(self):
        stored = os.path.join(FOLDER, "stored.csv")
        answers = run([":SENS:SPUR:RANG3:FILT CISP;:SENS:SPUR:RANG3:STAT OFF;:SENS:SPUR:RANG3:FREQ:STAR 1.6e9",
                       ":MMEM:SPUR:STOR:TABL '%s'" % stored, ":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [])
        with open(stored) as file:
            lines = file.read().splitlines()
        self.assertEqual(lines[0], HEADING)
        self.assertEqual(len(lines), 11)
        number, enabled, start, stop, shape = lines[3].split(",")[:5]
        self.assertEqual((number, enabled, float(start), float(stop), shape), ("3", "0", 1.6e9, 2e9, "CISPR"))


if __name__ == "__main__":
    main()
