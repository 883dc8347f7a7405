"""The parts read by hand, licensing/read_by_hand.py, through the
account's command line as the release gives it, run in the test's own
process: link records of GCC's and mingw-w64's parts and of glibc's,
and a list of readings, each case one change to them, and its status,
standard output and standard error; and the release's list,
packaging/parts-read-by-hand, loaded as it loads it."""

import os
import unittest

from fixtures import GCC, GLIBC, LGPL, LIBGCC, RUNTIME, SOURCE, command, fresh
from fixtures import make
from fixtures import row
from licensing import Failure, read_by_hand, record

MINGW = {"package": "mingw-w64-i686-dev", "architecture": "all",
         "version": "10.0.0-3", "source": "mingw-w64",
         "source_version": "10.0.0-3"}
# What the programs take: GCC's start file and runtime members, two
# members of mingw-w64 of which the second shares its name with another,
# and glibc's parts, which the search of glibc's source reads instead.
RECORD = [
    ("prog", "object", "/x/crtbeginS.o", (), GCC, RUNTIME),
    ("prog", "member", "/x/libgcc.a", ("addtf3.o", "cas_4_1.o"), GCC,
     RUNTIME),
    ("prog", "member", "/w/libmingwex.a", ("gethex.o", "strtof.o#1"), MINGW,
     "ZPL-2.1"),
    ("prog", "searched", "/x/libgcc_eh.a", (), GCC, "-"),
    ("prog", "object", "/x/crt1.o", (), GLIBC, LGPL),
    ("prog", "member", "/x/libc.a", ("a.o",), GLIBC, LGPL),
]
# GCC's own package is the machine's compiler's, libgcc-12-dev in Debian 12
# and libgcc-14-dev in 13, as the fixtures' record names it.
LIST = f"""\
# Read by hand.
{LIBGCC} crtbeginS.o libgcc/crtstuff.c
libgcc-* libgcc.a(addtf3.o) libgcc/soft-fp/addtf3.c, glibc's
{LIBGCC} libgcc.a(re:cas_[0-9]+_[0-9]+\\.o) libgcc/config/aarch64/lse.S

mingw-w64-*-dev libmingwex.a(gethex.o) gdtoa/gethex.c
mingw-w64-*-dev libmingwex.a(strtof.o#1) gdtoa/strtof.c, the first of the name
"""
READ = ("licensing: the 5 parts of packages whose source the release does "
        "not carry that the programs take are each read by hand in "
        "@/parts-read-by-hand\n")


def check(folder, listed=LIST, rows=RECORD, others=()):
    """Runs the check on a record of prog's rows and, if there are
    others, a second of another program's: its status, standard output
    and standard error, with the fixture's folder as @."""
    records = [(os.path.join(folder, "link-record"), "prog", rows)]
    if others:
        records.append((os.path.join(folder, "other-record"), "other",
                        others))
    for path, program, taken in records:
        record.write_record(path, [row(program, *r[1:]) for r in taken])
    result = command("read-by-hand", "--list", make(os.path.join(
        folder, "parts-read-by-hand"), listed),
        *[path for path, _, _ in records])
    return (result.returncode, result.stdout.replace(folder, "@"),
            result.stderr.replace(folder, "@"))


class ReadByHand(unittest.TestCase):
    # Each case: what the fixture is given, and the status, standard
    # output and error of the check.
    CASES = [
        ("every part read", {}, (0, READ, "")),
        ("a start file that no line names",
         dict(listed=LIST.replace("crtbeginS.o", "crtendS.o")),
         (1, "", f"licensing: {LIBGCC}:amd64 crtbeginS.o, which prog "
          "carries, is read in no line of @/parts-read-by-hand: read its "
          "source, as the file's header says, and write its line\n"
          f"licensing: @/parts-read-by-hand:2: {LIBGCC} crtendS.o names "
          "no part that the programs take\n")),
        ("a member that no line names, which two programs carry",
         dict(listed=LIST.replace("gethex", "strtod"),
              others=[("", "member", "/w/libmingwex.a", ("gethex.o",),
                       MINGW, "ZPL-2.1")]),
         (1, "", "licensing: mingw-w64-i686-dev:all "
          "libmingwex.a(gethex.o), which other and prog carry, is read in "
          "no line of @/parts-read-by-hand: read its source, as the file's "
          "header says, and write its line\n"
          "licensing: @/parts-read-by-hand:6: mingw-w64-*-dev "
          "libmingwex.a(strtod.o) names no part that the programs take\n")),
        ("the second member of a name, which its first's line does not name",
         dict(rows=RECORD[:2] + [
             ("prog", "member", "/w/libmingwex.a", ("gethex.o", "strtof.o#1",
                                                    "strtof.o#2"), MINGW,
              "ZPL-2.1")]),
         (1, "", "licensing: mingw-w64-i686-dev:all "
          "libmingwex.a(strtof.o#2), which prog carries, is read in no line "
          "of @/parts-read-by-hand: read its source, as the file's header "
          "says, and write its line\n")),
        ("a member of another package's archive of that name",
         dict(rows=RECORD + [("prog", "member", "/y/libgcc.a", ("addtf3.o",),
                              dict(GCC, package="gcc-mingw-w64-i686-win32"),
                              RUNTIME)]),
         (1, "", "licensing: gcc-mingw-w64-i686-win32:amd64 "
          "libgcc.a(addtf3.o), which prog carries, is read in no line of "
          "@/parts-read-by-hand: read its source, as the file's header "
          "says, and write its line\n")),
        ("a line of no reading",
         dict(listed=LIST + f"{LIBGCC} crtendS.o\n"),
         (1, "", "licensing: @/parts-read-by-hand:8: no PACKAGE PART "
          f"READING: {LIBGCC} crtendS.o\n")),
        ("a line continued", dict(listed=LIST + "  and more\n"),
         (1, "", "licensing: @/parts-read-by-hand:8: no PACKAGE PART "
          "READING:   and more\n")),
        ("a member without its closing parenthesis",
         dict(listed=LIST + f"{LIBGCC} libgcc.a(x.o read\n"),
         (1, "", "licensing: @/parts-read-by-hand:8: libgcc.a(x.o is no "
          "part, an input or archive(member)\n")),
        ("a member's expression that does not compile",
         dict(listed=LIST + f"{LIBGCC} libgcc.a(re:[) read\n"),
         (1, "", "licensing: @/parts-read-by-hand:8: libgcc.a(re:[)'s "
          "expression fails: unterminated character set at position 0\n")),
    ]

    def test_holds_each_part_to_the_line_that_says_how_it_was_read(self):
        for case, given, expected in self.CASES:
            with self.subTest(case):
                self.assertEqual(check(fresh(
                    "by-hand-" + case.replace(" ", "-")), **given), expected)

    def test_load_the_release_s_list(self):
        # Only the release holds the parts to it, once every package is
        # built; the list is read here as it reads it, so that a line
        # that it would refuse stops the tests instead.
        try:
            read_by_hand.load(os.path.join(SOURCE, "packaging",
                                           "parts-read-by-hand"))
        except Failure as failure:
            self.fail(f"{failure}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
