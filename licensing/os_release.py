"""The Debian that this machine is, which an archive's README names as
the one to link its programs again on."""

from licensing import Failure
from licensing.files import read


def debian_release(path="/etc/os-release"):
    """This Debian's number, or its codename where it has none yet
    (testing)."""
    fields = {}
    for line in read(path).splitlines():
        name, equals, value = line.partition("=")
        if equals:
            fields[name.strip()] = value.strip().strip("\"'")
    if fields.get("ID") != "debian":
        raise Failure(f"{path} names no Debian, whose packages an archive's "
                      "README names")
    release = fields.get("VERSION_ID") or fields.get("VERSION_CODENAME")
    if not release:
        raise Failure(f"{path} names no release of Debian")
    return release
