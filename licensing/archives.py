"""ar archives, as binutils writes them, regular or thin: their members'
names and offsets, and their symbol index; and the members that a link
took, each by its name, or by its place among the members of its name
where the archive holds more than one."""

import os

from licensing import Failure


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
            if len(header) < 60 or header[58:60] != b"`\n" or \
                    not header[48:58].strip(b" ").isdigit():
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
