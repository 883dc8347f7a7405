#!/usr/bin/python3
"""The release's account of the code of others in its programs.

Every program is linked with a map (-Wl,-Map). From the maps, Debian's
package database asked once, and the licence table, this writes the link
record: each input of each link, how the linker used it, the Debian
package that holds it, and the licence of each part that the program
takes of it. From a record it writes what a package owes those packages,
their notices and the README that names them; from the records of a
release, its SBOM.

  account.py record LINK
  account.py notices LINK --kind linux|windows --template FILE --top FOLDER
      --docdir DIR --source-tarball NAME --source-folder NAME
      --relink-preset PRESET --relink-folder FOLDER --relink-packages LIST
      (linux) | --license FILE [--publisher NAME]
      [--translation TEMPLATE=NAME]... (windows)
  account.py sbom --output FILE --dist FOLDER --licences TABLE --name NAME
      --version VERSION --date SECONDS --maintainer "NAME <EMAIL>"
      --copyright debian/copyright --c-library VERSION FILE...
      [--record FILE=RECORD]...

where LINK is --output PATH --build FOLDER --compiler PATH --licences
TABLE PROGRAM=MAP...: the record, or the folder of the notices, whose
link record is written last. Beside a windows --template lie the parts
of its README on signatures: signed.txt, unsigned.txt and
download-mark.txt; so they do beside each --translation of it, a README
written as NAME, which names each @NAME@ that the English names. A
failure is one line on standard error, and status 1.
"""

import argparse
import fnmatch
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import textwrap
import time
import typing
import urllib.parse
import uuid
import zipfile

try:
    from debian import arfile, copyright as debian_copyright, deb822, debfile
except ImportError:
    sys.exit("account.py: Python's module debian, which reads the licence "
             "table, is missing: apt-get install python3-debian")
try:
    import license_expression
except ImportError:
    sys.exit("account.py: Python's module license_expression, which reads "
             "the licence table's expressions, is missing: apt-get install "
             "python3-license-expression")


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
LICENCE_REF = r"LicenseRef-[A-Za-z0-9.-]+"
# SPDX's lists of licences and of exceptions, in Debian's packages of them.
SPDX_LISTS = (
    ("node-spdx-license-ids", "/usr/share/nodejs/spdx-license-ids/index.json"),
    ("node-spdx-exceptions", "/usr/share/nodejs/spdx-exceptions/index.json"))
# Sources of glibc's tree that a generator turns into the C it compiles,
# under terms of the generator's own: Bison's and flex's.
GRAMMARS = (".y", ".l")


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr.strip()


