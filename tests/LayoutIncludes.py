#!/usr/bin/env python3
"""A room uses only what lies below it: checks the #include lines under src/.

Rule 1: the core folders never include a header of the shell, the staff's
screens or the screens.
Rule 2: nothing but the screens, the shell's screens and the program's main
includes a header of the screens.

An include resolves against the including file's folder first, then src/;
what resolves to no file of ours (Qt, the standard library) is left alone.
Usage: LayoutIncludes.py [SOURCE_DIR]; prints each breach, exits 1 on any.
"""
import os
import re
import sys

CORE = ("platform/", "config/", "controls/", "engine/", "records/", "receipts/",
        "localdb/", "payment/")
CORE_EXCEPT = ("config/ui/", "payment/ui/")
SHELL_OR_SCREENS = ("shell/", "staff/ui/", "screens/")
SCREEN_USERS = ("screens/", "shell/ui/")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def in_any(rel, prefixes):
    return any(rel.startswith(p) for p in prefixes)


def resolve(src, file_dir, name):
    for base in (file_dir, src):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src)
            if not rel.startswith(".."):
                return rel.replace(os.sep, "/")
            return None
    return None


def breaches(root):
    src = os.path.join(root, "src")
    found = []
    scanned = [("src", src), ("app", os.path.join(root, "app"))]
    for top, folder in scanned:
        for dirpath, _, files in os.walk(folder):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, src).replace(os.sep, "/")
                where = rel if top == "src" else os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for n, line in enumerate(text, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(src, dirpath, m.group(1))
                        if target is None:
                            continue
                        core = top == "src" and in_any(rel, CORE) and not in_any(rel, CORE_EXCEPT)
                        if core and in_any(target, SHELL_OR_SCREENS):
                            found.append(f"{where}:{n}: core includes {target}")
                        elif (target.startswith("screens/") and top == "src"
                              and not in_any(rel, SCREEN_USERS)):
                            found.append(f"{where}:{n}: only screens include {target}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    found = breaches(root)
    for line in found:
        print(line)
    print(f"{len(found)} include(s) reach above their room")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
