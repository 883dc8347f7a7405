"""How the account reads a linker's map, licensing/links.py: every input
of the link, with how the linker used it, or an error that names what it
cannot read; and the paths that a linker script names."""

import os
import shutil
import unittest

from fixtures import make, objects_of_a_name
from licensing import Failure, links

# The first bytes of each kind of input, as the linker meets them.
HEADS = {
    "archive": b"!<arch>\n",
    "object": b"\x7fELF\x02\x01\x01" + bytes(9) + b"\x01\x00\x3e\x00",
    "shared": b"\x7fELF\x02\x01\x01" + bytes(9) + b"\x03\x00\x3e\x00",
    "script": b"/* GNU ld script */\nGROUP ( libc.so.6 )\n",
}


def link_map(loaded, members=()):
    """A map as GNU ld writes one: the members it took, then the inputs.
    A member is archive(member) and its referrer on the next line, or one
    line of both, whose referrer is None."""
    text = ""
    if members:
        text += f"{links.MEMBERS}\n\n"
        for member, referrer in members:
            text += f"{member}\n" + (f"{' ' * 30}{referrer}\n"
                                     if referrer else "")
        text += "\nDiscarded input sections\n\n"
    text += "Linker script and memory map\n\n"
    return text + "".join(f"LOAD {name}\n" for name in loaded)


def inputs(case, files):
    """A folder of the case's own, with files {name: kind} in it."""
    folder = os.path.join(os.getcwd(),
                          case.replace(" ", "-").replace(",", ""))
    shutil.rmtree(folder, ignore_errors=True)
    for name, kind in files.items():
        make(os.path.join(folder, name), HEADS[kind])
    os.makedirs(folder, exist_ok=True)
    return folder


def at(folder, names):
    return [name and name.replace("@", folder) for name in names]


# Each case: the files made (name: kind), where the linker ran, the map's
# inputs and members, and what the account reads of them: each input, how
# the linker used it, and the members it took of an archive.
CASES = [
    ("an object loaded whole", {"crt1.o": "object"}, ".",
     ["@/crt1.o"], [], [("crt1.o", "object")]),
    ("an archive a member was taken from", {"libc.a": "archive",
                                            "main.o": "object"}, ".",
     ["@/main.o", "@/libc.a"], [("@/libc.a(printf.o)", "@/main.o (printf)")],
     [("main.o", "object"), ("libc.a", "member", "printf.o")]),
    ("an archive only searched", {"libm.a": "archive"}, ".",
     ["@/libm.a"], [], [("libm.a", "searched")]),
    ("a blank in a path", {"with blank/libx.a": "archive"}, ".",
     ["@/with blank/libx.a"], [("@/with blank/libx.a(x.o)", "main.o (x)")],
     [("with blank/libx.a", "member", "x.o")]),
    ("parentheses in a path", {"odd (1)/liby.a": "archive",
                               "odd (1)/libyy.a": "archive"}, ".",
     ["@/odd (1)/liby.a", "@/odd (1)/libyy.a"],
     [("@/odd (1)/libyy.a(y.o)", "main.o (y)"),
      ("@/odd (1)/libyy.a(a (2).o)", "main.o (a)")],
     [("odd (1)/liby.a", "searched"),
      ("odd (1)/libyy.a", "member", "a (2).o", "y.o")]),
    ("a member and its referrer on one line", {"libc.a": "archive"}, ".",
     ["@/libc.a"], [("@/libc.a(printf.o)    @/main.o (printf)", None)],
     [("libc.a", "member", "printf.o")]),
    ("an archive whose name begins another's", {
        "libw.a": "archive", "libw.a(2).a": "archive"}, ".",
     ["@/libw.a", "@/libw.a(2).a"], [("@/libw.a(2).a(w.o)", "main.o (w)")],
     [("libw.a", "searched"), ("libw.a(2).a", "member", "w.o")]),
    ("a relative path, the linker's own", {"lib/libz.a": "archive",
                                           "build/.keep": "object"}, "build",
     ["../lib/libz.a"], [("../lib/libz.a(z.o)", "main.o (z)")],
     [("lib/libz.a", "member", "z.o")]),
    ("the first input, met once", {"first.o": "object",
                                   "libc.a": "archive"}, ".",
     ["@/first.o", "@/libc.a", "@/libc.a"], [],
     [("first.o", "object"), ("libc.a", "searched")]),
    ("the linker's own inputs, which are no files", {"crti.o": "object"}, ".",
     ["@/crti.o", "linker stubs", "dll stuff"], [], [("crti.o", "object")]),
    ("a shared library and a linker script", {"libc.so.6": "shared",
                                              "libc.so": "script"}, ".",
     ["@/libc.so", "@/libc.so.6"], [],
     [("libc.so", "script"), ("libc.so.6", "shared")]),
]

# Each case: a map that the account must refuse, and what it says, where
# @ stands for the case's folder.
FAULTS = [
    ("an input that is no file", {}, ["@/gone.o"], [],
     "@/gone.o, an input of the link, is no file"),
    ("a member of no loaded archive", {"libc.a": "archive"}, ["@/libc.a"],
     [("@/other.a(x.o)", "main.o (x)")],
     "a member of no loaded archive: @/other.a(x.o)"),
    ("no input at all", {}, [], [], "the map names no input"),
]


class LinkMap(unittest.TestCase):
    def test_reads_every_input_with_its_use(self):
        for case, files, ran, loaded, members, expected in CASES:
            with self.subTest(case):
                folder = inputs(case, files)
                text = link_map(at(folder, loaded), [
                    tuple(at(folder, pair)) for pair in members])
                self.assertEqual(
                    links.parse_map(text, os.path.join(folder, ran)),
                    [(os.path.join(folder, name), use, tuple(members))
                     for name, use, *members in expected])

    def test_names_what_it_cannot_read(self):
        for case, files, loaded, members, message in FAULTS:
            with self.subTest(case):
                folder = inputs(case, files)
                text = link_map(at(folder, loaded), [
                    tuple(at(folder, pair)) for pair in members])
                with self.assertRaises(Failure) as raised:
                    links.parse_map(text, folder)
                self.assertEqual(str(raised.exception),
                                 message.replace("@", folder))

    def test_tells_members_of_a_name_apart_by_the_symbol_wanted(self):
        # The symbol in the parentheses that end the referrer, itself a
        # member in parentheses.
        folder = inputs("members that share a name", {})
        archive, _ = objects_of_a_name(folder)
        text = link_map([archive], [
            (f"{archive}(x.o)", f"{archive}(y.o) ({symbol})")
            for symbol in ("two", "one")])
        self.assertEqual(links.parse_map(text, folder),
                         [(archive, "member", ("x.o#1", "x.o#2"))])


class Script(unittest.TestCase):
    def test_names_the_paths_that_it_names(self):
        script = make(os.path.join(inputs("script", {}), "libc.so"),
                      "/* GNU ld script */\nGROUP ( /lib/x86_64-linux-gnu/"
                      "libc.so.6 /usr/lib/x86_64-linux-gnu/libc_nonshared.a "
                      ")\n")
        self.assertEqual(links.named_by_script(script), [
            "/lib/x86_64-linux-gnu/libc.so.6",
            "/usr/lib/x86_64-linux-gnu/libc_nonshared.a"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
