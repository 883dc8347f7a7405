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

    def test_finds_the_package_of_a_file(self):
        path = os.path.realpath(shutil.which("dpkg"))
        self.assertEqual(dpkg.packages_of({path}), {path: "dpkg"})


if __name__ == "__main__":
    unittest.main(verbosity=2)
