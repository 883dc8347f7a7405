#!/usr/bin/env bash
# release/tests/relinking-recipe, on an archive's README.txt: a row each,
# the part asked for, the status it must end with, and all that it must
# print, on standard output for status 0 and on standard error else, as
# printf %b reads it; then the sed script that makes the row's README of
# the one below, as an archive's README gives the recipe (none: as it is).
#
#   tests/relinking_recipe_test.sh RECIPE FOLDER
#
# RECIPE is release/tests/relinking-recipe; FOLDER, one of the build's
# own, where each row's README.txt is written.
set -euo pipefail
. "$(dirname "$0")/row_result.sh"
[ $# -eq 2 ] || { echo "usage: tests/relinking_recipe_test.sh RECIPE FOLDER" >&2; exit 2; }
recipe=$1 folder=$2
rm -rf "$folder"
mkdir -p "$folder"
cat >"$folder/recipe.txt" <<'END'
dialogos 1.0.0 for Linux on x86_64

Linking the programs with another C library

Their link reads these files of the C library, which
libc6-dev 2.36-9+deb12u15 holds:

  rcrt1.o crti.o libm.a
  libc.a crtn.o

libm.a is a linker script: in the folder, make it name the folder's:

  $ sed -i 's,/usr/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libm.a"

Then, on Debian 12, with these packages installed:

  cmake make g++
  po4a   python3

in a folder that holds the source of dialogos that comes with the
release,

  dialogos_1.0.0.tar.xz

these commands

  $ tar -xf dialogos_1.0.0.tar.xz
  $ cd dialogos-1.0.0
  $ cmake --build --preset archive --target programs

build the programs alone. They land in

  dialogos-1.0.0/build/archive/

"cmake --workflow --preset archive" builds and tests them.
END
failures=0 rows=0
while IFS='|' read -r part expected_status expected script; do
	rows=$((rows + 1))
	sed -e "$script" "$folder/recipe.txt" >"$folder/README.txt"
	row_result "$rows: $part" "$expected_status" "$expected" "$folder" \
		"$recipe" "$folder/README.txt" "$part" ||
		failures=$((failures + 1))
done <<'END'
packages|0|cmake make g++ po4a python3\n|
files|0|rcrt1.o crti.o libm.a libc.a crtn.o\n|
commands|0|sed -i 's,/usr/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libm.a"\ntar -xf dialogos_1.0.0.tar.xz\ncd dialogos-1.0.0\ncmake --build --preset archive --target programs\n|
programs|0|dialogos-1.0.0/build/archive/\n|
files|0|libc.a crtn.o\n|/^  rcrt1\.o/d
packages|1|README.txt names no package to relink with\n|/^Then, on Debian/d
packages|1|README.txt names no package to relink with\n|/^  [a-z]/s/^  /\t/
files|1|README.txt names no file of the C library\n|/^  [^ $]/d
commands|1|README.txt gives no command to relink\n|s/^  \$ /  % /
programs|1|README.txt gives commands that enter no folder\n|/^  \$ cd /d
programs|1|README.txt does not say where the programs land\n|s,^  dialogos-1\.0\.0/build/archive/$,  build/archive/,
programs|1|README.txt does not say where the programs land\n|s,archive/$,archive,
commands|1|README.txt says nothing of relinking\n|s/^Linking the programs with another C library$/Linking the programs again/
packages|1|README.txt says nothing of relinking\n|/^Linking the programs/d
END
# A README that is not there, and a part that no README has, each with
# its status and all that it says.
cp "$folder/recipe.txt" "$folder/README.txt"
while IFS='|' read -r readme part expected_status expected; do
	rows=$((rows + 1))
	status=0
	said=$("$recipe" "$folder/$readme" "$part" 2>&1) || status=$?
	if [ "$status" -ne "$expected_status" ] || [ "$said" != "$expected" ]; then
		echo "row $rows: $part: status $status, and \"$said\"," \
			"not status $expected_status and \"$expected\"" >&2
		failures=$((failures + 1))
	fi
done <<'END'
none/README.txt|files|1|README.txt is no file
README.txt|notes|2|usage: release/tests/relinking-recipe README packages|files|commands|programs
END
((failures == 0)) || { echo "relinking-recipe: $failures of $rows rows failed" >&2; exit 1; }
echo "relinking-recipe: $rows rows"
