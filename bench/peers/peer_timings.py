"""Times one numpy/scipy computation that a benchmark compares itself with.

Usage: peer_timings.py CASE ARG... ; prints "calls N" once the case is ready, N calls making one
round, then runs one round for each line it reads and prints the round's seconds per call (the
benchmark takes these rounds in turn with its own, see peer.h). By hand: yes | head -7 | ...
Runs on one core: numpy's element-wise loops are single-threaded and scipy.fft is given one worker.
"""
import sys
import time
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


ROUND_SECONDS = 0.02


def calls_per_round(timer):
    """The smallest power of two of calls for which one round lasts ROUND_SECONDS: peer.h's rule."""
    calls = 1
    while timer.timeit(calls) < ROUND_SECONDS:
        calls *= 2
    return calls


def main():
    call = CASES[sys.argv[1]](*(int(a) for a in sys.argv[2:]))
    call()
    # Rounds are timed by this thread's CPU time, as the benchmark times its own.
    timer = timeit.Timer(call, timer=time.thread_time)
    calls = calls_per_round(timer)
    print("calls", calls, flush=True)
    for _ in sys.stdin:
        print(repr(timer.timeit(calls) / calls), flush=True)


if __name__ == "__main__":
    main()
