#!/usr/bin/python3
"""The release's account of the code of others in its programs.

Every program is linked with a map (-Wl,-Map). From the maps, and from
dpkg asked once, this writes the link record: each input of each link, how
the linker used it, the Debian package that holds it, and the licence of
what the program takes from it. From records it writes what a package
owes those packages, their notices and the README that names them, and
the release's SBOM.

  account.py record --output RECORD LINK...
  account.py notices --output FOLDER --kind linux|windows --template FILE
      --top FOLDER --docdir DIR --source-tarball NAME --source-folder NAME
      [--relink-preset PRESET --relink-folder FOLDER --relink-packages LIST]
      [--license FILE] [--publisher NAME] LINK...
  account.py sbom --output FILE --dist FOLDER --name NAME --version VERSION
      --date SECONDS --maintainer "NAME <EMAIL>" --copyright debian/copyright
      [--record FILE=RECORD]... [--c-library VERSION FILE...]

where LINK is --build FOLDER --compiler PATH --licences TABLE PROGRAM=MAP...
and sbom takes the licence table too, as --licences TABLE. The SBOM describes every file of its FOLDER: --record names the record of
each that holds programs, --c-library the files of the C library's source.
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
    """What stops the account, in one line."""


# How the linker used an input: an object it loaded whole, an archive it
# took members from or only searched, a linker script, a shared library;
# and the compiler, which the record names too. The first two put code in
# the program.
CARRIED = ("object", "member")
USES = CARRIED + ("searched", "script", "shared", "compiler")
# Inputs that a map names and that are no files: the linker's own.
PSEUDO_INPUTS = {"linker stubs", "dll stuff"}
MEMBERS = "Archive member included to satisfy reference by file (symbol)"
COLUMNS = ("program", "use", "input", "members", "package", "architecture",
           "version", "source", "source_version", "licence")


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr.strip()


def kind_of(path):
    """What an input is, by its first bytes."""
    with open(path, "rb") as f:
        head = f.read(20)
    if head.startswith((b"!<arch>\n", b"!<thin>\n")):
        return "archive"
    if head.startswith(b"\x7fELF") and len(head) == 20:
        order = "little" if head[5] == 1 else "big"
        return "shared" if int.from_bytes(head[16:18], order) == 3 else "object"
    if head.lstrip().startswith((b"/*", b"GROUP", b"INPUT", b"OUTPUT_FORMAT")):
        return "script"
    return "object"


def parse_map(text, directory):
    """The inputs of one link, from its map, in the order that the linker
    first loaded them: [(path, use, members taken)]. A relative path is
    the linker's, which ran in directory."""
    lines = text.splitlines()
    loaded = list(dict.fromkeys(line[5:] for line in lines
                                if line.startswith("LOAD ")
                                and line[5:] not in PSEUDO_INPUTS))
    if not loaded:
        raise Failure("the map names no input")
    # The members taken from archives come first, a line each that begins
    # with archive(member), the archive named as it was loaded: a name
    # that may hold blanks and parentheses of its own.
    taken = {}
    if MEMBERS in lines:
        by_length = sorted(loaded, key=len, reverse=True)
        for line in lines[lines.index(MEMBERS) + 2:]:
            if not line:
                break
            if not line[0].isspace():
                archive = next((name for name in by_length
                                if line.startswith(name + "(")), None)
                if archive is None:
                    raise Failure(f"a member of no loaded archive: {line}")
                # The member ends at the parenthesis that ends the word.
                member = re.match(r"(.*?)\)(?:\s|$)", line[len(archive) + 1:])
                if member is None:
                    raise Failure(f"no member in: {line}")
                taken.setdefault(archive, set()).add(member[1])
    inputs = []
    for name in loaded:
        path = os.path.normpath(os.path.join(directory, name))
        if not os.path.isfile(path):
            raise Failure(f"{name}, an input of the link, is no file")
        use = kind_of(path)
        if use == "archive":
            use = "member" if name in taken else "searched"
        inputs.append((path, use, tuple(sorted(taken.get(name, ())))))
    return inputs


