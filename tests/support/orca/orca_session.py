# SPDX-License-Identifier: MIT
"""Debian's Orca on a desktop of the tests' own, and what it sends to speech.

An OrcaSession starts, on the X display of DISPLAY, a private D-Bus session
with the accessibility bus, speech-dispatcher speaking with espeak-ng into
ALSA's null device, and Orca with its default settings in a folder of its
own. Everything Orca sends to the synthesizer is in its debug file, one
"SPEECH DISPATCHER: Speaking '...'" line an utterance; spoken() reads them.
The session stops only the processes it started.
"""
import html
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The debug file is block-buffered; the launcher opens it line-buffered.
LAUNCHER = os.path.join(HERE, "orca-line-buffered")

# Orca's debug line for each utterance, its text as SSML.
UTTERANCE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH DISPATCHER: Speaking '<speak>(.*?)</speak>' ", re.M | re.S)
MARK = re.compile(r'<mark name="[^"]*"/>')
# What Orca 43 says once it has started (messages.START_ORCA).
STARTED = "Screen reader on."

SPEECHD_CONF = """\
# The tests' own: espeak-ng into ALSA's null device, so that no sound card
# is needed and nothing is heard.
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
LogLevel 3
Include "clients/*.conf"
"""


class OrcaError(Exception):
    pass


def _text(ssml):
    return html.unescape(MARK.sub("", ssml)).replace("\n" + " " * 18, "\n")


def wait_until(condition, timeout, interval=0.05):
    """Polls condition until it gives a true value or timeout seconds pass."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= end:
            return value
        time.sleep(interval)


class OrcaSession:
    """Orca and what it needs, on the display of DISPLAY. Use as a context."""

    def __init__(self, start_timeout=60):
        if not os.environ.get("DISPLAY"):
            raise OrcaError("no DISPLAY: run under scripts/with-xvfb")
        self.start_timeout = start_timeout
        self.directory = tempfile.mkdtemp(prefix="morvane-orca-")
        self.processes = []
        self.programs = []
        self.env = self._environment()
        self.debug_file = os.path.join(self.directory, "orca-debug.out")

    # The session's folders: nothing of the user's desktop is read or written.
    def _environment(self):
        env = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                     "XDG_RUNTIME_DIR"):
            path = os.path.join(self.directory, name.lower())
            os.makedirs(path, mode=0o700)
            env[name] = path
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS", "QT_ACCESSIBILITY",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "GTK_MODULES", "NO_AT_BRIDGE"):
            env.pop(name, None)
        env["GSETTINGS_BACKEND"] = "keyfile"
        env["SPEECHD_ADDRESS"] = "unix_socket:" + os.path.join(self.directory, "speechd.sock")
        return env

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exception):
        self.stop()

    def _spawn(self, argv, log, **options):
        out = open(os.path.join(self.directory, log), "wb")
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT, start_new_session=True, **options)
        out.close()
        self.processes.append(process)
        return process

    def _start(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                               env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(bus)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise OrcaError("the session bus did not start")
        # The accessibility bus starts on it when Orca first asks for it.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self._start_speech()
        prefs = os.path.join(self.directory, "orca-prefs")
        os.makedirs(prefs)
        self.orca = self._spawn(["/usr/bin/python3", LAUNCHER, "-u", prefs, "--debug-file", self.debug_file],
                                "orca.log")
        # Ready once it says so; a failed start ends the wait at once.
        wait_until(lambda: self.orca.poll() is not None or self.wait_for_speech(STARTED, timeout=0), self.start_timeout)
        if self.orca.poll() is not None or not self.wait_for_speech(STARTED, timeout=0):
            raise OrcaError("Orca did not start within %d s; its output:\n%s" % (self.start_timeout, self.log("orca")))

    def _start_speech(self):
        config = os.path.join(self.directory, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF)
        socket = self.env["SPEECHD_ADDRESS"].split(":", 1)[1]
        self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                     "--communication-method", "unix_socket", "--socket-path", socket,
                     "--pid-file", os.path.join(self.directory, "speechd.pid"),
                     "--log-dir", self.directory], "speech-dispatcher.log")
        if not wait_until(lambda: os.path.exists(socket), 30):
            raise OrcaError("speech-dispatcher did not start: " + self.log("speech-dispatcher"))

    def log(self, name):
        try:
            with open(os.path.join(self.directory, name + ".log"), errors="replace") as file:
                return file.read()
        except OSError:
            return ""

    # What Orca has sent to speech, an utterance an item.
    def spoken(self, since=0):
        try:
            with open(self.debug_file, errors="replace") as file:
                debug = file.read()
        except FileNotFoundError:
            return []
        return [_text(match.group(2)) for match in UTTERANCE.finditer(debug)][since:]

    def mark(self):
        """The number of utterances so far, for spoken(since=...)."""
        return len(self.spoken())

    def wait_for_speech(self, text, since=0, timeout=20):
        """Waits until an utterance after since holds text (or one of a list
        of texts); gives it, or None."""
        texts = [text] if isinstance(text, str) else text

        def heard():
            return next((said for said in self.spoken(since) if any(one in said for one in texts)), None)
        return wait_until(heard, timeout)

    def wait_for_quiet(self, since=0, quiet=1.0, timeout=20):
        """Waits until Orca has said nothing new for quiet seconds."""
        end = time.monotonic() + timeout
        count, changed = len(self.spoken(since)), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            now = len(self.spoken(since))
            if now != count:
                count, changed = now, time.monotonic()
            elif time.monotonic() - changed >= quiet:
                return True
        return False

    def keys(self, *keys):
        """Presses keys (xdotool's names: Tab, shift+Tab, alt+Tab, space, Return)."""
        subprocess.run(["xdotool", "key", "--delay", "100", *keys], env=self.env, check=True, timeout=30)

    def start(self, argv, env=None):
        """Starts the program under test on the session's buses; its standard
        error is kept, see program_stderr."""
        environment = dict(self.env)
        environment.update(env or {})
        err = open(os.path.join(self.directory, "program-%d.stderr" % len(self.programs)), "wb")
        program = subprocess.Popen(argv, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=err, start_new_session=True)
        program.stderr_path = err.name
        err.close()
        self.processes.append(program)
        self.programs.append(program)
        return program

    @staticmethod
    def program_stderr(program):
        with open(program.stderr_path, errors="replace") as file:
            return file.read()

    def stop(self):
        """Stops what the session started, the last started first, by its own
        process ids (each in a process group of its own, with its children)."""
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        self.processes.clear()
        if os.environ.get("MORVANE_KEEP_ORCA_LOGS"):
            print("orca session logs kept in " + self.directory, file=sys.stderr)
        else:
            shutil.rmtree(self.directory, ignore_errors=True)
