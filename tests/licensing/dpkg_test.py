"""Debian's package database, licensing/dpkg.py, asked of this machine's
dpkg: the package that holds a file, or that none does."""

import os
import re
import shutil
import unittest

from fixtures import fresh, make
from licensing import Failure, dpkg


class PackagesOf(unittest.TestCase):
    def test_names_an_input_that_no_package_holds(self):
        path = make(os.path.join(fresh("no-package"), "libfoo.a"),
                    b"!<arch>\n")
        with self.assertRaisesRegex(
                Failure, "no one Debian package holds " + re.escape(path)):
            dpkg.packages_of({path})

    def test_names_a_path_that_more_packages_than_one_hold(self):
        # /usr/bin, which dpkg says that every package of programs holds,
        # stands for a file that two hold: neither is its one holder.
        with self.assertRaises(Failure) as raised:
            dpkg.packages_of({"/usr/bin"})
        self.assertEqual(str(raised.exception), "no one Debian package "
                         "holds /usr/bin: what the programs take of it is "
                         "unaccounted")

    def test_finds_the_package_of_a_file(self):
        path = os.path.realpath(shutil.which("dpkg"))
        self.assertEqual(dpkg.packages_of({path}), {path: "dpkg"})


if __name__ == "__main__":
    unittest.main(verbosity=2)
