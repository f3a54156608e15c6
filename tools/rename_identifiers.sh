#!/usr/bin/env bash
# Renames the identifiers of every C++ source (src/, tests/, tools/, bench/) to the convention that
# .clang-tidy's readability-identifier-naming checks, in one pass; run by hand, never by CI.
# Usage: tools/rename_identifiers.sh [JOBS]   (in a worktree without changes; review `git diff`)
#
# 1. Configures the desktop build (build/) and the browser build (build-web/) for their compilation
#    databases; the C++ that only emscripten compiles, and the fuzzers, get one of their own in
#    build/rename/db (tools/other_sources_db.py).
# 2. Runs the one check over every source and keeps each source's fixes (the fixes of a header that
#    many sources include are equal and applied once), corrects them (below) and applies them.
#    clang-tidy leaves out the second of two fixes that touch one lambda's default capture, so the
#    sources that had one are checked again, until none is left.
# 3. Renames what clang-tidy 14 leaves: the designators of designated initializers (`.scan_code =`)
#    and the names in comments (`frames_played_`).
# 4. Lists the new names that were already in use, for a reader to look at (clang-tidy does not
#    look); clang-formats the files that changed and lists any finding of the check that is left.
set -euo pipefail
jobs=${1:-6}
cd "$(dirname "$0")/.."
root=$PWD
[ -z "$(git status --porcelain --untracked-files=no)" ] || {
  echo "rename: the worktree has changes; commit or stash them first" >&2
  exit 1
}

make --no-print-directory configure web-configure >/dev/null

work=build/rename
rm -rf "$work"
mkdir -p "$work/db"

# The second database: every tracked source that the desktop build does not compile.
tools/other_sources_db.py build build-web "$work/db"

# "DATABASE SOURCE" lines of every source to check.
python3 -c '
import json, sys
for db in sys.argv[1:]:
    for e in json.load(open(db + "/compile_commands.json")):
        print(db, e["file"])
' build "$work/db" | grep -E " $root/(src|tests|tools|bench)/" | sort -u -k2,2 >"$work/sources"

# One source's fixes, from the database that compiles it, in round ROUND.
tidy_one() {
  local db=$1 file=$2 name
  name=$(echo "${file#"$root"/}" | tr / _)
  clang-tidy-14 -p "$db" --quiet --checks='-*,readability-identifier-naming' \
    --export-fixes="$work/round/fixes/$name.yaml" "$file" >"$work/round/logs/$name.log" 2>&1 || true
  grep -q 'overlaps with another fix' "$work/round/logs/$name.log" && echo "$db $file" \
    >"$work/round/again/$name" || true
}
export -f tidy_one
export work root

cp "$work/sources" "$work/todo"
for round in $(seq 1 15); do
  rm -rf "$work/round"
  mkdir -p "$work/round/fixes" "$work/round/logs" "$work/round/again"
  xargs -P "$jobs" -L 1 bash -c 'tidy_one "$0" "$1"' <"$work/todo"

  # A source that did not parse gives no fixes: stop before anything more changes.
  if grep -l -E '\[clang-diagnostic-error\]' "$work"/round/logs/*.log; then
    echo "rename: the sources above did not parse (their logs are in $work/round/logs)" >&2
    exit 1
  fi

  # Two corrections to the fixes. clang-tidy 14 also "renames" the `&` or `=` of a lambda that
  # captures the variable by default, which breaks the lambda: only replacements of the old name
  # itself are kept. And an accessor named like the type it returns takes `Get`: in its class,
  # `Screen& Screen()` would hide the type `Screen`. Every rename goes to renames.txt.
  python3 - "$work/round/fixes" "$work/renames.txt" <<'EOF'
import glob, re, sys, yaml
fixes, renames_file = sys.argv[1], sys.argv[2]
contents = {}
def text_of(path):
    if path not in contents:
        contents[path] = open(path, "rb").read()
    return contents[path]
renamed, dropped, renames = set(), 0, set()
for path in glob.glob(f"{fixes}/*.yaml"):
    document = yaml.safe_load(open(path)) or {}
    for diagnostic in document.get("Diagnostics") or []:
        message = diagnostic["DiagnosticMessage"]
        match = re.match(r"invalid case style for ([a-z ]+) '([^']+)'", message["Message"])
        if not match or not message["FilePath"]:
            continue
        kind, old = match.groups()
        # The declaration's words before its name, where an accessor's type is written.
        text = text_of(message["FilePath"])
        start = text.rfind(b"\n", 0, message["FileOffset"]) + 1
        declared = text[start:message["FileOffset"]].decode("utf-8", "replace")
        kept = []
        for replacement in message.get("Replacements") or []:
            begin, end = replacement["Offset"], replacement["Offset"] + replacement["Length"]
            if text_of(replacement["FilePath"])[begin:end] != old.encode():
                dropped += 1
                continue
            new = replacement["ReplacementText"]
            if kind == "method" and re.search(rf"\b{new}\b", declared):
                renamed.add(f"{old} -> Get{new}")
                replacement["ReplacementText"] = new = "Get" + new
            renames.add(f"{kind.replace(' ', '-')} {old} {new}")
            kept.append(replacement)
        message["Replacements"] = kept
    yaml.safe_dump(document, open(path, "w"), sort_keys=False)
for line in sorted(renamed):
    print(f"rename: accessor {line}", file=sys.stderr)
if dropped:
    print(f"rename: {dropped} replacements of a lambda's default capture left out", file=sys.stderr)
with open(renames_file, "a") as out:
    out.writelines(f"{line}\n" for line in sorted(renames))
EOF
  clang-apply-replacements-14 "$work/round/fixes"
  cat "$work"/round/again/* >"$work/todo" 2>/dev/null || true
  [ -s "$work/todo" ] || break
  echo "rename: round $round done; $(wc -l <"$work/todo") sources again" >&2
done

# Designated initializers: `.old =` or `.old{` after `{`, `,`, `(` or a line's indentation.
python3 - "$root" "$work/renames.txt" <<'EOF'
import re, subprocess, sys
root, renames_file = sys.argv[1], sys.argv[2]
renames = {old: new for kind, old, new in map(str.split, open(renames_file))
           if kind.endswith("member")}
pattern = re.compile(r"(^|[{,(\s])\.(" + "|".join(map(re.escape, renames)) + r")\b(?=\s*[={])",
                     re.M)
for name in subprocess.check_output(["git", "ls-files", "*.cpp", "*.h"], cwd=root,
                                    text=True).split():
    path = f"{root}/{name}"
    text = open(path, encoding="utf-8").read()
    changed = pattern.sub(lambda m: m.group(1) + "." + renames[m.group(2)], text)
    if changed != text:
        open(path, "w", encoding="utf-8").write(changed)
        print(f"rename: designators in {name}", file=sys.stderr)
EOF

# Comments that name a renamed identifier with an underscore inside it (`frames_played_`,
# /*only_always=*/): words of the text like `screen` stay, and so do string literals, which may be
# what a file holds.
python3 - "$root" "$work/renames.txt" <<'EOF'
import re, subprocess, sys
root, renames_file = sys.argv[1], sys.argv[2]
renames = {old: new for kind, old, new in map(str.split, open(renames_file))
           if "_" in old.strip("_")}
