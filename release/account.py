#!/usr/bin/python3
"""The release's account of the code of others in its programs.

Every program is linked with a map (-Wl,-Map). From the maps and from
dpkg, read once, this writes the link record: each input of each link,
how the linker used it, the Debian package that holds it and the licence
of what the program takes from it. From the record it writes what a
package owes those packages (their notices, and the README that names
them) and the release's SBOM.

  account.py record --output RECORD --build DIR --compiler PATH
      --licences FILE PROGRAM=MAP...
  account.py notices --output DIR --build DIR --compiler PATH
      --licences FILE --kind linux|windows --template FILE --top FOLDER
      --docdir DIR --source-tarball NAME --source-folder FOLDER
      [--relink-preset PRESET --relink-folder FOLDER
      --relink-packages "PACKAGE..."] [--license FILE] [--publisher NAME]
      PROGRAM=MAP...
  account.py sbom --output FILE --dist DIR --name NAME --version VERSION
      --date SECONDS --maintainer "NAME <EMAIL>" --copyright debian/copyright
      --licences FILE [--record FILE=RECORD]... [--c-library-source FILE]...

The SBOM describes every file of DIR; --record names the record of each
that holds programs, --c-library-source each that is the C library's.

A failure is one line on standard error, and status 1.
"""

import argparse
import fnmatch
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import textwrap
import time
import urllib.parse
import uuid
import zipfile


class Failure(Exception):
    """What stops the account, said in one line."""


# How the linker used an input: an object loaded whole, an archive it took
# members from or only searched, a linker script, a shared library; and
# the compiler, which the record names too.
CARRIED = ("object", "member")
USES = CARRIED + ("searched", "script", "shared", "compiler")
# Names that a map gives as loaded, and that are no files: the linker's own.
PSEUDO_INPUTS = {"linker stubs", "dll stuff"}
MEMBERS = "Archive member included to satisfy reference by file (symbol)"


def kind_of(path):
    """What an input file is, by its first bytes."""
    with open(path, "rb") as f:
        head = f.read(20)
    if head.startswith((b"!<arch>\n", b"!<thin>\n")):
        return "archive"
    if head.startswith(b"\x7fELF") and len(head) == 20:
        order = "little" if head[5] == 1 else "big"
        return "shared" if int.from_bytes(head[16:18], order) == 3 else "object"
    text = head.lstrip()
    if text.startswith((b"/*", b"GROUP", b"INPUT", b"OUTPUT_FORMAT")):
        return "script"
    return "object"


def parse_map(text, directory):
    """The inputs of one link, from its map, in the order the linker first
    loaded them: [(path, use)]. A relative path is the linker's, which ran
    in directory."""
    loaded = []
    for line in text.splitlines():
        if line.startswith("LOAD ") and line[5:] not in PSEUDO_INPUTS:
            if line[5:] not in loaded:
                loaded.append(line[5:])
    if not loaded:
        raise Failure("the map names no input")
    # The members taken from archives come first in the map, a line each
    # that begins with archive(member); the archive is named as it was
    # loaded, which may hold blanks and parentheses of its own.
    taken = set()
    lines = text.splitlines()
    if MEMBERS in lines:
        by_length = sorted(loaded, key=len, reverse=True)
        for line in lines[lines.index(MEMBERS) + 2:]:
            if not line:
                break
            if line[0].isspace():
                continue
            archive = next((name for name in by_length
                            if line.startswith(name + "(")), None)
            if archive is None:
                raise Failure(f"a member of no loaded archive: {line}")
            taken.add(archive)
    inputs = []
    for name in loaded:
        path = os.path.normpath(os.path.join(directory, name))
        if not os.path.isfile(path):
            raise Failure(f"{name}, an input of the link, is no file")
        use = kind_of(path)
        if use == "archive":
            use = "member" if name in taken else "searched"
        inputs.append((path, use))
    return inputs


def read_licences(path):
    """The licence table: [(package pattern, SPDX expression)], and the
    texts of the LicenseRef- identifiers that it uses, {id: text}."""
    rows, texts = [], {}
    folder = os.path.dirname(path)
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split(None, 1)
            if len(words) != 2:
                raise Failure(f"{path}:{number}: a pattern and a licence")
            if words[0].startswith("LicenseRef-"):
                with open(os.path.join(folder, words[1]),
                          encoding="utf-8") as text:
                    texts[words[0]] = text.read()
            else:
                rows.append((words[0], words[1]))
    for _, expression in rows:
        for word in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression):
            if word not in texts:
                raise Failure(f"{path} uses {word} and gives no text of it")
    return rows, texts