def read_licences(path):
    """The licence table: [(package pattern, what pattern, SPDX
    expression)], and the text of each LicenseRef- that it uses."""
    rows, texts = [], {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            words = line.split(None, 2)
            if not words or words[0].startswith("#"):
                continue
            try:
                if words[0].startswith("LicenseRef-") and len(words) == 2:
                    with open(os.path.join(os.path.dirname(path), words[1]),
                              encoding="utf-8") as text:
                        texts[words[0]] = text.read()
                elif len(words) == 3:
                    rows.append((words[0], words[1], words[2].strip()))
                else:
                    raise Failure("no row of a package, what of it and a "
                                  "licence, nor of a LicenseRef- and its text")
            except (OSError, Failure) as failure:
                raise Failure(f"{path}:{number}: {failure}") from None
    for *_, expression in rows:
        for word in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression):
            if word not in texts:
                raise Failure(f"{path} uses {word} and gives no text of it")
    return rows, texts


def licence_of(rows, package, name="*", members=()):
    """The licence of what a program takes of a package's input: every
    row that names the package and the input, or a member taken of it,
    adds its licence. None where no row names them."""
    found = []
    for package_pattern, what, licence in rows:
        if not fnmatch.fnmatchcase(package, package_pattern):
            continue
        archive, _, member = what.partition("(")
        if what == "*" or (not member and fnmatch.fnmatchcase(name, what)) or (
                member and fnmatch.fnmatchcase(name, archive) and any(
                    fnmatch.fnmatchcase(m, member[:-1]) for m in members)):
            found.append(licence)
    return conjunction(found) if found else None


def packages_of(paths):
    """The Debian package that holds each file, asked of dpkg at once:
    {path: package}. dpkg may know a file as the link named it, as it
    really is, or either across the merge of /lib into /usr/lib."""
    names = {}
    for path in paths:
        found = [path, os.path.realpath(path)]
        for name in list(found):
            for merged, split in (("/usr/lib", "/lib"), ("/usr/lib64", "/lib64"),
                                  ("/usr/bin", "/bin")):
                for a, b in ((merged, split), (split, merged)):
                    if name.startswith(a + "/"):
                        found.append(b + name[len(a):])
        names[path] = list(dict.fromkeys(found))
    # dpkg takes each name as a pattern: its wildcards are escaped.
    patterns = sorted({re.sub(r"([*?\[\]\\])", r"\\\1", name)
                       for found in names.values() for name in found})
    status, out, err = run("dpkg-query", "--search", "--", *patterns)
    if status not in (0, 1):  # 1: a name that dpkg knows not
        raise Failure(f"dpkg-query --search failed: {err}")
    holders = {}
    for line in out.splitlines():
        if not line.startswith("diversion by "):
            owners, _, name = line.partition(": ")
            holders[name] = owners.split(", ")
    found, missing = {}, []
    for path, candidates in names.items():
        owners = next((holders[n] for n in candidates if n in holders), [])
        if len(owners) == 1:
            found[path] = owners[0]
        else:
            missing.append(path)
    if missing:
        raise Failure("no one Debian package holds " + ", ".join(
            sorted(missing)) + ": what the programs take of it is unaccounted")
    return found


def describe(packages):
    """What dpkg knows of each package, asked at once: {package: fields}."""
    status, out, err = run(
        "dpkg-query", "--show", "--showformat=${binary:Package}\t${Package}\t"
        "${Architecture}\t${Version}\t${source:Package}\t${source:Version}\n",
        "--", *sorted(packages))
    if status != 0:
        raise Failure(f"dpkg-query --show failed: {err}")
    described = {}
    for line in out.splitlines():
        key, *fields = line.split("\t")
        described[key] = dict(zip(COLUMNS[4:9], fields))
    return described


