#!/usr/bin/python3
"""The digital demodulation commands end to end with no demodulation measurement running: each
header reports the text of its own lookup, and nothing is answered.

Usage: digital_demod_missing_steps.py <quorva> [quorva options]
"""
from stdio_steps import StepTable, main

NOT_RUNNING = (200, "DDEM measurement not running")

CASES = [
    ("the texts that replace the lookup's", [
        (":SENS:DDEM:MOD:TYPE QPSK", [], [NOT_RUNNING]),
        (":SENS:DDEM:MOD:TYPE?", [], [NOT_RUNNING]),
        (":DISP:DDEM:X 5", [], [(200, "GPDD Analysis is not running")]),
        (":DISP:DDEM:X?", [], [NOT_RUNNING]),
        (":DISP:DDEM:X:OFFS 5", [], [(200, "GPDD Analysis is not running")]),
        (":DISP:DDEM:X:RES", [], [(200, "GPDD Analysis is not running")]),
        (":DISP:DDEM:X:AUTO:STAT 1", [], [(200, "Analysis is not available")]),
        (":DISP:DDEM:X:MAX?", [], [(200, "Analysis is not running")]),
        (":DISP:DDEM:X:OFFS:MIN?", [], [(200, "Measurement is not running")]),
        (":SENS:DDEM:ANAL:LENG 100", [], [(200, "GPDD Analysis is not running")]),
        (":SENS:DDEM:ANAL:LENG:AUTO?", [], [(200, "Unable to access parameters")]),
        (":SENS:DDEM:SYMB:MAP?", [], [(200, "Unable to access parameters")]),
        (":SENS:DDEM:SYMB:MAP:SOUR?", [], [(200, "Unable to access parameters")]),
        (":SENS:DDEM:SYMB:HSSH 1", [], [(200, "Unable to access parameters")]),
        (':MMEM:DDEM:LOAD:SYMB:MAP "map"', [], [(200, "Unable to access parameters")]),
        (':MMEM:DDEM:LOAD:FILT:MEAS:USER2 "filter"', [], [NOT_RUNNING]),
        (':SENS:DDEM:PRES "GSM"', [], [NOT_RUNNING]),
        (":SENS:DDEM:SYNC:WORD:SYMB #14\x01\x00\x00\x00", [], [NOT_RUNNING]),
    ]),
    ("symbol table results without the symbol table", [
        (":FETC:DDEM:STAB?", [], [(200, "Unable to get measurement")]),
        (":READ:STAB?", [], [(200, "Unable to get measurement")]),
        (":READ:DDEM:SYNC:WORD:LENG?", [], [(200, "Error accessing Symbol Table results.")]),
        (":FETC:DDEM:SYNC:WORD:POS?", [], [(200, "Error accessing Symbol Table results.")]),
    ]),
]


class WithoutDemodulation(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
