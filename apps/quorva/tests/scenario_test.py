#!/usr/bin/python3
"""Scenario files: quorva --scenario FILE runs the simulated application a TOML file describes; a
file it cannot use is named with its line and key, and quorva ends with status 2.

Usage: scenario_test.py <quorva>
"""
import os
import subprocess
import sys
import tempfile
import unittest

QUORVA = None
SCRIPTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios", "scripted.toml")


def serve(scenario, lines):
    return subprocess.run([QUORVA, "--stdio", "--scenario", scenario], input="\n".join(lines) + "\n",
                          capture_output=True, text=True, timeout=120)


# (what is wrong, file text, the line and key the message names, what it says)
BAD_FILES = [
    ("not TOML", '[[analysis]\ntype = "SignalAnalysis"\n', ":1: ", ""),
    ("an unknown key", '[[analysis]]\ntype = "SignalAnalysis"\ncolour = "red"\n',
     ':3: key "analysis[1].colour"', "not a key of this table"),
    ("a value of the wrong kind",
     '[[analysis]]\ntype = "SignalAnalysis"\n  [[analysis.collection]]\n  name = "spectrum"\n  delay_ms = "soon"\n',
     ':5: key "analysis[1].collection[1].delay_ms"', "expected an integer"),
    ("a required key left out", '[[analysis]]\nwindows = []\n', ':1: key "analysis[1].type"', "missing"),
    ("a setting that does not exist", '[[setting]]\nname = "Nothing.Here"\nvalue = 1\n',
     ':2: key "setting[1].name"', 'names no setting: "Nothing.Here"'),
    ("a value the setting refuses",
     '[[analysis]]\ntype = "SignalAnalysis"\n\n[[setting]]\n'
     'name = "SignalAnalysis[1].SystemParameters.MeasurementFrequency"\nvalue = 1e99\n',
     ':6: key "setting[1].value"', "is refused by the setting"),
    ("a value of another kind than the setting's",
     '[[analysis]]\ntype = "SignalAnalysis"\n\n[[setting]]\n'
     'name = "SignalAnalysis[1].SystemParameters.PowerUnits"\nvalue = 3\n',
     ':6: key "setting[1].value"', "does not fit the setting's kind of value"),
    ("an unknown verdict",
     '[[analysis]]\ntype = "SignalAnalysis"\n\n[[setting]]\n'
     'name = "SignalAnalysis[1].SystemParameters.Run"\nverdict = "Maybe"\n',
     ':6: key "setting[1].verdict"', "must be one of Invalid, Accepted,"),
    ("a marker that does not exist", '[[analysis]]\ntype = "SignalAnalysis"\n  [[analysis.marker]]\n  marker = 9\n',
     ':4: key "analysis[1].marker[1].marker"', "must lie in 0 to 4"),
    ("an empty range",
     '[[analysis]]\ntype = "SignalAnalysis"\n\n[[setting]]\n'
     'name = "SignalAnalysis[1].SystemParameters.ReplaySpeed"\nminimum = 5\nmaximum = 2\n',
     ':6: key "setting[1].minimum"', "leaves an empty range"),
    ("an unknown clock", 'clock = "sundial"\n', ':1: key "clock"', "must be one of system, virtual"),
]


class Scenario(unittest.TestCase):
    def test_scripted_file_sets_up_the_application(self):
        done = serve(SCRIPTED, [
            ":SENS:FREQ?", ":SENS:FREQ 3.5E9", ":SENS:FREQ 2.5E9", "*RST;:SENS:FREQ?", ":SENS:POW:UNIT?",
            ":INP:CORR:EXT:EDIT2:LAB?;STAT?", ":CALC:SEAR:LIM:REP:POIN?", ":SENS:REAN:SEL:ACQ:STOP?",
            ":INP:RLEV 10", ":INP:RLEV?", ":CALC:AVT:MARK0:X?;Y?", ":SYST:ERR:CODE:ALL?"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(), [
            "2.0000E+9", "2.0000E+9", "DBV", '"antenna";1', "2", "3.0000", "0.0000", "2.0000E-6;-12.5000",
            "222,200"])

    def test_default_scenario_is_the_file_beside_the_program(self):
        beside = os.path.join(os.path.dirname(QUORVA), "scenarios", "default.toml")
        done = serve(beside, [":INIT:IMM;*WAI;:FETC:AVT:MAX?"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotEqual(float(done.stdout), 0.0)

    def test_bad_files_are_named_with_line_and_key(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, text, place, message in BAD_FILES:
                with self.subTest(what):
                    path = os.path.join(folder, "bad.toml")
                    with open(path, "w") as file:
                        file.write(text)
                    done = serve(path, ["*IDN?"])
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertEqual(done.stdout, "")
                    self.assertIn(path + place, done.stderr)
                    self.assertIn(message, done.stderr)
            done = serve(os.path.join(folder, "absent.toml"), ["*IDN?"])
            self.assertEqual(done.returncode, 2)
            self.assertIn("absent.toml: no such file", done.stderr)


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
