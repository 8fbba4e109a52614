#!/usr/bin/python3
"""The digital demodulation set-up commands end to end: quorva in stdio mode, its simulated
digital demodulation analysis and OstrelPI. Each case is a sequence of program messages with the
answers and the errors that each gives; the sync word travels as blocks of 32-bit words.

Usage: digital_demod_steps.py <quorva> [quorva options]
"""
import os
import re
import struct
import tempfile

from stdio_steps import StepTable, errors, floats, main, run

# The maps of the enumerated settings: the header and the keys, in their order.
MAPS = [
    (":DISP:DDEM:RAD", ["BINary", "HEXadecimal"]),
    (":SENS:DDEM:SYMB:POIN", ["ONE", "TWO", "FOUR", "EIGHt"]),
    (":SENS:DDEM:SYMB:PLOT:POS", ["MIDDle", "EDGe"]),
    (":SENS:DDEM:BURS:DET", ["ON", "OFF"]),
    (":SENS:DDEM:COD", ["NONE", "DIFFerential"]),
    (":SENS:DDEM:EVM:NORM", ["RSYMbol", "MSYMbol"]),
    (":SENS:DDEM:MAGN:NORM", ["RSYMbol", "MSYMbol"]),
    (":SENS:DDEM:FILT:MEAS", ["OFF", "RRCosine", "RCOSine", "GAUSsian", "RECTangular", "IS95TXEQ_MEA",
                              "IS95TX_MEA", "IS95REF", "HSINe", "SOQPSK_MIL", "SOQPSK_ARTM", "SBPSK_MIL",
                              "C4FM_P25", "USER1", "USER2", "USER3", "UOTHer"]),
    (":SENS:DDEM:FILT:REF", ["RRCosine", "UOTHer", "OFF"]),
    (":SENS:DDEM:MOD:TYPE", ["QPSK", "PSK8", "D8PSK", "PIOVER4DQPSK", "PIOVER2DBPSK", "BPSK", "SBPSK", "OQPSK",
                             "SOQPSK", "QAM16", "QAM32", "QAM64", "QAM128", "QAM256", "MSK", "DQPSK", "FSK2",
                             "FSK4", "FSK8", "FSK16", "CPM", "C4FM"]),
    (":SENS:DDEM:TIM:UNIT", ["SEConds", "SYMBols"]),
    (":SENS:DDEM:DEC", ["NRZ", "MANChester", "MILLer"]),
    (":SENS:DDEM:MODE", ["AUTO", "MANual", "LSPan"]),
    (":SENS:DDEM:BWID:MODE", ["MANual"]),
    (":SENS:DDEM:BAND:MODE", ["AUTO"]),
]


def short(key):
    """The short form: the key up to its first lower-case letter (the whole of an upper-case key)."""
    return re.match(r"[^a-z]*", key).group(0)


def map_round_trips():
    return [(f"{header} {key};{header}?", [short(key)], []) for header, keys in MAPS for key in keys]


def block(words):
    """A definite-length block of little-endian 32-bit words, as the header's parameter."""
    data = struct.pack("<%di" % len(words), *words)
    length = str(len(data)).encode()
    return b"#" + str(len(length)).encode() + length + data


def sync_word(words):
    return b":SENS:DDEM:SYNC:WORD:SYMB " + block(words)


def words_of(expected):
    return struct.pack("<%di" % len(expected), *expected)


SYNC = ":SENS:DDEM:SYNC:WORD:SYMB?"
FULL = [(i * 37) % 65536 - 32768 for i in range(1056)]
TOO_LONG = (161, "Block too large")

