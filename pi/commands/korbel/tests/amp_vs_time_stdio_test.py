#!/usr/bin/python3
"""The amplitude-vs-time commands end to end: quorva in stdio mode, its simulated application and
KorbelPI. Each case is a sequence of program messages with the answers and the errors that
each gives; the waveform blocks are decoded and compared with the scalar results of the same
acquisition.

Usage: amp_vs_time_stdio_test.py <quorva>
"""
import struct
import subprocess
import sys
import unittest

QUORVA = None


def run(lines):
    """The answers of a script, in order: texts, or bytes for definite-length blocks."""
    done = subprocess.run([QUORVA, "--stdio"], input="\n".join(lines).encode() + b"\n", capture_output=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    out, answers, at = done.stdout, [], 0
    while at < len(out):
        if out[at:at + 1] == b"#":
            digits = int(out[at + 1:at + 2])
            length = int(out[at + 2:at + 2 + digits])
            start = at + 2 + digits
            answers.append(out[start:start + length])
            at = start + length
            assert out[at:at + 1] == b"\n", out[at:at + 20]
            at += 1
        else:
            end = out.index(b"\n", at)
            answers.append(out[at:end].decode())
            at = end + 1
    return answers


def floats(block):
    assert len(block) % 4 == 0
    return list(struct.unpack("<%df" % (len(block) // 4), block))


def errors(answer):
    """Pairs (code, text) of one :SYSTem:ERRor:ALL? answer, without the empty queue's entry."""
    pairs, rest = [], answer
    while rest:
        code, _, rest = rest.partition(",")
        assert rest.startswith('"'), answer
        text, _, rest = rest[1:].partition('"')
        rest = rest.lstrip(",")
        if int(code) != 0:
            pairs.append((int(code), text.split(";")[1].split(",")[0] if ";" in text else text))
    return pairs


S130 = (130, "Invalid header suffix")

# (name, steps): each step is a program message, the answers it gives and the errors it leaves.
CASES = [
    ("bandwidth within its range and only for its method", [
        (":SENS:AVT:BAND 1e6", [], [(200, "TDBW not available - BW Method is Span")]),
        (":SENS:AVT:METH?", ["SPAN"], []),
        (":SENS:AVT:METH TDBW;:SENS:AVT:BAND 2 MHZ;:SENS:AVT:BAND?", ["2.0000E+6"], []),
        (":SENS:AVT:BWID 1e9;:SENS:AVT:BWID?", ["55.0000E+6"], [(222, "Data Out of Range")]),
        (":SENS:AVT:SPAN 1e6", [], [(200, "TDBW not available - BW Method is TimeDomainBW")]),
        (":SENS:AVT:SPAN?", ["40.0000E+6"], []),
    ]),
    ("enumerations through the family's maps", [
        (":TRAC2:AVT:DET NEG;:TRAC2:AVT:DET?", ["NEG"], []),
        (":TRAC3:AVT:FUNC MAXH;:TRAC3:AVT:FUNC?", ["MAXH"], []),
        (":SENS:AVT:MAXT HUND;:SENS:AVT:MAXT?", ["HUND"], []),
        (":TRAC4:AVT:RIGH TRACE3;:TRAC4:AVT:RIGH?", ["TRACE3"], []),
    ]),
    ("header suffixes: processed traces, the math trace, markers", [
        (":TRAC4:AVT:COUN 5", [], [S130]),
        (":TRAC2:AVT:COUN 5;:TRAC2:AVT:COUN?", ["5.0000"], []),
        (":TRAC4:AVT:COUN:ENAB 1", [], [(200, "Trace 4 is not a processed trace")]),
        (":TRAC2:AVT:LEFT TRACE1", [], [S130]),
        (":CALC:AVT:MARK5:MAX", [], [S130]),
        (":CALC:AVT:MARK0:DELT:X?", [], [S130]),
        (":TRAC5:AVT?", [], [S130]),
    ]),
    ("markers of the display through the analysis's markers", [
        (":CALC:AVT:MARK1:TRAC TRACE2;:CALC:AVT:MARK1:TRAC?", ["TRACE2"], []),
        (":CALC:AVT:MARK0:TRAC?", ["TRACE1"], []),
        (":CALC:AVT:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
    ("time axis written directly, vertical offset by the power unit", [
        (":DISP:AVT:X:FULL 0.5;:DISP:AVT:X:FULL?", ["500.0000E-3"], []),
        (":DISP:AVT:X:OFFS 100;:DISP:AVT:X:OFFS?", ["10.0000"], []),
        (":DISP:AVT:X:AUTO:STAT 1;:DISP:AVT:X:AUTO:STAT?", ["1"], []),
        (":DISP:AVT:Y:OFFS -20 V;:DISP:AVT:Y:OFFS?", ["-20.0000"], []),
        (":DISP:AVT:Y:FULL 50;:DISP:AVT:Y:FULL?", ["50.0000"], []),
    ]),
    ("trace selection and display switches", [
        (":DISP:AVT:SEL:THIR;:DISP:AVT:SEL:THIR?", ["1"], []),
        (":TRAC3:AVT:SEL?", ["1"], []),
        (":TRAC1:AVT:SEL?", ["0"], []),
        (":TRAC4:AVT 0;:TRAC4:AVT?", ["0"], []),
        (":DISP:AVT:LEG:STAT 1;:DISP:AVT:LEG:STAT?", ["1"], []),
        (":MMEM:AVT:SHOW:TRAC2 1;:MMEM:AVT:SHOW:TRAC2?", ["1"], []),
        (":STAT:AVT:EVEN?", ['0,"No events to report"'], []),
    ]),
]


def run_steps(steps):
    """Runs the steps, each followed by a query of the whole error queue; (answers, errors) per step."""
    script = [line for message, _, _ in steps for line in (message, ":SYST:ERR:ALL?")]
    answers, results = run(script), []
    for _, expected, _ in steps:
        count = len(expected)
        results.append((answers[:count], errors(answers[count])))
        answers = answers[count + 1:]
    return results


class AmpVsTime(unittest.TestCase):
    def test_command_sequences(self):
        for name, steps in CASES:
            for (message, answers, queue), outcome in zip(steps, run_steps(steps)):
                with self.subTest(name, message=message):
                    self.assertEqual(outcome, (answers, queue))

    def test_read_waits_for_results_and_blocks_match_the_scalars(self):
        answers = run([":FETC:AVT:MAX?", ":READ:AVT:FIRS?", ":FETC:AVT:SEC?", ":FETC:AVT:FOUR?", ":FETC:AVT:RES?",
                       ":FETC:AVT:MAX:THIR?", ":FETC:AVT:MAX?", ":SENS:AVT:BAND:ACT?", ":SYST:ERR:ALL?"])
        before, first, second, math, summary, third_max, plain_max, actual, queue = answers
        self.assertEqual(float(before), 0.0)
        first, second, math = floats(first), floats(second), floats(math)
        self.assertEqual(len(first), 1000)
        maximum, _, minimum, _, average = (float(v) for v in summary.split(","))
        self.assertAlmostEqual(max(first), maximum, places=3)
        self.assertAlmostEqual(min(first), minimum, places=3)
        self.assertAlmostEqual(sum(first) / len(first), average, places=3)
        for a, b, d in zip(first, second, math):
            self.assertAlmostEqual(b - a, 3.0, places=4)
            self.assertAlmostEqual(d, a - b, places=4)
        self.assertEqual(third_max, plain_max)
        self.assertEqual(float(actual), 10e6)
        self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    QUORVA = sys.argv.pop(1)
    unittest.main()