pattern = re.compile(r"(?<![\w.])(" + "|".join(map(re.escape, renames)) + r")(?!\w)")
def comments(line):
    # The [start, end) spans of the line's comments, outside string and character literals.
    spans, quote, i = [], None, 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            spans.append((i, len(line)))
            break
        elif line.startswith("/*", i):
            end = line.find("*/", i + 2)
            end = len(line) if end < 0 else end + 2
            spans.append((i, end))
            i = end
            continue
        i += 1
    return spans
for name in subprocess.check_output(["git", "ls-files", "*.cpp", "*.h"], cwd=root,
                                    text=True).split():
    path = f"{root}/{name}"
    lines = open(path, encoding="utf-8").read().split("\n")
    changed = False
    for n, line in enumerate(lines):
        for start, end in reversed(comments(line)):
            text = pattern.sub(lambda m: renames[m.group(1)], line[start:end])
            if text != line[start:end]:
                line = line[:start] + text + line[end:]
                changed = True
        lines[n] = line
    if changed:
        open(path, "w", encoding="utf-8").write("\n".join(lines))
        print(f"rename: comments in {name}", file=sys.stderr)
EOF

# clang-tidy does not look whether a new name is taken: a new name already in use somewhere (a
# local that now hides a member of the same name, say) is listed for a reader to look at, and two
# old names given one new name stop the run.
python3 - "$root" "$work/renames.txt" <<'EOF'
import collections, re, subprocess, sys
root, renames_file = sys.argv[1], sys.argv[2]
olds = collections.defaultdict(set)
for kind, old, new in map(str.split, open(renames_file)):
    olds[new].add(old)
used = collections.defaultdict(set)
for name in subprocess.check_output(["git", "ls-files", "*.cpp", "*.h"], cwd=root,
                                    text=True).split():
    text = subprocess.run(["git", "show", f"HEAD:{name}"], cwd=root, capture_output=True,
                          text=True).stdout
    for word in set(re.findall(r"\b[A-Za-z_]\w*", text)) & olds.keys():
        used[word].add(name)
for new in sorted(used):
    print(f"rename: look at {'/'.join(sorted(olds[new]))} -> {new}, a name already in "
          f"{', '.join(sorted(used[new]))}", file=sys.stderr)
shared = {new: old for new, old in olds.items() if len(old) > 1}
for new, old in sorted(shared.items()):
    print(f"rename: {', '.join(sorted(old))} all became {new}", file=sys.stderr)
sys.exit(1 if shared else 0)
EOF
# EM_JS's JavaScript names the function's parameters, which no fix reaches.
git grep -n 'EM_JS(' -- '*.cpp' '*.h' | sed 's/^/rename: look at the parameters in /' >&2 || true

git diff --name-only -- '*.cpp' '*.h' | xargs -r clang-format -i
git diff --stat | tail -1

# Whatever the check still finds, once per place.
xargs -P "$jobs" -L 1 sh -c 'clang-tidy-14 -p "$0" --quiet \
  --checks="-*,readability-identifier-naming" "$1" 2>/dev/null || true' <"$work/sources" |
  grep -E ': (error|warning): ' | sort -u >"$work/left.txt" || true
if [ -s "$work/left.txt" ]; then
  cat "$work/left.txt" >&2
  echo "rename: $(wc -l <"$work/left.txt") findings left for a hand to fix" >&2
  exit 1
fi
echo "rename: no finding left" >&2
