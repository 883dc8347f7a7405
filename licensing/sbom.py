"""The SBOM of a release, in SPDX 2.3's JSON form: each file of its
dist/, what each package of its programs holds, what each program is
made from and takes of Debian's packages under which licences, from the
link record of each package, and the source of the C library that the
archives carry, from which the release's glibc is built."""

import hashlib
import io
import json
import os
import re
import subprocess
import tarfile
import time
import typing
import urllib.parse
import uuid
import zipfile
import zlib

from debian import arfile, copyright as debian_copyright, deb822, debfile

from licensing import Failure
from licensing.expressions import LICENCE_REF, conjunction
from licensing.files import read, write
from licensing.links import CARRIED
from licensing.record import carried, read_record

DEBIAN = "Organization: Debian"
# How the licences of Debian's packages were decided: their copyright
# files are prose, or give licences file by file.
LIBRARY = ("The licences of all that the release's programs take of this "
           "package, and of that alone: each program takes what its "
           "STATIC_LINK relationship names, under the licences that it "
           "gives each part and that its own licenseConcluded adds: a "
           "reading of Debian's copyright file of the package for those "
           "files, which packaging/licenses in the release's source gives "
           "with its reasons.")
COMPILER = ("The compiler's own licence, read from Debian's copyright file "
            "of the package, as packaging/licenses in the release's source "
            "gives it with its reasons; the exception that covers GCC's "
            "runtime libraries does not cover the compiler.")
SOURCE = ("A reading of Debian's copyright file of glibc and of the source "
          "tree itself, for the whole source, which packaging/licenses in "
          "the release's source gives with its reasons.")
# The forms of glibc's source that Debian makes, by the ends of their
# files' names.
C_LIBRARY_FORMS = {
    "_all.deb": "Debian's package glibc-source, whose usr/src/glibc/ holds "
                "glibc's tree with Debian's changes applied",
    ".dsc": "Debian's source package glibc",
    ".orig.tar": "glibc's own release, in Debian's source package",
    ".debian.tar": "Debian's changes, in its source package"}
UNDESCRIBED = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "undescribed")


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def spdx_id(*words):
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.]+", "-", "-".join(words))


def package_id(row):
    """The SPDX id of the Debian package that a record's row names, by
    which its element and the licences taken of it meet."""
    return spdx_id("Package", "deb", row.package, row.architecture,
                   row.version)


def purl(package, version, architecture):
    at = f"@{urllib.parse.quote(version, safe='')}" if version else ""
    return {"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": f"pkg:deb/debian/"
            f"{urllib.parse.quote(package, safe='')}{at}?arch={architecture}"}


def undescribed(path=UNDESCRIBED):
    """The names of the files that the SBOM does not describe."""
    return {line.strip() for line in read(path).splitlines()
            if line.strip() and not line.startswith("#")}


def files_of(archive):
    """The regular files of a tar archive, as contents() gives them."""
    return {m.name.removeprefix("./"): archive.extractfile(m).read()
            for m in archive.getmembers() if m.isfile()}


def contents(path):
    """The regular files that a package holds, {name from its root: bytes}."""
    try:
        if path.endswith(".zip"):
            with zipfile.ZipFile(path) as z:
                return {i.filename: z.read(i) for i in z.infolist()
                        if not i.is_dir()}
        if path.endswith(".deb"):
            with debfile.DebFile(path) as deb:
                return files_of(deb.data.tgz())
        # Opened by the compression that its name says: tarfile's guess
        # at it fails a corrupt archive in a line for each that it tried.
        with tarfile.open(path, "r:gz" if path.endswith(".gz") else "r:") \
                as archive:
            return files_of(archive)
    except (OSError, EOFError, zlib.error, tarfile.TarError,
            zipfile.BadZipFile, arfile.ArError, debfile.DebError) as error:
        raise Failure(f"{path}: {error}")


