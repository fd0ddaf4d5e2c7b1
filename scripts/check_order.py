#!/usr/bin/env python3
"""Fails on an include that breaks the order of modules which CMakeLists.txt lays down."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)')
FREE_FOR_ALL = re.compile(r"[a-z_]+$|glm/|fmt/")  # the standard library, glm and fmt

ORDER = [f"{floor}/{module}"
         for floor, modules in re.findall(r"(?m)^atrium_floor\((\w+)\s+([^)]*)\)", (ROOT / "CMakeLists.txt").read_text())
         for module in modules.split()]


def module_of(path):
    return "/".join(path.split("/")[:2])


def fault(source, bracket, header):
    """What is wrong with `source` (a path from the root) including `header`, if anything."""
    in_server = source.startswith("server/")
    own = module_of(source.removeprefix("src/"))
    if not in_server and own not in ORDER:
        return f"{own} is no module"
    if bracket == "<":
        allowed = in_server or own.startswith("platform/") or FREE_FOR_ALL.match(header)
        return None if allowed else "only platform includes third-party headers"
    other = module_of(header)
    if in_server:
        return None if header.startswith(("server/", "platform/")) else "the server uses platform and nothing above"
    if other not in ORDER:
        return "name headers from src/, as floor/module/File.h"
    return f"{other} stands above {own}" if ORDER.index(other) > ORDER.index(own) else None


def main():
    faults = []
    for path in sorted([*ROOT.glob("src/**/*"), *ROOT.glob("server/**/*")]):
        source = path.relative_to(ROOT).as_posix()
        if path.suffix not in (".h", ".cpp") or "/tests/" in source or source.startswith("server/programs/"):
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if (include := INCLUDE.match(line)) and (why := fault(source, *include.groups())):
                faults.append(f"{source}:{number}: {include[2]}: {why}")
    return "\n".join(faults) or 0


if __name__ == "__main__":
    sys.exit(main())
