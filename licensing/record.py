"""The link record: a row for each input of each link that is not the
program's own, and for each part of an archive's members under one
licence, with how the linker used it, the Debian package that holds it,
and the licence of what the program takes of it; and a row for the
compiler. It is written as a file of tab-separated columns, the first
line naming them, and read back as the same rows."""

import collections
import dataclasses
import os
import re
import typing

from licensing import Failure, dpkg, links
from licensing.expressions import conjunction
from licensing.files import read, write


@dataclasses.dataclass(frozen=True)
class Row:
    """A row of a record. A program of "-" and the use "compiler" are the
    compiler's; members are those taken of an archive, none for another
    input; the licence is "-" for an input that puts no code in the
    program. The package and the four fields after it are dpkg's."""
    program: str
    use: str
    input: str
    members: typing.Tuple[str, ...]
    package: str
    architecture: str
    version: str
    source: str
    source_version: str
    licence: str


COLUMNS = tuple(field.name for field in dataclasses.fields(Row))
USES = links.USES + ("compiler",)


def cells(row):
    """A row as its line of the record has it."""
    return [" ".join(row.members) or "-" if name == "members" else
            getattr(row, name) for name in COLUMNS]


def make_record(inputs, compiler, table, holders, described):
    """The rows of the record of the links, {program: [(path, use,
    members)]}, and of their compiler, whose packages holders and
    described name as dpkg does: a row for each input, and for each
    part of an archive's members that the same rows of the table
    cover."""
    found = [(program, use, path, members)
             for program, inputs_of in inputs.items()
             for path, use, members in inputs_of] + [
        ("-", "compiler", compiler, ())]
    rows = []
    for program, use, path, members in found:
        key = holders[path]
        if key not in described:
            raise Failure(f"dpkg-query --show does not know {key}")
        base = dict(program=program, use=use, input=path, **described[key])
        name = os.path.basename(path)
        parts = {}
        if use == "member":
            for member in members:
                covering = table.rows_for(base["package"], name, member)
                parts.setdefault(tuple(covering), []).append(member)
        elif use in ("object", "compiler"):
            parts[tuple(table.rows_for(base["package"], name))] = []
        else:
            rows.append(Row(**base, members=(), licence="-"))
        for covering, taken in parts.items():
            what = f"{name}({taken[0]})" if taken else name
            if not covering:
                raise Failure(f"{table.path} names no licence for {path}"
                              f"{'(' + taken[0] + ')' if taken else ''}, of "
                              f"{base['package']}, whose code {program} "
                              "carries, or which compiled it")
            row = Row(**base, members=tuple(taken), licence=conjunction(
                r.licence for r in covering))
            if any(re.search(r"[\t\n]", cell) for cell in cells(row)) or any(
                    " " in member for member in taken):
                raise Failure(f"no record can hold {what!r}")
            rows.append(row)
    return rows


def record_of(links_of_programs, build, compiler, table):
    """The record of the links [(program, map)] of a build in the folder
    build, by the compiler at that path, whose parts table covers."""
    inputs = links.read_links(build, links_of_programs)
    compiler = os.path.realpath(compiler)
    holders = dpkg.packages_of({path for found in inputs.values()
                                for path, _, _ in found} | {compiler})
    described = dpkg.describe(set(holders.values()))
    return make_record(inputs, compiler, table, holders, described)


# The record's first line, which names its columns.
HEADER = "# " + "\t".join(COLUMNS)


def write_record(path, rows):
    write(path, HEADER + "\n" + "".join(
        "\t".join(cells(row)) + "\n" for row in rows))


def read_record(path):
    """The rows of the record at path, whose columns must be these."""
    header, *lines = read(path).splitlines() or [""]
    if header != HEADER:
        raise Failure(f"{path}:1: not the columns of a record, "
                      f"{' '.join(COLUMNS)}: {header.strip()}")
    rows = []
    for line in lines:
        found = line.split("\t")
        if len(found) != len(COLUMNS) or found[1] not in USES:
            raise Failure(f"{path}: no row of a record: {line.strip()}")
        values = dict(zip(COLUMNS, found))
        values["members"] = tuple(values["members"].split()) \
            if values["members"] != "-" else ()
        rows.append(Row(**values))
    return rows


def carried(rows):
    """The packages whose code the programs carry, by name: a row each,
    whose licence is that of all that they take of it."""
    found = {}
    for row in rows:
        if row.use in links.CARRIED:
            found.setdefault(row.package, []).append(row)
    return [dataclasses.replace(found[name][0], licence=conjunction(
        row.licence for row in found[name])) for name in sorted(found)]


def carried_parts(rows):
    """Each part that the programs of rows carry, an object or a member
    of an archive: {(package, architecture, input, member or None):
    {programs}}."""
    found = collections.defaultdict(set)
    for row in rows:
        if row.use not in links.CARRIED:
            continue
        for member in row.members if row.use == "member" else [None]:
            found[row.package, row.architecture, row.input,
                  member].add(row.program)
    return found


def carriers(programs):
    """The programs that carry a part, as a finding names them: "prog
    carries", "other and prog carry"."""
    programs = sorted(programs)
    return (f"{', '.join(programs[:-1])}{' and ' * (len(programs) > 1)}"
            f"{programs[-1]} carr{'ies' if len(programs) == 1 else 'y'}")
