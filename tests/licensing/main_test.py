"""The account's command line, licensing/__main__.py, run as its callers
run it: the notices of a real link, written whole and their record last;
the SBOM of fixture_release.py's release, made by the maintainer that it
names; a failure, its line and the status 1; and, in the test's own
process, each bad invocation or input, one line on standard error, with
what and why, nothing on standard output, and the status 1."""

import json
import os
import shutil
import subprocess
import unittest

from fixture_release import release
from fixtures import LGPL, SOURCE, account, command, fresh, make, table
from licensing import record


def c_library_file(name):
    """A file of the C library, as the compiler finds it."""
    return subprocess.run(["gcc", f"-print-file-name={name}"], check=True,
                          capture_output=True, text=True).stdout.strip()


class Notices(unittest.TestCase):
    def test_are_written_whole_from_a_link_and_its_record_last(self):
        folder = fresh("notices-command")
        output = os.path.join(folder, "out")
        readme = make(os.path.join(folder, "README.txt"),
                      "@PACKAGE_TOP@\n@C_LIBRARY_SCRIPTS@")
        # libc.so, a linker script, which the README tells how to change.
        crti, script = (c_library_file(n) for n in ("crti.o", "libc.so"))
        link_map = make(os.path.join(folder, "prog.map"),
                        f"LOAD {crti}\nLOAD {script}\n")
        stale = make(os.path.join(output, "old", "stale.txt"), "")
        result = account(
            "notices", "--output", output, "--build", folder, "--compiler",
            shutil.which("g++"), "--licences", table(folder), "--kind",
            "linux", "--template", readme, "--top", "t", "--docdir", "d",
            "--source-tarball", "s", "--source-folder", "f",
            "--relink-preset", "p", "--relink-folder", "r",
            "--relink-packages", "g++", f"prog={link_map}")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertFalse(os.path.exists(stale))
        found = sorted(os.path.relpath(os.path.join(top, name), output)
                       for top, _, names in os.walk(output)
                       for name in names)
        self.assertEqual(found, ["README.txt", "d/third-party/libc6-dev/"
                                 "LGPL-2.1", "d/third-party/libc6-dev/"
                                 "copyright", "link-record"])
        with open(os.path.join(output, "README.txt")) as f:
            self.assertTrue(f.read().startswith(
                "t\n\nlibc.so is a linker script that names libc.so.6 and "
                "libc_nonshared.a and\n"))
        rows = record.read_record(os.path.join(output, "link-record"))
        self.assertEqual([(r.program, r.use, r.input, r.package, r.licence)
                          for r in rows],
                         [("prog", "object", os.path.normpath(crti),
                           "libc6-dev", LGPL),
                          ("prog", "script", os.path.normpath(script),
                           "libc6-dev", "-"),
                          ("-", "compiler", os.path.realpath(
                              shutil.which("g++")), rows[-1].package,
                           "GPL-3.0-or-later")])


class Sbom(unittest.TestCase):
    def test_is_made_by_the_maintainer_of_its_name_and_address(self):
        options = release("sbom-command")
        result = account(
            "sbom", "--output", options.output, "--dist", options.dist,
            "--licences", options.licences, "--name", "fix", "--version",
            "1.0", "--date", "1700000000", "--maintainer",
            "Fix Team <fix@example.org>", "--copyright", options.copyright,
            "--c-library", "2.36-1", *options.c_library,
            *(word for file, path in options.records.items()
              for word in ("--record", f"{file}={path}")))
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, "", ""))
        with open(options.output) as f:
            self.assertEqual(json.load(f)["creationInfo"]["creators"],
                             ["Organization: Fix Team (fix@example.org)",
                              "Tool: fix-account-1.0"])


