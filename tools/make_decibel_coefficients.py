#!/usr/bin/python3
"""Coefficients of the element-wise kernels' decibel series (platform/numerics/elementwise.cpp):
(10 / ln 10) 2 atanh(t) = t S(s), s = t*t, for |t| <= 0.178, where S(s) = K (1 + s G(s)),
K = 20 / ln 10 and G(s) = 1/3 + s/5 + s^2/7 + ... G is interpolated at Chebyshev points (as in
make_phase_coefficients.py), and S's coefficients, lowest power first, are written as C++ float
hexadecimal literals, with the largest relative error of S evaluated in double from them.
Standard library only."""
import struct
from decimal import Decimal as D

from make_phase_coefficients import chebyshev_interpolant

DEGREE = 2  # of G
S_MAX = D("0.178") ** 2
K = 20 / D(10).ln()


def g_of(s):
    total, term, k = D(0), D(1), 0
    while term > D(10) ** -58:
        total += term / (2 * k + 3)
        term *= s
        k += 1
    return total


def to_float(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def main():
    coefficients = [to_float(K)] + [to_float(K * c) for c in chebyshev_interpolant(g_of, S_MAX, DEGREE)]
    worst = 0.0
    steps = 20000
    for i in range(steps + 1):
        s = float(S_MAX) * i / steps
        approx = 0.0
        for c in reversed(coefficients):
            approx = approx * s + c
        exact = K * (1 + D(s) * g_of(D(s)))
        worst = max(worst, float(abs((D(approx) - exact) / exact)))
    print(f"// degree {DEGREE + 1} in s, largest relative error {worst:.3g}")
    for c in coefficients:
        print(f"    {c.hex()}f,  // {c:.9g}")


if __name__ == "__main__":
    main()
