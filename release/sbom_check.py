#!/usr/bin/python3
"""Checks the SBOM of a release against the release itself, read again
from its files: its form by SPDX 2.3's JSON schema, each file and its
checksum, every file of each package that holds programs, the
relationships that each program must have, and every licence expression
by a parser of SPDX's grammar and lists.

usage: sbom_check.py SBOM SCHEMA NAME VERSION PROGRAM...

NAME and VERSION are the release's, which its own files are named by,
as its changelog gives them; PROGRAM, each program that the release
ships. Each fault is a line on standard error, and the status 1.

It imports nothing of the account that writes the SBOM, and reads the
release again itself, so that a fault of the writer's is not the check's
too; of the account's files it reads two data files alone:
licensing/undescribed, the names of the files of dist/ that the SBOM
does not describe, and licensing/spdx-lists, the paths of SPDX's lists
of licence and exception identifiers, JSON arrays as Debian's packages
of them hold them.
"""

import hashlib
import json
import os
import re
import sys
import tarfile
import zipfile
import zlib

import jsonschema
import license_expression
from debian import arfile, debfile

LICENSING = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                         os.pardir, "licensing")
UNDESCRIBED = os.path.join(LICENSING, "undescribed")
SPDX_LISTS = os.path.join(LICENSING, "spdx-lists")
# What each row of SPDX_LISTS lists, in its first word.
KINDS = ("licences", "exceptions")


class Unreadable(Exception):
    """A file of the release that the check cannot read."""


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def undescribed():
    """The names that UNDESCRIBED gives, a line each, past its comments."""
    with open(UNDESCRIBED, encoding="utf-8") as f:
        return {line.strip() for line in f
                if line.strip() and not line.startswith("#")}


def spdx_lists(path=SPDX_LISTS):
    """{what it lists: the path of its list}, as a row of the file of
    SPDX's lists gives them: what it lists, the Debian package that holds
    the list, and the list's path, the rest of the row."""
    lists = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f.read().splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            words = line.rstrip().split(None, 2)
            if len(words) != 3 or words[0] not in KINDS or \
                    words[0] in lists:
                raise ValueError(f"{path}:{number}: no row of SPDX's "
                                 f"lists: {line}")
            lists[words[0]] = words[2]
    for kind in KINDS:
        if kind not in lists:
            raise ValueError(f"{path} names no list of {kind}")
    return lists


def held(path):
    """The regular files that a package of the release holds, {name from
    its root: bytes}: read here, apart from the writer, so that a fault
    of the writer's reading is not the check's too."""
    def regular(archive):
        return {m.name.removeprefix("./"): archive.extractfile(m).read()
                for m in archive.getmembers() if m.isfile()}
    try:
        if path.endswith(".zip"):
            with zipfile.ZipFile(path) as z:
                return {i.filename: z.read(i) for i in z.infolist()
                        if not i.is_dir()}
        if path.endswith(".deb"):
            with debfile.DebFile(path) as deb:
                return regular(deb.data.tgz())
        # Opened by the compression that its name says: tarfile's guess
        # at it fails a corrupt archive in a line for each that it tried.
        with tarfile.open(path, "r:gz" if path.endswith(".gz") else "r:") \
                as archive:
            return regular(archive)
    except (OSError, EOFError, zlib.error, tarfile.TarError,
            zipfile.BadZipFile, arfile.ArError, debfile.DebError) as error:
        raise Unreadable(f"{path}: {error}") from None


class Release:
    """The names that a release of the project gives its own files: its
    source, NAME_VERSION.dsc and NAME_VERSION.tar.xz, its .debs,
    NAME_VERSION_ARCH.deb, and its archives and zip, NAME-VERSION-....
    Every other file of dist/ is of the C library's source."""

    def __init__(self, name, version):
        self.name, self.version = name, version
        self.source = f"{name}_{version}.tar.xz"

    def holds_programs(self, file):
        return (file.startswith(f"{self.name}_{self.version}_") and
                file.endswith(".deb")) or (
            file.startswith(f"{self.name}-{self.version}-") and
            file.endswith((".tar.gz", ".zip")))

    def ours(self, file):
        return self.holds_programs(file) or file in (
            self.source, f"{self.name}_{self.version}.dsc")


def program_paths(name, programs):
    """Where each program lies in a package, as it is built to hold it."""
    top = re.sub(r"\.(tar\.gz|zip)$", "", name)
    if name.endswith(".deb"):
        return {f"usr/bin/{p}": p for p in programs}
    if name.endswith(".zip"):
        return {f"{top}/{p}.exe": p for p in programs}
    return {f"{top}/bin/{p}": p for p in programs}


