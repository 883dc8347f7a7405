"""The account's command line.

  python3 -m licensing record LINK
  python3 -m licensing notices LINK --kind linux|windows --template FILE
      --top FOLDER --docdir DIR --source-tarball NAME --source-folder NAME
      --relink-preset PRESET --relink-folder FOLDER --relink-packages LIST
      [--relink-architecture ARCH]... (linux) | --license FILE
      [--publisher NAME]
      [--translation TEMPLATE=NAME]... (windows)
  python3 -m licensing sbom --output FILE --dist FOLDER --licences TABLE
      --name NAME --version VERSION --date SECONDS
      --maintainer "NAME <EMAIL>" --copyright debian/copyright
      --c-library VERSION FILE... [--record FILE=RECORD]...
  python3 -m licensing glibc-search --licences TABLE --readings FILE
      --tree FOLDER RECORD...
  python3 -m licensing read-by-hand --list FILE RECORD...

where LINK is --output PATH --build FOLDER --compiler PATH --licences
TABLE PROGRAM=MAP...: the record, or the folder of the notices, whose
link record is written last. Beside a windows --template lie the parts
of its README on signatures: signed.txt, unsigned.txt and
download-mark.txt; so they do beside each --translation of it, a README
written as NAME, which names each @NAME@ that the English names.

glibc-search reads glibc's tree in FOLDER, Debian's patches applied and
its debian/ inside, for each notice that a part of glibc that a link
RECORD names owes and TABLE does not give, unless a reading of FILE owes
it nothing, for each such part made from a grammar of the tree that no
row of TABLE names, and for each statement that a file is in the public
domain that no text of TABLE quotes; glibc_search.py says how.
read-by-hand holds each part that a RECORD names of the packages whose
source the release does not carry, GCC's and mingw-w64's, to the lines
of FILE that say how each was read by hand; read_by_hand.py says how.
Each prints what it read, or a line on standard error for each finding,
and status 1.

Its callers run it with Debian's own Python, whose python3-* modules it
takes, and the source folder on PYTHONPATH: /usr/bin/python3 -B -m
licensing, -B so that no compiled module is written into the source. A
failure is one line on standard error, and status 1.
"""

import argparse
import importlib
import os
import re
import shutil
import sys

# Debian's modules that the account reads with, each asked for before
# the account's own, which import them.
NEEDED = (("debian", "reads the licence table", "python3-debian"),
          ("license_expression", "reads the licence table's expressions",
           "python3-license-expression"))
for module, use, package in NEEDED:
    try:
        importlib.import_module(module)
    except ImportError:
        sys.exit(f"licensing: Python's module {module}, which {use}, is "
                 f"missing: apt-get install {package}")

from licensing import Failure, glibc_search, links, notices  # noqa: E402
from licensing import os_release, read_by_hand, record, sbom  # noqa: E402
from licensing import table  # noqa: E402

KINDS = ("linux", "windows")


class Parser(argparse.ArgumentParser):
    """Its mistakes are the account's failures: one line, status 1."""

    def error(self, message):
        command = self.prog.removeprefix("licensing").strip()
        raise Failure(f"{command}: {message}" if command else message)


def pair(left, right, word):
    """LEFT=RIGHT, as (LEFT, RIGHT), each of them some text."""
    first, _, second = word.partition("=")
    if not first or not second:
        raise argparse.ArgumentTypeError(f"{word} is no {left}={right}")
    return first, second


def link(word):
    """PROGRAM=MAP: a program and the map of its link."""
    return pair("PROGRAM", "MAP", word)


def record_of_file(word):
    """FILE=RECORD: a file of the release and its link record."""
    return pair("FILE", "RECORD", word)


def translation(word):
    """TEMPLATE=NAME, as (TEMPLATE, NAME): a README and its name."""
    template, _, name = word.rpartition("=")
    if not template or not name or "/" in name:
        raise argparse.ArgumentTypeError(f"not TEMPLATE=NAME: {word}")
    return template, name


def maintainer(word):
    """"NAME <EMAIL>", as (NAME, EMAIL)."""
    found = re.fullmatch(r"(.+?) <(.+)>", word)
    if not found:
        raise argparse.ArgumentTypeError(f"{word!r} is no \"NAME <EMAIL>\"")
    return found[1], found[2]


