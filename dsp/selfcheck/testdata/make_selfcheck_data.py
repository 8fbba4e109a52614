#!/usr/bin/python3
"""Writes the data files of the down-converter and LMSA self-checks beside itself.

Run with Debian's interpreter: /usr/bin/python3 dsp/selfcheck/testdata/make_selfcheck_data.py
The files are read by the vectors' text import without an index, so every line holds one
element: "%f" for a real sample ("VData.txt"), "%f %f" (real, imaginary) for a complex one
("VDataIQCvtGold.txt") and "%d" for a fixed-point word (the six LMSA tables).

VData.txt: 1000 real samples at 6.25 GS/s, three intermediate-frequency tones around 2 GHz whose
amplitudes add up to 0.5, each sample rounded to single precision.
VDataIQCvtGold.txt: those samples down-converted to 2 GHz with a 1 GHz span (decimation by 4, an
81-tap filter) by the float32 model below, written here from the model's own arithmetic.
{Wn,Vr,Wk}_{Real,Imag}.txt: the LMSA tables of K = 501, L = 1024 and 24-bit words for a rate and
span of 800 kHz, an RBW of 50 kHz and d = 5, from the LMSA model of the unit-test fixtures.
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "dsp", "tests", "fixtures"))
from make_lumen_references import fixed_point, lmsa  # noqa: E402

f32 = np.float32
PI_SINGLE = 3.1415927410125732
MINUS_TWO_PI = -6.28318530717958

RATE = 6.25e9
CENTRE = 2e9
SPAN = 1e9
SAMPLES = 1000
# Offset from the centre (Hz), amplitude, phase (rad).
TONES = [(50e6, 0.25, 0.3), (-180e6, 0.15, 1.1), (310e6, 0.1, -2.0)]


def if_samples():
    n = np.arange(SAMPLES)
    x = sum(a * np.cos(2 * np.pi * (CENTRE + f) / RATE * n + p) for f, a, p in TONES)
    return x.astype(np.float32)


def decimation():
    d = int(np.floor(RATE / (SPAN / 0.8)))
    return 1 << (d.bit_length() - 1)


def kaiser(length, beta):
    c = (length - 1) / 2
    i = np.arange(length)
    return (np.i0(beta * np.sqrt(1 - ((i - c) / c) ** 2)) / np.i0(beta)).astype(np.float32)


def filter_taps(m, length):
    x = (np.arange(length) - (length - 1) // 2).astype(np.float32) * f32(PI_SINGLE / m)
    with np.errstate(invalid="ignore", divide="ignore"):
        sinc = np.where(x == 0, f32(1), (np.sin(x) / x).astype(np.float32)).astype(np.float32)
    h = (sinc * kaiser(length, 6.0)).astype(np.float32)
    half_sum = f32(h.sum(dtype=np.float32) / f32(2))
    return (h / half_sum).astype(np.float32)


def down_convert(x):
    """float32 mixing and filtering: one output per M inputs once L samples are in."""
    m = decimation()
    length = 20 * m + 1
    h = filter_taps(m, length)
    omega = CENTRE * MINUS_TWO_PI / RATE
    index = np.arange(len(x)) + (length - 1) // 2
    lines = [(np.cos(index * omega).astype(np.float32) * x).astype(np.float32),
             (np.sin(index * omega).astype(np.float32) * x).astype(np.float32)]
    starts = np.arange((len(x) - length) // m + 1) * m
    half = (length - 1) // 2
    sums = []
    for line in lines:
        acc = np.zeros(len(starts), dtype=np.float32)
        for t in range(half):
            pair = (line[starts + length - 1 - t] + line[starts + t]).astype(np.float32)
            acc = (acc + h[t] * pair).astype(np.float32)
        sums.append((acc + h[half] * line[starts + half]).astype(np.float32))
    return sums


def write(name, rows):
    with open(os.path.join(HERE, name), "w", encoding="ascii") as f:
        f.writelines(row + "\n" for row in rows)


def main():
    x = if_samples()
    write("VData.txt", (f"{v:.9g}" for v in x))
    re, im = down_convert(x)
    write("VDataIQCvtGold.txt", (f"{a:.9g} {b:.9g}" for a, b in zip(re, im)))
    _, _, tables = lmsa(8e5, 8e5, 5e4, 5)
    for table, values in tables.items():
        for part, name in ((values.real, "Real"), (values.imag, "Imag")):
            words = fixed_point(part.astype(np.float32), 1.0, 24)
            write(f"{table.capitalize()}_{name}.txt", (str(int(w)) for w in words))


if __name__ == "__main__":
    main()
