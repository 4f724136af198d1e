#!/usr/bin/env python3
"""Writes the ZIP ZIP of the files in FOLDER, in the order of their names,
with nothing in it from the build but the files' bytes: every time
1980-01-01 00:00 (the first a ZIP can hold), each member's mode 644 or, where
the file is executable, 755, and no extra field (cpack's, and cmake -E tar's,
carry the builder's uid and gid).
  zip.py ZIP FOLDER"""
import os
import sys
import zipfile

zip_path, folder = sys.argv[1:]
with zipfile.ZipFile(zip_path, "w") as package:
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        member = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        member.create_system = 3  # Unix, so that the mode below is read
        mode = 0o755 if os.stat(path).st_mode & 0o111 else 0o644
        member.external_attr = (0o100000 | mode) << 16
        member.compress_type = zipfile.ZIP_DEFLATED
        package.writestr(member, data, compresslevel=9)
