#!/usr/bin/python3
"""Writes is95_tables.inc beside itself: the coefficient tables of the IS-95 filters.

Run with Debian's interpreter: /usr/bin/python3 dsp/dsp/make_is95_tables.py

Each table is a design sampled at `ratio` samples per chip, n taps, delay (n - 1) / 2, with the
values that the filters must reproduce exactly written over the design:

- reference filter: a raised-cosine (Nyquist) pulse of roll-off ALPHA_REFERENCE, Kaiser-windowed
  (beta KAISER_BETA), scaled to 4/ratio at its peak, so its whole-chip taps are zero; the peak is
  the stored peak of each ratio, the middle seven taps at ratio 2 are the stored ones, and the
  other taps are scaled so that the table sums to 4.
- transmit filter: a raised-cosine pulse of roll-off ALPHA_TRANSMIT compressed in time by
  SCALE_TRANSMIT (a low-pass pulse, not Nyquist), Kaiser-windowed; the middle seven taps at
  ratio 2 are the stored ones and the other taps are scaled so that the table sums to 0.9185.
- transmit filter with equaliser: the transmit design passed through the IS-95 phase equaliser
  H(w) = (w^2 + j a w0 w - w0^2) / (w^2 - j a w0 w - w0^2), a = 1.36, w0 = 2 pi 315 kHz, at the
  chip rate of 1.2288 MHz, re-centred on its largest tap; the middle seven taps at ratio 2 are the
  stored ones and the other taps are scaled so that the table sums to 0.9183.

ALPHA_REFERENCE, ALPHA_TRANSMIT and SCALE_TRANSMIT are least-squares fits of the pulse shapes to
the stored middle taps at ratio 2 (printed when the script runs).
"""
import os

import numpy as np
from scipy import optimize, signal

RATIOS = (2, 4, 8, 16)
REFERENCE_LENGTHS = {2: 103, 4: 207, 8: 415, 16: 829}
TRANSMIT_LENGTHS = {2: 81, 4: 161, 8: 321, 16: 643}
REFERENCE_PEAKS = {2: 2.00168443, 4: 1.00038981, 8: 0.500137568, 16: 0.250083596}
REFERENCE_MIDDLE = [-0.411319017, -0.00050067046, 1.26948917, 2.00168443, 1.26948917, -0.00050067046,
                    -0.411319017]
TRANSMIT_MIDDLE = [-0.105235368, -0.0143599184, 0.323382705, 0.524884164, 0.323383093, -0.0143595804,
                   -0.105235465]
EQUALISED_MIDDLE = [-0.0026869711, 0.0496195219, 0.306907058, 0.519874573, 0.320469648, -0.084401831,
                    -0.174983501]
TRANSMIT_SUM = 0.9185
EQUALISED_SUM = 0.9183
REFERENCE_SUM = 4.0
KAISER_BETA = 6.0
CHIP_RATE = 1.2288e6
EQUALISER_A = 1.36
EQUALISER_F0 = 3.15e5


def raised_cosine(alpha, t):
    d = 1.0 - (2.0 * alpha * t) ** 2
    edge = np.abs(d) < 1e-9
    value = np.sinc(t) * np.cos(np.pi * alpha * t) / np.where(edge, 1.0, d)
    return np.where(edge, np.pi / 4 * np.sinc(1.0 / (2.0 * alpha)), value)


