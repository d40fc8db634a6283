"""Shared harness of the end-to-end suites: the real Pellix.exe under Wine on
a headless X display, driven by keystrokes and clicks as a user would.

A suite is one file `<name>_e2e.py` in this folder; CMake registers each as
one ctest test of the MinGW tree and runs it with python3 (not under Wine),
with the folder of the built executables in the environment variable
PELLIX_BIN_DIR and a scratch folder in PELLIX_E2E_WORK_DIR. Python 3's
standard library only.

Use:

    import e2e_harness as e2e

    with e2e.Session("mysuite") as session:       # own Xvfb + Wine prefix
        pellix = session.start_pellix()           # --portable --background
        editor = session.start_editor()           # pellix-test-editor.exe
        editor.focus("normal")                    # a real click on the control
        session.type_text("teh ")                 # xdotool into the display
        editor.wait_text("normal", "the ")        # polls, raises on time-out
        e2e.wait_for(lambda: session.fix_count() == 1, "fix count 1")
        pellix.stop()                             # WM_CLOSE to "PellixTray"

Pieces, all on the Session:
- start_program(exe, *args, env=None): any Windows program (a WineProgram
  with its PID), its output in log_path(exe);
  start_pellix(*args, portable=True, background=True) (waits until Pellix
  says it is listening); start_editor(...)
  (copy_as="notepad.exe" runs a copy of the editor under another name; the
  editor's commands are Editor.command(verb, argument), see the top of
  windows/tests/editor/test_editor_win32.cpp).
- find_window(class_name, title=None), wait_window(...), post_message(...),
  foreground_window(), wait_listening() (the running Pellix's hooks are in
  and its worker has started): through pellix-test-probe.exe.
- type_text(text), key(*names), click(x, y): xdotool on the session's display,
  whose keyboard map (set_keyboard_map(layout)) has the letters of
  EXTRA_KEYS on keys of their own;
  Editor.activate(control) brings an editor to the front without a click.
- data_folder(), read_data_file("settings.txt" | "stats.txt" | "learned.txt"),
  fix_count(), reg_query(key, value=None), reg_add(...), reg_delete(...).
- windows_path(path): the Z:\\ form of a Linux path for the prefix.
Module functions: wait_for(predicate, what, timeout) polls until predicate()
gives something true and returns it, else raises TimeoutError naming `what`;
run_suite(scenarios) runs (name, function) pairs, prints each result and
exits non-zero when one failed; chosen_scenarios(scenarios) is the ones the
command line (`SUITE.py --list` prints the names, `SUITE.py NAME` runs those
whose names hold NAME) or PELLIX_E2E_ONLY asks for; built(name) is the path of a built program or
None (a suite that lacks one exits 77, which ctest reports as skipped);
timing_summary(values_ms) gives "median, p99, max" of measured times.

Environment: PELLIX_E2E_ONLY=<part of a name> runs only those scenarios
(suites that set up per scenario); PELLIX_E2E_TRACE=1 prints each wait's and each xdotool call's
duration; PELLIX_E2E_KEEP=1 keeps the session's folder (prefix, logs, editor
states) instead of removing it.

Each session's prefix is a copy of one template prefix that wineboot made
once in the scratch folder (prefix_template, copy_prefix): the Windows
folder's programs and tables are hard links into it, the rest is copied.
Right after wineboot the template's profile folders that Wine links to the
Linux home folder are replaced with real folders inside it
(make_user_folders_real), so nothing a suite writes leaves its prefix.

The session registers pellix-uia-standin.dll (when built) as the UI
Automation class under HKLM. Everything it starts is ended by PID when the
session closes: the Wine programs, the prefix's wineserver (which ends the
prefix's remaining Wine processes) and Xvfb.
"""

import fcntl
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import traceback

CLSID_CUIAUTOMATION = "{FF48DBA4-60EF-4201-AA87-54103EEF594E}"
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.02
# PELLIX_E2E_TRACE=1 prints how long each wait took.
TRACE = os.environ.get("PELLIX_E2E_TRACE") == "1"

