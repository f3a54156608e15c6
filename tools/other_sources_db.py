#!/usr/bin/env python3
# Writes OUT_DIR/compile_commands.json for every C++ source of src/, tests/, tools/ and bench/ that
# the desktop build does not compile, so that clang-tidy reads them too: the browser's (from the
# browser build's database, for Debian's clang with emscripten's own flags) and the fuzzers (clang's
# only, with the tests' flags). Usage: tools/other_sources_db.py BUILD WEB_BUILD OUT_DIR
import json
import os
import shlex
import subprocess
import sys

build, web_build, out_dir = sys.argv[1:4]
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
host = json.load(open(os.path.join(build, "compile_commands.json")))
web = json.load(open(os.path.join(web_build, "compile_commands.json")))
compiled = {entry["file"] for entry in host}
tracked = subprocess.check_output(
    ["git", "ls-files", "src/*.cpp", "tests/*.cpp", "tools/*.cpp", "bench/*.cpp"], cwd=root,
    text=True).split()


def words(entry):
    """The command's words without its output, -c and the source, CMake's response files read in."""
    result, skip = [], False
    for word in shlex.split(entry["command"]):
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word.startswith("@"):
            result += shlex.split(open(os.path.join(entry["directory"], word[1:])).read())
        elif word != "-c":
            result.append(word)
    return result[:-1]


# emcc's flags for clang (the target, its system root and its macros), without its options for
# LLVM's passes, which clang-tidy does not run.
emscripten, skip = [], False
for word in shlex.split(subprocess.check_output(["em++", "--cflags"], text=True)):
    if skip:
        skip = False
    elif word == "-mllvm":
        skip = True
    else:
        emscripten.append(word)

web_entries = {entry["file"]: entry for entry in reversed(web)}
test_entry = next(entry for entry in host if "/tests/" in entry["file"])
entries = []
for name in tracked:
    path = os.path.join(root, name)
    if path in compiled:
        continue
    if path in web_entries:
        entry = web_entries[path]
        command = ["clang++-14"] + emscripten + words(entry)[1:]
    else:
        entry = test_entry
        command = words(entry) + ["-I" + os.path.join(root, "tests")]
    entries.append({"directory": entry["directory"], "file": path,
                    "command": shlex.join(command + ["-c", path])})
os.makedirs(out_dir, exist_ok=True)
with open(os.path.join(out_dir, "compile_commands.json"), "w") as out:
    json.dump(entries, out, indent=1)
