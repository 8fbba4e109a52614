#!/usr/bin/python3
"""The RF analysis's measurement windows and adjacent-channel power commands end to end: quorva
in stdio mode, its simulated application and VintaraPI. Each case is a sequence of program
messages with the answers and the errors that each gives; the power results are read back and
compared with the channel layout of the simulated measurements.

Usage: acpr_steps.py <quorva> [quorva options]
"""
import math

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
NOT_RUNNING = (200, "Measurement not running")


def numbers(count):
    """An answer of `count` comma-separated numbers."""
    return lambda answer: len(answer.split(",")) == count and all(float(v) < 0 for v in answer.split(","))


# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("measurement windows", [
        (":DISP:GPRF:MEAS:SEL?", [], [(200, "Analysis selected is not running")]),
        (":DISP:GPRF:MEAS:NEW PNO", [], [(200, "Measurement already running")]),
        (":DISP:GPRF:MEAS:NEW SPUR", [], [(200, "Measurement already running")]),
        (":DISP:GPRF:MEAS:DEL PNO", [], []),
        (":DISP:GPRF:MEAS:NEW PNOISE", [], []),
        (":DISP:GPRF:MEAS:SEL MCP;:DISP:GPRF:MEAS:SEL?", ["MCP"], []),
        (":DISP:GPRF:MEAS:SEL PNO;:DISP:GPRF:MEAS:SEL?", ["PNO"], []),
        (":DISP:GPRF:MEAS:DEL OBW;:DISP:GPRF:MEAS:SEL OBW", [], [NOT_RUNNING]),
        (":DISP:GPRF:MEAS:DEL PNO", [], []),
        (":DISP:GPRF:MEAS:DEL PNO", [], [NOT_RUNNING]),
        (":DISP:GPRF:MEAS:NEW OBW", [], []),
    ]),
    ("windows deleted and opened again run their measurements again", [
        (":DISP:GPRF:MEAS:DEL PNO;:DISP:GPRF:MEAS:NEW PNO;:READ:PNO:CARR:FERR?", ["12.5000"], []),
        (":DISP:GPRF:MEAS:DEL SPUR;:DISP:GPRF:MEAS:NEW SPUR;:READ:SPUR:COUN?", ["3"], []),
        (":DISP:GPRF:MEAS:DEL ACP;:DISP:GPRF:MEAS:NEW ACP;:SENS:ACP:CHAN:FILT?", ["RRC"], []),
        (":DISP:GPRF:MEAS:DEL MCP;:DISP:GPRF:MEAS:NEW MCP;:READ:MCP:MAIN:CHAN?", [numbers(2)], []),
    ]),
    ("settings with their units, maps and limits", [
        (":SENS:ACP:CHIP 4.096 MHZ;:SENS:ACP:CHIP?", ["4.0960E+6"], []),
        (":SENS:ACP:CHIP? 7", ["4.0960E+6"], []),
        (":SENS:MCP:AVER:COUN 20 DBM;:SENS:MCP:AVER:COUN?", ["20.0000"], []),
        (":SENS:ACP:RRCR 0.35 HZ;:SENS:ACP:RRCR?", ["350.0000E-3"], []),
        (":SENS:ACP:BWID:VID:STAT 1;:SENS:ACP:BAND:VID:STAT?", ["1"], []),
        (":SENS:MCP:BAND:AUTO 0;:SENS:MCP:BWID:AUTO?", ["0"], []),
        (":SENS:ACP:CHAN:FILT NONE;:SENS:ACP:CHAN:FILT?", ["NONE"], []),
        (":SENS:MCP:CHAN:FILT?", ["RRC"], []),
        (":SENS:ACP:AVER FREQ;:SENS:ACP:AVER?", ["FREQ"], []),
        (":SENS:MCP:OPT:SPAN RTB;:SENS:MCP:OPT:SPAN?", ["RTB"], []),
        (":SENS:ACP:POIN:COUN P4001;:SENS:ACP:POIN:COUN?", ["P4001"], []),
        (":SENS:ACP:CHAN:PAIR 9", [], [(222, "Data Out of Range")]),
        (":SENS:ACP:CHAN:BWID 5e9", [], [(222, "Data Out of Range")]),
        (":DISP:ACP:X 20 MHZ;:DISP:ACP:X?", ["20.0000E+6"], []),
        (":DISP:MCP:Y:OFFS -20 DBM;:DISP:MCP:Y:OFFS?", ["-20.0000"], []),
        (":DISP:MCP:PLEV:SHOW:STATE 0;:DISP:MCP:PLEV:SHOW:STATE?", ["0"], []),
        (":DISP:ACP:RES:SCAL;:DISP:ACP:X:AUTO;:DISP:ACP:Y:AUTO", [], []),
        (":SENS:MCP:CLE:RES", [], []),
        (":SENS:ACP:BAND:ACT?", ["-340.2823E+36"], []),
        (":STAT:MCP:EVEN?", ['0,"No events to report"'], []),
    ]),
    ("multi-carrier channels: adjacent pairs, inactive mains, the reference", [
        (":SENS:MCP:CHAN:MAIN:INAC?", ['"NONE"'], []),
        (":SENS:MCP:CHAN:MAIN:INAC 'M2',ON;:SENS:MCP:CHAN:MAIN:INAC?", ['"M2"'], []),
        (":SENS:MCP:CHAN:MAIN:INAC 'main2',OFF;:SENS:MCP:CHAN:MAIN:INAC?", ['"NONE"'], []),
        (":SENS:MCP:CHAN:MAIN:INAC '12',ON", [], [(200, "Channel name is incorrect")]),
        (":SENS:MCP:CHAN:MAIN:INAC 'M0',ON", [], [(200, "Channel index is incorrect")]),
        (":SENS:MCP:CHAN:MAIN:INAC 'M3',ON", [], [(200, "Channel index is incorrect")]),
        (":SENS:MCP:RCH?", ['"Total"'], []),
        (":SENS:MCP:RCH:MAIN2;:SENS:MCP:RCH?", ['"M2"'], []),
        (":SENS:MCP:RCH:MAIN3", [], [(200, "Main channel not valid")]),
        (":SENS:MCP:RCH:MAIN100", [], [(113, "Command not found")]),
        (":SENS:MCP:CHAN:MAIN:COUN 3;:SENS:MCP:RCH:MAIN3;:SENS:MCP:RCH?", ['"M3"'], []),
        (":SENS:MCP:RCH:TOT;:SENS:MCP:RCH?", ['"Total"'], []),
        (":SENS:MCP:CHAN:ADJ:ADD 15 MHZ,1 MHZ", [], []),
        (":SENS:MCP:CHAN:ADJ:ADD -1,1 MHZ", [], [(222, "Data not valid")]),
        (":SENS:MCP:CHAN:ADJ:DEL 'l1'", [], []),
        (":SENS:MCP:CHAN:ADJ:DEL 'x9'", [], [(222, "Data not valid")]),
        (":READ:MCP:MAIN:CHAN?", [numbers(3)], []),
        (":FETC:MCP:ADJ:CHAN?", [numbers(4)], []),
    ]),
    ("marker suffixes", [
        (":CALC:ACP:MARK0:X?", [], [(200, "Marker is not selected.")]),
        (":CALC:ACP:MARK0:DELT:X?", [], [S130]),
        (":CALC:MCP:MARK5:MAX", [], [S130]),
        (":CALC:MCP:MARK4:DELT:Y?", [], [(200, "Marker is not selected.")]),
        (":CALC:MCP:MARK0:PEAK:LEFT", [], [(200, "Marker is not selected.")]),
    ]),
    ("texts of a measurement whose window is closed", [
        (":DISP:GPRF:MEAS:DEL ACP;:DISP:GPRF:MEAS:DEL MCP", [], []),
        (":FETC:ACP?", [], [NOT_RUNNING]),
        (":SENS:ACP:CHAN:BAND?", [], [NOT_RUNNING]),
        (":SENS:ACP:FREQ?", [], [(200, "Unable to access parameter")]),
        (":SENS:MCP:FREQ:STEP:AUTO 1", [], [(200, "Unable to access parameter")]),
        (":SENS:MCP:FREQ:STEP:AUTO?", [], [NOT_RUNNING]),
        (":SENS:ACP:OPT:SPAN?", [], [(200, "Unable to access Parameter")]),
        (":SENS:MCP:CLE:RES", [], [(200, "Unable to access trace parameters")]),
        (":FETC:MCP:CHAN:POW?", [], [(200, "Unable to access results")]),
        (":SENS:MCP:CHAN:MAIN:INAC?", [], [(200, "Unable to access channel information.")]),
        (":SENS:MCP:CHAN:MAIN:INAC 'M1',ON", [], [(200, "Unable to access channel parameters")]),
        (":SENS:MCP:RCH?", [], [(200, "Channel available")]),
        (":SENS:MCP:RCH:TOT", [], [(200, "Channel available")]),
        (":SENS:MCP:CHAN:ADJ:DEL 'L1'", [], [(200, "Unable to access measurement parameter")]),
        (":STAT:ACP:EVEN?", [], [NOT_RUNNING]),
    ]),
]


