"""The release's licence table, packaging/licenses, as the account loads
it: its expressions by the release's check of them, the texts beside it,
what it gives the parts that a reviewer read the sources of, and the
statements of glibc's tree that its texts quote. A table that the
account refuses is the one line that says why, which stops the test
before its cases, each of which would read the table."""

import json
import os
import sys
import unittest

from fixtures import LGPL, SOURCE
from licensing import Failure, sbom
from licensing import table as licence_table
import sbom_check

PATH = os.path.join(SOURCE, "packaging", "licenses")


class PackagingLicenses(unittest.TestCase):
    # The table, as the account loads it, before the cases run.
    table = None

    def test_are_spdx_expressions_with_their_texts(self):
        lists = sbom_check.spdx_lists()
        with open(lists["licences"]) as ids, \
                open(lists["exceptions"]) as exceptions:
            check = sbom_check.Check(
                {"packages": [{"SPDXID": f"{PATH}:{row.line}",
                               "licenseConcluded": row.licence}
                              for row in self.table.rows],
                 "hasExtractedLicensingInfos": [
                     {"licenseId": i, "extractedText": t}
                     for i, t in self.table.texts.items()]},
                os.path.join(os.getcwd(), "none.json"), {}, json.load(ids),
                json.load(exceptions), sbom_check.Release("none", "0"), [])
        check.expressions()
        self.assertEqual(check.faults, [])
        # Every text there is one that a row or debian/copyright names.
        _, named = sbom.read_copyright(
            os.path.join(SOURCE, "debian", "copyright"))
        used = set(self.table.texts) | {
            os.path.basename(r.notice).removesuffix(".txt")
            for r in self.table.rows if r.notice}
        texts = os.path.join(SOURCE, "packaging", "licence-texts")
        self.assertEqual(
            sorted(n.removesuffix(".txt") for n in os.listdir(texts)),
            sorted(used - set(named)))

    def test_name_soft_fp_by_what_it_is(self):
        for member, soft_fp in [
                ("addtf3.o", True), ("letf2.o", True), ("negtf2.o", True),
                ("trunctfdf2.o", True), ("fixtfsi.o", True),
                ("floatsitf.o", True), ("extendsfdf2.o", True),
                ("_powitf2.o", False), ("sfp-exceptions.o", False),
                ("_muldi3.o", False), ("_arm_addsubdf3.o", False)]:
            # Debian's GCC, and mingw-w64's.
            for package in ("libgcc-12-dev", "gcc-mingw-w64-i686-win32"):
                with self.subTest(member=member, package=package):
                    self.assertEqual(LGPL in [
                        r.licence for r in self.table.rows_for(
                            package, "libgcc.a", member)], soft_fp)

    # Each case: a member of glibc's libc.a whose source holds BSD terms
    # of its own, and the notice of them that its row ships.
    BSD_PARTS = [
        ("filedoalloc.o", "glibc-libio-filedoalloc.c.txt"),
        ("wfiledoalloc.o", "glibc-libio-filedoalloc.c.txt"),
        ("dl-profile.o", "glibc-gmon-sys-gmon.h.txt"),
        ("check_fds.o", "glibc-sysdeps-unix-sysv-linux-paths.h.txt"),
    ]

    def test_ship_the_notice_of_glibc_s_bsd_parts(self):
        for member, notice in self.BSD_PARTS:
            with self.subTest(member):
                self.assertEqual(
                    [(r.licence, os.path.basename(r.notice))
                     for r in self.table.rows_for("libc6-dev", "libc.a",
                                                  member)
                     if r.notice], [("BSD-3-Clause", notice)])

    # Each case: a text of the table, a file of glibc's tree, and the
    # statement of it that the text quotes, with the file's name.
    PUBLIC_DOMAIN = [
        ("LicenseRef-glibc-public-domain", "misc/tsearch.c",
         "   Totally public domain.  */"),
        ("LicenseRef-glibc-public-domain", "scripts/install-sh",
         "# FSF changes to this file are in the public domain."),
        ("LicenseRef-glibc-public-domain", "scripts/mkinstalldirs",
         "# Public domain."),
        ("LicenseRef-tz-public-domain", "timezone/tzselect.ksh",
         "# Contributed by Paul Eggert.  This file is in the public domain."),
    ]

    def test_quote_glibc_s_public_domain_statements(self):
        for text, path, statement in self.PUBLIC_DOMAIN:
            with self.subTest(path):
                self.assertIn(f"\n{path}", "\n" + self.table.texts[text])
                self.assertIn(f"\n{statement}\n", self.table.texts[text])


if __name__ == "__main__":
    try:
        PackagingLicenses.table = licence_table.load(PATH)
    except Failure as failure:
        sys.exit(f"{failure}")
    unittest.main(verbosity=2)
