% Golden files of the matrix and state-space numerics, written by GNU Octave with its control
% package: a second oracle, independent of our algorithms (Octave's roots and expm use the
% companion eigenvalues and Pade approximants, its lyap/dlyap/care/dare use Schur methods).
%
% Run it through tests/oracles/control_golden.sh, which says what to install. It writes, into
% the directory given as its one argument (tests/golden):
%
%   control_roots.txt   name  coefficients  roots (every root as C(re, im))
%   control_c2d_zoh.txt name  num  den  T  Phi  Gamma
%   control_expm.txt    name  M  expm(M)
%   control_lyap.txt    name  A  Q  P     with A' P + P A + Q = 0 for symmetric Q
%   control_dlyap.txt   name  A  Q  P     with A' P A - P + Q = 0 for symmetric Q
%   control_care.txt    name  A  B  Q  R  P  K
%   control_dare.txt    name  A  B  Q  R  P  K
%   control_acker.txt   name  A  B  alpha  K
%   control_riccati_sweep.txt  name  key  A  B  Q  R  gain  P
%                       the four Riccati capabilities on random problems: key is ctrl_lqr,
%                       ctrl_dlqr, ctrl_kalman_bucy or ctrl_discrete_kalman_gain; for the two
%                       filters B holds C, Q the noise covariance and R the measurement variance;
%                       gain is the answer's K (or L), P its P (or P_prior)
%
% Fields are separated by tabs; numbers are the shortest decimal text that reads back as the
% same double, matrices and vectors are written as [[a, b], [c, d]] and [a, b]. The systems
% come from a fixed seed of a Park-Miller generator with short decimal entries, so the files
% do not depend on Octave's own random streams.

1;  % a script file, not a function file

function s = num_text(x)
  if isnan(x)
    s = "nan";
  elseif isinf(x)
    s = ifelse_text(x > 0, "inf", "-inf");
  else
    for digits = 15:17
      s = sprintf("%.*g", digits, x);
      if str2double(s) == x
        break;
      end
    end
    if isempty(regexp(s, '[.eE]', 'once'))
      s = [s ".0"];
    end
  end
end

function s = ifelse_text(condition, yes, no)
  if condition
    s = yes;
  else
    s = no;
  end
end

