#!/usr/bin/python3
"""Coefficients of the modulation engine's arctangent polynomial (engine/sample_ops.cpp):
atan(t) = t + t*u*P(u), u = t*t, for 0 <= t <= tan(pi/8). P is interpolated at Chebyshev points
in 60-digit decimal arithmetic and written in powers of u, highest first, as C++ hexadecimal
literals, with the largest relative error of the double evaluation. Standard library only."""
import decimal
from decimal import Decimal as D

decimal.getcontext().prec = 60
DEGREE = 10


def atan_series(t):
    # t <= 0.42: the series converges by 0.18 per term.
    total, term, k, t2 = D(0), t, 0, t * t
    while True:
        piece = term / (2 * k + 1)
        if abs(piece) < D(10) ** -58:
            return total
        total += piece if k % 2 == 0 else -piece
        term *= t2
        k += 1


def pi():
    # Machin: pi = 16 atan(1/5) - 4 atan(1/239).
    return 16 * atan_series(D(1) / 5) - 4 * atan_series(D(1) / 239)


def cosine(x):
    total, term, k = D(0), D(1), 0
    while abs(term) > D(10) ** -58:
        total += term
        k += 2
        term *= -x * x / (k * (k - 1))
    return total


PI = pi()
T_MAX = D(2).sqrt() - 1  # tan(pi/8)
U_MAX = T_MAX * T_MAX


def p_of(u):
    t = u.sqrt()
    return (atan_series(t) / t - 1) / u


def chebyshev_interpolant(f, top, n):
    """Monomial coefficients (lowest first) of the degree-n interpolant of f on [0, top]."""
    nodes = [cosine(PI * (2 * k + 1) / (2 * (n + 1))) for k in range(n + 1)]
    values = [f((x + 1) * top / 2) for x in nodes]
    cheb = []
    for j in range(n + 1):
        s = sum(v * cosine(PI * j * (2 * k + 1) / (2 * (n + 1))) for k, v in enumerate(values))
        cheb.append(s * 2 / (n + 1) if j else s / (n + 1))
    # T_j(x) in powers of x, then x = 2u/U_MAX - 1.
    t_prev, t_cur = [D(1)], [D(0), D(1)]
    poly_x = [D(0)] * (n + 1)
    for j in range(n + 1):
        tj = t_prev if j == 0 else t_cur
        if j >= 2:
            nxt = [D(0)] + [2 * c for c in t_cur]
            for i, c in enumerate(t_prev):
                nxt[i] -= c
            t_prev, t_cur = t_cur, nxt
            tj = t_cur
        for i, c in enumerate(tj):
            poly_x[i] += cheb[j] * c
    a, b = 2 / top, D(-1)
    poly_u = [D(0)] * (n + 1)
    binom_power = [D(1)]  # (a u + b)^i
    for i in range(n + 1):
        if i > 0:
            nxt = [D(0)] * (i + 1)
            for k, c in enumerate(binom_power):
                nxt[k] += c * b
                nxt[k + 1] += c * a
            binom_power = nxt
        for k, c in enumerate(binom_power):
            poly_u[k] += poly_x[i] * c
    return poly_u


def main():
    coefficients = [float(c) for c in chebyshev_interpolant(p_of, U_MAX, DEGREE)]
    worst = 0.0
    steps = 20000
    for s in range(1, steps + 1):
        t = float(T_MAX) * s / steps
        u = t * t
        p = 0.0
        for c in reversed(coefficients):
            p = p * u + c
        approx = t + t * u * p
        exact = atan_series(D(t))
        worst = max(worst, float(abs((D(approx) - exact) / exact)))
    print(f"// degree {DEGREE} in u, largest relative error {worst:.3g}")
    for c in reversed(coefficients):
        print(f"    {c.hex()},  // {c:.17g}")


if __name__ == "__main__":
    main()