def read(path):
    """A text of the account's, which OSError names when it cannot be read."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except UnicodeError as error:
        raise Failure(f"{path}: {error}") from None


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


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
        section = lines[lines.index(MEMBERS) + 2:]
        section = section[:section.index("")] if "" in section else section
        for at, line in enumerate(section):
            if not line[0].isspace():
                archive = next((name for name in by_length
                                if line.startswith(name + "(")), None)
                if archive is None:
                    raise Failure(f"a member of no loaded archive: {line}")
                # The member ends at the parenthesis that ends the word.
                member = re.match(r"(.*?)\)(?:\s|$)", line[len(archive) + 1:])
                if member is None:
                    raise Failure(f"no member in: {line}")
                # Then the file that referred to it and the symbol that it
                # wanted, on the line or, past a long name, the next.
                referrer = line[len(archive) + 1 + member.end():].strip()
                if not referrer and section[at + 1:at + 2] and \
                        section[at + 1][:1].isspace():
                    referrer = section[at + 1].strip()
                taken.setdefault(archive, []).append(
                    (member[1], wanted_symbol(referrer)))
    inputs = []
    for name in loaded:
        path = os.path.normpath(os.path.join(directory, name))
        if not os.path.isfile(path):
            raise Failure(f"{name}, an input of the link, is no file")
        use = kind_of(path)
        members = ()
        if use == "archive":
            use = "member" if name in taken else "searched"
            if name in taken:
                members = tuple(sorted(told_apart(path, taken[name])))
        inputs.append((path, use, members))
    return inputs


def wanted_symbol(referrer):
    """The symbol in the parentheses that end a map's "file (symbol)"."""
    depth = 0
    for at in range(len(referrer) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(referrer[at], 0)
        if depth == 0:
            return referrer[at + 1:-1] if referrer.endswith(")") else None
    return None


def archive_members(path):
    """The names of an archive's members in their order, and its symbol
    index: {symbol: [offsets of the members that define it]}, which the
    members' offsets in the archive, the second list, name."""
    names, offsets, symbols, long_names = [], [], {}, b""
    with open(path, "rb") as f:
        thin = f.read(8) == b"!<thin>\n"
        while True:
            offset = f.tell()
            header = f.read(60)
            if not header:
                break
            # A header out of place would leave the members after it
            # unread, and one of a name that they share named alone.
            if len(header) < 60 or header[58:60] != b"`\n":
                raise Failure(f"{path} has no member's header at byte "
                              f"{offset}, where one must be")
            name = header[:16].rstrip(b" ")
            size = int(header[48:58])
            special = name in (b"/", b"/SYM64/", b"//")
            # A thin archive holds no member's data but its own tables'.
            inside = special or not thin
            data = f.read(size) if inside else b""
            if special and name == b"//":
                long_names = data
            elif special and not symbols:
                width = 8 if name == b"/SYM64/" else 4
                count = int.from_bytes(data[:width], "big")
                at = [int.from_bytes(data[width * (i + 1):width * (i + 2)],
                                     "big") for i in range(count)]
                strings = data[width * (count + 1):].split(b"\0")
                for symbol, member in zip(strings, at):
                    symbols.setdefault(symbol.decode("utf-8", "replace"),
                                       []).append(member)
            elif not special:
                if name.startswith(b"/"):
                    start = int(name[1:])
                    name = long_names[start:long_names.index(b"/\n", start)]
                elif name.startswith(b"#1/"):
                    name = data[:int(name[3:])].rstrip(b"\0")
                names.append(name.removesuffix(b"/").decode(
                    "utf-8", "surrogateescape"))
                offsets.append(offset)
            f.seek(size % 2 if inside else 0, os.SEEK_CUR)
    return names, offsets, symbols


def told_apart(path, taken):
    """The members that a link took of an archive, [(name, symbol wanted)],
    each by its name; one whose name two members of the archive share by
    its place among them too, name#1, name#2, as binutils' ar counts them
    (ar xN 2 ARCHIVE NAME extracts the second): of the members of that
    name, the one that the archive's index says defines the symbol that
    the link wanted of it."""
    names, offsets, symbols = archive_members(path)
    if not any(names.count(name) > 1 for name, _ in taken):
        return {name for name, _ in taken}
    found = set()
    for name, symbol in taken:
        if names.count(name) < 2:
            found.add(name)
            continue
        # i686's COFF names a C symbol with an underscore before it, which
        # the map leaves out.
        defining = {o for s in ((symbol, "_" + symbol) if symbol else ())
                    for o in symbols.get(s, ())}
        places = [place for place, offset in enumerate(
            (o for n, o in zip(names, offsets) if n == name), 1)
            if offset in defining]
        if len(places) != 1:
            raise Failure(f"{path} has {names.count(name)} members named "
                          f"{name}, and its index tells not which of them "
                          f"defines {symbol}, which the link took it for")
        found.add(f"{name}#{places[0]}")
    return found


def paragraphs(path):
    """The rows of a table of deb822's form, each with the line, from 1,
    of each of its fields: [(row, {field: line})]."""
    text = read(path)
    # deb822 passes over a line that is no field, and keeps the last of a
    # field given twice in a row: neither may be there.
    fields = [{}]
    for number, line in enumerate(text.splitlines(), 1):
        if not re.match(r"(#|[^\s:]+:|\s+\S|\s*$)", line):
            raise Failure(f"{path}:{number}: no field, comment or "
                          f"continuation: {line}")
        field = re.match(r"([^\s:#][^\s:]*):", line)
        if not line.strip():
            if fields[-1]:
                fields.append({})
        elif field and field[1].lower() in map(str.lower, fields[-1]):
            raise Failure(f"{path}:{number}: {field[1]} twice in a row")
        elif field:
            fields[-1][field[1]] = number
    rows = deb822.Deb822.iter_paragraphs(text.splitlines(), use_apt_pkg=False)
    return list(zip(rows, [found for found in fields if found], strict=True))


def spdx_licensing():
    """A reader of licence expressions that knows SPDX's licences and
    exceptions, as Debian's packages of SPDX's lists hold them."""
    symbols = []
    for (package, path), exception in zip(SPDX_LISTS, (False, True)):
        try:
            with open(path, encoding="utf-8") as f:
                symbols += [license_expression.LicenseSymbol(
                    key, is_exception=exception) for key in json.load(f)]
        except OSError as error:
            raise Failure(f"{path}: {error.strerror}: apt-get install "
                          f"{package}") from None
    return license_expression.Licensing(symbols)


class Table:
    """The licence table: a row names Debian binary packages, the parts of
    them that it covers, their licence, and the notice that they add to
    the package's own; and the text of each LicenseRef- that rows name,
    in licence-texts/ beside the table, as are the notices."""

    FIELDS = ("Package", "Takes", "License", "Notice")

    def __init__(self, path):
        self.path, self.rows, self.texts = path, [], {}
        self.folder = os.path.join(os.path.dirname(path), "licence-texts")
        self.licensing = spdx_licensing()
        for row, lines in paragraphs(path):
            self.check(row, lines)
            self.load(row, lines)
        if not self.rows:
            raise Failure(f"{path} has no row")

    def check(self, row, lines):
        """Refuses a row that the account would read otherwise than its
        writer meant, at the line of the field at fault."""
        first = min(lines.values())
        if "Package" not in row:
            raise Failure(f"{self.path}:{first}: the row names no Package")

        def fault(field, cause):
            return Failure(f"{self.path}:{lines.get(field, first)}: "
                           f"{' '.join(row['Package'].split())}: {cause}")

        for field in row:
            if field not in self.FIELDS:
                raise fault(field, f"{field} is no field of the table: "
                            f"{', '.join(self.FIELDS)}")
        if "License" not in row:
            raise fault("Package", "the row has no License")
        for takes in row.get("Takes", "*").split():
            _, bracket, inner = takes.partition("(")
            if bracket and not inner.endswith(")"):
                raise fault("Takes", f"{takes}'s member does not end "
                            "with \")\"")
            if inner.startswith("re:"):
                try:
                    re.compile(inner[3:-1])
                except re.error as error:
                    raise fault("Takes", f"{takes}'s expression fails: "
                                f"{error}") from None
        licence = " ".join(row["License"].split())
        try:
            parsed = self.licensing.parse(licence, strict=True)
        except license_expression.ExpressionError as error:
            raise fault("License", f"{licence} is no SPDX expression: "
                        f"{error}") from None
        for key in self.licensing.unknown_license_keys(parsed):
            if not re.fullmatch(LICENCE_REF, key):
                raise fault("License", f"{key} is no SPDX licence")
            if not os.path.isfile(os.path.join(self.folder, key + ".txt")):
                raise fault("License", f"{key} has no text, "
                            f"licence-texts/{key}.txt")
        if str(parsed) != licence:
            raise fault("License", f"{licence} is {parsed} in SPDX's form")
        notice = row.get("Notice")
        if notice is not None and not os.path.isfile(
                os.path.join(self.folder, notice)):
            raise fault("Notice", f"its notice, licence-texts/{notice}, "
                        "is missing")

    def load(self, row, lines):
        """A row as the account reads it, with the texts that it names."""
        notice = row.get("Notice")
        licence = " ".join(row["License"].split())
        for ref in re.findall(LICENCE_REF, licence):
            if ref not in self.texts:
                self.texts[ref] = read(os.path.join(self.folder, ref + ".txt"))
        self.rows.append({
            "line": min(lines.values()), "packages": row["Package"].split(),
            "takes": row.get("Takes", "*").split(), "licence": licence,
            "notice": os.path.join(self.folder, notice) if notice else None})

    def rows_for(self, package, name="*", member=None):
        """The rows that cover a part of a package: the whole package, an
        input by its file name, or a member of an archive."""
        found = []
        # A member whose name others share, name#2, is under its name too.
        members = {member, re.sub(r"#[0-9]+$", "", member or "")}
        for row in self.of(package):
            for takes in row["takes"]:
                archive, _, inner = takes.partition("(")
                pattern = inner[:-1]
                if takes == "*" or (member is None and not inner and
                                    fnmatch.fnmatchcase(name, takes)) or (
                        member is not None and inner and
                        fnmatch.fnmatchcase(name, archive) and any(
                            re.fullmatch(pattern[3:], m)
                            if pattern.startswith("re:") else
                            fnmatch.fnmatchcase(m, pattern)
                            for m in members if m)):
                    found.append(row)
                    break
        return found

    def names(self, package, name, member):
        """Whether a row names this member of an archive as it is."""
        return any(takes == f"{name}({member})" for row in self.of(package)
                   for takes in row["takes"])

    def of(self, package):
        return [row for row in self.rows if any(
            fnmatch.fnmatchcase(package, p) for p in row["packages"])]

    def licence(self, package):
        """The licence of the whole of a package: its source, a compiler."""
        rows = self.rows_for(package)
        if not rows:
            raise Failure(f"{self.path} names no licence for {package}")
        return conjunction(row["licence"] for row in rows)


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


def read_links(a):
    """{program: [(path, use, members)]}: the inputs of each link that are
    not the program's own objects, which lie in its build."""
    build = os.path.realpath(a.build)
    inputs = {}
    for link in a.links:
        program, _, map_path = link.partition("=")
        if not program or not map_path:
            raise Failure(f"{link} is no PROGRAM=MAP")
        try:
            # CMake links in the folder that holds the program and map.
            with open(map_path, encoding="utf-8",
                      errors="surrogateescape") as f:
                found = parse_map(f.read(), os.path.dirname(
                    os.path.abspath(map_path)))
        except Failure as failure:
            raise Failure(f"{map_path}: {failure}") from None
        inputs[program] = [(path, use, members) for path, use, members in found
                           if os.path.commonpath(
                               [build, os.path.realpath(path)]) != build]
        if not any(use in CARRIED for _, use, _ in inputs[program]):
            raise Failure(f"{map_path}: {program} carries no code of others")
    return inputs


def make_record(inputs, compiler, table, holders, described):
    """The rows of the record of the links: a row for each input, and for
    each part of an archive's members under one licence; each with the
    rows of the table that cover it, which the record itself leaves out."""
    links = [(program, use, path, members)
             for program, found in inputs.items()
             for path, use, members in found] + [("-", "compiler", compiler, ())]
    rows = []
    for program, use, path, members in links:
        key = holders[path]
        if key not in described:
            raise Failure(f"dpkg-query --show does not know {key}")
        base = dict(program=program, use=use, input=path, members="-",
                    **described[key], licence="-")
        name = os.path.basename(path)
        parts = {}
        if use == "member":
            for member in members:
                covering = table.rows_for(base["package"], name, member)
                parts.setdefault(tuple(map(id, covering)),
                                 (covering, []))[1].append(member)
        elif use in ("object", "compiler"):
            parts[()] = (table.rows_for(base["package"], name), [])
        else:
            rows.append(dict(base, table=[]))
        for covering, taken in parts.values():
            what = f"{name}({taken[0]})" if taken else name
            if not covering:
                raise Failure(f"{table.path} names no licence for {path}"
                              f"{'(' + taken[0] + ')' if taken else ''}, of "
                              f"{base['package']}, whose code {program} "
                              "carries, or which compiled it")
            row = dict(base, members=" ".join(taken) or "-", table=covering,
                       licence=conjunction(r["licence"] for r in covering))
            if any(re.search(r"[\t\n]", str(value)) for value in row.values()
                   if isinstance(value, str)) or any(
                    " " in member for member in taken):
                raise Failure(f"no record can hold {what!r}")
            rows.append(row)
    return rows


def record_of(a):
    table = Table(a.licences)
    inputs = read_links(a)
    compiler = os.path.realpath(a.compiler)
    holders = packages_of({path for found in inputs.values()
                           for path, _, _ in found} | {compiler})
    described = describe(set(holders.values()))
    return make_record(inputs, compiler, table, holders, described)


def write_record(path, rows):
    write(path, "# " + "\t".join(COLUMNS) + "\n" + "".join(
        "\t".join(row[name] for name in COLUMNS) + "\n" for row in rows))


def read_record(path):
    rows = []
    for line in read(path).splitlines():
        cells = line.split("\t")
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


def notice_files(package, rows):
    """What must go with the code of a package that rows carry: its
    copyright file, the full text of each GNU licence that their licences
    name, which Debian's copyright files only point to (GPL-3.0-or-later
    is GPL-3), and the notice of each part that the table gives one."""
    taken = [row for row in rows if row["package"] == package]
    files = [f"/usr/share/doc/{package}/copyright"]
    for row in taken:
        files += [f"/usr/share/common-licenses/{name}" for name in re.findall(
            r"(?<![\w-])(L?GPL-[0-9.]+?)(?:\.0)?(?:-only|-or-later)?(?![\w.])",
            row["licence"])]
    files += [r["notice"] for row in taken for r in row["table"] if r["notice"]]
    for path in files:
        if not os.path.isfile(path):
            raise Failure(f"{path}, a notice of {package}, is missing")
    return list(dict.fromkeys(files))


def listed(words):
    """"a", "a and b", "a, b and c"."""
    words = list(words)
    return ", ".join(words[:-1]) + " and " * (len(words) > 1) + words[-1]


def third_party(rows, suffix):
    """The README's lines on the packages that the programs carry: each
    one's licence, and the parts of it under a licence of their own, with
    the programs that carry them where not all do."""
    programs = sorted({row["program"] for row in rows if row["use"] in CARRIED})
    text = ""
    for library in carried(rows):
        taken = [row for row in rows if row["use"] in CARRIED
                 and row["package"] == library["package"]]
        parts = {}
        for row in taken:
            name = os.path.basename(row["input"])
            for covering in row["table"]:
                part = parts.setdefault(id(covering), (covering, {}, set()))
                part[1].setdefault(name, set()).update(
                    row["members"].split() if row["use"] == "member" else ())
                part[2].add(row["program"])
        # On two lines where a long version would make one wider than
        # the lines below it.
        named = f"{library['package']} {library['version']},"
        source = f"from Debian's {library['source']}:"
        text += (f"  {named} {source}\n" if len(f"  {named} {source}") <= 72
                 else f"  {named}\n  {source}\n")
        whole = any(c["takes"] == ["*"] for c, _, _ in parts.values())
        lines = []
        for covering, names, having in parts.values():
            if covering["takes"] == ["*"]:
                line = "all that the programs take of it is under"
            else:
                line = listed(f"{name}'s {listed(sorted(members))}" if members
                              else name for name, members in sorted(
                                  names.items()))
                if having != set(programs):
                    line += ", which " + listed(
                        p + suffix for p in sorted(having)) + (
                        " alone carry," if len(having) > 1 else
                        " alone carries,")
                line += " also under" if whole else " under"
            lines.append(textwrap.fill(
                f"{line} {covering['licence']}", 72, initial_indent="    ",
                subsequent_indent="      ", break_on_hyphens=False))
        text += ";\n".join(lines) + "\n"
    return text


# A value of a template, @NAME@.
PLACEHOLDER = re.compile(r"@([A-Z_]+)@")


def fill(template, values):
    """The template with each @NAME@ replaced by values[NAME]."""
    text = read(template)
    for name in PLACEHOLDER.findall(text):
        if name not in values:
            raise Failure(f"{template} names @{name}@, which has no value")
    return PLACEHOLDER.sub(lambda match: values[match[1]], text)


def readme_values(a, rows, suffix):
    """What the README of either kind says, whose programs end in suffix."""
    return {"PACKAGE_TOP": a.top, "DOCDIR": a.docdir,
            "SOURCE_TARBALL": a.source_tarball,
            "SOURCE_FOLDER": a.source_folder,
            "THIRD_PARTY": third_party(rows, suffix)}


def write_linux_notices(a, rows):
    """An archive's notices, a folder of each package's files beside its
    copyright file, and its README, into a.output."""
    values = dict(readme_values(a, rows, ""), **relinking(a, rows))
    for library in carried(rows):
        for path in notice_files(library["package"], rows):
            with open(path, "rb") as f:
                write(os.path.join(a.output, a.docdir, "third-party",
                                   library["package"],
                                   os.path.basename(path)), f.read())
    write(os.path.join(a.output, "README.txt"), fill(a.template, values))


def write_windows_notices(a, rows):
    """A zip's notices, one text of them all, its README and its licence,
    into a.output."""
    values = readme_values(a, rows, ".exe")
    rule = "=" * 72
    notices = (f"The code of other projects in the programs of {a.top}, "
               "and its notices\n\n")
    for library in carried(rows):
        notices += (f"{rule}\n{library['package']} {library['version']}, from "
                    f"Debian's {library['source']}\n{library['licence']}\n"
                    f"{rule}\n")
        for path in notice_files(library["package"], rows):
            notices += f"\n---- {path}\n\n{read(path)}\n"
    # A translation that left out a value would leave out what it says.
    english = {part: os.path.join(os.path.dirname(a.template), part)
               for part in ("README.txt", "download-mark.txt", "signed.txt",
                            "unsigned.txt")}
    names = {part: set(PLACEHOLDER.findall(read(path)))
             for part, path in english.items()}
    for template, _ in a.translation:
        for part, path in english.items():
            translated = os.path.join(os.path.dirname(template), part)
            lost = names[part] - set(PLACEHOLDER.findall(read(translated)))
            if lost:
                raise Failure(f"{translated} names no @{min(lost)}@, which "
                              f"{path} names")
    texts = {}
    for template, name in [(a.template, "README.txt")] + a.translation:
        folder = os.path.dirname(template)
        # What Windows does with a download, signed or not, said once.
        signature = {"DOWNLOAD_MARK": fill(os.path.join(
            folder, "download-mark.txt"), {}).removesuffix("\n")}
        values["SIGNATURE"] = fill(
            os.path.join(folder, "signed.txt"),
            dict(signature, PUBLISHER=a.publisher)
        ) if a.publisher else fill(os.path.join(folder, "unsigned.txt"),
                                   signature)
        texts[name] = fill(template, values)
    texts.update({"THIRD-PARTY-NOTICES.txt": notices,
                  "LICENSE.txt": read(a.license)})
    for name, text in texts.items():
        write(os.path.join(a.output, "texts", name), text)
        # As Notepad shows it right since Windows 7: UTF-8 with a
        # byte-order mark, and CR LF line ends.
        write(os.path.join(a.output, name), "\ufeff" + text.replace(
            "\r\n", "\n").replace("\n", "\r\n"))


WRITE_NOTICES = {"linux": write_linux_notices,
                 "windows": write_windows_notices}


def debian_release(path="/etc/os-release"):
    """The Debian that this machine is, which an archive's README names as
    the one to relink its programs on: its number, or its codename where
    it has none yet (testing)."""
    fields = {}
    for line in read(path).splitlines():
        name, equals, value = line.partition("=")
        if equals:
            fields[name.strip()] = value.strip().strip("\"'")
    if fields.get("ID") != "debian":
        raise Failure(f"{path} names no Debian, whose packages an archive's "
                      "README names")
    release = fields.get("VERSION_ID") or fields.get("VERSION_CODENAME")
    if not release:
        raise Failure(f"{path} names no release of Debian")
    return release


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
                named = re.findall(r"(?<![\w*])/[\w.+-][^\s()]*",
                                   read(row["input"]))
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
            "RELINKED": a.relink_folder, "DEBIAN_RELEASE": debian_release()}


