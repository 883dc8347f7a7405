"""Licence expressions, licensing/expressions.py: SPDX's lists as
licensing/spdx-lists names them, and expressions joined by AND."""

import os
import unittest

from fixtures import BISON, LGPL, fresh, make
from licensing import Failure, expressions


class SpdxLists(unittest.TestCase):
    def test_stop_where_one_is_missing(self):
        folder = fresh("no-lists")
        gone = os.path.join(folder, "index.json")
        package, path = expressions.spdx_lists()["licences"]
        lists = make(os.path.join(folder, "spdx-lists"),
                     f"licences {package} {path}\n"
                     f"exceptions node-spdx-exceptions {gone}\n")
        with self.assertRaises(Failure) as raised:
            expressions.spdx_licensing(lists)
        self.assertEqual(str(raised.exception), f"{gone}: No such file or "
                         "directory: apt-get install node-spdx-exceptions")

    # Each case: a file of SPDX's lists that the account must refuse, and
    # what it says, where @ stands for its path.
    FAULTS = [
        ("a row without its path", "# SPDX's.\nlicences a\n",
         "@:2: no row of SPDX's lists: licences a"),
        ("a kind that is none", "licence a /a.json\n",
         "@:1: no row of SPDX's lists: licence a /a.json"),
        ("a kind twice", "licences a /a.json\nlicences b /b.json\n",
         "@:2: no row of SPDX's lists: licences b /b.json"),
        ("a kind missing", "licences a /a.json\n",
         "@ names no list of exceptions"),
    ]

    def test_refuse_a_row_that_is_none_of_theirs(self):
        folder = fresh("bad-lists")
        for case, text, message in self.FAULTS:
            with self.subTest(case):
                path = make(os.path.join(folder, "spdx-lists"), text)
                with self.assertRaises(Failure) as raised:
                    expressions.spdx_lists(path)
                self.assertEqual(str(raised.exception),
                                 message.replace("@", path))


class Conjunction(unittest.TestCase):
    # Each case: the expressions joined, and what they come to.
    CASES = [
        ("an expression of OR, parenthesized",
         ["MIT OR Apache-2.0", LGPL], f"(MIT OR Apache-2.0) AND {LGPL}"),
        ("one that is already", ["(MIT OR Apache-2.0)", "MIT"],
         "(MIT OR Apache-2.0) AND MIT"),
        ("an OR whose terms are in parentheses, not itself",
         ["(MIT) OR Apache-2.0", LGPL], f"((MIT) OR Apache-2.0) AND {LGPL}"),
        ("an AND within an OR, which it binds tighter",
         ["MIT OR Apache-2.0 AND ISC", LGPL],
         f"(MIT OR Apache-2.0 AND ISC) AND {LGPL}"),
        ("each term once", [f"{LGPL} AND MIT", f"MIT AND {LGPL}", LGPL],
         f"{LGPL} AND MIT"),
        ("an exception kept with its licence", [BISON, LGPL],
         f"{BISON} AND {LGPL}"),
        ("the terms within parentheses kept", [f"{LGPL} AND (MIT OR ISC)"],
         f"{LGPL} AND (MIT OR ISC)"),
        ("nothing asserted", ["NOASSERTION", "MIT", "NOASSERTION"], "MIT"),
        ("nothing at all", [], "NOASSERTION"),
    ]

    def test_joins_expressions_by_and_each_term_once(self):
        for case, joined_expressions, joined in self.CASES:
            with self.subTest(case):
                self.assertEqual(
                    expressions.conjunction(joined_expressions), joined)


if __name__ == "__main__":
    unittest.main(verbosity=2)
