"""The search of glibc's source for the notices owed,
licensing/glibc_search.py, through the account's command line as the
release gives it, run in the test's own process: on a tree of glibc in
small, with link records of its parts, a licence table and the
readings, each case one change to them, and its status, standard output
and standard error; and the release's readings,
packaging/notices-not-owed, loaded as it loads them."""

import os
import unittest

from fixtures import GCC, GLIBC, LGPL, SOURCE, command, fresh, make, row
from licensing import Failure, glibc_search, record

# A tree of glibc in small: its build's folders and the rules that name
# a part's sources, a Makefile's link, sysdeps' Implies and a
# syscalls.list; a start file linked from two parts, a member that reads
# 4.4BSD's paths.h, the x86 one, through include/, a system call made
# from Linux's template, and a member whose source is in the public
# domain. What the tree holds beside glibc's own files, and another
# processor's and the generic paths.h, are not read for amd64.
GNU_HEADER = """\
/* Copyright (C) 1991-2022 Free Software Foundation, Inc.
   This file is part of the GNU C Library.

   The GNU C Library is free software; you can redistribute it and/or
   modify it under the terms of the GNU Lesser General Public
   License as published by the Free Software Foundation; either
   version 2.1 of the License, or (at your option) any later version.  */
"""
BSD_HEADER = """\
/*
 * Copyright (c) 1989, 1993
 *\tThe Regents of the University of California.  All rights reserved.
 *
 * Redistribution and use in source and binary forms, with or without
 * modification, are permitted provided that the conditions are met.
 */
"""
GPL_HEADER = GNU_HEADER.replace("Lesser General", "General").replace(
    "version 2.1", "version 2")
LIBRARY_HEADER = GNU_HEADER.replace("Lesser", "Library").replace(
    "version 2.1", "version 2")
TREE = {
    "Makeconfig": "all-subdirs = csu \\\n\tmisc\n"
                  "start-installed-name = crt1.o\n",
    "csu/Makefile": "routines := check_fds\n"
                    "$(objpfx)$(start-installed-name): $(objpfx)start.o \\\n"
                    "\t$(objpfx)init.o\n",
    "misc/Makefile": "routines := tsearch\n",
    "include/libc-symbols.h": GNU_HEADER,
    "include/paths.h": GNU_HEADER + "#include_next <paths.h>\n",
    "csu/check_fds.c": GNU_HEADER + "#include <paths.h>\n",
    "csu/init.c": GNU_HEADER + '#include "init.h"\n',
    "csu/init.h": GNU_HEADER,
    "misc/tsearch.c": GNU_HEADER + "/* Totally public domain.  */\n",
    "sysdeps/x86_64/Implies": "# The processor's family.\nx86\n",
    "sysdeps/x86_64/start.S": GNU_HEADER,
    "sysdeps/x86/paths.h": BSD_HEADER,
    "sysdeps/unix/sysv/linux/x86_64/sysdep.h": GNU_HEADER,
    "sysdeps/unix/sysv/linux/syscalls.list":
        "# File name\tCaller\tSyscall name\tArgs\tStrong name\n"
        "sysinfo\t-\tsysinfo\ti:p\t__sysinfo\tsysinfo\n",
    "sysdeps/unix/syscall-template.S": GNU_HEADER + "#include <sysdep.h>\n",
    "sysdeps/aarch64/paths.h": BSD_HEADER.replace("1989", "2001"),
    "sysdeps/generic/paths.h": BSD_HEADER.replace("1989", "1970"),
    ".pc/misc/tsearch.c": "/* Placed in the public domain.  */\n",
    "debian/patches/paths.diff": "+ * Public domain.\n",
}
TABLE = """\
Package: libc6-dev
License: LGPL-2.1-or-later

Package: libc6-dev
Takes: libc.a(check_fds.o)
License: BSD-3-Clause
Notice: paths-notice.txt

Package: glibc glibc-source
License: LGPL-2.1-or-later AND LicenseRef-Fixture-public-domain
"""
# The table without check_fds.o's row.
NO_PATHS_ROW = TABLE.split("\n\n", 1)[0] + "\n\n" + TABLE.split("\n\n")[2]
PUBLIC_DOMAIN = "misc/tsearch.c, line 8:\n\n/* Totally public domain.  */\n"
READINGS = "# Notices owed nothing.\n"
PARTS = [("object", "/x/crt1.o", ()),
         ("member", "/x/libc.a", ("check_fds.o", "sysinfo.o", "tsearch.o"))]