# The SBOM, in SPDX 2.3's JSON form.

DEBIAN = "Organization: Debian"


def sha(data, algorithm):
    return hashlib.new(algorithm, data).hexdigest()


def spdx_id(*words):
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.]+", "-", "-".join(words))


def package_id(row):
    """The SPDX id of the Debian package that a record's row names, by
    which its element and the licences taken of it meet."""
    return spdx_id("Package", "deb", row["package"], row["architecture"],
                   row["version"])


def purl(package, version, architecture):
    at = f"@{urllib.parse.quote(version, safe='')}" if version else ""
    return {"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": f"pkg:deb/debian/"
            f"{urllib.parse.quote(package, safe='')}{at}?arch={architecture}"}


def outside_parentheses(expression, operator):
    """Where operator stands in expression outside every parenthesis."""
    depth, found = 0, []
    for at, character in enumerate(expression):
        depth += {"(": 1, ")": -1}.get(character, 0)
        if depth == 0 and expression.startswith(operator, at):
            found.append(at)
    return found


def conjunction(expressions):
    """expressions joined by AND, each of their top-level terms once. AND
    binds tighter than OR, so an expression with an OR outside
    parentheses is one term, put in parentheses, whatever ANDs it has."""
    found = []
    for expression in map(str.strip, expressions):
        if outside_parentheses(expression, " OR "):
            terms = [f"({expression})"]
        else:
            cuts = outside_parentheses(expression, " AND ")
            terms = [expression[start:end].strip() for start, end in zip(
                [0] + [cut + len(" AND ") for cut in cuts],
                cuts + [len(expression)])]
        for term in terms:
            if term and term != "NOASSERTION" and term not in found:
                found.append(term)
    return " AND ".join(found) or "NOASSERTION"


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
        with tarfile.open(path) as archive:
            return files_of(archive)
    except (OSError, tarfile.TarError, zipfile.BadZipFile, arfile.ArError,
            debfile.DebError) as error:
        raise Failure(f"{path}: {error}")