def licence_of(rows, package):
    for pattern, expression in rows:
        if fnmatch.fnmatchcase(package, pattern):
            return expression
    return None


def dpkg_query(*arguments):
    result = subprocess.run(["dpkg-query", *arguments], capture_output=True,
                            text=True)
    return result


def aliases(path):
    """The names under which dpkg may know a file: as the link named it,
    as it really is, and each across the merge of /lib into /usr/lib."""
    names = [path, os.path.realpath(path)]
    for name in list(names):
        for merged, split in (("/usr/lib", "/lib"), ("/usr/lib64", "/lib64"),
                              ("/usr/bin", "/bin"), ("/usr/sbin", "/sbin")):
            if name.startswith(merged + "/"):
                names.append(split + name[len(merged):])
            elif name.startswith(split + "/"):
                names.append(merged + name[len(split):])
    return list(dict.fromkeys(names))


def packages_of(paths):
    """The Debian package that holds each file, asked of dpkg at once:
    {path: package}, with the architecture where dpkg names it so."""
    names = {path: aliases(path) for path in paths}
    # dpkg takes each argument as a pattern: its own wildcards are escaped.
    patterns = sorted({re.sub(r"([*?\[\]\\])", r"\\\1", name)
                       for found in names.values() for name in found})
    result = dpkg_query("--search", "--", *patterns)
    # 1: some name was not found, which an alias may well be.
    if result.returncode not in (0, 1):
        raise Failure(f"dpkg-query --search failed: {result.stderr.strip()}")
    holders = {}
    for line in result.stdout.splitlines():
        if line.startswith("diversion by "):
            continue
        owners, _, name = line.partition(": ")
        holders[name] = [owner.strip() for owner in owners.split(",")]
    found, missing = {}, []
    for path, candidates in names.items():
        owners = next((holders[n] for n in candidates if n in holders), None)
        if owners is None or len(owners) != 1:
            missing.append(path)
        else:
            found[path] = owners[0]
    if missing:
        raise Failure("no one Debian package holds "
                      + ", ".join(sorted(missing))
                      + ": what the programs carry of it is unaccounted for")
    return found


FIELDS = ("package", "architecture", "version", "source", "source_version")


def describe(packages):
    """What dpkg knows of each package, asked at once: {package: fields}."""
    result = dpkg_query(
        "--show", "--showformat=${binary:Package}\t${Package}\t"
        "${Architecture}\t${Version}\t${source:Package}\t${source:Version}\n",
        "--", *sorted(packages))
    if result.returncode != 0:
        raise Failure(f"dpkg-query --show failed: {result.stderr.strip()}")
    described = {}
    for line in result.stdout.splitlines():
        key, *fields = line.split("\t")
        described[key] = dict(zip(FIELDS, fields))
    for package in packages:
        # dpkg --search qualifies a package that is Multi-Arch: same, and
        # --show names one that is not without its architecture.
        if package not in described:
            raise Failure(f"dpkg-query --show does not know {package}")
    return described


RECORD_HEADER = ("# program\tuse\tinput\tpackage\tarchitecture\tversion\t"
                 "source\tsource version\tlicence\n")


