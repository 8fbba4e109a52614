#!/usr/bin/python3
"""Reads the VSA-software recording that the VSA writer's self-check leaves behind, with
scipy.io, and checks its variables. Usage: check_vsa_recording.py PATH. Prints "ok", or the
first difference and exits 1."""
import sys

import numpy as np
import scipy.io as sio


def fail(message):
    print(message)
    sys.exit(1)


def main(path):
    names = [entry[0] for entry in sio.whosmat(path)]
    if names != ["InputZoom", "InputCenter", "XDelta", "Y"]:
        fail(f"variables {names}")
    contents = sio.loadmat(path)
    for name, dtype, value in (("InputZoom", np.uint8, 1), ("InputCenter", np.float64, 1e9),
                               ("XDelta", np.float64, 1e-8)):
        v = contents[name]
        if v.dtype != dtype or v.shape != (1, 1) or v[0, 0] != value:
            fail(f"{name}: {v.dtype} {v.shape} {v!r}")
    y = contents["Y"]
    if y.dtype != np.complex64 or y.shape != (10000, 1):
        fail(f"Y: {y.dtype} {y.shape}")
    phase = np.arange(10000, dtype=np.float32) * np.float32(np.pi / 8)
    expected = np.cos(phase.astype(np.float64)) + 1j * np.sin(phase.astype(np.float64))
    error = np.max(np.abs(y[:, 0] - expected))
    if error > 1e-6:
        fail(f"Y differs by {error}")
    print("ok")


main(sys.argv[1])
