"""Names each sentence of the documents that holds only until the
maintainers' signing key exists, once it does: once the first signed
release has put the key into debian/upstream/signing-key.asc, or its
fingerprint into the README's fingerprint line. Until then, it fails on
a sentence of its table that the documents no longer hold, which the
table would then look for in vain.

usage: signing_key_sentences.py SOURCE

SOURCE is the source folder. Exits 1, with a line for each sentence,
when one is stale or missing.
"""

import os
import re
import sys

KEY = "debian/upstream/signing-key.asc"
# The README's fingerprint line, and what it says before the key exists.
FINGERPRINT = re.compile(r"^ +Fingerprint: (.*)$", re.MULTILINE)
NO_FINGERPRINT = "none yet, until the first signed release"
# Each sentence, as a document says it, however its lines are broken.
BEFORE_THE_KEY = [
    ("README.md", "No release has been signed yet, and there is no such "
     "key yet"),
    ("README.md", f"Fingerprint: {NO_FINGERPRINT}"),
    ("CONTRIBUTING.md", "the first signed release commits the "
     "maintainers' public key with it"),
    ("CONTRIBUTING.md", "Until the maintainers' key exists, the tag is "
     "annotated"),
    ("CONTRIBUTING.md", "The maintainers' public key has yet to be made."),
    ("CONTRIBUTING.md", "With the first signed release it goes into"),
]


def line_of(text, sentence):
    """The line where text says sentence, its blanks and line ends taken
    as one blank each, or None."""
    words = list(re.finditer(r"\S+", text))
    blank = " ".join(word[0] for word in words)
    at = blank.find(" ".join(sentence.split()))
    if at < 0:
        return None
    # The word that it begins in, as the blanks before it count them.
    word = words[blank.count(" ", 0, at)]
    return text.count("\n", 0, word.start()) + 1


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__.split("\n\n")[1])
    source = argv[1]

    def read(name):
        with open(os.path.join(source, name), encoding="utf-8") as f:
            return f.read()

    fingerprint = FINGERPRINT.search(read("README.md"))
    if not fingerprint:
        raise SystemExit("README.md: no fingerprint line, "
                         f"\"    Fingerprint: {NO_FINGERPRINT}\"")
    if os.path.exists(os.path.join(source, KEY)):
        signed = f"{KEY} exists"
    elif fingerprint[1] != NO_FINGERPRINT:
        signed = "README.md names a fingerprint"
    else:
        signed = None
    faults = []
    for name, sentence in BEFORE_THE_KEY:
        line = line_of(read(name), sentence)
        if signed and line:
            faults.append(f"{name}:{line}: stale, as {signed}: "
                          f"\"{sentence}\"")
        elif not signed and not line:
            faults.append(f"{name}: no \"{sentence}\", which "
                          f"{os.path.basename(__file__)} looks for until "
                          f"{KEY} exists")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
