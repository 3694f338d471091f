#!/usr/bin/env python3
"""Helpers of scripts/endurance.sh that are easier in Python than in bash.

  gestures SEED SECONDS OUTDIR      seeded random gesture scripts for monitor-sim play
  vary-osd SEED RUN STATE EXPECT    new monitor settings for one start, and the values TAVRIX should save
  kill-during-writes PID PREFS MODE SEED RUN
                                    kill -9 at a moment chosen for this run; prints when
  check-prefs BEFORE PREFS EXPECT   the store after a kill against what it held before
  check-log FOLDER BEFORE GREW      the log folder after a kill
  check-loaded FOLDER BEFORE        the start read the stored settings back
  presses CONSOLE                   left button presses and releases in TAVRIX's console (- for stdin)

Each prints its figures on one line; a failed check exits 1 with the reason.
"""
import json
import math
import os
import random
import re
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "tools", "monitor-sim", "gestures"))

from generate import Script  # noqa: E402  (the panel's report timing)

PANEL = 4095
# Settings varied between starts and the preference each one is saved under
# (the monitor's 0..100 values are stored unchanged). Brightness and contrast
# are the first of the sixteen saves, volume the fourteenth: a kill between
# them shows as a partial update.
VARIED = {"brightness": "display_brightness", "contrast": "display_contrast", "volume": "display_volume"}


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


# ---------------------------------------------------------------- gestures


class Gestures:
    def __init__(self, rng):
        self.rng = rng
        self.script = None

    def clamp(self, v):
        return max(0, min(PANEL, round(v)))

    def point(self, margin):
        return (self.rng.uniform(margin, PANEL - margin), self.rng.uniform(margin, PANEL - margin))

    def report(self, contacts):
        self.script.report([(self.clamp(x), self.clamp(y)) for x, y in contacts])

    def land(self, fingers):
        """Fingers land one report apart, in a random order."""
        order = list(range(len(fingers)))
        self.rng.shuffle(order)
        for n in range(1, len(fingers)):
            self.report([fingers[i] for i in sorted(order[:n])])

    def lift(self, fingers):
        """Fingers lift one report apart, in a random order, then the empty report."""
        order = list(range(len(fingers)))
        self.rng.shuffle(order)
        for n in range(len(fingers) - 1, 0, -1):
            self.report([fingers[i] for i in sorted(order[:n])])
        self.script.release()

    def travel(self, start, end, reports):
        for i in range(1, reports + 1):
            t = i / reports
            self.report([(sx + (ex - sx) * t, sy + (ey - sy) * t) for (sx, sy), (ex, ey) in zip(start, end)])

    def tap(self, at=None):
        at = at or self.point(50)
        # Most taps rest still; the others wobble by a few units, which is a
        # small move rather than a click.
        wobble = 0 if self.rng.random() < 0.7 else 3
        for _ in range(self.rng.randint(4, 14)):
            self.report([(at[0] + self.rng.randint(-wobble, wobble), at[1] + self.rng.randint(-wobble, wobble))])
        self.script.release()
        return at

    def double_tap(self):
        at = self.tap()
        self.script.wait(self.rng.randint(30, 160))
        self.tap((at[0] + self.rng.randint(-20, 20), at[1] + self.rng.randint(-20, 20)))

    def drag(self):
        start = self.point(100)
        end = self.point(100)
        for _ in range(self.rng.randint(1, 8)):
            self.report([start])
        self.travel([start], [end], self.rng.randint(8, 90))
        for _ in range(self.rng.randint(0, 10)):
            self.report([end])
        self.script.release()

    def direction(self, spread):
        """Up, down, left or right, off by up to `spread` radians."""
        return self.rng.choice((0, 0.5, 1, 1.5)) * math.pi + self.rng.uniform(-spread, spread)

    def parallel(self, count, spacing, distance, reports, angle):
        """Fingers side by side moving together."""
        centre = self.point(spacing * count / 2 + 100)
        dx, dy = distance * math.cos(angle), distance * math.sin(angle)
        start = [(centre[0] + (i - (count - 1) / 2) * spacing, centre[1] + self.rng.randint(-60, 60)) for i in range(count)]
        end = [(x + dx, y + dy) for x, y in start]
        self.land(start)
        for _ in range(self.rng.randint(1, 4)):
            self.report(start)
        self.travel(start, end, reports)
        self.lift(end)

    def two_finger_scroll(self):
        self.parallel(2, self.rng.uniform(250, 600), self.rng.uniform(200, 1500), self.rng.randint(12, 50),
                      self.direction(0.3))

    def three_finger_swipe(self):
        self.parallel(3, self.rng.uniform(200, 350), self.rng.uniform(400, 1000), self.rng.randint(8, 20),
                      self.direction(0.15))

    def two_finger_tap(self):
        centre = self.point(400)
        spacing = self.rng.uniform(250, 500)
        fingers = [(centre[0] - spacing / 2, centre[1]), (centre[0] + spacing / 2, centre[1] + self.rng.randint(-40, 40))]
        self.land(fingers)
        for _ in range(self.rng.randint(2, 10)):
            self.report(fingers)
        self.lift(fingers)

    def pinch(self):
        centre = self.point(1100)
        angle = self.rng.uniform(0, 3.1416)
        near, far = self.rng.uniform(150, 400) / 2, self.rng.uniform(900, 1800) / 2
        if self.rng.random() < 0.5:
            near, far = far, near  # pinch in
        ux, uy = math.cos(angle), math.sin(angle)
        at = lambda r: [(centre[0] - ux * r, centre[1] - uy * r), (centre[0] + ux * r, centre[1] + uy * r)]  # noqa: E731
        self.land(at(near))
        for _ in range(self.rng.randint(1, 4)):
            self.report(at(near))
        self.travel(at(near), at(far), self.rng.randint(15, 50))
        self.lift(at(far))


