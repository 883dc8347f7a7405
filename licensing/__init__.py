"""The licence account of the code of others that the programs carry.

Every program is linked with a map (-Wl,-Map). From the maps, Debian's
package database asked once, and the licence table, the account writes
the link record: each input of each link, how the linker used it, the
Debian package that holds it, and the licence of each part that the
program takes of it. From a record it writes what a package owes those
packages, their notices and the README that names them; from the
records of a release, its SBOM; it searches glibc's source, which the
release carries, for the notices that the parts of glibc that the
records name owe, and holds the parts of GCC and mingw-w64 that they
name, whose source the release does not carry, to how each was read by
hand. The archive and zip builds run it as they pack, and the release
for its .debs, its SBOM, that search and that hold; __main__ says how.
"""


class Failure(Exception):
    """What stops the account, in one line."""
