#!/usr/bin/python3
"""Checks that each PROGRAM carries the resources that Windows reads, read
from the .exe with pefile (Debian's python3-pefile), not with the windres
that made them: version information whose FILEVERSION and PRODUCTVERSION are
VERSION, whose FileVersion and ProductVersion say VERSION, whose ProductName
is NAME and whose OriginalFilename is the program's own file name, with a
FileDescription; and an application manifest (resource 1 of type
RT_MANIFEST) that is well-formed XML, an assembly of manifestVersion 1.0,
with exactly one requestedExecutionLevel, in its place in the asm.v3
namespace, asInvoker with uiAccess false (no UAC virtualization), every
processorArchitecture it gives x86, and Windows 7, 8, 8.1 and 10 as its
supportedOS entries. The namespaces are matched whatever their prefixes.
Prints each finding and exits with 1 if there is one.
  resources.py NAME VERSION PROGRAM..."""
import os
import sys
import xml.etree.ElementTree as ET

import pefile

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}
RT_MANIFEST = 24


def manifest_findings(data):
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        return [f"the manifest is not well-formed XML: {error}"]
    findings = []
    if root.tag != ASM_V1 + "assembly" or root.get("manifestVersion") != "1.0":
        findings.append(f"the manifest's root is {root.tag}, not an assembly of manifestVersion 1.0")
    # Every requestedExecutionLevel, in whatever namespace and place: exactly
    # one, and it the one in the place Windows reads.
    levels = [e for e in root.iter() if e.tag.rpartition("}")[2] == "requestedExecutionLevel"]
    placed = root.findall(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                          f"{ASM_V3}requestedExecutionLevel")
    if len(levels) != 1 or placed != levels:
        findings.append(f"the manifest has {len(levels)} requestedExecutionLevel, {len(placed)} of them "
                        "in asm.v3's trustInfo/security/requestedPrivileges, not one")
    elif (levels[0].get("level"), levels[0].get("uiAccess")) != ("asInvoker", "false"):
        findings.append(f"the manifest asks level {levels[0].get('level')}, uiAccess "
                        f"{levels[0].get('uiAccess')}, not asInvoker, uiAccess false")
    for element in root.iter():
        architecture = element.get("processorArchitecture")
        if architecture is not None and architecture != "x86":
            findings.append(f"the manifest's {element.tag.rpartition('}')[2]} has processorArchitecture "
                            f"{architecture}, not x86")
    ids = {e.get("Id") for e in root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                                             f"{COMPATIBILITY}supportedOS")}
    if ids != SUPPORTED_OS:
        findings.append(f"the manifest's supportedOS entries are {sorted(ids)}, not {sorted(SUPPORTED_OS)}")
    return findings


def manifest(pe):
    """The bytes of resource 1 of type RT_MANIFEST, or None."""
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []:
        if kind.id == RT_MANIFEST:
            for entry in kind.directory.entries:
                if entry.id == 1:
                    data = entry.directory.entries[0].data.struct
                    return pe.get_data(data.OffsetToData, data.Size)
    return None


def strings(pe):
    """The version information's strings, by key."""
    found = {}
    for info in pe.FileInfo[0] if hasattr(pe, "FileInfo") else []:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                found.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return found


def version_findings(pe, name, version, file_name):
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return ["no version information"]
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [int(n) for n in version.split(".")] + [0]
    findings = []
    for field, high, low in (("FILEVERSION", fixed.FileVersionMS, fixed.FileVersionLS),
                             ("PRODUCTVERSION", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        given = [high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF]
        if given != numbers:
            findings.append(f"{field} is {'.'.join(map(str, given))}, not {'.'.join(map(str, numbers))}")
    given = strings(pe)
    for key, expected in (("FileVersion", version), ("ProductVersion", version), ("ProductName", name),
                          ("OriginalFilename", file_name)):
        if given.get(key) != expected:
            findings.append(f"{key} is {given.get(key)!r}, not {expected!r}")
    if not given.get("FileDescription"):
        findings.append("no FileDescription")
    return findings


name, version = sys.argv[1:3]
failed = False
for program in sys.argv[3:]:
    try:
        pe = pefile.PE(program)
    except (OSError, pefile.PEFormatError) as error:
        print(f"{program}: not a program pefile can read: {error}")
        failed = True
        continue
    findings = version_findings(pe, name, version, os.path.basename(program))
    data = manifest(pe)
    if data is None:
        findings.append("no manifest as resource 1 of type 24 (RT_MANIFEST)")
    else:
        findings += manifest_findings(data)
    for finding in findings:
        print(f"{program}: {finding}")
    failed = failed or bool(findings)
    if not findings:
        print(f"{program}: manifest asInvoker, Windows 7 to 11, {name} {version}, "
              f"{strings(pe)['FileDescription']!r}")
sys.exit(1 if failed else 0)
