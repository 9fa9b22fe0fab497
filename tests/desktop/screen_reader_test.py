#!/usr/bin/env python3
"""The real kestra window as a screen reader finds it, through AT-SPI.

The test brings its own X server (Xvfb) with a window manager (openbox), its
own D-Bus session bus and the
accessibility bus that at-spi-bus-launcher starts on it; kestra runs there
with Qt's AT-SPI bridge on. It then works the window only through AT-SPI:
buttons found by name and pressed through their action, the file dialog
filled in, the options dialog opened and closed, a progress bar read while
a batch runs, the rows read after it, and Tab followed through the window.

Usage: screen_reader_test.py KESTRA
Exits 77 (skipped) only when a program the test needs is not installed.
"""

import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

SKIPPED = 77
BUS_LAUNCHER_PLACES = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

# A session bus without the machine's service files: nothing is started on
# demand (no notification daemon, no file manager), only what the test starts.
BUS_CONFIGURATION = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


def wait_for(what, condition, seconds=30.0):
    """Polls `condition` until it gives something true; fails after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            fail("waited in vain for " + what)
        time.sleep(0.05)


def write_tone(path, seconds, rate=44100):
    """A stereo 16-bit WAV of a 440 Hz tone."""
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        frame = bytearray()
        period = [int(8000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(rate)]
        for value in period:
            frame += struct.pack("<hh", value, value)
        for _ in range(seconds):
            out.writeframes(bytes(frame))


def read_line_from(fd):
    text = b""
    while not text.endswith(b"\n"):
        chunk = os.read(fd, 1)
        if not chunk:
            break
        text += chunk
    os.close(fd)
    return text.decode().strip()


class Desktop:
    """Xvfb, a session bus and the accessibility bus, all of the test's own."""

    def __init__(self, scratch):
        self.processes = []
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(runtime, mode=0o700)
        for folder in ("home", "config", "cache"):
            os.makedirs(os.path.join(scratch, folder))
        self.env.update(
            HOME=os.path.join(scratch, "home"),
            XDG_CONFIG_HOME=os.path.join(scratch, "config"),
            XDG_CACHE_HOME=os.path.join(scratch, "cache"),
            XDG_RUNTIME_DIR=runtime,
            NO_AT_BRIDGE="0",
        )

        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        self.env["DISPLAY"] = ":" + read_line_from(read_end)

        config = os.path.join(scratch, "session.conf")
        with open(config, "w") as out:
            out.write(BUS_CONFIGURATION)
        read_end, write_end = os.pipe()
        self.start(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile",
                    "--print-address=%d" % write_end], pass_fds=(write_end,))
        os.close(write_end)
        address = read_line_from(read_end)
        if not address:
            fail("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Nothing reaches the machine's system bus either (no real sleep lock).
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = address

        # A window manager gives the window the keyboard, as on a desktop.
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

        launcher = next(place for place in BUS_LAUNCHER_PLACES if os.access(place, os.X_OK))
        self.start([launcher, "--launch-immediately", "--a11y=1"])
        # pyatspi finds the accessibility bus through the session bus.
        os.environ.update(self.env)
        self.a11y_address = wait_for("the accessibility bus", self.accessibility_bus)

    def accessibility_bus(self):
        from gi.repository import Gio, GLib
        try:
            bus = Gio.DBusConnection.new_for_address_sync(
                self.env["DBUS_SESSION_BUS_ADDRESS"],
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            answer = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                   None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000,
                                   None)
            bus.close_sync(None)
            return answer.unpack()[0]
        except GLib.Error:
            return None

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **options)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


# --- reading the tree -------------------------------------------------------------


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away meanwhile
        return []


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def showing(node):
    import pyatspi
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find_all(root, wanted_role, wanted_name=None):
    return [node for node in walk(root)
            if role(node) == wanted_role and (wanted_name is None or name(node) == wanted_name)
            and showing(node)]


def find(root, wanted_role, wanted_name=None):
    found = find_all(root, wanted_role, wanted_name)
    return found[0] if found else None


def application(pid):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s offers no Press action, only %s" % (name(node), names))
    action.doAction(names.index("Press"))


def press_from_aside(desktop, pid, button):
    """Presses a button whose action runs until the batch or a dialog ends:
    AT-SPI answers a press only once it has been carried out, so another
    process presses it while this one goes on reading the window."""
    presser = subprocess.Popen([sys.executable, __file__, "--press", str(pid), button],
                               env=desktop.env, start_new_session=True)
    desktop.processes.append(presser)
    return presser


# --- the test -------------------------------------------------------------------


def check_focus_order(window, expected):
    import pyatspi
    def focused_name():
        focused = [node for node in walk(window)
                   if node.getState().contains(pyatspi.STATE_FOCUSED)]
        return name(focused[-1]) if focused else ""

    seen = []
    for _ in range(len(expected) + 1):
        before = focused_name()
        pyatspi.Registry.generateKeyboardEvent(0xFF09, None, pyatspi.KEY_SYM)  # Tab
        # Each Tab moves the focus somewhere else; a busy machine may take
        # a moment to say so.
        end = time.monotonic() + 5
        while focused_name() == before and time.monotonic() < end:
            time.sleep(0.05)
        seen.append(focused_name())
    # From wherever it starts, Tab goes round in reading order.
    start = seen.index(expected[0]) if expected[0] in seen else -1
    if start < 0:
        fail("Tab never reached %r: %s" % (expected[0], seen))
    round_trip = (seen[start:] + seen[:start])[:len(expected)]
    if [n for n in round_trip] != expected[:len(round_trip)]:
        fail("Tab order %s, reading order %s" % (seen, expected))