def files_of(archive):
    """The regular files of a tar archive, as contents() gives them."""
    return {m.name.removeprefix("./"): archive.extractfile(m).read()
            for m in archive.getmembers() if m.isfile()}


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


def tree_names(paths):
    """The file names of glibc's tree in the files of its source, in
    either of Debian's forms."""
    names = set()
    for path in paths:
        base = os.path.basename(path)
        try:
            if base.endswith("_all.deb"):
                for name, data in contents(path).items():
                    if re.fullmatch(r"usr/src/glibc/glibc-[^/]*\.tar\.xz", name):
                        with tarfile.open(fileobj=io.BytesIO(data)) as tree:
                            names |= {n.split("/", 1)[-1]
                                      for n in tree.getnames()}
            elif ".orig.tar" in base:
                with tarfile.open(path) as tree:
                    names |= {n.split("/", 1)[-1] for n in tree.getnames()}
            elif ".debian.tar" in base:
                # Files that Debian's patches add to the tree.
                with tarfile.open(path) as debian:
                    for member in debian.getmembers():
                        if member.isfile() and "/patches/" in member.name:
                            names |= set(re.findall(
                                rb"^--- /dev/null\n\+\+\+ b/(\S+)",
                                debian.extractfile(member).read(), re.M))
        except (OSError, tarfile.TarError) as error:
            raise Failure(f"{path}: {error}")
    return {n.decode() if isinstance(n, bytes) else n for n in names}


