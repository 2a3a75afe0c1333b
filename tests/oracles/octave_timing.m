% Times GNU Octave (with its control package) on the cases of bench/octave_comparison_cases.tsv,
% each call in-process, so that the engine's times can be set beside them. Run it through
% tests/oracles/octave_comparison.py, which interleaves it with the engine's bench and writes
% the ratios; on its own:
%
%     octave-cli --no-gui --norc --quiet tests/oracles/octave_timing.m CASES
%
% It prints one line per case: its name, a tab, the median time of one call in microseconds (or
% "failed: " and Octave's message, for a call this Octave cannot make).

1;  % a script file, not a function file

% Median microseconds per call of f over `rounds` rounds, each long enough to be timed well.
function us = median_call_time(f, rounds)
  % Every call keeps its result: without one, some functions (step, margin, bode) would plot.
  result = f();  % the first call loads the functions it needs
  calls = 1;
  while true
    t0 = tic();
    for i = 1:calls
      result = f();
    end
    if toc(t0) >= 0.02
      break;
    end
    calls = calls * 2;
  end
  times = zeros(1, rounds);
  for r = 1:rounds
    t0 = tic();
    for i = 1:calls
      result = f();
    end
    times(r) = toc(t0) / calls;
  end
  us = median(times) * 1e6;
end

pkg load control;
args = argv();
cases_file = args{1};
rounds = 5;
lines = strsplit(fileread(cases_file), "\n");
for k = 1:numel(lines)
  line = lines{k};
  if isempty(line) || line(1) == "#"
    continue;
  end
  fields = strsplit(line, "\t", "CollapseDelimiters", false);
  try
    eval(fields{4});
    f = eval(["@() " fields{5}]);
    printf("%s\t%.3f\n", fields{1}, median_call_time(f, rounds));
  catch err
    printf("%s\tfailed: %s\n", fields{1}, strtok(err.message, "\n"));
  end
  fflush(stdout);
end