def search(folder, tree=TREE, licences=TABLE, readings=READINGS,
           public_domain=PUBLIC_DOMAIN, parts=PARTS, others=(),
           architecture="amd64", gcc=()):
    """Runs the search on the fixture, with the link record of prog's parts
    and of the parts gcc of GCC's, and, if there are others, a second of
    another program's: its status, standard output and standard error,
    with the fixture's folder as @."""
    for path, text in tree.items():
        make(os.path.join(folder, "glibc", path), text)
    # As glibc-source's tarball holds one, a link to a path that it lacks.
    os.symlink("glibc-2.36/filelist", os.path.join(folder, "glibc", "csu",
                                                   "filelist#C"))
    make(os.path.join(folder, "licence-texts", "paths-notice.txt"),
         BSD_HEADER)
    make(os.path.join(folder, "licence-texts",
                      "LicenseRef-Fixture-public-domain.txt"), public_domain)
    records = [(os.path.join(folder, "link-record"), "prog", parts)]
    if others:
        records.append((os.path.join(folder, "other-record"), "other",
                        others))
    for link_record, program, taken in records:
        record.write_record(link_record, [
            row(program, use, path, members,
                dict(GLIBC, architecture=architecture), LGPL)
            for use, path, members in taken] + [
            row(program, use, path, members, GCC, "GPL-3.0-or-later WITH "
                "GCC-exception-3.1")
            for use, path, members in gcc if program == "prog"])
    result = command(
        "glibc-search",
        "--licences", make(os.path.join(folder, "licenses"), licences),
        "--readings", make(os.path.join(folder, "readings"), readings),
        "--tree", os.path.join(folder, "glibc"),
        *[link_record for link_record, _, _ in records])
    return (result.returncode, result.stdout.replace(folder, "@"),
            result.stderr.replace(folder, "@"))


FOUND = ("licensing: sysdeps/x86/paths.h:1: \"Copyright (c) 1989, 1993 The "
         "Regents of the University of Ca...\", a notice that no row that "
         "covers it gives, in libc6-dev:amd64 libc.a(check_fds.o), as "
         "csu/check_fds.c > include/paths.h > sysdeps/x86/paths.h\n")
UNUSED = ("licensing: @/readings:3: the row for sysdeps/x86/paths.h covers "
          "no part that the programs take and that reads its notice\n")
UNQUOTED = ("licensing: misc/tsearch.c:8: \"Totally public domain.\", a "
            "statement that the file is in the public domain that no text of "
            "@/licenses quotes under a heading that names the file, as the "
            "file holds it\n")
READ = """\
# paths.h: what check_fds.c takes of it.
File: sysdeps/x86/paths.h
Package: libc6-dev
Takes: libc.a(check_fds.o)
"""


