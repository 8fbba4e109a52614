#!/usr/bin/python3
"""The error-versus-time commands end to end: quorva in stdio mode, its simulated digital
demodulation analysis (a modulation engine run on 64 QPSK symbols a round) and OstrelPI. The EVM,
magnitude-error and phase-error traces are compared with the constellation points and the
modulation-quality results of the same round.

Usage: error_vs_time_steps.py <quorva> [quorva options]
"""
import cmath
import math

from stdio_steps import StepTable, errors, floats, main, run

S130 = (130, "Invalid header suffix")
UNABLE = (200, "Unable to get measurement")
QPSK = [cmath.exp(1j * (math.pi / 2 * k + math.pi / 4)) for k in range(4)]


def ideal(point):
    return min(QPSK, key=lambda candidate: abs(point / abs(point) - candidate))


# The selectors, in the order of the traces compared.
NAMES = ["EVM", "MERR", "PERR"]

CASES = [
    ("vertical scales: PCT for EVM, DEG for the phase error, a bare number for the magnitude error", [
        (":DISP:EVM:Y 20 PCT;:DISP:EVM:Y?", ["20.0000"], []),
        (":DISP:PERR:Y 5 DEG;:DISP:PERR:Y?", ["5.0000"], []),
        (":DISP:MERR:Y 2.5;:DISP:MERR:Y?", ["2.5000"], []),
        (":DISP:EVM:Y:OFFS 1 PCT;:DISP:MERR:Y:OFFS -1;:DISP:PERR:Y:OFFS 2 DEG", [], []),
        (":DISP:EVM:Y:OFFS?;:DISP:MERR:Y:OFFS?;:DISP:PERR:Y:OFFS?", ["1.0000;-1.0000;2.0000"], []),
        (":DISP:PERR:Y 1e6;:DISP:PERR:Y?", ["5.0000"], []),
        (":DISP:EVM:Y 1 DEG", [], [(130, "Unrecognized suffix")]),
        (":DISP:MERR:Y 1 PCT", [], [(121, "Unexpected input following numeric data")]),
        (":DISP:EVM:Y:AUTO;:DISP:MERR:Y:AUTO;:DISP:PERR:Y:AUTO", [], []),
    ]),
    ("graticules", [
        (":DISP:EVM:WIND:TRAC:GRAT:GRID:STAT 0;:DISP:EVM:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
        (":DISP:MERR:WIND:TRAC:GRAT:GRID:STAT?;:DISP:PERR:WIND:TRAC:GRAT:GRID:STAT?", ["1;1"], []),
    ]),
    ("marker suffixes: 0 to 4, deltas 1 to 4", [
        (":CALC:EVM:MARK5:MAX", [], [S130]),
        (":CALC:PERR:MARK0:DELT:X?", [], [S130]),
        (":CALC:MERR:MARK0:DELT:Y?", [], [S130]),
        (":CALC:MERR:MARK5:Y?", [], [S130]),
    ]),
    ("markers through the analysis's markers", [
        (":CALC:EVM:MARK1:X 4;:CALC:EVM:MARK1:X?", ["4.0000"], []),
        (":CALC:PERR:MARK2:X 4", [], [(200, "No Peak Found.")]),
        (":CALC:MERR:MARK2:Y?", [], [(200, "Marker is not selected.")]),
    ]),
]


class ErrorVsTime(StepTable):
    cases = CASES

    def test_each_trace_holds_its_error_of_the_constellation_points(self):
        answers = run([":READ:CONS:TRAC?", ":FETC:CONS:RES?", ":FETC:EVM:TRAC?", ":FETC:MERR:TRAC?",
                       ":FETC:PERR:TRAC?", ":SYST:ERR:ALL?"])
        constellation, results, evm, magnitude, phase, queue = answers
        self.assertEqual(errors(queue), [])
        values = floats(constellation)
        points = [complex(values[k], values[k + 1]) for k in range(0, len(values), 2)]
        evm, magnitude, phase = floats(evm), floats(magnitude), floats(phase)
        self.assertEqual([len(evm), len(magnitude), len(phase)], [len(points)] * 3)
        for k, point in enumerate(points):
            self.assertAlmostEqual(phase[k], math.degrees(cmath.phase(point / ideal(point))), delta=1e-3)
            self.assertLessEqual(abs(magnitude[k]), evm[k] + 1e-3)
        rms, peak, location = [float(value) for value in results.split(",")]
        self.assertAlmostEqual(rms, math.sqrt(sum(v * v for v in evm) / len(evm)), delta=1e-3)
        self.assertAlmostEqual(peak, max(evm), delta=1e-3)
        self.assertEqual(int(location), evm.index(max(evm)))

    def test_scalar_results_of_each_selector(self):
        queries = [f":FETC:{name}:{result}?" for name in NAMES for result in ("RMS", "PEAK", "PIND", "FERR")]
        answers = run([":READ:EVM:TRAC?", ":FETC:MERR:TRAC?", ":FETC:PERR:TRAC?"] + queries + [":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [])
        traces, results = answers[:3], [float(answer) for answer in answers[3:-1]]
        for index, trace in enumerate(traces):
            values = floats(trace)
            rms, peak, location, frequency_error = results[4 * index:4 * index + 4]
            peak_at = max(range(len(values)), key=lambda k: abs(values[k]))
            self.assertAlmostEqual(rms, math.sqrt(sum(v * v for v in values) / len(values)), delta=1e-3)
            self.assertAlmostEqual(peak, abs(values[peak_at]), delta=1e-3)
            self.assertEqual(int(location), peak_at)
            self.assertEqual(frequency_error, results[3])

    def test_read_waits_for_a_new_round(self):
        answers = run([":FETC:EVM:TRAC?", ":READ:EVM:FERR?", ":READ:PERR:PIND?", ":SYST:ERR:ALL?"])
        self.assertEqual(answers[0], b"")
        float(answers[1])
        float(answers[2])
        self.assertEqual(errors(answers[-1]), [])

    def test_closed_displays(self):
        answers = run([":DISP:DDEM:MEAS:DEL PERR", ":FETC:PERR:RMS?", ":DISP:PERR:WIND:TRAC:GRAT:GRID:STAT?",
                       ":READ:PERR:TRAC?", ":DISP:PERR:Y 1", ":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [UNABLE, (200, "Unable to access Measurement Parameters"), UNABLE,
                                               UNABLE])


if __name__ == "__main__":
    main()