def make_record(links, build, compiler, licence_rows):
    """The rows of the record of these links, {program: map}, made by
    this compiler, whose own objects lie in build."""
    build = os.path.realpath(build)
    inputs = {}
    for program, map_path in links.items():
        with open(map_path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        try:
            # CMake links in the folder where the program and its map are.
            found = parse_map(text, os.path.dirname(os.path.abspath(map_path)))
        except Failure as failure:
            raise Failure(f"{map_path}: {failure}") from None
        inputs[program] = [(path, use) for path, use in found
                           if os.path.commonpath(
                               [build, os.path.realpath(path)]) != build]
        if not any(use in CARRIED for _, use in inputs[program]):
            raise Failure(f"{map_path}: {program} carries no code of others")
    compiler = os.path.realpath(compiler)
    paths = {path for found in inputs.values() for path, _ in found}
    holders = packages_of(paths | {compiler})
    described = describe(set(holders.values()))
    rows = []
    for program, found in inputs.items():
        for path, use in found:
            rows.append([program, use, path] + package_row(
                described[holders[path]], licence_rows, use in CARRIED))
    rows.append(["-", "compiler", compiler] + package_row(
        described[holders[compiler]], licence_rows, True))
    for row in rows:
        if any(("\t" in cell or "\n" in cell) for cell in row):
            raise Failure(f"no record can hold {row[2]!r}")
    return rows


def package_row(fields, licence_rows, needed):
    """A row's fields of a package, and the licence of what the program
    takes from it, where it takes code, or of the compiler."""
    licence = "-"
    if needed:
        licence = licence_of(licence_rows, fields["package"])
        if licence is None:
            raise Failure(f"the licence table names no licence for "
                          f"{fields['package']}, whose code a program "
                          f"carries or whose compiler made it")
    return [fields[name] for name in FIELDS] + [licence]


def write_record(path, rows):
    with open(path, "w", encoding="utf-8") as record:
        record.write(RECORD_HEADER)
        for row in rows:
            record.write("\t".join(row) + "\n")


def read_record(path):
    """The rows of a record, each a dict."""
    names = ("program", "use", "input") + FIELDS + ("licence",)
    rows = []
    with open(path, encoding="utf-8") as record:
        for line in record:
            if line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            if len(cells) != len(names) or cells[1] not in USES:
                raise Failure(f"{path}: no row of a record: {line.strip()}")
            rows.append(dict(zip(names, cells)))
    return rows


def carried(rows):
    """The packages whose code the programs carry, each once, by name."""
    found = {}
    for row in rows:
        if row["use"] in CARRIED:
            found.setdefault(row["package"], row)
    return [found[name] for name in sorted(found)]


# The GNU licences whose full text Debian's copyright files only point to,
# in /usr/share/common-licenses: GPL-3.0-or-later is GPL-3.
def gnu_licence_files(expression):
    names = []
    for name in re.findall(r"(?<![\w-])(L?GPL-[0-9.]+?)(?:\.0)?"
                           r"(?:-only|-or-later)?(?![\w.])", expression):
        if name not in names:
            names.append(name)
    return [os.path.join("/usr/share/common-licenses", name)
            for name in names]


def notice_files(package, licence):
    """What must go with a package's code: its copyright file, then the
    full text of each GNU licence that its licence names."""
    files = [os.path.join("/usr/share/doc", package, "copyright")]
    files += gnu_licence_files(licence)
    for path in files:
        if not os.path.isfile(path):
            raise Failure(f"{path}, a notice of {package}, is missing")
    return files


def fill(template, values):
    """The template with each @NAME@ replaced by values[NAME]."""
    with open(template, encoding="utf-8") as f:
        text = f.read()

    def value(match):
        if match[1] not in values:
            raise Failure(f"{template} names @{match[1]}@, which has no value")
        return values[match[1]]
    return re.sub(r"@([A-Z_]+)@", value, text)


def for_notepad(text):
    """A text as Notepad shows it right since Windows 7: UTF-8 with a
    byte-order mark, and CR LF line ends."""
    return ("\ufeff" + text.replace("\r\n", "\n").replace("\n", "\r\n")
            ).encode("utf-8")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_notices(arguments, rows):
    """The notices of a package and its README, into arguments.output."""
    libraries = carried(rows)
    listing = "".join(f"  {row['package']} {row['version']}, from Debian's "
                      f"{row['source']}\n    {row['licence']}\n"
                      for row in libraries)
    values = {"PACKAGE_TOP": arguments.top, "DOCDIR": arguments.docdir,
              "THIRD_PARTY": listing,
              "SOURCE_TARBALL": arguments.source_tarball,
              "SOURCE_FOLDER": arguments.source_folder}
    out = arguments.output
    if arguments.kind == "linux":
        glibc = [row for row in libraries if row["source"] == "glibc"]
        if len(glibc) != 1:
            raise Failure("the programs carry no one C library, glibc")
        glibc = glibc[0]
        values.update(relinking(arguments, rows, glibc))
        for row in libraries:
            folder = os.path.join(out, arguments.docdir, "third-party",
                                  row["package"])
            for path in notice_files(row["package"], row["licence"]):
                with open(path, "rb") as f:
                    write(os.path.join(folder, os.path.basename(path)),
                          f.read())
        write(os.path.join(out, "README.txt"), fill(arguments.template, values))
        return
    rule = "=" * 72
    notices = (f"The code of other projects in the programs of "
               f"{arguments.top}, and its notices\n\n")
    for row in libraries:
        notices += (f"{rule}\n{row['package']} {row['version']}, from "
                    f"Debian's {row['source']}\n{row['licence']}\n{rule}\n")
        for path in notice_files(row["package"], row["licence"]):
            with open(path, encoding="utf-8") as f:
                notices += f"\n---- {path}\n\n{f.read()}\n"
    values["SIGNATURE"] = signature_paragraph(arguments)
    texts = {"README.txt": fill(arguments.template, values),
             "THIRD-PARTY-NOTICES.txt": notices}
    with open(arguments.license, encoding="utf-8") as f:
        texts["LICENSE.txt"] = f.read()
    for name, text in texts.items():
        write(os.path.join(out, "texts", name), text)
        write(os.path.join(out, name), for_notepad(text))


def signature_paragraph(arguments):
    """What the zip's README says of the programs' signature."""
    folder = os.path.dirname(arguments.template)
    if arguments.publisher:
        return fill(os.path.join(folder, "signed.txt"),
                    {"PUBLISHER": arguments.publisher})
    return fill(os.path.join(folder, "unsigned.txt"), {})


def relinking(arguments, rows, glibc):
    """What the README of an archive says of linking its programs again
    with a changed C library: the files of it that the link reads, and
    where the programs land."""
    files, scripts = [], []
    for row in rows:
        if row["package"] != glibc["package"] or row["program"] == "-":
            continue
        name = os.path.basename(row["input"])
        if name in files:
            continue
        files.append(name)
        if row["use"] == "script":
            with open(row["input"], encoding="utf-8") as f:
                named = re.findall(r"[^\s()]+\.(?:a|so[.0-9]*|o)\b", f.read())
            scripts.append(textwrap.fill(
                f"{name} is a linker script that names "
                + " and ".join(os.path.basename(n) for n in named)
                + " by their full paths: in the folder, it must name the "
                "folder's.", 72) + "\n")
    listing = "  " + " ".join(files) + "\n"
    if scripts:
        listing += "\n" + "".join(scripts)
    packages = arguments.relink_packages or ""
    needs = f"  {packages}"
    foreign = [name for name in packages.split() if ":" in name]
    for name in foreign:
        architecture = name.split(":")[1]
        needs += (f"\n\n({name} once \"dpkg --add-architecture "
                  f"{architecture}\" and \"apt-get update\" have run)")
    return {"C_LIBRARY_VERSION": glibc["version"],
            "RELINK_PACKAGES": needs,
            "C_LIBRARY_NOTICES": os.path.join(
                arguments.docdir, "third-party", glibc["package"]),
            "C_LIBRARY_FILES": listing,
            "RELINK_PRESET": arguments.relink_preset or "",
            "RELINKED": arguments.relink_folder or ""}


# The SBOM, in SPDX 2.3's JSON form.

DEBIAN = "Organization: Debian"
# The names of licences in Debian's machine-readable copyright files that
# SPDX names otherwise.
DEBIAN_TO_SPDX = {"Expat": "MIT"}


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def spdx_id(*words):
    """An SPDX identifier: SPDXRef- and letters, digits, . and -."""
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.]+", "-", "-".join(words))