class ACPR(StepTable):
    cases = CASES

    def test_read_answers_reference_then_pairs_nearest_first(self):
        answers = run([":FETC:ACP?", ":READ:ACP?", ":FETC:ACP:CHAN:POW?", ":FETC:ACP:SPEC?",
                       ":SENS:ACP:CHAN:PAIR 3", ":READ:ACP?", ":SYST:ERR:ALL?"])
        before, powers, reference, spectrum, wider, queue = answers
        self.assertEqual([float(v) for v in before.split(",")], [0.0] * 5)
        ref, lower1, upper1, lower2, upper2 = (float(v) for v in powers.split(","))
        self.assertEqual(float(reference), ref)
        self.assertAlmostEqual(ref, -10.0, delta=0.1)
        self.assertAlmostEqual(lower1 - ref, -45.0, places=3)
        self.assertAlmostEqual(upper1 - lower1, 1.5, places=3)
        self.assertAlmostEqual(lower2 - lower1, -10.0, places=3)
        self.assertAlmostEqual(upper2 - upper1, -10.0, places=3)
        levels = floats(spectrum)
        self.assertEqual(len(levels), 801)
        self.assertEqual(max(levels), levels[400])
        self.assertEqual(len(wider.split(",")), 7)
        self.assertEqual(errors(queue), [])

    def test_multi_carrier_reference_power_follows_the_reference_channel(self):
        answers = run([":READ:MCP:MAIN:CHAN?", ":FETC:MCP:CHAN:POW?", ":SENS:MCP:RCH:MAIN2",
                       ":READ:MCP:CHAN:POW?", ":FETC:MCP:MAIN:CHAN?", ":SYST:ERR:ALL?"])
        mains, total, reference, again, queue = answers
        first, second = (float(v) for v in mains.split(","))
        self.assertAlmostEqual(float(total), 10 * math.log10(10 ** (first / 10) + 10 ** (second / 10)), places=3)
        self.assertEqual(float(reference), float(again.split(",")[1]))
        self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    main()
