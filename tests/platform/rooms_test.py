#!/usr/bin/env python3
"""The platform's rooms include only the rooms they may use (platform/README.md's table):
the arrows run one way, and no service room reaches back into linux/."""
import pathlib
import re
import sys

MAY_USE = {
    "store": set(),
    "session": set(),
    "launch": {"session"},
    "sni": set(),
    "x11": {"sni"},
    "linux": {"store", "session", "launch", "sni", "x11"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([a-z0-9_]+)/', re.M)


def main(top):
    platform = pathlib.Path(top) / "platform"
    wrong = []
    for room, allowed in MAY_USE.items():
        for source in sorted((platform / room).glob("*.[ch]*")):
            for used in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if used != room and used not in allowed:
                    wrong.append(f"{source.relative_to(top)} includes platform/{used}/")
    rooms = {p.name for p in platform.iterdir() if p.is_dir()}
    unlisted = rooms - MAY_USE.keys()
    for room in sorted(unlisted):
        wrong.append(f"platform/{room}/ is not in this test's table of rooms")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
