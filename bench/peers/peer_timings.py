"""Times one numpy/scipy computation that a benchmark compares itself with.

Usage: peer_timings.py CASE ARG... ; prints the time of one call in seconds (best_seconds).
Runs on one core: numpy's element-wise loops are single-threaded and scipy.fft is given one worker.
"""
import sys
import timeit

import numpy as np
import scipy.fft
import scipy.signal


def signal(n, dtype):
    i = np.arange(n)
    return (np.sin(0.01 * i) + 1j * np.cos(0.003 * i)).astype(dtype)


def spectrum_db(n):
    """Blackman-Harris window, FFT, magnitude, shift, dB: what the block spectrum computes."""
    x = signal(n, np.complex64)
    w = scipy.signal.windows.blackmanharris(n, sym=True).astype(np.float32)
    w /= w.sum()
    offset = np.float32(1e-40)
    return lambda: 20 * np.log10(np.fft.fftshift(np.abs(scipy.fft.fft(x * w, workers=1))) + offset)


def fft(n):
    x = signal(n, np.complex64)
    return lambda: scipy.fft.fft(x, workers=1)


def czt(n, m):
    """A reused chirp-z object over the whole unit circle's first m points of an n-point DFT grid."""
    x = signal(n, np.complex128)
    transform = scipy.signal.CZT(n, m, w=np.exp(-2j * np.pi / n / 2), a=1.0)
    return lambda: transform(x)


def add(n):
    rng = np.random.default_rng(7)
    a = rng.uniform(-1, 1, n).astype(np.float32)
    b = np.ones(n, np.float32)
    return lambda: np.add(a, b, out=a)


def multiply(n):
    rng = np.random.default_rng(7)
    a = rng.uniform(-1, 1, n).astype(np.float32)
    b = np.ones(n, np.float32)
    return lambda: np.multiply(a, b, out=a)


def magnitude(n):
    x = signal(n, np.complex64)
    return lambda: np.abs(x)


CASES = {"spectrum_db": spectrum_db, "fft": fft, "czt": czt, "add": add, "multiply": multiply,
         "magnitude": magnitude}


ROUNDS = 7
ROUND_SECONDS = 0.02


def best_seconds(call):
    """The best of ROUNDS rounds of `calls` calls, calls the smallest power of two for which one
    round lasts ROUND_SECONDS, divided by calls: the timing peer.h gives the benchmark's side."""
    timer = timeit.Timer(call)
    calls = 1
    while timer.timeit(calls) < ROUND_SECONDS:
        calls *= 2
    return min(timer.repeat(repeat=ROUNDS, number=calls)) / calls


def main():
    call = CASES[sys.argv[1]](*(int(a) for a in sys.argv[2:]))
    call()
    print(repr(best_seconds(call)))


if __name__ == "__main__":
    main()