class Failures(unittest.TestCase):
    def test_end_the_process_with_their_line_and_status_1(self):
        # The one failure run as a process, as the other cases are not:
        # the status is the exit's.
        folder = fresh("process")
        result = account("record", "--output", "r", "--build", folder,
                         "--compiler", shutil.which("g++"), "--licences",
                         folder + "/gone", "p=m")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, "", f"licensing: {folder}/gone: No such file "
                          "or directory\n"))

    def test_are_one_line_and_status_1(self):
        folder = fresh("failures")
        licences = table(folder)
        good_map = make(os.path.join(folder, "prog.map"),
                        f"LOAD {c_library_file('crti.o')}\n")
        link = ["--build", folder, "--compiler", shutil.which("g++"),
                "--licences", licences]
        notices = ["notices", "--output", os.path.join(folder, "out"), *link,
                   "--template", licences, "--top", "t", "--docdir", "d",
                   "--source-tarball", "s", "--source-folder", "f",
                   f"prog={good_map}"]
        make(os.path.join(folder, "a-file"), "")
        sbom = ["sbom", "--output", os.path.join(folder, "s.json"),
                "--dist", folder, "--licences", licences, "--name", "n",
                "--version", "1", "--date", "0", "--copyright",
                os.path.join(SOURCE, "debian", "copyright"),
                "--c-library", "2.36"]
        bad_table = make(os.path.join(folder, "bad", "licenses"),
                         "Package: a\nLicense MIT\n")
        bad_licence = make(os.path.join(folder, "bad-licence", "licenses"),
                           "Package: libc6-dev\nLicense: LGPL-9.9\n")
        readings = make(os.path.join(folder, "readings"), "# None.\n")
        cases = [
            ([], "the following arguments are required: command"),
            (["frob"], "no command frob: the commands are record, notices, "
             "sbom, glibc-search, read-by-hand"),
            (notices + ["--kind", "windows"], "notices --kind windows needs "
             "--license"),
            (notices + ["--kind", "linux"], "notices --kind linux needs "
             "--relink-preset, --relink-folder, --relink-packages"),
            (["record", "--output", "r", *link[:-1], folder, "p=m"],
             f"{folder}: Is a directory"),
            (["record", "--output", "r", *link[:-1], folder + "/gone", "p=m"],
             f"{folder}/gone: No such file or directory"),
            (["record", "--output", "r", *link[:-1], bad_table, "p=m"],
             f"{bad_table}:2: no field, comment or continuation: License MIT"),
            (["record", "--output", "r", *link[:-1], bad_licence, "p=m"],
             f"{bad_licence}:2: libc6-dev: LGPL-9.9 is no SPDX licence"),
            (["record", "--output", "r", *link, "prog"],
             "record: argument PROGRAM=MAP: prog is no PROGRAM=MAP"),
            (["record", "--output", "r", *link, "prog=" + folder + "/gone"],
             f"{folder}/gone: No such file or directory"),
            (["record", "--output", os.path.join(folder, "a-file", "r"),
              *link, f"prog={good_map}"], f"{folder}/a-file: File exists"),
            (sbom + ["--maintainer", "nobody <x>", "--record", "x"],
             "sbom: argument --record: x is no FILE=RECORD"),
            (sbom + ["--maintainer", "nobody"],
             "sbom: argument --maintainer: 'nobody' is no \"NAME <EMAIL>\""),
            (sbom[:-2] + ["--maintainer", "n <x>"],
             "sbom: the following arguments are required: --c-library"),
            (sbom + ["--maintainer", "n <x>"],
             "--c-library names no file of the C library's source"),
            ([*sbom[:12], "soon", *sbom[13:], "--maintainer", "n <x>"],
             "sbom: argument --date: invalid int value: 'soon'"),
            (["read-by-hand", "r"], "read-by-hand: the following arguments "
             "are required: --list"),
            (["read-by-hand", "--list", readings, folder + "/gone"],
             f"{readings} has no line"),
            (["glibc-search", "--licences", licences, "--readings", readings,
              "--tree", folder, "r"],
             f"{folder} holds no tree of glibc: no csu/ or sysdeps/"),
        ]
        for arguments, message in cases:
            with self.subTest(" ".join(arguments)):
                result = command(*arguments)
                self.assertEqual(
                    (result.returncode, result.stdout, result.stderr),
                    (1, "", f"licensing: {message}\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
