#!/usr/bin/python3
"""The pulse statistics display end to end while the application shows none of the trend, FFT,
time trend and histogram plots (the scenario pulse_no_plot.toml): the plotted trace answers a
clear error instead of nothing; the markers and indicators refuse as under any other plot.

Usage: statistics_no_plot_steps.py <quorva> --scenario pulse_no_plot.toml
"""
from stdio_steps import StepTable, main

NO_TRACE = (200, "No trace for the plot shown")

CASES = [
    ("no plotted trace, with a clear error", [
        (":FETC:PULS:STAT?", [], [NO_TRACE]),
        (":READ:PULS:STAT:XY?", [], [NO_TRACE]),
        (":FETC:PULS:STAT:X?", [], [NO_TRACE]),
        (":CALC:PULS:STAT:MARK0:MAX", [], [(200, "Markers only available for Time Trend plot")]),
        (":CALC:PULS:STAT:FFT:IND:Y?", [], [(200, "Indicator not available for non-FFT plot")]),
        (":PULS:STAT:PLOT?", [], [(200, "No mnemonic for the application value")]),
    ]),
]


class NoPlot(StepTable):
    cases = CASES


if __name__ == "__main__":
    main()
