"""Checks the SBOM of a release against the release itself: its form by
SPDX 2.3's own JSON schema, and what it says of the files beside it.

usage: sbom_check.py SBOM SCHEMA LICENSE-IDS EXCEPTION-IDS

LICENSE-IDS and EXCEPTION-IDS are the SPDX lists of licence and exception
identifiers as JSON arrays, such as Debian's node-spdx-license-ids and
node-spdx-exceptions have them.
"""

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

sbom_path, schema_path, licence_ids, exception_ids = sys.argv[1:5]
dist = os.path.dirname(os.path.abspath(sbom_path))
with open(sbom_path, encoding="utf-8") as f:
    sbom = json.load(f)
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
with open(licence_ids, encoding="utf-8") as f:
    licences = set(json.load(f))
with open(exception_ids, encoding="utf-8") as f:
    exceptions = set(json.load(f))

elements = {e["SPDXID"]: e for e in sbom.get("packages", []) +
            sbom.get("files", [])}
relations = [(r["spdxElementId"], r["relationshipType"],
              r["relatedSpdxElement"]) for r in sbom.get("relationships", [])]


def related(a, kind):
    return [elements[b] for x, k, b in relations if x == a and k == kind]


def release_files():
    return sorted(name for name in os.listdir(dist)
                  if name not in (os.path.basename(sbom_path), "SHA256SUMS"))


def holding_programs():
    """The release's own files that hold programs."""
    return [name for name in release_files()
            if name.endswith((".deb", ".tar.gz", ".zip"))
            and release_element(name)["primaryPackagePurpose"] != "SOURCE"]


def release_element(name):
    found = [e for e in sbom["packages"] if e.get("packageFileName") == name]
    return found[0] if len(found) == 1 else None


def programs_in(path):
    """{name in it: bytes} of the programs that a release file holds."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {n: z.read(n) for n in z.namelist() if n.endswith(".exe")}
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                              check=True, capture_output=True).stdout
        archive = tarfile.open(fileobj=io.BytesIO(data))
    else:
        archive = tarfile.open(path)
    with archive:
        return {m.name: archive.extractfile(m).read()
                for m in archive.getmembers()
                if m.isfile() and "/bin/" in m.name}


def sha256(data):
    return hashlib.sha256(data).hexdigest()


class Sbom(unittest.TestCase):
    def test_has_the_form_of_spdx_2_3(self):
        jsonschema.Draft7Validator(schema).validate(sbom)
        self.assertEqual(sbom["spdxVersion"], "SPDX-2.3")

    def test_names_only_elements_that_it_describes(self):
        ids = [e["SPDXID"] for e in sbom["packages"] + sbom["files"]]
        self.assertEqual(len(ids), len(set(ids)))
        for a, kind, b in relations:
            for end in (a, b):
                self.assertTrue(end == "SPDXRef-DOCUMENT" or end in elements,
                                f"{kind} names {end}")

    def test_describes_every_other_file_by_its_checksum(self):
        described = sorted(e["packageFileName"] for e in sbom["packages"]
                           if "packageFileName" in e)
        self.assertEqual(described, release_files())
        for name in release_files():
            with open(os.path.join(dist, name), "rb") as f:
                data = f.read()
            element = release_element(name)
            self.assertIn({"algorithm": "SHA256",
                           "checksumValue": sha256(data)},
                          element["checksums"], name)
            self.assertIn(("SPDXRef-DOCUMENT", "DESCRIBES",
                           element["SPDXID"]), relations)

    def test_names_each_program_and_what_it_is_statically_linked_with(self):
        for name in holding_programs():
            element = release_element(name)
            contained = {f["fileName"].removeprefix("./"): f
                         for f in related(element["SPDXID"], "CONTAINS")}
            programs = programs_in(os.path.join(dist, name))
            self.assertTrue(programs, name)
            self.assertEqual(sorted(p.removeprefix("./") for p in programs),
                             sorted(contained), name)
            for inside, data in programs.items():
                program = contained[inside.removeprefix("./")]
                self.assertIn({"algorithm": "SHA256",
                               "checksumValue": sha256(data)},
                              program["checksums"], inside)
                libraries = related(program["SPDXID"], "STATIC_LINK")
                # A .deb's programs take the C library at run time.
                if name.endswith(".deb"):
                    self.assertEqual(libraries, [], inside)
                    continue
                self.assertTrue(libraries, f"{inside} in {name}")
                for library in libraries:
                    locator = library["externalRefs"][0]["referenceLocator"]
                    self.assertRegex(
                        locator, "^pkg:deb/debian/[^@]+@[^?]+[?]arch=[a-z0-9]+$")
                    self.assertNotEqual(library["licenseDeclared"],
                                        "NOASSERTION", locator)

    def test_each_deb_depends_on_the_c_library(self):
        for name in holding_programs():
            if name.endswith(".deb"):
                needs = related(release_element(name)["SPDXID"],
                                "DEPENDS_ON")
                self.assertIn("libc6", [p["name"] for p in needs], name)

    def test_names_the_compiler_of_each_file_that_holds_programs(self):
        for name in holding_programs():
            release = release_element(name)["SPDXID"]
            tools = [a for a, kind, b in relations
                     if kind == "BUILD_TOOL_OF" and b == release]
            self.assertTrue(tools, name)
            for tool in tools:
                self.assertRegex(elements[tool]["name"], r"^g\+\+", name)

    def test_the_c_library_is_generated_from_the_source_beside_it(self):
        sources = [a for a, kind, b in relations if kind == "GENERATED_FROM"]
        self.assertTrue(sources)
        for library in sources:
            for b in (b for a, k, b in relations
                      if a == library and k == "GENERATED_FROM"):
                self.assertIn(elements[b]["packageFileName"],
                              release_files())

    def test_licences_are_spdx_expressions_of_listed_identifiers(self):
        for element in sbom["packages"]:
            expression = element["licenseDeclared"]
            if expression == "NOASSERTION":
                continue
            words = [w for w in re.split(r"[\s()]+", expression) if w]
            for before, word in zip([None] + words, words):
                if word in ("AND", "OR", "WITH"):
                    continue
                listed = exceptions if before == "WITH" else licences
                self.assertIn(word, listed, expression)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
