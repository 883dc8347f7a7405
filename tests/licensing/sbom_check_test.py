"""The release's check of its SBOM, release/sbom_check.py: that it
passes the SBOM that the account writes of the fixture release of
fixture_release.py, in each of the forms of glibc's source, and every
fault that it finds in that SBOM broken one way, and its status and
lines as the release runs it; and, its command line run in the test's
own process, a package of the release or an SBOM that it cannot read,
and its usage, given no program."""

import copy
import json
import os
import subprocess
import unittest

from fixture_release import (ARCHIVE, C_LIBRARY, GCC_MINGW_ID, GLIBC_SOURCE,
                             LIBC, LIBGCC_ID, MINGW_ID, PROG, SOURCE_TARBALL,
                             ZIP, ZIP_PROG, element, load, release,
                             write_sbom)
from fixtures import SOURCE, fresh, in_process, make
from licensing import Failure, expressions, sbom
import sbom_check

SCHEMA = os.path.join(SOURCE, "release", "spdx-2.3-schema.json")
# The fixture release, as the check names its files.
FIX = sbom_check.Release("fix", "1.0")
# The check, as the release runs it.
CHECK = ["/usr/bin/python3", "-B",
         os.path.join(SOURCE, "release", "sbom_check.py")]
LISTS = expressions.spdx_lists()
SPDX_IDS, SPDX_EXCEPTIONS = (LISTS[kind][1] for kind in expressions.KINDS)


def checked(*arguments):
    """The check's status, standard output and standard error, its
    command line run in the test's own process."""
    run = in_process(sbom_check.main, *arguments)
    return run.returncode, run.stdout, run.stderr


def find(document, spdx_id):
    return element(document, spdx_id)


def drop(document, relation):
    """Takes a relationship out of the SBOM, which must have it."""
    kept = [r for r in document["relationships"] if (
        r["spdxElementId"], r["relationshipType"],
        r["relatedSpdxElement"]) != relation]
    assert len(kept) == len(document["relationships"]) - 1, relation
    document["relationships"] = kept


def licence(document, expression):
    find(document, PROG)["licenseConcluded"] = expression


def first_source(document):
    """The first file of glibc's source that the SBOM describes."""
    return next(n for files in C_LIBRARY.values() for n in files[:1]
                if n in [p.get("packageFileName")
                         for p in document["packages"]])


def rename(document, spdx_id, name):
    find(document, spdx_id)["packageFileName"] = name


def twice(document, spdx_id, at, **changed):
    """A second element of the file that spdx_id names, put at at among
    the packages, with the fields changed."""
    document["packages"].insert(at, dict(copy.deepcopy(find(
        document, spdx_id)), SPDXID="SPDXRef-twice", **changed))


def extra_file(document):
    """A file that the archive is said to hold, and does not."""
    document["files"].append(dict(
        copy.deepcopy(find(document, PROG)), SPDXID="SPDXRef-File-extra",
        fileName="./fix-1.0-linux-x86_64/extra"))
    document["relationships"].append({
        "spdxElementId": ARCHIVE, "relationshipType": "CONTAINS",
        "relatedSpdxElement": "SPDXRef-File-extra"})


def another_tool(document):
    """The compiler of the archive dropped, and another package named its
    build tool instead."""
    drop(document, ("SPDXRef-Package-deb-g-12-amd64-12.2.0-14",
                    "BUILD_TOOL_OF", ARCHIVE))
    document["relationships"].append({
        "spdxElementId": LIBC, "relationshipType": "BUILD_TOOL_OF",
        "relatedSpdxElement": ARCHIVE})


A, Z = "fix-1.0-linux-x86_64.tar.gz", "fix-1.0-win32.zip"
# The files of the fixture release but its SBOM, with {sources} for the
# files of glibc's source.
RELEASED = [A, Z, "fix_1.0.dsc", "fix_1.0.tar.xz", "fix_1.0_amd64.deb",
            "{sources}"]
