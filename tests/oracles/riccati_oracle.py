"""The stabilising solution of a continuous or discrete Riccati equation in mpmath, shared by the
golden scripts of the regulators: the stable invariant subspace of the Hamiltonian (continuous)
or symplectic (discrete) matrix as a start, corrected by Kleinman (Hewer) steps, each solving the
step's Lyapunov equation in Kronecker form by mpmath's LU. Inputs are mpmath matrices; B is a
column and R a scalar.
"""

import mpmath
from mpmath import mp, mpf


def matrix(rows):
    return mpmath.matrix([[mpf(v) for v in row] for row in rows])


def column(values):
    return mpmath.matrix([mpf(v) for v in values])


def real_part(M):
    return mpmath.matrix([[mpmath.re(M[i, j]) for j in range(M.cols)] for i in range(M.rows)])


def symmetrised(P):
    return (P + P.T) / 2


def gain_of(A, B, R, P, discrete):
    if discrete:
        PB = P * B
        return (PB.T * A) / (R + (B.T * PB)[0])
    return (B.T * P) / R


def kronecker_lyapunov(Acl, M, discrete):
    """X with Acl^T X + X Acl + M = 0, or Acl^T X Acl - X + M = 0."""
    n = Acl.rows
    K = mpmath.zeros(n * n, n * n)
    rhs = mpmath.zeros(n * n, 1)
    for i in range(n):
        for j in range(n):
            row = i * n + j
            rhs[row] = -M[i, j]
            for k in range(n):
                for l in range(n):
                    if discrete:
                        K[row, k * n + l] = Acl[k, i] * Acl[l, j] - (1 if (k == i and l == j) else 0)
                    else:
                        K[row, k * n + l] = (Acl[k, i] if l == j else 0) + (Acl[l, j] if k == i else 0)
    x = mpmath.lu_solve(K, rhs)
    X = mpmath.zeros(n, n)
    for i in range(n):
        for j in range(n):
            X[i, j] = x[i * n + j]
    return symmetrised(X)


def kleinman_step(A, B, Q, R, P, discrete):
    K = gain_of(A, B, R, P, discrete)
    return kronecker_lyapunov(A - B * K, Q + R * (K.T * K), discrete)


def subspace_solution(A, B, Q, R, discrete):
    n = A.rows
    G = (B * B.T) / R
    if discrete:
        Ait = mpmath.inverse(A).T
        blocks = (A + G * Ait * Q, -G * Ait, -Ait * Q, Ait)
        stable = lambda e: abs(e) < 1
    else:
        blocks = (A, -G, -Q, -A.T)
        stable = lambda e: mpmath.re(e) < 0
    H = mpmath.zeros(2 * n, 2 * n)
    for i in range(n):
        for j in range(n):
            H[i, j], H[i, n + j] = blocks[0][i, j], blocks[1][i, j]
            H[n + i, j], H[n + i, n + j] = blocks[2][i, j], blocks[3][i, j]
    E, V = mpmath.eig(H)
    chosen = [k for k in range(2 * n) if stable(E[k])]
    assert len(chosen) == n, "no stable subspace of the right size"
    X1 = mpmath.matrix(n, n)
    X2 = mpmath.matrix(n, n)
    for c, k in enumerate(chosen):
        for i in range(n):
            X1[i, c], X2[i, c] = V[i, k], V[n + i, k]
    return symmetrised(real_part(X2 * mpmath.inverse(X1)))


def bass_start(A, B, R):
    """A P whose gain stabilises the continuous loop whatever its poles (Bass): with Z solving
    (A + b I) Z + Z (A + b I)^T = 2 B B^T, b past A's spectrum, B^T Z^-1 stabilises A - B K."""
    shifted = -(A + (mpmath.mnorm(A, 1) + 1) * mpmath.eye(A.rows))
    Z = kronecker_lyapunov(shifted.T, 2 * B * B.T, False)
    return R * mpmath.inverse(Z)


def stabilising_solution(A, B, Q, R, discrete, start_digits, steps, settled, start=None):
    """The start (by default the subspace at start_digits) that the steps bring to the working
    precision, doubling the correct digits with each step, until one changes P by less than
    `settled` of its size (at most `steps` steps)."""
    if start is not None:
        P = start
    else:
        with mp.workdps(start_digits):
            P = subspace_solution(A, B, Q, R, discrete)
    for _ in range(steps):
        P_next = kleinman_step(A, B, Q, R, P, discrete)
        change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
        P = P_next
        if change < settled:
            return P
    raise AssertionError(f"the solution did not settle: {change}")


def doubling(A, B, Q, R, settled, most=200):
    """The structure-preserving doubling of the discrete equation (E = A, G = B B^T / R, H = Q),
    until a step changes H by less than `settled` of its size (at most `most` steps)."""
    I = mpmath.eye(A.rows)
    E, G, H = A, (B * B.T) / R, Q
    for _ in range(most):
        W = mpmath.inverse(I + G * H)
        E_next = E * W * E
        G = G + E * W * G * E.T
        H_next = H + E.T * H * W * E
        change = mpmath.mnorm(H_next - H, 1) / mpmath.mnorm(H_next, 1)
        E, H = E_next, H_next
        if change < settled:
            return symmetrised(H)
    raise AssertionError("the doubling did not settle")
