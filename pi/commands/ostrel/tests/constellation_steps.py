#!/usr/bin/python3
"""The constellation commands end to end: quorva in stdio mode, its simulated digital demodulation
analysis (a modulation engine run on 64 QPSK symbols a round) and OstrelPI. The constellation block
is decoded into I, Q pairs and compared with the QPSK symbol points, the modulation-quality results
with the error vectors of those points, the marker values with the marked point.

Usage: constellation_steps.py <quorva> [quorva options]
"""
import cmath
import math

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
QPSK = [cmath.exp(1j * (math.pi / 2 * k + math.pi / 4)) for k in range(4)]


def pairs(block):
    values = floats(block)
    return [complex(values[i], values[i + 1]) for i in range(0, len(values), 2)]


def nearest(point, ideal):
    return min(range(len(ideal)), key=lambda k: abs(point - ideal[k]))


def numbers(answer):
    return [float(value) for value in answer.split(",")]


CASES = [
    ("settings of the display", [
        (":TRAC:CONS:MODE VECT;:TRAC:CONS:MODE?", ["VECT"], []),
        (":TRAC1:CONS:MODE SYMB;:TRAC1:CONS:MODE?", ["SYMB"], []),
        (":TRAC2:CONS:MODE VECT", [], [S130]),
        (":DISP:CONS:MPH P4;:DISP:CONS:MPH?", ["P4"], []),
        (":DISP:CONS:MPH P32;:DISP:CONS:MPH?", ["P32"], []),
        (":DISP:CONS:WIND:TRAC:GRAT:GRID:STAT OFF;:DISP:CONS:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
    ]),
    ("marker suffixes: 0 to 4, deltas 1 to 4", [
        (":CALC:CONS:MARK5:MAX", [], [S130]),
        (":CALC:CONS:MARK5:MAGN?", [], [S130]),
        (":CALC:CONS:MARK0:DELT:X?", [], [S130]),
        (":CALC:CONS:MARK5:DELT:X?", [], [S130]),
    ]),
    ("marker X in time, with or without its unit", [
        (":CALC:CONS:MARK1:X 5 S;:CALC:CONS:MARK1:X?", ["5.0000"], []),
        (":CALC:CONS:MARK1:X 3;:CALC:CONS:MARK1:X?", ["3.0000"], []),
        (":CALC:CONS:MARK2:X?", [], [(200, "Marker is not selected.")]),
    ]),
]


class Constellation(StepTable):
    cases = CASES

    def test_no_extended_marker_values_before_the_first_round(self):
        answers = run([":CALC:CONS:MARK1:MAGN?", ":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [(200, "Marker Information unavailable")])

    def read_round(self, *queries):
        """The constellation block of a new round, then the answers of `queries` on that round."""
        answers = run([":READ:CONS:TRAC?"] + list(queries) + [":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [])
        return answers[:-1]

    def test_the_block_holds_an_i_q_pair_per_symbol_near_the_qpsk_points(self):
        read, fetched = self.read_round(":FETC:CONS:TRAC?")
        self.assertEqual(read, fetched)
        points = pairs(read)
        self.assertGreater(len(points), 56)
        scale = math.sqrt(sum(abs(p) ** 2 for p in points) / len(points))
        for point in points:
            self.assertLess(abs(point / scale - QPSK[nearest(point / scale, QPSK)]), 0.15, point)

    def test_psk_results_are_the_error_vectors_rms_peak_and_location(self):
        block, results, error = self.read_round(":FETC:CONS:RES?", ":FETC:CONS:FERR?")
        points = pairs(block)
        scale = math.sqrt(sum(abs(p) ** 2 for p in points) / len(points))
        vectors = [100 * abs(p / scale - QPSK[nearest(p / scale, QPSK)]) for p in points]
        rms, peak, location = numbers(results)
        self.assertAlmostEqual(rms, math.sqrt(sum(v * v for v in vectors) / len(vectors)), delta=0.5)
        self.assertAlmostEqual(peak, max(vectors), delta=1.0)
        self.assertTrue(0 <= location < len(points) and location == int(location), location)
        self.assertTrue(abs(float(error)) < 1e5, error)

    def test_fsk_results_are_the_deviations_of_the_lowest_and_highest_level(self):
        answers = run([":SENS:DDEM:MOD:TYPE FSK4", ":SENS:DDEM:SRAT 100 KHZ", ":SENS:DDEM:FREQ:DEV:AUTO OFF",
                       ":SENS:DDEM:FREQ:DEV 60 KHZ", ":READ:CONS:RES?", ":SYST:ERR:ALL?"])
        lowest, highest = numbers(answers[0])
        self.assertAlmostEqual(lowest / -60e3, 1.0, delta=0.05)
        self.assertAlmostEqual(highest / 60e3, 1.0, delta=0.05)
        self.assertEqual(errors(answers[-1]), [])

    def test_extended_marker_values_are_those_of_the_marked_symbol(self):
        block, magnitude, phase, number, value, deviation = self.read_round(
            ":CALC:CONS:MARK1:MAGN?", ":CALC:CONS:MARK1:PHAS?", ":CALC:CONS:MARK1:SYMB?",
            ":CALC:CONS:MARK1:VAL?", ":CALC:CONS:MARK1:FDEV?")
        point = pairs(block)[3]
        self.assertAlmostEqual(float(magnitude), abs(point), places=3)
        self.assertAlmostEqual(float(phase), math.degrees(cmath.phase(point)), places=2)
        self.assertEqual(float(number), 3.0)
        self.assertIn(float(value), [0.0, 1.0, 2.0, 3.0])
        float(deviation)


if __name__ == "__main__":
    main()
