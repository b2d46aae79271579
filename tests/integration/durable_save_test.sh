#!/usr/bin/env bash
# A save reaches the disk in the order that survives a power loss: each temporary file is
# synced before it is renamed over its target, and the folder is synced after the renames.
# Watched with strace on rv38-cli new (the same writer as every save and backup).
#
#   durable_save_test.sh RV38_CLI
set -euo pipefail
cli=$1
command -v strace >/dev/null || { echo "strace is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The leak checker of a sanitized build cannot run under ptrace; the rest of it can.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 -o "$work/trace" \
  "$cli" new "$work/doc.dat" >/dev/null 2>&1
[ -s "$work/doc.dat" ] && [ -s "$work/doc.fre" ] || { echo "the files were not written"; exit 1; }

python3 - "$work/trace" "$work" <<'PY'
import re, sys
trace, folder = sys.argv[1], sys.argv[2]
fds, synced, events = {}, set(), []
for line in open(trace):
    m = re.search(r'openat\(AT_FDCWD, "([^"]+)".*\) = (\d+)', line)
    if m:
        fds[m.group(2)] = m.group(1)
        continue
    m = re.search(r'f(?:data)?sync\((\d+)\)\s*= 0', line)
    if m:
        path = fds.get(m.group(1), "?")
        synced.add(path)
        events.append(("sync", path))
        continue
    m = re.search(r'rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)"', line)
    if m:
        events.append(("rename", m.group(1), m.group(2)))
problems = []
# Each save's temporary files carry its own ending: ".NAME.rv38-save-PID-N".
def temporary(path):
    return re.search(r'\.rv38-save(-\d+-\d+)?$', path) is not None
renames = [e for e in events if e[0] == "rename" and temporary(e[1]) and not temporary(e[2])]
targets = {e[2] for e in renames}
for name in ("doc.dat", "doc.fre"):
    if f"{folder}/{name}" not in targets:
        problems.append(f"{name} was not put in place by a rename")
for i, e in enumerate(events):
    if e[0] == "rename" and e in renames and ("sync", e[1]) not in events[:i]:
        problems.append(f"{e[1]} renamed before it was synced")
last = max(i for i, e in enumerate(events) if e in renames)
if ("sync", folder) not in events[last + 1:]:
    problems.append("the folder was not synced after the renames")
if problems:
    print("\n".join(problems))
    print("".join(open(trace)))
    sys.exit(1)
print("synced before the renames, folder synced after")
PY