class Sbom:
    def __init__(self, a):
        self.a = a
        self.packages, self.files, self.relationships = {}, {}, {}
        # The licence of each library that the programs take code of.
        self.taken = {}
        self.table = Table(a.licences)
        self.texts = dict(self.table.texts)
        self.copyright, texts = read_copyright(a.copyright)
        self.texts.update(texts)
        self.licence, self.holders, _ = self.copyright[0]
        maintainer = re.fullmatch(r"(.+?) <(.+)>", a.maintainer)
        if not maintainer:
            raise Failure(f"--maintainer {a.maintainer!r} is no "
                          "\"NAME <EMAIL>\"")
        self.supplier = f"Organization: {maintainer[1]} ({maintainer[2]})"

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
            spdx, row["package"], row["version"], purpose,
            row["licence"] if compiler else self.taken[spdx],
            licenseComments=COMPILER if compiler else LIBRARY,
            sourceInfo=f"built from the Debian source package "
                       f"{row['source']} {row['source_version']}",
            externalRefs=[purl(row["package"], row["version"],
                               row["architecture"])])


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


def generated_members(table, records, tree):
    """Refuses a member of glibc's archives that is made from a grammar of
    its tree, whose generator's terms the package's own row cannot give,
    unless a row of the table names it."""
    grammars = {}
    for name in tree:
        stem, extension = os.path.splitext(os.path.basename(name))
        if extension in GRAMMARS:
            grammars.setdefault(stem, []).append(name)
    for rows in records.values():
        for row in rows:
            if row["use"] != "member" or row["source"] != "glibc":
                continue
            archive = os.path.basename(row["input"])
            for member in row["members"].split():
                made_from = grammars.get(os.path.splitext(member)[0])
                if made_from and not table.names(row["package"], archive,
                                                 member):
                    raise Failure(
                        f"{archive}({member}), which {row['program']} "
                        f"carries, is made from {' or '.join(made_from)}: "
                        f"{table.path} names no row for {archive}({member}) "
                        "with its generator's licence")


