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
