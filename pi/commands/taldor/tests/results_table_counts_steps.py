#!/usr/bin/python3
"""The pulse results table end to end with a pulse count that is not a count (the scenario
pulse_counts.toml reports -3 pulses): no column answers, with a clear error.

Usage: results_table_counts_steps.py <quorva> --scenario pulse_counts.toml
"""
from stdio_steps import StepTable, main

NOT_A_COUNT = (200, "number of detected pulses is not a valid count")  # the text up to its comma

CASES = [
    ("a negative count answers nothing", [
        (":FETC:PULS:WIDT?", [], [NOT_A_COUNT]),
        (":FETC:PULS:TIME?", [], [NOT_A_COUNT]),
    ]),
]


class Counts(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