def write_sbom(a):
    sbom = Sbom(a)
    release = read_release(a)
    generated_members(sbom.table, release.records, tree_names(
        os.path.join(a.dist, n) for n in sorted(release.c_library)))
    checksums = {}
    for name in release.released:
        with open(os.path.join(a.dist, name), "rb") as f:
            checksums[name] = sha(f.read(), "sha256")
    sbom.taken = taken_licences(release.records)
    describe_release(sbom, release, checksums)
    write(a.output, json.dumps(document(sbom, a, release, checksums),
                               indent=2, ensure_ascii=False) + "\n")


class Release(typing.NamedTuple):
    """The files of a release, as its SBOM describes them: each file in
    dist/ but the SBOM and the checksums, the record of each that holds
    programs, the C library's version and the files of its source, and
    the release's own source, its .dsc and its tarball."""
    released: list
    records: dict
    c_version: str
    c_library: set
    ours: set
    tarball: str


def read_release(a):
    """The release in a.dist, which must hold every file that the options
    name."""
    records = {}
    for value in a.record:
        name, _, path = value.partition("=")
        if not name or not path:
            raise Failure(f"--record {value} is no FILE=RECORD")
        records[name] = read_record(path)
    c_version, c_library = a.c_library[0], set(a.c_library[1:])
    if not c_library:
        raise Failure("--c-library names no file of the C library's source")
    source = f"{a.name}_{a.version}"
    tarball = f"{source}.tar.xz"
    ours = {f"{source}.dsc", tarball}
    released = sorted(n for n in os.listdir(a.dist) if n not in (
        os.path.basename(a.output), "SHA256SUMS", "SHA256SUMS.asc"))
    for name in list(records) + sorted(c_library) + sorted(ours):
        if name not in released:
            raise Failure(f"{a.dist} holds no {name}")
    return Release(released, records, c_version, c_library, ours, tarball)


