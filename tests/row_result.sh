# Sourced by the table-driven tests of a command: runs one row's command,
# with nothing on standard input, which the table's rows are read from,
# and holds it to the status it must end with and all that it must print,
# on standard output for status 0 and on standard error else, with
# nothing on the other stream.
#
#   row_result NAME EXPECTED_STATUS EXPECTED FOLDER COMMAND...
#
# NAME names the row in the failure; EXPECTED is read as printf %b reads
# it; FOLDER, one of the build's own, takes the streams. It returns 1,
# after a line that says what the row did instead, if the row fails.
row_result() {
	local name=$1 expected_status=$2 expected=$3 folder=$4 status=0
	local said silent
	shift 4
	"$@" </dev/null >"$folder/out" 2>"$folder/err" || status=$?
	said=$folder/out silent=$folder/err
	if [ "$status" -ne 0 ]; then
		said=$folder/err silent=$folder/out
	fi
	printf '%b' "$expected" >"$folder/expected" || exit
	if [ "$status" -ne "$expected_status" ] || [ -s "$silent" ] ||
		! cmp -s "$said" "$folder/expected"; then
		echo "row $name: status $status, and it printed" \
			"\"$(cat "$folder/out")\" and said \"$(cat "$folder/err")\"," \
			"not status $expected_status and \"$expected\"" >&2
		return 1
	fi
}
