"""The fixture release that the tests of the SBOM's writer and of the
release's check of it share: its source, one archive for any Linux and
one zip, each with two programs, one .deb, and glibc's source in either
of the forms that Debian publishes it in; with the link record of each
package, and the identifiers of their elements in its SBOM."""

import io
import json
import os
import subprocess
import tarfile
import types
import zipfile

from fixtures import (GCC, GLIBC, GXX, INPUTS, LGPL, LIBGCC, RUNTIME, TABLE,
                      fresh, make, record_rows, row)
from licensing import record, sbom
from licensing import table as licence_table

NAME, VERSION, TOP = "fix", "1.0", "fix-1.0-linux-x86_64/"
COPYRIGHT = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 2026 the fix authors
License: Expat
 Terms.

Files: quoted/*
Copyright: the holders that each names
License: LicenseRef-quoted
 Quoted as they stand.
"""
# The .deb's programs load the C library, of libc6, whose code they carry
# none of.
LIBC6 = dict(GLIBC, package="libc6")
DEB_RECORD = [("prog", "object", "/x/crt1.o", (), GLIBC, LGPL),
              ("prog", "object", "/x/crtbeginS.o", (), GCC, RUNTIME),
              ("prog", "shared", "/x/libc.so.6", (), LIBC6, "-"),
              ("other", "object", "/x/crt1.o", (), GLIBC, LGPL),
              ("other", "object", "/x/crtbeginS.o", (), GCC, RUNTIME),
              ("-", "compiler", "/x/g++", (), GXX, "GPL-3.0-or-later")]
MINGW = {"package": "mingw-w64-i686-dev", "architecture": "all",
         "version": "10.0.0-3", "source": "mingw-w64",
         "source_version": "10.0.0-3"}
GCC_MINGW = {"package": "gcc-mingw-w64-i686-win32", "architecture": "amd64",
             "version": "12.2.0-14+25.2", "source": "gcc-mingw-w64",
             "source_version": "25.2"}
GXX_MINGW = dict(GCC_MINGW, package="g++-mingw-w64-i686-win32")
ZIP_RECORD = [("prog", "object", "/w/crt2.o", (), MINGW, "ZPL-2.1"),
              ("prog", "member", "/w/libgcc.a", ("_chkstk.o",), GCC_MINGW,
               RUNTIME),
              ("other", "object", "/w/crt2.o", (), MINGW, "ZPL-2.1"),
              ("other", "member", "/w/libgcc.a", ("_chkstk.o",), GCC_MINGW,
               RUNTIME),
              ("-", "compiler", "/w/g++", (), GXX_MINGW, "GPL-3.0-or-later")]
# glibc's tree, and a patch of Debian's to it.
GLIBC_TREE = {"libio/x.c": b"int x;\n"}
PATCH = b"--- a/libio/x.c\n+++ b/libio/x.c\n@@ -1 +1 @@\n-int x;\n+int y;\n"
# Each form of glibc's source: the files that the release carries.
C_LIBRARY = {"dsc": ["glibc_2.36-1.dsc", "glibc_2.36.orig.tar.xz",
                     "glibc_2.36-1.debian.tar.xz"],
             "deb": ["glibc-source_2.36-1_all.deb"]}

# The identifiers of elements of the fixture release's SBOM.
ARCHIVE = "SPDXRef-Release-fix-1.0-linux-x86-64.tar.gz"
PROG = "SPDXRef-File-fix-1.0-linux-x86-64.tar.gz-fix-1.0-linux-x86-64-bin-prog"
LIBC = "SPDXRef-Package-deb-libc6-dev-amd64-2.36-1"
SOURCE_TARBALL = "SPDXRef-Release-fix-1.0.tar.xz"
GLIBC_SOURCE = "SPDXRef-Package-deb-glibc-source-2.36-1"
LIBGCC_ID = f"SPDXRef-Package-deb-{LIBGCC}-amd64-12.2.0-14"
ZIP = "SPDXRef-Release-fix-1.0-win32.zip"
ZIP_PROG = "SPDXRef-File-fix-1.0-win32.zip-fix-1.0-win32-prog.exe"
MINGW_ID = "SPDXRef-Package-deb-mingw-w64-i686-dev-all-10.0.0-3"
GCC_MINGW_ID = ("SPDXRef-Package-deb-gcc-mingw-w64-i686-win32-amd64-12.2.0-"
                "14-25.2")


def tarball(path, files, top=""):
    """A tar archive of files, compressed as its name says."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    compression = {".gz": "gz", ".xz": "xz"}[os.path.splitext(path)[1]]
    with tarfile.open(path, "w:" + compression) as archive:
        for name, data in files.items():
            info = tarfile.TarInfo(top + name)
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))
    return path


# The bytes of each .deb built, by its files and control: the tests make
# the same few packages many times over, and dpkg-deb, run for each,
# would take most of their time.
BUILT = {}


def deb_package(folder, files, control, path):
    """A .deb of files, as dpkg-deb builds it."""
    key = (tuple(sorted(files.items())), control)
    if key in BUILT:
        make(path, BUILT[key])
        return
    for name, data in dict(files, **{"DEBIAN/control": control}).items():
        make(os.path.join(folder, name), data)
    # dpkg-deb takes no control folder that only its owner may read, as
    # the umask may make it.
    for top, folders, names in os.walk(folder):
        os.chmod(top, 0o755)
        for name in names:
            os.chmod(os.path.join(top, name), 0o644)
    subprocess.run(["dpkg-deb", "--root-owner-group", "--build", folder,
                    path], check=True, capture_output=True)
    with open(path, "rb") as f:
        BUILT[key] = f.read()


def c_library_source(folder, dist, form):
    """glibc's source in one of Debian's forms: the source package, whose
    orig tarball is the tree and whose patches add to it; or the package
    glibc-source, whose tarball is the tree with the patches applied."""
    if form == "dsc":
        tarball(os.path.join(dist, "glibc_2.36.orig.tar.xz"), GLIBC_TREE,
                "glibc-2.36/")
        tarball(os.path.join(dist, "glibc_2.36-1.debian.tar.xz"),
                {"debian/patches/extra.diff": PATCH})
        make(os.path.join(dist, "glibc_2.36-1.dsc"), "Source: glibc\n")
        return
    src = "usr/src/glibc/"
    with open(tarball(os.path.join(folder, "glibc-2.36.tar.xz"),
                      {"libio/x.c": b"int y;\n"}, "glibc-2.36/"),
              "rb") as f:
        tree = f.read()
    deb_package(os.path.join(folder, "glibc-source"), {
        src + "glibc-2.36.tar.xz": tree,
        src + "debian/rules": "#!/usr/bin/make -f\n",
        src + "debian/patches/extra.diff": PATCH},
        "Package: glibc-source\nSource: glibc\nVersion: 2.36-1\n"
        "Architecture: all\nMaintainer: GNU Libc Maintainers "
        "<debian-glibc@lists.debian.org>\nDescription: glibc\n",
        os.path.join(dist, "glibc-source_2.36-1_all.deb"))


def release(name, licences=TABLE, inputs=INPUTS,
            depends="Depends: libc6 (>= 2.34)\n", form="dsc",
            deb_record=DEB_RECORD, c_version="2.36-1"):
    """A fixture release in a folder of its own, and what the SBOM's
    writer is given of it."""
    folder = fresh(name)
    dist = os.path.join(folder, "dist")
    tarball(os.path.join(dist, "fix_1.0.tar.xz"), {"x": b"x\n"})
    make(os.path.join(dist, "fix_1.0.dsc"), "Source: fix\n")
    tarball(os.path.join(dist, "fix-1.0-linux-x86_64.tar.gz"), {
        "README.txt": b"readme\n", "bin/prog": b"\x7fELF prog",
        "bin/other": b"\x7fELF other", "share/man/man1/prog.1.gz": b"\x1f\x8b",
        "share/doc/fix/third-party/libc6-dev/copyright": b"notice\n"}, TOP)
    # The checksums and their signature, which the SBOM does not describe.
    make(os.path.join(dist, "SHA256SUMS"), "")
    make(os.path.join(dist, "SHA256SUMS.asc"), "")
    with zipfile.ZipFile(os.path.join(dist, "fix-1.0-win32.zip"), "w") as z:
        z.writestr("fix-1.0-win32/", b"")
        for inside, data in (("prog.exe", b"MZ prog"),
                             ("other.exe", b"MZ other"),
                             ("README.txt", b"readme\r\n"),
                             ("THIRD-PARTY-NOTICES.txt", b"notices\r\n")):
            z.writestr("fix-1.0-win32/" + inside, data)
    deb_package(os.path.join(folder, "deb"), {
        "usr/bin/prog": b"\x7fELF deb prog",
        "usr/bin/other": b"\x7fELF deb other"},
        "Package: fix\nVersion: 1.0\nArchitecture: amd64\nMaintainer: Fix "
        f"<fix@example.org>\n{depends}Description: fix\n",
        os.path.join(dist, "fix_1.0_amd64.deb"))
    c_library_source(folder, dist, form)
    records = {}
    archive_rows, _ = record_rows(folder, inputs, licences)
    for file, rows in (("fix-1.0-linux-x86_64.tar.gz", archive_rows),
                       ("fix_1.0_amd64.deb", [row(*r) for r in deb_record]),
                       ("fix-1.0-win32.zip", [row(*r) for r in ZIP_RECORD])):
        records[file] = os.path.join(folder, file + ".record")
        record.write_record(records[file], rows)
    return types.SimpleNamespace(
        output=os.path.join(dist, "fix-1.0.spdx.json"), dist=dist,
        licences=os.path.join(folder, "licenses"),
        copyright=make(os.path.join(folder, "copyright"), COPYRIGHT),
        maintainer=("Fix Team", "fix@example.org"), name=NAME,
        version=VERSION, date=1700000000, records=records,
        c_version=c_version, c_library=list(C_LIBRARY[form]))


def write_sbom(options):
    """The SBOM of the fixture release that options give, into
    options.output."""
    sbom.write_sbom(options.output, options.dist,
                    licence_table.load(options.licences), options.copyright,
                    options.maintainer, options.name, options.version,
                    options.date, options.records, options.c_version,
                    options.c_library)


def load(path):
    with open(path) as f:
        return json.load(f)


def element(document, spdx_id):
    return next(e for e in document["packages"] + document["files"]
                if e["SPDXID"] == spdx_id)