def release_element(sbom, release, name, checksum):
    """The element of a file of the release, by its kind: a file of the C
    library's source, the release's own source, or a package of its
    programs."""
    element = {"SPDXID": spdx_id("Release", name), "name": name,
               "packageFileName": name, "downloadLocation": "NOASSERTION",
               "filesAnalyzed": False, "checksums": [
                   {"algorithm": "SHA256", "checksumValue": checksum}]}
    version = sbom.a.version
    if name in release.c_library:
        element.update(c_library_element(sbom, name, release.c_version))
    elif name in release.ours:
        declared = conjunction(licence for licence, _, _ in sbom.copyright)
        element.update({
            "versionInfo": version, "supplier": sbom.supplier,
            "licenseConcluded": declared, "licenseDeclared": declared,
            "copyrightText": "\n".join(
                holders for _, holders, _ in sbom.copyright),
            "primaryPackagePurpose": "SOURCE"})
    elif name in release.records:
        element.update({
            "versionInfo": version, "supplier": sbom.supplier,
            "licenseDeclared": sbom.licence, "copyrightText": sbom.holders,
            "primaryPackagePurpose":
                "INSTALL" if name.endswith(".deb") else "ARCHIVE"})
    else:
        raise Failure(f"{sbom.a.dist}/{name} is no file that a release makes")
    return element


def taken_licences(records):
    """The licence of all that the programs of a release take of each
    library package, by its element's identifier: what a tool that sums
    licences up by package reads, where the STATIC_LINK relationships
    give it part by part."""
    licences = {}
    for name in sorted(records):
        for row in records[name]:
            if row["use"] in CARRIED:
                licences.setdefault(package_id(row), []).append(
                    row["licence"])
    return {key: conjunction(found) for key, found in licences.items()}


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
        path = os.path.join(sbom.a.dist, name)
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


def c_libraries(sbom, name, rows, version):
    """The elements of glibc's packages whose code the programs of a file
    carry, which must be of the glibc whose source the release carries."""
    found = []
    for row in rows:
        if row["use"] in CARRIED and row["source"] == "glibc":
            if row["version"] != version:
                raise Failure(f"{name} carries glibc {row['version']}, whose "
                              "source the release does not carry")
            found.append(sbom.debian_package(row, "LIBRARY"))
    return found