KINDS = ("tap", "double_tap", "drag", "two_finger_scroll", "pinch", "three_finger_swipe", "two_finger_tap")
WEIGHTS = (22, 10, 20, 20, 14, 10, 4)
CHUNK_SECONDS = 60


def script_ms(script):
    return sum(int(line.split()[1]) for line in script.lines if line.startswith("wait "))


def gestures(seed, seconds, outdir):
    """Chunks of about a minute, each ending with every finger lifted."""
    rng = random.Random(seed)
    g = Gestures(rng)
    counts = dict.fromkeys(KINDS, 0)
    total_ms = 0
    chunk = 0
    os.makedirs(outdir, exist_ok=True)
    while total_ms < seconds * 1000:
        g.script = Script(f"random gestures, seed {seed}, part {chunk + 1}")
        g.script.lines[1] = "# written by scripts/endurance.py; reports every 8-9 ms"
        while script_ms(g.script) < CHUNK_SECONDS * 1000 and total_ms + script_ms(g.script) < seconds * 1000:
            kind = rng.choices(KINDS, WEIGHTS)[0]
            counts[kind] += 1
            getattr(g, kind)()
            # Pauses short enough to fall inside a double-tap window, and longer ones.
            g.script.wait(rng.choice((rng.randint(40, 300), rng.randint(300, 1500))))
        total_ms += script_ms(g.script)
        with open(os.path.join(outdir, f"part-{chunk:04d}.txt"), "w") as f:
            f.write("\n".join(g.script.lines) + "\n")
        chunk += 1
    summary = " ".join(f"{k}={v}" for k, v in counts.items())
    print(f"gestures={sum(counts.values())} parts={chunk} seconds={total_ms / 1000:.1f} {summary}")


# ---------------------------------------------------------------- kill -9 during writes


