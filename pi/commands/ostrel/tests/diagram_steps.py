#!/usr/bin/python3
"""The eye and trellis diagram commands end to end: quorva in stdio mode, its simulated digital
demodulation analysis (a modulation engine run on 64 symbols of 8 samples a round, diagrams two
symbols wide) and OstrelPI. Each diagram block holds the highest and the lowest value at each
place of the fold; they are compared with a fold of the demodulated I/Q signal of the same round.

Usage: diagram_steps.py <quorva> [quorva options]
"""
import cmath
import math

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
UNABLE = (200, "Unable to get measurement")


def envelope(block):
    values = floats(block)
    return [(values[i], values[i + 1]) for i in range(0, len(values), 2)]


def folded(values, span):
    """(highest, lowest) at each of the span + 1 places of a fold of `values`."""
    return [(max(values[place::span]), min(values[place::span])) for place in range(span + 1)]


CASES = [
    ("vertical scales: volts for the eye diagram, degrees for the trellis diagram, written directly", [
        (":DISP:EDI:Y 0.5 V;:DISP:EDI:Y?", ["500.0000E-3"], []),
        (":DISP:EDI:Y:OFFS -0.25;:DISP:EDI:Y:OFFS?", ["-250.0000E-3"], []),
        (":DISP:TDI:Y 90 DEG;:DISP:TDI:Y?", ["90.0000"], []),
        (":DISP:TDI:Y:OFFS 45 DEG;:DISP:TDI:Y:OFFS?", ["45.0000"], []),
        (":DISP:EDI:Y 1e6;:DISP:EDI:Y?", ["500.0000E-3"], []),
        (":DISP:EDI:Y 1 DEG", [], [(130, "Unrecognized suffix")]),
        (":DISP:TDI:Y 1 V", [], [(130, "Unrecognized suffix")]),
        (":DISP:EDI:Y:AUTO;:DISP:TDI:Y:AUTO", [], []),
        (":DISP:TDI:WIND:TRAC:GRAT:GRID:STAT 0;:DISP:TDI:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
    ]),
    ("the eye diagram's traces: enable, and selection sets only the trace selected", [
        (":TRAC:EDI:ENAB:I 0;:TRAC:EDI:ENAB:I?;:TRAC:EDI:ENAB:Q?", ["0;1"], []),
        (":TRAC:EDI:SEL:Q;:TRAC:EDI:SEL:Q?;:TRAC:EDI:SEL:I?", ["1;0"], []),
        (":TRAC3:EDI:SEL:I;:TRAC:EDI:SEL:I?", ["1"], []),
    ]),
    ("markers: the marker trace is the eye diagram's, TRACE1 or TRACE2", [
        (":CALC:EDI:MARK1:TRAC TRACE2;:CALC:EDI:MARK1:TRAC?", ["TRACE2"], []),
        (":CALC:EDI:MARK5:TRAC TRACE1", [], [S130]),
        (":CALC:TDI:MARK0:DELT:Y?", [], [S130]),
        (":CALC:EDI:MARK1:TRAC TRACE3", [], [(141, "Invalid enumeration")]),
        (":CALC:TDI:MARK1:TRAC TRACE1", [], [(113, "Command not found")]),
        (":CALC:TDI:MARK1:X 2;:CALC:TDI:MARK1:X?", ["2.0000"], []),
        (":CALC:TDI:MARK2:X 2", [], [(200, "No Peak Found.")]),
        (":CALC:EDI:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
]


class Diagram(StepTable):
    cases = CASES

    def test_blocks_fold_the_demodulated_signal_of_the_round(self):
        answers = run([":READ:EDI:I?", ":FETC:DIQV:I?", ":FETC:DIQV:Q?", ":FETC:EDI:Q?", ":FETC:EDI:FDEV?",
                       ":FETC:TDI:TRAC?", ":FETC:EDI:FERR?", ":FETC:TDI:FERR?", ":FETC:DIQV:FERR?",
                       ":SYST:ERR:ALL?"])
        i_block, i_signal, q_signal, q_block, deviation, trellis, eye_error, trellis_error, signal_error, queue = \
            answers
        self.assertEqual(errors(queue), [])
        signal = [complex(i, q) for i, q in zip(floats(i_signal), floats(q_signal))]
        self.assertGreater(len(signal), 8 * 56)
        span = 2 * 8
        for block, part in ((i_block, lambda p: p.real), (q_block, lambda p: p.imag),
                            (trellis, lambda p: math.degrees(cmath.phase(p)))):
            self.assertEqual(len(block), 8 * (span + 1))
            for (high, low), (expected_high, expected_low) in zip(envelope(block),
                                                                  folded(list(map(part, signal)), span)):
                self.assertAlmostEqual(high, expected_high, delta=1e-2)
                self.assertAlmostEqual(low, expected_low, delta=1e-2)
        self.assertEqual(len(deviation), 8 * (span + 1))
        self.assertTrue(all(high >= low for high, low in envelope(deviation)))
        self.assertEqual(eye_error, trellis_error)
        self.assertEqual(eye_error, signal_error)

    def test_a_closed_diagram_is_unable_to_get_its_measurement(self):
        answers = run([":DISP:DDEM:MEAS:DEL TDI", ":FETC:TDI:TRAC?", ":DISP:TDI:Y?", ":CALC:TDI:MARK1:MAX",
                       ":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1])[:2], [UNABLE, UNABLE])


if __name__ == "__main__":
    main()