def read_copyright(path):
    """debian/copyright: each paragraph of files, the first being the
    project's own, as (its licence as SPDX names it, its holders, the
    licence's text); and the text of each LicenseRef- that it gives."""
    try:
        document = debian_copyright.Copyright(io.StringIO(read(path)))
    except (ValueError, debian_copyright.Error) as error:
        raise Failure(f"{path}: {error}")
    paragraphs = [({"Expat": "MIT"}.get(p.license.synopsis, p.license.synopsis),
                   p.copyright if not p.copyright[:1].isdigit() else
                   f"Copyright (c) {p.copyright}", p.license.text)
                  for p in document.all_files_paragraphs()]
    if not paragraphs:
        raise Failure(f"{path} has no paragraph of files")
    texts = {p.license.synopsis: p.license.text for p in
             list(document.all_files_paragraphs()) +
             list(document.all_license_paragraphs())
             if re.fullmatch(LICENCE_REF, p.license.synopsis) and
             p.license.text}
    return paragraphs, texts


def taken_licences(records):
    """The licence of all that the programs of a release take of each
    library package, by its element's identifier: what a tool that sums
    licences up by package reads, where the STATIC_LINK relationships
    give it part by part."""
    licences = {}
    for name in sorted(records):
        for row in records[name]:
            if row.use in CARRIED:
                licences.setdefault(package_id(row), []).append(row.licence)
    return {key: conjunction(found) for key, found in licences.items()}


class Sbom:
    """The elements and relationships of an SBOM as they are made, with
    what they are made of: the licence table, debian/copyright's
    paragraphs and the texts of their LicenseRef- licences, the release's
    supplier, and the licences that its programs take of each library."""

    def __init__(self, table, copyright, supplier, taken):
        self.packages, self.files, self.relationships = {}, {}, {}
        self.table, self.supplier, self.taken = table, supplier, taken
        self.texts = dict(table.texts)
        self.copyright, texts = copyright
        self.texts.update(texts)
        self.licence, self.holders, _ = self.copyright[0]

    def add(self, element):
        """An element, once: two that one identifier names must be one."""
        known = self.packages.setdefault(element["SPDXID"], element)
        if known != element:
            raise Failure(f"two elements would be {element['SPDXID']}")
        return element["SPDXID"]

    def relate(self, a, kind, b, comment=None):
        self.relationships[a, kind, b] = comment

    def debian(self, spdx, name, version, purpose, concluded="NOASSERTION",
               **more):
        """A package of Debian's, which declares nothing of itself."""
        return self.add({
            "SPDXID": spdx, "name": name,
            **({"versionInfo": version} if version else {}),
            "supplier": DEBIAN, "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False, "licenseConcluded": concluded,
            "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
            **more, "primaryPackagePurpose": purpose})

    def debian_package(self, row, purpose):
        """A package of Debian's, as a record names it: a library, under
        the licences of all that the release's programs take of it, or the
        compiler, whose own the table gives."""
        compiler = purpose == "APPLICATION"
        spdx = package_id(row)
        return self.debian(
            spdx, row.package, row.version, purpose,
            row.licence if compiler else self.taken[spdx],
            licenseComments=COMPILER if compiler else LIBRARY,
            sourceInfo=f"built from the Debian source package "
                       f"{row.source} {row.source_version}",
            externalRefs=[purl(row.package, row.version, row.architecture)])


class Release(typing.NamedTuple):
    """The files of a release in its dist/, as its SBOM describes them:
    each file there but the SBOM and the undescribed, the record of each
    that holds programs, the C library's version and the files of its
    source, and the release's own source, its .dsc and its tarball; and
    the release's name and version."""
    dist: str
    name: str
    version: str
    released: list
    records: dict
    c_version: str
    c_library: set
    ours: set
    tarball: str


