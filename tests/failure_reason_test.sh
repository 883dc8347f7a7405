#!/usr/bin/env bash
# runs/failure-reason, on what failing commands write: a row each, the
# line it must write, then the command's output and its standard error
# alone, as printf %b reads them (\n ends a line; an empty field is
# nothing).
#
#   tests/failure_reason_test.sh REASON FOLDER
#
# REASON is runs/failure-reason; FOLDER, one of the build's own, where
# each row's files are written.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tests/failure_reason_test.sh REASON FOLDER" >&2; exit 2; }
reason=$1 folder=$2
rm -rf "$folder"
mkdir -p "$folder"
failures=0 rows=0
while IFS='|' read -r expected output errors; do
	rows=$((rows + 1))
	printf '%b' "$output" >"$folder/output"
	printf '%b' "$errors" >"$folder/errors"
	written=$("$reason" "$folder/output" "$folder/errors") || {
		echo "row $rows: $reason failed, with status $?" >&2
		exit 1
	}
	if [ "$written" != "$expected" ]; then
		echo "row $rows: wrote \"$written\", not \"$expected\"" >&2
		failures=$((failures + 1))
	fi
done <<'END'
licensing: a notice is missing|[ 56%] Reading\nlicensing: a notice is missing\n[ 60%] Linking\n|licensing: a notice is missing\ngmake[2]: *** [build.make:94: link-record] Error 1\ngmake[1]: *** Waiting for unfinished jobs....\ngmake: *** [Makefile:166: all] Error 2\n
the tool's own line|the tool's own line\n|the tool's own line\nmake[1]: *** [debian/rules:8: binary] Error 2\ndh_auto_build: error: cd obj && make -j4 returned exit code 2\ndpkg-buildpackage: error: debian/rules binary subprocess returned exit status 2\n
ninja's command's line|FAILED: a.o\nc++ -c a.cpp\nninja's command's line\nninja: build stopped: subcommand failed.\n|ninja's command's line\nninja: build stopped: subcommand failed.\n
CMake Error at x.cmake:3 (message): the thing is wrong|-- Configuring incomplete\n|CMake Error at x.cmake:3 (message):\n  the thing\n  is wrong\n\n-- Configuring incomplete, errors occurred!\n
gpg: t.dsc: clear-sign failed: Bad passphrase|Successfully signed\n|gpg: signing failed: Bad passphrase\ngpg: t.dsc: clear-sign failed: Bad passphrase\ndebsign: release-gpg error occurred!  Aborting....\n
the last line written|one\nthe last line written\n\n|
|||
the account's line|release: the step "x" failed, with status 2\nrelease: why: the account's line\n.ci/run: the step y failed\n|.ci/run: the step y failed\n
A.B: ./a_test.cpp:57: Failure: Expected equality of these values: r.out Which is: "x"|1/3 Test #1: A.B ....***Failed 0.02 sec\n[ RUN      ] A.B\n./a_test.cpp:57: Failure\nExpected equality of these values:\n  r.out\n    Which is: "x"\n[  FAILED  ] A.B (6 ms)\n    Start 2: C\n2/3 Test #2: C ....   Passed\n3/3 Test #3: D ....***Failed\nD's line\n\n33% tests passed, 2 tests failed out of 3\n\nThe following tests FAILED:\n\t  1 - A.B (Failed)\n\t  3 - D (Failed)\n|Errors while running CTest\n
entries: CMake Error at entries.cmake:9 (message): a mode is 0600|1/1 Test #1: entries ....***Failed\nCMake Error at entries.cmake:9 (message):\n  a mode is 0600\n\n\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - entries (Failed)\n|Errors while running CTest\n
licensing-record: AssertionError: 'a' != 'b'|1/1 Test #1: licensing-record ....***Failed\nTraceback (most recent call last):\nAssertionError: 'a' != 'b'\n\nFAILED (failures=1)\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - licensing-record (Failed)\n|
licensing-table: licensing.Failure: licenses:35: libc6-dev: LGPL-9.9 is no SPDX licence|1/1 Test #1: licensing-table ....***Failed\nERROR: test_a\nTraceback (most recent call last):\n  File "table.py", line 3, in load\n    raise Failure(why)\nlicensing.Failure: licenses:35: libc6-dev: LGPL-9.9 is no SPDX licence\n\nFAILED (errors=1)\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - licensing-table (Failed)\n|
emulated: still waiting|1/1 Test #1: emulated ....***Timeout 900.01 sec\nstarted\nstill waiting\n\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - emulated (Timeout)\n|
a: a's line|    Start 1: a\n    Start 2: b\n1/2 Test #1: a ....***Failed 0.00 sec\na's line\n\n2/2 Test #2: b ....   Passed 1.00 sec\n\n50% tests passed, 1 tests failed out of 2\n\nThe following tests FAILED:\n\t  1 - a (Failed)\n|Errors while running CTest\n
a: ctest kept none of its output|\nThe following tests FAILED:\n\t  1 - a (Failed)\n|Errors while running CTest\n
a notice is missing|release: the step "x" failed, with status 2: dist/ holds no SHA256SUMS\nrelease: why: the key has expired\n== The release, again\nrelease: the step "x" failed, with status 2: dist/ holds no SHA256SUMS\nrelease: why: a notice is missing\n|release: the step "x" failed, with status 2: dist/ holds no SHA256SUMS\nrelease: why: the key has expired\nrelease: the step "x" failed, with status 2: dist/ holds no SHA256SUMS\nrelease: why: a notice is missing\n
b: b's line|    Start 1: a\n1/2 Test #1: a ....***Failed 0.01 sec\n    Start 2: b\n2/2 Test #2: b ....***Failed 0.01 sec\n\n0% tests passed, 2 tests failed out of 2\n\nThe following tests FAILED:\n\t  1 - a (Failed)\n\t  2 - b (Failed)\n    Start 1: a\n1/2 Test #1: a ....   Passed 0.01 sec\n    Start 2: b\n2/2 Test #2: b ....***Failed 0.01 sec\nb's line\n\n50% tests passed, 1 tests failed out of 2\n\nThe following tests FAILED:\n\t  2 - b (Failed)\n|Errors while running CTest\nErrors while running CTest\n
b: b's line|    Start 1: b\n1/1 Test #1: b ....   Passed 0.01 sec\n\n100% tests passed, 0 tests failed out of 1\n    Start 1: b\n1/1 Test #1: b ....***Failed 0.01 sec\nb's line\n\n0% tests passed, 1 tests failed out of 1\n\nThe following tests FAILED:\n\t  1 - b (Failed)\n|Errors while running CTest\n
licensing-table: licensing.Failure: licenses:12: libc6-dev: no Takes|1/1 Test #1: licensing-table ....***Failed\nTraceback (most recent call last):\n  File "table.py", line 9, in read\n    takes = fields["Takes"]\nKeyError: 'Takes'\n\nDuring handling of the above exception, another exception occurred:\n\nTraceback (most recent call last):\n  File "table.py", line 11, in read\n    raise Failure(f"{at}: {packages}: no Takes")\nlicensing.Failure: licenses:12: libc6-dev: no Takes\n\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - licensing-table (Failed)\n|
server: server.StartException: port 8080 is taken|1/1 Test #1: server ....***Failed\nstarting the server\nserver.StartException: port 8080 is taken\nthe server stopped\n\n0% tests passed\n\nThe following tests FAILED:\n\t  1 - server (Failed)\n|Errors while running CTest\n
CMake Error at CMakeLists.txt:2 (project): No CMAKE_CXX_COMPILER could be found. Tell CMake where to find the compiler by setting either the environment variable "CXX" or the CMake cache entry CMAKE_CXX_COMPILER to the full path to the compiler, or to the compiler name if it is in the PATH.|-- Configuring incomplete, errors occurred!\n|CMake Error at CMakeLists.txt:2 (project):\n  No CMAKE_CXX_COMPILER could be found.\n\n  Tell CMake where to find the compiler by setting either the environment\n  variable "CXX" or the CMake cache entry CMAKE_CXX_COMPILER to the full path\n  to the compiler, or to the compiler name if it is in the PATH.\n\n\n
CMake Error at cmake/packaging.cmake:40 (message): no package holds libc.a|-- Configuring incomplete, errors occurred!\n|CMake Error at cmake/packaging.cmake:40 (message):\n  no package holds libc.a\nCall Stack (most recent call first):\n  CMakeLists.txt:30 (include)\n\n\n
CMake Error at CMakeLists.txt:5 (find_package): Could not find GTest|CMake Error at CMakeLists.txt:5 (find_package):\n  Could not find GTest\n\n\n-- Configuring incomplete, errors occurred!\nSee also "/root/dialogos/build/CMakeFiles/CMakeOutput.log".\n|CMake Error at CMakeLists.txt:5 (find_package):\n  Could not find GTest\n\n\n-- Configuring incomplete, errors occurred!\nSee also "/root/dialogos/build/CMakeFiles/CMakeOutput.log".\n
the tool's own line|the tool's own line\n|the tool's own line\nCMake Error: Build step failed\n
No tests were found!!!|Test project /b\n|No tests were found!!!\nErrors while running CTest\nCMake Error: Test step failed\n
/r/a.cpp:1:18: error: unused variable ‘x’ [-Werror=unused-variable]|[ 50%] Building CXX object CMakeFiles/a.dir/a.cpp.o\n|/r/a.cpp: In function ‘int main()’:\n/r/a.cpp:1:18: error: unused variable ‘x’ [-Werror=unused-variable]\n    1 | int main() { int x; return 0; }\n      |                  ^\ncc1plus: all warnings being treated as errors\ngmake[2]: *** [CMakeFiles/a.dir/build.make:76: CMakeFiles/a.dir/a.cpp.o] Error 1\n
/r/a.cpp:1:10: fatal error: nothere.h: No such file or directory|[ 50%] Building CXX object CMakeFiles/a.dir/a.cpp.o\n|/r/a.cpp:1:10: fatal error: nothere.h: No such file or directory\n    1 | #include <nothere.h>\n      |          ^~~~~~~~~~~\ncompilation terminated.\ngmake[2]: *** [CMakeFiles/a.dir/build.make:76: CMakeFiles/a.dir/a.cpp.o] Error 1\n
/r/a.cpp:3:22: error: no matching function for call to ‘f()’|[ 50%] Building CXX object CMakeFiles/a.dir/a.cpp.o\n|/r/a.cpp: In function ‘int main()’:\n/r/a.cpp:3:22: error: no matching function for call to ‘f()’\n    3 | int main() { return f(); }\n      |                     ~^~\n/r/a.cpp:1:5: note: candidate: ‘int f(int)’\n    1 | int f(int a);\n      |     ^\n/r/a.cpp:1:5: note:   candidate expects 1 argument, 0 provided\n/r/a.cpp:2:5: note: candidate: ‘int f(int, int)’\n    2 | int f(int a, int b);\n      |     ^\n/r/a.cpp:2:5: note:   candidate expects 2 arguments, 0 provided\ngmake[2]: *** [CMakeFiles/a.dir/build.make:76: CMakeFiles/a.dir/a.cpp.o] Error 1\n
/r/a.cpp:3:21: error: no matching function for call to 'f'|[ 50%] Building CXX object CMakeFiles/a.dir/a.cpp.o\n|/r/a.cpp:3:21: error: no matching function for call to 'f'\nint main() { return f(); }\n                    ^\n/r/a.cpp:1:5: note: candidate function not viable: requires single argument 'a', but no arguments were provided\nint f(int a);\n    ^\n/r/a.cpp:2:5: note: candidate function not viable: requires 2 arguments, but 0 were provided\nint f(int a, int b);\n    ^\n1 error generated.\ngmake[2]: *** [CMakeFiles/a.dir/build.make:76: CMakeFiles/a.dir/a.cpp.o] Error 1\n
/r/a.cpp:2:21: error: use of undeclared identifier 'f'|[ 50%] Building CXX object CMakeFiles/a.dir/a.cpp.o\n|/r/a.cpp:1:15: warning: unused variable 'x' [-Wunused-variable]\nint g() { int x; return 0; }\n              ^\n/r/a.cpp:2:21: error: use of undeclared identifier 'f'\nint main() { return f(); }\n                    ^\n1 warning and 1 error generated.\ngmake[2]: *** [CMakeFiles/a.dir/build.make:76: CMakeFiles/a.dir/a.cpp.o] Error 1\n
a.cpp:(.text+0x5): undefined reference to `f()'|[100%] Linking CXX executable a\n|/usr/bin/ld: CMakeFiles/a.dir/a.cpp.o: in function `main':\na.cpp:(.text+0x5): undefined reference to `f()'\ncollect2: error: ld returned 1 exit status\ngmake[2]: *** [CMakeFiles/a.dir/build.make:97: a] Error 1\n
a.cpp:(.text+0x10): undefined reference to `f()'|[100%] Linking CXX executable a\n|/usr/bin/ld: CMakeFiles/a.dir/a.cpp.o: in function `main':\na.cpp:(.text+0x10): undefined reference to `f()'\nclang: error: linker command failed with exit code 1 (use -v to see invocation)\ngmake[2]: *** [CMakeFiles/a.dir/build.make:97: a] Error 1\n
END
((failures == 0)) || { echo "failure-reason: $failures of $rows rows failed" >&2; exit 1; }
echo "failure-reason: $rows rows"
