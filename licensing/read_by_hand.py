"""The parts of the packages whose source the release does not carry,
GCC's and mingw-w64's, that the programs take, each read by hand:
packaging/parts-read-by-hand, whose header says how a line is written,
against the parts that the link records name. The search of glibc's
source reads glibc's parts; nothing reads these but a maintainer, so a
part that is new to the programs stops the release until a line says
how it was read, and so does a line that no part needs."""

import dataclasses
import fnmatch
import os
import re

from licensing import Failure
from licensing.files import read
from licensing.glibc_search import CARRIED_SOURCE
from licensing.record import carried_parts, carriers
from licensing.table import balanced, covers


@dataclasses.dataclass(frozen=True)
class Reading:
    """A line of the list: its number, the pattern of its package, the
    part, as the licence table's Takes names one, and what was read."""
    line: int
    package: str
    part: str
    reading: str


def load(path):
    """The readings at path, each line checked."""
    readings = []
    for number, line in enumerate(read(path).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split(None, 2)
        if len(words) < 3 or line[:1].isspace():
            raise Failure(f"{path}:{number}: no PACKAGE PART READING: "
                          f"{line}")
        package, part, reading = words
        _, bracket, inner = part.partition("(")
        if bracket and not (inner.endswith(")") and (
                inner.startswith("re:") or balanced(inner[:-1]))):
            raise Failure(f"{path}:{number}: {part} is no part, an input "
                          "or archive(member)")
        if inner.startswith("re:"):
            try:
                re.compile(inner[3:-1])
            except re.error as error:
                raise Failure(f"{path}:{number}: {part}'s expression "
                              f"fails: {error}") from None
        readings.append(Reading(number, package, part, reading))
    if not readings:
        raise Failure(f"{path} has no line")
    return readings


def unread(path, readings, record_rows):
    """A line for each part taken that no reading names and for each
    reading that names no part taken, and the count of the parts."""
    # Each part that the programs carry of a package whose source the
    # release does not carry.
    parts = carried_parts(row for row in record_rows
                          if row.source != CARRIED_SOURCE)
    used, lines = set(), []
    for (package, architecture, input_, member), programs in sorted(
            parts.items(), key=lambda item: tuple(map(str, item[0]))):
        name = os.path.basename(input_)
        named = [r for r in readings if fnmatch.fnmatchcase(package, r.package)
                 and covers(r.part, name, member)]
        used.update(named)
        if not named:
            lines.append(
                f"{package}:{architecture} "
                f"{f'{name}({member})' if member else name}, which "
                f"{carriers(programs)}, is read in no "
                f"line of {path}: read its source, as the file's header "
                "says, and write its line")
    lines += [f"{path}:{r.line}: {r.package} {r.part} names no part that "
              "the programs take" for r in readings if r not in used]
    return lines, len(parts)