def purl(package, version, architecture):
    at = "@" + urllib.parse.quote(version, safe="") if version else ""
    return (f"pkg:deb/debian/{urllib.parse.quote(package, safe='')}{at}"
            f"?arch={architecture}")


def terms(expression):
    """The terms of an SPDX expression joined by AND at its top level."""
    found, depth, start = [], 0, 0
    for at, character in enumerate(expression):
        depth += {"(": 1, ")": -1}.get(character, 0)
        if depth == 0 and expression.startswith(" AND ", at):
            found.append(expression[start:at])
            start = at + 5
    found.append(expression[start:])
    return [term.strip() for term in found]


def conjunction(expressions):
    """expressions joined by AND, each term once."""
    found = []
    for expression in expressions:
        for term in terms(expression):
            if " OR " in term and not term.startswith("("):
                term = f"({term})"
            if term not in found:
                found.append(term)
    return " AND ".join(found) or "NOASSERTION"


def read_copyright(path):
    """Debian's machine-readable copyright file: [(files, copyright,
    licence)] of its Files paragraphs, the licence as SPDX names it."""
    with open(path, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    found = []
    for paragraph in paragraphs:
        fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", paragraph,
                                 re.MULTILINE))
        if "Files" in fields:
            licence = " AND ".join(
                DEBIAN_TO_SPDX.get(name, name)
                for name in re.split(r"\s+and\s+", fields["License"]))
            found.append((fields["Files"], fields["Copyright"], licence))
    if not found or found[0][0] != "*":
        raise Failure(f"{path} has no Files: * paragraph first")
    return found


