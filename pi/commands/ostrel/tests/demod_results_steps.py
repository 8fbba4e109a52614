#!/usr/bin/python3
"""The signal quality and demodulated signal commands end to end: quorva in stdio mode, its
simulated digital demodulation analysis (whose figures and traces come from one run of the
modulation engine per round) and OstrelPI.

Usage: demod_results_steps.py <quorva> [quorva options]
"""
import math

from stdio_steps import StepTable, errors, floats, main, run

UNITS = [
    (":DISP:DIQV:Y 3 V;:DISP:DIQV:Y?", ["3.0000"], []),
    (":DISP:DIQV:Y:OFFS -0.5 V;:DISP:DIQV:Y:OFFS?", ["-500.0000E-3"], []),
    (":DISP:DIQV:Y 4 DEG", [], [(130, "Unrecognized suffix")]),
    (":DISP:FDVT:Y 5 DEG;:DISP:FDVT:Y?", ["5.0000"], []),
    (":DISP:FDVT:Y:OFFS 2 V", [], [(130, "Unrecognized suffix")]),
    (":DISP:DIQV:Y:AUTO;:DISP:FDVT:Y:AUTO", [], []),
    (":DISP:FDVT:WIND:TRAC:GRAT:GRID:STAT 0;:DISP:FDVT:WIND:TRAC:GRAT:GRID:STAT?", ["0"], []),
]

MARKERS = [
    (":CALC:DIQV:MARK1:TRAC TRACE2;:CALC:DIQV:MARK1:TRAC?", ["TRACE2"], []),
    (":CALC:FDVT:MARK1:TRAC TRACE1", [], [(113, "Command not found")]),
    (":CALC:DIQV:MARK5:MAX", [], [(130, "Invalid header suffix")]),
    (":CALC:FDVT:MARK0:DELT:Y?", [], [(130, "Invalid header suffix")]),
]

TRACES = [
    (":TRAC3:DIQV:ENAB:Q 0;:TRAC:DIQV:ENAB:Q?;:TRAC:DIQV:ENAB:I?", ["0;1"], []),
    (":TRAC:DIQV:SEL:Q;:TRAC:DIQV:SEL:Q?", ["1"], []),
    (":STAT:DIQV:EVEN?;:STAT:FDVT:EVEN?;:STAT:SQU:EVEN?", ['0,"No events to report";0,"No events to report";'
                                                          '0,"No events to report"'], []),
]

CASES = [
    ("vertical scales in V and DEG, autoscale and graticule", UNITS),
    ("markers: the marker trace of the I and Q display only, suffixes checked", MARKERS),
    ("I and Q trace enable and selection, status", TRACES),
]


def number(text):
    return float(text)