def run(kestra, scratch):
    desktop = Desktop(scratch)
    try:
        import pyatspi  # after the buses are there: it connects at import

        music = os.path.join(scratch, "music")
        os.makedirs(music)
        short = os.path.join(music, "short.wav")
        long_one = os.path.join(music, "long.wav")
        broken = os.path.join(music, "broken.wav")
        chosen = os.path.join(music, "chosen.wav")
        write_tone(short, 1)
        write_tone(long_one, 40)
        write_tone(chosen, 1)
        with open(broken, "wb") as out:
            out.write(b"RIFF, but nothing of a WAV file after it")

        env = dict(desktop.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", TONVALE_REGISTRY=os.path.join(scratch, "registry.reg"))
        program = subprocess.Popen([kestra, short, long_one, broken], env=env,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        desktop.processes.append(program)

        app = wait_for("kestra on the accessibility bus", lambda: application(program.pid))
        window = wait_for("the window's Convert button",
                          lambda: find(app, "push button", "Convert") and app)
        files = wait_for("the list of files", lambda: find(window, "list", "Files"))
        wait_for("three rows", lambda: len(find_all(files, "list item")) == 3)

        # Tab follows the reading order: title bar, tool bar, the list (where
        # the selected row is read), Convert.
        check_focus_order(window, ["Minimise", "Quit", "Add files", "Remove", "Clear",
                                   "Options", "About", "Help", "short.wav, WAV, to MP3",
                                   "Convert"])

        # Add files: the file dialog, filled in and confirmed through AT-SPI.
        presser = press_from_aside(desktop, program.pid, "Add files")
        dialog = wait_for("the open dialog", lambda: find(app, "dialog") or find(app, "file chooser"))
        field = wait_for("the file name field", lambda: find(dialog, "text", "File name:")
                         or find(dialog, "text"))
        field.queryEditableText().setTextContents('"%s"' % chosen)
        press(wait_for("the Open button", lambda: find(dialog, "push button", "Open")))
        presser.wait(timeout=30)
        wait_for("the chosen file's row", lambda: len(find_all(files, "list item")) == 4)

        # Options: a dialog of its own name, closed by its Close button.
        press(find(window, "push button", "Options"))
        options = wait_for("the Options dialog", lambda: find(window, "dialog", "Options"))
        press(wait_for("the dialog's Close button", lambda: find(options, "push button", "Close")))
        wait_for("the Options dialog to close", lambda: find(window, "dialog", "Options") is None)

        # Convert: the progress bar's value while the batch runs.
        presser = press_from_aside(desktop, program.pid, "Convert")
        bar = wait_for("the All files progress bar", lambda: find(window, "progress bar", "All files"))
        midway = []

        def value_midway():
            try:
                value = bar.queryValue().currentValue
            except Exception:
                return False
            if 0 < value < 100:
                midway.append(value)
            return len(midway) > 0

        wait_for("a value between 0 and 100 on the progress bar", value_midway, 120)
        if find(window, "progress bar", "Current file") is None:
            fail("no Current file progress bar")
        if bar.queryValue().maximumValue != 100:
            fail("the bar's range ends at %s" % bar.queryValue().maximumValue)

        # The broken file's message, acknowledged as a person would.
        message = wait_for("the failure message", lambda: find(app, "alert") or
                           find(app, "dialog"), 120)
        press(wait_for("its OK button", lambda: find(message, "push button", "OK")))
        presser.wait(timeout=120)

        wait_for("the report", lambda: find(window, "push button", "OK"), 60)
        rows = [name(row) for row in find_all(files, "list item")]
        expected = ["short.wav, WAV, converted", "long.wav, WAV, converted",
                    "broken.wav, WAV, failed", "chosen.wav, WAV, converted"]
        if rows != expected:
            fail("rows read %s, not %s" % (rows, expected))
        description = find_all(files, "list item")[0].description
        if not description.startswith("Converted to " + os.path.join(music, "short.mp3")):
            fail("the row's description is %r" % description)
        print("PASSED: %s; the bar read %s mid-batch" % ("; ".join(rows), midway[0]))
    finally:
        desktop.close()


def press_mode(pid, button):
    import pyatspi  # noqa: F401  (the buses come from the environment)
    app = wait_for("kestra", lambda: application(pid))
    node = wait_for(button, lambda: find(app, "push button", button))
    try:
        press(node)
    except Exception:
        pass  # the answer may come after the bus's timeout; the press was made


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--press":
        press_mode(int(sys.argv[2]), sys.argv[3])
        return
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    for program in ("Xvfb", "dbus-daemon", "openbox"):
        if shutil.which(program) is None:
            skip(program + " is not installed")
    if not any(os.access(place, os.X_OK) for place in BUS_LAUNCHER_PLACES):
        skip("at-spi-bus-launcher (at-spi2-core) is not installed")
    try:
        import gi  # noqa: F401
        import importlib.util
        if importlib.util.find_spec("pyatspi") is None:
            raise ImportError
    except ImportError:
        skip("pyatspi (python3-pyatspi) is not installed for " + sys.executable)
    scratch = tempfile.mkdtemp(prefix="tonvale-screen-reader-")
    try:
        run(os.path.abspath(sys.argv[1]), scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
