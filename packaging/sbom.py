"""Writes the SBOM of a release, in SPDX 2.3's JSON form: every file of
the release with its SHA-256; each program in each of them; the
libraries that each program of an archive or of the zip is statically
linked with, as its build's link record names them; what each .deb
depends on; the source of the C library; and the compilers, as each
file's link record names them.

Every date in it is the release's, and its namespace is made from the
checksums of the files it describes, so that two builds of one release
write the same SBOM.

usage: sbom.py OUTPUT --dist FOLDER --name NAME --version VERSION
           --date SECONDS --maintainer "NAME <EMAIL>" --copyright TEXT
           [--record FILE=LINK-RECORD]...
           [--c-library-source FILE]...
"""

import argparse
import hashlib
import io
import json
import os
import re
import subprocess
import tarfile
import time
import urllib.parse
import uuid
import zipfile

parser = argparse.ArgumentParser()
parser.add_argument("output")
parser.add_argument("--dist", required=True)
parser.add_argument("--name", required=True)
parser.add_argument("--version", required=True)
parser.add_argument("--date", required=True, type=int)
parser.add_argument("--maintainer", required=True)
parser.add_argument("--copyright", required=True)
parser.add_argument("--record", action="append", default=[])
parser.add_argument("--c-library-source", action="append", default=[])
args = parser.parse_args()


def pairs(values):
    """FILE=VALUE arguments as a dict."""
    return dict(value.split("=", 1) for value in values)


def spdx_id(*words):
    """An SPDX identifier: SPDXRef- and letters, digits, . and -."""
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.-]+", "-", "-".join(words))


def digest(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def purl(package, version, architecture):
    name = urllib.parse.quote(package, safe="")
    at = "@" + urllib.parse.quote(version, safe="") if version else ""
    return f"pkg:deb/debian/{name}{at}?arch={architecture}"


def read_record(path):
    """The rows of a link record: kind, program, then a package's
    fields: name, architecture, version, source, its version, licence."""
    rows = []
    with open(path, encoding="utf-8") as record:
        for line in record:
            if line.startswith("#") or not line.strip():
                continue
            rows.append(line.rstrip("\n").split("\t"))
    return rows


def programs_in(path):
    """The programs that a release file holds: {name in it: bytes}."""
    found = {}
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            for entry in archive.namelist():
                if entry.endswith(".exe"):
                    found[entry] = archive.read(entry)
        return found
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                              check=True, capture_output=True).stdout
        archive = tarfile.open(fileobj=io.BytesIO(data))
    elif path.endswith(".tar.gz"):
        archive = tarfile.open(path)
    else:
        return found
    with archive:
        for entry in archive.getmembers():
            if entry.isfile() and "/bin/" in entry.name:
                found[entry.name] = archive.extractfile(entry).read()
    return found


records = pairs(args.record)
maintainer = re.fullmatch(r"(.+?) <(.+)>", args.maintainer)
ours = f"Organization: {maintainer[1]} ({maintainer[2]})"
debian = "Organization: Debian"
packages, files, relationships = {}, {}, set()


def add_package(element):
    packages.setdefault(element["SPDXID"], element)
    return element["SPDXID"]


def library(fields, purpose):
    name, architecture, version, source, source_version, licence = fields
    return add_package({
        "SPDXID": spdx_id("Package", "deb", name, architecture, version),
        "name": name,
        "versionInfo": version,
        "supplier": debian,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "licenseConcluded": "NOASSERTION",
        "licenseDeclared": licence,
        "copyrightText": "NOASSERTION",
        "sourceInfo": f"built from the Debian source package {source} "
                      f"{source_version}",
        "externalRefs": [{
            "referenceCategory": "PACKAGE-MANAGER",
            "referenceType": "purl",
            "referenceLocator": purl(name, version, architecture),
        }],
        "primaryPackagePurpose": purpose,
    })


released = sorted(name for name in os.listdir(args.dist)
                  if name != os.path.basename(args.output)
                  and name != "SHA256SUMS")
checksums = {}
c_library_sources = set(args.c_library_source)
glibc = {}
for name in released:
    with open(os.path.join(args.dist, name), "rb") as released_file:
        checksums[name] = digest(released_file.read(), "sha256")

