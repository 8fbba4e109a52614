#!/usr/bin/python3
"""*LRN? over the whole command tree: the settings message it answers, sent to a quorva that
starts from the defaults, is accepted without error and brings every learned setting to the
values of the quorva that answered it.

Usage: learn_test.py <quorva>
"""
import subprocess
import sys
import unittest

QUORVA = None
EMPTY_QUEUE = '0,"No events to report - queue empty;Queue empty - No events to report"'
CHANGES = ["*ESE 4", ":DISP:AM:Y:SCAL 80", ":SENS:FM:BURS:THR -30", ":TRAC1:AVT:COUN 20", ":TRAC1:AVT:DET NEG",
           ":SENS:DDEM:DEC MANC", ":TRAC1:LMSA:FUNC AVER"]


def answers(lines):
    done = subprocess.run([QUORVA, "--stdio"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


class Learn(unittest.TestCase):
    def test_settings_message_restores_every_learned_setting(self):
        defaults, = answers(["*LRN?"])
        learned, queue = answers(CHANGES + ["*LRN?", ":SYST:ERR:ALL?"])
        self.assertEqual(queue, EMPTY_QUEUE)
        self.assertNotEqual(learned, defaults)
        self.assertGreater(learned.count(";"), 100)
        queue, relearned = answers([learned, ":SYST:ERR:ALL?", "*LRN?"])
        self.assertEqual(queue, EMPTY_QUEUE)
        self.assertEqual(relearned.split(";"), learned.split(";"))


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