def read_release(dist, sbom, name, version, records, c_version, c_library):
    """The release in the folder dist, whose SBOM is written as sbom, and
    which must hold every file that records {file: path of its record}
    and c_library name."""
    records = {file: read_record(path) for file, path in records.items()}
    source = f"{name}_{version}"
    tarball = f"{source}.tar.xz"
    ours = {f"{source}.dsc", tarball}
    left_out = undescribed() | {sbom}
    released = sorted(n for n in os.listdir(dist) if n not in left_out)
    for file in list(records) + sorted(c_library) + sorted(ours):
        if file not in released:
            raise Failure(f"{dist} holds no {file}")
    return Release(dist, name, version, released, records, c_version,
                   set(c_library), ours, tarball)


def c_library_element(sbom, name, version):
    """A file of the C library's source, in one of Debian's two forms."""
    match = re.fullmatch(r"(glibc-source|glibc)_[^_]+?(_all\.deb|\.dsc|"
                         r"\.orig\.tar|\.debian\.tar)(\.[a-z0-9]+)?", name)
    if not match:
        raise Failure(f"{name} is no form of glibc's source that Debian makes")
    package, form = match[1], match[2]
    element = {"versionInfo": version, "supplier": DEBIAN,
               "licenseConcluded": sbom.table.licence(package),
               "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
               "licenseComments": SOURCE, "primaryPackagePurpose": "SOURCE",
               "comment": f"The source of the C library that the archives "
                          f"for any Linux carry: {C_LIBRARY_FORMS[form]}, "
                          f"{version}."}
    if form == "_all.deb":
        element["externalRefs"] = [purl(package, version, "all")]
        element["sourceInfo"] = (f"built from the Debian source package "
                                 f"glibc {version}")
    return element


def release_element(sbom, release, name, checksum):
    """The element of a file of the release, by its kind: a file of the C
    library's source, the release's own source, or a package of its
    programs."""
    element = {"SPDXID": spdx_id("Release", name), "name": name,
               "packageFileName": name, "downloadLocation": "NOASSERTION",
               "filesAnalyzed": False, "checksums": [
                   {"algorithm": "SHA256", "checksumValue": checksum}]}
    if name in release.c_library:
        element.update(c_library_element(sbom, name, release.c_version))
    elif name in release.ours:
        declared = conjunction(licence for licence, _, _ in sbom.copyright)
        element.update({
            "versionInfo": release.version, "supplier": sbom.supplier,
            "licenseConcluded": declared, "licenseDeclared": declared,
            "copyrightText": "\n".join(
                holders for _, holders, _ in sbom.copyright),
            "primaryPackagePurpose": "SOURCE"})
    elif name in release.records:
        element.update({
            "versionInfo": release.version, "supplier": sbom.supplier,
            "licenseDeclared": sbom.licence, "copyrightText": sbom.holders,
            "primaryPackagePurpose":
                "INSTALL" if name.endswith(".deb") else "ARCHIVE"})
    else:
        raise Failure(f"{release.dist}/{name} is no file that a release "
                      "makes")
    return element


def taken_parts(rows):
    """What a program takes of a package, part by part, with the licence
    of each: the objects, then each archive's members under one licence."""
    parts = []
    for row in rows:
        name = os.path.basename(row.input)
        if row.use == "object":
            parts.append(f"{name}, under {row.licence}")
        else:
            members = row.members
            parts.append(f"of {name}, the {len(members)} members "
                         f"{' '.join(members)}, under {row.licence}"
                         if len(members) > 1 else
                         f"of {name}, {members[0]}, under {row.licence}")
    return "it carries " + "; ".join(parts)


