#!/bin/sh
# Runs a program built for x86-64-v3 where the processor has it; elsewhere,
# where it would die of an illegal instruction, exits 77 (a skip for the
# test run) and says why.
#   run_on_x86_64_v3.sh <cpu_has_x86_64_v3> <program> [arguments...]
# EWMIX_X86_64_EMULATOR, when set, holds the words of a command that runs
# both (e.g. "qemu-x86_64 -cpu Westmere"): a model of another processor.
probe=$1
shift
# shellcheck disable=SC2086 # the emulator's words are split on purpose
if ! $EWMIX_X86_64_EMULATOR "$probe"; then
  echo "skipped: this processor lacks x86-64-v3 (AVX2, FMA, BMI1/2, F16C, LZCNT, MOVBE)"
  exit 77
fi
# shellcheck disable=SC2086
exec $EWMIX_X86_64_EMULATOR "$@"