class Check:
    def __init__(self, sbom, path, schema, licences, exceptions, release,
                 programs):
        self.sbom, self.schema = sbom, schema
        self.dist = os.path.dirname(os.path.abspath(path))
        self.names, self.programs = release, programs
        self.faults = []
        self.packages = sbom.get("packages", [])
        self.files = sbom.get("files", [])
        self.elements = {e.get("SPDXID"): e for e in self.packages + self.files}
        self.relations = {(r.get("spdxElementId"), r.get("relationshipType"),
                           r.get("relatedSpdxElement"))
                          for r in sbom.get("relationships", [])}
        self.extracted = {i.get("licenseId"): i.get("extractedText", "")
                          for i in sbom.get("hasExtractedLicensingInfos", [])}
        self.licensing = license_expression.Licensing(
            [license_expression.LicenseSymbol(i) for i in licences] +
            [license_expression.LicenseSymbol(i, is_exception=True)
             for i in exceptions] +
            [license_expression.LicenseSymbol(i) for i in self.extracted])
        left_out = undescribed() | {os.path.basename(path)}
        self.released = sorted(n for n in os.listdir(self.dist)
                               if n not in left_out)

    def fault(self, rule, text):
        self.faults.append(f"{rule}: {text}")

    def related(self, a, kind):
        return [self.elements[b] for x, k, b in self.relations
                if x == a and k == kind and b in self.elements]

    def release(self, name):
        found = [p for p in self.packages if p.get("packageFileName") == name]
        return found[0] if len(found) == 1 else None

    def form(self):
        errors = list(jsonschema.Draft7Validator(self.schema).iter_errors(
            self.sbom))
        for error in errors[:5]:
            self.fault("form", f"{'/'.join(map(str, error.absolute_path))}: "
                       f"{error.message}")
        ids = [e.get("SPDXID") for e in self.packages + self.files]
        for twice in sorted({i for i in ids if ids.count(i) > 1}):
            self.fault("form", f"two elements are {twice}")
        for a, kind, b in sorted(self.relations):
            for end in (a, b):
                if end != "SPDXRef-DOCUMENT" and end not in self.elements:
                    self.fault("form", f"{a} {kind} {b} names no element {end}")

    def checksums(self):
        described = sorted(p["packageFileName"] for p in self.packages
                           if "packageFileName" in p)
        if described != self.released:
            self.fault("checksums", f"it describes {described}, the release "
                       f"holds {self.released}")
        for name in self.released:
            element = self.release(name)
            if element is None:
                continue
            with open(os.path.join(self.dist, name), "rb") as f:
                wanted = {"algorithm": "SHA256",
                          "checksumValue": sha(f.read(), "sha256")}
            if wanted not in element.get("checksums", []):
                self.fault("checksums", f"{name} has another SHA-256")
            if ("SPDXRef-DOCUMENT", "DESCRIBES",
                    element["SPDXID"]) not in self.relations:
                self.fault("checksums", f"the document describes no {name}")

    def package_files(self):
        for package in self.packages:
            if not package.get("filesAnalyzed") and (
                    self.related(package["SPDXID"], "CONTAINS") or
                    "packageVerificationCode" in package):
                self.fault("files", f"{package['SPDXID']} contains files "
                           "it did not analyse")
        for name in filter(self.names.holds_programs, self.released):
            element = self.release(name)
            if element is None:
                continue
            if not element.get("filesAnalyzed"):
                self.fault("files", f"{name}'s files are not analysed")
            try:
                files = held(os.path.join(self.dist, name))
            except Unreadable as error:
                self.fault("files", f"{error}")
                continue
            contained = {f.get("fileName"): f for f in
                         self.related(element["SPDXID"], "CONTAINS")}
            if sorted(contained) != sorted("./" + n for n in files):
                self.fault("files", f"{name} holds {sorted(files)}, the SBOM "
                           f"names {sorted(contained)}")
            for inside, data in files.items():
                checksums = contained.get("./" + inside, {}).get("checksums",
                                                                 [])
                for algorithm in ("sha1", "sha256"):
                    if {"algorithm": algorithm.upper(), "checksumValue":
                            sha(data, algorithm)} not in checksums:
                        self.fault("files", f"{name}: {inside} has another "
                                   f"{algorithm.upper()}")
            code = sha("".join(sorted(sha(d, "sha1") for d in files.values()))
                       .encode(), "sha1")
            if element.get("packageVerificationCode", {}).get(
                    "packageVerificationCodeValue") != code:
                self.fault("files", f"{name}'s verification code is not its "
                           "files'")

    def programs_relationships(self):
        tarball = self.release(self.names.source) \
            if self.names.source in self.released else None
        if tarball is None:
            self.fault("programs", "the release has no one source tarball, "
                       f"{self.names.source}")
            return
        glibc = [p for p in self.packages if any(
            r.get("referenceLocator", "").startswith("pkg:deb/debian/glibc@")
            and r["referenceLocator"].endswith("?arch=source")
            for r in p.get("externalRefs", []))]
        if len(glibc) != 1:
            self.fault("programs", "no one element is Debian's source "
                       "package glibc")
        for name in (n for n in self.released if not self.names.ours(n)):
            element = self.release(name)
            # A file that no one element names, the checksums' rule has
            # named.
            if element is not None and (not glibc or glibc[0] not in
                                        self.related(element["SPDXID"],
                                                     "GENERATED_FROM")):
                self.fault("programs", f"{name} is not made from glibc's "
                           "source package")
        wanted = {"linux": (r"libc6-dev", r"libgcc-[0-9]+-dev.*"),
                  "windows": (r"mingw-w64-.*-dev", r"gcc-mingw-w64-.*")}
        linked = {}
        for name in filter(self.names.holds_programs, self.released):
            element = self.release(name)
            if element is None:
                continue
            system = "windows" if name.endswith(".zip") else "linux"
            tools = [self.elements[a] for a, k, b in self.relations
                     if k == "BUILD_TOOL_OF" and b == element["SPDXID"]
                     and a in self.elements]
            if not any(t["name"].startswith("g++-") for t in tools):
                self.fault("programs", f"{name} names no compiler")
            if name.endswith(".deb") and "libc6" not in [
                    p["name"] for p in self.related(element["SPDXID"],
                                                    "DEPENDS_ON")]:
                self.fault("programs", f"{name} depends on no libc6")
            contained = {f.get("fileName"): f for f in
                         self.related(element["SPDXID"], "CONTAINS")}
            for path, program in program_paths(name, self.programs).items():
                file = contained.get("./" + path)
                if file is None:
                    self.fault("programs", f"{name} holds no {program}")
                    continue
                where = f"{program} in {name}"
                if tarball not in self.related(file["SPDXID"],
                                               "GENERATED_FROM"):
                    self.fault("programs", f"{where} is not made from "
                               f"{tarball['name']}")
                libraries = self.related(file["SPDXID"], "STATIC_LINK")
                for pattern in wanted[system]:
                    if not any(re.fullmatch(pattern, p["name"])
                               for p in libraries):
                        self.fault("programs", f"{where} links no {pattern}")
                linked.update((lib["SPDXID"], lib) for lib in libraries)
                for library in libraries:
                    if library["name"] == "libc6-dev" and (
                            not glibc or glibc[0] not in self.related(
                                library["SPDXID"], "GENERATED_FROM")):
                        self.fault("programs", f"{where} links a libc6-dev "
                                   "not made from the source it carries")
        # A tool that sums licences up by package reads them there.
        for spdx, library in sorted(linked.items()):
            if library.get("licenseConcluded") in (None, "NOASSERTION",
                                                   "NONE"):
                self.fault("programs", f"{spdx}, which programs link, "
                           "concludes no licence")

    def expressions(self):
        used = set()
        for element in self.packages + self.files:
            for field in ("licenseConcluded", "licenseDeclared"):
                expression = element.get(field)
                if expression in (None, "NOASSERTION", "NONE"):
                    continue
                try:
                    parsed = self.licensing.parse(expression, validate=True,
                                                  strict=True)
                except license_expression.ExpressionError as error:
                    self.fault("licences", f"{element['SPDXID']}'s {field}, "
                               f"{expression!r}: {error}")
                    continue
                if str(parsed) != expression:
                    self.fault("licences", f"{element['SPDXID']}'s {field}, "
                               f"{expression!r}, reads as {str(parsed)!r}")
                used |= {s.key for s in self.licensing.license_symbols(parsed)
                         if s.key.startswith("LicenseRef-")}
        for ref, text in sorted(self.extracted.items()):
            if ref not in used:
                self.fault("licences", f"{ref} is given and never used")
            if not text.strip():
                self.fault("licences", f"{ref} has no text")

    RULES = (form, checksums, package_files, programs_relationships,
             expressions)


def check(path, schema, release, programs, lists=SPDX_LISTS):
    """The faults of the SBOM at path of a Release, a line each, by SPDX's
    lists that the file lists names."""
    def load(name):
        with open(name, encoding="utf-8") as f:
            return json.load(f)
    sbom = load(path)
    if not isinstance(sbom, dict):
        return [f"form: {path} holds no JSON object"]
    ids = {kind: load(list_path) for kind, list_path in
           spdx_lists(lists).items()}
    checker = Check(sbom, path, load(schema), ids["licences"],
                    ids["exceptions"], release, programs)
    for rule in Check.RULES:
        rule(checker)
        # The other rules read the SBOM as SPDX's form has it.
        if rule == Check.form and checker.faults:
            break
    return checker.faults


def main(argv):
    if len(argv) < 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        faults = check(argv[0], argv[1], Release(argv[2], argv[3]),
                       argv[4:])
    except (OSError, ValueError) as error:
        faults = [str(error)]
    for fault in faults:
        print(f"sbom-check: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"sbom-check: {argv[0]} holds for every file of the release")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
