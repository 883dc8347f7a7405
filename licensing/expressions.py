"""Licence expressions, as SPDX writes them: its lists of licences and
exceptions, which Debian packages, a reader of expressions that knows
them, and expressions joined by AND."""

import json
import os

import license_expression

from licensing import Failure
from licensing.files import read

# A licence that SPDX's list does not name, whose text the release gives.
LICENCE_REF = r"LicenseRef-[A-Za-z0-9.-]+"
# What each row of SPDX_LISTS lists, in its first word.
KINDS = ("licences", "exceptions")
SPDX_LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "spdx-lists")


def spdx_lists(path=SPDX_LISTS):
    """{what it lists: (Debian package, path of the list)}, as the file of
    SPDX's lists names them."""
    lists = {}
    for number, line in enumerate(read(path).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        # The path is the rest of the line, which may hold blanks.
        words = line.rstrip().split(None, 2)
        if len(words) != 3 or words[0] not in KINDS or words[0] in lists:
            raise Failure(f"{path}:{number}: no row of SPDX's lists: {line}")
        lists[words[0]] = (words[1], words[2])
    for kind in KINDS:
        if kind not in lists:
            raise Failure(f"{path} names no list of {kind}")
    return lists


def spdx_licensing(path=SPDX_LISTS):
    """A reader of licence expressions that knows SPDX's licences and
    exceptions, as Debian's packages of SPDX's lists hold them."""
    lists, symbols = spdx_lists(path), []
    for kind in KINDS:
        package, list_path = lists[kind]
        try:
            with open(list_path, encoding="utf-8") as f:
                symbols += [license_expression.LicenseSymbol(
                    key, is_exception=kind == "exceptions")
                    for key in json.load(f)]
        except OSError as error:
            raise Failure(f"{list_path}: {error.strerror}: apt-get install "
                          f"{package}") from None
    return license_expression.Licensing(symbols)


def outside_parentheses(expression, operator):
    """Where operator stands in expression outside every parenthesis."""
    depth, found = 0, []
    for at, character in enumerate(expression):
        depth += {"(": 1, ")": -1}.get(character, 0)
        if depth == 0 and expression.startswith(operator, at):
            found.append(at)
    return found


def conjunction(expressions):
    """expressions joined by AND, each of their top-level terms once. AND
    binds tighter than OR, so an expression with an OR outside
    parentheses is one term, put in parentheses, whatever ANDs it has."""
    found = []
    for expression in map(str.strip, expressions):
        if outside_parentheses(expression, " OR "):
            terms = [f"({expression})"]
        else:
            cuts = outside_parentheses(expression, " AND ")
            terms = [expression[start:end].strip() for start, end in zip(
                [0] + [cut + len(" AND ") for cut in cuts],
                cuts + [len(expression)])]
        for term in terms:
            if term and term != "NOASSERTION" and term not in found:
                found.append(term)
    return " AND ".join(found) or "NOASSERTION"
