#!/bin/sh
# pellix-fix as a process: standard input and output that fail, and "-".
# Usage: fix_tool_process.sh PELLIX_FIX
fix=$1
failed=0
check() { # check NAME EXPECTED_STATUS ACTUAL_STATUS ERROR_TEXT PATTERN
    if [ "$3" -ne "$2" ]; then
        echo "$1: exit status $3, expected $2 (stderr: $4)"; failed=1
    elif [ -n "$5" ] && ! printf '%s' "$4" | grep -q -- "$5"; then
        echo "$1: stderr '$4' lacks '$5'"; failed=1
    fi
}
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT

err=$("$fix" < "$folder" 2>&1 >/dev/null); status=$?
check "folder on standard input" 1 $status "$err" "cannot read standard input: Is a directory"

err=$("$fix" "$folder" 2>&1 >/dev/null); status=$?
check "folder as a file" 1 $status "$err" "cannot read $folder: Is a directory"

if [ -w /dev/full ]; then
    printf 'teh ' > "$folder/t.txt"
    err=$("$fix" "$folder/t.txt" 2>&1 >/dev/full); status=$?
    check "output to a full device" 1 $status "$err" "cannot write the output: No space left on device"
fi

out=$(printf 'teh ' | "$fix" -- -); status=$?
check "dash as standard input" 0 $status "" ""
[ "$out" = "the " ] || { echo "dash as standard input: output '$out'"; failed=1; }
exit $failed