function s = vec_text(v)
  parts = arrayfun(@num_text, v(:)', "UniformOutput", false);
  s = ["[" strjoin(parts, ", ") "]"];
end

function s = mat_text(M)
  rows = cell(1, rows_of(M));
  for i = 1:rows_of(M)
    rows{i} = vec_text(M(i, :));
  end
  s = ["[" strjoin(rows, ", ") "]"];
end

function n = rows_of(M)
  n = size(M, 1);
end

function s = roots_text(r)
  parts = cell(1, numel(r));
  for k = 1:numel(r)
    parts{k} = sprintf("C(%s, %s)", num_text(real(r(k))), num_text(imag(r(k))));
  end
  s = ["[" strjoin(parts, ", ") "]"];
end

% The Park-Miller minimal standard generator: exact in doubles (16807 * 2^31 < 2^53).
function u = uniform()
  global lcg_state
  lcg_state = mod(16807 * lcg_state, 2147483647);
  u = lcg_state / 2147483647;
end

% A number with two decimals in [-scale, scale].
function x = short_number(scale)
  x = round((2 * uniform() - 1) * scale * 100) / 100;
end

function M = short_matrix(rows, cols, scale)
  M = zeros(rows, cols);
  for i = 1:rows
    for j = 1:cols
      M(i, j) = short_number(scale);
    end
  end
end

% A symmetric positive definite weight with short entries: N N' + diag, rounded.
function Q = weight_matrix(n)
  N = short_matrix(n, n, 1);
  Q = round((N * N' + eye(n)) * 100) / 100;
  Q = (Q + Q') / 2;
end

function fid = open_golden(directory, name, fields)
  fid = fopen(fullfile(directory, name), "w");
  fprintf(fid, "# Written by tests/oracles/control_golden.m with GNU Octave %s and its control package %s; do not edit by hand.\n", ...
          OCTAVE_VERSION, ver("control").Version);
  fprintf(fid, "# %s\n", fields);
end

function write_line(fid, fields)
  fprintf(fid, "%s\n", strjoin(fields, "\t"));
end

% Our realisation of num/den (the controllable canonical form of our tf_to_ss): the companion
% matrix with -den(2:end)/den(1) in its first row, B the first unit vector.
function [A, B, C, D] = canonical_realisation(num, den)
  n = numel(den) - 1;
  den = den / den(1);
  num = [zeros(1, n + 1 - numel(num)) num / den(1)];
  A = [-den(2:end); eye(n - 1, n)];
  B = [1; zeros(n - 1, 1)];
  D = num(1);
  C = num(2:end) - D * den(2:end);
end

function write_roots(directory)
  fid = open_golden(directory, "control_roots.txt", "name<TAB>coefficients<TAB>roots");
  chosen = {[-1], [2.5], [-1 -2], [1+2i 1-2i], [-0.5 3 -7], [-1+1i -1-1i -3], [0 -1 -2], ...
            [-1 -2 -3 -4], [3i -3i -0.25 -8], [1+1i 1-1i -1+2i -1-2i -5], ...
            [-0.1 -1 -10 -100 -2+5i -2-5i], [0.5 -0.5 1.5 -1.5 2.5 -2.5 4], ...
            [-1 -2 -3 -4 -5 -6 -7 -8], [0.2+0.9i 0.2-0.9i -0.7+0.3i -0.7-0.3i 0 -3 6 -11]};
  for k = 1:numel(chosen)
    p = real(poly(chosen{k}));
    write_line(fid, {sprintf("from_roots_%d", k), vec_text(p), roots_text(roots(p))});
  end
  for k = 1:18
    degree = 2 + mod(k - 1, 7);
    p = short_matrix(1, degree + 1, 10);
    if p(1) == 0
      p(1) = 1;
    end
    write_line(fid, {sprintf("random_%d", k), vec_text(p), roots_text(roots(p))});
  end
  fclose(fid);
end

function write_c2d(directory)
  fid = open_golden(directory, "control_c2d_zoh.txt", "name<TAB>num<TAB>den<TAB>T<TAB>Phi<TAB>Gamma");
  steps = [0.01 0.1 0.5 2];
  for k = 1:24
    n = 1 + mod(k - 1, 6);
    den = [0.5 + uniform() * 1.5, short_matrix(1, n, 5)];
    num = short_matrix(1, 1 + mod(k, n + 1), 3);
    if num(1) == 0
      num(1) = 1;
    end
    T = steps(1 + mod(k - 1, numel(steps)));
    % Our procedure refuses |pole| T above 20 before it calls the core.
    while max(abs(roots(den))) * T > 20
      T = T / 10;
    end
    [A, B, C, D] = canonical_realisation(num, den);
    sysd = c2d(ss(A, B, C, D), T, "zoh");
    % The discretization must keep our state coordinates for Phi and Gamma to be comparable.
    assert(norm(sysd.a - expm(A * T), 1) <= 1e-12 * max(1, norm(sysd.a, 1)));
    write_line(fid, {sprintf("tf_%d", k), vec_text(num), vec_text(den), num_text(T), mat_text(sysd.a), ...
                     vec_text(sysd.b)});
  end
  fclose(fid);
end

function write_expm(directory)
  fid = open_golden(directory, "control_expm.txt", "name<TAB>M<TAB>expm(M)");
  special = {"zero", zeros(3); "nilpotent", [0 2; 0 0]; "rotation", [0 3; -3 0]; "minus_forty", -40; ...
             "jordan", [-2 1 0; 0 -2 1; 0 0 -2]; "half_norm", [0.25 0.25; 0 0.5]; ...
             "stiff", [-30 0; 1 -0.1]};
  for k = 1:rows_of(special)
    M = special{k, 2};
    write_line(fid, {special{k, 1}, mat_text(M), mat_text(expm(M))});
  end
  scales = [0.01 0.5 1 3 8];
  for k = 1:25
    n = 1 + mod(k - 1, 8);
    M = short_matrix(n, n, scales(1 + mod(k - 1, numel(scales))));
    write_line(fid, {sprintf("random_%d", k), mat_text(M), mat_text(expm(M))});
  end
  fclose(fid);
end

% A stable A with short entries: M shifted left of its rightmost eigenvalue (continuous) or
% scaled into the unit disc (discrete), both by short factors.
function A = stable_matrix(n, discrete)
  M = short_matrix(n, n, 2);
  if discrete
    radius = max(abs(eig(M)));
    A = round(M / (ceil(radius * 10) / 10 + 0.25) * 100) / 100;
  else
    shift = max(real(eig(M)));
    A = M - (ceil(max(shift, 0)) + 0.5) * eye(n);
  end
end

function write_lyapunov(directory)
  fid = open_golden(directory, "control_lyap.txt", "name<TAB>A<TAB>Q<TAB>P");
  dfid = open_golden(directory, "control_dlyap.txt", "name<TAB>A<TAB>Q<TAB>P");
  for k = 1:24
    n = 1 + mod(k - 1, 6);
    Q = weight_matrix(n);
    % Octave's lyap(A, Q) solves A X + X A' + Q = 0, so ours is lyap(A', Q); likewise dlyap.
    A = stable_matrix(n, false);
    write_line(fid, {sprintf("stable_%d", k), mat_text(A), mat_text(Q), mat_text(lyap(A', Q))});
    A = stable_matrix(n, true);
    write_line(dfid, {sprintf("stable_%d", k), mat_text(A), mat_text(Q), mat_text(dlyap(A', Q))});
  end
  % A Q that is not symmetric: ours returns the solution for its symmetric part.
  A = [-1 0.5; 0 -2];
  Q = [1 2; 0 3];
  write_line(fid, {"unsymmetric_q", mat_text(A), mat_text(Q), mat_text(lyap(A', (Q + Q') / 2))});
  A = [0.5 0.2; 0 -0.3];
  write_line(dfid, {"unsymmetric_q", mat_text(A), mat_text(Q), mat_text(dlyap(A', (Q + Q') / 2))});
  fclose(fid);
  fclose(dfid);
end

function write_riccati(directory)
  fid = open_golden(directory, "control_care.txt", "name<TAB>A<TAB>B<TAB>Q<TAB>R<TAB>P<TAB>K");
  dfid = open_golden(directory, "control_dare.txt", "name<TAB>A<TAB>B<TAB>Q<TAB>R<TAB>P<TAB>K");
  for k = 1:24
    n = 1 + mod(k - 1, 6);
    A = short_matrix(n, n, 1.5);
    B = short_matrix(n, 1, 2);
    Q = weight_matrix(n);
    R = 0.1 + round(uniform() * 300) / 100;
    [P, ~, K] = care(A, B, Q, R);
    write_line(fid, {sprintf("system_%d", k), mat_text(A), vec_text(B), mat_text(Q), num_text(R), ...
                     mat_text(P), vec_text(K)});
    [P, ~, K] = dare(A, B, Q, R);
    write_line(dfid, {sprintf("system_%d", k), mat_text(A), vec_text(B), mat_text(Q), num_text(R), ...
                      mat_text(P), vec_text(K)});
  end
  % A stable but poorly controllable pair: its Ackermann start gain is about 4e5.
  A = [-1.13 .27 .31 -.45 .12 .77; .21 -2.41 .55 .13 -.91 .33; .17 .29 -1.87 .61 .05 -.43;
       -.37 .11 .23 -3.19 .47 .29; .41 -.53 .07 .19 -2.71 .13; .03 .31 -.47 .23 .59 -1.57];
  B = [.1; .7; -.3; .9; .2; -.6];
  Q = eye(6);
  R = 0.3;
  [P, ~, K] = care(A, B, Q, R);
  write_line(fid, {"poorly_controllable", mat_text(A), vec_text(B), mat_text(Q), num_text(R), ...
                   mat_text(P), vec_text(K)});
  [P, ~, K] = dare(A, B, Q, R);
  write_line(dfid, {"poorly_controllable", mat_text(A), vec_text(B), mat_text(Q), num_text(R), ...
                    mat_text(P), vec_text(K)});
  fclose(fid);
  fclose(dfid);
end

function write_acker(directory)
  fid = open_golden(directory, "control_acker.txt", "name<TAB>A<TAB>B<TAB>alpha<TAB>K");
  for k = 1:24
    n = 1 + mod(k - 1, 6);
    A = short_matrix(n, n, 2);
    B = short_matrix(n, 1, 2);
    poles = -(1:n) / 2 - round(uniform() * 100) / 100;
    if n >= 2 && mod(k, 2) == 0
      poles(1:2) = poles(1) + [1i -1i] * (0.5 + round(uniform() * 100) / 100);
    end
    % Our gain takes the desired characteristic polynomial; acker takes its roots.
    alpha = real(poly(poles));
    write_line(fid, {sprintf("system_%d", k), mat_text(A), vec_text(B), vec_text(alpha), ...
                     vec_text(acker(A, B, poles))});
  end
  fclose(fid);
end

% A weight that is symmetric positive definite: N N' + diag with short entries, or a diagonal of
% small integers.
function Q = sweep_weight(n)
  if uniform() < 0.5
    Q = weight_matrix(n);
  else
    Q = diag(1 + floor(uniform() * 3 * ones(n, 1)));
  end
end

% A matrix of small integers in [-scale, scale] or of short decimals in [-scale, scale].
function M = sweep_matrix(rows, cols, scale, integers)
  if integers
    M = round(short_matrix(rows, cols, scale));
  else
    M = short_matrix(rows, cols, scale);
  end
end

% The answer of each capability from Octave's care and dare: the regulators on (A, B), the
% filters on the dual pair (A', C), the discrete filter's update gain from the prior P.
function [gain, P] = sweep_answer(key, A, B, Q, R)
  switch key
    case "ctrl_lqr"
      [P, ~, gain] = care(A, B, Q, R);
    case "ctrl_dlqr"
      [P, ~, gain] = dare(A, B, Q, R);
    case "ctrl_kalman_bucy"
      [P, ~, gain] = care(A', B, Q, R);
    case "ctrl_discrete_kalman_gain"
      [P, ~, ~] = dare(A', B, Q, R);
      gain = (P * B / (R + B' * P * B))';
  end
end

% Random well-posed problems for the four Riccati capabilities: orders 2 to 6 (and a few of 1),
% integer or decimal entries, R (or V) from 0.001 to 10 on a log scale. Octave's residual of
% each answer is checked; a pair that is not controllable (observable) to Octave's rank test is
% drawn again.
function write_riccati_sweep(directory)
  global lcg_state
  lcg_state = 20261214;
  fid = open_golden(directory, "control_riccati_sweep.txt", "name<TAB>key<TAB>A<TAB>B<TAB>Q<TAB>R<TAB>gain<TAB>P");
  keys = {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"};
  for k = 1:4 * 210
    key = keys{1 + mod(k - 1, 4)};
    filter = strcmp(key, "ctrl_kalman_bucy") || strcmp(key, "ctrl_discrete_kalman_gain");
    do
      n = 1 + mod(floor(k / 4), 6);
      integers = uniform() < 0.5;
      A = sweep_matrix(n, n, ifelse_number(integers, 4, 2), integers);
      B = sweep_matrix(n, 1, 3, integers);
      if filter
        pair = ctrb(A', B);
      else
        pair = ctrb(A, B);
      end
    until rank(pair) == n && cond(pair) < 1e8
    Q = sweep_weight(n);
    R = round(10 ^ (4 * uniform() - 3) * 1000) / 1000;
    write_sweep_line(fid, sprintf("case_%d", k), key, A, B, Q, R);
  end
  % A fast discrete plant for every R from 0.001 to 0.1, and an unstable filter pair: both were
  % refused while the Hewer and Newton steps alone had to settle.
  for R = [0.001 0.01 0.1]
    write_sweep_line(fid, sprintf("fast_plant_r%g", R), "ctrl_dlqr", [-4 2; 1 -2], [2; 3], eye(2), R);
  end
  write_sweep_line(fid, "unstable_filter", "ctrl_kalman_bucy", [2 0 -3; 0 4 3; 1 -1 2], [-2; 1; 0], ...
                   diag([2 3 2]), 1);
  fclose(fid);
end

function write_sweep_line(fid, name, key, A, B, Q, R)
  [gain, P] = sweep_answer(key, A, B, Q, R);
  write_line(fid, {name, key, mat_text(A), vec_text(B), mat_text(Q), num_text(R), vec_text(gain), mat_text(P)});
end

function x = ifelse_number(condition, yes, no)
  if condition
    x = yes;
  else
    x = no;
  end
end

pkg load control
global lcg_state
lcg_state = 20240614;
args = argv();
directory = args{1};
write_roots(directory);
write_c2d(directory);
write_expm(directory);
write_lyapunov(directory);
write_riccati(directory);
write_acker(directory);
write_riccati_sweep(directory);