# Letters beyond the US keyboard map that suites type, each on a key of its
# own (Session.set_keyboard_map): lower case, then with Shift.
EXTRA_KEYS = ("eacute Eacute", "egrave Egrave", "agrave Agrave", "idiaeresis Idiaeresis",
              "ccedilla Ccedilla", "ntilde Ntilde")

# Messages the tray window understands (besides WM_CLOSE).
WM_CLOSE = 0x0010


class HarnessError(RuntimeError):
    """A step of the harness itself failed (not the behaviour under test)."""


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT, interval=POLL_INTERVAL):
    """Polls predicate() until it returns something true; returns that value.
    `what` names the awaited effect: a text, or a function giving one (called
    only when reporting, so it can describe the state at that moment)."""
    started = time.monotonic()
    deadline = started + timeout
    last = None
    while True:
        last = predicate()
        if last:
            if TRACE:
                print("  waited %.2f s for %s" % (time.monotonic() - started, _describe(what)),
                      flush=True)
            return last
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out after %.1f s waiting for %s"
                               % (timeout, _describe(what)))
        time.sleep(interval)


def _describe(what):
    return what() if callable(what) else what


def make_user_folders_real(prefix):
    """wineboot links the profile's Desktop, Documents, Downloads, Music,
    Pictures and Videos to the Linux home folder (or its XDG folders): a test
    writing there would write outside its prefix. Each link becomes an empty
    folder of the prefix's own."""
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users) if os.path.isdir(users) else []:
        profile = os.path.join(users, user)
        if os.path.islink(profile) or not os.path.isdir(profile):
            continue
        for name in os.listdir(profile):
            path = os.path.join(profile, name)
            if os.path.islink(path):
                os.unlink(path)
                os.mkdir(path)


# Wine 8's wineboot copies every built-in program and table into the prefix,
# some 650 MB: seven suites at once, each with its own prefix, ran a loaded
# machine out of disk. They are hard links into one template prefix instead;
# no suite writes to them.
LINKED_SUFFIXES = (".dll", ".exe", ".drv", ".sys", ".ocx", ".acm", ".cpl", ".ax", ".ds", ".tlb",
                   ".nls", ".com")
# Made again when this changes, or Wine's version does.
TEMPLATE_FORMAT = "1"


