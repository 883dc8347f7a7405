"""What release/account.py writes of the code of others, and what the
release's check of its SBOM refuses, on small fixtures whose expected
account is written out by hand below; and the account's failures, each
one line and the status 1.

usage: account_test.py SOURCE FOLDER

SOURCE is the project's source folder; FOLDER, one of the build's own,
where the fixtures are made.
"""

import argparse
import copy
import glob
import importlib.machinery
import io
import json
import os
import shutil
import subprocess
import sys
import tarfile
import types
import unittest
import zipfile

SOURCE, FOLDER = sys.argv[1:3]
# The source folder is no place for the modules' compiled form.
sys.dont_write_bytecode = True
ACCOUNT = os.path.join(SOURCE, "release", "account.py")
sys.path.insert(0, os.path.dirname(ACCOUNT))
import account  # noqa: E402, the release's tool, from its own folder

# The release's check, whose file name is no module name.
loader = importlib.machinery.SourceFileLoader(
    "sbom_check", os.path.join(SOURCE, "release", "sbom-check.py"))
sbom_check = types.ModuleType(loader.name)
sbom_check.__file__ = loader.path
loader.exec_module(sbom_check)

SPDX_IDS, SPDX_EXCEPTIONS = (path for _, path in account.SPDX_LISTS)
SCHEMA = os.path.join(SOURCE, "release", "spdx-2.3-schema.json")


