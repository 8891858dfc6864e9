"""Writes a generator's files, or with --check reports the committed ones that differ from it."""
import os
import sys


def write_or_check(files, root):
    """files: {absolute path: text}. Returns the exit code: 1 when --check finds a file out of date."""
    check = "--check" in sys.argv[1:]
    differ = []
    for path, text in sorted(files.items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        differ.append(os.path.relpath(path, root))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    print(f"{len(files)} files, {len(differ)} {'differ' if check else 'written'}")
    return 0