def vary_osd(seed, run, state, expect):
    """Rewrites the simulator's state file (the simulator is stopped) so that
    brightness, contrast and volume differ from what it held, and writes the
    preference values a complete save of those settings gives."""
    rng = random.Random(f"{seed}/{run}")
    with open(state) as f:
        settings = json.load(f)
    wanted = {}
    for name, key in VARIED.items():
        value = settings[name]
        while value == settings[name]:
            value = rng.randint(0, 100)
        settings[name] = value
        wanted[key] = value
    with open(state + ".new", "w") as f:
        json.dump(settings, f, indent=2)
    os.replace(state + ".new", state)
    with open(expect, "w") as f:
        json.dump(wanted, f)
    print(" ".join(f"{k}={v}" for k, v in wanted.items()))


def file_id(path):
    try:
        st = os.stat(path)
        return (st.st_ino, st.st_mtime_ns, st.st_size)
    except FileNotFoundError:
        return None


def kill_during_writes(pid, prefs, mode, seed, run):
    """mode "any": a moment anywhere in the first seven seconds (start-up,
    window, log, the monitor's queries). mode "save": during the settings
    sync, which saves sixteen preferences one after the other within a few
    milliseconds: right after the n-th of them has replaced the file, n drawn
    from 1..16. Every save renames a new file over the old one, so each shows
    as a new inode; one missed between two looks only makes the kill later."""
    rng = random.Random(f"{seed}/{run}/kill")
    started = time.monotonic()
    if mode == "any":
        delay = rng.uniform(0.05, 7.0)
        time.sleep(delay)
        at = f"{delay * 1000:.0f} ms after start"
    else:
        wanted = rng.randint(1, 16)
        last = file_id(prefs)
        deadline = started + 20
        while file_id(prefs) == last:
            if time.monotonic() > deadline:
                fail("TAVRIX saved no preference within 20 s of starting")
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                fail("TAVRIX ended before saving")
            time.sleep(0.001)
        first = time.monotonic()
        seen = 1
        last = file_id(prefs)
        # The rest of the burst is watched without sleeping; it is over in
        # well under 50 ms.
        while seen < wanted and time.monotonic() - first < 0.05:
            now = file_id(prefs)
            if now != last:
                seen += 1
                last = now
        at = f"after save {seen} of 16 ({(first - started) * 1000:.0f}+{(time.monotonic() - first) * 1000:.1f} ms after start)"
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        fail(f"TAVRIX had already ended before the kill ({at})")
    print(at)


def check_prefs(before_path, prefs, expect_path):
    """Every key held before is still there with its value, or, for a varied
    setting, with the value of this start's monitor. Prints where the kill
    fell: before the settings saves, during them, or after."""
    with open(before_path) as f:
        before = json.load(f)
    with open(expect_path) as f:
        expect = json.load(f)
    if not os.path.exists(prefs):
        fail(f"{prefs} is gone")
    with open(prefs, "rb") as f:
        raw = f.read()
    try:
        after = json.loads(raw)
    except ValueError as e:
        fail(f"{prefs} is not valid JSON ({e}); {len(raw)} bytes")
    if not isinstance(after, dict):
        fail(f"{prefs} holds no JSON object")
    folder = os.path.dirname(os.path.abspath(prefs))
    aside = [n for n in os.listdir(folder) if ".corrupt" in n]
    if aside:
        fail("the store set a file aside as unusable: " + ", ".join(aside))
    for key, value in before.items():
        if key not in after:
            fail(f'key "{key}" was lost')
        allowed = [value] + ([expect[key]] if key in expect else [])
        if after[key] not in allowed or type(after[key]) is not type(value):
            fail(f'key "{key}" holds {after[key]!r}, expected one of {allowed!r}')
    new = sum(1 for key in expect if key in after and after[key] == expect[key] and after[key] != before.get(key))
    phase = "before" if new == 0 else "after" if new == len(expect) else "during"
    leftovers = len(re.findall(r"(?m)^preferences\.json\.[A-Za-z0-9]{6}$", "\n".join(os.listdir(folder))))
    print(f"keys={len(after)} phase={phase} leftovers={leftovers}")