def make_record(arguments):
    """The rows of the record of the links that arguments name."""
    build = os.path.realpath(arguments.build)
    licences, _ = read_licences(arguments.licences)
    inputs = {}
    for link in arguments.links:
        program, _, map_path = link.partition("=")
        if not program or not map_path:
            raise Failure(f"{link} is no PROGRAM=MAP")
        try:
            with open(map_path, encoding="utf-8",
                      errors="surrogateescape") as f:
                # CMake links in the folder that holds the program and map.
                found = parse_map(f.read(), os.path.dirname(
                    os.path.abspath(map_path)))
        except (Failure, OSError) as failure:
            raise Failure(f"{map_path}: {failure}") from None
        # The program's own objects lie in its build.
        inputs[program] = [(path, use, members)
                           for path, use, members in found
                           if os.path.commonpath(
                               [build, os.path.realpath(path)]) != build]
        if not any(use in CARRIED for _, use, _ in inputs[program]):
            raise Failure(f"{map_path}: {program} carries no code of others")
    compiler = os.path.realpath(arguments.compiler)
    holders = packages_of({path for found in inputs.values()
                           for path, _, _ in found} | {compiler})
    described = describe(set(holders.values()))
    for package in set(holders.values()) - set(described):
        raise Failure(f"dpkg-query --show does not know {package}")
    links = [(program, use, path, members)
             for program, found in inputs.items()
             for path, use, members in found] + [("-", "compiler", compiler, ())]
    rows = []
    for program, use, path, members in links:
        row = dict(program=program, use=use, input=path,
                   members=" ".join(members) or "-",
                   **described[holders[path]], licence="-")
        if use in CARRIED + ("compiler",):
            row["licence"] = licence_of(licences, row["package"],
                                        os.path.basename(path), members)
            if row["licence"] is None:
                raise Failure(f"{arguments.licences} names no licence for "
                              f"{path}, of {row['package']}, whose code "
                              f"{program} carries, or which compiled it")
        if any(re.search(r"[\t\n]", value) for value in row.values()) or \
                any(" " in member for member in members):
            raise Failure(f"no record can hold {path!r} and its members")
        rows.append(row)
    return rows


def write_record(path, rows):
    with open(path, "w", encoding="utf-8") as record:
        record.write("# " + "\t".join(COLUMNS) + "\n")
        for row in rows:
            record.write("\t".join(row[name] for name in COLUMNS) + "\n")


def read_record(path):
    rows = []
    with open(path, encoding="utf-8") as record:
        for line in record:
            cells = line.rstrip("\n").split("\t")
            if line.startswith("#"):
                continue
            if len(cells) != len(COLUMNS) or cells[1] not in USES:
                raise Failure(f"{path}: no row of a record: {line.strip()}")
            rows.append(dict(zip(COLUMNS, cells)))
    return rows


def carried(rows):
    """The packages whose code the programs carry, by name: a row each,
    whose licence is that of all that they take of it."""
    found = {}
    for row in rows:
        if row["use"] in CARRIED:
            found.setdefault(row["package"], []).append(row)
    return [dict(found[name][0], licence=conjunction(
        row["licence"] for row in found[name])) for name in sorted(found)]


def notice_files(row):
    """What must go with a package's code: its copyright file, and the
    full text of each GNU licence that its licence names, which Debian's
    copyright files only point to (GPL-3.0-or-later is GPL-3)."""
    files = [f"/usr/share/doc/{row['package']}/copyright"]
    for name in re.findall(r"(?<![\w-])(L?GPL-[0-9.]+?)(?:\.0)?"
                           r"(?:-only|-or-later)?(?![\w.])", row["licence"]):
        files.append(f"/usr/share/common-licenses/{name}")
    for path in files:
        if not os.path.isfile(path):
            raise Failure(f"{path}, a notice of {row['package']}, is missing")
    return list(dict.fromkeys(files))


