"""What Windows reads from each .exe of an unpacked zip before it runs it,
and what Explorer shows of it: the manifest and the version resource, read
from the PE resource tree by pefile.

usage: windows_resources.py FOLDER PRODUCT VERSION AUTHORS COPYRIGHT DATE
                            PROGRAM...
"""

import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
# The manifest that the loader reads when it creates the process.
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}

folder, product, version, authors, copyright, date, *programs = sys.argv[1:]


def resources(pe, kind):
    """The resources of one type, as {id: bytes}, every language's."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for name in entry.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found[name.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode()] = value.decode()
    return strings


def executable(program):
    return pefile.PE(os.path.join(folder, program + ".exe"))


class Executable(unittest.TestCase):
    def test_manifest_runs_it_as_its_user_on_every_windows_since_7(self):
        for program in programs:
            with self.subTest(program=program), executable(program) as pe:
                self.check_manifest(resources(pe, RT_MANIFEST))

    def check_manifest(self, manifests):
        self.assertEqual(list(manifests), [CREATEPROCESS_MANIFEST_RESOURCE_ID])
        root = ElementTree.fromstring(
            manifests[CREATEPROCESS_MANIFEST_RESOURCE_ID])
        self.assertEqual(root.tag, ASM_V1 + "assembly")
        self.assertEqual(root.get("manifestVersion"), "1.0")
        levels = root.findall(
            f"{ASM_V3}trustInfo/{ASM_V3}security/"
            f"{ASM_V3}requestedPrivileges/{ASM_V3}requestedExecutionLevel")
        self.assertEqual([level.attrib for level in levels],
                         [{"level": "asInvoker", "uiAccess": "false"}])
        systems = root.findall(
            f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
            f"{COMPATIBILITY}supportedOS")
        self.assertEqual(sorted(system.get("Id") for system in systems),
                         sorted(SUPPORTED_OS))

    def test_version_resource_names_the_release_and_the_file(self):
        for program in programs:
            with self.subTest(program=program), executable(program) as pe:
                self.check_version(program, pe)

    def check_version(self, program, pe):
        self.assertEqual(list(resources(pe, RT_VERSION)), [1])
        numbers = [int(n) for n in version.split(".")]
        numbers += [0] * (4 - len(numbers))
        fixed = pe.VS_FIXEDFILEINFO[0]
        for ms, ls in ((fixed.FileVersionMS, fixed.FileVersionLS),
                       (fixed.ProductVersionMS, fixed.ProductVersionLS)):
            self.assertEqual([ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF],
                             numbers)
        strings = version_strings(pe)
        self.assertRegex(strings.pop("FileDescription", ""), r"^[A-Z]\w* ")
        self.assertEqual(strings, {
            "CompanyName": authors,
            "FileVersion": version,
            "InternalName": program,
            "LegalCopyright": "Copyright (c) " + copyright,
            "OriginalFilename": program + ".exe",
            "ProductName": product,
            "ProductVersion": version,
        })

    def test_linker_dated_it_by_the_release(self):
        for program in programs:
            with self.subTest(program=program), executable(program) as pe:
                self.assertEqual(pe.FILE_HEADER.TimeDateStamp, int(date))

    def test_each_program_describes_itself(self):
        descriptions = []
        for program in programs:
            with executable(program) as pe:
                descriptions.append(version_strings(pe).get("FileDescription"))
        self.assertEqual(len(set(descriptions)), len(programs), descriptions)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