def check_log(folder, before, grew):
    """The folder lists, every log file reads whole as UTF-8 and ends with a
    whole line, every line is stamped, and no start line was lost: there are
    `before` start lines or one more, exactly one more when `grew` is 1 (the
    kill came after the start was logged)."""
    try:
        names = sorted(os.listdir(folder))
    except OSError as e:
        fail(f"cannot list {folder}: {e}")
    numbers = sorted(int(m.group(1)) for n in names if (m := re.fullmatch(r"log_(\d+)\.log", n)))
    if not numbers:
        fail(f"no log file in {folder}")
    stamped = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[[IWE]\] ")
    start_line = re.compile(r"\[I\] TAVRIX \S+ started$")
    lines = bad = started = size = 0
    for number in numbers:
        name = f"log_{number}.log"
        try:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            text = data.decode("utf-8")
        except (OSError, UnicodeDecodeError) as e:
            fail(f"cannot read {name}: {e}")
        size += len(data)
        if data and not data.endswith(b"\n"):
            fail(f"{name} ends in the middle of a line")
        for line in text.splitlines():
            lines += 1
            if not stamped.match(line):
                bad += 1
            elif start_line.search(line):
                started += 1
    if bad:
        fail(f"{bad} of {lines} log lines are not whole stamped lines")
    # Once the oldest file has been rotated away the count starts lower.
    if numbers[0] == 0:
        if started < before or started > before + 1 or (grew and started != before + 1):
            fail(f"{started} start lines in the log, {before} before this start")
    print(f"files={len(numbers)} lines={lines} bytes={size} starts={started}")


# ---------------------------------------------------------------- pointer presses


def check_loaded(folder, before_path):
    """The last start logged the brightness it read from the store at start-up:
    it must be the stored one, so the program itself loaded the file."""
    with open(before_path) as f:
        stored = json.load(f).get("display_brightness")
    numbers = sorted(int(m.group(1)) for n in os.listdir(folder) if (m := re.fullmatch(r"log_(\d+)\.log", n)))
    last = None
    for number in numbers:
        with open(os.path.join(folder, f"log_{number}.log"), encoding="utf-8") as f:
            for line in f:
                if (m := re.search(r"\] 缓存亮度: (-?\d+)$", line.rstrip("\n"))):
                    last = int(m.group(1))
    if last != stored:
        fail(f"the start read brightness {last} from the store, which holds {stored}")
    print(f"loaded brightness={last}")


def presses(console):
    """The plugin prints one line per left button press and release it posts
    on its own (drags); clicks post their press and release together. Counts
    them in order: a press while pressed is a lost release."""
    down = up = double_down = stray_up = 0
    pressed = False
    with (sys.stdin.buffer if console == "-" else open(console, "rb")) as f:
        for raw in f:
            if b"\xf0\x9f\x96\xb1\xef\xb8\x8f \xe9\xbc\xa0\xe6\xa0\x87" not in raw:  # "🖱️ 鼠标"
                continue
            line = raw.decode("utf-8", "replace")
            if " 🖱️ 鼠标按下 " in line:
                down += 1
                double_down += pressed
                pressed = True
            elif " 🖱️ 鼠标抬起 " in line:
                up += 1
                stray_up += not pressed
                pressed = False
    print(f"presses={down} releases={up} pressed={'yes' if pressed else 'no'} "
          f"press_while_pressed={double_down} release_while_up={stray_up}")
    if pressed or double_down:
        sys.exit(1)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    cmd, args = argv[1], argv[2:]
    if cmd == "gestures":
        gestures(int(args[0]), float(args[1]), args[2])
    elif cmd == "vary-osd":
        vary_osd(args[0], int(args[1]), args[2], args[3])
    elif cmd == "kill-during-writes":
        kill_during_writes(int(args[0]), args[1], args[2], args[3], int(args[4]))
    elif cmd == "check-prefs":
        check_prefs(args[0], args[1], args[2])
    elif cmd == "check-log":
        check_log(args[0], int(args[1]), args[2] == "1")
    elif cmd == "check-loaded":
        check_loaded(args[0], args[1])
    elif cmd == "presses":
        presses(args[0])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
