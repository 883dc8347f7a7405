"""The licence table, licensing/table.py, on tables of its own: what it
refuses, at the line of the field at fault, how it reads each row, and
which rows cover a part of a package."""

import os
import unittest

from fixtures import BISON, LGPL, RUNTIME, TABLE, fresh, table
from licensing import Failure
from licensing import table as licence_table


class Table(unittest.TestCase):
    # Each case: a table that the account must refuse, and what it says,
    # where @ stands for the table's path.
    FAULTS = [
        ("a line that is no field", "Package: a\nLicense MIT\n",
         "@:2: no field, comment or continuation: License MIT"),
        ("a row without its licence", "Package: a\n",
         "@:1: a: the row has no License"),
        ("a row without its licence, its packages second",
         "Takes: *\nPackage: a\n", "@:2: a: the row has no License"),
        ("a row without its packages", "# a\nTakes: *\nLicense: MIT\n",
         "@:2: the row names no Package"),
        ("a field it does not know", "Package: a\nLicense: MIT\n"
         "Notices: gram-notice.txt\n", "@:3: a: Notices is no field of the "
         "table: Package, Takes, License, Notice"),
        ("a field of comments", "Package: a\nLicense: MIT\nComment: why\n",
         "@:3: a: Comment is no field of the table: Package, Takes, License, "
         "Notice"),
        ("a field in another case", "Package: a\nlicense: MIT\n",
         "@:2: a: license is no field of the table: Package, Takes, "
         "License, Notice"),
        ("a licence of its own without its text",
         "Package: a b\nLicense: MIT AND LicenseRef-Missing\n",
         "@:2: a b: LicenseRef-Missing has no text, "
         "licence-texts/LicenseRef-Missing.txt"),
        ("a notice that is missing",
         "Package: a\nLicense: MIT\nNotice: gone.txt\n",
         "@:3: a: its notice, licence-texts/gone.txt, is missing"),
        ("a notice of no name", "Package: a\nLicense: MIT\nNotice:\n",
         "@:3: a: its notice, licence-texts/, is missing"),
        ("no row at all", "# nothing\n", "@ has no row"),
        ("a continuation after a line of blanks",
         "Package: a\nLicense: MIT\nTakes: libc.a(x.o)\n\t\n libc.a(y.o)\n",
         "@:5: a continuation of no field:  libc.a(y.o)"),
        ("a continuation after a blank line",
         "Package: a\nLicense: MIT\nTakes: libc.a(x.o)\n\n libc.a(y.o)\n",
         "@:5: a continuation of no field:  libc.a(y.o)"),
        ("a continuation that begins the table", "\tlibc.a(y.o)\n"
         "Package: a\nLicense: MIT\n",
         "@:1: a continuation of no field: \tlibc.a(y.o)"),
        ("a Package of no package", "Package:\nLicense: MIT\n",
         "@:1: the row's Package names no package"),
        ("a Takes of no part", "Package: a\nTakes:\nLicense: MIT\n",
         "@:2: a: its Takes names no part; \"*\" is all of the package"),
        ("a field twice in a row", "Package: a\nPackage: b\nLicense: MIT\n",
         "@:2: Package twice in a row"),
        ("a field twice in a row, in two cases",
         "Package: a\npackage: b\nLicense: MIT\n",
         "@:2: package twice in a row"),
        ("a member without its closing parenthesis",
         "Package: a\nTakes: libc.a(x.o\nLicense: MIT\n",
         "@:2: a: libc.a(x.o's member does not end with \")\""),
        ("a member without its closing parenthesis, the row's second",
         "Package: a\nTakes: libc.a(x.o) libc.a(y.o\nLicense: MIT\n",
         "@:2: a: libc.a(y.o's member does not end with \")\""),
        ("a member of a parenthesis that it does not open",
         "Package: a\nTakes: libc.a(x.o))\nLicense: MIT\n",
         "@:2: a: libc.a(x.o))'s member does not balance its parentheses"),
        ("a member that closes a parenthesis before it opens one",
         "Package: a\nTakes: libc.a(x.o)(y.o)\nLicense: MIT\n",
         "@:2: a: libc.a(x.o)(y.o)'s member does not balance its "
         "parentheses"),
        ("a member's expression that does not compile",
         "Package: a\nTakes: libc.a(re:[)\nLicense: MIT\n",
         "@:2: a: libc.a(re:[)'s expression fails: unterminated character "
         "set at position 0"),
        ("a long member's expression of parentheses that does not compile",
         "Package: a\nTakes: libgcc.a(re:(add|sub|mul|div|neg)[sdtx]f3\\.o|"
         "(cmp|unord)[sdt]f2\\.o|(fix|float)[a-z]*[)\nLicense: MIT\n",
         "@:2: a: libgcc.a(re:(add|sub|mul|div|neg)[sdtx]f3\\.o|(cmp|unord)"
         "[sdt]f2\\.o|(fix|float)[a-z]*[)'s expression fails: unterminated "
         "character set at position 72"),
        ("a member's expression that does not compile, on a continued line",
         "Package: a\nTakes: libc.a(x.o)\n libc.a(re:[)\nLicense: MIT\n",
         "@:2: a: libc.a(re:[)'s expression fails: unterminated character "
         "set at position 0"),
        ("a licence that SPDX does not list, lines counted from 1",
         "# The first row.\nPackage: a\nLicense: MIT\n\n# The second.\n"
         "Package: libgcc-[0-9]*-dev*\nTakes: *\nLicense: MIT AND\n"
         " BSD-3-Clausee\n", "@:8: libgcc-[0-9]*-dev*: BSD-3-Clausee is no "
         "SPDX licence"),
        ("a licence of its own of a character that SPDX's ids have not",
         "Package: a\nLicense: LicenseRef-a_b\n",
         "@:2: a: LicenseRef-a_b is no SPDX licence"),
        ("a version of a licence that there is not",
         "Package: libc6-dev\nLicense: LGPL-9.9\n",
         "@:2: libc6-dev: LGPL-9.9 is no SPDX licence"),
        ("a licence in another case", "Package: a\nLicense: mit\n",
         "@:2: a: mit is MIT in SPDX's form"),
        ("an operator in another case", "Package: a\nLicense: MIT and ISC\n",
         "@:2: a: MIT and ISC is MIT AND ISC in SPDX's form"),
        # The rest of these is license_expression's, whose words are its
        # versions' own.
        ("two licences without an operator", "Package: a\nLicense: MIT ISC\n",
         "@:2: a: MIT ISC is no SPDX expression: "),
        ("an operator without its licence", "Package: a\nLicense: MIT AND\n",
         "@:2: a: MIT AND is no SPDX expression: "),
        ("an exception as a licence",
         "Package: a\nLicense: Bison-exception-2.2\n",
         "@:2: a: Bison-exception-2.2 is no SPDX expression: "),
        ("a licence as an exception",
         "Package: a\nLicense: GPL-3.0-or-later WITH MIT\n",
         "@:2: a: GPL-3.0-or-later WITH MIT is no SPDX expression: "),
    ]

    def test_refuses_what_it_cannot_read(self):
        for case, text, message in self.FAULTS:
            with self.subTest(case):
                path = table(fresh("table-" + case.replace(" ", "-")), text)
                with self.assertRaises(Failure) as raised:
                    licence_table.load(path)
                message = message.replace("@", path)
                found = str(raised.exception)
                if message.endswith(": "):
                    self.assertTrue(found.startswith(message), found)
                    self.assertGreater(len(found), len(message))
                else:
                    self.assertEqual(found, message)

    def test_reads_each_row_with_its_line(self):
        path = table(fresh("table-read"))
        self.assertEqual(
            [(r.line, r.packages, r.takes, r.licence,
              r.notice and os.path.basename(r.notice))
             for r in licence_table.load(path).rows],
            [(2, ("libc6-dev",), ("*",), LGPL, None),
             (5, ("libc6-dev",), ("libc.a(gram.o)",), BISON,
              "gram-notice.txt"),
             (10, ("libc6-dev",), ("crt1.o",), "LicenseRef-Fixture", None),
             (14, ("libgcc-[0-9]*-dev",), ("*",), RUNTIME, None),
             (17, ("g++-[0-9]*",), ("*",), "GPL-3.0-or-later", None),
             (20, ("glibc", "glibc-source"), ("*",),
              f"{LGPL} AND GPL-2.0-or-later", None)])

    # Each case: a part of a package, and the licences of the fixture's
    # rows that cover it.
    COVERS = [
        ("a member that a row names", "libc6-dev", "libc.a", "gram.o",
         [LGPL, BISON]),
        ("that member of another archive", "libc6-dev", "libm.a", "gram.o",
         [LGPL]),
        ("another member", "libc6-dev", "libc.a", "a.o", [LGPL]),
        ("a file that a row names", "libc6-dev", "crt1.o", None,
         [LGPL, "LicenseRef-Fixture"]),
        ("a member named as that file", "libc6-dev", "libc.a", "crt1.o",
         [LGPL]),
        ("a file named as that member", "libc6-dev", "gram.o", None, [LGPL]),
        ("a package that a pattern names", "libgcc-12-dev", "libgcc.a",
         "x.o", [RUNTIME]),
        ("a package that only begins as one named", "libc6-dev-i386",
         "libc.a", "gram.o", []),
        ("a member of an archive that a file's row names", "libc6-dev",
         "crt1.o", "x.o", [LGPL]),
        ("a member that an expression names", "libgcc-12-dev", "libgcc.a",
         "subdf3.o", [RUNTIME, LGPL]),
        ("a member that only begins as the expression", "libgcc-12-dev",
         "libgcc.a", "subdf3.os", [RUNTIME]),
        ("the tenth member of a name that a row names", "libc6-dev",
         "libc.a", "gram.o#10", [LGPL, BISON]),
        ("a member of an archive that a wildcard row names", "libc6-dev",
         "libmvec.a", "x.o", [LGPL, "MIT"]),
        ("that archive, as a file", "libc6-dev", "libmvec.a", None, [LGPL]),
        ("a member that a row names on a continued line", "libgcc-12-dev",
         "libgcc_eh.a", "unwind-sjlj.o", [RUNTIME, "ISC"]),
    ]

    def test_covers_a_part_by_its_package_file_and_member(self):
        rows = licence_table.load(table(fresh("table-covers"), TABLE + """
Package: libgcc-[0-9]*-dev
Takes: libgcc.a(re:(add|sub)[sd]f3\\.o)
License: LGPL-2.1-or-later

Package: libc6-dev
Takes: libmvec.a(*)
License: MIT

Package: libgcc-[0-9]*-dev
Takes: libgcc_eh.a(unwind-dw2.o)
 libgcc_eh.a(unwind-sjlj.o)
License: ISC
"""))
        for case, package, name, member, licences in self.COVERS:
            with self.subTest(case):
                self.assertEqual([r.licence for r in rows.rows_for(
                    package, name, member)], licences)

    def test_gives_a_package_the_licence_of_every_row_that_covers_it(self):
        path = table(fresh("table-licence"),
                     TABLE + "\nPackage: glibc\nLicense: MIT\n")
        rows = licence_table.load(path)
        for package, licence in [
                ("glibc", f"{LGPL} AND GPL-2.0-or-later AND MIT"),
                ("glibc-source", f"{LGPL} AND GPL-2.0-or-later")]:
            with self.subTest(package):
                self.assertEqual(rows.licence(package), licence)
        with self.assertRaises(Failure) as raised:
            rows.licence("zlib")
        self.assertEqual(str(raised.exception),
                         f"{path} names no licence for zlib")


if __name__ == "__main__":
    unittest.main(verbosity=2)
