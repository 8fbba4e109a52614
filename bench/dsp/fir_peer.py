#!/usr/bin/python3
"""Times scipy.signal.lfilter and scipy.signal.oaconvolve on the FIR benchmark's sizes.

Prints one line per size: "<taps> <samples> <lfilter seconds> <oaconvolve seconds>", the best
of a few repeats, float32 data as the library's filters use.
"""
import sys
import timeit

import numpy as np
from scipy import signal


def best(call, samples):
    repeats = 3 if samples >= 100000 else 20
    number = 1 if samples >= 100000 else 10
    return min(timeit.repeat(call, number=number, repeat=repeats)) / number


def main():
    rng = np.random.default_rng(1)
    for taps in (int(v) for v in sys.argv[1].split(",")):
        h = rng.uniform(-1, 1, taps).astype(np.float32)
        for samples in (int(v) for v in sys.argv[2].split(",")):
            x = rng.uniform(-1, 1, samples).astype(np.float32)
            lfilter = best(lambda: signal.lfilter(h, [np.float32(1.0)], x), samples)
            oaconvolve = best(lambda: signal.oaconvolve(x, h, mode="same"), samples)
            print(taps, samples, lfilter, oaconvolve, flush=True)


if __name__ == "__main__":
    main()
