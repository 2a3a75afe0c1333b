#!/usr/bin/env python3
"""Start-up to the first drawn screen of the window, under a virtual X server.

Starts Xvfb, then the program several times; for each start it reads one pixel of the central
page's margin through Xlib until it shows the theme's background (the first frame with content),
and reports that time, the processor time the program had used by then (user and system, which
a loaded machine disturbs less than the wall-clock time) and its peak memory (VmHWM) two seconds
later. The machine's load average before and after the runs goes with the figures: on a machine
with other work, the wall-clock times mostly measure that work.

usage: bench/first_frame.py <program> [--runs N] [--dark]
The program's own options (a page to open, a question) may follow a "--".
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import statistics
import subprocess
import sys
import time

WIDTH, HEIGHT = 1320, 860
PROBE = (340, 845)  # the central page's left margin, just above the window's bottom edge
BACKGROUND = {False: (245, 244, 248), True: (18, 17, 23)}


class Xlib:
    def __init__(self, display_name):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XGetImage.restype = ctypes.c_void_p
        self.lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.lib.XGetPixel.restype = ctypes.c_ulong
        self.lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display_name)
        self.root = self.lib.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.lib.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        if not image:
            return None
        value = self.lib.XGetPixel(image, 0, 0)
        self.lib.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def start_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
                               "-nolisten", "tcp", "-br"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    return server, ":" + number


def peak_memory_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return float("nan")


def load_average():
    """The 1, 5 and 15 minute load averages, and the processors the machine has."""
    one, five, fifteen = os.getloadavg()
    return f"{one:.1f} {five:.1f} {fifteen:.1f} on {os.cpu_count()} processors"


def one_start(x, display_name, program, dark, extra):
    args = [program] + (["--theme", "dark"] if dark else []) + extra
    environment = dict(os.environ, DISPLAY=display_name)
    environment.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    process = subprocess.Popen(args, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = None
    cpu = float("nan")
    while time.monotonic() - start < 30:
        if x.pixel(*PROBE) == BACKGROUND[dark]:
            first = time.monotonic() - start
            cpu = cpu_seconds(process.pid)
            break
        time.sleep(0.002)
    time.sleep(2)
    memory = peak_memory_mb(process.pid)
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=10)
    # The next start must not see this one's frame.
    while x.pixel(*PROBE) == BACKGROUND[dark]:
        time.sleep(0.01)
    return first, cpu, memory


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--dark", action="store_true")
    parser.add_argument("extra", nargs="*")
    options = parser.parse_args()
    print(f"load average before: {load_average()}", flush=True)
    server, display_name = start_server()
    try:
        x = Xlib(display_name)
        times, cpus, memories = [], [], []
        for run in range(options.runs):
            first, cpu, memory = one_start(x, display_name, os.path.abspath(options.program), options.dark,
                                      options.extra)
            label = "none within 30 s" if first is None else f"{first * 1000:.0f} ms"
            print(f"run {run + 1}: first drawn screen {label}, processor time by then {cpu * 1000:.0f} ms, "
                  f"peak memory {memory:.0f} MB", flush=True)
            if first is not None:
                times.append(first * 1000)
                cpus.append(cpu * 1000)
            memories.append(memory)
        if times:
            print(f"first drawn screen: median {statistics.median(times):.0f} ms, "
                  f"min {min(times):.0f} ms, max {max(times):.0f} ms over {len(times)} runs; "
                  f"processor time by then: median {statistics.median(cpus):.0f} ms")
        print(f"peak memory: median {statistics.median(memories):.0f} MB, max {max(memories):.0f} MB")
        print(f"load average after: {load_average()}")
        return 0 if len(times) == options.runs else 1
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