class DemodResults(StepTable):
    cases = CASES

    def fetch(self, modulation, queries):
        """The frequency error that a READ of a record of the modulation answers, then the answers of
        the queries; no errors."""
        answers = run([f":SENS:DDEM:MOD:TYPE {modulation}", ":READ:SQU:FREQ:ERR?"] + queries + [":SYST:ERR:ALL?"])
        self.assertEqual(errors(answers[-1]), [])
        return answers[:-1]

    def test_the_figures_agree_with_each_other(self):
        paths = ["RMS:EVM", "RMS:EVM:OFFS", "RMS:EVM:DB", "RMS:EVM:DB:OFFS", "PEAK:EVM", "PEAK:EVM:DB", "RMS:MER:DB",
                 "RMS:MERR", "RMS:MERR:DB", "PEAK:EVM:LOC", "RHO", "CURR:AVER", "ORIG:OFFS", "SYMB:LENG", "SYMB:RATE"]
        answers = self.fetch("QAM16", [f":FETC:SQU:{path}?" for path in paths] + [":FETC:DIQV:FERR?", ":FETC:FDVT:FERR?"])
        frequency = answers[0]
        values = dict(zip(paths, answers[1:]))
        evm = number(values["RMS:EVM"])
        self.assertTrue(0.5 < evm < 10.0, evm)
        self.assertEqual(values["RMS:EVM"], values["RMS:EVM:OFFS"])
        self.assertAlmostEqual(number(values["RMS:EVM:DB"]), 20 * math.log10(evm / 100), places=3)
        self.assertEqual(values["RMS:EVM:DB"], values["RMS:EVM:DB:OFFS"])
        self.assertAlmostEqual(number(values["PEAK:EVM:DB"]), 20 * math.log10(number(values["PEAK:EVM"]) / 100),
                               places=3)
        self.assertGreater(number(values["PEAK:EVM"]), evm)
        self.assertAlmostEqual(number(values["RMS:MER:DB"]), -number(values["RMS:EVM:DB"]), places=2)
        self.assertAlmostEqual(number(values["RMS:MERR:DB"]), 20 * math.log10(number(values["RMS:MERR"]) / 100),
                               places=3)
        self.assertTrue(0.99 < number(values["RHO"]) <= 1.0)
        self.assertEqual(number(values["CURR:AVER"]), 1.0)
        self.assertAlmostEqual(number(values["ORIG:OFFS"]), 20 * math.log10(math.hypot(0.02, 0.01)), delta=1.0)
        self.assertTrue(values["SYMB:LENG"].isdigit(), values["SYMB:LENG"])
        self.assertLess(number(values["PEAK:EVM:LOC"]), int(values["SYMB:LENG"]))
        self.assertAlmostEqual(number(values["SYMB:RATE"]), 4.096e6, delta=4e3)
        # The first round's record is off by 0.8 % of the symbol rate; both displays agree.
        self.assertAlmostEqual(number(frequency), 0.008 * 4.096e6, delta=2e3)
        self.assertEqual(answers[-2:], [frequency, frequency])

    def test_the_deviation_table_has_a_line_per_fsk_level(self):
        _, table = self.fetch("FSK4", [":FETC:SQU:FREQ:DEV:TABL?"])
        values = [number(v) for v in table.split(",")]
        self.assertEqual(table.split(",")[0], "4")
        self.assertEqual(len(values), 13)
        triples = [values[1 + 3 * i:4 + 3 * i] for i in range(4)]
        for high, low, mean in triples:
            self.assertTrue(low <= mean <= high, (high, low, mean))
        means = [mean for _, _, mean in triples]
        self.assertEqual(means, sorted(means))
        self.assertAlmostEqual(means[3], -means[0], delta=0.05 * means[3])
        self.assertEqual(self.fetch("QPSK", [":FETC:SQU:FREQ:DEV:TABL?"])[1], "0")

    def test_the_traces_hold_one_float_a_sample_of_the_analysed_symbols(self):
        _, length, i, q, deviation = self.fetch("QPSK", [":FETC:SQU:SYMB:LENG?", ":FETC:DIQV:I?", ":FETC:DIQV:Q?",
                                                      ":FETC:FDVT:TRAC?"])
        points = 8 * int(length)
        self.assertEqual([len(i), len(q), len(deviation)], [4 * points] * 3)
        samples = [complex(a, b) for a, b in zip(floats(i), floats(q))]
        # Root-raised-cosine QPSK with unit-magnitude symbols at 8 samples per symbol: the RMS
        # magnitude of a sample is about that of a symbol over 8.
        rms = math.sqrt(sum(abs(s) ** 2 for s in samples) / len(samples))
        self.assertAlmostEqual(rms, 1 / 8, delta=0.02)
        self.assertTrue(all(abs(f) < 4.096e6 * 4 for f in floats(deviation)))
        read = run([":READ:DIQV:I?", ":READ:FDVT:TRAC?", ":SYST:ERR:ALL?"])
        self.assertEqual([len(read[0]), len(read[1])], [4 * points] * 2)
        self.assertEqual(errors(read[2]), [])


if __name__ == "__main__":
    main()