def contents(path):
    """The regular files that a release file holds, {name: bytes}, each
    named from its root."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return {entry.filename: archive.read(entry)
                    for entry in archive.infolist() if not entry.is_dir()}
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                              check=True, capture_output=True).stdout
        archive = tarfile.open(fileobj=io.BytesIO(data))
    else:
        archive = tarfile.open(path)
    with archive:
        return {entry.name.removeprefix("./"):
                archive.extractfile(entry).read()
                for entry in archive.getmembers() if entry.isfile()}


def verification_code(files):
    """SPDX's package verification code of files, {name: bytes}."""
    return sha("".join(sorted(sha(data, "sha1") for data in files.values())
                       ).encode("ascii"), "sha1")


class Sbom:
    def __init__(self, arguments):
        self.arguments = arguments
        self.packages, self.files, self.relationships = {}, {}, {}
        self.licence_rows, self.licence_texts = read_licences(
            arguments.licences)
        self.copyright = read_copyright(arguments.copyright)
        _, holders, self.own_licence = self.copyright[0]
        self.own_copyright = f"Copyright (c) {holders}"
        maintainer = re.fullmatch(r"(.+?) <(.+)>", arguments.maintainer)
        self.supplier = f"Organization: {maintainer[1]} ({maintainer[2]})"

    def add(self, element):
        self.packages.setdefault(element["SPDXID"], element)
        return element["SPDXID"]

    def relate(self, a, kind, b, comment=None):
        self.relationships[a, kind, b] = comment

    def reading(self, package):
        """The licence that the table concludes for a package."""
        licence = licence_of(self.licence_rows, package)
        if licence is None:
            raise Failure(f"the licence table names no licence for {package}")
        return licence

    def debian_package(self, row, purpose):
        """A package of Debian's that the release names, from a record."""
        return self.add({
            "SPDXID": spdx_id("Package", "deb", row["package"],
                              row["architecture"], row["version"]),
            "name": row["package"],
            "versionInfo": row["version"],
            "supplier": DEBIAN,
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            # Debian's copyright files of these packages are not in the
            # machine-readable form: what they declare is a reading, and
            # the reading is the conclusion.
            "licenseConcluded": self.reading(row["package"]),
            "licenseDeclared": "NOASSERTION",
            "copyrightText": "NOASSERTION",
            "sourceInfo": f"built from the Debian source package "
                          f"{row['source']} {row['source_version']}",
            "externalRefs": [{
                "referenceCategory": "PACKAGE-MANAGER",
                "referenceType": "purl",
                "referenceLocator": purl(row["package"], row["version"],
                                         row["architecture"])}],
            "primaryPackagePurpose": purpose,
        })


