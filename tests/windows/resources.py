#!/usr/bin/env python3
"""Checks that each PROGRAM carries the resources that Windows reads, read
back with WINDRES (GNU windres, which prints a program's resources as a
resource script): version information of VERSION, and an application
manifest that is well-formed XML, asks asInvoker (no UAC virtualization)
and names Windows 7, 8, 8.1 and 10 as supported. Exits with 1 on any
finding.
  resources.py WINDRES VERSION PROGRAM..."""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}


def rc_strings(block):
    """The text of a resource script's quoted strings, one after another."""
    text = "".join(re.findall(r'"((?:[^"]|"")*)"', block))
    text = text.replace('""', '"')
    return re.sub(r"\\(n|t|r|\\)", lambda m: {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}[m.group(1)], text)


def manifest_findings(text):
    try:
        root = ET.fromstring(text.encode("utf-8"))
    except ET.ParseError as error:
        return [f"the manifest is not well-formed XML: {error}"]
    findings = []
    if root.tag != ASM_V1 + "assembly" or root.get("manifestVersion") != "1.0":
        findings.append(f"the manifest's root is {root.tag}, not an assembly of manifestVersion 1.0")
    levels = root.findall(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                          f"{ASM_V3}requestedExecutionLevel")
    if [(e.get("level"), e.get("uiAccess")) for e in levels] != [("asInvoker", "false")]:
        findings.append("the manifest asks no single requestedExecutionLevel asInvoker, uiAccess false")
    ids = {e.get("Id") for e in root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                                             f"{COMPATIBILITY}supportedOS")}
    if ids != SUPPORTED_OS:
        findings.append(f"the manifest's supportedOS entries are {sorted(ids)}, not {sorted(SUPPORTED_OS)}")
    return findings


windres, version = sys.argv[1:3]
failed = False
for program in sys.argv[3:]:
    name = os.path.basename(program)
    result = subprocess.run([windres, "-i", program, "-O", "rc"], capture_output=True, text=True)
    if result.returncode:
        print(f"{program}: {windres} found no resources: {result.stderr}")
        failed = True
        continue
    resources = result.stdout
    numbers = ", ".join(version.split("."))
    findings = [f"no {expected!r} in its resources" for expected in (
        f" FILEVERSION {numbers}, 0\n",
        f'VALUE "FileVersion", "{version}"\n',
        f'VALUE "ProductVersion", "{version}"\n',
        f'VALUE "OriginalFilename", "{name}"\n',
    ) if expected not in resources]
    description = re.search(r'VALUE "FileDescription", "([^"]+)"', resources)
    if not description:
        findings.append("no FileDescription")
    manifest = re.search(r"^1 24 /\* RT_MANIFEST \*/\nBEGIN\n(.*?)^END$", resources, re.M | re.S)
    if not manifest:
        findings.append("no manifest as resource 1 of type 24 (RT_MANIFEST)")
    else:
        findings += manifest_findings(rc_strings(manifest.group(1)))
    for finding in findings:
        print(f"{program}: {finding}")
    failed = failed or bool(findings)
    if not findings:
        print(f"{program}: manifest asInvoker, Windows 7 to 11, version {version}, {description.group(1)!r}")
sys.exit(1 if failed else 0)
