#!/bin/sh
# Regenerates the golden files of the matrix and state-space numerics (tests/golden/control_*.txt)
# with GNU Octave and its control package. Only needed when the cases change: the files are
# committed, and CI never runs Octave. On Debian, as root:
#
#     apt-get install -y octave octave-control
#
# then, from the repository's top directory:
#
#     tests/oracles/control_golden.sh
#
# Octave 7 may print "error: ignoring const execution_exception& while preparing to exit" as it
# quits; the files are complete all the same. tests/control_systems/control_golden_test.cpp
# compares our routines with them.
set -eu
cd "$(dirname "$0")/../.."
exec octave-cli --no-gui --norc --quiet tests/oracles/control_golden.m tests/golden