def fill(template, values):
    """The template with each @NAME@ replaced by values[NAME]."""
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for name in re.findall(r"@([A-Z_]+)@", text):
        if name not in values:
            raise Failure(f"{template} names @{name}@, which has no value")
    return re.sub(r"@([A-Z_]+)@", lambda match: values[match[1]], text)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_notices(arguments, rows):
    """The notices of a package and its README, into arguments.output."""
    a, out = arguments, arguments.output
    libraries = carried(rows)
    values = {"PACKAGE_TOP": a.top, "DOCDIR": a.docdir,
              "SOURCE_TARBALL": a.source_tarball,
              "SOURCE_FOLDER": a.source_folder,
              "THIRD_PARTY": "".join(
                  f"  {row['package']} {row['version']}, from Debian's "
                  f"{row['source']}\n    {row['licence']}\n"
                  for row in libraries)}
    if a.kind == "linux":
        values.update(relinking(a, rows))
        for row in libraries:
            for path in notice_files(row):
                with open(path, "rb") as f:
                    write(os.path.join(out, a.docdir, "third-party",
                                       row["package"],
                                       os.path.basename(path)), f.read())
        write(os.path.join(out, "README.txt"), fill(a.template, values))
        return
    rule = "=" * 72
    notices = (f"The code of other projects in the programs of {a.top}, "
               "and its notices\n\n")
    for row in libraries:
        notices += (f"{rule}\n{row['package']} {row['version']}, from "
                    f"Debian's {row['source']}\n{row['licence']}\n{rule}\n")
        for path in notice_files(row):
            with open(path, encoding="utf-8") as f:
                notices += f"\n---- {path}\n\n{f.read()}\n"
    folder = os.path.dirname(a.template)
    values["SIGNATURE"] = fill(
        os.path.join(folder, "signed.txt"), {"PUBLISHER": a.publisher}
    ) if a.publisher else fill(os.path.join(folder, "unsigned.txt"), {})
    with open(a.license, encoding="utf-8") as f:
        texts = {"README.txt": fill(a.template, values),
                 "THIRD-PARTY-NOTICES.txt": notices, "LICENSE.txt": f.read()}
    for name, text in texts.items():
        write(os.path.join(out, "texts", name), text)
        # As Notepad shows it right since Windows 7: UTF-8 with a
        # byte-order mark, and CR LF line ends.
        write(os.path.join(out, name), "\ufeff" + text.replace(
            "\r\n", "\n").replace("\n", "\r\n"))


def relinking(a, rows):
    """What an archive's README says of linking its programs again with a
    changed C library: the files of it that their links read."""
    glibc = [row for row in carried(rows) if row["source"] == "glibc"]
    if len(glibc) != 1:
        raise Failure("the programs carry no one C library, glibc")
    files, notes = [], ""
    for row in rows:
        name = os.path.basename(row["input"])
        if row["package"] == glibc[0]["package"] and name not in files:
            files.append(name)
            if row["use"] == "script":
                with open(row["input"], encoding="utf-8") as f:
                    named = re.findall(r"(?<![\w*])/[\w.+-][^\s()]*",
                                       f.read())
                folders = sorted({os.path.dirname(n) for n in named})
                notes += "\n" + textwrap.fill(
                    f"{name} is a linker script that names "
                    + " and ".join(os.path.basename(n) for n in named)
                    + f" by their paths in {' and '.join(folders)}: in the "
                    "folder, make it name the folder's:", 72) + "\n\n"
                for folder in folders:
                    notes += (f"  $ sed -i 's,{folder}/,'\"$GLIBC\"'/,g' "
                              f"\"$GLIBC/{name}\"\n")
                notes += "\n"
    needs = f"  {a.relink_packages}"
    for package in re.findall(r"\S+:\S+", a.relink_packages):
        architecture = package.split(":")[1]
        needs += "\n\n" + textwrap.fill(
            f"({package} once \"dpkg --add-architecture {architecture}\" "
            "and \"apt-get update\" have run)", 72)
    return {"C_LIBRARY_VERSION": glibc[0]["version"],
            "C_LIBRARY_NOTICES": f"{a.docdir}/third-party/"
                                 f"{glibc[0]['package']}",
            "C_LIBRARY_FILES": "  " + " ".join(files) + "\n",
            "C_LIBRARY_SCRIPTS": notes,
            "RELINK_PACKAGES": needs, "RELINK_PRESET": a.relink_preset,
            "RELINKED": a.relink_folder}