def make(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    return path


def fresh(name):
    folder = os.path.join(FOLDER, name)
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
# The record of those links, as it must be: a row for each input, and for
# each part of an archive under one licence.
RECORD = [
    ("prog", "object", "/x/crt1.o", "-", GLIBC, f"{LGPL} AND LicenseRef-Fixture"),
    ("prog", "object", "/x/crtbeginS.o", "-", GCC, RUNTIME),
    ("prog", "member", "/x/libc.a", "a.o b.o", GLIBC, LGPL),
    ("prog", "member", "/x/libc.a", "gram.o", GLIBC, f"{LGPL} AND {BISON}"),
    ("prog", "searched", "/x/libm.a", "-", GLIBC, "-"),
    ("other", "object", "/x/crtbeginS.o", "-", GCC, RUNTIME),
    ("other", "member", "/x/libc.a", "a.o", GLIBC, LGPL),
    ("-", "compiler", "/x/g++", "-", GXX, "GPL-3.0-or-later"),
]


RECORD_ROW = dict(zip(account.COLUMNS, ("prog", "object", "/x/crt1.o", "-",
                                         *GLIBC.values(), LGPL)), table=[])


def record_rows(folder, inputs=INPUTS, licences=TABLE):
    return account.make_record(inputs, "/x/g++", account.Table(table(
        folder, licences)), HOLDERS, DESCRIBED)


class Record(unittest.TestCase):
    def test_gives_each_part_the_licences_of_the_rows_that_cover_it(self):
        rows = record_rows(fresh("record"))
        self.assertEqual(
            [tuple(row[c] for c in account.COLUMNS) for row in rows],
            [(program, use, path, members, *described.values(), licence)
             for program, use, path, members, described, licence in RECORD])

    def test_covers_a_member_named_by_its_place_as_one_of_its_name(self):
        # gram.o#2, the second member named gram.o, is gram.o to the table.
        rows = record_rows(fresh("record-by-place"), {"prog": [
            ("/x/libc.a", "member", ("a.o#1", "gram.o#2"))]})
        self.assertEqual(
            [tuple(row[c] for c in account.COLUMNS) for row in rows], [
                ("prog", "member", "/x/libc.a", "a.o#1", *GLIBC.values(),
                 LGPL),
                ("prog", "member", "/x/libc.a", "gram.o#2", *GLIBC.values(),
                 f"{LGPL} AND {BISON}"),
                ("-", "compiler", "/x/g++", "-", *GXX.values(),
                 "GPL-3.0-or-later")])

    def test_stops_on_a_part_that_no_row_covers(self):
        inputs = {"prog": [("/x/libz.a", "member", ("z.o",))]}
        holders = dict(HOLDERS, **{"/x/libz.a": "zlib1g-dev"})
        with self.assertRaisesRegex(account.Failure, r"names no licence for "
                                    r"/x/libz\.a\(z\.o\), of zlib1g-dev, "
                                    r"whose code prog carries"):
            account.make_record(
                inputs, "/x/g++", account.Table(table(fresh("uncovered"))),
                holders, dict(DESCRIBED, **{"zlib1g-dev": dict(
                    GLIBC, package="zlib1g-dev", source="zlib")}))

    def test_reads_back_what_it_wrote(self):
        folder = fresh("read-back")
        rows = record_rows(folder)
        account.write_record(os.path.join(folder, "record"), rows)
        self.assertEqual(account.read_record(os.path.join(folder, "record")),
                         [{c: row[c] for c in account.COLUMNS}
                          for row in rows])


    def test_gives_members_under_other_rows_rows_of_their_own(self):
        folder = fresh("record-two-rows")
        inputs = {"prog": [("/x/libc.a", "member", ("gram.o", "lex.o"))]}
        rows = record_rows(folder, inputs, TABLE + "\nPackage: libc6-dev\n"
                           "Takes: libc.a(lex.o)\nLicense: MIT\n")
        self.assertEqual([(r["members"], r["licence"]) for r in rows[:-1]],
                         [("gram.o", f"{LGPL} AND {BISON}"),
                          ("lex.o", f"{LGPL} AND MIT")])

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
                with self.assertRaises(account.Failure) as raised:
                    account.make_record(
                        {"prog": [found]}, "/x/g++",
                        account.Table(table(fresh("unheld"))),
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

    def test_reads_no_row_that_no_record_holds(self):
        folder = fresh("no-record")
        for case, line in self.NO_ROWS:
            with self.subTest(case):
                path = make(os.path.join(folder, "record"),
                            f"# {chr(9).join(account.COLUMNS)}\n{line}\n")
                with self.assertRaises(account.Failure) as raised:
                    account.read_record(path)
                self.assertEqual(str(raised.exception),
                                 f"{path}: no row of a record: {line}")


class Conjunction(unittest.TestCase):
    # Each case: the expressions joined, and what they come to.
    CASES = [
        ("an expression of OR, parenthesized",
         ["MIT OR Apache-2.0", LGPL], f"(MIT OR Apache-2.0) AND {LGPL}"),
        ("one that is already", ["(MIT OR Apache-2.0)", "MIT"],
         "(MIT OR Apache-2.0) AND MIT"),
        ("an OR whose terms are in parentheses, not itself",
         ["(MIT) OR Apache-2.0", LGPL], f"((MIT) OR Apache-2.0) AND {LGPL}"),
        ("an AND within an OR, which it binds tighter",
         ["MIT OR Apache-2.0 AND ISC", LGPL],
         f"(MIT OR Apache-2.0 AND ISC) AND {LGPL}"),
        ("each term once", [f"{LGPL} AND MIT", f"MIT AND {LGPL}", LGPL],
         f"{LGPL} AND MIT"),
        ("an exception kept with its licence", [BISON, LGPL],
         f"{BISON} AND {LGPL}"),
        ("the terms within parentheses kept", [f"{LGPL} AND (MIT OR ISC)"],
         f"{LGPL} AND (MIT OR ISC)"),
        ("nothing asserted", ["NOASSERTION", "MIT", "NOASSERTION"], "MIT"),
        ("nothing at all", [], "NOASSERTION"),
    ]

    def test_joins_expressions_by_and_each_term_once(self):
        for case, expressions, joined in self.CASES:
            with self.subTest(case):
                self.assertEqual(account.conjunction(expressions), joined)


class Notices(unittest.TestCase):
    def test_ship_the_copyright_file_each_gnu_licence_and_each_notice(self):
        folder = fresh("notices")
        self.assertEqual(account.notice_files("libc6-dev", record_rows(folder)),
                         ["/usr/share/doc/libc6-dev/copyright",
                          "/usr/share/common-licenses/LGPL-2.1",
                          "/usr/share/common-licenses/GPL-3",
                          os.path.join(folder, "licence-texts",
                                       "gram-notice.txt")])

    def test_stop_on_a_notice_that_is_missing(self):
        rows = [dict(RECORD_ROW, package="libfixture-dev", licence="MIT")]
        with self.assertRaises(account.Failure) as raised:
            account.notice_files("libfixture-dev", rows)
        self.assertEqual(str(raised.exception),
                         "/usr/share/doc/libfixture-dev/copyright, a notice "
                         "of libfixture-dev, is missing")

    def test_readme_names_each_part_under_a_licence_of_its_own(self):
        rows = record_rows(fresh("third-party"))
        self.assertEqual(account.third_party(rows, ".exe"), f"""\
  libc6-dev 2.36-1, from Debian's glibc:
    all that the programs take of it is under LGPL-2.1-or-later;
    crt1.o, which prog.exe alone carries, also under LicenseRef-Fixture;
    libc.a's gram.o, which prog.exe alone carries, also under
      GPL-3.0-or-later WITH Bison-exception-2.2
  {LIBGCC} 12.2.0-14, from Debian's gcc-12:
    all that the programs take of it is under GPL-3.0-or-later WITH
      GCC-exception-3.1
""")

    # Each case: the programs' links, the table, and the README's lines
    # on libc6-dev, which LIBGCC's follow.
    CARRIERS = [
        ("a part that two programs carry", dict(INPUTS, third=[
            ("/x/crt1.o", "object", ()), ("/x/crtbeginS.o", "object", ())]),
         TABLE, """\
  libc6-dev 2.36-1, from Debian's glibc:
    all that the programs take of it is under LGPL-2.1-or-later;
    crt1.o, which prog.exe and third.exe alone carry, also under
      LicenseRef-Fixture;
    libc.a's gram.o, which prog.exe alone carries, also under
      GPL-3.0-or-later WITH Bison-exception-2.2
"""),
        ("a part that every program carries", dict(INPUTS, other=[
            ("/x/crt1.o", "object", ()), ("/x/crtbeginS.o", "object", ())]),
         TABLE, """\
  libc6-dev 2.36-1, from Debian's glibc:
    all that the programs take of it is under LGPL-2.1-or-later;
    crt1.o also under LicenseRef-Fixture;
    libc.a's gram.o, which prog.exe alone carries, also under
      GPL-3.0-or-later WITH Bison-exception-2.2
"""),
        ("a package that no row gives whole", {"prog": [
            ("/x/crt1.o", "object", ()), ("/x/crtbeginS.o", "object", ()),
            ("/x/libc.a", "member", ("gram.o",))]},
         TABLE.replace("Package: libc6-dev\nLicense: LGPL-2.1-or-later\n",
                       ""), """\
  libc6-dev 2.36-1, from Debian's glibc:
    crt1.o under LicenseRef-Fixture;
    libc.a's gram.o under GPL-3.0-or-later WITH Bison-exception-2.2
"""),
    ]

    def test_readme_says_which_programs_alone_carry_a_part(self):
        for case, inputs, licences, lines in self.CARRIERS:
            with self.subTest(case):
                folder = fresh("third-party-carriers")
                rows = record_rows(folder, inputs, licences)
                self.assertEqual(account.third_party(rows, ".exe"),
                                 lines + f"""\
  {LIBGCC} 12.2.0-14, from Debian's gcc-12:
    all that the programs take of it is under GPL-3.0-or-later WITH
      GCC-exception-3.1
""")

    def test_relinking_explains_a_linker_script_and_refuses_no_c_library(self):
        folder = fresh("relinking")
        script = make(os.path.join(folder, "libc.so"),
                      "/* GNU ld script */\nGROUP ( /lib/x86_64-linux-gnu/"
                      "libc.so.6 /usr/lib/x86_64-linux-gnu/libc_nonshared.a "
                      ")\n")
        rows = record_rows(folder) + [dict(RECORD_ROW, use="script",
                                          input=script, licence="-")]
        self.assertEqual(
            account.relinking(self.arguments(folder, "linux"), rows)
            ["C_LIBRARY_SCRIPTS"], """
libc.so is a linker script that names libc.so.6 and libc_nonshared.a by
their paths in /lib/x86_64-linux-gnu and /usr/lib/x86_64-linux-gnu: in
the folder, make it name the folder's:

  $ sed -i 's,/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libc.so"
  $ sed -i 's,/usr/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libc.so"

""")
        with self.assertRaises(account.Failure) as raised:
            account.relinking(self.arguments(folder, "linux"), [
                r for r in rows if r["package"] != "libc6-dev"])
        self.assertEqual(str(raised.exception),
                         "the programs carry no one C library, glibc")

    def arguments(self, folder, kind, **more):
        template = make(os.path.join(folder, "template", "README.txt"),
                        "@PACKAGE_TOP@\n@THIRD_PARTY@" + (
                            "@SIGNATURE@" if kind == "windows" else
                            "@C_LIBRARY_FILES@@C_LIBRARY_VERSION@ "
                            "@RELINK_PRESET@ @RELINKED@ @DEBIAN_RELEASE@ "
                            "@SOURCE_TARBALL@ @SOURCE_FOLDER@\n"
                            "@RELINK_PACKAGES@\n"))
        make(os.path.join(folder, "template", "unsigned.txt"),
             "unsigned\n@DOWNLOAD_MARK@\n")
        make(os.path.join(folder, "template", "signed.txt"),
             "@PUBLISHER@\n@DOWNLOAD_MARK@\n")
        make(os.path.join(folder, "template", "download-mark.txt"), "mark\n")
        more.setdefault("translation", [])
        return argparse.Namespace(
            output=os.path.join(folder, "out"), kind=kind, template=template,
            top="fix-1.0", docdir="share/doc/fix", source_tarball="fix.tar.xz",
            source_folder="fix-1.0", relink_preset="archive",
            relink_folder="build/archive",
            relink_packages="cmake g++-aarch64-linux-gnu libc6-dev:arm64",
            license=make(os.path.join(folder, "LICENSE"), "Terms\n"),
            publisher="", **more)

    def test_for_linux_are_a_folder_a_package_and_the_readme(self):
        folder = fresh("linux-notices")
        # The Debian of another machine than this one, which the README
        # must take from the account's reading of it.
        release = account.debian_release
        try:
            account.debian_release = lambda: "14"
            account.write_linux_notices(self.arguments(folder, "linux"),
                                        record_rows(folder))
        finally:
            account.debian_release = release
        out = os.path.join(folder, "out")
        found = sorted(os.path.relpath(os.path.join(top, name), out)
                       for top, _, names in os.walk(out) for name in names)
        notices = "share/doc/fix/third-party/libc6-dev/"
        self.assertEqual(found, ["README.txt"] + [
            notices + name for name in (
                "GPL-3", "LGPL-2.1", "copyright", "gram-notice.txt")] + [
            f"share/doc/fix/third-party/{LIBGCC}/" + name
            for name in ("GPL-3", "copyright")])
        with open(os.path.join(out, notices, "gram-notice.txt")) as f:
            self.assertEqual(f.read(), "/* The generator's notice. */\n")
        with open(os.path.join(out, "README.txt")) as f:
            readme = f.read()
        self.assertEqual(readme.split("\n")[0], "fix-1.0")
        self.assertIn("libc.a's gram.o, which prog alone carries,", readme)
        self.assertIn("  crt1.o libc.a libm.a\n"
                      "2.36-1 archive build/archive 14 fix.tar.xz fix-1.0\n"
                      "  cmake g++-aarch64-linux-gnu libc6-dev:arm64\n\n"
                      "(libc6-dev:arm64 once \"dpkg --add-architecture "
                      "arm64\" and \"apt-get\nupdate\" have run)\n", readme)

    def test_relinking_names_the_debian_of_this_machine(self):
        folder = fresh("os-release")
        # Each case: what it is, its /etc/os-release, the release that it
        # names, or what the refusal of it says.
        cases = [
            ("Debian 12", 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\n'
             'VERSION_ID="12"\nVERSION_CODENAME=bookworm\nID=debian\n',
             "12", None),
            ("Debian testing", 'PRETTY_NAME="Debian GNU/Linux trixie/sid"\n'
             "VERSION_CODENAME=trixie\nID=debian\n", "trixie", None),
            ("Ubuntu", 'VERSION_ID="24.04"\nID=ubuntu\nID_LIKE=debian\n',
             None, "names no Debian"),
            ("no release", "ID=debian\n", None, "names no release of Debian"),
        ]
        for case, text, release, refusal in cases:
            with self.subTest(case):
                path = make(os.path.join(folder, case), text)
                if release:
                    self.assertEqual(account.debian_release(path), release)
                else:
                    with self.assertRaisesRegex(account.Failure, refusal):
                        account.debian_release(path)

    def test_are_written_whole_from_a_link_and_its_record_last(self):
        folder = fresh("notices-command")
        options = self.arguments(folder, "linux")
        licences = table(folder)
        crti = subprocess.run(["gcc", "-print-file-name=crti.o"], check=True,
                              capture_output=True, text=True).stdout.strip()
        link_map = make(os.path.join(folder, "prog.map"), f"LOAD {crti}\n")
        stale = make(os.path.join(options.output, "old", "stale.txt"), "")
        subprocess.run(
            ["/usr/bin/python3", "-B", ACCOUNT, "notices", "--output",
             options.output, "--build", folder, "--compiler",
             shutil.which("g++"), "--licences", licences, "--kind", "linux",
             "--template", options.template, "--top", "t", "--docdir", "d",
             "--source-tarball", "s", "--source-folder", "f",
             "--relink-preset", "p", "--relink-folder", "r",
             "--relink-packages", "g++", f"prog={link_map}"], check=True)
        self.assertFalse(os.path.exists(stale))
        found = sorted(os.path.relpath(os.path.join(top, name), options.output)
                       for top, _, names in os.walk(options.output)
                       for name in names)
        self.assertEqual(found, ["README.txt", "d/third-party/libc6-dev/"
                                 "LGPL-2.1", "d/third-party/libc6-dev/"
                                 "copyright", "link-record"])
        rows = account.read_record(os.path.join(options.output,
                                                "link-record"))
        self.assertEqual([(r["program"], r["use"], r["input"], r["package"],
                           r["licence"]) for r in rows],
                         [("prog", "object", os.path.normpath(crti),
                           "libc6-dev", LGPL),
                          ("-", "compiler", os.path.realpath(
                              shutil.which("g++")), rows[-1]["package"],
                           "GPL-3.0-or-later")])

    def test_for_windows_are_one_text_for_notepad(self):
        folder = fresh("windows-notices")
        account.write_windows_notices(self.arguments(folder, "windows"),
                                      record_rows(folder))
        with open(os.path.join(folder, "out", "THIRD-PARTY-NOTICES.txt"),
                  "rb") as f:
            notices = f.read()
        self.assertTrue(notices.startswith(b"\xef\xbb\xbf"))
        self.assertNotIn(b"\n", notices.replace(b"\r\n", b""))
        text = notices.decode("utf-8-sig").replace("\r\n", "\n")
        for path in ("/usr/share/doc/libc6-dev/copyright",
                     "/usr/share/common-licenses/GPL-3"):
            with open(path) as f:
                self.assertIn(f"\n---- {path}\n\n{f.read()}\n", text)
        self.assertIn("/* The generator's notice. */\n", text)
        with open(os.path.join(folder, "out", "texts", "README.txt")) as f:
            self.assertEqual(f.read(), "fix-1.0\n" + account.third_party(
                record_rows(folder), ".exe") + "unsigned\nmark\n")

    def test_for_windows_hold_the_licence_of_the_programs(self):
        folder = fresh("windows-licence")
        account.write_windows_notices(self.arguments(folder, "windows"),
                                      record_rows(folder))
        # In texts/ as it is, and beside them as Notepad reads it.
        for name, text in [("texts/LICENSE.txt", b"Terms\n"),
                           ("LICENSE.txt", b"\xef\xbb\xbfTerms\r\n")]:
            with self.subTest(name):
                with open(os.path.join(folder, "out", name), "rb") as f:
                    self.assertEqual(f.read(), text)

    def test_for_windows_signed_name_the_publisher(self):
        folder = fresh("windows-signed-notices")
        options = self.arguments(folder, "windows")
        options.publisher = "Fix Team"
        account.write_windows_notices(options, record_rows(folder))
        with open(os.path.join(folder, "out", "texts", "README.txt")) as f:
            self.assertTrue(f.read().endswith("\nFix Team\nmark\n"))

    def test_for_windows_translated_fill_every_value_of_the_english(self):
        # A translation, with its own parts, and the part that each case
        # leaves a value out of, with that value.
        cases = (("whole", None, None),
                 ("without-list", "README.txt", "THIRD_PARTY"),
                 ("without-mark", "unsigned.txt", "DOWNLOAD_MARK"))
        for name, part, value in cases:
            with self.subTest(name):
                folder = fresh("windows-translated-" + name)
                pt = os.path.join(folder, "pt")
                parts = {
                    "README.txt": "@PACKAGE_TOP@\n@THIRD_PARTY@@SIGNATURE@",
                    "unsigned.txt": "sem assinatura\n@DOWNLOAD_MARK@\n",
                    "signed.txt": "@PUBLISHER@\n@DOWNLOAD_MARK@\n",
                    "download-mark.txt": "marca\n"}
                if part:
                    parts[part] = parts[part].replace(f"@{value}@", "")
                for file, text in parts.items():
                    make(os.path.join(pt, file), text)
                options = self.arguments(folder, "windows", translation=[
                    (os.path.join(pt, "README.txt"), "LEIA-ME.txt")])
                if part:
                    with self.assertRaises(account.Failure) as stop:
                        account.write_windows_notices(options,
                                                      record_rows(folder))
                    self.assertEqual(str(stop.exception), (
                        f"{pt}/{part} names no @{value}@, which "
                        f"{folder}/template/{part} names"))
                    continue
                account.write_windows_notices(options, record_rows(folder))
                with open(os.path.join(folder, "out", "texts",
                                       "LEIA-ME.txt")) as f:
                    self.assertEqual(f.read(), "fix-1.0\n" +
                                     account.third_party(record_rows(folder),
                                                         ".exe") +
                                     "sem assinatura\nmarca\n")
                with open(os.path.join(folder, "out", "LEIA-ME.txt"),
                          "rb") as f:
                    self.assertTrue(f.read().startswith(b"\xef\xbb\xbf"))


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
        ("a field twice in a row", "Package: a\nPackage: b\nLicense: MIT\n",
         "@:2: Package twice in a row"),
        ("a field twice in a row, in two cases",
         "Package: a\npackage: b\nLicense: MIT\n",
         "@:2: package twice in a row"),
        ("a member without its closing parenthesis",
         "Package: a\nTakes: libc.a(x.o\nLicense: MIT\n",
         "@:2: a: libc.a(x.o's member does not end with \")\""),
        ("a member's expression that does not compile",
         "Package: a\nTakes: libc.a(re:[)\nLicense: MIT\n",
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
                with self.assertRaises(account.Failure) as raised:
                    account.Table(path)
                message = message.replace("@", path)
                found = str(raised.exception)
                if message.endswith(": "):
                    self.assertTrue(found.startswith(message), found)
                    self.assertGreater(len(found), len(message))
                else:
                    self.assertEqual(found, message)

    def test_stops_without_spdx_lists(self):
        lists = account.SPDX_LISTS
        folder = fresh("table-no-lists")
        gone = os.path.join(folder, "index.json")
        try:
            account.SPDX_LISTS = (lists[0], ("node-spdx-exceptions", gone))
            with self.assertRaises(account.Failure) as raised:
                account.Table(table(folder))
        finally:
            account.SPDX_LISTS = lists
        self.assertEqual(str(raised.exception), f"{gone}: No such file or "
                         "directory: apt-get install node-spdx-exceptions")

    def test_reads_each_row_with_its_line(self):
        path = table(fresh("table-read"))
        self.assertEqual(
            [(r["line"], r["packages"], r["takes"], r["licence"],
              r["notice"] and os.path.basename(r["notice"]))
             for r in account.Table(path).rows],
            [(2, ["libc6-dev"], ["*"], LGPL, None),
             (5, ["libc6-dev"], ["libc.a(gram.o)"], BISON, "gram-notice.txt"),
             (10, ["libc6-dev"], ["crt1.o"], "LicenseRef-Fixture", None),
             (14, ["libgcc-[0-9]*-dev"], ["*"], RUNTIME, None),
             (17, ["g++-[0-9]*"], ["*"], "GPL-3.0-or-later", None),
             (20, ["glibc", "glibc-source"], ["*"],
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
    ]

    def test_covers_a_part_by_its_package_file_and_member(self):
        rows = account.Table(table(fresh("table-covers"), TABLE + """
Package: libgcc-[0-9]*-dev
Takes: libgcc.a(re:(add|sub)[sd]f3\\.o)
License: LGPL-2.1-or-later
"""))
        for case, package, name, member, licences in self.COVERS:
            with self.subTest(case):
                self.assertEqual([r["licence"] for r in rows.rows_for(
                    package, name, member)], licences)

    def test_the_release_table_is_of_spdx_expressions_with_their_texts(self):
        path = os.path.join(SOURCE, "packaging", "licenses")
        rows = account.Table(path)
        with open(SPDX_IDS) as ids, open(SPDX_EXCEPTIONS) as exceptions:
            check = sbom_check.Check(
                {"packages": [{"SPDXID": f"{path}:{row['line']}",
                               "licenseConcluded": row["licence"]}
                              for row in rows.rows],
                 "hasExtractedLicensingInfos": [
                     {"licenseId": i, "extractedText": t}
                     for i, t in rows.texts.items()]},
                os.path.join(FOLDER, "none.json"), {}, json.load(ids),
                json.load(exceptions), [])
        check.expressions()
        self.assertEqual(check.faults, [])
        # Every text there is one that a row or debian/copyright names.
        _, named = account.read_copyright(
            os.path.join(SOURCE, "debian", "copyright"))
        used = set(rows.texts) | {os.path.basename(r["notice"]).removesuffix(
            ".txt") for r in rows.rows if r["notice"]}
        texts = os.path.join(SOURCE, "packaging", "licence-texts")
        self.assertEqual(
            sorted(n.removesuffix(".txt") for n in os.listdir(texts)),
            sorted(used - set(named)))


    def test_the_release_table_names_soft_fp_by_what_it_is(self):
        rows = account.Table(os.path.join(SOURCE, "packaging", "licenses"))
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
                        r["licence"] for r in rows.rows_for(
                            package, "libgcc.a", member)], soft_fp)

    # Each case: a member of glibc's libc.a whose source holds BSD terms
    # of its own, and the notice of them that its row ships.
    BSD_PARTS = [
        ("filedoalloc.o", "glibc-libio-filedoalloc.c.txt"),
        ("wfiledoalloc.o", "glibc-libio-filedoalloc.c.txt"),
        ("dl-profile.o", "glibc-gmon-sys-gmon.h.txt"),
        ("check_fds.o", "glibc-sysdeps-unix-sysv-linux-paths.h.txt"),
    ]

    def test_the_release_table_ships_the_notice_of_glibc_s_bsd_parts(self):
        rows = account.Table(os.path.join(SOURCE, "packaging", "licenses"))
        for member, notice in self.BSD_PARTS:
            with self.subTest(member):
                self.assertEqual(
                    [(r["licence"], os.path.basename(r["notice"]))
                     for r in rows.rows_for("libc6-dev", "libc.a", member)
                     if r["notice"]], [("BSD-3-Clause", notice)])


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

    def test_the_release_table_quotes_public_domain_statements(self):
        rows = account.Table(os.path.join(SOURCE, "packaging", "licenses"))
        for text, path, statement in self.PUBLIC_DOMAIN:
            with self.subTest(path):
                self.assertIn(f"\n{path}", "\n" + rows.texts[text])
                self.assertIn(f"\n{statement}\n", rows.texts[text])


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
NOTICES_TABLE = """\
Package: libc6-dev
License: LGPL-2.1-or-later

Package: libc6-dev
Takes: libc.a(check_fds.o)
License: BSD-3-Clause
Notice: paths-notice.txt

Package: glibc glibc-source
License: LGPL-2.1-or-later AND LicenseRef-Fixture-public-domain
"""
PUBLIC_DOMAIN = "misc/tsearch.c, line 8:\n\n/* Totally public domain.  */\n"
READINGS = "# Notices owed nothing.\n"
PARTS = [("object", "/x/crt1.o", "-"),
         ("member", "/x/libc.a", "check_fds.o sysinfo.o tsearch.o")]


def search(folder, tree=TREE, licences=NOTICES_TABLE, readings=READINGS,
           public_domain=PUBLIC_DOMAIN, parts=PARTS, architecture="amd64"):
    """Runs the search on the fixture: its status, standard output and
    standard error, with the fixture's folder as @."""
    for path, text in tree.items():
        make(os.path.join(folder, "glibc", path), text)
    # As glibc-source's tarball holds one, a link to a path that it lacks.
    os.symlink("glibc-2.36/filelist", os.path.join(folder, "glibc", "csu",
                                                   "filelist#C"))
    make(os.path.join(folder, "licence-texts", "paths-notice.txt"),
         BSD_HEADER)
    make(os.path.join(folder, "licence-texts",
                      "LicenseRef-Fixture-public-domain.txt"), public_domain)
    record = os.path.join(folder, "link-record")
    account.write_record(record, [dict(
        zip(account.COLUMNS, ("prog", use, path, members)),
        **dict(GLIBC, architecture=architecture), licence=LGPL)
        for use, path, members in parts])
    result = subprocess.run(
        [sys.executable, "-B", os.path.join(SOURCE, "release",
                                            "c-library-notices.py"),
         "--licences", make(os.path.join(folder, "licenses"), licences),
         "--readings", make(os.path.join(folder, "readings"), readings),
         "--tree", os.path.join(folder, "glibc"), record],
        capture_output=True, text=True)
    return (result.returncode, result.stdout.replace(folder, "@"),
            result.stderr.replace(folder, "@"))


FOUND = ("c-library-notices.py: sysdeps/x86/paths.h:1: \"Copyright (c) 1989, "
         "1993 The Regents of the University of Ca...\", a notice that no row "
         "that covers it gives, in libc6-dev:amd64 libc.a(check_fds.o), as "
         "csu/check_fds.c > include/paths.h > sysdeps/x86/paths.h\n")
UNUSED = ("c-library-notices.py: @/readings:3: the row for "
          "sysdeps/x86/paths.h covers no part that the programs take and "
          "that reads its notice\n")
READ = """\
# paths.h: what check_fds.c takes of it.
File: sysdeps/x86/paths.h
Package: libc6-dev
Takes: libc.a(check_fds.o)
"""


class CLibraryNotices(unittest.TestCase):
    ALL_SHIPPED = ("c-library-notices.py: the 4 parts of glibc that the "
                   "programs take read 11 files of its tree, whose notices "
                   "each row ships or a reading owes nothing, and the "
                   "table's texts quote each statement of the tree that a "
                   "file is in the public domain (1)\n")
    # Each case: what the fixture is given, and the status, standard
    # output and error of the search.
    CASES = [
        ("every notice shipped and statement quoted", {},
         (0, ALL_SHIPPED, "")),
        ("a notice of the processor's sysdeps that no row gives",
         dict(licences=NOTICES_TABLE.split("\n\n", 1)[0] + "\n\n" +
              NOTICES_TABLE.split("\n\n")[2]), (1, "", FOUND)),
        ("that notice, read and owed nothing",
         dict(licences=NOTICES_TABLE.split("\n\n", 1)[0] + "\n\n" +
              NOTICES_TABLE.split("\n\n")[2], readings=READINGS + READ),
         (0, ALL_SHIPPED, "")),
        ("a reading that no part needs", dict(readings=READINGS + READ),
         (1, "", UNUSED)),
        ("a reading of another part", dict(readings=READINGS + READ.replace(
            "check_fds.o", "tsearch.o"), licences=NOTICES_TABLE.replace(
            "Takes: libc.a(check_fds.o)", "Takes: libc.a(other.o)")),
         (1, "", FOUND + UNUSED)),
        ("another processor's paths.h, for arm64", dict(
            architecture="arm64", tree=dict(TREE, **{
                "sysdeps/aarch64/start.S": GNU_HEADER,
                "sysdeps/unix/sysv/linux/aarch64/sysdep.h": GNU_HEADER})),
         (1, "", "c-library-notices.py: sysdeps/aarch64/paths.h:1: "
          "\"Copyright (c) 2001, 1993 The Regents of the University of Ca...\""
          ", a notice that no row that covers it gives, in libc6-dev:arm64 "
          "libc.a(check_fds.o), as csu/check_fds.c > include/paths.h > "
          "sysdeps/aarch64/paths.h\n")),
        ("a GNU licence that no row names, in a start file's header",
         dict(tree=dict(TREE, **{"csu/init.h": GPL_HEADER})),
         (1, "", "c-library-notices.py: csu/init.h:1: under "
          "GPL-2.0-or-later, a licence that no row that covers it gives, in "
          "libc6-dev:amd64 crt1.o, as csu/init.c > csu/init.h\n")),
        ("a statement that no text quotes", dict(tree=dict(TREE, **{
            "misc/other.c": "/* Placed in the public domain.  */\n"})),
         (1, "", "c-library-notices.py: misc/other.c:1: \"Placed in the "
          "public domain.\", a statement that the file is in the public "
          "domain that no text of @/licenses quotes with the file's name\n")),
        ("a statement quoted without its file's name",
         dict(public_domain=PUBLIC_DOMAIN.replace("misc/", "")),
         (1, "", "c-library-notices.py: misc/tsearch.c:8: \"Totally public "
          "domain.\", a statement that the file is in the public domain "
          "that no text of @/licenses quotes with the file's name\n")),
        ("a part whose source the tree lacks",
         dict(parts=PARTS + [("member", "/x/libc.a", "gone.o")]),
         (1, "", "c-library-notices.py: @/glibc holds no source of "
          "libc.a(gone.o), of libc6-dev:amd64\n")),
        ("a reading without its file", dict(readings=READINGS + READ.replace(
            "File: sysdeps/x86/paths.h\n", "")),
         (1, "", "c-library-notices.py: @/readings:3: the row has no "
          "File\n")),
    ]

    def test_finds_what_the_release_owes_and_does_not_give(self):
        for case, given, expected in self.CASES:
            with self.subTest(case):
                self.assertEqual(search(fresh(
                    "notices-" + case.replace(" ", "-")), **given), expected)


class Copyright(unittest.TestCase):
    def test_debian_copyright_is_the_license_in_debian_form(self):
        paragraphs, _ = account.read_copyright(
            os.path.join(SOURCE, "debian", "copyright"))
        with open(os.path.join(SOURCE, "LICENSE")) as f:
            license = f.read()
        holder = next(line for line in license.splitlines()
                      if line.startswith("Copyright (c) "))
        terms = license[license.index("Permission"):].strip()
        self.assertEqual(paragraphs[0], ("MIT", holder, terms))


def tarball(path, files, top=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tarfile.open(path, "w") as archive:
        for name, data in files.items():
            info = tarfile.TarInfo(top + name)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
    return path


# The fixture release: its source, one archive for any Linux and one zip,
# each with two programs, one .deb, and glibc's source in either of the
# forms that Debian publishes it in, whose patches add a grammar of their
# own.
NAME, VERSION, TOP = "fix", "1.0", "fix-1.0-linux-x86_64/"
COPYRIGHT = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 2026 the fix authors
License: Expat
 Terms.

Files: quoted/*
Copyright: the holders that each names
License: LicenseRef-quoted
 Quoted as they stand.
"""
DEB_RECORD = [("prog", "object", "/x/crt1.o", "-", GLIBC, LGPL),
              ("prog", "object", "/x/crtbeginS.o", "-", GCC, RUNTIME),
              ("other", "object", "/x/crt1.o", "-", GLIBC, LGPL),
              ("other", "object", "/x/crtbeginS.o", "-", GCC, RUNTIME),
              ("-", "compiler", "/x/g++", "-", GXX, "GPL-3.0-or-later")]
MINGW = {"package": "mingw-w64-i686-dev", "architecture": "all",
         "version": "10.0.0-3", "source": "mingw-w64",
         "source_version": "10.0.0-3"}
GCC_MINGW = {"package": "gcc-mingw-w64-i686-win32", "architecture": "amd64",
             "version": "12.2.0-14+25.2", "source": "gcc-mingw-w64",
             "source_version": "25.2"}
GXX_MINGW = dict(GCC_MINGW, package="g++-mingw-w64-i686-win32")
ZIP_RECORD = [("prog", "object", "/w/crt2.o", "-", MINGW, "ZPL-2.1"),
              ("prog", "member", "/w/libgcc.a", "_chkstk.o", GCC_MINGW,
               RUNTIME),
              ("other", "object", "/w/crt2.o", "-", MINGW, "ZPL-2.1"),
              ("other", "member", "/w/libgcc.a", "_chkstk.o", GCC_MINGW,
               RUNTIME),
              ("-", "compiler", "/w/g++", "-", GXX_MINGW, "GPL-3.0-or-later")]
# glibc's tree, and the file that Debian's patches add to it.
GLIBC_TREE = {"intl/gram.y": b"%%\n", "intl/scan.l": b"%%\n",
              "libio/x.c": b"int x;\n"}
PATCH = b"--- /dev/null\n+++ b/posix/extra.y\n"
# Each form of glibc's source: the files that the release carries.
C_LIBRARY = {"dsc": ["glibc_2.36-1.dsc", "glibc_2.36.orig.tar.xz",
                     "glibc_2.36-1.debian.tar.xz"],
             "deb": ["glibc-source_2.36-1_all.deb"]}


def deb_package(folder, files, control, path):
    """A .deb of files, as dpkg-deb builds it."""
    for name, data in dict(files, **{"DEBIAN/control": control}).items():
        make(os.path.join(folder, name), data)
    # dpkg-deb takes no control folder that only its owner may read, as
    # the umask may make it.
    for top, folders, names in os.walk(folder):
        os.chmod(top, 0o755)
        for name in names:
            os.chmod(os.path.join(top, name), 0o644)
    subprocess.run(["dpkg-deb", "--root-owner-group", "--build", folder,
                    path], check=True, capture_output=True)


def c_library_source(folder, dist, form):
    """glibc's source in one of Debian's forms: the source package, whose
    orig tarball is the tree and whose patches add to it; or the package
    glibc-source, whose tarball is the tree with the patches applied."""
    if form == "dsc":
        tarball(os.path.join(dist, "glibc_2.36.orig.tar.xz"), GLIBC_TREE,
                "glibc-2.36/")
        tarball(os.path.join(dist, "glibc_2.36-1.debian.tar.xz"),
                {"debian/patches/extra.diff": PATCH})
        make(os.path.join(dist, "glibc_2.36-1.dsc"), "Source: glibc\n")
        return
    src = "usr/src/glibc/"
    with open(tarball(os.path.join(folder, "glibc-2.36.tar.xz"),
                      dict(GLIBC_TREE, **{"posix/extra.y": b"%%\n"}),
                      "glibc-2.36/"), "rb") as f:
        tree = f.read()
    deb_package(os.path.join(folder, "glibc-source"), {
        src + "glibc-2.36.tar.xz": tree,
        src + "debian/rules": "#!/usr/bin/make -f\n",
        src + "debian/patches/extra.diff": PATCH},
        "Package: glibc-source\nSource: glibc\nVersion: 2.36-1\n"
        "Architecture: all\nMaintainer: GNU Libc Maintainers "
        "<debian-glibc@lists.debian.org>\nDescription: glibc\n",
        os.path.join(dist, "glibc-source_2.36-1_all.deb"))


def release(name, licences=TABLE, inputs=INPUTS,
            depends="Depends: libc6 (>= 2.34)\n", form="dsc",
            deb_record=DEB_RECORD, c_version="2.36-1"):
    """A fixture release in a folder of its own, and its SBOM's options."""
    folder = fresh(name)
    dist = os.path.join(folder, "dist")
    tarball(os.path.join(dist, "fix_1.0.tar.xz"), {"x": b"x\n"})
    make(os.path.join(dist, "fix_1.0.dsc"), "Source: fix\n")
    tarball(os.path.join(dist, "fix-1.0-linux-x86_64.tar.gz"), {
        "README.txt": b"readme\n", "bin/prog": b"\x7fELF prog",
        "bin/other": b"\x7fELF other", "share/man/man1/prog.1.gz": b"\x1f\x8b",
        "share/doc/fix/third-party/libc6-dev/copyright": b"notice\n"}, TOP)
    # The checksums and their signature, which the SBOM does not describe.
    make(os.path.join(dist, "SHA256SUMS"), "")
    make(os.path.join(dist, "SHA256SUMS.asc"), "")
    with zipfile.ZipFile(os.path.join(dist, "fix-1.0-win32.zip"), "w") as z:
        z.writestr("fix-1.0-win32/", b"")
        for inside, data in (("prog.exe", b"MZ prog"),
                             ("other.exe", b"MZ other"),
                             ("README.txt", b"readme\r\n"),
                             ("THIRD-PARTY-NOTICES.txt", b"notices\r\n")):
            z.writestr("fix-1.0-win32/" + inside, data)
    deb_package(os.path.join(folder, "deb"), {
        "usr/bin/prog": b"\x7fELF deb prog",
        "usr/bin/other": b"\x7fELF deb other"},
        "Package: fix\nVersion: 1.0\nArchitecture: amd64\nMaintainer: Fix "
        f"<fix@example.org>\n{depends}Description: fix\n",
        os.path.join(dist, "fix_1.0_amd64.deb"))
    c_library_source(folder, dist, form)
    records = []
    for file, rows in (("fix-1.0-linux-x86_64.tar.gz", record_rows(
            folder, inputs, licences)), ("fix_1.0_amd64.deb", [
                dict(zip(account.COLUMNS, (p, u, i, m, *d.values(), l)))
                for p, u, i, m, d, l in deb_record]), (
            "fix-1.0-win32.zip", [
                dict(zip(account.COLUMNS, (p, u, i, m, *d.values(), l)))
                for p, u, i, m, d, l in ZIP_RECORD])):
        account.write_record(os.path.join(folder, file + ".record"), rows)
        records.append(f"{file}={os.path.join(folder, file + '.record')}")
    return argparse.Namespace(
        output=os.path.join(dist, "fix-1.0.spdx.json"), dist=dist,
        licences=os.path.join(folder, "licenses"), name=NAME,
        version=VERSION, date=1700000000,
        maintainer="Fix Team <fix@example.org>",
        copyright=make(os.path.join(folder, "copyright"), COPYRIGHT),
        c_library=[c_version] + C_LIBRARY[form], record=records)


def load(path):
    with open(path) as f:
        return json.load(f)


def element(sbom, spdx_id):
    return next(e for e in sbom["packages"] + sbom["files"]
                if e["SPDXID"] == spdx_id)


ARCHIVE = "SPDXRef-Release-fix-1.0-linux-x86-64.tar.gz"
PROG = "SPDXRef-File-fix-1.0-linux-x86-64.tar.gz-fix-1.0-linux-x86-64-bin-prog"
LIBC = "SPDXRef-Package-deb-libc6-dev-amd64-2.36-1"
SOURCE_TARBALL = "SPDXRef-Release-fix-1.0.tar.xz"
GLIBC_SOURCE = "SPDXRef-Package-deb-glibc-source-2.36-1"
LIBGCC_ID = f"SPDXRef-Package-deb-{LIBGCC}-amd64-12.2.0-14"
ZIP = "SPDXRef-Release-fix-1.0-win32.zip"
ZIP_PROG = "SPDXRef-File-fix-1.0-win32.zip-fix-1.0-win32-prog.exe"
MINGW_ID = "SPDXRef-Package-deb-mingw-w64-i686-dev-all-10.0.0-3"
GCC_MINGW_ID = ("SPDXRef-Package-deb-gcc-mingw-w64-i686-win32-amd64-12.2.0-"
                "14-25.2")


class Sbom(unittest.TestCase):
    # The form of glibc's source that the release carries.
    FORM = "dsc"

    @classmethod
    def setUpClass(cls):
        cls.options = release("sbom-" + cls.FORM, form=cls.FORM)
        account.write_sbom(cls.options)
        cls.sbom = load(cls.options.output)
        cls.relations = {(r["spdxElementId"], r["relationshipType"],
                          r["relatedSpdxElement"]): r.get("comment")
                         for r in cls.sbom["relationships"]}

    def test_concludes_each_program_of_what_it_carries(self):
        self.assertEqual(element(self.sbom, PROG)["licenseConcluded"],
                         f"MIT AND {LGPL} AND LicenseRef-Fixture AND {BISON} "
                         f"AND {RUNTIME}")
        self.assertEqual(element(self.sbom, PROG.replace("prog", "other"))
                         ["licenseConcluded"], f"MIT AND {LGPL} AND {RUNTIME}")
        archive = element(self.sbom, ARCHIVE)
        self.assertEqual(archive["licenseDeclared"], "MIT")
        self.assertEqual(archive["licenseConcluded"], f"MIT AND {LGPL} AND "
                         f"{RUNTIME} AND LicenseRef-Fixture AND {BISON}")
        for name in ("fix_1.0.tar.xz", "fix_1.0.dsc"):
            self.assertEqual(element(self.sbom, account.spdx_id("Release", name))
                             ["licenseDeclared"], "MIT AND LicenseRef-quoted")
        self.assertEqual(element(self.sbom, GLIBC_SOURCE)["licenseConcluded"],
                         f"{LGPL} AND GPL-2.0-or-later")

    def test_concludes_each_library_of_what_the_programs_take_of_it(self):
        for spdx, concluded in [
                (LIBC, f"{LGPL} AND LicenseRef-Fixture AND {BISON}"),
                (LIBGCC_ID, RUNTIME), (MINGW_ID, "ZPL-2.1"),
                (GCC_MINGW_ID, RUNTIME),
                # What a .deb depends on, it does not carry.
                ("SPDXRef-Package-deb-libc6-amd64", "NOASSERTION")]:
            with self.subTest(spdx):
                library = element(self.sbom, spdx)
                self.assertEqual(library["licenseConcluded"], concluded)
                self.assertEqual(library["licenseDeclared"], "NOASSERTION")

    def test_gives_each_file_its_kind(self):
        top = "SPDXRef-File-fix-1.0-linux-x86-64.tar.gz-fix-1.0-linux-x86-64-"
        for spdx, key, value in [
                (ARCHIVE, "primaryPackagePurpose", "ARCHIVE"),
                (ZIP, "primaryPackagePurpose", "ARCHIVE"),
                ("SPDXRef-Release-fix-1.0-amd64.deb", "primaryPackagePurpose",
                 "INSTALL"),
                (SOURCE_TARBALL, "primaryPackagePurpose", "SOURCE"),
                (PROG, "fileTypes", ["BINARY", "APPLICATION"]),
                (top + "share-man-man1-prog.1.gz", "fileTypes", ["ARCHIVE"]),
                (top + "README.txt", "fileTypes", ["TEXT"]),
                (top + "README.txt", "licenseConcluded", "MIT"),
                (top + "share-doc-fix-third-party-libc6-dev-copyright",
                 "licenseConcluded", "NOASSERTION"),
                (ZIP.replace("Release", "File") +
                 "-fix-1.0-win32-THIRD-PARTY-NOTICES.txt", "copyrightText",
                 "NOASSERTION")]:
            with self.subTest(f"{spdx} {key}"):
                self.assertEqual(element(self.sbom, spdx)[key], value)

    def test_names_each_form_of_glibc_source_as_debian_makes_it(self):
        forms = {
            "glibc_2.36-1.dsc": "Debian's source package glibc",
            "glibc_2.36.orig.tar.xz": "glibc's own release, in Debian's "
                                      "source package",
            "glibc_2.36-1.debian.tar.xz": "Debian's changes, in its source "
                                          "package",
            "glibc-source_2.36-1_all.deb": "Debian's package glibc-source, "
                                           "whose usr/src/glibc/ holds "
                                           "glibc's tree with Debian's "
                                           "changes applied"}
        for name in C_LIBRARY[self.FORM]:
            with self.subTest(name):
                source = element(self.sbom, account.spdx_id("Release", name))
                self.assertEqual(source["comment"], "The source of the C "
                                 "library that the archives for any Linux "
                                 f"carry: {forms[name]}, 2.36-1.")
                self.assertEqual(source["licenseConcluded"],
                                 f"{LGPL} AND GPL-2.0-or-later")
                self.assertIn((source["SPDXID"], "GENERATED_FROM",
                               GLIBC_SOURCE), self.relations)
                self.assertEqual(source.get("externalRefs"), [{
                    "referenceCategory": "PACKAGE-MANAGER",
                    "referenceType": "purl", "referenceLocator":
                        "pkg:deb/debian/glibc-source@2.36-1?arch=all"}]
                    if self.FORM == "deb" else None)

    def test_names_each_member_that_a_program_takes_with_its_licence(self):
        self.assertEqual(
            self.relations[PROG, "STATIC_LINK", LIBC],
            f"it carries crt1.o, under {LGPL} AND LicenseRef-Fixture; of "
            f"libc.a, the 2 members a.o b.o, under {LGPL}; of libc.a, "
            f"gram.o, under {LGPL} AND {BISON}")

    def test_relates_programs_packages_and_sources(self):
        deb = "SPDXRef-Release-fix-1.0-amd64.deb"
        wanted = [
            ("SPDXRef-DOCUMENT", "DESCRIBES", ARCHIVE),
            (ARCHIVE, "GENERATED_FROM", SOURCE_TARBALL),
            (PROG, "GENERATED_FROM", SOURCE_TARBALL),
            (ARCHIVE, "CONTAINS", PROG),
            ("SPDXRef-Package-deb-g-12-amd64-12.2.0-14", "BUILD_TOOL_OF",
             ARCHIVE),
            (LIBC, "GENERATED_FROM", GLIBC_SOURCE),
            (ZIP, "CONTAINS", ZIP_PROG),
            (ZIP_PROG, "STATIC_LINK", MINGW_ID),
            (ZIP_PROG, "STATIC_LINK", GCC_MINGW_ID),
            ("SPDXRef-Package-deb-g-mingw-w64-i686-win32-amd64-12.2.0-14-25.2",
             "BUILD_TOOL_OF", ZIP),
            (deb, "DEPENDS_ON", "SPDXRef-Package-deb-libc6-amd64"),
            (PROG, "STATIC_LINK",
             f"SPDXRef-Package-deb-{LIBGCC}-amd64-12.2.0-14"),
            ("SPDXRef-File-fix-1.0-amd64.deb-usr-bin-prog", "STATIC_LINK",
             LIBC)]
        for relation in wanted:
            self.assertIn(relation, self.relations)
        self.assertEqual(
            sorted(p["packageFileName"] for p in self.sbom["packages"]
                   if "packageFileName" in p),
            ["fix-1.0-linux-x86_64.tar.gz", "fix-1.0-win32.zip",
             "fix_1.0.dsc", "fix_1.0.tar.xz", "fix_1.0_amd64.deb"]
            + sorted(C_LIBRARY[self.FORM]))
        self.assertEqual(
            {i["licenseId"]: i["extractedText"]
             for i in self.sbom["hasExtractedLicensingInfos"]},
            {"LicenseRef-Fixture": "The fixture's own terms.\n",
             "LicenseRef-quoted": "Quoted as they stand."})

    def test_is_the_same_whatever_the_order_of_the_records(self):
        # The .deb takes gram.o before crt1.o, the archive crt1.o first.
        options = release("records-in-order", form=self.FORM, deb_record=[
            ("prog", "member", "/x/libc.a", "gram.o", GLIBC,
             f"{LGPL} AND {BISON}")] + DEB_RECORD)
        written = []
        for records in (options.record, options.record[::-1]):
            account.write_sbom(argparse.Namespace(**dict(
                vars(options), record=records)))
            with open(options.output, "rb") as f:
                written.append(f.read())
        self.assertEqual(written[0], written[1])

    def test_stops_on_a_deb_that_depends_on_nothing(self):
        for depends in ("", "Depends:\n"):
            with self.subTest(depends=depends):
                options = release("sbom-depends-on-nothing", depends=depends)
                with self.assertRaisesRegex(
                        account.Failure, r"fix_1\.0_amd64\.deb depends on "
                        "nothing: dpkg-shlibdeps did not name"):
                    account.write_sbom(options)

    def refusal(self, options):
        """What the SBOM's writer says of a release that it refuses."""
        with self.assertRaises(account.Failure) as refused:
            account.write_sbom(options)
        return str(refused.exception)

    def test_stops_on_a_member_made_from_a_grammar_that_no_row_names(self):
        table_without = TABLE.replace("Takes: libc.a(gram.o)",
                                      "Takes: libc.a(gram*.o)")
        cases = [("gram.o, from the tree", table_without, INPUTS,
                  "libc.a(gram.o), which prog carries, is made from "
                  "intl/gram.y"),
                 ("extra.o, from a patch", TABLE, dict(INPUTS, other=[
                     ("/x/libc.a", "member", ("extra.o",))]),
                  "libc.a(extra.o), which other carries, is made from "
                  "posix/extra.y"),
                 ("scan.o, from a flex grammar", TABLE, dict(INPUTS, other=[
                     ("/x/libc.a", "member", ("a.o", "scan.o"))]),
                  "libc.a(scan.o), which other carries, is made from "
                  "intl/scan.l")]
        for case, licences, inputs, message in cases:
            with self.subTest(case):
                options = release("generated", licences, inputs,
                                  form=self.FORM)
                member = message.split(",")[0]
                self.assertEqual(self.refusal(options), f"{message}: "
                                 f"{options.licences} names no row for "
                                 f"{member} with its generator's licence")

    def test_stops_on_a_release_that_it_cannot_describe(self):
        def record_of_no_file(options):
            options.record.append("fix-1.0-gone.tar.gz=" +
                                  options.record[0].partition("=")[2])

        def stray(options):
            make(os.path.join(options.dist, "stray.txt"), "")

        def source_as_zip(options):
            options.c_library.append(os.path.basename(
                make(os.path.join(options.dist, "glibc_2.36.zip"), "")))

        # Each case: what breaks the release, and what the writer says.
        cases = [
            ("a --record for a file that dist/ does not hold",
             record_of_no_file, "{dist} holds no fix-1.0-gone.tar.gz"),
            ("a file of glibc's source that dist/ does not hold",
             lambda o: o.c_library.append("glibc_2.36-2.dsc"),
             "{dist} holds no glibc_2.36-2.dsc"),
            ("the release's own source missing",
             lambda o: os.remove(os.path.join(o.dist, "fix_1.0.dsc")),
             "{dist} holds no fix_1.0.dsc"),
            ("no file of glibc's source", lambda o: o.c_library.__delitem__(
                slice(1, None)),
             "--c-library names no file of the C library's source"),
            ("a file that no release makes", stray,
             "{dist}/stray.txt is no file that a release makes"),
            ("a form of glibc's source that Debian does not make",
             source_as_zip,
             "glibc_2.36.zip is no form of glibc's source that Debian makes"),
        ]
        for case, change, message in cases:
            with self.subTest(case):
                options = release("undescribed", form=self.FORM)
                change(options)
                self.assertEqual(self.refusal(options),
                                 message.format(dist=options.dist))

    def test_stops_on_a_glibc_whose_source_the_release_does_not_carry(self):
        cases = [
            ("the source of another version", {"c_version": "2.37-1"},
             "fix-1.0-linux-x86_64.tar.gz carries glibc 2.36-1, whose "
             "source the release does not carry"),
            ("a .deb of another version's start files", {"deb_record": [
                (p, u, i, m, dict(d, version="2.35-1") if d is GLIBC else d,
                 licence) for p, u, i, m, d, licence in DEB_RECORD]},
             "fix_1.0_amd64.deb carries glibc 2.35-1, whose source the "
             "release does not carry"),
            ("members of another version's library, without its start files",
             {"deb_record": DEB_RECORD + [
                 ("prog", "member", "/x/libc.a", "a.o",
                  dict(GLIBC, version="2.35-1"), LGPL)]},
             "fix_1.0_amd64.deb carries glibc 2.35-1, whose source the "
             "release does not carry")]
        for case, change, message in cases:
            with self.subTest(case):
                self.assertEqual(self.refusal(release(
                    "other-glibc", form=self.FORM, **change)), message)

    def test_the_check_passes_it_and_refuses_it_broken(self):
        with open(SPDX_IDS) as ids, open(SPDX_EXCEPTIONS) as exceptions:
            lists = json.load(ids), json.load(exceptions)
        schema = load(SCHEMA)

        def faults(sbom):
            check = sbom_check.Check(sbom, self.options.output, schema, *lists,
                                     ["prog", "other"])
            for rule in check.RULES:
                rule(check)
            return check.faults

        self.assertEqual(faults(self.sbom), [])
        for case, change, wanted in BROKEN:
            with self.subTest(case):
                broken = copy.deepcopy(self.sbom)
                change(broken)
                self.assertEqual(faults(broken), [
                    fault.format(source=C_LIBRARY[self.FORM][0],
                                 sources="', '".join(sorted(
                                     C_LIBRARY[self.FORM])))
                    for fault in wanted])

    def test_the_check_stops_at_the_form_that_the_other_rules_read(self):
        broken = copy.deepcopy(self.sbom)
        del find(broken, ARCHIVE)["SPDXID"]
        for case, sbom in (("an element without its SPDXID", broken),
                           ("no JSON object", [])):
            with self.subTest(case):
                path = make(os.path.join(fresh("broken-form"), "s.json"),
                            json.dumps(sbom))
                faults = sbom_check.check(path, SCHEMA, SPDX_IDS,
                                          SPDX_EXCEPTIONS, ["prog", "other"])
                self.assertTrue(faults)
                self.assertEqual([f for f in faults
                                  if not f.startswith("form: ")], [])


class SbomOfGlibcSource(Sbom):
    """The same release, that carries glibc's source as the package
    glibc-source built from it."""
    FORM = "deb"


def find(sbom, spdx_id):
    return element(sbom, spdx_id)


def drop(sbom, relation):
    """Takes a relationship out of the SBOM, which must have it."""
    kept = [r for r in sbom["relationships"] if (
        r["spdxElementId"], r["relationshipType"],
        r["relatedSpdxElement"]) != relation]
    assert len(kept) == len(sbom["relationships"]) - 1, relation
    sbom["relationships"] = kept


def licence(sbom, expression):
    find(sbom, PROG)["licenseConcluded"] = expression


def first_source(sbom):
    """The first file of glibc's source that the SBOM describes."""
    return next(n for files in C_LIBRARY.values() for n in files[:1]
                if n in [p.get("packageFileName") for p in sbom["packages"]])


def rename(sbom, spdx_id, name):
    find(sbom, spdx_id)["packageFileName"] = name


A, Z = "fix-1.0-linux-x86_64.tar.gz", "fix-1.0-win32.zip"
# The files of the fixture release but its SBOM, with {sources} for the
# files of glibc's source.
RELEASED = [A, Z, "fix_1.0.dsc", "fix_1.0.tar.xz", "fix_1.0_amd64.deb",
            "{sources}"]
HELD = ["fix-1.0-win32/README.txt", "fix-1.0-win32/THIRD-PARTY-NOTICES.txt",
        "fix-1.0-win32/other.exe", "fix-1.0-win32/prog.exe"]


def names(found):
    """A list as the check prints one, of names that may hold {source}."""
    return "[" + ", ".join(f"'{n}'" for n in found) + "]"


# Each case: an SBOM broken one way, and every fault that the check finds
# in it, {source} standing for the first file of glibc's source.
BROKEN = [
    ("a field SPDX requires, missing",
     lambda s: find(s, ARCHIVE).pop("downloadLocation"),
     ["form: packages/9: 'downloadLocation' is a required property"]),
    ("an element twice",
     lambda s: s["files"].append(copy.deepcopy(s["files"][0])),
     ["form: two elements are SPDXRef-File-fix-1.0-amd64.deb-usr-bin-other"]),
    ("a relationship to nothing",
     lambda s: next(r for r in s["relationships"] if (
         r["spdxElementId"], r["relationshipType"]) == (
         ARCHIVE, "GENERATED_FROM")).update(relatedSpdxElement="SPDXRef-x"),
     [f"form: {ARCHIVE} GENERATED_FROM SPDXRef-x names no element "
      "SPDXRef-x"]),
    ("a file's checksum changed",
     lambda s: find(s, ARCHIVE)["checksums"][0].update(checksumValue="0" * 64),
     [f"checksums: {A} has another SHA-256"]),
    ("a file of the release named as another",
     lambda s: rename(s, SOURCE_TARBALL, "fix_1.1.tar.xz"),
     ["checksums: it describes " + names(sorted(
         RELEASED[:3] + ["fix_1.0_amd64.deb", "fix_1.1.tar.xz", "{sources}"]))
      + ", the release holds " + names(RELEASED),
      "programs: the release has no one source tarball"]),
    ("the document's DESCRIBES of a file dropped",
     lambda s: drop(s, ("SPDXRef-DOCUMENT", "DESCRIBES", ARCHIVE)),
     [f"checksums: the document describes no {A}"]),
    ("a file of a package left out",
     lambda s: drop(s, (ZIP, "CONTAINS", ZIP_PROG)),
     [f"files: {Z} holds {names(HELD)}, the SBOM names "
      + names("./" + n for n in HELD if not n.endswith("prog.exe")),
      f"files: {Z}: fix-1.0-win32/prog.exe has another SHA1",
      f"files: {Z}: fix-1.0-win32/prog.exe has another SHA256",
      f"programs: {Z} holds no prog"]),
    ("a file's SHA1 changed",
     lambda s: find(s, PROG)["checksums"][0].update(checksumValue="0" * 40),
     [f"files: {A}: fix-1.0-linux-x86_64/bin/prog has another SHA1"]),
    ("a file's SHA-256 changed",
     lambda s: find(s, ZIP_PROG)["checksums"][1].update(
         checksumValue="0" * 64),
     [f"files: {Z}: fix-1.0-win32/prog.exe has another SHA256"]),
    ("a verification code changed",
     lambda s: find(s, ARCHIVE)["packageVerificationCode"].update(
         packageVerificationCodeValue="0" * 40),
     [f"files: {A}'s verification code is not its files'"]),
    ("files named but not analysed",
     lambda s: find(s, ARCHIVE).update(filesAnalyzed=False),
     [f"files: {ARCHIVE} contains files it did not analyse",
      f"files: {A}'s files are not analysed"]),
    ("a verification code on a file not analysed",
     lambda s: find(s, GLIBC_SOURCE).update(packageVerificationCode={
         "packageVerificationCodeValue": "0" * 40}),
     [f"files: {GLIBC_SOURCE} contains files it did not analyse"]),
    ("a program's C library left out",
     lambda s: drop(s, (PROG, "STATIC_LINK", LIBC)),
     [f"programs: prog in {A} links no libc6-dev"]),
    ("a program's libgcc link dropped",
     lambda s: drop(s, (PROG, "STATIC_LINK", LIBGCC_ID)),
     [f"programs: prog in {A} links no libgcc-[0-9]+-dev.*"]),
    ("a Windows program's mingw-w64 link dropped",
     lambda s: drop(s, (ZIP_PROG, "STATIC_LINK", MINGW_ID)),
     [f"programs: prog in {Z} links no mingw-w64-.*-dev"]),
    ("a Windows program's GCC link dropped",
     lambda s: drop(s, (ZIP_PROG, "STATIC_LINK", GCC_MINGW_ID)),
     [f"programs: prog in {Z} links no gcc-mingw-w64-.*"]),
    ("a program not made from the source",
     lambda s: drop(s, (PROG, "GENERATED_FROM", SOURCE_TARBALL)),
     [f"programs: prog in {A} is not made from fix_1.0.tar.xz"]),
    ("a package's compiler left out",
     lambda s: drop(s, ("SPDXRef-Package-deb-g-12-amd64-12.2.0-14",
                        "BUILD_TOOL_OF", ARCHIVE)),
     [f"programs: {A} names no compiler"]),
    ("the C library not made from its source",
     lambda s: drop(s, (LIBC, "GENERATED_FROM", GLIBC_SOURCE)),
     [f"programs: {w} links a libc6-dev not made from the source it carries"
      for w in (f"prog in {A}", f"other in {A}", "prog in fix_1.0_amd64.deb",
                "other in fix_1.0_amd64.deb")]),
    ("a file of glibc's source not made from it",
     lambda s: drop(s, (account.spdx_id("Release", first_source(s)),
                        "GENERATED_FROM", GLIBC_SOURCE)),
     ["programs: {source} is not made from glibc's source package"]),
    ("a .deb depending on nothing",
     lambda s: [drop(s, (r["spdxElementId"], "DEPENDS_ON",
                         r["relatedSpdxElement"]))
                for r in list(s["relationships"])
                if r["relationshipType"] == "DEPENDS_ON"],
     ["programs: fix_1.0_amd64.deb depends on no libc6"]),
    ("a library's licence not concluded",
     lambda s: find(s, MINGW_ID).update(licenseConcluded="NOASSERTION"),
     [f"programs: {MINGW_ID}, which programs link, concludes no licence"]),
    ("a library's licence concluded as none",
     lambda s: find(s, LIBC).update(licenseConcluded="NONE"),
     [f"programs: {LIBC}, which programs link, concludes no licence"]),
    ("a licence twice in a row", lambda s: licence(s, "MIT MIT"),
     [f"licences: {PROG}'s licenseConcluded, 'MIT MIT': Invalid symbols "
      "sequence such as (A B) for token: \"MIT\" at position: 4"]),
    ("an operator without its licence", lambda s: licence(s, "MIT AND"),
     [f"licences: {PROG}'s licenseConcluded, 'MIT AND': AND requires two "
      "or more licenses as in: MIT AND BSD"]),
    ("a licence that SPDX does not list",
     lambda s: licence(s, "Not-A-Licence"),
     [f"licences: {PROG}'s licenseConcluded, 'Not-A-Licence': Unknown "
      "license key(s): Not-A-Licence"]),
    ("a licence of its own without its text",
     lambda s: licence(s, "LicenseRef-undefined"),
     [f"licences: {PROG}'s licenseConcluded, 'LicenseRef-undefined': "
      "Unknown license key(s): LicenseRef-undefined"]),
    ("a licence in another case", lambda s: licence(s, "mit"),
     [f"licences: {PROG}'s licenseConcluded, 'mit', reads as 'MIT'"]),
    ("an exception as a licence",
     lambda s: licence(s, "Bison-exception-2.2"),
     [f"licences: {PROG}'s licenseConcluded, 'Bison-exception-2.2': A "
      "license exception symbol can only be used as an exception in a "
      "\"WITH exception\" statement. for token: \"Bison-exception-2.2\""]),
    ("a text that nothing names",
     lambda s: s["hasExtractedLicensingInfos"].append(
         {"licenseId": "LicenseRef-unused", "name": "unused",
          "extractedText": "x"}),
     ["licences: LicenseRef-unused is given and never used"]),
    ("an empty extracted text",
     lambda s: s["hasExtractedLicensingInfos"][0].update(extractedText=""),
     ["licences: LicenseRef-Fixture has no text"]),
    ("an extracted text of blanks alone",
     lambda s: s["hasExtractedLicensingInfos"][0].update(
         extractedText=" \n"),
     ["licences: LicenseRef-Fixture has no text"]),
]


class Failures(unittest.TestCase):
    """Each bad invocation or input: one line on standard error, with what
    and why, nothing on standard output, and the status 1."""

    def test_are_one_line_and_status_1(self):
        folder = fresh("failures")
        licences = table(folder)
        crti = subprocess.run(["gcc", "-print-file-name=crti.o"], check=True,
                              capture_output=True, text=True).stdout.strip()
        good_map = make(os.path.join(folder, "prog.map"), f"LOAD {crti}\n")
        link = ["--build", folder, "--compiler", shutil.which("g++"),
                "--licences", licences]
        notices = ["notices", "--output", os.path.join(folder, "out"), *link,
                   "--template", licences, "--top", "t", "--docdir", "d",
                   "--source-tarball", "s", "--source-folder", "f",
                   f"prog={good_map}"]
        make(os.path.join(folder, "a-file"), "")
        sbom = ["sbom", "--output", os.path.join(folder, "s.json"),
                "--dist", folder, "--licences", licences, "--name", "n",
                "--version", "1", "--date", "0", "--copyright",
                os.path.join(SOURCE, "debian", "copyright"),
                "--c-library", "2.36"]
        bad_table = make(os.path.join(folder, "bad", "licenses"),
                         "Package: a\nLicense MIT\n")
        bad_licence = make(os.path.join(folder, "bad-licence", "licenses"),
                           "Package: libc6-dev\nLicense: LGPL-9.9\n")
        cases = [
            ([], "the following arguments are required: command"),
            (["frob"], "invalid choice: 'frob'"),
            (notices + ["--kind", "windows"], "notices --kind windows needs "
             "--license"),
            (notices + ["--kind", "linux"], "notices --kind linux needs "
             "--relink-preset, --relink-folder, --relink-packages"),
            (["record", "--output", "r", *link[:-1], folder, "p=m"],
             "Is a directory"),
            (["record", "--output", "r", *link[:-1], folder + "/gone", "p=m"],
             "No such file or directory"),
            (["record", "--output", "r", *link[:-1], bad_table, "p=m"],
             "no field, comment or continuation"),
            (["record", "--output", "r", *link[:-1], bad_licence, "p=m"],
             f"{bad_licence}:2: libc6-dev: LGPL-9.9 is no SPDX licence"),
            (["record", "--output", "r", *link, "prog"],
             "prog is no PROGRAM=MAP"),
            (["record", "--output", "r", *link, "prog=" + folder + "/gone"],
             "gone: No such file or directory"),
            (["record", "--output", os.path.join(folder, "a-file", "r"),
              *link, f"prog={good_map}"], "a-file: File exists"),
            (sbom + ["--maintainer", "nobody <x>", "--record", "x"],
             "--record x is no FILE=RECORD"),
            (sbom + ["--maintainer", "nobody"], "is no \"NAME <EMAIL>\""),
            (sbom[:-2] + ["--maintainer", "n <x>"],
             "the following arguments are required: --c-library"),
            ([*sbom[:12], "soon", *sbom[13:], "--maintainer", "n <x>"],
             "invalid int value: 'soon'"),
        ]
        for arguments, message in cases:
            with self.subTest(" ".join(arguments)):
                result = subprocess.run(
                    ["/usr/bin/python3", "-B", ACCOUNT, *arguments],
                    capture_output=True, text=True)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("account.py: "), lines[0])
                self.assertEqual(lines[0].count("account.py"), 1, lines[0])
                self.assertIn(message, lines[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
