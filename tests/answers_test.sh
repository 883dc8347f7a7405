#!/usr/bin/env bash
# runs/answers, on answers files: a row each, the status it must end
# with, all that it must print, on standard output for status 0 and on
# standard error for 1, then the file; both as printf %b reads them (\n
# ends a line, \t is a tab, \r a carriage return).
#
#   tests/answers_test.sh READER FOLDER
#
# READER is runs/answers; FOLDER, one of the build's own, where each
# row's file is written, as <folder>/grade-class/answers.
set -euo pipefail
. "$(dirname "$0")/row_result.sh"
[ $# -eq 2 ] || { echo "usage: tests/answers_test.sh READER FOLDER" >&2; exit 2; }
reader=$(realpath "$1") folder=$2
rm -rf "$folder"
mkdir -p "$folder/grade-class"
failures=0 rows=0
while IFS='|' read -r expected_status expected file; do
	rows=$((rows + 1))
	printf '%b' "$file" >"$folder/grade-class/answers"
	row_result "$rows" "$expected_status" "$expected" "$folder" \
		env -C "$folder" "$reader" grade-class/answers ||
		failures=$((failures + 1))
done <<'END'
0|2 15\n4 Ana 0 800\n5\n|# The paths.\ngood: 15\n\ncode 0: Ana 0  800\ninput that ends first:\n
0|1 Ana 0 800\n|code 0:\tAna\t0 \t800\t\n
0|1 15\n2 -1\n|good: 15\nbelow the scale: -1
0|2 15\n3 x\n|  \t\ngood: 15\n  # a path, not a comment: x\n
1|grade-class/answers:2: no path before a colon\n|good: 15\n15\n
1|grade-class/answers:1: no path before a colon\n|\t: 15\n
1|grade-class/answers: no run\n|# The paths.\n\n
1|grade-class/answers: no run\n|
1|grade-class/answers:2: a byte that is neither printable ASCII nor a tab\n|good: 15\nvery good: 18\r\n
1|grade-class/answers:1: a byte that is neither printable ASCII nor a tab\n|good: 1\0345\n
1|grade-class/answers:2: a byte that is neither printable ASCII nor a tab\n|good: 15\n# Vi\0303\0272vo\nwidowed: v\n
END
# A file that is not there, or not a file.
rm -rf "$folder/grade-class/answers"
for made in none folder; do
	rows=$((rows + 1))
	[ "$made" = none ] || mkdir "$folder/grade-class/answers"
	status=0
	said=$(cd "$folder" && "$reader" grade-class/answers 2>&1) || status=$?
	if [ "$status" -ne 1 ] || [ "$said" != "grade-class/answers is no file" ]; then
		echo "row $rows: status $status, and \"$said\", for $made" >&2
		failures=$((failures + 1))
	fi
done
((failures == 0)) || { echo "answers: $failures of $rows rows failed" >&2; exit 1; }
echo "answers: $rows rows"
