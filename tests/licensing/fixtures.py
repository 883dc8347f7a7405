"""What the tests of the account share: the project's source folder,
which holds the account, the account run as its callers run it and in
the test's own process, folders for fixtures, a licence table and the
links of two programs, whose record is written out by hand in
record_test.py.

The tests are run as ctest runs them, /usr/bin/python3 -B FILE, each in a
folder of the build of its own, where its fixtures are made.
"""

import contextlib
import glob
import io
import os
import shutil
import subprocess
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
# The account, and the release's check of its SBOM, as their callers run
# them: from the source folder, and from release/.
sys.path[:0] = [SOURCE, os.path.join(SOURCE, "release")]

from licensing import record, table as licence_table  # noqa: E402


def account(*arguments):
    """The account run on arguments, as its callers run it: its status,
    standard output and standard error."""
    return subprocess.run(
        ["/usr/bin/python3", "-B", "-m", "licensing", *arguments],
        capture_output=True, text=True,
        env=dict(os.environ, PYTHONPATH=SOURCE))


def in_process(main, *arguments):
    """A command line's main, which returns its status, run on arguments
    in the test's own process, as account() gives a run: what a test of
    many cases runs, each spared the start of a Python and its imports."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = main(list(arguments))
    return subprocess.CompletedProcess(arguments, status, out.getvalue(),
                                       err.getvalue())


def command(*arguments):
    """The account's command line run on arguments in the test's own
    process."""
    from licensing import __main__ as entry
    return in_process(entry.run, *arguments)


def make(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    return path


def fresh(name):
    """An empty folder of the test's own, in the folder it runs in."""
    folder = os.path.join(os.getcwd(), name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


# The fixture's licence table: glibc's library package, a member made
# from a grammar with a notice of its own, a start file under a licence
# that SPDX does not list, the compiler, and glibc's source.
TABLE = """\
# The library, as a whole.
Package: libc6-dev
License: LGPL-2.1-or-later

Package: libc6-dev
Takes: libc.a(gram.o)
License: GPL-3.0-or-later WITH Bison-exception-2.2
Notice: gram-notice.txt

Package: libc6-dev
Takes: crt1.o
License: LicenseRef-Fixture

Package: libgcc-[0-9]*-dev
License: GPL-3.0-or-later WITH GCC-exception-3.1

Package: g++-[0-9]*
License: GPL-3.0-or-later

Package: glibc glibc-source
License: LGPL-2.1-or-later
 AND GPL-2.0-or-later
"""


def table(folder, text=TABLE):
    """A licence table of text in folder, with the texts that TABLE names."""
    make(os.path.join(folder, "licence-texts", "LicenseRef-Fixture.txt"),
         "The fixture's own terms.\n")
    make(os.path.join(folder, "licence-texts", "gram-notice.txt"),
         "/* The generator's notice. */\n")
    return make(os.path.join(folder, "licenses"), text)


GLIBC = {"package": "libc6-dev", "architecture": "amd64",
         "version": "2.36-1", "source": "glibc", "source_version": "2.36-1"}
# GCC's runtime library as the machine's compiler has it, whose copyright
# file the notices copy: libgcc-12-dev in Debian 12, libgcc-14-dev in 13.
LIBGCC = os.path.basename(max(glob.glob("/usr/share/doc/libgcc-[0-9]*-dev")))
GCC = {"package": LIBGCC, "architecture": "amd64",
       "version": "12.2.0-14", "source": "gcc-12", "source_version": "12.2.0-14"}
GXX = {"package": "g++-12", "architecture": "amd64", "version": "12.2.0-14",
       "source": "gcc-12", "source_version": "12.2.0-14"}
# Two programs: prog takes start files, members of libc.a, one of them
# made from the grammar, and only searches libm.a; other takes GCC's start
# file and a member.
INPUTS = {"prog": [("/x/crt1.o", "object", ()),
                   ("/x/crtbeginS.o", "object", ()),
                   ("/x/libc.a", "member", ("a.o", "b.o", "gram.o")),
                   ("/x/libm.a", "searched", ())],
          "other": [("/x/crtbeginS.o", "object", ()),
                    ("/x/libc.a", "member", ("a.o",))]}
HOLDERS = {"/x/crt1.o": "libc6-dev", "/x/libc.a": "libc6-dev",
           "/x/libm.a": "libc6-dev", "/x/crtbeginS.o": LIBGCC,
           "/x/g++": "g++-12"}
DESCRIBED = {"libc6-dev": GLIBC, LIBGCC: GCC, "g++-12": GXX}
LGPL, BISON = "LGPL-2.1-or-later", "GPL-3.0-or-later WITH Bison-exception-2.2"
RUNTIME = "GPL-3.0-or-later WITH GCC-exception-3.1"


def record_rows(folder, inputs=INPUTS, licences=TABLE):
    """The record of inputs, compiled by /x/g++, whose parts a table of
    licences in folder covers; and that table."""
    rows_table = licence_table.load(table(folder, licences))
    return record.make_record(inputs, "/x/g++", rows_table, HOLDERS,
                              DESCRIBED), rows_table


def row(program, use, path, members, described, licence):
    """A row of a record, of what dpkg described of its package."""
    return record.Row(program, use, path, members, *described.values(),
                      licence)


def objects_of_a_name(folder):
    """Three objects compiled in folder: 1/x.o, which defines one and
    both, 2/x.o, which defines two and both, and y/y.o, which defines y;
    and libx.a, which holds them in that order."""
    objects = []
    for place, source in (("1", "int one(void) { return 1; }\n"
                                "int both = 1;\n"),
                          ("2", "int two(void) { return 2; }\n"
                                "int both = 2;\n"),
                          ("y", "int y(void) { return 3; }\n")):
        os.makedirs(os.path.join(folder, place))
        objects.append(os.path.join(folder, place, "y.o" if place == "y"
                                    else "x.o"))
        subprocess.run(["gcc", "-x", "c", "-c", "-o", objects[-1], "-"],
                       input=source, text=True, check=True)
    archive = os.path.join(folder, "libx.a")
    # q appends, where r would put the second x.o in the first's place.
    subprocess.run(["ar", "qcs", archive, *objects], check=True)
    return archive, objects
