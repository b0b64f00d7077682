#!/bin/sh
# Runs one test in a home of its own that starts empty on every run, so that settings, caches and
# profiles left by an earlier run cannot change its outcome.
# Usage: run-in-test-home.sh HOME_DIR COMMAND [ARGUMENTS...]; ctest sets HOME and the XDG variables.
set -eu

home=$1
shift

# Wiping is guarded: only the folder that ctest handed over as HOME, and only one named like ours.
case "$home" in
*/home-*) ;;
*)
    echo "run-in-test-home.sh: refusing to reset '$home'" >&2
    exit 1
    ;;
esac
if [ "${HOME:-}" != "$home" ]; then
    echo "run-in-test-home.sh: HOME is '${HOME:-}', expected '$home'" >&2
    exit 1
fi

rm -rf "$home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

: "${QT_QPA_PLATFORM:=xcb}"
export QT_QPA_PLATFORM

# TARVEL_TEST_CASE runs one function of the test (or one row of its table: "function:row"); it is meant for a
# run that selects a single test (scripts/test -R '^tst_shell$').
exec "$@" ${TARVEL_TEST_CASE:+"$TARVEL_TEST_CASE"}