HELD = ["fix-1.0-win32/README.txt", "fix-1.0-win32/THIRD-PARTY-NOTICES.txt",
        "fix-1.0-win32/other.exe", "fix-1.0-win32/prog.exe"]
ARCHIVE_HELD = ["fix-1.0-linux-x86_64/README.txt",
                "fix-1.0-linux-x86_64/bin/other",
                "fix-1.0-linux-x86_64/bin/prog",
                "fix-1.0-linux-x86_64/share/doc/fix/third-party/libc6-dev/"
                "copyright",
                "fix-1.0-linux-x86_64/share/man/man1/prog.1.gz"]


def names(found):
    """A list as the check prints one, of names that may hold {source}."""
    return "[" + ", ".join(f"'{n}'" for n in found) + "]"


# Each case: an SBOM broken one way, and every fault that the check finds
# in it, {source} standing for the first file of glibc's source, and
# {twice} for the files of glibc's source with the first twice.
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
    ("a relationship from nothing",
     lambda s: next(r for r in s["relationships"] if (
         r["spdxElementId"], r["relationshipType"]) == (
         ARCHIVE, "GENERATED_FROM")).update(spdxElementId="SPDXRef-y"),
     [f"form: SPDXRef-y GENERATED_FROM {SOURCE_TARBALL} names no element "
      "SPDXRef-y"]),
    ("a file's checksum changed",
     lambda s: find(s, ARCHIVE)["checksums"][0].update(checksumValue="0" * 64),
     [f"checksums: {A} has another SHA-256"]),
    ("a file of the release named as another",
     lambda s: rename(s, SOURCE_TARBALL, "fix_1.1.tar.xz"),
     ["checksums: it describes " + names(sorted(
         RELEASED[:3] + ["fix_1.0_amd64.deb", "fix_1.1.tar.xz", "{sources}"]))
      + ", the release holds " + names(RELEASED),
      "programs: the release has no one source tarball, fix_1.0.tar.xz"]),
    ("a package of the release named by a second element after it",
     lambda s: twice(s, ARCHIVE, len(s["packages"]), checksums=[
         {"algorithm": "SHA256", "checksumValue": "0" * 64}]),
     ["checksums: it describes " + names([A] + RELEASED)
      + ", the release holds " + names(RELEASED)]),
    ("a file of glibc's source named by a second element before it",
     lambda s: twice(s, sbom.spdx_id("Release", first_source(s)), 0),
     ["checksums: it describes " + names(RELEASED[:5] + ["{twice}"])
      + ", the release holds " + names(RELEASED)]),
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
    ("a file named that a package does not hold", extra_file,
     [f"files: {A} holds {names(ARCHIVE_HELD)}, the SBOM names "
      + names(["./" + n for n in ARCHIVE_HELD[:3]]
              + ["./fix-1.0-linux-x86_64/extra"]
              + ["./" + n for n in ARCHIVE_HELD[3:]])]),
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
    ("another package named a package's build tool", another_tool,
     [f"programs: {A} names no compiler"]),
    ("the C library not made from its source",
     lambda s: drop(s, (LIBC, "GENERATED_FROM", GLIBC_SOURCE)),
     [f"programs: {w} links a libc6-dev not made from the source it carries"
      for w in (f"prog in {A}", f"other in {A}", "prog in fix_1.0_amd64.deb",
                "other in fix_1.0_amd64.deb")]),
    ("a file of glibc's source not made from it",
     lambda s: drop(s, (sbom.spdx_id("Release", first_source(s)),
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


class SbomCheck(unittest.TestCase):
    # The form of glibc's source that the release carries.
    FORM = "dsc"

    @classmethod
    def setUpClass(cls):
        cls.options = release("sbom-check-" + cls.FORM, form=cls.FORM)
        write_sbom(cls.options)
        cls.sbom = load(cls.options.output)

    def test_passes_it_and_refuses_it_broken(self):
        lists = load(SPDX_IDS), load(SPDX_EXCEPTIONS)
        schema = load(SCHEMA)

        def faults(document):
            check = sbom_check.Check(document, self.options.output, schema,
                                     *lists, FIX, ["prog", "other"])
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
                                     C_LIBRARY[self.FORM])),
                                 twice="', '".join(sorted(
                                     C_LIBRARY[self.FORM] +
                                     C_LIBRARY[self.FORM][:1])))
                    for fault in wanted])

    def test_fails_with_a_line_for_each_fault_as_the_release_runs_it(self):
        options = release("sbom-check-status-" + self.FORM, form=self.FORM)
        write_sbom(options)
        command = [*CHECK, options.output, SCHEMA, "fix", "1.0", "prog",
                   "other"]
        passed = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual((passed.returncode, passed.stdout, passed.stderr),
                         (0, f"sbom-check: {options.output} holds for every "
                          "file of the release\n", ""))
        broken = load(options.output)
        find(broken, ARCHIVE)["checksums"][0].update(checksumValue="0" * 64)
        drop(broken, ("SPDXRef-DOCUMENT", "DESCRIBES", ZIP))
        make(options.output, json.dumps(broken))
        failed = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual((failed.returncode, failed.stdout, failed.stderr), (
            1, "", f"sbom-check: checksums: {A} has another SHA-256\n"
            f"sbom-check: checksums: the document describes no {Z}\n"))

    # Each case: a package of the release that the check cannot read, what
    # it holds instead, and why the check cannot read it.
    UNREADABLE = [
        ("a zip that is none", Z, lambda data: b"no zip\n",
         "File is not a zip file"),
        ("an archive that is no gzip", A, lambda data: b"no archive\n",
         "not a gzip file"),
        ("an archive cut short", A, lambda data: data[:len(data) // 2],
         "Compressed file ended before the end-of-stream marker was "
         "reached"),
    ]

    def test_says_which_package_it_cannot_read_beside_the_other_faults(self):
        for case, name, change, why in self.UNREADABLE:
            with self.subTest(case):
                options = release("sbom-check-unreadable-" + self.FORM,
                                  form=self.FORM)
                write_sbom(options)
                path = os.path.join(options.dist, name)
                with open(path, "rb") as f:
                    make(path, change(f.read()))
                self.assertEqual(
                    checked(options.output, SCHEMA, "fix", "1.0", "prog"),
                    (1, "", f"sbom-check: checksums: {name} has another "
                     f"SHA-256\nsbom-check: files: {path}: {why}\n"))

    def test_fails_on_an_sbom_that_it_cannot_read(self):
        folder = fresh("sbom-check-unread-" + self.FORM)
        gone = os.path.join(folder, "gone.json")
        no_json = make(os.path.join(folder, "no.json"), "no JSON\n")
        for path, why in [
                (gone, f"[Errno 2] No such file or directory: {gone!r}"),
                (no_json, "Expecting value: line 1 column 1 (char 0)")]:
            with self.subTest(path):
                self.assertEqual(
                    checked(path, SCHEMA, "fix", "1.0", "prog"),
                    (1, "", f"sbom-check: {why}\n"))

    def test_prints_its_usage_given_no_program(self):
        self.assertEqual(checked(self.options.output, SCHEMA, "fix", "1.0"), (
            2, "", "usage: sbom_check.py SBOM SCHEMA NAME VERSION "
            "PROGRAM...\n"))

    def test_stops_at_the_form_that_the_other_rules_read(self):
        broken = copy.deepcopy(self.sbom)
        del find(broken, ARCHIVE)["SPDXID"]
        top = "SPDXRef-File-fix-1.0-linux-x86-64.tar.gz-fix-1.0-linux-x86-64-"
        # The archive's element, which no relationship of it names then.
        related = [
            ("SPDXRef-DOCUMENT", "DESCRIBES", ARCHIVE),
            ("SPDXRef-Package-deb-g-12-amd64-12.2.0-14", "BUILD_TOOL_OF",
             ARCHIVE)] + [
            (ARCHIVE, "CONTAINS", top + name) for name in (
                "README.txt", "bin-other", "bin-prog",
                "share-doc-fix-third-party-libc6-dev-copyright",
                "share-man-man1-prog.1.gz")] + [
            (ARCHIVE, "GENERATED_FROM", SOURCE_TARBALL)]
        folder = fresh("broken-form")
        for case, document, faults in [
                ("an element without its SPDXID", broken,
                 ["form: packages/9: 'SPDXID' is a required property"] + [
                     f"form: {a} {kind} {b} names no element {ARCHIVE}"
                     for a, kind, b in related]),
                ("no JSON object", [],
                 [f"form: {folder}/s.json holds no JSON object"])]:
            with self.subTest(case):
                path = make(os.path.join(folder, "s.json"),
                            json.dumps(document))
                self.assertEqual(sbom_check.check(path, SCHEMA, FIX,
                                                  ["prog", "other"]), faults)


class Release(unittest.TestCase):
    # Each case: a file of dist/, whether it holds the fixture release's
    # programs, and whether it is the release's own, else of the C
    # library's source.
    CASES = [
        ("fix_1.0_amd64.deb", True, True),
        ("fix-1.0-linux-x86_64.tar.gz", True, True),
        ("fix-1.0-win32.zip", True, True),
        ("fix_1.0.tar.xz", False, True),
        ("fix_1.0.dsc", False, True),
        ("glibc_2.36-1.dsc", False, False),
        ("glibc-source_2.36-1_all.deb", False, False),
        ("fixes_1.0_amd64.deb", False, False),
        ("fix-tools-1.0-linux-x86_64.tar.gz", False, False),
        ("fix_1.1_amd64.deb", False, False),
        ("fix_1.0.orig.tar.xz", False, False),
    ]

    def test_names_the_project_s_own_files_by_its_name_and_version(self):
        for name, programs, ours in self.CASES:
            with self.subTest(name):
                self.assertEqual((FIX.holds_programs(name), FIX.ours(name)),
                                 (programs, ours))


class SpdxLists(unittest.TestCase):
    # Each case: a file of SPDX's lists, which the check must read as the
    # account does, the path of a list given as the rest of its row.
    CASES = [
        ("the release's own", None),
        ("a path that holds blanks", f"licences node-spdx-license-ids "
         f"{SPDX_IDS}\nexceptions  node-spdx-exceptions  /a b/c.json \n"),
        ("a row without its path", "# SPDX's.\nlicences a\n"),
        ("a kind that is none", "licence a /a.json\n"),
        ("a kind twice", "licences a /a.json\nlicences b /b.json\n"),
        ("a kind missing", "licences a /a.json\n"),
    ]

    def test_are_read_as_the_account_reads_them(self):
        folder = fresh("spdx-lists")
        for case, text in self.CASES:
            with self.subTest(case):
                path = make(os.path.join(folder, "spdx-lists"), text) \
                    if text else sbom_check.SPDX_LISTS
                try:
                    wanted = {kind: list_path for kind, (_, list_path) in
                              expressions.spdx_lists(path).items()}
                except Failure as failure:
                    wanted = str(failure)
                try:
                    found = sbom_check.spdx_lists(path)
                except ValueError as error:
                    found = str(error)
                self.assertEqual(found, wanted)

    def test_stop_the_check_where_the_file_is_none_of_theirs(self):
        options = release("sbom-check-lists")
        write_sbom(options)
        lists = make(os.path.join(fresh("bad-spdx-lists"), "spdx-lists"),
                     "licences a\n")
        with self.assertRaises(ValueError) as raised:
            sbom_check.check(options.output, SCHEMA, FIX, ["prog"], lists)
        self.assertEqual(str(raised.exception),
                         f"{lists}:1: no row of SPDX's lists: licences a")


class SbomCheckOfGlibcSource(SbomCheck):
    """The same release, that carries glibc's source as the package
    glibc-source built from it."""
    FORM = "deb"


if __name__ == "__main__":
    unittest.main(verbosity=2)