def write_sbom(arguments):
    sbom = Sbom(arguments)
    dist = arguments.dist
    records = dict(value.split("=", 1) for value in arguments.record)
    c_library = set(arguments.c_library_source)
    source = f"{arguments.name}_{arguments.version}"
    source_files = {f"{source}.dsc", f"{source}.tar.xz"}
    # All but the SBOM itself and the checksums that list it.
    released = sorted(name for name in os.listdir(dist) if name not in (
        os.path.basename(arguments.output), "SHA256SUMS", "SHA256SUMS.asc"))
    for name in list(records) + list(c_library) + sorted(source_files):
        if name not in released:
            raise Failure(f"{dist} holds no {name}")
    checksums = {}
    for name in released:
        with open(os.path.join(dist, name), "rb") as f:
            checksums[name] = sha(f.read(), "sha256")
    tarball_id = spdx_id("Release", f"{source}.tar.xz")
    glibc = {}

    for name in released:
        element = {
            "SPDXID": spdx_id("Release", name),
            "name": name,
            "packageFileName": name,
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            "checksums": [{"algorithm": "SHA256",
                           "checksumValue": checksums[name]}],
        }
        if name in c_library:
            element.update(c_library_element(sbom, name))
        elif name in source_files:
            element.update({
                "versionInfo": arguments.version,
                "supplier": sbom.supplier,
                "licenseConcluded": conjunction(
                    licence for _, _, licence in sbom.copyright),
                "licenseDeclared": conjunction(
                    licence for _, _, licence in sbom.copyright),
                "copyrightText": "\n".join(
                    f"Copyright (c) {holders}"
                    for _, holders, _ in sbom.copyright),
                "primaryPackagePurpose": "SOURCE",
            })
        elif name in records:
            element.update({
                "versionInfo": arguments.version,
                "supplier": sbom.supplier,
                "licenseDeclared": sbom.own_licence,
                "copyrightText": sbom.own_copyright,
                "primaryPackagePurpose":
                    "INSTALL" if name.endswith(".deb") else "ARCHIVE",
            })
        else:
            raise Failure(f"{dist}/{name} is no file that a release makes")
        release = sbom.add(element)
        sbom.relate("SPDXRef-DOCUMENT", "DESCRIBES", release)
        if name in records:
            rows = read_record(records[name])
            describe_contents(sbom, element, os.path.join(dist, name), rows,
                              tarball_id)
            for row in rows:
                if row["use"] in CARRIED and row["source"] == "glibc":
                    glibc.setdefault(row["version"], []).append(
                        sbom.debian_package(row, "LIBRARY"))
            if name.endswith(".deb"):
                depends(sbom, release, os.path.join(dist, name))

    # The packages of the C library that the programs carry come from
    # the source beside them, of the same version.
    for name in c_library:
        version = sbom.packages[spdx_id("Release", name)]["versionInfo"]
        for library in glibc.get(version, []):
            sbom.relate(library, "GENERATED_FROM", spdx_id("Release", name))

    checksum_lines = "".join(f"{checksums[n]}  {n}\n" for n in released)
    namespace = uuid.uuid5(uuid.NAMESPACE_URL, f"{arguments.name}-"
                           f"{arguments.version}\n{checksum_lines}")
    used = set(re.findall(r"LicenseRef-[A-Za-z0-9.-]+", json.dumps(
        [sbom.packages, sbom.files])))
    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"{arguments.name}-{arguments.version}",
        # SPDX's own prefix for documents with no home of their own.
        "documentNamespace": f"https://spdx.org/spdxdocs/{arguments.name}-"
                             f"{arguments.version}-{namespace}",
        "creationInfo": {
            "created": time.strftime("%Y-%m-%dT%H:%M:%SZ",
                                     time.gmtime(arguments.date)),
            "creators": [sbom.supplier, "Tool: dialogos-account-"
                         f"{arguments.version}"],
        },
        "hasExtractedLicensingInfos": [
            {"licenseId": licence, "name": licence.removeprefix("LicenseRef-"),
             "extractedText": sbom.licence_texts[licence]}
            for licence in sorted(used)],
        "packages": [sbom.packages[key] for key in sorted(sbom.packages)],
        "files": [sbom.files[key] for key in sorted(sbom.files)],
        "relationships": [
            dict({"spdxElementId": a, "relationshipType": kind,
                  "relatedSpdxElement": b},
                 **({"comment": comment} if comment else {}))
            for (a, kind, b), comment in sorted(sbom.relationships.items())],
    }
    if not document["hasExtractedLicensingInfos"]:
        del document["hasExtractedLicensingInfos"]
    with open(arguments.output, "w", encoding="utf-8") as output:
        json.dump(document, output, indent=2, ensure_ascii=False)
        output.write("\n")


