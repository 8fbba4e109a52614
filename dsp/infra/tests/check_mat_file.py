#!/usr/bin/python3
"""Reads a MAT file written by the MAT-file tests with scipy.io and checks names, classes,
shapes and values. Usage: check_mat_file.py vectors|vsa PATH. Exits 1 with a message on the
first difference."""
import sys

import numpy as np
import scipy.io as sio

EXPECTED = {
    "vectors": [
        ("s", np.float64, (1, 1), [2.5]),
        ("t", None, None, "hello"),
        ("r64", np.float64, (2, 1), [1.5, -2.0]),
        ("c64", np.complex128, (2, 1), [1 + 2j, 3 - 4j]),
        ("r32", np.float32, (1, 1), [0.25]),
        ("c32", np.complex64, (1, 1), [1 - 1j]),
        ("u8", np.uint8, (2, 1), [0, 255]),
        ("i16", np.int16, (2, 1), [-1, 32767]),
        ("empty32", np.float32, (0, 1), []),
        # The file marks it complex; scipy hands empty complex arrays back as real ones.
        ("emptyc64", np.float64, (0, 1), []),
    ],
    "vsa": [
        ("InputZoom", np.uint8, (1, 1), [1]),
        ("InputCenter", np.float64, (1, 1), [2.1175e9]),
        ("XDelta", np.float64, (1, 1), [1.5625e-7]),
        ("Y", np.complex64, (3, 1), [0.5 + 1j, -2 - 0.25j, 3e-3 + 0j]),
    ],
}


def fail(message):
    print(message)
    sys.exit(1)


def main(kind, path):
    expected = EXPECTED[kind]
    names = [entry[0] for entry in sio.whosmat(path)]
    if names != [entry[0] for entry in expected]:
        fail(f"variables {names}")
    contents = sio.loadmat(path)
    for name, dtype, shape, values in expected:
        value = contents[name]
        if dtype is None:
            if list(value) != [values]:
                fail(f"{name}: {value!r}")
            continue
        if value.dtype != dtype or value.shape != shape:
            fail(f"{name}: {value.dtype} {value.shape}")
        if not np.array_equal(value.reshape(-1), np.asarray(values, dtype=dtype)):
            fail(f"{name}: {value.reshape(-1)!r}")
    print("ok")


main(sys.argv[1], sys.argv[2])