def arguments(argv):
    parser = Parser(prog="licensing")
    commands = parser.add_subparsers(dest="command", required=True)
    record_command = commands.add_parser("record")
    notices_command = commands.add_parser("notices")
    for command in (record_command, notices_command):
        for name in ("--output", "--build", "--compiler", "--licences"):
            command.add_argument(name, required=True)
        command.add_argument("links", nargs="+", type=link,
                             metavar="PROGRAM=MAP")
    notices_command.add_argument("--kind", choices=KINDS, required=True)
    for name in ("--template", "--top", "--docdir", "--source-tarball",
                 "--source-folder"):
        notices_command.add_argument(name, required=True)
    for name in ("--relink-preset", "--relink-folder", "--relink-packages",
                 "--license", "--publisher"):
        notices_command.add_argument(name, default="")
    notices_command.add_argument("--relink-architecture", action="append",
                                 default=[], dest="relink_architectures",
                                 metavar="ARCH")
    notices_command.add_argument("--translation", action="append",
                                 default=[], type=translation,
                                 metavar="TEMPLATE=NAME")
    sbom_command = commands.add_parser("sbom")
    for name in ("--output", "--dist", "--name", "--version", "--copyright",
                 "--licences"):
        sbom_command.add_argument(name, required=True)
    sbom_command.add_argument("--maintainer", required=True, type=maintainer)
    sbom_command.add_argument("--date", required=True, type=int)
    sbom_command.add_argument("--record", action="append", default=[],
                              type=record_of_file, metavar="FILE=RECORD")
    sbom_command.add_argument("--c-library", nargs="+", required=True,
                              metavar="VERSION FILE")
    search_command = commands.add_parser("glibc-search")
    for name in ("--licences", "--readings", "--tree"):
        search_command.add_argument(name, required=True)
    search_command.add_argument("records", nargs="+", metavar="RECORD")
    by_hand_command = commands.add_parser("read-by-hand")
    by_hand_command.add_argument("--list", required=True)
    by_hand_command.add_argument("records", nargs="+", metavar="RECORD")
    # argparse words an unknown command otherwise from one Python to the
    # next: Debian 12's quotes the commands it lists, Debian 13's does not.
    if argv and argv[0][:1] != "-" and argv[0] not in commands.choices:
        raise Failure(f"no command {argv[0]}: the commands are "
                      f"{', '.join(commands.choices)}")
    a = parser.parse_args(argv)
    needs = {"linux": ("relink_preset", "relink_folder", "relink_packages"),
             "windows": ("license",)}
    if a.command == "notices":
        missing = [n for n in needs[a.kind] if not getattr(a, n)]
        if missing:
            raise Failure(f"notices --kind {a.kind} needs " + ", ".join(
                "--" + n.replace("_", "-") for n in missing))
    if a.command == "sbom" and len(a.c_library) < 2:
        raise Failure("--c-library names no file of the C library's source")
    return a


def records(paths):
    """The rows of the link records at paths, one after the other."""
    return [row for path in paths for row in record.read_record(path)]


def report(findings, read):
    """A search's status: 1 after a line on standard error for each
    finding, else 0 after the line that says what it read."""
    for line in findings:
        print(f"licensing: {line}", file=sys.stderr)
    if findings:
        return 1
    print(f"licensing: {read}")
    return 0


def main(argv):
    """The command's status: 0, or 1 where a search finds what is owed."""
    a = arguments(argv)
    if a.command == "read-by-hand":
        findings, count = read_by_hand.unread(
            a.list, read_by_hand.load(a.list), records(a.records))
        return report(findings, f"the {count} parts of packages whose "
                      "source the release does not carry that the programs "
                      f"take are each read by hand in {a.list}")
    licences = table.load(a.licences)
    if a.command == "glibc-search":
        return report(*glibc_search.search(
            licences, glibc_search.Readings(a.readings),
            glibc_search.Tree(a.tree), records(a.records)))
    if a.command == "sbom":
        sbom.write_sbom(a.output, a.dist, licences, a.copyright,
                        a.maintainer, a.name, a.version, a.date,
                        dict(a.record), a.c_library[0], a.c_library[1:])
        return 0
    rows = record.record_of(a.links, a.build, a.compiler, licences)
    if a.command == "record":
        record.write_record(a.output, rows)
        return 0
    # Written whole each time, so that nothing of an earlier link stays.
    if os.path.isdir(a.output):
        shutil.rmtree(a.output)
    package = notices.Package(a.top, a.docdir, a.source_tarball,
                              a.source_folder)
    if a.kind == "linux":
        notices.write_linux_notices(
            a.output, rows, licences, a.template, package, notices.Relinking(
                a.relink_preset, a.relink_folder, a.relink_packages,
                tuple(a.relink_architectures), os_release.debian_release(),
                {row.input: links.named_by_script(row.input)
                 for row in rows if row.use == "script"}))
    else:
        notices.write_windows_notices(
            a.output, rows, licences, a.template, package, a.license,
            a.publisher, a.translation)
    # Last: the build takes it for the mark that the rest is written.
    record.write_record(os.path.join(a.output, "link-record"), rows)
    return 0


def run(argv):
    """main(argv), a failure made its line and the status 1: apart from
    the exit, so that the tests can run the command in their own
    process."""
    try:
        return main(argv)
    except Failure as failure:
        print(f"licensing: {failure}", file=sys.stderr)
    except OSError as error:
        print(f"licensing: {error.filename}: {error.strerror}",
              file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
