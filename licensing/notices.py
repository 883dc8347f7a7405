"""What a package owes the code of others that its programs carry, from
their link record: the notices of each package, and the README that
names each package, its licences and the parts under licences of their
own. An archive for any Linux carries the notices as a folder of files
for each package, and its README says how to link its programs again
with a changed C library; the Windows zip carries them as one text, and
its README and their translations, as Notepad reads them."""

import dataclasses
import os
import re
import textwrap
import typing

from licensing import Failure
from licensing.files import read, write
from licensing.links import CARRIED
from licensing.record import carried

# A value of a template, @NAME@.
PLACEHOLDER = re.compile(r"@([A-Z_]+)@")
# The parts of the zip's README, each of them a template, beside it and
# beside each translation of it.
WINDOWS_PARTS = ("README.txt", "download-mark.txt", "signed.txt",
                 "unsigned.txt")


@dataclasses.dataclass(frozen=True)
class Package:
    """What a README says of the package that holds it: its top folder,
    the folder of its documents, and the release's source, its tarball
    and the folder that it unpacks into."""
    top: str
    docdir: str
    source_tarball: str
    source_folder: str


@dataclasses.dataclass(frozen=True)
class Relinking:
    """What an archive's README says of linking its programs again: the
    preset that builds them, the folder that they land in, the Debian
    packages that it takes and the architectures that dpkg must add for
    them (runs/foreign-architectures), the Debian to do it on, and the
    paths that each linker script that the links read names, {script:
    [paths]}."""
    preset: str
    folder: str
    packages: str
    architectures: typing.Tuple[str, ...]
    debian_release: str
    scripts: typing.Mapping[str, typing.List[str]]


def notices_folder(docdir, package):
    """Where an archive holds the notices of a package, from its top, as
    its README names it."""
    return f"{docdir}/third-party/{package}"


def notice_files(package, rows, table):
    """What must go with the code of a package that rows carry: its
    copyright file, the full text of each GNU licence that their licences
    name, which Debian's copyright files only point to (GPL-3.0-or-later
    is GPL-3), and the notice of each part that the table gives one."""
    taken = [row for row in rows if row.package == package]
    files = [f"/usr/share/doc/{package}/copyright"]
    for row in taken:
        files += [f"/usr/share/common-licenses/{name}" for name in re.findall(
            r"(?<![\w-])(L?GPL-[0-9.]+?)(?:\.0)?(?:-only|-or-later)?(?![\w.])",
            row.licence)]
    files += [r.notice for row in taken for r in table.covering(row)
              if r.notice]
    for path in files:
        if not os.path.isfile(path):
            raise Failure(f"{path}, a notice of {package}, is missing")
    return list(dict.fromkeys(files))


def listed(words):
    """"a", "a and b", "a, b and c"."""
    words = list(words)
    return ", ".join(words[:-1]) + " and " * (len(words) > 1) + words[-1]


def third_party(rows, table, suffix):
    """The README's lines on the packages that the programs carry: each
    one's licence, and the parts of it under a licence of their own, with
    the programs that carry them where not all do."""
    programs = sorted({row.program for row in rows if row.use in CARRIED})
    text = ""
    for library in carried(rows):
        taken = [row for row in rows if row.use in CARRIED
                 and row.package == library.package]
        # {row of the table: ({file: members}, programs)}
        parts = {}
        for row in taken:
            name = os.path.basename(row.input)
            for covering in table.covering(row):
                part = parts.setdefault(covering, ({}, set()))
                part[0].setdefault(name, set()).update(row.members)
                part[1].add(row.program)
        # On two lines where a long version would make one wider than
        # the lines below it.
        named = f"{library.package} {library.version},"
        source = f"from Debian's {library.source}:"
        text += (f"  {named} {source}\n" if len(f"  {named} {source}") <= 72
                 else f"  {named}\n  {source}\n")
        whole = any(c.takes == ("*",) for c in parts)
        lines = []
        for covering, (names, having) in parts.items():
            if covering.takes == ("*",):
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
                f"{line} {covering.licence}", 72, initial_indent="    ",
                subsequent_indent="      ", break_on_hyphens=False))
        text += ";\n".join(lines) + "\n"
    return text


def fill(template, values):
    """The template with each @NAME@ replaced by values[NAME]."""
    text = read(template)
    for name in PLACEHOLDER.findall(text):
        if name not in values:
            raise Failure(f"{template} names @{name}@, which has no value")
    return PLACEHOLDER.sub(lambda match: values[match[1]], text)


