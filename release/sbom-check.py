#!/usr/bin/python3
"""Checks the SBOM of a release against the release itself: its form by
SPDX 2.3's own JSON schema, and each thing it says of the files beside it,
read here again from the files, not from what wrote the SBOM.

usage: sbom-check.py SBOM SCHEMA LICENSE-IDS EXCEPTION-IDS PROGRAM...
       sbom-check.py --broken SBOM SCHEMA LICENSE-IDS EXCEPTION-IDS PROGRAM...

LICENSE-IDS and EXCEPTION-IDS are the SPDX lists of licence and exception
identifiers as JSON arrays, such as Debian's node-spdx-license-ids and
node-spdx-exceptions have them; PROGRAM, each program that the release
ships. With --broken, each rule is shown to fail on a copy of the SBOM
broken for it, and the check fails where one does not.
"""

import copy
import email.utils
import fnmatch
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import unittest
import zipfile

import jsonschema

arguments = sys.argv[1:]
broken_mode = arguments[:1] == ["--broken"]
if broken_mode:
    arguments = arguments[1:]
if len(arguments) < 5:
    sys.exit(__doc__)
sbom_path, schema_path, licence_ids, exception_ids, *PROGRAMS = arguments
DIST = os.path.dirname(os.path.abspath(sbom_path))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


SCHEMA = load(schema_path)
LICENCES = set(load(licence_ids))
EXCEPTIONS = set(load(exception_ids))
OURS = "dialogos"


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def released():
    """The release's files that the SBOM describes: all but itself and
    the checksums that list it."""
    return sorted(name for name in os.listdir(DIST) if name not in (
        os.path.basename(sbom_path), "SHA256SUMS", "SHA256SUMS.asc"))


def members(path):
    """{name from its root: bytes} of the regular files in a package."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {i.filename: z.read(i.filename) for i in z.infolist()
                    if not i.filename.endswith("/")}
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                              check=True, capture_output=True).stdout
        archive = tarfile.open(fileobj=io.BytesIO(data))
    else:
        archive = tarfile.open(path)
    with archive:
        return {re.sub(r"^\./", "", m.name): archive.extractfile(m).read()
                for m in archive.getmembers() if m.isreg()}


def holds_programs(name):
    return name.endswith((".deb", ".tar.gz", ".zip")) and \
        not name.startswith("glibc")


def program_paths(name):
    """Where each program lies in a package, as it is built to hold it."""
    if name.endswith(".deb"):
        return {f"usr/bin/{p}": p for p in PROGRAMS}
    top = re.sub(r"\.(tar\.gz|zip)$", "", name)
    if name.endswith(".zip"):
        return {f"{top}/{p}.exe": p for p in PROGRAMS}
    return {f"{top}/bin/{p}": p for p in PROGRAMS}


def source_tarball():
    found = [n for n in released() if re.fullmatch(
        re.escape(OURS) + r"_[^_]+\.tar\.xz", n)]
    assert len(found) == 1, f"no one source tarball in {DIST}: {found}"
    return found[0]


def source_file(path):
    """A file of the source tarball, as text."""
    with tarfile.open(os.path.join(DIST, source_tarball())) as archive:
        top = archive.getnames()[0].split("/")[0]
        return archive.extractfile(f"{top}/{path}").read().decode("utf-8")


def declared_licences():
    """The licence of each Files paragraph of debian/copyright, the first
    being the project's own, as SPDX names them."""
    found = []
    for paragraph in source_file("debian/copyright").split("\n\n"):
        files = re.search(r"^Files:", paragraph, re.MULTILINE)
        licence = re.search(r"^License: *(\S+)", paragraph, re.MULTILINE)
        if files and licence:
            found.append({"Expat": "MIT"}.get(licence[1], licence[1]))
    return found


def table_licences(package):
    """The terms that packaging/licenses, in the source tarball, gives all
    of a package: those that whatever a program takes of it is under."""
    terms = set()
    for line in source_file("packaging/licenses").splitlines():
        cells = line.split(None, 2)
        if len(cells) == 3 and not cells[0].startswith("#") and \
                cells[1] == "*" and fnmatch.fnmatchcase(package, cells[0]):
            terms |= licence_terms(cells[2])
    assert terms, f"packaging/licenses names no licence for {package}"
    return terms


def words(expression):
    return [w for w in re.split(r"[\s()]+", expression) if w]


def licence_terms(expression):
    """The licences and exceptions that an expression names."""
    return {w for w in words(expression) if w not in ("AND", "OR", "WITH")}


