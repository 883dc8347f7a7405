"""The search of glibc's source for what the release owes of its notices
and does not give: each notice in the sources of what the programs take
of glibc that no row of the licence table that covers the part ships
with it, and each statement in glibc's tree that a file is in the public
domain that no text of the table quotes under the file's name. A release
runs it on the tree that it carries, and the records of its archives.

The tree is glibc's as the release carries it, Debian's patches applied
and its debian/ inside; the parts are those of glibc's packages that
link records name, each searched for its architecture's processor. The
readings, packaging/notices-not-owed, are the notices that parts read
and owe nothing to, each of which must still apply.

The sources of a part are, as far as the tree tells, the files that
glibc's build compiles it from and every file that they include, and so
on, as the build's search path finds them: include/, the sysdeps
folders of the processor and of Linux with those that their Implies
files name, the top of the tree, libio/, then the folders whose Makefile
names the part. Where the order is configure's choice all are read, so
that a part is searched in more files than it is made of. An #include of
a macro reads each header that a definition of it in the files read
gives, through the macros that it names; but one that the build defines
on the compiler's command line or in a header that it generates is not
read, and neither are Linux's headers, which the tree does not hold.

A comment is a notice when it grants a licence or claims a copyright.
One that grants a GNU licence, whoever holds it, is given when the
part's licence names that licence, with the exception to the GPL that
it adds where SPDX names one; what it adds to the LGPL asks nothing
more. Any other is given when its words are those of a text that goes
with the part: the package's copyright file or a row's notice. A
statement that a file is in the public domain asks nothing of a
program: the table's texts quote each, for the source.

A member made from a grammar of the tree, a .y or .l file that Bison or
flex turns into C under terms of its own, is owed more than the
package's licence gives unless a row of the table names it as it is,
archive(member), with its generator's licence.
"""

import collections
import dataclasses
import fnmatch
import os
import re
import typing

from licensing import Failure
from licensing.files import read
from licensing.record import carried_parts, carriers
from licensing.table import covers, paragraphs

# Debian's source package whose tree the release carries.
CARRIED_SOURCE = "glibc"
# What the tree holds beside glibc's own files: quilt's copies of the
# files that Debian's patches change, and the patches, whose changes the
# files themselves hold.
SKIPPED = {".pc", ".git", "debian/patches"}
SOURCE_SUFFIXES = (".c", ".S", ".s")
# Sources that a generator turns into the C that the build compiles,
# under terms of the generator's own: Bison's and flex's.
GRAMMARS = (".y", ".l")
# The header that the build has the compiler read before every source.
IMPLICIT = "include/libc-symbols.h"
# Linux's sysdeps folders, from the outermost.
LINUX = ("unix", "sysv", "linux")
GENERIC = "sysdeps/generic"
# Parts named in a finding, before "and N more".
SHOWN = 5

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include(_next)?[ \t]*([<"])([^>"]+)[>"]',
                     re.M)
# An #include of a macro, and a macro defined as a header or as another
# macro, which such an #include reads.
MACRO_INCLUDE = re.compile(r"^[ \t]*#[ \t]*include(_next)?[ \t]+([A-Za-z_]\w*)",
                           re.M)
DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+([<"][^>"\n]+[>"]|'
                    r'[A-Za-z_]\w*)[ \t]*(?:/\*.*)?$', re.M)
C_COMMENT = re.compile(r"/\*.*?\*/|(?:^[ \t]*//.*(?:\n|$))+", re.S | re.M)
HASH_COMMENT = re.compile(r"(?:^[ \t]*#.*(?:\n|$))+", re.M)
# What begins and ends a line of a comment, or of a text that quotes one.
MARKS = re.compile(r'^\s*(?:/\*+|\*+/?|//+|#+|%+|;+|\.\\")?|\s*\*+/\s*$')
GNU = re.compile(r"GNU (Lesser |Library )?General Public License")
GRANT = re.compile(r"Redistribution and use|Permission (?:is hereby granted|"
                   r"to use|is granted|to copy)|freely granted|without fee",
                   re.I)
CLAIM = re.compile(r"\bCopyright\s*(?:\(c\)|©|[0-9])|©", re.I)
PUBLIC_DOMAIN = re.compile(r"\b(?:in|into|to) the public domain\b|"
                           r"^(?:Totally )?public domain\.?$|"
                           r"\bLicense: Public Domain\b", re.I)
# How a heading of a text that quotes files ends: the lines quoted.
HEADING = re.compile(r"\blines? [0-9]+(?: (?:and|to) [0-9]+)?:$")
# The exceptions that GNU notices add, which SPDX names.
GNU_EXCEPTIONS = (
    ("GCC Runtime Library Exception", "GCC-exception-3.1"),
    ("unlimited permission to link the compiled version of this file into "
     "combinations with other programs", "GCC-exception-2.0"),
    ("Bison parser skeleton", "Bison-exception-2.2"))


def words(text):
    """A text as its words run, without the marks of its comments and the
    lines that only rule or space it, so that a notice and its quote, in
    Debian's copyright file as much as in a notice, compare."""
    lines = (MARKS.sub("", line).strip() for line in text.splitlines())
    return " ".join(" ".join(line for line in lines
                             if re.search(r"\w", line)).split())


def comments(path, text):
    """The comments of a file, each as (its first line, its text)."""
    pattern = HASH_COMMENT if path.endswith((".list", "Makefile")) \
        else C_COMMENT
    return [(text.count("\n", 0, m.start()) + 1, m[0])
            for m in pattern.finditer(text)]


def gnu_licence(said):
    """The SPDX expression of the GNU licence that a notice grants."""
    found = GNU.search(said)
    name = "LGPL" if found[1] else "GPL"
    version = re.search(r"version ([0-9]+(?:\.[0-9]+)?)", said[found.start():])
    if not version:
        return f"the {name} of no version"
    number = version[1] if "." in version[1] else version[1] + ".0"
    later = "-or-later" if re.search(r"later\s+version", said) else "-only"
    # What the LGPL's own terms already let a program do, these let the
    # GPL's.
    exceptions = [f" WITH {spdx}" for words_of, spdx in GNU_EXCEPTIONS
                  if words_of in said and name == "GPL"]
    return f"{name}-{number}{later}{''.join(exceptions[:1])}"


def notices(path, text):
    """The notices of a file: [(line, its words, its GNU licence or
    None)]."""
    found = []
    for line, comment in comments(path, text):
        said = words(comment)
        if GRANT.search(said) or (CLAIM.search(said) and not GNU.search(said)):
            found.append((line, said, None))
        elif GNU.search(said):
            found.append((line, said, gnu_licence(said)))
    return found


def summary(said):
    """The first words of a notice, from its claim if it makes one."""
    claim = CLAIM.search(said)
    start = claim.start() if claim else 0
    return said[start:start + 60] + ("..." if len(said) > start + 60 else "")


class Tree:
    """glibc's tree in a folder: its files and folders, by their paths in
    it, and the text, notices and directives of each file, read once."""

    def __init__(self, folder):
        if not os.path.isdir(os.path.join(folder, "csu")) or \
                not os.path.isdir(os.path.join(folder, "sysdeps")):
            raise Failure(f"{folder} holds no tree of glibc: no csu/ or "
                          "sysdeps/")
        self.folder, self.files, self.dirs = folder, set(), set()
        for top, dirs, names in os.walk(folder):
            at = os.path.relpath(top, folder)
            at = "" if at == "." else at + "/"
            dirs[:] = [d for d in dirs if at + d not in SKIPPED]
            self.dirs.update(at + d for d in dirs)
            # A link names a file that the tree holds, or, in
            # glibc-source's tarball, a path that it does not.
            self.files.update(at + n for n in names
                              if not os.path.islink(os.path.join(top, n)))
        self.texts, self.found, self.parsed = {}, {}, {}

    def text(self, path):
        """A file's text; "" for a file that is not text."""
        if path not in self.texts:
            with open(os.path.join(self.folder, path), "rb") as f:
                data = f.read()
            self.texts[path] = "" if b"\0" in data else data.decode(
                "utf-8", "replace")
        return self.texts[path]

    def directives(self, path):
        """A file's #include of a header, its #include of a macro, and its
        #define of a macro as a header or another macro, each as the
        expression that finds it finds it."""
        if path not in self.parsed:
            text = self.text(path)
            self.parsed[path] = (INCLUDE.findall(text),
                                 MACRO_INCLUDE.findall(text),
                                 DEFINE.findall(text))
        return self.parsed[path]

    def notices(self, path):
        if path not in self.found:
            self.found[path] = notices(path, self.text(path))
        return self.found[path]


def gnu_processor(architecture):
    """The GNU name of a Debian architecture's processor, by dpkg's own
    tables: x86_64 for amd64, aarch64 for arm64, arm for armhf."""
    cpus = {}
    for line in read("/usr/share/dpkg/cputable").splitlines():
        if line.split() and not line.startswith("#"):
            cpus[line.split()[0]] = line.split()[1]
    for line in read("/usr/share/dpkg/tupletable").splitlines():
        if not line.split() or line.startswith("#"):
            continue
        tuple_, name = line.split()[:2]
        for cpu in cpus if "<cpu>" in name else [""]:
            if name.replace("<cpu>", cpu) == architecture:
                return cpus[tuple_.replace("<cpu>", cpu).rsplit("-", 1)[-1]]
    raise Failure(f"dpkg's tables name no architecture {architecture}")


def sysdeps(tree, cpu):
    """The sysdeps folders that glibc's build may read for a processor
    on Linux but the generic one, which it reads last: every folder of
    the processor's, in sysdeps/ or in Linux's, and each that one of them
    implies or lies in, as configure finds them."""
    prefixes = ["sysdeps/" + "/".join(LINUX[:n] + (cpu,))
                for n in range(len(LINUX) + 1)]
    todo = sorted(d for d in tree.dirs for p in prefixes
                  if d == p or d.startswith(p + "/"))
    if not todo:
        raise Failure(f"{tree.folder}/sysdeps has no folder for {cpu}")
    found = []
    while todo:
        folder = todo.pop(0)
        if folder in found or folder not in tree.dirs or folder == GENERIC:
            continue
        found.append(folder)
        for name in ("Implies-before", "Implies", "Implies-after"):
            if f"{folder}/{name}" in tree.files:
                todo += ["sysdeps/" + word for word in re.sub(
                    r"#.*", "", tree.text(f"{folder}/{name}")).split()]
        if os.path.dirname(folder) != "sysdeps":
            todo.append(os.path.dirname(folder))
    return found


def subdirs(tree, folders):
    """The folders of glibc's parts that its build makes: Makeconfig's
    all-subdirs, and those that the sysdeps folders' Subdirs add."""
    text = tree.text("Makeconfig").replace("\\\n", " ")
    names = [word for value in re.findall(
        r"^all-subdirs[ \t]*\+?=(.*)$", text, re.M) for word in value.split()]
    for folder in folders:
        if f"{folder}/Subdirs" in tree.files:
            names += [w for w in re.sub(r"#.*", "", tree.text(
                f"{folder}/Subdirs")).split() if w != "first"]
    made = [name for name in dict.fromkeys(names) if name in tree.dirs]
    if not made:
        raise Failure(f"{tree.folder}/Makeconfig names no all-subdirs")
    return made


def assignments(text):
    """A Makefile's plain assignments, NAME = VALUE, the first of each."""
    found = {}
    for name, value in re.findall(r"^([\w-]+)[ \t]*[:?]?=[ \t]*(\S*)", text,
                                  re.M):
        found.setdefault(name, value)
    return found


class Build:
    """How glibc's build finds the files of a part for one processor."""

    def __init__(self, tree, cpu):
        self.tree = tree
        self.specific = sysdeps(tree, cpu)
        self.subdirs = subdirs(tree, self.specific + [GENERIC])
        self.makefiles = [f"{d}/Makefile" for d in self.subdirs
                          if f"{d}/Makefile" in tree.files]
        # The folders whose Makefile names each word.
        self.naming = collections.defaultdict(set)
        for path in self.makefiles:
            for word in set(re.findall(r"[\w.+-]+", tree.text(path))):
                self.naming[word].add(os.path.dirname(path))
        self.variables = assignments(tree.text("Makeconfig"))
        self.resolved, self.closures = {}, {}

    def first(self, classes):
        """The files of the first class of paths of which the tree holds
        some."""
        for paths in classes:
            held = [p for p in dict.fromkeys(paths) if p in self.tree.files]
            if held:
                return held
        return []

    def sources(self, stem, depth=0):
        """The files that a part, stem.o, is compiled or made from: a
        source of its name in sysdeps, then in the build's folders, a
        grammar, a system call of a syscalls.list, or the parts that a
        Makefile's rule links into it."""
        found = self.first(
            [[f"{d}/{stem}{s}" for d in folders for s in SOURCE_SUFFIXES]
             for folders in (self.specific, [GENERIC], self.subdirs)] +
            [[f"{d}/{stem}{g}" for d in self.subdirs for g in GRAMMARS]])
        if found:
            return found
        for folder in self.specific + [GENERIC]:
            listed = f"{folder}/syscalls.list"
            if listed in self.tree.files and re.search(
                    rf"^{re.escape(stem)}\s", self.tree.text(listed), re.M):
                return [listed] + self.first(
                    [["sysdeps/unix/syscall-template.S"]])
        parts = self.linked(stem + ".o") if depth < 2 else []
        return [f for part in parts for f in self.sources(part, depth + 1)]

    def linked(self, target):
        """The parts that a rule of the build's Makefiles links into
        target, as $(objpfx)crt1.o: $(objpfx)start.o ... does."""
        for path in self.makefiles:
            values = dict(self.variables, **assignments(self.tree.text(path)))
            text = self.tree.text(path).replace("\\\n", " ")
            for left, right in re.findall(r"^\$\(objpfx\)(\S+)[ \t]*:(.*)$",
                                          text, re.M):
                left = re.sub(r"\$\(([\w-]+)\)",
                              lambda m: values.get(m[1], m[0]), left)
                if left == target:
                    return re.findall(r"\$\(objpfx\)([\w.+-]+?)\.os?\b", right)
        return []

    def included(self, path, next_of, quoted, name, compiled):
        """The files that path's #include of name may read, by the build's
        search path, which an #include "name" begins in path's folder and
        an #include_next after path's own place."""
        key = (os.path.dirname(path) if quoted else None,
               path if next_of else None, name)
        if key not in self.resolved:
            here = [os.path.normpath(os.path.join(os.path.dirname(path),
                                                  name))]
            classes = [here] * quoted + [
                [f"include/{name}"],
                [f"{d}{sub}/{name}" for d in self.specific
                 for sub in ("/include", "")],
                [f"{GENERIC}/include/{name}", f"{GENERIC}/{name}"],
                [name], [f"libio/{name}"]]
            mine = [at for at, paths in enumerate(classes) if path in paths]
            if next_of and mine:
                classes = [[p for p in classes[mine[0]] if p != path]] + \
                    classes[mine[0] + 1:]
            self.resolved[key] = self.first(classes)
        return self.resolved[key] or self.first(
            [[f"{d}/{name}" for d in compiled]])

    def closure(self, part):
        """The files that a part, part.o, is made from, and every file of
        the tree that it reads as it is compiled, each with the file that
        includes it, or None."""
        stem = re.sub(r"#[0-9]+$", "", part).removesuffix(".o")
        if stem not in self.closures:
            sources = self.sources(stem)
            compiled = sorted(self.naming.get(stem, set()) |
                              {s.split("/")[0] for s in sources
                               if not s.startswith("sysdeps/")})
            read_by = dict.fromkeys(sources)
            if sources and IMPLICIT in self.tree.files:
                read_by.setdefault(IMPLICIT, sources[0])
            # Each #include of a macro, and each macro's definitions.
            by_macro, defines = [], collections.defaultdict(set)

            def read(path, next_of, quoted, name):
                for found in self.included(path, next_of, quoted, name,
                                           compiled):
                    if found not in read_by:
                        read_by[found] = path
                        todo.append(found)

            todo = list(read_by)
            while todo:
                while todo:
                    path = todo.pop(0)
                    includes, macros, defined = self.tree.directives(path)
                    for next_of, mark, name in includes:
                        read(path, bool(next_of), mark == '"', name)
                    by_macro += [(path, bool(next_of), macro)
                                 for next_of, macro in macros]
                    for macro, value in defined:
                        defines[macro].add(value)
                # A macro's header, read once every file that may define
                # it is.
                for path, next_of, macro in by_macro:
                    for value in expanded(macro, defines):
                        read(path, next_of, value[0] == '"', value[1:-1])
            self.closures[stem] = sources, read_by
        return self.closures[stem]


def expanded(macro, defines):
    """The headers, <name> or "name", that the definitions of a macro
    give it, through the macros that they name in turn."""
    found, seen, todo = [], set(), [macro]
    while todo:
        name = todo.pop(0)
        if name in seen:
            continue
        seen.add(name)
        for value in sorted(defines.get(name, ())):
            if value[0] in "<\"":
                found.append(value)
            else:
                todo.append(value)
    return found


def included_by(closure, path):
    """How a part's sources come to read path: "a.c > b.h > path"."""
    chain = [path]
    while closure[chain[-1]] is not None:
        chain.append(closure[chain[-1]])
    return " > ".join(reversed(chain))


@dataclasses.dataclass(frozen=True)
class Reading:
    """A notice that parts read and owe nothing to, as a maintainer read
    it: the line that its row begins at, the file of the tree that holds
    it, the patterns of the Debian packages whose parts read it, and of
    those parts, as the licence table's Takes names them."""
    line: int
    file: str
    packages: typing.Tuple[str, ...]
    takes: typing.Tuple[str, ...]


class Readings:
    """The readings at path, and those that a part of the search needed."""

    FIELDS = ("File", "Package", "Takes")

    def __init__(self, path):
        self.path, self.rows, self.used = path, [], set()
        for row, lines in paragraphs(path):
            first = min(lines.values())
            for field in self.FIELDS:
                if not row.get(field, "").strip():
                    raise Failure(f"{path}:{first}: the row has no {field}")
            for field in row:
                if field not in self.FIELDS:
                    raise Failure(f"{path}:{lines[field]}: {field} is no "
                                  f"field of the readings: "
                                  f"{', '.join(self.FIELDS)}")
            self.rows.append(Reading(
                line=first, file=row["File"].strip(),
                packages=tuple(row["Package"].split()),
                takes=tuple(row["Takes"].split())))

    def owe_nothing(self, file, package, name, member):
        """Whether a row says that this part owes nothing to the file."""
        for reading in self.rows:
            if reading.file == file and any(
                    fnmatch.fnmatchcase(package, p)
                    for p in reading.packages) and any(
                    covers(takes, name, member) for takes in reading.takes):
                self.used.add(reading)
                return True
        return False

    def unused(self):
        return [reading for reading in self.rows if reading not in self.used]


def shipped_texts(package, rows):
    """The words of each text that goes with a part of a package that
    rows of the table cover: the package's copyright file and their
    notices."""
    texts = [read(f"/usr/share/doc/{package}/copyright")]
    texts += [read(row.notice) for row in rows if row.notice]
    return [words(text) for text in texts]


def parts(record_rows):
    """Each part of glibc's packages that the programs of the rows of
    link records carry: {(package, architecture, input, member or None):
    {programs}}."""
    found = carried_parts(row for row in record_rows
                          if row.source == CARRIED_SOURCE)
    if not found:
        raise Failure("the records name no part of glibc that a program "
                      "carries")
    return found


def unshipped(table, readings, tree, taken):
    """The notices in the sources of the parts taken that nothing ships,
    {(file, line, what): [(part, how its sources read the file)]}, and
    the files read."""
    builds, findings, read_files = {}, collections.defaultdict(list), set()
    for package, architecture, path, member in sorted(
            taken, key=lambda key: tuple(map(str, key))):
        if architecture not in builds:
            builds[architecture] = Build(tree, gnu_processor(architecture))
        name = os.path.basename(path)
        part = f"{name}({member})" if member else name
        sources, closure = builds[architecture].closure(member or name)
        if not sources:
            raise Failure(f"{tree.folder} holds no source of {part}, of "
                          f"{package}:{architecture}")
        rows = table.rows_for(package, name, member)
        if not rows:
            raise Failure(f"{table.path} names no licence for {part}, of "
                          f"{package}")
        terms = {t for row in rows for t in row.licence.split(" AND ")}
        texts = None
        read_files.update(closure)
        for file in closure:
            for line, said, gnu in tree.notices(file):
                if gnu in terms:
                    continue
                if gnu is None:
                    texts = texts or shipped_texts(package, rows)
                    if any(said in text for text in texts):
                        continue
                if readings.owe_nothing(file, package, name, member):
                    continue
                what = (f"\"{summary(said)}\", a notice" if gnu is None
                        else f"under {gnu}, a licence") + \
                    " that no row that covers it gives"
                findings[file, line, what].append(
                    (f"{package}:{architecture} {part}",
                     included_by(closure, file)))
    return findings, read_files


def quotes(text):
    """The quotes of a text of the table that quotes files: [(heading,
    the words of its quote)]. A heading is a paragraph that names files
    and their lines and ends with a colon, "misc/tsearch.c, lines 18 to
    26:"; its quote, all up to the next heading."""
    found = []
    for paragraph in re.split(r"\n[ \t]*\n", text):
        joined = " ".join(paragraph.split())
        if HEADING.search(joined):
            found.append((joined, []))
        elif found:
            found[-1][1].append(paragraph)
    return [(heading, words("\n".join(quote))) for heading, quote in found]


def unquoted(table, tree):
    """The statements of the tree that a file is in the public domain
    that no text of the table quotes under a heading that names the file,
    in a quote that the file holds as it stands: [(file, line,
    statement)], and how many statements there are."""
    quoted = [found for text in table.texts.values()
              for found in quotes(text)]
    found, count = [], 0
    for path in sorted(tree.files):
        text = tree.text(path)
        if not re.search(r"public\s+domain", text, re.I):
            continue
        named = re.compile(rf"(?<![\w/.-]){re.escape(path)}(?![\w/-])")
        held = words(text)
        for number, line in enumerate(text.splitlines(), 1):
            said = words(line)
            if not PUBLIC_DOMAIN.search(said):
                continue
            count += 1
            if not any(said in quote and quote in held and
                       named.search(heading) for heading, quote in quoted):
                found.append((path, number, said))
    return found, count


def generated(table, tree, taken):
    """The members taken that are made from a grammar of the tree, whose
    generator's terms the package's own row cannot give, and that no row
    of the table names: [(part, programs, grammars)]."""
    grammars = collections.defaultdict(list)
    for path in sorted(tree.files):
        stem, extension = os.path.splitext(os.path.basename(path))
        if extension in GRAMMARS:
            grammars[stem].append(path)
    found = collections.defaultdict(set)
    for (package, _, path, member), programs in taken.items():
        archive = os.path.basename(path)
        made_from = grammars.get(os.path.splitext(member or "")[0])
        if member and made_from and not table.names(package, archive,
                                                    member):
            found[f"{archive}({member})", tuple(made_from)] |= programs
    return [(part, sorted(programs), made_from)
            for (part, made_from), programs in sorted(found.items())]


def search(table, readings, tree, record_rows):
    """The search of the tree for the parts of glibc that the rows of
    link records name, by the licence table and the readings: a line for
    each finding, and the line that says what it searched, all that a
    search that finds nothing says."""
    taken = parts(record_rows)
    findings, read_files = unshipped(table, readings, tree, taken)
    statements, count = unquoted(table, tree)
    lines = []
    for (file, line, what), where in sorted(findings.items()):
        by = sorted({part for part, _ in where})
        more = f" and {len(by) - SHOWN} more" if len(by) > SHOWN else ""
        lines.append(f"{file}:{line}: {what}, in {', '.join(by[:SHOWN])}"
                     f"{more}, as {min(where)[1]}")
    lines += [f"{file}:{line}: \"{said}\", a statement that the file is "
              f"in the public domain that no text of {table.path} quotes "
              "under a heading that names the file, as the file holds it"
              for file, line, said in statements]
    lines += [f"{part}, which {carriers(programs)}, is made from "
              f"{' or '.join(made_from)}: {table.path} names no row for "
              f"{part} with its generator's licence"
              for part, programs, made_from in generated(table, tree, taken)]
    lines += [f"{readings.path}:{reading.line}: the row for {reading.file} "
              "covers no part that the programs take and that reads its "
              "notice" for reading in readings.unused()]
    searched = (f"the {len(taken)} parts of glibc that the programs take "
                f"read {len(read_files)} files of its tree, whose notices "
                "each row ships or a reading owes nothing, and the table's "
                "texts quote each statement of the tree that a file is in "
                f"the public domain ({count})")
    return lines, searched
