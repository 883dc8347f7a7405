"""The check of the sentences that hold until the signing key exists,
tests/signing_key_sentences.py, run on small source folders that each
hold one reason to speak or none.

usage: signing_key_sentences_test.py FOLDER

FOLDER, one of the build's own, is where the source folders are written.
"""

import os
import shutil
import subprocess
import sys
import unittest

# Where the source folders are written: the command line's, read at the
# entry below.
FOLDER = None
CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "signing_key_sentences.py")

README = """\
# dialogos

A signed release carries a signature.
No release has been signed yet, and there is no such key yet: it
comes with the first signed release.

    Fingerprint: none yet, until the first signed release
"""
CONTRIBUTING = """\
# Working on dialogos

2. The commit; the first signed release commits the maintainers'
   public key with it.

   Until the maintainers' key exists, the tag is annotated.

The maintainers' public key has yet to be made. With the first signed
release it goes into `debian/upstream/signing-key.asc`.
"""
KEY = "debian/upstream/signing-key.asc"

# Each case: what it is, the files of its source folder, and all that the
# check says, a line each, which it says with status 1 unless it is none.
CASES = [
    ("no key, and every sentence that waits for it",
     {"README.md": README, "CONTRIBUTING.md": CONTRIBUTING}, []),
    ("a key, and the sentences written before it",
     {"README.md": README, "CONTRIBUTING.md": CONTRIBUTING,
      KEY: "a throwaway key\n"},
     ["README.md:4: stale, as debian/upstream/signing-key.asc exists: "
      "\"No release has been signed yet, and there is no such key yet\"",
      "README.md:7: stale, as debian/upstream/signing-key.asc exists: "
      "\"Fingerprint: none yet, until the first signed release\"",
      "CONTRIBUTING.md:3: stale, as debian/upstream/signing-key.asc "
      "exists: \"the first signed release commits the maintainers' public "
      "key with it\"",
      "CONTRIBUTING.md:6: stale, as debian/upstream/signing-key.asc "
      "exists: \"Until the maintainers' key exists, the tag is annotated\"",
      "CONTRIBUTING.md:8: stale, as debian/upstream/signing-key.asc "
      "exists: \"The maintainers' public key has yet to be made.\"",
      "CONTRIBUTING.md:8: stale, as debian/upstream/signing-key.asc "
      "exists: \"With the first signed release it goes into\""]),
    ("a fingerprint, and no key yet",
     {"README.md": README.replace(
         "none yet, until the first signed release",
         "0123 4567 89AB CDEF 0123  4567 89AB CDEF 0123 4567"),
      "CONTRIBUTING.md": CONTRIBUTING},
     ["README.md:4: stale, as README.md names a fingerprint: \"No release "
      "has been signed yet, and there is no such key yet\"",
      "CONTRIBUTING.md:3: stale, as README.md names a fingerprint: \"the "
      "first signed release commits the maintainers' public key with it\"",
      "CONTRIBUTING.md:6: stale, as README.md names a fingerprint: "
      "\"Until the maintainers' key exists, the tag is annotated\"",
      "CONTRIBUTING.md:8: stale, as README.md names a fingerprint: \"The "
      "maintainers' public key has yet to be made.\"",
      "CONTRIBUTING.md:8: stale, as README.md names a fingerprint: \"With "
      "the first signed release it goes into\""]),
    ("a sentence reworded before the key, which the table looks for",
     {"README.md": README, "CONTRIBUTING.md": CONTRIBUTING.replace(
         "has yet to be made", "is still to be made")},
     ["CONTRIBUTING.md: no \"The maintainers' public key has yet to be "
      "made.\", which signing_key_sentences.py looks for until "
      "debian/upstream/signing-key.asc exists"]),
    ("a README without its fingerprint line",
     {"README.md": README.replace("Fingerprint", "Key"),
      "CONTRIBUTING.md": CONTRIBUTING},
     ["README.md: no fingerprint line, \"    Fingerprint: none yet, until "
      "the first signed release\""]),
]


class SigningKeySentences(unittest.TestCase):
    def test_cases(self):
        for number, (name, files, said) in enumerate(CASES):
            with self.subTest(name):
                source = os.path.join(FOLDER, str(number))
                shutil.rmtree(source, ignore_errors=True)
                for path, text in files.items():
                    path = os.path.join(source, path)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                run = subprocess.run([sys.executable, "-B", CHECK, source],
                                     capture_output=True, text=True)
                told = (run.stdout + run.stderr).splitlines()
                self.assertEqual((run.returncode, told),
                                 (1 if said else 0, said))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: signing_key_sentences_test.py FOLDER")
    FOLDER = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