class Sbom(unittest.TestCase):
    sbom = None
    # A failure says what is wrong in its own words, not in the SBOM's.
    longMessage = False

    def setUp(self):
        s = self.sbom
        self.packages = s.get("packages", [])
        self.files = s.get("files", [])
        self.elements = {e["SPDXID"]: e for e in self.packages + self.files}
        self.relations = [(r["spdxElementId"], r["relationshipType"],
                           r["relatedSpdxElement"])
                          for r in s.get("relationships", [])]

    def related(self, a, kind):
        return [self.elements[b] for x, k, b in self.relations
                if x == a and k == kind and b in self.elements]

    def relating(self, kind, b):
        return [self.elements[a] for a, k, x in self.relations
                if x == b and k == kind and a in self.elements]

    def release(self, name):
        found = [p for p in self.packages if p.get("packageFileName") == name]
        self.assertEqual(len(found), 1, f"{name} is described once")
        return found[0]

    def test_has_the_form_of_spdx_2_3(self):
        errors = list(jsonschema.Draft7Validator(SCHEMA).iter_errors(
            self.sbom))
        self.assertFalse(errors, "; ".join(
            f"{'/'.join(map(str, e.absolute_path))}: {e.message}"
            for e in errors[:5]))
        self.assertEqual(self.sbom["spdxVersion"], "SPDX-2.3")
        self.assertEqual(self.sbom["dataLicense"], "CC0-1.0")

    def test_names_each_element_once_and_only_elements_it_has(self):
        ids = [e["SPDXID"] for e in self.packages + self.files]
        self.assertEqual(len(ids), len(set(ids)), "an SPDXID twice")
        for a, kind, b in self.relations:
            for end in (a, b):
                self.assertTrue(end == "SPDXRef-DOCUMENT" or
                                end in self.elements, f"{kind} names {end}")

    def test_has_a_namespace_of_spdx_for_documents_without_a_home(self):
        self.assertRegex(self.sbom["documentNamespace"],
                         r"^https://spdx\.org/spdxdocs/" + re.escape(
                             self.sbom["name"]) + r"-[0-9a-f-]{36}$")

    def test_is_dated_by_the_changelog(self):
        changelog = source_file("debian/changelog")
        date = re.search(r"^ -- .*?>  (.+)$", changelog, re.MULTILINE)[1]
        when = email.utils.parsedate_to_datetime(date)
        self.assertEqual(self.sbom["creationInfo"]["created"],
                         when.strftime("%Y-%m-%dT%H:%M:%SZ"))

    def test_describes_every_other_file_by_its_checksum(self):
        described = sorted(p["packageFileName"] for p in self.packages
                           if "packageFileName" in p)
        self.assertEqual(described, released())
        for name in released():
            with open(os.path.join(DIST, name), "rb") as f:
                data = f.read()
            element = self.release(name)
            self.assertIn({"algorithm": "SHA256",
                           "checksumValue": sha(data, "sha256")},
                          element["checksums"], name)
            self.assertIn(("SPDXRef-DOCUMENT", "DESCRIBES",
                           element["SPDXID"]), self.relations)

    def test_contains_files_only_where_it_analysed_them(self):
        for package in self.packages:
            contained = self.related(package["SPDXID"], "CONTAINS")
            if not package["filesAnalyzed"]:
                self.assertEqual(contained, [], package["SPDXID"])
                self.assertNotIn("hasFiles", package)
                self.assertNotIn("packageVerificationCode", package)

    def test_lists_every_file_of_each_package_that_holds_programs(self):
        for name in filter(holds_programs, released()):
            element = self.release(name)
            self.assertTrue(element["filesAnalyzed"], name)
            held = members(os.path.join(DIST, name))
            contained = {f["fileName"]: f for f in
                         self.related(element["SPDXID"], "CONTAINS")}
            self.assertEqual(sorted(contained),
                             sorted("./" + n for n in held), name)
            for inside, data in held.items():
                checksums = contained["./" + inside]["checksums"]
                for algorithm in ("sha1", "sha256"):
                    self.assertIn({"algorithm": algorithm.upper(),
                                   "checksumValue": sha(data, algorithm)},
                                  checksums, inside)
            code = sha("".join(sorted(sha(d, "sha1") for d in held.values()))
                       .encode(), "sha1")
            self.assertEqual(element["packageVerificationCode"]
                             ["packageVerificationCodeValue"], code, name)

    def program_elements(self, name):
        """{program: its File element} in a package that holds them."""
        element = self.release(name)
        contained = {f["fileName"]: f for f in
                     self.related(element["SPDXID"], "CONTAINS")}
        found = {}
        for path, program in program_paths(name).items():
            self.assertIn("./" + path, contained, f"{program} in {name}")
            found[program] = contained["./" + path]
        return found

    def test_names_what_each_program_is_statically_linked_with(self):
        # Whatever the link: the C library's start files and GCC's, in a
        # .deb's dynamically linked programs too.
        wanted = {"linux": (r"libc6-dev(-[a-z0-9]+-cross)?",
                            r"libgcc-[0-9]+-dev.*"),
                  "windows": (r"mingw-w64-.*-dev", r"gcc-mingw-w64-.*")}
        for name in filter(holds_programs, released()):
            system = "windows" if name.endswith(".zip") else "linux"
            for program, element in self.program_elements(name).items():
                self.assertIn("BINARY", element["fileTypes"], program)
                libraries = self.related(element["SPDXID"], "STATIC_LINK")
                for pattern in wanted[system]:
                    self.assertTrue(
                        any(re.fullmatch(pattern, p["name"])
                            for p in libraries),
                        f"{program} in {name} links no {pattern}")
                for library in libraries:
                    self.assertEqual(library["supplier"],
                                     "Organization: Debian")
                    self.assertRegex(
                        library["externalRefs"][0]["referenceLocator"],
                        "^pkg:deb/debian/" + re.escape(library["name"])
                        + "@" + re.escape(library["versionInfo"].replace(
                            "+", "%2B")) + r"\?arch=[a-z0-9]+$")

    def test_gives_each_program_the_licences_of_what_it_carries(self):
        own = declared_licences()[0]
        for name in filter(holds_programs, released()):
            package = self.release(name)
            self.assertEqual(package["licenseDeclared"], own, name)
            for program, element in self.program_elements(name).items():
                concluded = licence_terms(element["licenseConcluded"])
                self.assertIn(own, concluded, program)
                for library in self.related(element["SPDXID"],
                                            "STATIC_LINK"):
                    self.assertLessEqual(
                        table_licences(library["name"]), concluded,
                        f"{program} in {name} takes of {library['name']} "
                        "less than the licence table gives all of it")
            for contained in self.related(package["SPDXID"], "CONTAINS"):
                if contained["licenseConcluded"] != "NOASSERTION":
                    self.assertLessEqual(
                        licence_terms(contained["licenseConcluded"]),
                        licence_terms(package["licenseConcluded"]), name)

    def test_declares_for_the_source_every_licence_of_its_copyright(self):
        tarball = source_tarball()
        for name in (tarball, tarball.replace(".tar.xz", ".dsc")):
            self.assertEqual(
                licence_terms(self.release(name)["licenseDeclared"]),
                set(declared_licences()), name)

    def test_makes_each_program_from_the_source_tarball(self):
        tarball = self.release(source_tarball())["SPDXID"]
        for name in filter(holds_programs, released()):
            self.assertIn(tarball, [e["SPDXID"] for e in self.related(
                self.release(name)["SPDXID"], "GENERATED_FROM")], name)
            for program, element in self.program_elements(name).items():
                self.assertIn(tarball, [e["SPDXID"] for e in self.related(
                    element["SPDXID"], "GENERATED_FROM")], program)

    def test_names_the_compiler_of_each_package_that_holds_programs(self):
        for name in filter(holds_programs, released()):
            tools = self.relating("BUILD_TOOL_OF",
                                  self.release(name)["SPDXID"])
            self.assertTrue(tools, name)
            for tool in tools:
                self.assertRegex(tool["name"], r"^g\+\+-", name)
                self.assertEqual(licence_terms(tool["licenseConcluded"]),
                                 table_licences(tool["name"]), tool["name"])
                # The runtime library exception covers what a program
                # takes of GCC's libraries, not the compiler.
                for field in ("licenseConcluded", "licenseDeclared"):
                    self.assertNotIn("GCC-exception", tool[field],
                                     tool["name"])

    def test_each_deb_depends_on_the_c_library(self):
        for name in released():
            if name.endswith(".deb") and holds_programs(name):
                needs = self.related(self.release(name)["SPDXID"],
                                     "DEPENDS_ON")
                self.assertIn("libc6", [p["name"] for p in needs], name)

    def test_the_c_library_comes_from_the_source_beside_it(self):
        files = [p for p in self.packages if re.match(
            r"glibc(-source)?_", p.get("packageFileName", ""))]
        self.assertTrue(files, "no source of the C library")
        versions = {p["versionInfo"] for p in files}
        self.assertEqual(len(versions), 1, versions)
        version = versions.pop()
        # Debian's source package, which the release carries as its .dsc,
        # or as the package glibc-source built from it.
        purl = (f"pkg:deb/debian/glibc@{version.replace('+', '%2B')}"
                "?arch=source")
        sources = [p for p in self.packages
                   if purl in [r["referenceLocator"]
                               for r in p.get("externalRefs", [])]]
        self.assertEqual(len(sources), 1, f"no one element is {purl}")
        source = sources[0]["SPDXID"]
        for element in files + sources:
            self.assertEqual(element["supplier"], "Organization: Debian")
            # The whole source, the library and its programs, as the
            # licence table reads it.
            self.assertEqual(licence_terms(element["licenseConcluded"]),
                             table_licences("glibc"), element["SPDXID"])
            if element["SPDXID"] != source:
                self.assertIn(source, [e["SPDXID"] for e in self.related(
                    element["SPDXID"], "GENERATED_FROM")],
                              f"{element['name']} is not made from {purl}")
        for name in filter(holds_programs, released()):
            if name.endswith(".tar.gz"):
                for element in self.program_elements(name).values():
                    for library in self.related(element["SPDXID"],
                                                "STATIC_LINK"):
                        if library["name"] == "libc6-dev":
                            self.assertEqual(library["versionInfo"], version)
                            self.assertIn(source, [e["SPDXID"] for e in
                                                   self.related(
                                library["SPDXID"], "GENERATED_FROM")],
                                f"libc6-dev is not made from {purl}")

    def test_licences_are_spdx_expressions_of_known_identifiers(self):
        extracted = {i["licenseId"]: i for i in
                     self.sbom.get("hasExtractedLicensingInfos", [])}
        used = set()
        for element in self.packages + self.files:
            for field in ("licenseConcluded", "licenseDeclared"):
                expression = element.get(field)
                if expression in (None, "NOASSERTION", "NONE"):
                    continue
                listed = words(expression)
                for before, word in zip([None] + listed, listed):
                    if word in ("AND", "OR", "WITH"):
                        continue
                    if word.startswith("LicenseRef-"):
                        used.add(word)
                        self.assertIn(word, extracted, expression)
                        self.assertTrue(extracted[word]["extractedText"]
                                        .strip(), word)
                        continue
                    self.assertIn(word, EXCEPTIONS if before == "WITH"
                                  else LICENCES, expression)
        self.assertEqual(set(extracted), used, "a LicenseRef- unused")


