"""The SBOM's writer, licensing/sbom.py, on the fixture release of
fixture_release.py in each of the forms of glibc's source: what it
concludes of each element, how it relates them, and each release that
it refuses, with what it says; and debian/copyright as it reads it."""

import os
import unittest

from fixture_release import (ARCHIVE, C_LIBRARY, DEB_RECORD, GCC_MINGW_ID,
                             GLIBC_SOURCE, LIBC, LIBGCC_ID, MINGW_ID, PROG,
                             SOURCE_TARBALL, ZIP, ZIP_PROG, element, load,
                             release, write_sbom)
from fixtures import BISON, GLIBC, LGPL, LIBGCC, RUNTIME, SOURCE, make
from licensing import Failure, sbom


class Sbom(unittest.TestCase):
    # The form of glibc's source that the release carries.
    FORM = "dsc"

    @classmethod
    def setUpClass(cls):
        cls.options = release("sbom-" + cls.FORM, form=cls.FORM)
        write_sbom(cls.options)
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
            self.assertEqual(element(self.sbom, sbom.spdx_id("Release", name))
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

    def test_names_the_source_package_of_a_library_by_its_own_version(self):
        # Debian's GCC for mingw-w64 is 12.2.0-14+25.2, of its source 25.2.
        self.assertEqual(element(self.sbom, GCC_MINGW_ID)["sourceInfo"],
                         "built from the Debian source package gcc-mingw-w64 "
                         "25.2")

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
                source = element(self.sbom, sbom.spdx_id("Release", name))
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
            {i["licenseId"]: (i["name"], i["extractedText"])
             for i in self.sbom["hasExtractedLicensingInfos"]},
            {"LicenseRef-Fixture": ("Fixture", "The fixture's own terms.\n"),
             "LicenseRef-quoted": ("quoted", "Quoted as they stand.")})

    def test_is_the_same_whatever_the_order_of_the_records(self):
        # The .deb takes gram.o before crt1.o, the archive crt1.o first.
        options = release("records-in-order", form=self.FORM, deb_record=[
            ("prog", "member", "/x/libc.a", ("gram.o",), GLIBC,
             f"{LGPL} AND {BISON}")] + DEB_RECORD)
        written = []
        for records in (options.records,
                        dict(reversed(options.records.items()))):
            options.records = records
            write_sbom(options)
            with open(options.output, "rb") as f:
                written.append(f.read())
        self.assertEqual(written[0], written[1])

    def test_stops_on_a_deb_that_depends_on_nothing(self):
        for depends in ("", "Depends:\n"):
            with self.subTest(depends=depends):
                options = release("sbom-depends-on-nothing", depends=depends)
                with self.assertRaisesRegex(
                        Failure, r"fix_1\.0_amd64\.deb depends on "
                        "nothing: dpkg-shlibdeps did not name"):
                    write_sbom(options)

    def test_relates_a_deb_to_each_package_that_it_may_depend_on(self):
        options = release("sbom-alternatives", form=self.FORM, depends=(
            "Depends: libc6 (>= 2.34), libfix1 | libfix2 (>= 2)\n"))
        write_sbom(options)
        document = load(options.output)
        deb = "SPDXRef-Release-fix-1.0-amd64.deb"
        depended = {r["relatedSpdxElement"]
                    for r in document["relationships"]
                    if (r["spdxElementId"], r["relationshipType"]) == (
                        deb, "DEPENDS_ON")}
        self.assertEqual({spdx: element(document, spdx)["comment"]
                          for spdx in depended}, {
            "SPDXRef-Package-deb-libc6-amd64":
                "fix_1.0_amd64.deb depends on libc6 (>= 2.34)",
            "SPDXRef-Package-deb-libfix1-amd64":
                "fix_1.0_amd64.deb depends on libfix1 | libfix2 (>= 2)",
            "SPDXRef-Package-deb-libfix2-amd64":
                "fix_1.0_amd64.deb depends on libfix1 | libfix2 (>= 2)"})

    def refusal(self, options):
        """What the SBOM's writer says of a release that it refuses."""
        with self.assertRaises(Failure) as refused:
            write_sbom(options)
        return str(refused.exception)

    def test_stops_on_a_release_that_it_cannot_describe(self):
        def record_of_no_file(options):
            options.records["fix-1.0-gone.tar.gz"] = next(
                iter(options.records.values()))

        def stray(options):
            make(os.path.join(options.dist, "stray.txt"), "")

        def source_as_zip(options):
            options.c_library.append(os.path.basename(
                make(os.path.join(options.dist, "glibc_2.36.zip"), "")))

        def archive_as(data):
            def change(options):
                path = os.path.join(options.dist, "fix-1.0-linux-x86_64.tar.gz")
                with open(path, "rb") as f:
                    make(path, data(f.read()))
            return change

        # Each case: what breaks the release, and what the writer says.
        cases = [
            ("an archive that is no gzip", archive_as(lambda d: b"none\n"),
             "{dist}/fix-1.0-linux-x86_64.tar.gz: not a gzip file"),
            ("an archive cut short", archive_as(lambda d: d[:len(d) // 2]),
             "{dist}/fix-1.0-linux-x86_64.tar.gz: Compressed file ended "
             "before the end-of-stream marker was reached"),
            ("a record for a file that dist/ does not hold",
             record_of_no_file, "{dist} holds no fix-1.0-gone.tar.gz"),
            ("a file of glibc's source that dist/ does not hold",
             lambda o: o.c_library.append("glibc_2.36-2.dsc"),
             "{dist} holds no glibc_2.36-2.dsc"),
            ("the release's own source missing",
             lambda o: os.remove(os.path.join(o.dist, "fix_1.0.dsc")),
             "{dist} holds no fix_1.0.dsc"),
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
                 ("prog", "member", "/x/libc.a", ("a.o",),
                  dict(GLIBC, version="2.35-1"), LGPL)]},
             "fix_1.0_amd64.deb carries glibc 2.35-1, whose source the "
             "release does not carry")]
        for case, change, message in cases:
            with self.subTest(case):
                self.assertEqual(self.refusal(release(
                    "other-glibc", form=self.FORM, **change)), message)


class SbomOfGlibcSource(Sbom):
    """The same release, that carries glibc's source as the package
    glibc-source built from it."""
    FORM = "deb"


class Copyright(unittest.TestCase):
    def test_debian_copyright_is_the_license_in_debian_form(self):
        paragraphs, _ = sbom.read_copyright(
            os.path.join(SOURCE, "debian", "copyright"))
        with open(os.path.join(SOURCE, "LICENSE")) as f:
            license = f.read()
        holder = next(line for line in license.splitlines()
                      if line.startswith("Copyright (c) "))
        terms = license[license.index("Permission"):].strip()
        self.assertEqual(paragraphs[0], ("MIT", holder, terms))


if __name__ == "__main__":
    unittest.main(verbosity=2)