def describe_contents(sbom, element, path, rows, tarball):
    """Every file of a package that holds programs, each program with what
    it is linked with, and what it is made from."""
    files = contents(path)
    programs = {}
    for row in rows:
        programs.setdefault(row.program, []).append(row)
    compiler = programs.pop("-", [])
    if len(compiler) != 1:
        raise Failure(f"the record of {path} names no one compiler")
    sbom.relate(sbom.debian_package(compiler[0], "APPLICATION"),
                "BUILD_TOOL_OF", element["SPDXID"], "the compiler of its "
                "programs")
    sbom.relate(element["SPDXID"], "GENERATED_FROM", tarball)
    found = {}
    for program in programs:
        names = [n for n in files
                 if os.path.basename(n) in (program, program + ".exe")]
        if len(names) != 1:
            raise Failure(f"{path} holds no one {program}")
        found[names[0]] = programs[program]
    entries = []
    for name, data in sorted(files.items()):
        entry = {"SPDXID": spdx_id("File", element["name"], name),
                 "fileName": "./" + name,
                 "checksums": [{"algorithm": a.upper(),
                                "checksumValue": sha(data, a)}
                               for a in ("sha1", "sha256")],
                 "fileTypes": ["ARCHIVE" if name.endswith(".gz") else "TEXT"],
                 "licenseConcluded": sbom.licence,
                 "copyrightText": sbom.holders}
        if name in found:
            libraries = carried(found[name])
            entry.update({
                "fileTypes": ["BINARY", "APPLICATION"],
                "licenseConcluded": conjunction(
                    [sbom.licence] + [row.licence for row in libraries]),
                "copyrightText": f"{sbom.holders}\nand the holders that the "
                "copyright files of " + ", ".join(
                    f"{r.package} {r.version}" for r in libraries)
                + " name, of the code of theirs that it carries"})
            sbom.relate(entry["SPDXID"], "GENERATED_FROM", tarball)
            for library in libraries:
                sbom.relate(entry["SPDXID"], "STATIC_LINK",
                            sbom.debian_package(library, "LIBRARY"),
                            taken_parts(r for r in found[name]
                                        if r.use in CARRIED and
                                        r.package == library.package))
        elif re.search(r"(^|/)(third-party/|THIRD-PARTY-NOTICES)", name):
            # Others' notices: Debian's copyright files, the GNU licences.
            entry.update(licenseConcluded="NOASSERTION",
                         copyrightText="NOASSERTION")
        if entry["SPDXID"] in sbom.files:
            raise Failure(f"two files would be {entry['SPDXID']}")
        sbom.files[entry["SPDXID"]] = entry
        sbom.relate(element["SPDXID"], "CONTAINS", entry["SPDXID"])
        entries.append(entry)
    element.update({
        "filesAnalyzed": True,
        # SPDX's code: the SHA-1 of the files' SHA-1s, in order.
        "packageVerificationCode": {"packageVerificationCodeValue": sha(
            "".join(sorted(e["checksums"][0]["checksumValue"]
                           for e in entries)).encode(), "sha1")},
        "licenseConcluded": conjunction(e["licenseConcluded"]
                                        for e in entries)})


def depends(sbom, deb, path):
    """What a .deb depends on, as dpkg-shlibdeps computed it."""
    result = subprocess.run(("dpkg-deb", "--field", path, "Architecture",
                             "Depends"), capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"dpkg-deb cannot read {path}: "
                      f"{result.stderr.strip()}")
    fields = deb822.Deb822(result.stdout.splitlines())
    if not fields.get("Depends", "").strip():
        raise Failure(f"{path} depends on nothing: dpkg-shlibdeps did not "
                      "name the shared libraries of its programs")
    for dependency in fields["Depends"].split(","):
        for choice in dependency.split("|"):
            package = choice.split("(")[0].strip()
            sbom.relate(deb, "DEPENDS_ON", sbom.debian(
                spdx_id("Package", "deb", package, fields["Architecture"]),
                package, None, "LIBRARY",
                comment=f"{os.path.basename(path)} depends on "
                        f"{dependency.strip()}",
                externalRefs=[purl(package, None, fields["Architecture"])]))


def c_libraries(sbom, name, rows, version):
    """The elements of glibc's packages whose code the programs of a file
    carry, which must be of the glibc whose source the release carries."""
    found = []
    for row in rows:
        if row.use in CARRIED and row.source == "glibc":
            if row.version != version:
                raise Failure(f"{name} carries glibc {row.version}, whose "
                              "source the release does not carry")
            found.append(sbom.debian_package(row, "LIBRARY"))
    return found