def broken(rule, change):
    def apply(sbom):
        change(sbom)
        return sbom
    return rule, apply


def first(sbom, kind, test=lambda e: True):
    return next(e for e in sbom[kind] if test(e))


def relationships(sbom, kind):
    return [r for r in sbom["relationships"] if r["relationshipType"] == kind]


def drop(sbom, relation):
    sbom["relationships"].remove(relation)


def program_file(sbom, suffix=".tar.gz"):
    return first(sbom, "files", lambda f: "BINARY" in f["fileTypes"]
                 and f["SPDXID"].startswith("SPDXRef-File-")
                 and suffix.replace("_", "-") in f["SPDXID"])


# For each rule, an SBOM broken for it.
BROKEN = [
    broken("test_has_the_form_of_spdx_2_3",
           lambda s: first(s, "packages").pop("downloadLocation")),
    broken("test_names_each_element_once_and_only_elements_it_has",
           lambda s: s["files"].append(copy.deepcopy(s["files"][0]))),
    broken("test_names_each_element_once_and_only_elements_it_has",
           lambda s: s["relationships"][0].update(
               relatedSpdxElement="SPDXRef-nothing")),
    broken("test_has_a_namespace_of_spdx_for_documents_without_a_home",
           lambda s: s.update(documentNamespace="https://example.org/x")),
    broken("test_is_dated_by_the_changelog",
           lambda s: s["creationInfo"].update(
               created="2000-01-01T00:00:00Z")),
    broken("test_describes_every_other_file_by_its_checksum",
           lambda s: first(s, "packages", lambda p: "checksums" in p)
           ["checksums"][0].update(checksumValue="0" * 64)),
    broken("test_contains_files_only_where_it_analysed_them",
           lambda s: first(s, "packages", lambda p: p["filesAnalyzed"])
           .update(filesAnalyzed=False)),
    broken("test_lists_every_file_of_each_package_that_holds_programs",
           lambda s: drop(s, relationships(s, "CONTAINS")[0])),
    broken("test_lists_every_file_of_each_package_that_holds_programs",
           lambda s: first(s, "packages", lambda p: p["filesAnalyzed"])
           ["packageVerificationCode"].update(
               packageVerificationCodeValue="0" * 40)),
    broken("test_names_what_each_program_is_statically_linked_with",
           lambda s: drop(s, next(r for r in relationships(s, "STATIC_LINK")
                                  if "libc6-dev" in r["relatedSpdxElement"]
                                  and ".deb" in r["spdxElementId"]))),
    broken("test_gives_each_program_the_licences_of_what_it_carries",
           lambda s: program_file(s).update(licenseConcluded="MIT")),
    broken("test_gives_each_program_the_licences_of_what_it_carries",
           lambda s: [f.update(licenseConcluded="MIT") for f in s["files"]
                      if "BINARY" in f["fileTypes"]]),
    broken("test_declares_for_the_source_every_licence_of_its_copyright",
           lambda s: first(s, "packages", lambda p: p.get(
               "packageFileName", "").endswith(".tar.xz") and p[
               "packageFileName"].startswith(OURS)).update(
               licenseDeclared="MIT")),
    broken("test_makes_each_program_from_the_source_tarball",
           lambda s: drop(s, next(r for r in relationships(
               s, "GENERATED_FROM") if r["spdxElementId"].startswith(
               "SPDXRef-File-")))),
    broken("test_names_the_compiler_of_each_package_that_holds_programs",
           lambda s: first(s, "packages", lambda p: p["name"] == "g++-12"
                           or p["name"].startswith("g++-")).update(
               licenseConcluded="GPL-3.0-or-later WITH GCC-exception-3.1")),
    broken("test_each_deb_depends_on_the_c_library",
           lambda s: drop(s, relationships(s, "DEPENDS_ON")[0])),
    broken("test_the_c_library_comes_from_the_source_beside_it",
           lambda s: [p.pop("externalRefs", None) for p in s["packages"]
                      if p["name"] == "glibc"
                      or p["name"].startswith("glibc_")]),
    broken("test_the_c_library_comes_from_the_source_beside_it",
           lambda s: [p.update(licenseConcluded="LGPL-2.1-or-later AND "
                               "GPL-2.0-or-later") for p in s["packages"]
                      if p["name"].startswith("glibc")]),
    broken("test_the_c_library_comes_from_the_source_beside_it",
           lambda s: [drop(s, r) for r in relationships(s, "GENERATED_FROM")
                      if "glibc" in r["relatedSpdxElement"]]),
    broken("test_licences_are_spdx_expressions_of_known_identifiers",
           lambda s: first(s, "packages").update(
               licenseConcluded="Not-A-Licence")),
    broken("test_licences_are_spdx_expressions_of_known_identifiers",
           lambda s: first(s, "packages").update(
               licenseConcluded="LicenseRef-undefined")),
]