def c_library_element(sbom, name):
    """The C library's source, in one of Debian's two forms."""
    match = re.fullmatch(r"(glibc-source|glibc)_([^_]+?)(_all\.deb|\.dsc|"
                         r"\.orig\.tar\.[a-z0-9]+|\.debian\.tar\.[a-z0-9]+)",
                         name)
    if not match:
        raise Failure(f"{name} is no form of glibc's source that Debian makes")
    package, version, form = match.groups()
    version = urllib.parse.unquote(version)
    element = {
        "versionInfo": version,
        "supplier": DEBIAN,
        "licenseConcluded": sbom.reading(package),
        "licenseDeclared": "NOASSERTION",
        "copyrightText": "NOASSERTION",
        "primaryPackagePurpose": "SOURCE",
    }
    if form == "_all.deb":
        element["comment"] = (
            "The complete source of the C library that the programs of "
            "the archives for any Linux carry: Debian's glibc-source, whose "
            "usr/src/glibc/ holds glibc's tree with Debian's changes "
            "applied, as Debian builds it from its source package glibc "
            f"{version}.")
        element["externalRefs"] = [{
            "referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": purl("glibc-source", version, "all")}]
    else:
        element["comment"] = (
            "The complete source of the C library that the programs of "
            "the archives for any Linux carry, as Debian's source package "
            f"glibc {version}.")
        if form == ".dsc":
            element["externalRefs"] = [{
                "referenceCategory": "PACKAGE-MANAGER",
                "referenceType": "purl",
                "referenceLocator": purl("glibc", version, "source")}]
    return element


def describe_contents(sbom, element, path, rows, tarball_id):
    """Every file of a release file that holds programs, each program with
    what it is linked with, and where it comes from."""
    release = element["SPDXID"]
    files = contents(path)
    programs = {}
    for row in rows:
        if row["program"] != "-":
            programs.setdefault(row["program"], []).append(row)
    found = {}
    for program in programs:
        names = [n for n in files if os.path.basename(n) in
                 (program, program + ".exe")]
        if len(names) != 1:
            raise Failure(f"{path} holds no one {program}")
        found[names[0]] = program
    compiler = [row for row in rows if row["use"] == "compiler"]
    if len(compiler) != 1:
        raise Failure(f"the record of {path} names no one compiler")
    sbom.relate(sbom.debian_package(compiler[0], "APPLICATION"),
                "BUILD_TOOL_OF", release, "the compiler of its programs")
    sbom.relate(release, "GENERATED_FROM", tarball_id)
    concluded = [sbom.own_licence]
    for name, data in sorted(files.items()):
        file_id = spdx_id("File", element["name"], name)
        entry = {
            "SPDXID": file_id,
            "fileName": "./" + name,
            "checksums": [{"algorithm": "SHA1",
                           "checksumValue": sha(data, "sha1")},
                          {"algorithm": "SHA256",
                           "checksumValue": sha(data, "sha256")}],
            "licenseConcluded": sbom.own_licence,
            "copyrightText": sbom.own_copyright,
            "fileTypes": ["ARCHIVE"] if name.endswith(".gz") else ["TEXT"],
        }
        if name in found:
            libraries = carried(programs[found[name]])
            entry["fileTypes"] = ["BINARY", "APPLICATION"]
            entry["licenseConcluded"] = conjunction(
                [sbom.own_licence] + [sbom.reading(row["package"])
                                      for row in libraries])
            entry["copyrightText"] = (
                f"{sbom.own_copyright}\nand the holders that the copyright "
                "files of " + ", ".join(f"{row['package']} {row['version']}"
                                        for row in libraries)
                + " name, of the code of theirs that it carries")
            sbom.relate(file_id, "GENERATED_FROM", tarball_id)
            for row in libraries:
                taken = [("" if r["use"] == "object" else "members of ")
                         + os.path.basename(r["input"])
                         for r in programs[found[name]]
                         if r["package"] == row["package"]
                         and r["use"] in CARRIED]
                sbom.relate(file_id, "STATIC_LINK",
                            sbom.debian_package(row, "LIBRARY"),
                            "it carries " + ", ".join(taken))
        elif "third-party/" in name or name.endswith("THIRD-PARTY-NOTICES.txt"):
            # Others' notices: Debian's copyright files, the GNU licences.
            entry["licenseConcluded"] = "NOASSERTION"
            entry["copyrightText"] = "NOASSERTION"
        concluded.append(entry["licenseConcluded"])
        sbom.files[file_id] = entry
        sbom.relate(release, "CONTAINS", file_id)
    element["filesAnalyzed"] = True
    element["packageVerificationCode"] = {
        "packageVerificationCodeValue": verification_code(files)}
    element["licenseConcluded"] = conjunction(
        c for c in concluded if c != "NOASSERTION")


