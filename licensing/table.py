"""The licence table, packaging/licenses, whose header says how it is
written: a row names Debian binary packages, the parts of them that it
covers, their licence, and the notice that they add to the package's
own; beside it, in licence-texts/, the text of each LicenseRef- that
rows name, and the notices. Each row is checked as it is loaded."""

import dataclasses
import fnmatch
import os
import re
import typing

import license_expression
from debian import deb822

from licensing import Failure
from licensing.expressions import LICENCE_REF, conjunction, spdx_licensing
from licensing.files import read
from licensing.links import CARRIED

FIELDS = ("Package", "Takes", "License", "Notice")


@dataclasses.dataclass(frozen=True)
class Row:
    """A row as the account reads it: the line that it begins at, the
    patterns of its packages and of the parts of them that it covers,
    their licence, and the path of its notice, where it gives one. Two
    rows of the same fields are two rows, at two lines."""
    line: int
    packages: typing.Tuple[str, ...]
    takes: typing.Tuple[str, ...]
    licence: str
    notice: typing.Optional[str]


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
        elif not fields[-1] and re.match(r"\s", line):
            # deb822 drops a continuation that follows a blank line or
            # begins the file, and a part that it names with it.
            raise Failure(f"{path}:{number}: a continuation of no field: "
                          f"{line}")
        elif field and field[1].lower() in map(str.lower, fields[-1]):
            raise Failure(f"{path}:{number}: {field[1]} twice in a row")
        elif field:
            fields[-1][field[1]] = number
    rows = deb822.Deb822.iter_paragraphs(text.splitlines(), use_apt_pkg=False)
    return list(zip(rows, [found for found in fields if found], strict=True))


def balanced(text):
    """Whether each parenthesis in text closes one opened before it, and
    each one opened is closed."""
    depth = 0
    for character in text:
        depth += {"(": 1, ")": -1}.get(character, 0)
        if depth < 0:
            return False
    return depth == 0


def check(path, licensing, row, lines):
    """Refuses a row of the table at path that the account would read
    otherwise than its writer meant, at the line of the field at fault."""
    folder = os.path.join(os.path.dirname(path), "licence-texts")
    first = min(lines.values())
    if "Package" not in row:
        raise Failure(f"{path}:{first}: the row names no Package")
    if not row["Package"].split():
        raise Failure(f"{path}:{lines['Package']}: the row's Package names "
                      "no package")

    def fault(field, cause):
        return Failure(f"{path}:{lines.get(field, first)}: "
                       f"{' '.join(row['Package'].split())}: {cause}")

    for field in row:
        if field not in FIELDS:
            raise fault(field, f"{field} is no field of the table: "
                        f"{', '.join(FIELDS)}")
    if "License" not in row:
        raise fault("Package", "the row has no License")
    if "Takes" in row and not row["Takes"].split():
        raise fault("Takes", "its Takes names no part; \"*\" is all of the "
                    "package")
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
        # A parenthesis that a member's pattern leaves open or closes
        # unopened is a slip, libc.a(x.o)), which would cover no member.
        elif bracket and not balanced(inner[:-1]):
            raise fault("Takes", f"{takes}'s member does not balance its "
                        "parentheses")
    licence = " ".join(row["License"].split())
    try:
        parsed = licensing.parse(licence, strict=True)
    except license_expression.ExpressionError as error:
        raise fault("License", f"{licence} is no SPDX expression: "
                    f"{error}") from None
    for key in licensing.unknown_license_keys(parsed):
        if not re.fullmatch(LICENCE_REF, key):
            raise fault("License", f"{key} is no SPDX licence")
        if not os.path.isfile(os.path.join(folder, key + ".txt")):
            raise fault("License", f"{key} has no text, "
                        f"licence-texts/{key}.txt")
    if str(parsed) != licence:
        raise fault("License", f"{licence} is {parsed} in SPDX's form")
    notice = row.get("Notice")
    if notice is not None and not os.path.isfile(
            os.path.join(folder, notice)):
        raise fault("Notice", f"its notice, licence-texts/{notice}, "
                    "is missing")


def covers(takes, name, member):
    """Whether a word of a row's Takes covers a part of its package: "*"
    the whole package, a pattern an input by its file name, or
    archive(pattern) a member of an archive; where the pattern begins
    with "re:", the rest is a regular expression."""
    archive, _, inner = takes.partition("(")
    pattern = inner[:-1]
    # A member whose name others share, name#2, is under its name too.
    members = {member, re.sub(r"#[0-9]+$", "", member or "")}
    return takes == "*" or (member is None and not inner and
                            fnmatch.fnmatchcase(name, takes)) or (
        member is not None and bool(inner) and
        fnmatch.fnmatchcase(name, archive) and any(
            re.fullmatch(pattern[3:], m) if pattern.startswith("re:") else
            fnmatch.fnmatchcase(m, pattern) for m in members if m))


class Table:
    """The rows of the table at path, and the text of each LicenseRef-
    that they name: {LicenseRef-name: text}."""

    def __init__(self, path, rows, texts):
        self.path, self.rows, self.texts = path, rows, texts

    def of(self, package):
        return [row for row in self.rows if any(
            fnmatch.fnmatchcase(package, p) for p in row.packages)]

    def rows_for(self, package, name="*", member=None):
        """The rows that cover a part of a package: the whole package, an
        input by its file name, or a member of an archive."""
        return [row for row in self.of(package)
                if any(covers(takes, name, member) for takes in row.takes)]

    def covering(self, record_row):
        """The rows that cover what a row of a link record says that a
        program carries: an object, or members of an archive, which the
        record gives a row of their own for each set of rows that covers
        them. An input that puts no code in the program has none."""
        if record_row.use not in CARRIED:
            return []
        name = os.path.basename(record_row.input)
        if record_row.use == "member":
            return self.rows_for(record_row.package, name,
                                 record_row.members[0])
        return self.rows_for(record_row.package, name)

    def names(self, package, name, member):
        """Whether a row names this member of an archive as it is."""
        return any(takes == f"{name}({member})" for row in self.of(package)
                   for takes in row.takes)

    def licence(self, package):
        """The licence of the whole of a package: its source, a compiler."""
        rows = self.rows_for(package)
        if not rows:
            raise Failure(f"{self.path} names no licence for {package}")
        return conjunction(row.licence for row in rows)


def load(path):
    """The table at path, each row checked, with the texts that it names."""
    folder = os.path.join(os.path.dirname(path), "licence-texts")
    licensing = spdx_licensing()
    rows, texts = [], {}
    for row, lines in paragraphs(path):
        check(path, licensing, row, lines)
        notice = row.get("Notice")
        licence = " ".join(row["License"].split())
        for ref in re.findall(LICENCE_REF, licence):
            if ref not in texts:
                texts[ref] = read(os.path.join(folder, ref + ".txt"))
        rows.append(Row(
            line=min(lines.values()), packages=tuple(row["Package"].split()),
            takes=tuple(row.get("Takes", "*").split()), licence=licence,
            notice=os.path.join(folder, notice) if notice else None))
    if not rows:
        raise Failure(f"{path} has no row")
    return Table(path, tuple(rows), texts)