# The SBOM, in SPDX 2.3's JSON form.

DEBIAN = "Organization: Debian"


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def spdx_id(*words):
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.]+", "-", "-".join(words))


def purl(package, version, architecture):
    at = f"@{urllib.parse.quote(version, safe='')}" if version else ""
    return {"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": f"pkg:deb/debian/"
            f"{urllib.parse.quote(package, safe='')}{at}?arch={architecture}"}


def conjunction(expressions):
    """expressions joined by AND, each of their top-level terms once."""
    found = []
    for expression in expressions:
        depth, start = 0, 0
        for at, character in enumerate(expression + " AND "):
            depth += {"(": 1, ")": -1}.get(character, 0)
            if depth == 0 and (expression + " AND ").startswith(" AND ", at):
                term = expression[start:at].strip()
                if " OR " in term and not term.startswith("("):
                    term = f"({term})"
                if term and term != "NOASSERTION" and term not in found:
                    found.append(term)
                start = at + 5
    return " AND ".join(found) or "NOASSERTION"


def contents(path):
    """The regular files that a package holds, {name from its root: bytes}."""
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {i.filename: z.read(i) for i in z.infolist()
                    if not i.is_dir()}
    if path.endswith(".deb"):
        result = subprocess.run(["dpkg-deb", "--fsys-tarfile", path],
                                capture_output=True)
        if result.returncode != 0:
            raise Failure(f"dpkg-deb cannot read {path}")
        archive = tarfile.open(fileobj=io.BytesIO(result.stdout))
    else:
        archive = tarfile.open(path)
    with archive:
        return {m.name.removeprefix("./"): archive.extractfile(m).read()
                for m in archive.getmembers() if m.isfile()}


class Sbom:
    def __init__(self, a):
        self.a = a
        self.packages, self.files, self.relationships = {}, {}, {}
        self.licences, self.texts = read_licences(a.licences)
        # debian/copyright: the licence and holders of each paragraph of
        # files, the first being the project's own.
        with open(a.copyright, encoding="utf-8") as f:
            text = f.read()
        self.copyright = [
            ({"Expat": "MIT"}.get(m[2], m[2]),
             f"Copyright (c) {m[1]}" if m[1][:1].isdigit() else m[1])
            for m in re.finditer(r"^Files: .*\nCopyright: (.*)\n"
                                 r"(?:Comment:.*\n(?: .*\n)*)?"
                                 r"License: (\S+)", text, re.M)]
        # A licence of its own that it names, with its text beside it.
        for m in re.finditer(r"^(?:Files:.*\n(?:\S.*\n| .*\n)*?)?License: "
                             r"(LicenseRef-\S+)\n((?: .*\n)+)", text, re.M):
            self.texts[m[1]] = re.sub(r"^ \.?", "", m[2], flags=re.M)
        if not self.copyright:
            raise Failure(f"{a.copyright} has no paragraph of files")
        self.licence, self.holders = self.copyright[0]
        maintainer = re.fullmatch(r"(.+?) <(.+)>", a.maintainer)
        self.supplier = f"Organization: {maintainer[1]} ({maintainer[2]})"

    def add(self, element):
        """An element, once: two that one identifier names must be one."""
        known = self.packages.setdefault(element["SPDXID"], element)
        if known != element:
            raise Failure(f"two elements would be {element['SPDXID']}")
        return element["SPDXID"]

    def relate(self, a, kind, b, comment=None):
        self.relationships[a, kind, b] = comment

    def reading(self, package):
        licence = licence_of(self.licences, package)
        if licence is None:
            raise Failure(f"the licence table names no licence for {package}")
        return licence

    def debian_package(self, row, purpose):
        """A package of Debian's, as a record names it: a library, whose
        licences are given where a program takes code of it, or the
        compiler, whose own the table gives."""
        conclusion, comment = "NOASSERTION", LIBRARY
        if purpose == "APPLICATION":
            conclusion, comment = row["licence"], COMPILER
        return self.add({
            "SPDXID": spdx_id("Package", "deb", row["package"],
                              row["architecture"], row["version"]),
            "name": row["package"], "versionInfo": row["version"],
            "supplier": DEBIAN, "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False, "licenseConcluded": conclusion,
            "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
            "licenseComments": comment,
            "sourceInfo": f"built from the Debian source package "
                          f"{row['source']} {row['source_version']}",
            "externalRefs": [purl(row["package"], row["version"],
                                  row["architecture"])],
            "primaryPackagePurpose": purpose})


