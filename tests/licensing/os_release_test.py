"""The Debian that this machine is, licensing/os_release.py, read from
os-release files of its own."""

import os
import unittest

from fixtures import fresh, make
from licensing import Failure, os_release


class DebianRelease(unittest.TestCase):
    # Each case: what it is, its /etc/os-release, the release that it
    # names, or what the refusal of it says, where @ stands for its path.
    CASES = [
        ("Debian 12", 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\n'
         'VERSION_ID="12"\nVERSION_CODENAME=bookworm\nID=debian\n',
         "12", None),
        ("Debian testing", 'PRETTY_NAME="Debian GNU/Linux trixie/sid"\n'
         "VERSION_CODENAME=trixie\nID=debian\n", "trixie", None),
        ("Ubuntu", 'VERSION_ID="24.04"\nID=ubuntu\nID_LIKE=debian\n',
         None, "@ names no Debian, whose packages an archive's README "
         "names"),
        ("no release", "ID=debian\n", None, "@ names no release of Debian"),
    ]

    def test_is_the_number_or_codename_that_it_names(self):
        folder = fresh("os-release")
        for case, text, release, refusal in self.CASES:
            with self.subTest(case):
                path = make(os.path.join(folder, case), text)
                if release:
                    self.assertEqual(os_release.debian_release(path), release)
                else:
                    with self.assertRaises(Failure) as raised:
                        os_release.debian_release(path)
                    self.assertEqual(str(raised.exception),
                                     refusal.replace("@", path))


if __name__ == "__main__":
    unittest.main(verbosity=2)
