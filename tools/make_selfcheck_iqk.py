#!/usr/bin/python3
"""Writes the IQK recording that the IQK reader's self-check reads.

Usage: /usr/bin/python3 make_selfcheck_iqk.py OUTPUT

An IQK file is one ASCII digit d, d ASCII digits giving the header length L, L bytes of
"name=value" text, then frames of 4120 bytes (a 24-byte frame header of twelve little-endian
16-bit words, then 1024 slots of two signed 16-bit little-endian words: Q first, I second) and
finally one correction block of the same shape whose slots hold two correction words in units
of 1/128.

The recording: 125 frames of 1024 Cartesian samples (frame header words 3 and 4 = 0xFFFF, word
0 the frame number), 128000 samples of three tones and a little noise from a fixed linear
congruential generator, and a correction block of a gentle ripple. Standard library only; the
same bytes on every run.
"""
import array
import math
import os
import sys

FFT_POINTS = 1024
FRAMES = 125
HEADER = (
    "FFTPoints=1024\r\n"
    "Bins=801\r\n"
    "BlockSize=125\r\n"
    "ValidFrames=125\r\n"
    "MultiFrames=1\r\n"
    "MaxInputLevel=-20\r\n"
    "CenterFrequency=2.1175G\r\n"
    "Span=5M\r\n"
    "UnitPeriod=160u\r\n"
    "FrameLength=0.00016\r\n"
)
# (amplitude, cycles per sample) of the tones.
TONES = ((9000.0, 0.0123), (3000.0, -0.2071), (700.0, 0.3319))


class Noise:
    """Numerical Recipes' 32-bit linear congruential generator, values in [-scale, scale)."""

    def __init__(self, seed):
        self.state = seed

    def next(self, scale):
        self.state = (1664525 * self.state + 1013904223) % (1 << 32)
        return (self.state / (1 << 31) - 1.0) * scale


def little_endian(words):
    if sys.byteorder != "little":
        words.byteswap()
    return words.tobytes()


def frame(header_words, slots):
    """header_words: twelve unsigned words; slots: 2048 signed words (Q, I pairs)."""
    return little_endian(array.array("H", header_words)) + little_endian(array.array("h", slots))


def sample_frames():
    noise = Noise(20261227)
    frames = []
    for f in range(FRAMES):
        slots = []
        for k in range(FFT_POINTS):
            n = f * FFT_POINTS + k
            i = sum(a * math.cos(2 * math.pi * c * n) for a, c in TONES) + noise.next(50)
            q = sum(a * math.sin(2 * math.pi * c * n) for a, c in TONES) + noise.next(50)
            slots += [round(q), round(i)]
        frames.append(frame([f, 0, 0, 0xFFFF, 0xFFFF] + [0] * 7, slots))
    return frames


def correction_block():
    slots = []
    for k in range(FFT_POINTS):
        slots += [round(128 * (1 + 0.05 * math.cos(2 * math.pi * k / FFT_POINTS))),
                  round(128 * 0.02 * math.sin(2 * math.pi * k / FFT_POINTS))]
    return frame([0] * 12, slots)


def recording():
    body = HEADER.encode("ascii")
    digits = str(len(body)).encode("ascii")
    return str(len(digits)).encode("ascii") + digits + body + b"".join(sample_frames()) + correction_block()


def main(path):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    # Written beside the target and renamed, so that a reader never sees half a file.
    temporary = path + ".part"
    with open(temporary, "wb") as out:
        out.write(recording())
    os.replace(temporary, path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_selfcheck_iqk.py OUTPUT")
    main(sys.argv[1])