for name in released:
    path = os.path.join(args.dist, name)
    element = {
        "SPDXID": spdx_id("Release", name),
        "name": name,
        "packageFileName": name,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "checksums": [{"algorithm": "SHA256",
                       "checksumValue": checksums[name]}],
        "licenseConcluded": "NOASSERTION",
    }
    if name in c_library_sources:
        element.update({
            "supplier": debian,
            "licenseDeclared": "NOASSERTION",
            "copyrightText": "NOASSERTION",
            "comment": "The complete source of the C library that the "
                       "programs of the archives for any Linux carry.",
            "primaryPackagePurpose": "SOURCE",
        })
    else:
        element.update({
            "versionInfo": args.version,
            "supplier": ours,
            "licenseDeclared": "MIT",
            "copyrightText": f"Copyright (c) {args.copyright}",
            "primaryPackagePurpose":
                "INSTALL" if name.endswith(".deb") else
                "ARCHIVE" if name.endswith((".tar.gz", ".zip")) else
                "SOURCE",
        })
    release = add_package(element)
    relationships.add(("SPDXRef-DOCUMENT", "DESCRIBES", release))
    if name in c_library_sources:
        continue

    record = read_record(records[name]) if name in records else []
    linked = {}
    for kind, program, *fields in record:
        if kind == "linked":
            linked.setdefault(program, []).append(fields)
            if fields[3] == "glibc":
                glibc[fields[4]] = fields[5]
        elif kind == "compiler":
            relationships.add((library(fields, "APPLICATION"),
                               "BUILD_TOOL_OF", release))

    for inside, data in sorted(programs_in(path).items()):
        program = os.path.basename(inside).removesuffix(".exe")
        file_id = spdx_id("File", name, inside)
        files[file_id] = {
            "SPDXID": file_id,
            "fileName": "./" + inside.removeprefix("./"),
            "fileTypes": ["BINARY"],
            "checksums": [
                {"algorithm": "SHA1", "checksumValue": digest(data, "sha1")},
                {"algorithm": "SHA256",
                 "checksumValue": digest(data, "sha256")},
            ],
            "licenseConcluded": "NOASSERTION",
            "copyrightText": f"Copyright (c) {args.copyright}",
        }
        relationships.add((release, "CONTAINS", file_id))
        for fields in linked.get(program, []):
            relationships.add((file_id, "STATIC_LINK",
                               library(fields, "LIBRARY")))

    if name.endswith(".deb"):
        control = subprocess.run(
            ["dpkg-deb", "--field", path, "Architecture", "Depends"],
            check=True, capture_output=True, text=True).stdout
        fields = dict(line.split(": ", 1) for line in control.splitlines())
        architecture = fields["Architecture"]
        for dependency in fields["Depends"].split(","):
            for choice in dependency.split("|"):
                package = choice.split("(")[0].strip()
                relationships.add((release, "DEPENDS_ON", add_package({
                    "SPDXID": spdx_id("Package", "deb", package,
                                      architecture),
                    "name": package,
                    "supplier": debian,
                    "downloadLocation": "NOASSERTION",
                    "filesAnalyzed": False,
                    "licenseConcluded": "NOASSERTION",
                    "licenseDeclared": "NOASSERTION",
                    "copyrightText": "NOASSERTION",
                    "comment": f"{name} depends on {dependency.strip()}",
                    "externalRefs": [{
                        "referenceCategory": "PACKAGE-MANAGER",
                        "referenceType": "purl",
                        "referenceLocator": purl(package, None, architecture),
                    }],
                    "primaryPackagePurpose": "LIBRARY",
                })))

# The C library's source, and the packages of it that the programs carry.
for name in c_library_sources:
    source = spdx_id("Release", name)
    packages[source]["licenseDeclared"] = " AND ".join(sorted(
        set(glibc.values()))) or "NOASSERTION"
    packages[source]["versionInfo"] = ", ".join(sorted(glibc))
    for library_id, element in packages.items():
        if element.get("sourceInfo", "").startswith(
                "built from the Debian source package glibc "):
            relationships.add((library_id, "GENERATED_FROM", source))

checksum_lines = "".join(f"{checksums[name]}  {name}\n" for name in released)
namespace = uuid.uuid5(uuid.NAMESPACE_URL,
                       f"{args.name}-{args.version}\n{checksum_lines}")
document = {
    "spdxVersion": "SPDX-2.3",
    "dataLicense": "CC0-1.0",
    "SPDXID": "SPDXRef-DOCUMENT",
    "name": f"{args.name}-{args.version}",
    "documentNamespace": f"https://example.org/{args.name}/spdx/"
                         f"{args.name}-{args.version}-{namespace}",
    "creationInfo": {
        "created": time.strftime("%Y-%m-%dT%H:%M:%SZ",
                                 time.gmtime(args.date)),
        "creators": [ours, f"Tool: {args.name}-release-{args.version}"],
    },
    "packages": [packages[key] for key in sorted(packages)],
    "files": [files[key] for key in sorted(files)],
    "relationships": [
        {"spdxElementId": a, "relationshipType": kind,
         "relatedSpdxElement": b}
        for a, kind, b in sorted(relationships)],
}
with open(args.output, "w", encoding="utf-8") as output:
    json.dump(document, output, indent=2, ensure_ascii=False)
    output.write("\n")
