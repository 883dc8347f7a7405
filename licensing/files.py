"""The account's texts, read and written."""

import os

from licensing import Failure


def read(path):
    """A text of the account's, which OSError names when it cannot be read."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except UnicodeError as error:
        raise Failure(f"{path}: {error}") from None


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
