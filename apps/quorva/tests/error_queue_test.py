#!/usr/bin/python3
"""The error queue as a controller sees it: quorva keeps every error in one first-in first-out
queue until it is read, cleared or overflows, and a query sees what the units before it
reported, in the same program message or in an earlier one. Stdio scripts, and a PyVISA client
over TCP.

Usage: error_queue_test.py <quorva>
"""
import re
import signal
import subprocess
import sys
import unittest

QUORVA = None

FOO = '113,"Undefined header;Command not found,:FOO"'
BAR = '113,"Undefined header;Command not found,:BAR"'
HUGE = '222,"Data out of range;Data Out of Range,:SENS:FREQ 1E99"'
EMPTY = '0,"Queue empty - No events to report"'


def run(lines):
    """The answer lines of a script run through quorva's stdio mode."""
    done = subprocess.run([QUORVA, "--stdio"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


# (name, program messages, answer lines)
CASES = [
    ("the count and ALL? hold every error of earlier messages, in order",
     [":FOO", ":BAR", ":SENS:FREQ 1E99", ":SYST:ERR:COUN?", ":SYST:ERR:ALL?", ":SYST:ERR:COUN?"],
     ["3", ",".join([FOO, BAR, HUGE]), "0"]),
    ("NEXT reads one error at a time, oldest first",
     [":FOO", ":BAR", ":SYST:ERR?", ":SYST:ERR:CODE?", ":SYST:ERR?"],
     [FOO.replace(";", ","), "113", EMPTY]),
    ("a query sees the error of an earlier unit of its own message",
     [":SENS:FREQ 1E99;:SYST:ERR?", ":SYST:ERR:COUN?"],
     ['222,"Data out of range,Data Out of Range,:SENS:FREQ 1E99;"', "0"]),
    ("*ESR? and *STB? of a later unit see the error",
     ["*ESE 48", ":SENS:FREQ 1E99;*STB?;*ESR?", "*STB?"],
     ["32;16", "0"]),
    ("order across messages and within one",
     [":SENS:FREQ 1E99;:SENS:FREQ 2E99", ":FOO", ":SYST:ERR:CODE:ALL?"],
     ["222,222,113"]),
    ("a command error skips the rest of its message, queries too",
     [":FOO;:SYST:ERR?", ":SYST:ERR:CODE:ALL?"],
     ["113"]),
    ("an empty queue",
     [":SYST:ERR:COUN?", ":SYST:ERR:ALL?", ":SYST:ERR:CODE:ALL?"],
     ["0", '0,"No events to report - queue empty;Queue empty - No events to report"', "0"]),
    ("*CLS empties the queue",
     [":FOO", ":BAR", "*CLS;:SYST:ERR:COUN?", ":SYST:ERR?"],
     ["0", EMPTY]),
    ("*RST leaves the queue and the event enable as they are",
     ["*ESE 36", ":FOO", "*RST;:SYST:ERR:COUN?;*ESE?"],
     ["1;36"]),
    ("after an execution error the next relative unit runs under the same path",
     [":SENS:FREQ 3E9", ":SENS:FREQ 30E9;FREQ?", ":SYST:ERR:CODE:ALL?"],
     ["3.0000E+9", "222"]),
    ("after a command error the rest of the message is skipped",
     [":SENS:FREQ 1,2;FREQ?", ":SYST:ERR:CODE:ALL?"],
     ["108"]),
    ("a refused value leaves the setting unchanged",
     [":SENS:FREQ 2E9", ":SENS:FREQ 30E9", ":SENS:FREQ -1", ":SENS:FREQ?", ":SYST:ERR:CODE:ALL?"],
     ["2.0000E+9", "222,222"]),
    ("*RST and :SYST:PRES restore the initial settings",
     [":SENS:FREQ?", ":SENS:FREQ 2E9;:SYST:PRES;:SENS:FREQ?", ":SENS:FREQ 3E9", "*RST;:SENS:FREQ?"],
     ["1.0000E+9", "1.0000E+9", "1.0000E+9"]),
    ("the preset turns an added marker off again",
     [":CALC:MARK:ADD", ":CALC:AVT:MARK0:Y?", "*RST", ":CALC:AVT:MARK0:Y?", ":SYST:ERR:ALL?"],
     ['200,"Execution error;Marker Y value invalid.,:CALC:AVT:MARK0:Y?",'
      '200,"Execution error;Marker is not selected.,:CALC:AVT:MARK0:Y?"']),
    ("overflow: 1023 errors, then 350 as the last entry",
     [":FOO"] * 1030 + [":SYST:ERR:COUN?", ":SYST:ERR:CODE:ALL?", ":SYST:ERR:COUN?", ":FOO", ":SYST:ERR:CODE?"],
     ["1024", ",".join(["113"] * 1023 + ["350"]), "0", "113"]),
]


class ErrorQueue(unittest.TestCase):
    def test_scripts(self):
        for name, messages, answers in CASES:
            with self.subTest(name):
                self.assertEqual(run(messages), answers)

    def test_learn_answer_writes_common_commands_as_they_are_sent(self):
        learned = run(["*ESE 4;*SRE 0;*LRN?"])[0]
        self.assertTrue(learned.startswith("*ESE 4;*SRE 0;:"), learned[:40])
        self.assertNotIn(":*", learned)


class ErrorQueueOverTcp(unittest.TestCase):
    def test_pyvisa_client_counts_every_error(self):
        import pyvisa
        process = subprocess.Popen([QUORVA, "--listen", "127.0.0.1:0"], stderr=subprocess.PIPE, text=True)
        try:
            found = re.search(r"serving SCPI on 127\.0\.0\.1:(\d+)", process.stderr.readline())
            self.assertTrue(found)
            manager = pyvisa.ResourceManager("@py")
            instrument = manager.open_resource(f"TCPIP::127.0.0.1::{found.group(1)}::SOCKET",
                                               read_termination="\n", write_termination="\n", timeout=10000)
            for message in (":FOO", ":BAR", ":SENS:FREQ 1E99"):
                instrument.write(message)
            self.assertEqual(instrument.query(":SYST:ERR:COUN?"), "3")
            self.assertEqual(instrument.query(":SYST:ERR:ALL?"), ",".join([FOO, BAR, HUGE]))
            self.assertEqual(instrument.query(":SENS:FREQ 1E99;:SYST:ERR:COUN?"), "1")
            self.assertEqual(instrument.query(":SYST:ERR:CODE?;:SYST:ERR:COUN?"), "222;0")
            instrument.close()
            manager.close()
        finally:
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=30), 0)


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