def describe_release(sbom, release, checksums):
    """Every file of the release, what each package of its programs holds
    and is made from, and the C library's source that its programs'
    glibc is built from."""
    tarball = spdx_id("Release", release.tarball)
    glibc = []
    for name in release.released:
        element = release_element(sbom, release, name, checksums[name])
        sbom.relate("SPDXRef-DOCUMENT", "DESCRIBES", sbom.add(element))
        if name not in release.records:
            continue
        path = os.path.join(release.dist, name)
        describe_contents(sbom, element, path, release.records[name], tarball)
        glibc += c_libraries(sbom, name, release.records[name],
                             release.c_version)
        if name.endswith(".deb"):
            depends(sbom, element["SPDXID"], path)
    # The C library that the programs carry, and the files of its source
    # that the release carries, its .dsc and files or glibc-source, come
    # from Debian's source package glibc.
    glibc_source = sbom.debian(
        spdx_id("Package", "deb", "glibc", "source", release.c_version),
        "glibc", release.c_version, "SOURCE", sbom.table.licence("glibc"),
        licenseComments=SOURCE,
        comment="Debian's source package of the C library, which the "
                "release carries as its files or as the package "
                "glibc-source built from it.",
        externalRefs=[purl("glibc", release.c_version, "source")])
    for name in release.c_library:
        sbom.relate(spdx_id("Release", name), "GENERATED_FROM", glibc_source)
    for library in glibc:
        sbom.relate(library, "GENERATED_FROM", glibc_source)


def document(sbom, release, checksums, date):
    """The SBOM of the release, whose elements sbom holds, made at date,
    in seconds since the epoch."""
    namespace = uuid.uuid5(uuid.NAMESPACE_URL,
                           f"{release.name}-{release.version}\n" +
                           "".join(f"{checksums[n]}  {n}\n"
                                   for n in release.released))
    used = sorted(set(re.findall(LICENCE_REF, json.dumps(
        [sbom.packages, sbom.files]))))
    for ref in used:
        if ref not in sbom.texts:
            raise Failure(f"no text of {ref}, which the SBOM names")
    name = f"{release.name}-{release.version}"
    document = {
        "spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT", "name": name,
        # SPDX's own prefix for documents with no home of their own.
        "documentNamespace": f"https://spdx.org/spdxdocs/{name}-{namespace}",
        "creationInfo": {
            "created": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(date)),
            "creators": [sbom.supplier, f"Tool: {release.name}-account-"
                         f"{release.version}"]},
        "hasExtractedLicensingInfos": [
            {"licenseId": i, "name": i.removeprefix("LicenseRef-"),
             "extractedText": sbom.texts[i]} for i in used],
        "packages": [sbom.packages[key] for key in sorted(sbom.packages)],
        "files": [sbom.files[key] for key in sorted(sbom.files)],
        "relationships": [
            {"spdxElementId": x, "relationshipType": kind,
             "relatedSpdxElement": y, **({"comment": c} if c else {})}
            for (x, kind, y), c in sorted(sbom.relationships.items())]}
    if not used:
        del document["hasExtractedLicensingInfos"]
    return document


def write_sbom(output, dist, table, copyright, maintainer, name, version,
               date, records, c_version, c_library):
    """The SBOM of the release in dist, into output: its packages' link
    records {file: path}, its licence table and debian/copyright, its
    maintainer (name, address), its name, version and date, and the C
    library's version and the files of its source in dist."""
    paragraphs = read_copyright(copyright)
    release = read_release(dist, os.path.basename(output), name, version,
                           records, c_version, c_library)
    sbom = Sbom(table, paragraphs, f"Organization: {maintainer[0]} "
                f"({maintainer[1]})", taken_licences(release.records))
    checksums = {}
    for file in release.released:
        with open(os.path.join(dist, file), "rb") as f:
            checksums[file] = sha(f.read(), "sha256")
    describe_release(sbom, release, checksums)
    write(output, json.dumps(document(sbom, release, checksums, date),
                             indent=2, ensure_ascii=False) + "\n")
