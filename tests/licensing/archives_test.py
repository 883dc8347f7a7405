"""ar archives, licensing/archives.py: the members that a link took,
each by its name, or by its place among those of its name, as the
archive's symbol index tells them apart; and an archive that it cannot
read."""

import os
import subprocess
import unittest

from fixtures import fresh, make, objects_of_a_name
from licensing import Failure, archives


class ToldApart(unittest.TestCase):
    def test_tells_apart_members_that_share_a_name_by_their_place(self):
        folder = fresh("members-that-share-a-name")
        archive, objects = objects_of_a_name(folder)
        # Each case: the members that the link took, each with the symbol
        # that it took it for, and how the account names them.
        for case, taken, named in [
                ("the second", [("x.o", "two")], {"x.o#2"}),
                ("the first, and a member of a name of its own",
                 [("x.o", "one"), ("y.o", "y")], {"x.o#1", "y.o"}),
                ("both", [("x.o", "two"), ("x.o", "one")],
                 {"x.o#1", "x.o#2"})]:
            with self.subTest(case):
                self.assertEqual(archives.told_apart(archive, taken), named)
        # A thin archive, whose members' data lie in their own files: one
        # that names a file twice has two members of its name. A member of
        # an odd size first, whose data, had the archive held it, would
        # have been padded.
        odd = make(os.path.join(folder, "odd.txt"), "odd\n\n")
        thin = os.path.join(folder, "libthin.a")
        subprocess.run(["ar", "qcT", thin, odd, *objects, objects[0]],
                       check=True)
        # ar names a thin archive's members by the paths that it was given.
        with self.subTest("thin, y.o"):
            self.assertEqual(archives.told_apart(thin, [(objects[2], "y")]),
                             {objects[2]})
        with self.subTest("thin, x.o"):
            with self.assertRaises(Failure) as refused:
                archives.told_apart(thin, [(objects[0], "one")])
            self.assertEqual(str(refused.exception), f"{thin} has 2 "
                             f"members named {objects[0]}, and its index "
                             "tells not which of them defines one, which "
                             "the link took it for")
        # A symbol that neither defines, or both.
        for symbol in ("three", "both"):
            with self.subTest(symbol):
                with self.assertRaises(Failure) as refused:
                    archives.told_apart(archive, [("x.o", symbol)])
                self.assertEqual(str(refused.exception), f"{archive} has 2 "
                                 "members named x.o, and its index tells not "
                                 f"which of them defines {symbol}, which the "
                                 "link took it for")

    def test_tells_apart_mingw_w64s_two_strtof_o(self):
        # gdtoa's strtof.o, under Lucent's terms, and stdio's, in the public
        # domain, as the Windows programs' link takes them.
        path = "/usr/i686-w64-mingw32/lib/libmingwex.a"
        if not os.path.isfile(path):
            self.skipTest(f"no {path}: apt-get install mingw-w64-i686-dev")
        member = "lib32_libmingwex_a-strtof.o"
        self.assertEqual(archives.told_apart(path, [
            (member, "__mingw_strtof"), (member, "strtof")]),
            {member + "#1", member + "#2"})


class Unreadable(unittest.TestCase):
    # Each case: what is done to the second member's header, at the byte
    # where it begins, of an archive's bytes.
    FAULTS = [
        ("cut short", lambda data, at: data[:at + 30]),
        ("its end mark changed",
         lambda data, at: data[:at + 58] + b"!!" + data[at + 60:]),
        ("its size no number",
         lambda data, at: data[:at + 48] + b"ten bytes " + data[at + 58:]),
    ]

    def test_refuses_a_member_s_header_that_is_none(self):
        folder = fresh("archive-unreadable")
        objects = []
        for name in ("x", "y"):
            objects.append(os.path.join(folder, name, "x.o"))
            os.makedirs(os.path.dirname(objects[-1]))
            subprocess.run(["gcc", "-x", "c", "-c", "-o", objects[-1], "-"],
                           input=f"int {name}(void) {{ return 1; }}\n",
                           text=True, check=True)
        whole = os.path.join(folder, "libx.a")
        subprocess.run(["ar", "qcs", whole, *objects], check=True)
        with open(whole, "rb") as f:
            data = f.read()
        # The second x.o's header, where the first's data end.
        second = data.rindex(b"x.o/")
        for case, change in self.FAULTS:
            with self.subTest(case):
                archive = make(os.path.join(folder, "broken.a"),
                               change(data, second))
                with self.assertRaises(Failure) as refused:
                    archives.told_apart(archive, [("x.o", "y")])
                self.assertEqual(str(refused.exception),
                                 f"{archive} has no member's header at byte "
                                 f"{second}, where one must be")


if __name__ == "__main__":
    unittest.main(verbosity=2)