# How the licences of Debian's packages were decided: their copyright
# files are prose, or give licences file by file.
LIBRARY = ("Of this package, each program takes what its STATIC_LINK "
           "relationship names, under the licences that its own "
           "licenseConcluded adds: a reading of Debian's copyright file of "
           "the package for those files, which packaging/licenses in the "
           "release's source gives with its reasons.")
COMPILER = ("The compiler's own licence, read from Debian's copyright file "
            "of the package, as packaging/licenses in the release's source "
            "gives it with its reasons; the exception that covers GCC's "
            "runtime libraries does not cover the compiler.")
SOURCE = ("A reading of Debian's copyright file of glibc and of the source "
          "tree itself, for the whole source, which packaging/licenses in "
          "the release's source gives with its reasons.")


def write_sbom(a):
    sbom = Sbom(a)
    records = dict(value.split("=", 1) for value in a.record)
    c_library = set(a.c_library[1:]) if a.c_library else set()
    c_version = a.c_library[0] if a.c_library else None
    source = f"{a.name}_{a.version}"
    ours = {f"{source}.dsc", f"{source}.tar.xz"}
    released = sorted(n for n in os.listdir(a.dist) if n not in (
        os.path.basename(a.output), "SHA256SUMS", "SHA256SUMS.asc"))
    for name in list(records) + sorted(c_library) + sorted(ours):
        if name not in released:
            raise Failure(f"{a.dist} holds no {name}")
    checksums = {}
    for name in released:
        with open(os.path.join(a.dist, name), "rb") as f:
            checksums[name] = sha(f.read(), "sha256")
    tarball = spdx_id("Release", f"{source}.tar.xz")
    glibc = []
    for name in released:
        element = {"SPDXID": spdx_id("Release", name), "name": name,
                   "packageFileName": name, "downloadLocation": "NOASSERTION",
                   "filesAnalyzed": False, "checksums": [
                       {"algorithm": "SHA256", "checksumValue":
                        checksums[name]}]}
        if name in c_library:
            element.update(c_library_element(sbom, name, c_version))
        elif name in ours or name in records:
            element.update({"versionInfo": a.version,
                            "supplier": sbom.supplier})
            if name in ours:
                element.update({
                    "licenseConcluded": conjunction(
                        licence for licence, _ in sbom.copyright),
                    "licenseDeclared": conjunction(
                        licence for licence, _ in sbom.copyright),
                    "copyrightText": "\n".join(
                        holders for _, holders in sbom.copyright),
                    "primaryPackagePurpose": "SOURCE"})
            else:
                element.update({
                    "licenseDeclared": sbom.licence,
                    "copyrightText": sbom.holders,
                    "primaryPackagePurpose":
                        "INSTALL" if name.endswith(".deb") else "ARCHIVE"})
        else:
            raise Failure(f"{a.dist}/{name} is no file that a release makes")
        sbom.relate("SPDXRef-DOCUMENT", "DESCRIBES", sbom.add(element))
        if name in records:
            rows = read_record(records[name])
            describe_contents(sbom, element, os.path.join(a.dist, name),
                              rows, tarball)
            for row in rows:
                if row["use"] in CARRIED and row["source"] == "glibc":
                    if row["version"] == c_version:
                        glibc.append(sbom.debian_package(row, "LIBRARY"))
                    elif name.endswith(".tar.gz"):
                        # The archives carry the C library whose source
                        # the release carries, and no other.
                        raise Failure(
                            f"{name} carries glibc {row['version']}, whose "
                            "source the release does not carry")
            if name.endswith(".deb"):
                depends(sbom, element["SPDXID"], os.path.join(a.dist, name))
    # The C library that the programs carry, and the files of its source
    # that the release carries, its .dsc and files or glibc-source, come
    # from Debian's source package glibc.
    if c_library:
        glibc_source = sbom.add({
            "SPDXID": spdx_id("Package", "deb", "glibc", "source", c_version),
            "name": "glibc", "versionInfo": c_version, "supplier": DEBIAN,
            "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
            "licenseConcluded": sbom.reading("glibc"),
            "licenseDeclared": "NOASSERTION",
            "copyrightText": "NOASSERTION", "licenseComments": SOURCE,
            "comment": "Debian's source package of the C library, which the "
                       "release carries as its files or as the package "
                       "glibc-source built from it.",
            "externalRefs": [purl("glibc", c_version, "source")],
            "primaryPackagePurpose": "SOURCE"})
        for name in c_library:
            sbom.relate(spdx_id("Release", name), "GENERATED_FROM",
                        glibc_source)
        for library in glibc:
            sbom.relate(library, "GENERATED_FROM", glibc_source)

    namespace = uuid.uuid5(uuid.NAMESPACE_URL, f"{a.name}-{a.version}\n" +
                           "".join(f"{checksums[n]}  {n}\n" for n in released))
    used = sorted(set(re.findall(r"LicenseRef-[A-Za-z0-9.-]+", json.dumps(
        [sbom.packages, sbom.files]))))
    document = {
        "spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT", "name": f"{a.name}-{a.version}",
        # SPDX's own prefix for documents with no home of their own.
        "documentNamespace": f"https://spdx.org/spdxdocs/{a.name}-"
                             f"{a.version}-{namespace}",
        "creationInfo": {
            "created": time.strftime("%Y-%m-%dT%H:%M:%SZ",
                                     time.gmtime(a.date)),
            "creators": [sbom.supplier, f"Tool: {a.name}-account-"
                         f"{a.version}"]},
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
    with open(a.output, "w", encoding="utf-8") as output:
        json.dump(document, output, indent=2, ensure_ascii=False)
        output.write("\n")


def c_library_element(sbom, name, version):
    """A file of the C library's source, in one of Debian's two forms."""
    forms = {"_all.deb": "Debian's package glibc-source, whose usr/src/glibc/"
                         " holds glibc's tree with Debian's changes applied",
             ".dsc": "Debian's source package glibc",
             ".orig.tar": "glibc's own release, in Debian's source package",
             ".debian.tar": "Debian's changes, in its source package"}
    match = re.fullmatch(r"(glibc-source|glibc)_[^_]+?(_all\.deb|\.dsc|"
                         r"\.orig\.tar|\.debian\.tar)(\.[a-z0-9]+)?", name)
    if not match:
        raise Failure(f"{name} is no form of glibc's source that Debian makes")
    package, form = match[1], match[2]
    element = {"versionInfo": version, "supplier": DEBIAN,
               "licenseConcluded": sbom.reading(package),
               "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
               "licenseComments": SOURCE, "primaryPackagePurpose": "SOURCE",
               "comment": f"The source of the C library that the archives "
                          f"for any Linux carry: {forms[form]}, {version}."}
    if form == "_all.deb":
        element["externalRefs"] = [purl(package, version, "all")]
        element["sourceInfo"] = (f"built from the Debian source package "
                                 f"glibc {version}")
    return element


def describe_contents(sbom, element, path, rows, tarball):
    """Every file of a package that holds programs, each program with what
    it is linked with, and what it is made from."""
    files = contents(path)
    programs = {}
    for row in rows:
        programs.setdefault(row["program"], []).append(row)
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
                    [sbom.licence] + [row["licence"] for row in libraries]),
                "copyrightText": f"{sbom.holders}\nand the holders that the "
                "copyright files of " + ", ".join(
                    f"{r['package']} {r['version']}" for r in libraries)
                + " name, of the code of theirs that it carries"})
            sbom.relate(entry["SPDXID"], "GENERATED_FROM", tarball)
            for library in libraries:
                taken = [r for r in found[name] if r["use"] in CARRIED
                         and r["package"] == library["package"]]
                sbom.relate(entry["SPDXID"], "STATIC_LINK",
                            sbom.debian_package(library, "LIBRARY"),
                            "it carries " + ", ".join(
                                os.path.basename(r["input"]) if r["use"] ==
                                "object" else f"{len(r['members'].split())} "
                                f"members of {os.path.basename(r['input'])}"
                                for r in taken) + ", under "
                            + library["licence"])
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
    status, control, err = run("dpkg-deb", "--field", path, "Architecture",
                               "Depends")
    if status != 0:
        raise Failure(f"dpkg-deb cannot read {path}: {err}")
    fields = dict(line.split(": ", 1) for line in control.splitlines())
    for dependency in fields["Depends"].split(","):
        for choice in dependency.split("|"):
            package = choice.split("(")[0].strip()
            sbom.relate(deb, "DEPENDS_ON", sbom.add({
                "SPDXID": spdx_id("Package", "deb", package,
                                  fields["Architecture"]),
                "name": package, "supplier": DEBIAN,
                "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
                "licenseConcluded": "NOASSERTION",
                "licenseDeclared": "NOASSERTION",
                "copyrightText": "NOASSERTION",
                "comment": f"{os.path.basename(path)} depends on "
                           f"{dependency.strip()}",
                "externalRefs": [purl(package, None, fields["Architecture"])],
                "primaryPackagePurpose": "LIBRARY"}))