def chips(n, ratio):
    return (np.arange(n) - (n - 1) // 2) / ratio


def fit_reference():
    t = np.array([0.5, 1.5])
    want = np.array([REFERENCE_MIDDLE[2], REFERENCE_MIDDLE[0]]) / REFERENCE_MIDDLE[3]
    return optimize.minimize_scalar(lambda a: np.sum((raised_cosine(a, t) - want) ** 2), bounds=(0.01, 0.9),
                                    method="bounded").x


def fit_transmit():
    t = np.array([0.5, 1.0, 1.5])
    peak = TRANSMIT_MIDDLE[3]
    want = np.array([(TRANSMIT_MIDDLE[2] + TRANSMIT_MIDDLE[4]) / 2, (TRANSMIT_MIDDLE[1] + TRANSMIT_MIDDLE[5]) / 2,
                     (TRANSMIT_MIDDLE[0] + TRANSMIT_MIDDLE[6]) / 2]) / peak
    result = optimize.minimize(lambda p: np.sum((raised_cosine(p[0], p[1] * t) - want) ** 2), x0=[0.2, 1.0],
                               bounds=[(0.01, 0.9), (0.5, 1.5)])
    return result.x


def fixed_values(n, ratio, middle, peak):
    """Index -> stored value for the taps that the table keeps exactly."""
    centre = (n - 1) // 2
    fixed = {centre: peak} if peak is not None else {}
    if ratio == 2:
        fixed.update({centre - 3 + i: v for i, v in enumerate(middle)})
    return fixed


def finish(design, fixed, total):
    """The design with the fixed taps written over it and the others scaled to the total."""
    free = np.ones(len(design), dtype=bool)
    free[list(fixed)] = False
    fixed_sum = sum(fixed.values())
    scale = (total - fixed_sum) / design[free].sum()
    table = design * scale
    for i, v in fixed.items():
        table[i] = v
    return table.astype(np.float32)


def equalise(design, ratio):
    n = len(design)
    size = 16 * n
    f = np.fft.fftfreq(size, d=1.0 / (ratio * CHIP_RATE))
    w = 2 * np.pi * f
    w0 = 2 * np.pi * EQUALISER_F0
    h = (w * w + 1j * EQUALISER_A * w0 * w - w0 * w0) / (w * w - 1j * EQUALISER_A * w0 * w - w0 * w0)
    padded = np.zeros(size)
    padded[:n] = design
    response = np.real(np.fft.ifft(np.fft.fft(padded) * h))
    peak = int(np.argmax(response))
    start = peak - (n - 1) // 2
    return np.roll(response, -start)[:n]


def tables():
    alpha_reference = fit_reference()
    alpha_transmit, scale_transmit = fit_transmit()
    print(f"ALPHA_REFERENCE {alpha_reference:.6f} ALPHA_TRANSMIT {alpha_transmit:.6f} "
          f"SCALE_TRANSMIT {scale_transmit:.6f}")
    for ratio in RATIOS:
        n = REFERENCE_LENGTHS[ratio]
        design = raised_cosine(alpha_reference, chips(n, ratio)) * signal.windows.kaiser(n, KAISER_BETA)
        fixed = fixed_values(n, ratio, REFERENCE_MIDDLE, REFERENCE_PEAKS[ratio])
        yield "kReference", ratio, finish(design, fixed, REFERENCE_SUM)
    for ratio in RATIOS:
        n = TRANSMIT_LENGTHS[ratio]
        design = raised_cosine(alpha_transmit, scale_transmit * chips(n, ratio)) * signal.windows.kaiser(n, KAISER_BETA)
        yield "kTransmit", ratio, finish(design, fixed_values(n, ratio, TRANSMIT_MIDDLE, None), TRANSMIT_SUM)
        equalised = equalise(design, ratio)
        yield "kEqualised", ratio, finish(equalised, fixed_values(n, ratio, EQUALISED_MIDDLE, None), EQUALISED_SUM)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "is95_tables.inc")
    with open(path, "w", encoding="ascii") as f:
        f.write("// Written by make_is95_tables.py; the design is described there.\n")
        for name, ratio, table in tables():
            f.write(f"constexpr float {name}{ratio}[{len(table)}] = {{\n")
            for i in range(0, len(table), 6):
                f.write("    " + " ".join(f"{float(v):.9g}f," for v in table[i:i + 6]) + "\n")
            f.write("};\n")


if __name__ == "__main__":
    main()