def prefix_template(env, root):
    """The path of a fresh prefix as wineboot makes it (with the profile's
    folders made real), made once under `root` and kept for later sessions
    and runs; sessions starting at once wait for the first to make it."""
    template = os.path.join(root, "prefix-template")
    marker = os.path.join(template, "pellix-template")
    version = subprocess.run(["wine", "--version"], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=60).stdout.decode(errors="replace").strip()
    stamp = "%s %s\n" % (TEMPLATE_FORMAT, version)
    with open(os.path.join(root, "prefix-template.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(marker) as f:
                if f.read() == stamp:
                    return template
        except FileNotFoundError:
            pass
        shutil.rmtree(template, ignore_errors=True)
        building = template + ".part"
        shutil.rmtree(building, ignore_errors=True)
        build_env = dict(env, WINEPREFIX=building)
        for args in (["wineboot", "--init"], ["wineserver", "-w"]):
            result = subprocess.run(args, env=build_env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=180)
            if result.returncode != 0:
                raise HarnessError("%s failed with exit code %d: %s"
                                   % (" ".join(args), result.returncode,
                                      result.stderr.decode(errors="replace").strip()))
        make_user_folders_real(building)
        with open(os.path.join(building, "pellix-template"), "w") as f:
            f.write(stamp)
        os.rename(building, template)
    return template


def copy_prefix(template, prefix):
    """A prefix of the session's own from the template: the Windows folder's
    programs and tables are hard links, everything else is copied (the
    registry, the profile, links as links)."""
    windows = os.path.join(template, "drive_c", "windows")
    for folder, subfolders, files in os.walk(template):
        target = os.path.join(prefix, os.path.relpath(folder, template))
        os.makedirs(target, exist_ok=True)
        for name in subfolders + files:
            source = os.path.join(folder, name)
            destination = os.path.join(target, name)
            if os.path.islink(source):
                os.symlink(os.readlink(source), destination)
            elif name in subfolders:
                continue
            elif folder == template and name in ("pellix-template", "wineserver"):
                continue
            elif (folder + os.sep).startswith(windows + os.sep) and \
                    name.lower().endswith(LINKED_SUFFIXES):
                os.link(source, destination)
            else:
                shutil.copy2(source, destination)


def bin_dir():
    path = os.environ.get("PELLIX_BIN_DIR")
    if not path:
        raise HarnessError("PELLIX_BIN_DIR is not set (run the suite through ctest)")
    return path


def built(name):
    """The path of a built executable, or None when it was not built."""
    path = os.path.join(bin_dir(), name)
    return path if os.path.exists(path) else None


def skip_unless_built(*names):
    """Ends the suite with ctest's skip code (77) when a program it needs
    was not built."""
    for name in names:
        if not built(name):
            print("skipped: %s was not built" % name)
            sys.exit(77)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def timing_summary(values_ms):
    """'median M ms, p99 P ms, max X ms' of times in milliseconds (at least
    one)."""
    return "median %.1f ms, p99 %.1f ms, max %.1f ms" % (
        statistics.median(values_ms), percentile(values_ms, 0.99), max(values_ms))


def chosen_scenarios(scenarios):
    """The (name, function) pairs a run asks for: those whose names hold the
    command line's argument, else PELLIX_E2E_ONLY, else all of them. With
    --list on the command line, prints the names and exits, before a suite
    that asks here first has started its session."""
    arguments = sys.argv[1:]
    if "--list" in arguments:
        for name, _ in scenarios:
            print(name)
        sys.exit(0)
    only = next((a for a in arguments if not a.startswith("-")), None) \
        or os.environ.get("PELLIX_E2E_ONLY")
    if not only:
        return scenarios
    chosen = [(name, scenario) for name, scenario in scenarios if only in name]
    if not chosen:
        print("no scenario's name holds %r" % only, file=sys.stderr)
        sys.exit(2)
    return chosen


def run_suite(scenarios):
    """Runs (name, callable) pairs in order, those chosen_scenarios picks;
    exits 1 if any failed."""
    scenarios = chosen_scenarios(scenarios)
    failed = []
    for name, scenario in scenarios:
        started = time.monotonic()
        try:
            scenario()
        except Exception:  # a failed scenario must not hide the others
            failed.append(name)
            print("FAIL %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
            traceback.print_exc()
        else:
            print("ok   %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
    print("%d scenarios, %d failed%s" % (len(scenarios), len(failed),
                                        (": " + ", ".join(failed)) if failed else ""))
    sys.exit(1 if failed else 0)


def _wait_or_kill(process, timeout):
    """Waits for a process of ours to end; kills it after `timeout` seconds."""
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class WineProgram:
    """A Windows program started under Wine; `pid` is the Linux PID of its
    wine loader process."""

    def __init__(self, session, process, name):
        self.session = session
        self.process = process
        self.name = name

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end; returns its exit code."""
        wait_for(lambda: not self.running(), "%s to exit" % self.name, timeout)
        return self.process.returncode

    def kill(self):
        if self.running():
            try:
                os.kill(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()


class PellixProgram(WineProgram):
    def wait_ready(self, timeout=30.0):
        """Waits until Pellix says it is listening: its hooks are in and the
        worker has got through its start, so every key typed from now on is
        heard and handled. (Its tray window exists earlier, before the hooks.)"""
        self.session.wait_listening(timeout=timeout)

    def stop(self, timeout=DEFAULT_TIMEOUT):
        """Asks the running instance to close as the install procedure does
        (WM_CLOSE to its tray window) and waits for it; returns the exit code."""
        if self.running():
            self.session.post_message("PellixTray", WM_CLOSE)
        return self.wait_exit(timeout)


class Editor(WineProgram):
    """pellix-test-editor.exe: three EDIT controls ("normal", "password",
    "readonly") whose texts it writes to a JSON state file."""

    def __init__(self, session, process, name, state_path):
        super().__init__(session, process, name)
        self.state_path = state_path
        self.command_path = state_path + ".cmd"
        self.seq = 0
        self.clicks = 0

    def state(self):
        """The last state the editor wrote, or None before the first."""
        try:
            with open(self.state_path, "rb") as f:
                return json.loads(f.read().decode("utf-8"))
        except (FileNotFoundError, ValueError):
            return None

    def wait_ready(self, timeout=20.0):
        return wait_for(self.state, "the test editor's first state", timeout)

    def _post_command(self, verb, argument=None):
        """Hands one command line to the editor; returns its seq."""
        self.seq += 1
        line = "%d %s%s\n" % (self.seq, verb, "" if argument is None else " " + argument)
        temporary = self.command_path + ".part"
        with open(temporary, "wb") as f:
            f.write(line.encode("utf-8"))
        os.replace(temporary, self.command_path)
        return self.seq

    def command(self, verb, argument=None, timeout=DEFAULT_TIMEOUT):
        """Sends one command and waits until the editor has handled it."""
        seq = self._post_command(verb, argument)
        return wait_for(lambda: (self.state() or {}).get("seq", 0) >= seq and self.state(),
                        "the editor to handle command %d (%s)" % (seq, verb), timeout)

    def text(self, control):
        """The control's text (line ends as LF)."""
        state = self.state() or {}
        return state.get(control, "").replace("\r\n", "\n")

    def wait_text(self, control, expected, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: self.text(control) == expected,
                 lambda: "the %s control to read %r (it reads %r)"
                 % (control, expected, self.text(control)), timeout)

    def focus(self, control, timeout=DEFAULT_TIMEOUT):
        """Clicks into the control, as a user would (the click also reaches
        Pellix's mouse hook), and waits until the control has focus. The
        clicks alternate between a third and two thirds of the control's
        width: two clicks on one spot within the double-click time would be a
        double click, which selects a word, and typing would replace it."""
        state = self.wait_ready()
        left, top, right, bottom = state["rects"][control]
        self.clicks += 1
        x = left + (right - left) * (1 + self.clicks % 2) // 3
        self.session.click(x, (top + bottom) // 2)
        wait_for(lambda: (self.state() or {}).get("focused") == control,
                 "the %s control to have focus" % control, timeout)

    def activate(self, control, timeout=DEFAULT_TIMEOUT):
        """Brings the editor to the front without a click, as Alt+Tab would:
        the display's input focus moves to its window (there is no window
        manager to ask) and the editor focuses the control itself. No mouse
        input is made, so Pellix sees only the change of foreground window."""
        ours = set(self.session.xdotool_output("search", "--pid", str(self.pid)).split())
        named = self.session.xdotool_output("search", "--name", "^Pellix test editor$").split()
        windows = [window for window in named if window in ours]
        if not windows:
            raise HarnessError("no X window of %s" % self.name)
        self.session.xdotool("windowfocus", "--sync", windows[0])
        self.command("focus", control)
        wait_for(lambda: (self.state() or {}).get("focused") == control,
                 "the %s control to have focus" % control, timeout)

    def latencies_ms(self):
        return list((self.state() or {}).get("latencies_ms", []))

    def close(self, timeout=DEFAULT_TIMEOUT):
        if self.running():
            self._post_command("quit")
            self.wait_exit(timeout)


class Session:
    """One Xvfb display and one fresh Wine prefix for one suite."""

    def __init__(self, name, register_standin=True, windows_version=None, display=None,
                 screen="1280x800x24"):
        """`display` ("host:n"): run on that X display instead of an own Xvfb;
        `screen`: the own Xvfb's size and depth."""
        self.name = name
        self.register_standin = register_standin
        self.windows_version = windows_version
        root = os.environ.get("PELLIX_E2E_WORK_DIR") or tempfile.gettempdir()
        os.makedirs(root, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix=name + "-", dir=root)
        self.prefix = os.path.join(self.work, "prefix")
        self.env = dict(os.environ)
        self.programs = []
        self.xvfb = None
        self.wineserver = None
        self._appdata = None
        self._editor_count = 0
        self.display = display
        self.screen = screen
        self._detached = False

    # -- set-up and clean-up -------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        for tool in ("Xvfb", "wine", "wineserver", "xdotool", "setxkbmap", "xmodmap"):
            if not shutil.which(tool):
                raise HarnessError("%s is not installed (scripts/setup installs it)" % tool)
        if self.display is None:
            self._start_xvfb()
            self.set_keyboard_map("us")
        xdg = os.path.join(self.work, "xdg")
        for sub in ("data", "config", "cache"):
            os.makedirs(os.path.join(xdg, sub), exist_ok=True)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d",
            "XDG_DATA_HOME": os.path.join(xdg, "data"),
            "XDG_CONFIG_HOME": os.path.join(xdg, "config"),
            "XDG_CACHE_HOME": os.path.join(xdg, "cache"),
            "DISPLAY": self.display,
        })
        copy_prefix(prefix_template(self.env, os.path.dirname(self.work)), self.prefix)
        # One persistent server for the whole suite: program starts are then
        # fast, and its PID is ours to end.
        self.wineserver = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                           stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        # Wine's background services start with the first program; start
        # them now, detached from every pipe of ours.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        if self.windows_version:
            self._run(["wine", "winecfg", "/v", self.windows_version], timeout=120)
        if self.register_standin:
            self._register_standin()

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            # -noreset: a server with no client left resets, and the keyboard
            # map set before the first Wine program connects would be lost.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise HarnessError("Xvfb did not report a display number")
        self.display = ":" + number.decode().strip()

    def set_keyboard_map(self, layout):
        """Gives the own display the keyboard map of the layout (setxkbmap,
        for every X client), with the letters of EXTRA_KEYS on keys of their
        own. Wine reads the map when a program starts (and again when it
        changes); xdotool types a letter the map lacks by mapping a spare key
        to it for that one keystroke and back, and under load Wine reads the
        map after it was put back and the letter is lost."""
        self._run(["setxkbmap", "-display", self.display, "-layout", layout])
        free = [line.split("=")[0].split()[1] for line in
                self._run(["xmodmap", "-display", self.display, "-pke"]).stdout.decode()
                .splitlines() if line.startswith("keycode") and not line.split("=", 1)[1].strip()]
        # The lowest key code is left alone, and a few spare keys stay spare
        # for xdotool.
        free = [code for code in free if int(code) > 8]
        if len(free) < len(EXTRA_KEYS) + 2:
            raise HarnessError("the keyboard map has %d spare keys" % len(free))
        self._run(["xmodmap", "-display", self.display] + [
            arg for code, keysyms in zip(free, EXTRA_KEYS)
            for arg in ("-e", "keycode %s = %s" % (code, keysyms))])

    def _register_standin(self):
        dll = built("pellix-uia-standin.dll")
        if not dll:
            return
        key = "HKLM\\Software\\Classes\\CLSID\\%s\\InprocServer32" % CLSID_CUIAUTOMATION
        self.reg_add(key, None, self.windows_path(dll))
        self.reg_add(key, "ThreadingModel", "Both")

    def detach(self):
        """Leaves the programs, the prefix's wineserver and the work folder
        as they are when the session closes (a live demo the user goes on
        using); the user ends them with `wineserver -k` on the prefix."""
        self._detached = True

    def close(self):
        if self._detached:
            return
        for program in reversed(self.programs):
            program.kill()
        self.programs.clear()
        if self.wineserver is not None:
            # Ends every Wine process left in this prefix, then the server.
            subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            _wait_or_kill(self.wineserver, 30)
            self.wineserver = None
        if self.xvfb is not None:
            self.xvfb.terminate()
            _wait_or_kill(self.xvfb, 10)
            self.xvfb = None
        if os.environ.get("PELLIX_E2E_KEEP") != "1":
            shutil.rmtree(self.work, ignore_errors=True)

    # -- running programs ----------------------------------------------------

    def _run(self, args, timeout=60, check=True):
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise HarnessError("%s failed with exit code %d: %s"
                               % (" ".join(args), result.returncode,
                                  result.stderr.decode(errors="replace").strip()))
        return result

    def run_wine(self, args, timeout=60, check=True):
        """Runs a Wine program to its end; returns (exit code, stdout text)."""
        result = self._run(["wine"] + list(args), timeout=timeout, check=check)
        return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r", "")

    def start_program(self, exe, *args, program_type=WineProgram, env=None, **extra):
        """`env`: variables to set for this program only (WINEDEBUG, say)."""
        log = open(self.log_path(exe), "ab")
        process = subprocess.Popen(["wine", exe] + list(args), env=dict(self.env, **(env or {})),
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        log.close()
        program = program_type(self, process, os.path.basename(exe), **extra)
        self.programs.append(program)
        return program

    def log_path(self, exe):
        """Where the standard output and error of the programs started from
        `exe` (a path or a file name) go."""
        return os.path.join(self.work, os.path.basename(exe) + ".log")

    def start_pellix(self, *args, portable=True, background=True, exe=None, wait=True, env=None):
        """Starts Pellix.exe; by default with --portable --background and
        waits for its tray window."""
        exe = exe or built("Pellix.exe")
        if not exe:
            raise HarnessError("Pellix.exe was not built")
        options = (["--portable"] if portable else []) + (["--background"] if background else [])
        pellix = self.start_program(exe, *(options + list(args)), program_type=PellixProgram,
                                    env=env)
        if wait:
            pellix.wait_ready()
        return pellix

    def start_editor(self, copy_as=None, readonly_text=None, at=None, wait=True, font=None):
        """Starts the test editor, or a copy of it named `copy_as` (to stand
        for an application of that name), and waits for its window. The
        first opens at (40, 40), every later one at (40, 340), below it, unless
        `at` = (x, y) says where. `font`: the face of the controls' font."""
        exe = built("pellix-test-editor.exe")
        if not exe:
            raise HarnessError("pellix-test-editor.exe was not built")
        if copy_as:
            folder = os.path.join(self.work, "apps")
            os.makedirs(folder, exist_ok=True)
            copy = os.path.join(folder, copy_as)
            shutil.copyfile(exe, copy)
            exe = copy
        self._editor_count += 1
        state = os.path.join(self.work, "editor-%d.json" % self._editor_count)
        args = ["--state", self.windows_path(state)]
        if readonly_text is not None:
            args += ["--readonly-text", readonly_text]
        if font is not None:
            args += ["--font", font]
        x, y = at or (40, 40 if self._editor_count == 1 else 340)
        args += ["--at", "%d,%d" % (x, y)]
        editor = self.start_program(exe, *args, program_type=Editor, state_path=state)
        if wait:
            editor.wait_ready()
        return editor

    # -- windows -------------------------------------------------------------

    def _probe(self, *args):
        exe = built("pellix-test-probe.exe")
        if not exe:
            raise HarnessError("pellix-test-probe.exe was not built")
        return self.run_wine([exe] + list(args), check=False)

    def find_window(self, class_name, title=None):
        """(handle, visible) of the first top-level window of the class, or None."""
        code, out = self._probe("find", class_name, *([title] if title else []))
        if code != 0:
            return None
        handle, visibility = out.split()[:2]
        return int(handle, 16), visibility == "visible"

    def wait_window(self, class_name, title=None, timeout=DEFAULT_TIMEOUT):
        return wait_for(lambda: self.find_window(class_name, title),
                        "a window of class %s" % class_name, timeout)

    def wait_no_window(self, class_name, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: self.find_window(class_name) is None,
                 "no window of class %s" % class_name, timeout)

    def listening(self):
        """Whether the Pellix whose tray window exists says it is listening."""
        code, _ = self._probe("listening")
        return code == 0

    def wait_listening(self, timeout=30.0):
        wait_for(self.listening, "Pellix to say it is listening (hooks in, worker started)",
                 timeout)

    def post_message(self, class_name, message, wparam=0, lparam=0):
        code, _ = self._probe("post", class_name, str(message), str(wparam), str(lparam))
        if code != 0:
            raise HarnessError("no window of class %s to post 0x%x to" % (class_name, message))

    def foreground_window(self):
        """(class name, title) of the foreground window."""
        _, out = self._probe("foreground")
        lines = out.split("\n")
        return (lines[0] if lines else ""), (lines[1] if len(lines) > 1 else "")

    # -- input ---------------------------------------------------------------

    def xdotool(self, *args):
        self.xdotool_output(*args)

    def xdotool_output(self, *args):
        """Runs xdotool on the session's display; returns what it printed (a
        search that finds nothing gives "")."""
        started = time.monotonic()
        result = self._run(["xdotool"] + list(args), timeout=60, check=args[0] != "search")
        if TRACE:
            print("  xdotool %s: %.2f s" % (" ".join(args), time.monotonic() - started), flush=True)
        return result.stdout.decode(errors="replace")

    # xdotool's --delay 120 types a key about every 63 ms (16 a second,
    # some 190 words a minute): a fast typist. The old 40 (a key every
    # 21 ms) was four times one: under Wine every key costs some 10 ms of
    # processor across the editor, the wineserver, Xvfb and Pellix, and on a
    # loaded machine the editor took a key only every 50 ms or so, so it
    # fell behind through a sentence; at its separator it was five keys
    # short, more than Pellix's reads before it gives a word up wait for.
    TYPING_DELAY_MS = 120

    def type_text(self, text, delay_ms=TYPING_DELAY_MS):
        """Types the text as key presses on the display, at a fast typist's
        pace (delay_ms: xdotool's --delay, about twice the time a key)."""
        self.xdotool("type", "--delay", str(delay_ms), "--", text)

    def key(self, *names, delay_ms=40):
        """Presses keys by X name ("space", "BackSpace", "Return", "ctrl+a")."""
        self.xdotool("key", "--delay", str(delay_ms), *names)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    # -- files and registry --------------------------------------------------

    def windows_path(self, path):
        """Z:\\... for a Linux path (Wine maps Z: to the root)."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def linux_path(self, windows_path):
        _, out = self._run_winepath("-u", windows_path)
        return out.strip()

    def _run_winepath(self, *args):
        result = self._run(["winepath"] + list(args), timeout=60)
        return result.returncode, result.stdout.decode("utf-8", "replace")

    def appdata(self):
        """The prefix's %APPDATA% as a Linux path."""
        if self._appdata is None:
            _, out = self.run_wine(["cmd", "/c", "echo", "%APPDATA%"])
            self._appdata = self.linux_path(out.strip())
        return self._appdata

    def data_folder(self):
        return os.path.join(self.appdata(), "Pellix")

    def read_data_file(self, name):
        """The text of a file in the data folder (line ends as LF), or None."""
        try:
            with open(os.path.join(self.data_folder(), name), "rb") as f:
                return f.read().decode("utf-8").replace("\r\n", "\n")
        except FileNotFoundError:
            return None

    def fix_count(self):
        """The count in stats.txt, or None when there is no valid file."""
        text = self.read_data_file("stats.txt")
        if text is None or not text.startswith("fixed="):
            return None
        digits = text[len("fixed="):].strip()
        return int(digits) if digits.isdigit() else None

    def reg_query(self, key, value=None):
        """The data of a registry value as `reg query` prints it, or None when
        the key or value is missing. Without a value name: the key's listing."""
        args = ["reg", "query", key] + (["/v", value] if value else [])
        code, out = self.run_wine(args, check=False)
        if code != 0:
            return None
        if not value:
            return out
        for line in out.split("\n"):
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[0].lower() == value.lower() and parts[1].startswith("REG_"):
                return parts[2] if len(parts) > 2 else ""
        return None

    def reg_add(self, key, value, data, kind="REG_SZ"):
        args = ["reg", "add", key] + (["/v", value] if value else ["/ve"])
        self.run_wine(args + ["/t", kind, "/d", data, "/f"])

    def reg_delete(self, key, value=None):
        args = ["reg", "delete", key] + (["/v", value] if value else []) + ["/f"]
        self.run_wine(args, check=False)
