#!/usr/bin/env python3
"""The program's side of radio_sim_test.sh: talks to rv38-radio-sim over its pseudo-terminal
and checks every reply byte for byte, the stored memory and each fault option.

    radio_sim_test.py PATH/TO/rv38-radio-sim WORK_DIR
"""
import os, select, signal, subprocess, sys, termios, time, tty

SIM, WORK = sys.argv[1], sys.argv[2]
MEMORY = 27072
BLOCKS = range(0, MEMORY, 16)
failures = []

def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)

class Radio:
    def __init__(self, *args):
        self.proc = subprocess.Popen([SIM, "--idle-exit", "20", *args],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.dev = self.proc.stdout.readline().decode().rstrip("\n")
        self.fd = os.open(self.dev, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)

    def send(self, data):
        termios.tcflush(self.fd, termios.TCIOFLUSH)
        os.write(self.fd, data)

    def read(self, n, timeout=0.3):
        out, end = b"", time.monotonic() + timeout
        while len(out) < n:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                break
            out += os.read(self.fd, n - len(out))
        return out

    def ask(self, data, n, timeout=0.3):
        self.send(data)
        return self.read(n, timeout)

    def quiet(self, data, wait=0.15):
        """Nothing at all comes back for data."""
        self.send(data)
        return self.read(1, wait) == b""

    def stop(self, sig=signal.SIGTERM):
        os.close(self.fd)
        self.proc.send_signal(sig)
        self.proc.wait(10)
        return self.proc.returncode

def contents(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""

def cs(data):
    return sum(data) & 0xFF

def read_req(a, length=16):
    return b"R" + bytes([a >> 8, a & 0xFF, length])

def block_reply(a, data):
    body = bytes([a >> 8, a & 0xFF, 16]) + data
    return b"W" + body + bytes([cs(body), 6])

write_req = block_reply  # the write frame has the same shape as the read reply

def pattern(seed):
    return bytes((i * 7 + seed + (i >> 8)) & 0xFF for i in range(MEMORY))

# --- A full read and a full write, and the saved memory --------------------------------
image = pattern(3)
with open(f"{WORK}/in.bin", "wb") as f:
    f.write(image + b"\x5A")  # a full image file carries one more byte
r = Radio("--memory", f"{WORK}/in.bin", "--save", f"{WORK}/out.bin")
check(r.ask(b"PROGRAM", 3) == b"ZB\x06", "programming accepted")
check(r.ask(b"\x02", 16) == b"IZB7171K\x00V300\x00\x00\x00", "default identification")
got = bytearray()
for a in BLOCKS:
    reply = r.ask(read_req(a), 22)
    check(reply == block_reply(a, image[a:a + 16]), f"read block {a}")
    got += reply[4:20]
check(bytes(got) == image, "full read gives the memory file")
new = pattern(11)
for a in BLOCKS:
    check(r.ask(write_req(a, new[a:a + 16]), 1) == b"\x06", f"write block {a}")
check(r.ask(read_req(160), 22) == block_reply(160, new[160:176]), "read back a written block")
check(r.ask(b"END", 1) == b"\x06", "end acknowledged")
check(contents(f"{WORK}/out.bin") == new, "session with writes saved at END")
check(r.quiet(read_req(0)), "no reads after END")
check(r.stop() == 0, "clean exit on SIGTERM")

# --- Frames the radio must not answer; byte-stream parsing ----------------------------
r = Radio("--model", "AB12", "--version", "V9")
check(r.quiet(b"\x02") and r.quiet(read_req(0)), "nothing answered before PROGRAM")
check(r.quiet(b"PROGRA"), "part of PROGRAM is not answered")
time.sleep(0.25)  # the lone part frame is thrown away ...
check(r.quiet(b"M"), "... so its tail is not a request")
check(r.ask(b"xx\x00PRPROGRAM", 3) == b"ZB\x06", "noise and false starts before PROGRAM")
check(r.ask(b"\x02", 16) == b"IAB12\x00\x00\x00\x00V9\x00\x00\x00\x00\x00", "short model and version padded with NUL")
r.send(b"R\x00")
time.sleep(0.03)
os.write(r.fd, b"\x20\x10")
check(r.read(22) == block_reply(32, b"\xff" * 16), "request split across reads; blank memory is FF")
check(r.ask(b"EX\x02", 16)[:1] == b"I", "a false END start is dropped byte by byte")
check(r.quiet(read_req(MEMORY - 15)) and r.quiet(read_req(MEMORY)) and r.quiet(read_req(0xFFF0)),
      "blocks reaching past the memory are not answered")
check(r.ask(read_req(MEMORY - 16), 22)[-1:] == b"\x06", "last block answered")
check(r.quiet(read_req(0, 8)), "a block length other than 16 is not answered")
good = write_req(48, bytes(range(16)))
check(r.quiet(good[:-2] + bytes([good[-2] ^ 1, 6])), "write with a bad checksum not acknowledged")
check(r.quiet(good[:-1] + b"\x07"), "write without the closing 06 not acknowledged")
check(r.ask(read_req(48), 22) == block_reply(48, b"\xff" * 16), "refused writes stored nothing")
check(r.ask(good + read_req(48), 23) == b"\x06" + block_reply(48, bytes(range(16))),
      "two requests in one write are both answered")
check(r.ask(b"PROGRAM", 3) == b"ZB\x06", "PROGRAM repeated inside a session")
check(r.ask(b"END", 1) == b"\x06" and r.ask(b"PROGRAM", 3) == b"ZB\x06", "a new session after END")
r.stop()

# --- Fault options ---------------------------------------------------------------------
r = Radio("--fail-first-program", "--corrupt-block", "0x20", "--no-end-ack",
          "--save", f"{WORK}/noack.bin")
check(r.quiet(b"PROGRAM", 0.3), "first PROGRAM unanswered")
check(r.quiet(b"\x02"), "ignored PROGRAM opens no session")
check(r.ask(b"PROGRAM", 3) == b"ZB\x06", "repeated PROGRAM answered")
bad = r.ask(read_req(32), 22)
check(len(bad) == 22 and bad != block_reply(32, b"\xff" * 16)
      and bad[:4] == b"W\x00\x20\x10" and bad[-2:] == block_reply(32, b"\xff" * 16)[-2:]
      and sum(x != y for x, y in zip(bad, block_reply(32, b"\xff" * 16))) == 1,
      "corrupted block: one data byte altered, checksum of the true data")
check(r.ask(read_req(32), 22) == block_reply(32, b"\xff" * 16), "second read of that block is correct")
check(r.ask(write_req(0, b"\x11" * 16), 1) == b"\x06", "write acknowledged")
check(r.quiet(b"END", 0.3), "END unanswered with --no-end-ack")
time.sleep(0.1)
check(contents(f"{WORK}/noack.bin")[:16] == b"\x11" * 16, "unacknowledged END still saves")
check(r.quiet(read_req(0)), "unacknowledged END still ends the session")
r.stop()

r = Radio("--delay", "400")
check(r.quiet(b"PROGRAM", 0.2), "no reply before the delay")
check(r.read(3, 1.0) == b"ZB\x06", "reply after the delay")
r.stop()

def loss_pattern(seed_percent):
    r = Radio("--loss", seed_percent)
    r.ask(b"PROGRAM", 3, 0.1)
    seen = "".join("1" if r.ask(b"\x02", 16, 0.05) else "0" for _ in range(40))
    r.stop()
    return seen

first = loss_pattern("7:50")
check("0" in first and "1" in first, "--loss drops some replies and keeps others")
check(loss_pattern("7:50") == first, "--loss is the same for the same seed")
check(loss_pattern("7:0") == "1" * 40, "--loss with 0 % drops nothing")

# --- Paced like a 9600-baud line ---------------------------------------------------------
# However late the simulator runs and catches up, back-to-back blocks never take less
# than the line's own time for their bytes, counted from the request that opened the
# session (nothing before it could be caught up on).
BYTE = 10 / 9600
r = Radio("--paced")
start = time.monotonic()
check(r.ask(b"PROGRAM", 3, 1.0) == b"ZB\x06", "paced: programming accepted")
line = (7 + 3) * BYTE
for a in range(0, 160, 16):
    check(r.ask(read_req(a), 22, 1.0) == block_reply(a, b"\xff" * 16), f"paced: read block {a}")
    check(r.ask(write_req(a, bytes([a]) * 16), 1, 1.0) == b"\x06", f"paced: write block {a}")
    line += (4 + 22 + 22 + 1) * BYTE
took = time.monotonic() - start
check(took >= line, f"paced: {took:.4f} s for {line:.4f} s of line time")
r.stop()

# --- Slow to leave programming mode ------------------------------------------------------
r = Radio("--slow-exit", "600")
r.ask(b"PROGRAM", 3)
check(r.ask(b"END", 1) == b"\x06", "--slow-exit: END answered")
check(r.quiet(b"PROGRAM", 0.3), "--slow-exit: PROGRAM right after END gets nothing")
time.sleep(0.4)
check(r.read(1, 0.1) == b"", "--slow-exit: the ignored PROGRAM is not answered late")
check(r.ask(b"PROGRAM", 3) == b"ZB\x06", "--slow-exit: PROGRAM answered once the time is over")
r.stop()

# --- A single-wire cable hands the program's bytes back --------------------------------
FF = b"\xff" * 16
r = Radio("--echo", "--slow-exit", "600")
check(r.ask(read_req(0), 5) == read_req(0), "--echo: ignored bytes come back, and nothing else")
check(r.ask(b"PROGRAM", 10) == b"PROGRAMZB\x06", "--echo: the request comes back, then the reply")
check(r.ask(read_req(32), 26) == read_req(32) + block_reply(32, FF), "--echo: a read")
check(r.ask(b"PROGRAM\x02", 27) == b"PROGRAM\x02ZB\x06IZB7171K\x00V300\x00\x00\x00",
      "--echo: two requests in one write come back at once, then both replies")
r.send(b"R\x00")
check(r.read(2, 0.05) == b"R\x00", "--echo: the start of a request comes back at once")
os.write(r.fd, b"\x20\x10")
check(r.read(24) == b"\x20\x10" + block_reply(32, FF), "--echo: the rest of it, then the reply")
check(r.ask(b"END", 4) == b"END\x06", "--echo: END")
check(r.ask(b"PROGRAM", 10, 0.3) == b"PROGRAM", "--echo: ignored after END with --slow-exit, still echoed")
r.stop()

r = Radio("--echo", "--loss", "7:100")
check(r.ask(b"PROGRAM", 10, 0.3) == b"PROGRAM", "--echo: a lost reply leaves the echo")
r.stop()
r = Radio("--echo", "--noise", "7:100")
got = r.ask(b"PROGRAM", 10)
check(len(got) == 10 and got[:7] == b"PROGRAM" and all(x != y for x, y in zip(got[7:], b"ZB\x06")),
      "--echo: noise at 100 % garbles every reply byte and never the echo")
r.stop()

# Paced, request byte k comes back in its own byte time on the line, so the echo takes no
# time of the exchange: the reply is due as without it, a byte time after the last echo.
BYTE_NS = 1e9 / 960
r = Radio("--paced", "--echo", "--timeline", f"{WORK}/echo.timeline")
check(r.ask(b"PROGRAM", 10, 1.0) == b"PROGRAMZB\x06", "paced --echo: PROGRAM")
for a in (0, 16):
    check(r.ask(read_req(a), 26, 1.0) == read_req(a) + block_reply(a, FF), f"paced --echo: read block {a}")
r.stop()
with open(f"{WORK}/echo.timeline") as f:
    lines = [line.split() for line in f]
echoes = [[int(x) for x in w[1:]] for w in lines if w[0] == "echo"]
replies = [[int(x) for x in w[2:]] for w in lines if w[0] == "reply"]
check([e[4] for e in echoes] == [7, 4, 4] and [reply[5] for reply in replies] == [3, 22, 22],
      "paced --echo: an echo line per request, the replies' sizes without the echo")
for (echo_first, _, echo_last, _, count), (arrived, reply_first, *_) in zip(echoes, replies):
    check(round((echo_last - echo_first) / BYTE_NS) == count - 1
          and round((reply_first - echo_last) / BYTE_NS) == 1
          and round((reply_first - arrived) / BYTE_NS) <= count + 1,
          f"paced --echo: {count}-byte request echoed in its own line time, the reply due as without echo")

# --- Noise on the line ------------------------------------------------------------------
def noisy_replies(seed_percent):
    r = Radio("--noise", seed_percent)
    replies = [r.ask(b"PROGRAM", 3)] + [r.ask(read_req(a), 22) for a in range(0, 320, 16)]
    r.stop()
    return replies

clean = [b"ZB\x06"] + [block_reply(a, FF) for a in range(0, 320, 16)]
first = noisy_replies("7:50")
changed = sum(x != y for got, want in zip(first, clean) for x, y in zip(got, want))
check([len(x) for x in first] == [len(x) for x in clean], "--noise keeps the length of every reply")
check(0.3 < changed / sum(map(len, clean)) < 0.7, f"--noise 50 %: {changed} bytes garbled")
check(noisy_replies("7:50") == first, "--noise garbles the same bytes the same way for the same seed")
check(noisy_replies("8:50") != first, "--noise garbles others for another seed")
check(noisy_replies("7:0") == clean, "--noise with 0 % garbles nothing")

# --- A USB adapter's latency timer: bytes leave only at its ticks ----------------------
def timed_ask(r, data, n):
    """The reply and when each part of it arrived."""
    r.send(data)
    sent, got, times = time.monotonic(), b"", []
    while len(got) < n and select.select([r.fd], [], [], 1.0)[0]:
        got += os.read(r.fd, n - len(got))
        times.append(time.monotonic())
    return got, [t - sent for t in times], times

TICK = 0.3
r = Radio("--paced", "--burst", str(int(TICK * 1000)))
_, _, times = timed_ask(r, b"PROGRAM", 3)
arrivals, waits = list(times), []
for offset in (0.05, 0.12, 0.19):
    time.sleep(offset)
    got, after, times = timed_ask(r, read_req(48), 22)
    # Paced, the reply's bytes would come one by one; due before the same tick, they come at once.
    check(got == block_reply(48, FF) and len(times) == 1, f"--burst: reply in one piece, {len(times)} reads")
    arrivals += times
    waits.append(after[-1])
r.stop()
off_tick = max(min(p, TICK - p) for p in ((t - arrivals[0]) % TICK for t in arrivals))
check(off_tick < 0.06, f"--burst: bytes arrive only at the ticks ({off_tick:.3f} s off one)")
check(max(waits) > 0.1 and max(waits) < TICK + 0.15, f"--burst: replies held back up to a tick: {waits}")

# --- The adapter pulled out, and plugged in again ---------------------------------------
def hung_up(fd, timeout=3.0):
    """The program's descriptor reports a hang-up or error, and a read ends."""
    p = select.poll()
    p.register(fd, select.POLLIN)
    events = p.poll(timeout * 1000)
    if not events or not events[0][1] & (select.POLLHUP | select.POLLERR):
        return False
    try:
        return os.read(fd, 1) == b""
    except OSError:
        return True

def stderr_line(proc, start, timeout=3.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end and select.select([proc.stderr], [], [], end - time.monotonic())[0]:
        line = proc.stderr.readline().decode()
        if line.startswith(start):
            return line.rstrip("\n")
    return ""

link = f"{WORK}/unplugged"
r = Radio("--unplug-after", "3", "--link", link, "--save", f"{WORK}/unplug.bin")
r.ask(b"PROGRAM", 3)
check([r.ask(read_req(a), 22) for a in (0, 16, 32)] == [block_reply(a, FF) for a in (0, 16, 32)],
      "--unplug-after: the blocks before the unplug are answered, the last one too")
check(hung_up(r.fd), "--unplug-after: the program's port hangs up")
check(not os.path.lexists(link), "--unplug-after: the link is gone")
check(r.proc.wait(5) == 0 and os.path.getsize(f"{WORK}/unplug.bin") == MEMORY,
      "--unplug-after without --replug-after: exits and saves")
os.close(r.fd)

r = Radio("--unplug-after", "2", "--replug-after", "300", "--link", link)
r.ask(b"PROGRAM", 3)
r.ask(write_req(0, b"\x44" * 16), 1)
r.ask(read_req(16), 22)
check(hung_up(r.fd) and not os.path.lexists(link), "--replug-after: unplugged first")
device = stderr_line(r.proc, "replugged ").removeprefix("replugged ")
check(device.startswith("/dev/") and os.path.realpath(link) == os.path.realpath(device),
      f"--replug-after: the link points at the new device {device!r}")
os.close(r.fd)
r.fd = os.open(link, os.O_RDWR | os.O_NOCTTY)
tty.setraw(r.fd)
check(r.quiet(read_req(0)), "--replug-after: the old session is over")
check(r.ask(b"PROGRAM", 3) == b"ZB\x06", "--replug-after: a new PROGRAM is answered")
check(r.ask(read_req(0), 22) == block_reply(0, b"\x44" * 16), "--replug-after: the memory is kept")
check(r.ask(read_req(32), 22) == block_reply(32, FF), "--replug-after: the unplug happens once")
check(r.stop() == 0, "--replug-after: clean exit")

# --- Mistakes in the options are usage errors -------------------------------------------
for args in (["--noise", "7"], ["--noise", "7:101"], ["--noise", "x:1"], ["--burst", "0"], ["--burst", "1.5"],
             ["--slow-exit", "-1"], ["--unplug-after", "-1"], ["--replug-after", "100"], ["--echo=1"],
             ["--unplug-after", "1", "--replug-after", "86400001"]):
    check(subprocess.run([SIM, *args], capture_output=True, timeout=10).returncode == 2, f"usage error: {args}")

# --help answers on standard output with status 0, as every program's --help does.
for flag in ("--help", "-h"):
    p = subprocess.run([SIM, flag], capture_output=True, timeout=10)
    check(p.returncode == 0 and p.stdout.startswith(b"usage: rv38-radio-sim") and not p.stderr,
          f"{flag} prints the usage on stdout, status 0")

# --- Saving on signals, idle exit, link, bad memory file -------------------------------
r = Radio("--save", f"{WORK}/usr1.bin", "--link", f"{WORK}/radio")
check(os.path.realpath(f"{WORK}/radio") == os.path.realpath(r.dev), "--link points at the device")
r.ask(b"PROGRAM", 3)
r.ask(write_req(16, b"\x22" * 16), 1)
r.proc.send_signal(signal.SIGUSR1)
time.sleep(0.2)
saved = contents(f"{WORK}/usr1.bin")
check(len(saved) == MEMORY and saved[16:32] == b"\x22" * 16 and saved[:16] == b"\xff" * 16, "SIGUSR1 saves")
r.ask(write_req(0, b"\x33" * 16), 1)
check(r.stop(signal.SIGINT) == 0, "clean exit on SIGINT")
check(contents(f"{WORK}/usr1.bin")[:16] == b"\x33" * 16, "SIGINT saves")
check(not os.path.lexists(f"{WORK}/radio"), "link removed on exit")

p = subprocess.run([SIM, "--idle-exit", "0.3", "--save", f"{WORK}/idle.bin"],
                   capture_output=True, timeout=10)
check(p.returncode == 0 and os.path.getsize(f"{WORK}/idle.bin") == MEMORY, "idle exit saves, status 0")
check(p.stdout.decode().startswith("/dev/") and p.stdout.count(b"\n") == 1, "stdout is the device line only")

with open(f"{WORK}/short.bin", "wb") as f:
    f.write(b"\0" * (MEMORY - 1))
check(subprocess.run([SIM, "--memory", f"{WORK}/short.bin"], capture_output=True, timeout=10).returncode == 2,
      "memory file of the wrong size refused")

sys.exit(1 if failures else 0)
