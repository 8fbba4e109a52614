#!/usr/bin/python3
"""A real VISA client (pyvisa with the pyvisa-py backend) talks to the host's test server.

Usage: visa_test.py <brellink_testserver>
"""
import signal
import subprocess
import sys
import unittest

import pyvisa

SERVER = None


class VisaClient(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([SERVER], stdout=subprocess.PIPE, text=True)
        port = int(cls.server.stdout.readline())
        cls.manager = pyvisa.ResourceManager("@py")
        cls.instrument = cls.manager.open_resource(
            f"TCPIP::127.0.0.1::{port}::SOCKET", read_termination="\n", write_termination="\n", timeout=10000)

    @classmethod
    def tearDownClass(cls):
        cls.instrument.close()
        cls.manager.close()
        cls.server.send_signal(signal.SIGTERM)
        assert cls.server.wait(timeout=30) == 0

    def setUp(self):
        self.instrument.write("*CLS")

    def test_identity(self):
        self.assertRegex(self.instrument.query("*IDN?"), r"^ORVANTA,QUORVA,[^,]+,\d+\.\d+\.\d+$")

    def test_error_read_back(self):
        self.instrument.write("NOT:A:COMMand 1")
        self.assertEqual(self.instrument.query("*ESR?"), "32")
        self.assertTrue(self.instrument.query(":TEST:ERR?").startswith('113,"Undefined header'))
        self.assertEqual(self.instrument.query(":TEST:ERR?"), '0,"No events to report - queue empty"')

    def test_binary_block(self):
        values = self.instrument.query_binary_values(":TEST:BLOCk?", datatype="f", is_big_endian=False)
        self.assertEqual(list(values), [1.0, 2.0, 3.0, 4.0])
        self.assertEqual(self.instrument.query("*OPC?"), "1")


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main()
