"""How the programs were linked, from the map of each link (-Wl,-Map):
every input, in the order that the linker first loaded it, how it used
it, and the members that it took of each archive; and what a linker
script among them names."""

import os
import re

from licensing import Failure
from licensing.archives import told_apart
from licensing.files import read

# How the linker used an input: an object it loaded whole, an archive it
# took members from or only searched, a linker script, a shared library.
# The first two put code in the program.
CARRIED = ("object", "member")
USES = CARRIED + ("searched", "script", "shared")
# Inputs that a map names and that are no files: the linker's own.
PSEUDO_INPUTS = {"linker stubs", "dll stuff"}
MEMBERS = "Archive member included to satisfy reference by file (symbol)"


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


def wanted_symbol(referrer):
    """The symbol in the parentheses that end a map's "file (symbol)"."""
    depth = 0
    for at in range(len(referrer) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(referrer[at], 0)
        if depth == 0:
            return referrer[at + 1:-1] if referrer.endswith(")") else None
    return None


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


def read_links(build, links):
    """{program: [(path, use, members)]}: the inputs of each link, from
    [(program, map)], that are not the program's own objects, which lie
    in the folder build."""
    build = os.path.realpath(build)
    inputs = {}
    for program, map_path in links:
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


def named_by_script(path):
    """The paths that a linker script names, as it names them."""
    return re.findall(r"(?<![\w*])/[\w.+-][^\s()]*", read(path))
