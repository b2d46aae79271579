#!/usr/bin/env python3
"""The sums of bench/link_timeline.sh: reads the simulator's timelines (and strace logs)
that a run left in a folder and prints where each block's time went.

    link_timeline.py WORK_DIR
"""
import os, re, statistics, sys

WORK = sys.argv[1]
BYTE_US = 1e6 / 960  # 9600 baud, ten bits a byte
REQUEST = {"read": 4, "write": 22}
REPLY = {"read": 22, "write": 1}
CODE = {"read": ord("R"), "write": ord("W")}

def summary(values):
    v = sorted(values)
    if not v:
        return "         -"
    p90 = v[min(len(v) - 1, int(0.9 * len(v)))]
    return f"{statistics.median(v):9.1f} {p90:9.1f} {v[-1]:9.1f}"

def row(name, values, line=None):
    note = f"   (line {line:.1f})" if line is not None else ""
    print(f"  {name:<54} {summary(values)}{note}")

def sim_side(op):
    rx, waited, replies, offset = [], [], [], 0
    with open(f"{WORK}/{op}.sim") as f:
        for line in f:
            w = line.split()
            if w[0] == "clock":
                offset = int(w[1]) - int(w[2])  # realtime minus monotonic
            elif w[0] == "rx":
                rx.append(int(w[1]) / 1000)
                waited.append(int(w[3]) / 1000 if len(w) > 3 else None)  # older simulators
            elif w[0] == "reply":
                code, arrived, first_due, first_sent, last_due, last_sent, size = map(int, w[1:])
                replies.append((code, arrived / 1000, first_sent / 1000, last_due / 1000, last_sent / 1000,
                                first_due / 1000))
    return rx, waited, replies, offset / 1000

def program_side(op):
    path = f"{WORK}/{op}.strace"
    if not os.path.exists(path):
        return None
    fd, events = None, []  # (time, "w" or "r", count)
    with open(path) as f:
        for line in f:
            m = re.match(r"\d+\s+([\d.]+) (\w+)\((\d+|AT_FDCWD), (.*) = (-?\d+)", line)
            if not m:
                continue
            t, call, first, rest, result = float(m[1]) * 1e6, m[2], m[3], m[4], int(m[5])
            if call == "openat" and '"/dev/pts/' in rest and result >= 0:
                fd = result
            elif fd is not None and first == str(fd) and result > 0 and call in ("read", "write"):
                events.append((t, call[0], result))
    return events

print(f"{'gap (us)':<56} {'median':>9} {'p90':>9} {'max':>9}")
for op in ("read", "write"):
    req, rep, code = REQUEST[op], REPLY[op], CODE[op]
    rx, waited, replies, offset = sim_side(op)
    line_us = (req + rep) * BYTE_US
    # Each block: the read that completed its request, and its reply.
    blocks, j = [], 0
    for r in replies:
        while j + 1 < len(rx) and rx[j + 1] <= r[1]:
            j += 1
        if r[0] == code and j < len(rx) and rx[j] <= r[1]:
            # (request in, arrived, first sent, last due, last sent, first due, CPU wait)
            blocks.append((rx[j],) + r[1:] + (waited[j],))
    print(f"{op}: {len(blocks)} blocks, line time {line_us:.1f} us a block")
    row("sim: request in -> first reply byte out", [b[2] - b[0] for b in blocks], (req + 1) * BYTE_US)
    late = [b[4] - b[3] for b in blocks]
    row("sim: last reply byte sent after its due time", late)
    known = all(b[6] is not None for b in blocks)
    if known:
        row("sim: awake while waiting for a request", [b[6] for b in blocks])
    # Block to block on the simulator's clock is the line time plus these parts.
    seen, late_sum, back, trip, cpu, cycles = [], 0.0, 0.0, [], 0.0, []
    for b, nxt in zip(blocks, blocks[1:]):
        if nxt[0] - b[0] > 10 * line_us:
            continue  # a pause (a retry), not pacing
        cycles.append(nxt[0] - b[0])
        seen.append(b[1] - b[0])
        late_sum += b[4] - b[3]
        back += b[5] - b[1] - (req + 1) * BYTE_US  # negative when the line's clock ran ahead
        trip.append(nxt[0] - b[4])
        cpu += nxt[6] or 0.0
    row("sim: last reply byte out -> next request in", trip, 0.0)
    row("sim: block to block", cycles, line_us)
    excess = sum(cycles) - line_us * len(cycles)
    print(f"  beyond the line: {excess / 1e3:.1f} ms over {len(cycles)} blocks, "
          f"{100 * excess / (line_us * len(cycles)):.2f} % of their line time; of it")
    for name, value in (("request read -> its reply's clock started", sum(seen)),
                        ("last reply byte sent late", late_sum),
                        ("round trip through the program", sum(trip)),
                        ("  (of it, the simulator awake, not yet reading)", cpu if known else None),
                        ("taken back by the line's clock", back)):
        if value is not None:
            print(f"    {name:<52} {value / 1e3:8.1f} ms")
    events = program_side(op)
    if events is None:
        continue
    waits, turns, hand_in, hand_out = [], [], [], []
    writes = [i for i, e in enumerate(events) if e[1] == "w" and e[2] == req]
    for n, i in enumerate(writes):
        reads = [e for e in events[i + 1:(writes[n + 1] if n + 1 < len(writes) else len(events))] if e[1] == "r"]
        if not reads:
            continue
        waits.append(reads[0][0] - events[i][0])
        if n + 1 < len(writes):
            turns.append(events[writes[n + 1]][0] - reads[-1][0])
    row("program: request written -> first reply byte read", waits, (req + 1) * BYTE_US)
    row("program: last reply byte read -> next request written", turns, 0.0)
    # Across the two clocks: the pseudo-terminal and the wake-up on each side.
    sim_rx = [t + offset for t in rx]
    sim_last = [b[4] + offset for b in blocks]
    j = 0
    for i in writes:
        t = events[i][0]
        while j < len(sim_rx) and sim_rx[j] < t:
            j += 1
        if j < len(sim_rx) and sim_rx[j] - t < 100_000:
            hand_in.append(sim_rx[j] - t)
    reads = [e[0] for e in events if e[1] == "r"]
    j = 0
    for t in sim_last:
        while j < len(reads) and reads[j] < t:
            j += 1
        if j < len(reads) and reads[j] - t < 100_000:
            hand_out.append(reads[j] - t)
    row("both: program writes -> simulator reads", hand_in)
    row("both: simulator writes last byte -> program reads", hand_out)
