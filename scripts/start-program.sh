#!/usr/bin/env bash
# Starts a built program binary with the environment the program is run in: what run.sh does
# after its build, and how the walks start the program under test.
#   scripts/start-program.sh BINARY [ARGUMENT ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-env.sh"
# Malloc asks for transparent huge pages (fewer page faults building large drawings); set here
# so that the program need not start itself again to take it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES-glibc.malloc.hugetlb=1}"
exec "$@"
