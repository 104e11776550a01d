#!/bin/sh
# Runs a program built for an x86-64 level where the processor has it;
# elsewhere, where it would die of an illegal instruction, exits 77 (a skip
# for the test run) and says why.
#   run_on_level.sh <cpu_runs_level> <level> <program> [arguments...]
# EWMIX_X86_64_EMULATOR, when set, holds the words of a command that runs
# both (e.g. "qemu-x86_64 -cpu Westmere"): a model of another processor.
probe=$1
level=$2
shift 2
case $level in
  x86-64-v3) features="AVX2, FMA, BMI1/2, F16C, LZCNT, MOVBE" ;;
  x86-64-v4) features="AVX-512 F, BW, CD, DQ and VL" ;;
  *) echo "no such level: $level" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086 # the emulator's words are split on purpose
if ! $EWMIX_X86_64_EMULATOR "$probe" "$level"; then
  echo "skipped: this processor lacks $level ($features)"
  exit 77
fi
# shellcheck disable=SC2086
exec $EWMIX_X86_64_EMULATOR "$@"