def run(sbom, rule=None):
    """The result of the rules, or of one, on sbom."""
    Sbom.sbom = sbom
    loader = unittest.TestLoader()
    suite = (loader.loadTestsFromName(rule, Sbom) if rule
             else loader.loadTestsFromTestCase(Sbom))
    return unittest.TextTestRunner(
        stream=io.StringIO() if rule else sys.stderr,
        verbosity=0 if rule else 2).run(suite)


def main():
    sbom = load(sbom_path)
    if not run(sbom).wasSuccessful():
        return 1
    if not broken_mode:
        return 0
    rules = {name for name in dir(Sbom) if name.startswith("test_")}
    faults = [f"sbom-check: no broken SBOM for {rule}"
              for rule in sorted(rules - {rule for rule, _ in BROKEN})]
    for number, (rule, change) in enumerate(BROKEN, 1):
        # A rule fails by its own assertion, not by an error of its code.
        result = run(change(copy.deepcopy(sbom)), rule)
        if result.errors:
            faults.append(f"sbom-check: {rule} broke on broken SBOM "
                          f"{number}: "
                          + result.errors[0][1].strip().splitlines()[-1])
        elif not result.failures:
            faults.append(f"sbom-check: {rule} passed broken SBOM {number}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"sbom-check: each of the {len(rules)} rules fails on an SBOM "
          f"broken for it ({len(BROKEN)} broken SBOMs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
