"""The link record, licensing/record.py: a row for each input of each
link and for each part of an archive under one licence, on the links
of fixtures.py, whose record is written out by hand below; what no
record can hold; and the record read back as it was written."""

import os
import unittest

from fixtures import (BISON, DESCRIBED, GCC, GLIBC, GXX, HOLDERS,
                      LGPL, RUNTIME, TABLE, fresh, make, record_rows, row,
                      table)
from licensing import Failure, record
from licensing import table as licence_table

# The record of those links, as it must be: a row for each input, and for
# each part of an archive under one licence.
RECORD = [
    ("prog", "object", "/x/crt1.o", (), GLIBC, f"{LGPL} AND LicenseRef-Fixture"),
    ("prog", "object", "/x/crtbeginS.o", (), GCC, RUNTIME),
    ("prog", "member", "/x/libc.a", ("a.o", "b.o"), GLIBC, LGPL),
    ("prog", "member", "/x/libc.a", ("gram.o",), GLIBC, f"{LGPL} AND {BISON}"),
    ("prog", "searched", "/x/libm.a", (), GLIBC, "-"),
    ("other", "object", "/x/crtbeginS.o", (), GCC, RUNTIME),
    ("other", "member", "/x/libc.a", ("a.o",), GLIBC, LGPL),
    ("-", "compiler", "/x/g++", (), GXX, "GPL-3.0-or-later"),
]