def readme_values(package, rows, table, suffix):
    """What the README of either kind says, whose programs end in suffix."""
    return {"PACKAGE_TOP": package.top, "DOCDIR": package.docdir,
            "SOURCE_TARBALL": package.source_tarball,
            "SOURCE_FOLDER": package.source_folder,
            "THIRD_PARTY": third_party(rows, table, suffix)}


def relinking_values(rows, docdir, relinking):
    """What an archive's README says of linking its programs again with a
    changed C library: the files of it that their links read."""
    glibc = [row for row in carried(rows) if row.source == "glibc"]
    if len(glibc) != 1:
        raise Failure("the programs carry no one C library, glibc")
    files, notes = [], ""
    for row in rows:
        name = os.path.basename(row.input)
        if row.package == glibc[0].package and name not in files:
            files.append(name)
            if row.use == "script":
                named = relinking.scripts[row.input]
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
    needs = f"  {relinking.packages}"
    for architecture in relinking.architectures:
        named = [p for p in relinking.packages.split()
                 if p.endswith(":" + architecture)]
        if not named:
            raise Failure(f"no package of {relinking.packages} is of the "
                          f"architecture {architecture}")
        needs += "\n\n" + textwrap.fill(
            f"({' and '.join(named)} once \"dpkg --add-architecture "
            f"{architecture}\" and \"apt-get update\" have run)", 72)
    return {"C_LIBRARY_VERSION": glibc[0].version,
            "C_LIBRARY_NOTICES": notices_folder(docdir, glibc[0].package),
            "C_LIBRARY_FILES": "  " + " ".join(files) + "\n",
            "C_LIBRARY_SCRIPTS": notes,
            "RELINK_PACKAGES": needs, "RELINK_PRESET": relinking.preset,
            "RELINKED": relinking.folder,
            "DEBIAN_RELEASE": relinking.debian_release}


def write_linux_notices(output, rows, table, template, package, relinking):
    """An archive's notices, a folder of each package's files beside its
    copyright file, and its README, into output."""
    values = dict(readme_values(package, rows, table, ""),
                  **relinking_values(rows, package.docdir, relinking))
    for library in carried(rows):
        for path in notice_files(library.package, rows, table):
            with open(path, "rb") as f:
                write(os.path.join(output, notices_folder(
                    package.docdir, library.package), os.path.basename(path)),
                    f.read())
    write(os.path.join(output, "README.txt"), fill(template, values))


def write_windows_notices(output, rows, table, template, package, licence,
                          publisher, translations):
    """A zip's notices, one text of them all, its README, each of its
    translations [(template, name)] and the programs' licence, into
    output; the README names the Authenticode publisher where it is
    signed."""
    values = readme_values(package, rows, table, ".exe")
    rule = "=" * 72
    notices = (f"The code of other projects in the programs of "
               f"{package.top}, and its notices\n\n")
    for library in carried(rows):
        notices += (f"{rule}\n{library.package} {library.version}, from "
                    f"Debian's {library.source}\n{library.licence}\n"
                    f"{rule}\n")
        for path in notice_files(library.package, rows, table):
            notices += f"\n---- {path}\n\n{read(path)}\n"
    # A translation that left out a value would leave out what it says.
    english = {part: os.path.join(os.path.dirname(template), part)
               for part in WINDOWS_PARTS}
    names = {part: set(PLACEHOLDER.findall(read(path)))
             for part, path in english.items()}
    for translated_readme, _ in translations:
        for part, path in english.items():
            translated = os.path.join(os.path.dirname(translated_readme), part)
            lost = names[part] - set(PLACEHOLDER.findall(read(translated)))
            if lost:
                raise Failure(f"{translated} names no @{min(lost)}@, which "
                              f"{path} names")
    texts = {}
    for readme, name in [(template, "README.txt")] + list(translations):
        folder = os.path.dirname(readme)
        # What Windows does with a download, signed or not, said once.
        signature = {"DOWNLOAD_MARK": fill(os.path.join(
            folder, "download-mark.txt"), {}).removesuffix("\n")}
        values["SIGNATURE"] = fill(
            os.path.join(folder, "signed.txt"),
            dict(signature, PUBLISHER=publisher)
        ) if publisher else fill(os.path.join(folder, "unsigned.txt"),
                                 signature)
        texts[name] = fill(readme, values)
    texts.update({"THIRD-PARTY-NOTICES.txt": notices,
                  "LICENSE.txt": read(licence)})
    for name, text in texts.items():
        write(os.path.join(output, "texts", name), text)
        # As Notepad shows it right since Windows 7: UTF-8 with a
        # byte-order mark, and CR LF line ends.
        write(os.path.join(output, name), "\ufeff" + text.replace(
            "\r\n", "\n").replace("\n", "\r\n"))
