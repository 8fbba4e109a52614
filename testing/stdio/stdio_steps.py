"""The shared runner of the command sets' end-to-end tests: quorva in stdio mode against its
simulated application, driven by tables of steps.

A step is (program message, expected answers, expected error queue); a message is text, or
bytes where it carries a binary block:
- the answers are the lines (texts) and definite-length blocks (bytes) the message gives, in
  order; an expected answer is the exact text or bytes, or a callable that takes the answer and
  returns whether it is right;
- the error queue is what ":SYSTem:ERRor:ALL?" reads after the message, as (code, text) pairs
  without the empty queue's entry; the text is the secondary description the handler gave (the
  part after ';'), or the primary one where there is none.

A family's test module defines its cases as (name, steps) and a unittest class that derives
from StepTable, and ends with `main()`; CMake runs it as `python3 <module> <quorva> [options]`
where the options (e.g. --scenario FILE) are passed to quorva.
"""
import os
import struct
import subprocess
import sys
import unittest

QUORVA = []


def run(lines):
    """The answers of a script (lines of text, or bytes for messages that carry binary blocks), in
    order: texts, or bytes for definite-length blocks."""
    script = b"\n".join(line if isinstance(line, bytes) else line.encode() for line in lines) + b"\n"
    done = subprocess.run(QUORVA + ["--stdio"], input=script, capture_output=True,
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


def run_with_scenario(name, lines):
    """The answers of a script (as `run`) to a quorva that runs the scenario file `name`, which
    lies beside the test module, instead of the options it was given."""
    scenario = os.path.join(os.path.dirname(os.path.abspath(sys.modules["__main__"].__file__)), name)
    options = QUORVA[:]
    QUORVA[:] = [options[0], "--scenario", scenario]
    try:
        return run(lines)
    finally:
        QUORVA[:] = options


def floats(block):
    """The 4-byte floats of a definite-length block."""
    assert len(block) % 4 == 0
    return list(struct.unpack("<%df" % (len(block) // 4), block))


def quoted(text):
    """The SCPI string at the start of `text` (a doubled quote stands for one) and what follows it."""
    assert text.startswith('"'), text
    value, at = [], 1
    while True:
        end = text.index('"', at)
        value.append(text[at:end])
        if text[end + 1:end + 2] != '"':
            return '"'.join(value), text[end + 1:]
        at = end + 2


def errors(answer):
    """Pairs (code, text) of one :SYSTem:ERRor:ALL? answer, without the empty queue's entry."""
    pairs, rest = [], answer
    while rest:
        code, _, rest = rest.partition(",")
        text, rest = quoted(rest)
        rest = rest.lstrip(",")
        if int(code) != 0:
            pairs.append((int(code), text.split(";")[1].split(",")[0] if ";" in text else text))
    return pairs


def run_steps(steps):
    """Runs the steps in one quorva, each followed by a query of the whole error queue; gives
    (answers, errors) per step."""
    script = [line for message, _, _ in steps for line in (message, ":SYST:ERR:ALL?")]
    answers, results = run(script), []
    for message, expected, _ in steps:
        count = len(expected)
        assert count < len(answers) and isinstance(answers[count], str), \
            f"{message}: not {count} answer(s) before the error queue: {answers[:count + 1]!r}"
        results.append((answers[:count], errors(answers[count])))
        answers = answers[count + 1:]
    return results


def matches(expected, answer):
    return expected(answer) if callable(expected) else expected == answer


class StepTable(unittest.TestCase):
    """Runs every case of `cases`, each in a quorva of its own, and checks every step."""

    cases = []

    def test_steps(self):
        for name, steps in self.cases:
            for (message, answers, queue), (got, left) in zip(steps, run_steps(steps)):
                with self.subTest(name, message=message):
                    self.assertEqual(len(got), len(answers), got)
                    for expected, answer in zip(answers, got):
                        self.assertTrue(matches(expected, answer), f"{answer!r} is not {expected!r}")
                    self.assertEqual(left, queue)


def main():
    """Takes quorva's path and its options from the command line, then runs the tests."""
    separator = sys.argv.index("--") if "--" in sys.argv else len(sys.argv)
    QUORVA[:] = sys.argv[1:separator]
    del sys.argv[1:separator + 1]
    unittest.main(module="__main__")
