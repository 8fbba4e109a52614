#!/usr/bin/python3
"""The quorva executable: its options, stdio mode, TCP mode and shutdown on signals.

Usage: quorva_test.py <quorva>
"""
import re
import signal
import socket
import subprocess
import sys
import unittest

QUORVA = None
IDENTITY = re.compile(r"^ORVANTA,QUORVA,[^,]+,\d+\.\d+\.\d+$")


def start_tcp():
    process = subprocess.Popen([QUORVA, "--listen", "127.0.0.1:0"], stderr=subprocess.PIPE, text=True)
    banner = process.stderr.readline()
    found = re.search(r"serving SCPI on 127\.0\.0\.1:(\d+)", banner)
    assert found, banner
    return process, int(found.group(1)), banner + process.stderr.readline() + process.stderr.readline()


def ask(link, query):
    link.sendall(query.encode() + b"\n")
    answer = b""
    while not answer.endswith(b"\n"):
        chunk = link.recv(4096)
        if not chunk:
            break
        answer += chunk
    return answer.decode().rstrip("\n")


class Quorva(unittest.TestCase):
    def test_stdio_answers_each_line(self):
        script = "*IDN?\n*ESE?\n*ESE 4;*ESE?\nBOGUS\n*ESR?\n*STB?\n*OPC?"
        done = subprocess.run([QUORVA, "--stdio"], input=script, capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.split("\n")
        self.assertRegex(lines[0], IDENTITY)
        self.assertEqual(lines[1:], ["0", "4", "32", "0", "1", ""])
        self.assertIn("standard input", done.stderr)

    def test_tcp_says_how_to_connect_and_stops_on_signals(self):
        for stop in (signal.SIGTERM, signal.SIGINT):
            process, port, banner = start_tcp()
            self.assertIn(f"nc 127.0.0.1 {port}", banner)
            self.assertIn(f"TCPIP::127.0.0.1::{port}::SOCKET", banner)
            with socket.create_connection(("127.0.0.1", port), timeout=30) as link:
                self.assertRegex(ask(link, "*IDN?"), IDENTITY)
            process.send_signal(stop)
            self.assertEqual(process.wait(timeout=30), 0)

    def test_stop_with_a_client_connected(self):
        process, port, _ = start_tcp()
        with socket.create_connection(("127.0.0.1", port), timeout=30) as link:
            self.assertEqual(ask(link, "*OPC?"), "1")
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=30), 0)

    def test_bad_options(self):
        for arguments in (["--bogus"], ["--listen"], ["--max-message-bytes", "0"]):
            done = subprocess.run([QUORVA, *arguments], capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 2, arguments)
            self.assertIn("usage:", done.stderr)
        done = subprocess.run([QUORVA, "--listen"], capture_output=True, text=True, timeout=60)
        self.assertIn("--listen needs a value: ADDR:PORT is missing", done.stderr)
        done = subprocess.run([QUORVA, "--listen", "nonsense"], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn("malformed listen address", done.stderr)


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