CASES = [
    ("modulation set-up round trips through every map", map_round_trips()),
    ("numbers through the set-result mapping, direct writes and integer answers", [
        (":SENS:DDEM:SRAT 2.5 MHZ;:SENS:DDEM:SRAT?", ["2.5000E+6"], []),
        (":SENS:DDEM:SRAT 1e9;:SENS:DDEM:SRAT?", ["2.5000E+6"], [(222, "Data Out of Range")]),
        (":SENS:DDEM:FILT:ALPH 0.22;:SENS:DDEM:FILT:ALPH?", ["220.0000E-3"], []),
        (":SENS:DDEM:CARR:OFFS 1 KHZ;:SENS:DDEM:CARR:OFFS?;:SENS:DDEM:CARR:SEAR?", ["1000.0000;0"], []),
        (":SENS:DDEM:TINT 5e6;:SENS:DDEM:TINT?;:SENS:DDEM:TINT:AUTO?", ["5.0000E+6;0"], []),
        (":SENS:DDEM:BURS:THR -30 DBC;:SENS:DDEM:BURS:THR?", ["-30.0000"], []),
        (":DISP:DDEM:X 50 S;:DISP:DDEM:X?", ["50.0000"], []),
        (":DISP:DDEM:X 1e9;:DISP:DDEM:X?", ["50.0000"], []),
        (":DISP:DDEM:X:MAX?;:DISP:DDEM:X:MIN?", ["100.0000E+3;1.0000"], []),
        (":DISP:DIAG:X 2.5;:DISP:DIAG:X?", ["2"], []),
        (":SENS:DDEM:MIND 2.6;:SENS:DDEM:MIND?", ["3"], []),
        (":SENS:DDEM:ANAL:LENG 500;:SENS:DDEM:ANAL:LENG?;:SENS:DDEM:ANAL:LENG:ACT?", ["500.0000;1000.0000"], []),
    ]),
    ("sync word blocks of 0, 1 and 1056 words, longer ones refused", [
        (":SENS:DDEM:SYNC:WORD:SYMB #10;" + SYNC, [b""], []),
        (sync_word([-5]) + b";" + SYNC.encode(), [words_of([-5])], []),
        (sync_word(FULL) + b";" + SYNC.encode(), [words_of(FULL)], []),
        (sync_word(FULL + [1]), [], [TOO_LONG]),
        (SYNC, [words_of(FULL)], []),
        (b":SENS:DDEM:SYNC:WORD:SYMB #210" + struct.pack("<2i", 7, 8)[:8] + b"\x09\x00;" + SYNC.encode(),
         [words_of([7, 8])], []),
    ]),
    ("a word outside the 16-bit range is refused and nothing is written", [
        (sync_word([3, 4]), [], []),
        (sync_word([1, 74565]), [], [(222, "Data out of range")]),
        (sync_word([-32769]), [], [(222, "Data out of range")]),
        (SYNC, [words_of([3, 4])], []),
        (sync_word([32767, -32768]) + b";" + SYNC.encode(), [words_of([32767, -32768])], []),
    ]),
    ("presets of named standards", [
        (':SENS:DDEM:PRES "GSM"', [], []),
        (':SENS:DDEM:PRES "Morse"', [], [(200, "Standard not supported")]),
    ]),
    ("user filters by their number", [
        (':MMEM:DDEM:LOAD:FILT:MEAS:USER4 "f"', [], [(130, "Invalid header suffix")]),
        (':MMEM:DDEM:LOAD:FILT:REF:USER0 "f"', [], [(130, "Invalid header suffix")]),
        (':MMEM:DDEM:LOAD:FILT:MEAS:USER2 "f";:MMEM:DDEM:LOAD:FILT:REF:UOTH "g"', [], []),
    ]),
    ("measurement windows by the family's names", [
        (":DISP:DDEM:MEAS:SEL?", ["STAB"], []),
    ]),
]


class DigitalDemod(StepTable):
    cases = CASES

    def test_symbol_map_file_names_take_txt(self):
        folder = tempfile.mkdtemp()
        named, plain = os.path.join(folder, "named.txt"), os.path.join(folder, "plain")
        answers = run([f':MMEM:DDEM:LOAD:SYMB:MAP "{plain}"', ":SENS:DDEM:SYMB:MAP:SOUR?", ":SENS:DDEM:SYMB:MAP?",
                       f':MMEM:DDEM:LOAD:SYMB:MAP "{named}"', ":SENS:DDEM:SYMB:MAP:SOUR?", ":SYST:ERR:ALL?"])
        self.assertEqual(answers[:3], [f'"{plain}.txt"', "1", f'"{named}"'])
        self.assertEqual(errors(answers[3]), [])
        os.rmdir(folder)

    def test_symbol_table_after_a_read(self):
        answers = run([":SENS:DDEM:SYNC:WORD ON", ":SENS:DDEM:MOD:TYPE QAM16", sync_word([1, 2, 3]).decode(),
                       ":READ:DDEM:STAB?", ":FETC:STAB?", ":FETC:DDEM:SYNC:WORD:LENG?", ":SYST:ERR:ALL?"])
        read, fetched, length, queue = answers
        symbols = floats(read)
        self.assertEqual(len(symbols), 1000)
        self.assertTrue(all(0 <= s < 16 and s == int(s) for s in symbols))
        self.assertEqual(read, fetched)
        self.assertEqual(float(length), 3.0)
        self.assertEqual(errors(queue), [])


if __name__ == "__main__":
    main()
