"""How release/account.py reads a linker's map: every input of the link,
with how the linker used it, or an error that names what it cannot read.

usage: link_map_test.py ACCOUNT FOLDER

ACCOUNT is release/account.py; FOLDER, one of the build's own, where the
fixtures' input files are made.
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

account_path, FOLDER = sys.argv[1:3]
# The source folder is no place for the module's compiled form.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(account_path)))
import account  # noqa: E402, the release's tool, from its own folder

MEMBERS = "Archive member included to satisfy reference by file (symbol)"
# The first bytes of each kind of input, as the linker meets them.
HEADS = {
    "archive": b"!<arch>\n",
    "object": b"\x7fELF\x02\x01\x01" + bytes(9) + b"\x01\x00\x3e\x00",
    "shared": b"\x7fELF\x02\x01\x01" + bytes(9) + b"\x03\x00\x3e\x00",
    "script": b"/* GNU ld script */\nGROUP ( libc.so.6 )\n",
}


def link_map(loaded, members=()):
    """A map as GNU ld writes one: the members it took, then the inputs."""
    text = ""
    if members:
        text += f"{MEMBERS}\n\n"
        for member, referrer in members:
            text += f"{member}\n                              {referrer}\n"
        text += "\nDiscarded input sections\n\n"
    text += "Linker script and memory map\n\n"
    return text + "".join(f"LOAD {name}\n" for name in loaded)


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

# Each case: a map that the account must refuse, and what it says.
FAULTS = [
    ("an input that is no file", {}, ["@/gone.o"], [], "is no file"),
    ("a member of no loaded archive", {"libc.a": "archive"}, ["@/libc.a"],
     [("@/other.a(x.o)", "main.o (x)")], "a member of no loaded archive"),
    ("no input at all", {}, [], [], "names no input"),
]


def make(case, files):
    folder = os.path.join(FOLDER, case.replace(" ", "-").replace(",", ""))
    shutil.rmtree(folder, ignore_errors=True)
    for name, kind in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(HEADS[kind])
    os.makedirs(folder, exist_ok=True)
    return folder


def at(folder, names):
    return [name.replace("@", folder) for name in names]


class LinkMap(unittest.TestCase):
    def test_reads_every_input_with_its_use(self):
        for case, files, ran, loaded, members, expected in CASES:
            with self.subTest(case):
                folder = make(case, files)
                text = link_map(at(folder, loaded), [
                    tuple(at(folder, pair)) for pair in members])
                self.assertEqual(
                    account.parse_map(text, os.path.join(folder, ran)),
                    [(os.path.join(folder, name), use, tuple(members))
                     for name, use, *members in expected])

    def test_names_what_it_cannot_read(self):
        for case, files, loaded, members, message in FAULTS:
            with self.subTest(case):
                folder = make(case, files)
                text = link_map(at(folder, loaded), [
                    tuple(at(folder, pair)) for pair in members])
                with self.assertRaisesRegex(account.Failure, message):
                    account.parse_map(text, folder)

    def test_tells_apart_members_that_share_a_name_by_their_place(self):
        folder = make("members that share a name", {})
        objects = []
        for place, source in (("1", "int one(void) { return 1; }\n"
                                    "int both = 1;\n"),
                              ("2", "int two(void) { return 2; }\n"
                                    "int both = 2;\n"),
                              ("y", "int y(void) { return 3; }\n")):
            os.makedirs(os.path.join(folder, place))
            objects.append(os.path.join(folder, place, "y.o" if place == "y"
                                        else "x.o"))
            subprocess.run(["gcc", "-x", "c", "-c", "-o", objects[-1], "-"],
                           input=source, text=True, check=True)
        archive = os.path.join(folder, "libx.a")
        # q appends, where r would put the second x.o in the first's place.
        subprocess.run(["ar", "qcs", archive, *objects], check=True)
        # Each case: the members that the map names, each with the symbol
        # that the link took it for, and how the account names them.
        for case, members, named in [
                ("the second", [("x.o", "two")], ("x.o#2",)),
                ("the first, and a member of a name of its own",
                 [("x.o", "one"), ("y.o", "y")], ("x.o#1", "y.o")),
                ("both", [("x.o", "two"), ("x.o", "one")], ("x.o#1", "x.o#2")),
                ("a symbol in a referrer's parentheses",
                 [("x.o", "two"), ("x.o", "one")], ("x.o#1", "x.o#2"))]:
            with self.subTest(case):
                referrer = (f"{archive}(y.o)" if "parentheses" in case
                            else "main.o")
                text = link_map([archive], [
                    (f"{archive}({member})", f"{referrer} ({symbol})")
                    for member, symbol in members])
                self.assertEqual(account.parse_map(text, folder),
                                 [(archive, "member", named)])
        # A thin archive, whose members' data lie in their own files: one
        # that names a file twice has two members of its name. A member of
        # an odd size first, whose data, had the archive held it, would
        # have been padded.
        odd = os.path.join(folder, "odd.txt")
        with open(odd, "w") as f:
            f.write("odd\n\n")
        thin = os.path.join(folder, "libthin.a")
        subprocess.run(["ar", "qcT", thin, odd, *objects, objects[0]],
                       check=True)
        # ar names a thin archive's members by the paths that it was given.
        for member, symbol, named in ((objects[2], "y", (objects[2],)),
                                      (objects[0], "one", None)):
            with self.subTest(f"thin, {os.path.basename(member)}"):
                text = link_map([thin], [(f"{thin}({member})",
                                          f"main.o ({symbol})")])
                if named:
                    self.assertEqual(account.parse_map(text, folder),
                                     [(thin, "member", named)])
                    continue
                with self.assertRaises(account.Failure) as refused:
                    account.parse_map(text, folder)
                self.assertEqual(str(refused.exception), f"{thin} has 2 "
                                 f"members named {member}, and its index "
                                 "tells not which of them defines one, which "
                                 "the link took it for")
        # A symbol that neither defines, or both.
        for symbol in ("three", "both"):
            with self.subTest(symbol):
                text = link_map([archive], [(f"{archive}(x.o)",
                                             f"main.o ({symbol})")])
                with self.assertRaises(account.Failure) as refused:
                    account.parse_map(text, folder)
                self.assertEqual(str(refused.exception), f"{archive} has 2 "
                                 "members named x.o, and its index tells not "
                                 f"which of them defines {symbol}, which the "
                                 "link took it for")

    def test_refuses_an_archive_cut_short(self):
        folder = make("archive cut short", {})
        objects = []
        for name in ("x", "y"):
            objects.append(os.path.join(folder, name, "x.o"))
            os.makedirs(os.path.dirname(objects[-1]))
            subprocess.run(["gcc", "-x", "c", "-c", "-o", objects[-1], "-"],
                           input=f"int {name}(void) {{ return 1; }}\n",
                           text=True, check=True)
        archive = os.path.join(folder, "libx.a")
        subprocess.run(["ar", "qcs", archive, *objects], check=True)
        with open(archive, "rb") as f:
            whole = f.read()
        # Cut into the second x.o's header, where the first's data end.
        second = whole.rindex(b"x.o/")
        with open(archive, "wb") as f:
            f.write(whole[:second + 30])
        text = link_map([archive], [(f"{archive}(x.o)", "main.o (y)")])
        with self.assertRaises(account.Failure) as refused:
            account.parse_map(text, folder)
        self.assertEqual(str(refused.exception), f"{archive} has no member's "
                         f"header at byte {second}, where one must be")

    def test_tells_apart_mingw_w64s_two_strtof_o(self):
        # gdtoa's strtof.o, under Lucent's terms, and stdio's, in the public
        # domain, as the Windows programs' link names them.
        path = "/usr/i686-w64-mingw32/lib/libmingwex.a"
        if not os.path.isfile(path):
            self.skipTest(f"no {path}: apt-get install mingw-w64-i686-dev")
        member = "lib32_libmingwex_a-strtof.o"
        text = link_map([path], [
            (f"{path}({member})", f"{path}(lib32_libmingwex_a-mingw_vfscanf.o)"
             " (__mingw_strtof)"), (f"{path}({member})", "main.o (strtof)")])
        self.assertEqual(account.parse_map(text, "/"), [
            (path, "member", (member + "#1", member + "#2"))])

    def test_names_an_input_that_no_package_holds(self):
        folder = make("no package", {"libfoo.a": "archive"})
        path = os.path.join(folder, "libfoo.a")
        with self.assertRaisesRegex(
                account.Failure,
                "no one Debian package holds " + re.escape(path)):
            account.packages_of({path})

    def test_finds_the_package_of_a_file(self):
        dpkg = os.path.realpath(shutil.which("dpkg"))
        self.assertEqual(account.packages_of({dpkg}), {dpkg: "dpkg"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
