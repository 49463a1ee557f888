#!/usr/bin/env bash
# end-to-end.sh <fixtures-folder> <scratch-folder> <quorvane-cli command...>
# Runs the built program as a user would, with real files and redirections: convert over an
# existing file from LF and CR LF input, and a simulator walk against its transcript. The command
# may start with an emulator (wine-run), in which case paths are handed over in Windows form.
set -uo pipefail

fixtures=$1
scratch=$2
shift 2
cli=("$@")

windows=0
case "${cli[0]}" in *wine-run) windows=1 ;; esac
# A path as the program should see it: on Windows through wine's Z: drive, with backslashes.
native() {
    if [ $windows = 1 ]; then
        local p=$1
        printf 'Z:%s' "${p//\//\\}"
    else
        printf '%s' "$1"
    fi
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"

lf="$fixtures/records/small.wld"
sed 's/$/\r/' "$lf" >"$scratch/dos.wld"
for input in "$lf" "$scratch/dos.wld"; do
    name=$(basename "$input")
    out="$scratch/out-$name"
    printf 'old contents\n' >"$out"
    if ! "${cli[@]}" convert "$(native "$input")" -o "$(native "$out")" >"$scratch/convert.out" 2>"$scratch/convert.err"; then
        fail "convert $name exited $?: $(cat "$scratch/convert.err")"
        continue
    fi
    # Line ends aside, what was read is what is written: the records of the small fixture are in
    # their written form already.
    cmp -s <(tr -d '\r' <"$out") "$lf" || fail "convert $name: output differs from $lf"
    grep -q "wrote 3 rooms to" "$scratch/convert.out" || fail "convert $name said: $(cat "$scratch/convert.out")"
done
leftovers=$(find "$scratch" -name '*.tmp')
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"

# A failed convert exits 1 and keeps the old file.
printf 'old contents\n' >"$scratch/kept.wld"
"${cli[@]}" convert "$(native "$scratch/absent.wld")" -o "$(native "$scratch/kept.wld")" >/dev/null 2>&1
rc=$?
[ $rc = 1 ] || fail "convert of a missing input exited $rc, not 1"
[ "$(cat "$scratch/kept.wld")" = "old contents" ] || fail "a failed convert changed its output file"

sim="$fixtures/sim"
"${cli[@]}" sim --echo "$(native "$sim/keep.are")" "$(native "$sim/annex.wld")" <"$sim/walk.txt" >"$scratch/walk.out" 2>"$scratch/walk.err"
rc=$?
[ $rc = 0 ] || fail "sim exited $rc: $(cat "$scratch/walk.err")"
# Standard output is text on Windows, so a line there ends in CR LF; any other CR is a fault.
if [ $windows = 1 ]; then
    sed -i 's/\r$//' "$scratch/walk.out"
fi
cmp -s "$scratch/walk.out" "$sim/walk.expected" || {
    fail "sim transcript differs from walk.expected:"
    diff "$sim/walk.expected" "$scratch/walk.out" | head -20 >&2
}

[ $failures = 0 ] && echo "end-to-end: all checks passed"
exit $((failures > 0))
