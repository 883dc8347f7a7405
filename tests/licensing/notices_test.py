"""What a package owes the code of others, licensing/notices.py: the
notices of each package that the fixture's programs carry, the README's
lines on them, and the linux and windows notices, each a folder of
their own."""

import dataclasses
import os
import re
import unittest

from fixtures import (BISON, GLIBC, INPUTS, LGPL, LIBGCC, RUNTIME, TABLE,
                      fresh, make, record_rows, row)
from licensing import Failure, notices

# What the READMEs of the fixtures say of their package, and an archive's
# of linking its programs again: on the Debian of another machine than
# this one, which the README must take as it is given.
PACKAGE = notices.Package(top="fix-1.0", docdir="share/doc/fix",
                          source_tarball="fix.tar.xz", source_folder="fix-1.0")
RELINKING = notices.Relinking(
    preset="archive", folder="build/archive",
    packages="cmake g++-aarch64-linux-gnu libc6-dev:arm64",
    architectures=("arm64",), debian_release="14", scripts={})
LICENCE_TEXT = "Terms\n"
# The README's lines on the packages that the fixture's Windows programs
# carry.
THIRD_PARTY = f"""\
  libc6-dev 2.36-1, from Debian's glibc:
    all that the programs take of it is under LGPL-2.1-or-later;
    crt1.o, which prog.exe alone carries, also under LicenseRef-Fixture;
    libc.a's gram.o, which prog.exe alone carries, also under
      GPL-3.0-or-later WITH Bison-exception-2.2
  {LIBGCC} 12.2.0-14, from Debian's gcc-12:
    all that the programs take of it is under GPL-3.0-or-later WITH
      GCC-exception-3.1
"""


def template(folder, kind):
    """A README of the kind, with its parts beside it, in folder."""
    path = make(os.path.join(folder, "template", "README.txt"),
                "@PACKAGE_TOP@\n@THIRD_PARTY@" + (
                    "@SIGNATURE@" if kind == "windows" else
                    "@C_LIBRARY_FILES@@C_LIBRARY_VERSION@ "
                    "@C_LIBRARY_NOTICES@ @RELINK_PRESET@ @RELINKED@ "
                    "@DEBIAN_RELEASE@ @SOURCE_TARBALL@ @SOURCE_FOLDER@\n"
                    "@RELINK_PACKAGES@\n"))
    make(os.path.join(folder, "template", "unsigned.txt"),
         "unsigned\n@DOWNLOAD_MARK@\n")
    make(os.path.join(folder, "template", "signed.txt"),
         "@PUBLISHER@\n@DOWNLOAD_MARK@\n")
    make(os.path.join(folder, "template", "download-mark.txt"), "mark\n")
    return path


def windows_notices(folder, publisher="", translations=()):
    """The fixture's zip notices in folder/out, of the fixture's links."""
    rows, rows_table = record_rows(folder)
    notices.write_windows_notices(
        os.path.join(folder, "out"), rows, rows_table,
        template(folder, "windows"), PACKAGE,
        make(os.path.join(folder, "LICENSE"), LICENCE_TEXT), publisher,
        list(translations))


