"""Debian's package database, asked by dpkg-query: the package that
holds each file, and what it knows of each package."""

import os
import re
import subprocess

from licensing import Failure

# What describe() tells of each package, in the order of --showformat.
DESCRIBED = ("package", "architecture", "version", "source", "source_version")


def query(*arguments):
    result = subprocess.run(("dpkg-query",) + arguments, capture_output=True,
                            text=True)
    return result.returncode, result.stdout, result.stderr.strip()


def packages_of(paths):
    """The Debian package that holds each file, asked of dpkg at once:
    {path: package}. dpkg may know a file as the link named it, as it
    really is, or either across the merge of /lib into /usr/lib."""
    names = {}
    for path in paths:
        found = [path, os.path.realpath(path)]
        for name in list(found):
            for merged, split in (("/usr/lib", "/lib"), ("/usr/lib64", "/lib64"),
                                  ("/usr/bin", "/bin")):
                for a, b in ((merged, split), (split, merged)):
                    if name.startswith(a + "/"):
                        found.append(b + name[len(a):])
        names[path] = list(dict.fromkeys(found))
    # dpkg takes each name as a pattern: its wildcards are escaped.
    patterns = sorted({re.sub(r"([*?\[\]\\])", r"\\\1", name)
                       for found in names.values() for name in found})
    status, out, err = query("--search", "--", *patterns)
    if status not in (0, 1):  # 1: a name that dpkg knows not
        raise Failure(f"dpkg-query --search failed: {err}")
    holders = {}
    for line in out.splitlines():
        if not line.startswith("diversion by "):
            owners, _, name = line.partition(": ")
            holders[name] = owners.split(", ")
    found, missing = {}, []
    for path, candidates in names.items():
        owners = next((holders[n] for n in candidates if n in holders), [])
        if len(owners) == 1:
            found[path] = owners[0]
        else:
            missing.append(path)
    if missing:
        raise Failure("no one Debian package holds " + ", ".join(
            sorted(missing)) + ": what the programs take of it is unaccounted")
    return found


def describe(packages):
    """What dpkg knows of each package, asked at once: {package: {field:
    value}}, the fields of DESCRIBED."""
    status, out, err = query(
        "--show", "--showformat=${binary:Package}\t${Package}\t"
        "${Architecture}\t${Version}\t${source:Package}\t${source:Version}\n",
        "--", *sorted(packages))
    if status != 0:
        raise Failure(f"dpkg-query --show failed: {err}")
    described = {}
    for line in out.splitlines():
        key, *fields = line.split("\t")
        described[key] = dict(zip(DESCRIBED, fields))
    return described