class GlibcSearch(unittest.TestCase):
    ALL_SHIPPED = ("licensing: the 4 parts of glibc that the programs take "
                   "read 11 files of its tree, whose notices each row ships "
                   "or a reading owes nothing, and the table's texts quote "
                   "each statement of the tree that a file is in the public "
                   "domain (1)\n")
    # Each case: what the fixture is given, and the status, standard
    # output and error of the search.
    CASES = [
        ("every notice shipped and statement quoted", {},
         (0, ALL_SHIPPED, "")),
        ("a notice of the processor's sysdeps that no row gives",
         dict(licences=NO_PATHS_ROW), (1, "", FOUND)),
        ("that notice, read through an indented # include_next", dict(
            licences=NO_PATHS_ROW, tree=dict(TREE, **{
                "include/paths.h": GNU_HEADER + "#ifndef _ISOMAC\n"
                                   "# include_next <paths.h>\n#endif\n"})),
         (1, "", FOUND)),
        ("that notice, read through a macro that a header defines by another",
         dict(licences=NO_PATHS_ROW, tree=dict(TREE, **{
             "csu/check_fds.c": GNU_HEADER + '#include "fds.h"\n'
                                "#include PATHS_HEADER\n",
             "csu/fds.h": "#define PATHS_HEADER DEFAULT_PATHS\n"
                          "#define DEFAULT_PATHS <paths.h> /* Linux's. */\n"})),
         (1, "", FOUND)),
        ("that notice, summed up from its claim after its first words", dict(
            licences=NO_PATHS_ROW, tree=dict(TREE, **{
                "sysdeps/x86/paths.h": BSD_HEADER.replace(
                    "/*\n", "/* From 4.4BSD.\n", 1)})),
         (1, "", FOUND)),
        ("that notice and Linux's, both read where configure chooses", dict(
            licences=NO_PATHS_ROW, tree=dict(TREE, **{
                "sysdeps/unix/sysv/linux/paths.h": BSD_HEADER.replace(
                    "1989", "1990")})),
         (1, "", "licensing: sysdeps/unix/sysv/linux/paths.h:1: \"Copyright "
          "(c) 1990, 1993 The Regents of the University of Ca...\", a notice "
          "that no row that covers it gives, in libc6-dev:amd64 "
          "libc.a(check_fds.o), as csu/check_fds.c > include/paths.h > "
          "sysdeps/unix/sysv/linux/paths.h\n" + FOUND)),
        ("a part of GCC's, whose source the tree does not hold",
         dict(gcc=[("member", "/x/libgcc.a", ("_divdi3.o",))]),
         (0, ALL_SHIPPED, "")),
        ("that notice, read and owed nothing",
         dict(licences=NO_PATHS_ROW, readings=READINGS + READ),
         (0, ALL_SHIPPED, "")),
        ("a reading that no part needs", dict(readings=READINGS + READ),
         (1, "", UNUSED)),
        ("a reading of another part", dict(readings=READINGS + READ.replace(
            "check_fds.o", "tsearch.o"), licences=TABLE.replace(
            "Takes: libc.a(check_fds.o)", "Takes: libc.a(other.o)")),
         (1, "", FOUND + UNUSED)),
        ("another processor's paths.h, for arm64", dict(
            architecture="arm64", tree=dict(TREE, **{
                "sysdeps/aarch64/start.S": GNU_HEADER,
                "sysdeps/unix/sysv/linux/aarch64/sysdep.h": GNU_HEADER})),
         (1, "", "licensing: sysdeps/aarch64/paths.h:1: \"Copyright (c) "
          "2001, 1993 The Regents of the University of Ca...\", a notice "
          "that no row that covers it gives, in libc6-dev:arm64 "
          "libc.a(check_fds.o), as csu/check_fds.c > include/paths.h > "
          "sysdeps/aarch64/paths.h\n")),
        ("a BSD notice in a comment of its own after the GNU header", dict(
            tree=dict(TREE, **{"csu/init.c": GNU_HEADER + '#include "init.h"\n'
                               + BSD_HEADER})),
         (1, "", "licensing: csu/init.c:9: \"Copyright (c) 1989, 1993 The "
          "Regents of the University of Ca...\", a notice that no row that "
          "covers it gives, in libc6-dev:amd64 crt1.o, as csu/init.c\n")),
        ("a paths.h of the folder that an Implies-after names", dict(
            tree=dict(TREE, **{
                "sysdeps/x86_64/64/Implies-after": "wordsize-64\n",
                "sysdeps/wordsize-64/paths.h": BSD_HEADER.replace(
                    "1989", "1990")})),
         (1, "", "licensing: sysdeps/wordsize-64/paths.h:1: \"Copyright (c) "
          "1990, 1993 The Regents of the University of Ca...\", a notice "
          "that no row that covers it gives, in libc6-dev:amd64 "
          "libc.a(check_fds.o), as csu/check_fds.c > include/paths.h > "
          "sysdeps/wordsize-64/paths.h\n")),
        ("a header found only in the folder that builds the part", dict(
            tree=dict(TREE, **{
                "csu/check_fds.c": GNU_HEADER + "#include <paths.h>\n"
                                   "#include <fds-local.h>\n",
                "csu/fds-local.h": GPL_HEADER})),
         (1, "", "licensing: csu/fds-local.h:1: under GPL-2.0-or-later, a "
          "licence that no row that covers it gives, in libc6-dev:amd64 "
          "libc.a(check_fds.o), as csu/check_fds.c > csu/fds-local.h\n")),
        ("a GNU licence that no row names, in a start file's header",
         dict(tree=dict(TREE, **{"csu/init.h": GPL_HEADER})),
         (1, "", "licensing: csu/init.h:1: under GPL-2.0-or-later, a "
          "licence that no row that covers it gives, in libc6-dev:amd64 "
          "crt1.o, as csu/init.c > csu/init.h\n")),
        ("the GNU Library General Public License, which no row names",
         dict(tree=dict(TREE, **{"csu/init.h": LIBRARY_HEADER})),
         (1, "", "licensing: csu/init.h:1: under LGPL-2.0-or-later, a "
          "licence that no row that covers it gives, in libc6-dev:amd64 "
          "crt1.o, as csu/init.c > csu/init.h\n")),
        ("a GNU licence that a row names among its terms", dict(
            licences=TABLE.replace(
                "License: LGPL-2.1-or-later\n",
                "License: LGPL-2.1-or-later AND GPL-2.0-or-later\n", 1),
            tree=dict(TREE, **{"csu/init.h": GPL_HEADER})),
         (0, ALL_SHIPPED, "")),
        ("a start file's source in the generic sysdeps, taken before csu's",
         dict(tree=dict(TREE, **{"sysdeps/generic/init.c": GPL_HEADER})),
         (1, "", "licensing: sysdeps/generic/init.c:1: under "
          "GPL-2.0-or-later, a licence that no row that covers it gives, in "
          "libc6-dev:amd64 crt1.o, as sysdeps/generic/init.c\n")),
        ("a notice of libc-symbols.h, read with each part's first source",
         dict(tree=dict(TREE, **{"include/libc-symbols.h": GPL_HEADER})),
         (1, "", "licensing: include/libc-symbols.h:1: under "
          "GPL-2.0-or-later, a licence that no row that covers it gives, in "
          "libc6-dev:amd64 crt1.o, libc6-dev:amd64 libc.a(check_fds.o), "
          "libc6-dev:amd64 libc.a(sysinfo.o), libc6-dev:amd64 "
          "libc.a(tsearch.o), as sysdeps/x86_64/start.S > "
          "include/libc-symbols.h\n")),
        ("that notice, in five parts, each named", dict(
            tree=dict(TREE, **{"include/libc-symbols.h": GPL_HEADER,
                               "sysdeps/x86_64/crti.S": GNU_HEADER}),
            parts=PARTS + [("object", "/x/crti.o", ())]),
         (1, "", "licensing: include/libc-symbols.h:1: under "
          "GPL-2.0-or-later, a licence that no row that covers it gives, in "
          "libc6-dev:amd64 crt1.o, libc6-dev:amd64 crti.o, libc6-dev:amd64 "
          "libc.a(check_fds.o), libc6-dev:amd64 libc.a(sysinfo.o), "
          "libc6-dev:amd64 libc.a(tsearch.o), as sysdeps/x86_64/start.S > "
          "include/libc-symbols.h\n")),
        ("a start file that a rule links from shared objects", dict(
            tree=dict(TREE, **{"csu/Makefile": TREE["csu/Makefile"] +
                               "$(objpfx)S$(start-installed-name): "
                               "$(objpfx)start.os \\\n\t$(objpfx)init.os\n"}),
            parts=PARTS + [("object", "/x/Scrt1.o", ())]),
         (0, ALL_SHIPPED.replace("the 4 parts", "the 5 parts"), "")),
        ("a library that is only searched, whose parts no program carries",
         dict(parts=PARTS + [("searched", "/x/libm.a", ())]),
         (0, ALL_SHIPPED, "")),
        ("a notice read by a part of a second record's program", dict(
            licences=NO_PATHS_ROW, parts=PARTS[:1],
            others=[("member", "/x/libc.a", ("check_fds.o",))]),
         (1, "", FOUND)),
        ("a statement that no text quotes", dict(tree=dict(TREE, **{
            "misc/other.c": "/* Placed in the public domain.  */\n"})),
         (1, "", "licensing: misc/other.c:1: \"Placed in the public "
          "domain.\", a statement that the file is in the public domain "
          "that no text of @/licenses quotes under a heading that names the "
          "file, as the file holds it\n")),
        ("a file dedicated to the public domain, which no text quotes",
         dict(tree=dict(TREE, **{
             "misc/other.c": "/* Dedicated to the public domain.  */\n"})),
         (1, "", "licensing: misc/other.c:1: \"Dedicated to the public "
          "domain.\", a statement that the file is in the public domain "
          "that no text of @/licenses quotes under a heading that names the "
          "file, as the file holds it\n")),
        ("a statement quoted without its file's name",
         dict(public_domain=PUBLIC_DOMAIN.replace("misc/", "")),
         (1, "", "licensing: misc/tsearch.c:8: \"Totally public domain.\", "
          "a statement that the file is in the public domain that no text "
          "of @/licenses quotes under a heading that names the file, as the "
          "file holds it\n")),
        ("a statement quoted with a second line that the file lacks",
         dict(public_domain=PUBLIC_DOMAIN.replace(
             "line 8:", "lines 8 and 9:").replace(
             "domain.  */", "domain.\n   Or so it says.  */")),
         (1, "", UNQUOTED)),
        ("a statement quoted under another file's heading",
         dict(public_domain="misc/tsearch.c, line 1:\n\n"
              + GNU_HEADER.split("\n")[0] + "\n\n"
              + PUBLIC_DOMAIN.replace("tsearch.c", "other.c")),
         (1, "", UNQUOTED)),
        ("a part whose source the tree lacks",
         dict(parts=PARTS + [("member", "/x/libc.a", ("gone.o",))]),
         (1, "", "licensing: @/glibc holds no source of libc.a(gone.o), of "
          "libc6-dev:amd64\n")),
        ("a member made from a grammar that no row names", dict(
            tree=dict(TREE, **{"misc/gram.y": GNU_HEADER}),
            parts=PARTS + [("member", "/x/libc.a", ("gram.o",))],
            others=[("member", "/x/libc.a", ("gram.o",))]),
         (1, "", "licensing: libc.a(gram.o), which other and prog carry, is "
          "made from misc/gram.y: @/licenses names no row for libc.a(gram.o) "
          "with its generator's licence\n")),
        ("a member made from a flex grammar that no row names", dict(
            tree=dict(TREE, **{"misc/scan.l": GNU_HEADER}),
            parts=PARTS + [("member", "/x/libc.a", ("scan.o",))]),
         (1, "", "licensing: libc.a(scan.o), which prog carries, is made "
          "from misc/scan.l: @/licenses names no row for libc.a(scan.o) with "
          "its generator's licence\n")),
        ("a member made from a grammar that a row names", dict(
            tree=dict(TREE, **{"misc/gram.y": GNU_HEADER}),
            licences=TABLE + "\nPackage: libc6-dev\nTakes: libc.a(gram.o)\n"
            "License: GPL-3.0-or-later WITH Bison-exception-2.2\n",
            parts=PARTS + [("member", "/x/libc.a", ("gram.o",))]),
         (0, ALL_SHIPPED.replace("4 parts", "5 parts").replace(
             "11 files", "12 files"), "")),
        ("a reading without its file", dict(readings=READINGS + READ.replace(
            "File: sysdeps/x86/paths.h\n", "")),
         (1, "", "licensing: @/readings:3: the row has no File\n")),
    ]

    def test_finds_what_the_release_owes_and_does_not_give(self):
        for case, given, expected in self.CASES:
            with self.subTest(case):
                self.assertEqual(search(fresh(
                    "search-" + case.replace(" ", "-")), **given), expected)

    def test_load_the_release_s_readings(self):
        # Only the release searches glibc's own tree, once every package is
        # built; the readings that it searches by are read here as it reads
        # them, so that a row that it would refuse stops the tests instead.
        try:
            glibc_search.Readings(os.path.join(SOURCE, "packaging",
                                               "notices-not-owed"))
        except Failure as failure:
            self.fail(f"{failure}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