class Record(unittest.TestCase):
    def test_gives_each_part_the_licences_of_the_rows_that_cover_it(self):
        rows, _ = record_rows(fresh("record"))
        self.assertEqual(rows, [row(*found) for found in RECORD])

    def test_covers_a_member_named_by_its_place_as_one_of_its_name(self):
        # gram.o#2, the second member named gram.o, is gram.o to the table.
        rows, _ = record_rows(fresh("record-by-place"), {"prog": [
            ("/x/libc.a", "member", ("a.o#1", "gram.o#2"))]})
        self.assertEqual(rows, [
            row("prog", "member", "/x/libc.a", ("a.o#1",), GLIBC, LGPL),
            row("prog", "member", "/x/libc.a", ("gram.o#2",), GLIBC,
                f"{LGPL} AND {BISON}"),
            row("-", "compiler", "/x/g++", (), GXX, "GPL-3.0-or-later")])

    def test_stops_on_a_part_that_no_row_covers(self):
        inputs = {"prog": [("/x/libz.a", "member", ("z.o",))]}
        holders = dict(HOLDERS, **{"/x/libz.a": "zlib1g-dev"})
        with self.assertRaisesRegex(Failure, r"names no licence for "
                                    r"/x/libz\.a\(z\.o\), of zlib1g-dev, "
                                    r"whose code prog carries"):
            record.make_record(
                inputs, "/x/g++", licence_table.load(table(fresh(
                    "uncovered"))), holders, dict(DESCRIBED, **{
                        "zlib1g-dev": dict(GLIBC, package="zlib1g-dev",
                                           source="zlib")}))

    def test_writes_the_names_of_the_columns_then_a_line_a_row(self):
        # A cell for no members is "-", as the licence of no code is, so
        # that no cell is empty and every line has a word in each column.
        path = os.path.join(fresh("written"), "record")
        record.write_record(path, [row(*RECORD[2]), row(*RECORD[4])])
        with open(path, "rb") as f:
            self.assertEqual(f.read(), (
                b"# program\tuse\tinput\tmembers\tpackage\tarchitecture\t"
                b"version\tsource\tsource_version\tlicence\n"
                b"prog\tmember\t/x/libc.a\ta.o b.o\tlibc6-dev\tamd64\t2.36-1\t"
                b"glibc\t2.36-1\tLGPL-2.1-or-later\n"
                b"prog\tsearched\t/x/libm.a\t-\tlibc6-dev\tamd64\t2.36-1\t"
                b"glibc\t2.36-1\t-\n"))

    def test_reads_back_what_it_wrote(self):
        folder = fresh("read-back")
        rows, _ = record_rows(folder)
        record.write_record(os.path.join(folder, "record"), rows)
        self.assertEqual(record.read_record(os.path.join(folder, "record")),
                         rows)

    def test_gives_members_under_other_rows_rows_of_their_own(self):
        folder = fresh("record-two-rows")
        inputs = {"prog": [("/x/libc.a", "member", ("gram.o", "lex.o"))]}
        rows, _ = record_rows(folder, inputs, TABLE + "\nPackage: libc6-dev\n"
                              "Takes: libc.a(lex.o)\nLicense: MIT\n")
        self.assertEqual([(r.members, r.licence) for r in rows[:-1]],
                         [(("gram.o",), f"{LGPL} AND {BISON}"),
                          (("lex.o",), f"{LGPL} AND MIT")])

    # Each case: an input that no record can hold, and what it says.
    UNHELD = [
        ("a member with a blank", ("/x/libc.a", "member", ("a (2).o",)),
         "no record can hold 'libc.a(a (2).o)'"),
        ("a tab in a path", ("/x/a\tb/crt1.o", "object", ()),
         "no record can hold 'crt1.o'"),
    ]

    def test_stops_on_what_no_record_can_hold(self):
        for case, found, message in self.UNHELD:
            with self.subTest(case):
                with self.assertRaises(Failure) as raised:
                    record.make_record(
                        {"prog": [found]}, "/x/g++",
                        licence_table.load(table(fresh("unheld"))),
                        dict(HOLDERS, **{found[0]: "libc6-dev"}), DESCRIBED)
                self.assertEqual(str(raised.exception), message)

    # Each case: a line that no record holds, and why.
    NO_ROWS = [
        ("a use that is none of the record's",
         "prog\tmembr\t/x/libc.a\ta.o\tlibc6-dev\tamd64\t2.36-1\tglibc\t"
         "2.36-1\tLGPL-2.1-or-later"),
        ("a cell too few",
         "prog\tmember\t/x/libc.a\ta.o\tlibc6-dev\tamd64\t2.36-1\tglibc\t"
         "2.36-1"),
        ("a cell too many",
         "prog\tmember\t/x/libc.a\ta.o\tlibc6-dev\tamd64\t2.36-1\tglibc\t"
         "2.36-1\tLGPL-2.1-or-later\t-"),
    ]

    # Each case: a first line that does not name the record's columns.
    HEADERS = [
        ("a column left out", "# " + "\t".join(record.COLUMNS[:-1])),
        ("two columns swapped", "# program\tinput\tuse\tmembers\tpackage\t"
         "architecture\tversion\tsource\tsource_version\tlicence"),
        ("a row where the columns belong",
         "prog\tsearched\t/x/libm.a\t-\tlibc6-dev\tamd64\t2.36-1\tglibc\t"
         "2.36-1\t-"),
    ]

    def test_reads_no_record_of_other_columns(self):
        folder = fresh("other-columns")
        for case, header in self.HEADERS:
            with self.subTest(case):
                path = make(os.path.join(folder, "record"), f"{header}\n")
                with self.assertRaises(Failure) as raised:
                    record.read_record(path)
                self.assertEqual(
                    str(raised.exception), f"{path}:1: not the columns of a "
                    "record, program use input members package architecture "
                    f"version source source_version licence: {header}")

    def test_reads_no_row_that_no_record_holds(self):
        folder = fresh("no-record")
        for case, line in self.NO_ROWS:
            with self.subTest(case):
                path = make(os.path.join(folder, "record"),
                            f"# {chr(9).join(record.COLUMNS)}\n{line}\n")
                with self.assertRaises(Failure) as raised:
                    record.read_record(path)
                self.assertEqual(str(raised.exception),
                                 f"{path}: no row of a record: {line}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