def main():
    parser = argparse.ArgumentParser(prog="account.py")
    commands = parser.add_subparsers(dest="command", required=True)
    record = commands.add_parser("record")
    notices = commands.add_parser("notices")
    for command in (record, notices):
        for name in ("--output", "--build", "--compiler", "--licences"):
            command.add_argument(name, required=True)
        command.add_argument("links", nargs="+", metavar="PROGRAM=MAP")
    notices.add_argument("--kind", choices=("linux", "windows"),
                         required=True)
    for name in ("--template", "--top", "--docdir", "--source-tarball",
                 "--source-folder"):
        notices.add_argument(name, required=True)
    for name in ("--relink-preset", "--relink-folder", "--relink-packages",
                 "--license", "--publisher"):
        notices.add_argument(name, default="")
    sbom = commands.add_parser("sbom")
    for name in ("--output", "--dist", "--name", "--version", "--maintainer",
                 "--copyright", "--licences"):
        sbom.add_argument(name, required=True)
    sbom.add_argument("--date", required=True, type=int)
    sbom.add_argument("--record", action="append", default=[])
    sbom.add_argument("--c-library", nargs="+", metavar="VERSION FILE")
    a = parser.parse_args()
    if a.command == "sbom":
        return write_sbom(a)
    rows = make_record(a)
    if a.command == "record":
        return write_record(a.output, rows)
    # Written whole each time, so that nothing of an earlier link stays.
    if os.path.isdir(a.output):
        for top, folders, names in os.walk(a.output, topdown=False):
            for name in names:
                os.remove(os.path.join(top, name))
            for name in folders:
                os.rmdir(os.path.join(top, name))
    write_notices(a, rows)
    # Last: the build takes it for the mark that the rest is written.
    write_record(os.path.join(a.output, "link-record"), rows)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"account.py: {failure}")