def depends(sbom, release, path):
    """What a .deb depends on, as dpkg-shlibdeps computed it."""
    control = subprocess.run(
        ["dpkg-deb", "--field", path, "Architecture", "Depends"],
        check=True, capture_output=True, text=True).stdout
    fields = dict(line.split(": ", 1) for line in control.splitlines())
    architecture = fields["Architecture"]
    for dependency in fields["Depends"].split(","):
        for choice in dependency.split("|"):
            package = choice.split("(")[0].strip()
            sbom.relate(release, "DEPENDS_ON", sbom.add({
                "SPDXID": spdx_id("Package", "deb", package, architecture),
                "name": package,
                "supplier": DEBIAN,
                "downloadLocation": "NOASSERTION",
                "filesAnalyzed": False,
                "licenseConcluded": "NOASSERTION",
                "licenseDeclared": "NOASSERTION",
                "copyrightText": "NOASSERTION",
                "comment": f"{os.path.basename(path)} depends on "
                           f"{dependency.strip()}",
                "externalRefs": [{
                    "referenceCategory": "PACKAGE-MANAGER",
                    "referenceType": "purl",
                    "referenceLocator": purl(package, None, architecture)}],
                "primaryPackagePurpose": "LIBRARY",
            }))


def links(values):
    found = {}
    for value in values:
        program, _, map_path = value.partition("=")
        if not program or not map_path:
            raise Failure(f"{value}: PROGRAM=MAP")
        found[program] = map_path
    return found


def main():
    parser = argparse.ArgumentParser(prog="account.py")
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("record", "notices"):
        command = commands.add_parser(name)
        command.add_argument("--output", required=True)
        command.add_argument("--build", required=True)
        command.add_argument("--compiler", required=True)
        command.add_argument("--licences", required=True)
        command.add_argument("links", nargs="+", metavar="PROGRAM=MAP")
    notices = commands.choices["notices"]
    notices.add_argument("--kind", choices=("linux", "windows"),
                         required=True)
    for name in ("--template", "--top", "--docdir", "--source-tarball",
                 "--source-folder"):
        notices.add_argument(name, required=True)
    notices.add_argument("--relink-preset")
    notices.add_argument("--relink-folder")
    notices.add_argument("--relink-packages")
    notices.add_argument("--license")
    notices.add_argument("--publisher")
    sbom = commands.add_parser("sbom")
    for name in ("--output", "--dist", "--name", "--version", "--maintainer",
                 "--copyright", "--licences"):
        sbom.add_argument(name, required=True)
    sbom.add_argument("--date", required=True, type=int)
    sbom.add_argument("--record", action="append", default=[],
                      metavar="FILE=RECORD")
    sbom.add_argument("--c-library-source", action="append", default=[],
                      metavar="FILE")
    arguments = parser.parse_args()
    if arguments.command == "sbom":
        write_sbom(arguments)
        return

    licence_rows, _ = read_licences(arguments.licences)
    rows = make_record(links(arguments.links), arguments.build,
                       arguments.compiler, licence_rows)
    if arguments.command == "record":
        write_record(arguments.output, rows)
        return
    # Written whole each time, so that nothing of an earlier link stays.
    if os.path.isdir(arguments.output):
        for top, folders, names in os.walk(arguments.output, topdown=False):
            for name in names:
                os.remove(os.path.join(top, name))
            for name in folders:
                os.rmdir(os.path.join(top, name))
    write_notices(arguments, [dict(zip(
        ("program", "use", "input") + FIELDS + ("licence",), row))
        for row in rows])
    # Last, as the build's mark that the rest is written.
    write_record(os.path.join(arguments.output, "link-record"), rows)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"account.py: {failure}", file=sys.stderr)
        sys.exit(1)
