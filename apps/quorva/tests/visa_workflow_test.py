#!/usr/bin/python3
"""A controller's session over TCP with a real VISA client (pyvisa with the pyvisa-py backend):
quorva serves its default scenario; the client sets the amplitude-vs-time display up, acquires
with :INIT;*OPC?, fetches a trace as a binary block and the scalar results, and reads an empty
error queue.

Usage: visa_workflow_test.py <quorva>
"""
import re
import signal
import subprocess
import sys
import unittest

import pyvisa

QUORVA = None


class VisaWorkflow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([QUORVA, "--listen", "127.0.0.1:0"], stderr=subprocess.PIPE, text=True)
        found = re.search(r"serving SCPI on 127\.0\.0\.1:(\d+)", cls.server.stderr.readline())
        assert found, "quorva did not say where it serves"
        cls.manager = pyvisa.ResourceManager("@py")
        cls.instrument = cls.manager.open_resource(
            f"TCPIP::127.0.0.1::{found.group(1)}::SOCKET", read_termination="\n", write_termination="\n",
            timeout=30000)

    @classmethod
    def tearDownClass(cls):
        cls.instrument.close()
        cls.manager.close()
        cls.server.send_signal(signal.SIGTERM)
        assert cls.server.wait(timeout=30) == 0
        cls.server.stderr.close()

    def test_set_up_acquire_fetch(self):
        visa = self.instrument
        visa.write("*CLS;:SENS:AVT:METH SPAN;:SENS:AVT:SPAN 20MHZ")
        self.assertEqual(visa.query(":SENS:AVT:SPAN?"), "20.0000E+6")
        self.assertEqual(visa.query(":INIT;*OPC?"), "1")
        trace = visa.query_binary_values(":FETC:AVT:FIRS?", datatype="f", is_big_endian=False)
        self.assertGreater(len(trace), 0)
        maximum, _, minimum, _, average = (float(value) for value in visa.query(":FETC:AVT:RES?").split(","))
        self.assertLessEqual(minimum, average)
        self.assertLessEqual(average, maximum)
        self.assertEqual(visa.query(":SYST:ERR?"), '0,"Queue empty - No events to report"')


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