class Notices(unittest.TestCase):
    def test_ship_the_copyright_file_each_gnu_licence_and_each_notice(self):
        folder = fresh("notices")
        self.assertEqual(notices.notice_files("libc6-dev", *record_rows(
            folder)), ["/usr/share/doc/libc6-dev/copyright",
                       "/usr/share/common-licenses/LGPL-2.1",
                       "/usr/share/common-licenses/GPL-3",
                       os.path.join(folder, "licence-texts",
                                    "gram-notice.txt")])

    def test_stop_on_a_notice_that_is_missing(self):
        _, rows_table = record_rows(fresh("notice-missing"))
        rows = [row("prog", "object", "/x/crt1.o", (),
                    dict(GLIBC, package="libfixture-dev"), "MIT")]
        with self.assertRaises(Failure) as raised:
            notices.notice_files("libfixture-dev", rows, rows_table)
        self.assertEqual(str(raised.exception),
                         "/usr/share/doc/libfixture-dev/copyright, a notice "
                         "of libfixture-dev, is missing")

    def test_readme_names_each_part_under_a_licence_of_its_own(self):
        rows, rows_table = record_rows(fresh("third-party"))
        self.assertEqual(notices.third_party(rows, rows_table, ".exe"),
                         THIRD_PARTY)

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
                rows, rows_table = record_rows(folder, inputs, licences)
                self.assertEqual(notices.third_party(rows, rows_table,
                                                     ".exe"), lines + f"""\
  {LIBGCC} 12.2.0-14, from Debian's gcc-12:
    all that the programs take of it is under GPL-3.0-or-later WITH
      GCC-exception-3.1
""")

    def test_relinking_explains_a_linker_script_and_refuses_no_c_library(self):
        folder = fresh("relinking")
        rows, _ = record_rows(folder)
        rows.append(row("prog", "script", "/x/libc.so", (), GLIBC, "-"))
        relinking = dataclasses.replace(RELINKING, scripts={"/x/libc.so": [
            "/lib/x86_64-linux-gnu/libc.so.6",
            "/usr/lib/x86_64-linux-gnu/libc_nonshared.a"]})
        self.assertEqual(notices.relinking_values(
            rows, PACKAGE.docdir, relinking)["C_LIBRARY_SCRIPTS"], """
libc.so is a linker script that names libc.so.6 and libc_nonshared.a by
their paths in /lib/x86_64-linux-gnu and /usr/lib/x86_64-linux-gnu: in
the folder, make it name the folder's:

  $ sed -i 's,/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libc.so"
  $ sed -i 's,/usr/lib/x86_64-linux-gnu/,'"$GLIBC"'/,g' "$GLIBC/libc.so"

""")
        with self.assertRaises(Failure) as raised:
            notices.relinking_values([r for r in rows
                                      if r.package != "libc6-dev"],
                                     PACKAGE.docdir, relinking)
        self.assertEqual(str(raised.exception),
                         "the programs carry no one C library, glibc")

    def test_relinking_refuses_an_architecture_that_no_package_is_of(self):
        rows, _ = record_rows(fresh("relinking-architectures"))
        relinking = dataclasses.replace(RELINKING,
                                        architectures=("arm64", "armhf"))
        with self.assertRaises(Failure) as raised:
            notices.relinking_values(rows, PACKAGE.docdir, relinking)
        self.assertEqual(str(raised.exception), "no package of cmake "
                         "g++-aarch64-linux-gnu libc6-dev:arm64 is of the "
                         "architecture armhf")

    def test_for_linux_are_a_folder_a_package_and_the_readme(self):
        folder = fresh("linux-notices")
        out = os.path.join(folder, "out")
        rows, rows_table = record_rows(folder)
        notices.write_linux_notices(out, rows, rows_table,
                                    template(folder, "linux"), PACKAGE,
                                    RELINKING)
        found = sorted(os.path.relpath(os.path.join(top, name), out)
                       for top, _, names in os.walk(out) for name in names)
        third_party = "share/doc/fix/third-party/libc6-dev/"
        self.assertEqual(found, ["README.txt"] + [
            third_party + name for name in (
                "GPL-3", "LGPL-2.1", "copyright", "gram-notice.txt")] + [
            f"share/doc/fix/third-party/{LIBGCC}/" + name
            for name in ("GPL-3", "copyright")])
        with open(os.path.join(out, third_party, "gram-notice.txt")) as f:
            self.assertEqual(f.read(), "/* The generator's notice. */\n")
        with open(os.path.join(out, "README.txt")) as f:
            readme = f.read()
        self.assertEqual(readme.split("\n")[0], "fix-1.0")
        self.assertIn("libc.a's gram.o, which prog alone carries,", readme)
        self.assertIn("  crt1.o libc.a libm.a\n"
                      "2.36-1 share/doc/fix/third-party/libc6-dev archive "
                      "build/archive 14 fix.tar.xz fix-1.0\n"
                      "  cmake g++-aarch64-linux-gnu libc6-dev:arm64\n\n"
                      "(libc6-dev:arm64 once \"dpkg --add-architecture "
                      "arm64\" and \"apt-get\nupdate\" have run)\n", readme)

    def test_for_windows_are_one_text_for_notepad(self):
        folder = fresh("windows-notices")
        windows_notices(folder)
        with open(os.path.join(folder, "out", "THIRD-PARTY-NOTICES.txt"),
                  "rb") as f:
            text = f.read()
        self.assertTrue(text.startswith(b"\xef\xbb\xbf"))
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""))
        text = text.decode("utf-8-sig").replace("\r\n", "\n")
        for path in ("/usr/share/doc/libc6-dev/copyright",
                     "/usr/share/common-licenses/GPL-3"):
            with open(path) as f:
                self.assertIn(f"\n---- {path}\n\n{f.read()}\n", text)
        self.assertIn("/* The generator's notice. */\n", text)
        with open(os.path.join(folder, "out", "texts", "README.txt")) as f:
            self.assertEqual(f.read(),
                             f"fix-1.0\n{THIRD_PARTY}unsigned\nmark\n")

    def test_for_windows_head_each_library_s_notices_with_its_licence(self):
        folder = fresh("windows-each-library")
        windows_notices(folder)
        with open(os.path.join(folder, "out", "texts",
                               "THIRD-PARTY-NOTICES.txt")) as f:
            text = f.read()
        rule = "=" * 72
        self.assertEqual(
            re.findall(rf"^{rule}\n(.*)\n(.*)\n{rule}$|^---- (.*)$", text,
                       re.M), [
                ("libc6-dev 2.36-1, from Debian's glibc",
                 f"{LGPL} AND LicenseRef-Fixture AND {BISON}", ""),
                ("", "", "/usr/share/doc/libc6-dev/copyright"),
                ("", "", "/usr/share/common-licenses/LGPL-2.1"),
                ("", "", "/usr/share/common-licenses/GPL-3"),
                ("", "", os.path.join(folder, "licence-texts",
                                      "gram-notice.txt")),
                (f"{LIBGCC} 12.2.0-14, from Debian's gcc-12", RUNTIME, ""),
                ("", "", f"/usr/share/doc/{LIBGCC}/copyright"),
                ("", "", "/usr/share/common-licenses/GPL-3")])
        for package in ("libc6-dev", LIBGCC):
            with self.subTest(package):
                path = f"/usr/share/doc/{package}/copyright"
                with open(path) as f:
                    self.assertIn(f"\n---- {path}\n\n{f.read()}\n", text)

    def test_for_windows_hold_the_licence_of_the_programs(self):
        folder = fresh("windows-licence")
        windows_notices(folder)
        # In texts/ as it is, and beside them as Notepad reads it.
        for name, text in [("texts/LICENSE.txt", b"Terms\n"),
                           ("LICENSE.txt", b"\xef\xbb\xbfTerms\r\n")]:
            with self.subTest(name):
                with open(os.path.join(folder, "out", name), "rb") as f:
                    self.assertEqual(f.read(), text)

    def test_for_windows_signed_name_the_publisher(self):
        folder = fresh("windows-signed-notices")
        windows_notices(folder, publisher="Fix Team")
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
                translations = [(os.path.join(pt, "README.txt"),
                                 "LEIA-ME.txt")]
                if part:
                    with self.assertRaises(Failure) as stop:
                        windows_notices(folder, translations=translations)
                    self.assertEqual(str(stop.exception), (
                        f"{pt}/{part} names no @{value}@, which "
                        f"{folder}/template/{part} names"))
                    continue
                windows_notices(folder, translations=translations)
                with open(os.path.join(folder, "out", "texts",
                                       "LEIA-ME.txt")) as f:
                    self.assertEqual(
                        f.read(),
                        f"fix-1.0\n{THIRD_PARTY}sem assinatura\nmarca\n")
                with open(os.path.join(folder, "out", "LEIA-ME.txt"),
                          "rb") as f:
                    self.assertTrue(f.read().startswith(b"\xef\xbb\xbf"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