def document(sbom, a, release, checksums):
    """The SBOM of the release, whose elements sbom holds."""
    namespace = uuid.uuid5(uuid.NAMESPACE_URL, f"{a.name}-{a.version}\n" +
                           "".join(f"{checksums[n]}  {n}\n"
                                   for n in release.released))
    used = sorted(set(re.findall(LICENCE_REF, json.dumps(
        [sbom.packages, sbom.files]))))
    for ref in used:
        if ref not in sbom.texts:
            raise Failure(f"no text of {ref}, which the SBOM names")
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
    return document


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
               "licenseConcluded": sbom.table.licence(package),
               "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
               "licenseComments": SOURCE, "primaryPackagePurpose": "SOURCE",
               "comment": f"The source of the C library that the archives "
                          f"for any Linux carry: {forms[form]}, {version}."}
    if form == "_all.deb":
        element["externalRefs"] = [purl(package, version, "all")]
        element["sourceInfo"] = (f"built from the Debian source package "
                                 f"glibc {version}")
    return element


def taken_parts(rows):
    """What a program takes of a package, part by part, with the licence
    of each: the objects, then each archive's members under one licence."""
    parts = []
    for row in rows:
        name = os.path.basename(row["input"])
        if row["use"] == "object":
            parts.append(f"{name}, under {row['licence']}")
        else:
            members = row["members"].split()
            parts.append(f"of {name}, the {len(members)} members "
                         f"{' '.join(members)}, under {row['licence']}"
                         if len(members) > 1 else
                         f"of {name}, {members[0]}, under {row['licence']}")
    return "it carries " + "; ".join(parts)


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
                sbom.relate(entry["SPDXID"], "STATIC_LINK",
                            sbom.debian_package(library, "LIBRARY"),
                            taken_parts(r for r in found[name]
                                        if r["use"] in CARRIED and
                                        r["package"] == library["package"]))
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
    fields = deb822.Deb822(control.splitlines())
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


class Parser(argparse.ArgumentParser):
    """Its mistakes are the account's failures: one line, status 1."""

    def error(self, message):
        command = self.prog.removeprefix("account.py").strip()
        raise Failure(f"{command}: {message}" if command else message)


def translation(word):
    """TEMPLATE=NAME, as (TEMPLATE, NAME): a README and its name."""
    template, _, name = word.rpartition("=")
    if not template or not name or "/" in name:
        raise argparse.ArgumentTypeError(f"not TEMPLATE=NAME: {word}")
    return template, name


def arguments(argv):
    parser = Parser(prog="account.py")
    commands = parser.add_subparsers(dest="command", required=True)
    record = commands.add_parser("record")
    notices = commands.add_parser("notices")
    for command in (record, notices):
        for name in ("--output", "--build", "--compiler", "--licences"):
            command.add_argument(name, required=True)
        command.add_argument("links", nargs="+", metavar="PROGRAM=MAP")
    notices.add_argument("--kind", choices=sorted(WRITE_NOTICES),
                         required=True)
    for name in ("--template", "--top", "--docdir", "--source-tarball",
                 "--source-folder"):
        notices.add_argument(name, required=True)
    for name in ("--relink-preset", "--relink-folder", "--relink-packages",
                 "--license", "--publisher"):
        notices.add_argument(name, default="")
    notices.add_argument("--translation", action="append", default=[],
                         type=translation, metavar="TEMPLATE=NAME")
    sbom = commands.add_parser("sbom")
    for name in ("--output", "--dist", "--name", "--version", "--maintainer",
                 "--copyright", "--licences"):
        sbom.add_argument(name, required=True)
    sbom.add_argument("--date", required=True, type=int)
    sbom.add_argument("--record", action="append", default=[])
    sbom.add_argument("--c-library", nargs="+", required=True,
                      metavar="VERSION FILE")
    a = parser.parse_args(argv)
    needs = {"linux": ("relink_preset", "relink_folder", "relink_packages"),
             "windows": ("license",)}
    if a.command == "notices":
        missing = [n for n in needs[a.kind] if not getattr(a, n)]
        if missing:
            raise Failure(f"notices --kind {a.kind} needs " + ", ".join(
                "--" + n.replace("_", "-") for n in missing))
    return a


def main(argv):
    a = arguments(argv)
    if a.command == "sbom":
        return write_sbom(a)
    rows = record_of(a)
    if a.command == "record":
        return write_record(a.output, rows)
    # Written whole each time, so that nothing of an earlier link stays.
    if os.path.isdir(a.output):
        shutil.rmtree(a.output)
    WRITE_NOTICES[a.kind](a, rows)
    # Last: the build takes it for the mark that the rest is written.
    write_record(os.path.join(a.output, "link-record"), rows)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except Failure as failure:
        sys.exit(f"account.py: {failure}")
    except OSError as error:
        sys.exit(f"account.py: {error.filename}: {error.strerror}")
