"""Install and uninstall, driven through the real Pellix.exe in one fresh
prefix: a copy started from the user's Downloads folder installs itself, a
newer download replaces the running installed copy, an update that runs out
of room leaves the old copy whole and running, "--portable" installs
nothing, a locked target fails after the copy retries, "--uninstall
--silent" removes everything again, and the two message boxes say what
happened. Profile folders that cannot be trusted (unset, a drive root, a path
cmd would misread) never lead to removing or writing anything elsewhere."""

import contextlib
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellix"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
MESSAGE_TITLE = "Pellix"
WM_COMMAND = 0x0111
IDOK = 1
IDYES = 6
IDNO = 7
ERROR_CANCELLED = 1223
UNINSTALL_QUESTION = "Remove Pellix from this PC?"
INSTALL_TIMEOUT = 30.0


class Install:
    """The prefix's install locations, as Windows and as Linux paths."""

    def __init__(self, session):
        self.session = session
        self.state = {}  # what one scenario leaves for a later one
        local = self.environment("LOCALAPPDATA")
        roaming = self.environment("APPDATA")
        profile = self.environment("USERPROFILE")
        self.folder_win = local + "\\Programs\\Pellix"
        self.exe_win = self.folder_win + "\\Pellix.exe"
        self.folder = session.linux_path(self.folder_win)
        self.exe = os.path.join(self.folder, "Pellix.exe")
        self.shortcut = os.path.join(session.linux_path(roaming), "Microsoft", "Windows",
                                     "Start Menu", "Programs", "Pellix.lnk")
        # The session made the profile's Downloads a folder inside the prefix.
        self.downloads = os.path.join(session.linux_path(profile), "Downloads")
        os.makedirs(self.downloads, exist_ok=True)
        self.probe = e2e.built("pellix-install-probe.exe")
        self.downloads_count = 0

    def environment(self, name):
        _, out = self.session.run_wine(["cmd", "/c", "echo", "%" + name + "%"])
        return out.strip()

    def download(self, build_note=b""):
        """A copy of the built Pellix.exe in Downloads; a note appended after
        the image makes a different ("newer") file that runs the same."""
        self.downloads_count += 1
        folder = os.path.join(self.downloads, "build-%d" % self.downloads_count)
        os.makedirs(folder)
        path = os.path.join(folder, "Pellix.exe")
        shutil.copyfile(e2e.built("Pellix.exe"), path)
        if build_note:
            with open(path, "ab") as f:
                f.write(build_note)
        return path

    def run_to_end(self, exe, *args, timeout=INSTALL_TIMEOUT):
        program = self.session.start_program(exe, *args)
        return program.wait_exit(timeout)

    def start_with_environment(self, changes, exe, *args):
        """Starts exe (a Linux or Windows path) with environment variables
        changed ({"NAME": "" } removes one); the program's exit code is the
        returned program's."""
        settings = ["%s=%s" % item for item in changes.items()]
        target = exe if exe[1:2] == ":" else self.session.windows_path(exe)
        return self.session.start_program(self.probe, "run", *settings, "--", target, *args)

    def answer_message(self, expected_text, button=IDOK):
        """Waits for the message box, checks its first line and presses the
        button; returns its whole text."""
        def text():
            code, out = self.session.run_wine([self.probe, "message", MESSAGE_TITLE],
                                              check=False)
            return out.rstrip("\n") if code == 0 else None
        shown = e2e.wait_for(text, "a message box titled %s" % MESSAGE_TITLE)
        assert shown.split("\n")[0] == expected_text, shown
        self.session.post_message("#32770", WM_COMMAND, button)
        return shown

    def running_programs(self):
        """The programs running in this session's prefix, each as the first
        word of its command line in lower case (Wine shows a program's
        command line as its process's arguments)."""
        marker = ("WINEPREFIX=%s" % self.session.prefix).encode()
        programs = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if marker not in f.read().split(b"\0"):
                        continue
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    program = f.read().split(b"\0")[0].decode(errors="replace")
                programs.append(program.strip('"').lower())
            except OSError:
                continue
        return programs

    def cmd_running(self):
        """Whether a cmd runs in this session's prefix."""
        return any(program.replace("\\", "/").rsplit("/", 1)[-1] in ("cmd", "cmd.exe")
                   for program in self.running_programs())

    def installed_bytes(self):
        try:
            with open(self.exe, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def shortcut_fields(self):
        code, out = self.session.run_wine(
            [self.probe, "shortcut", self.session.windows_path(self.shortcut)], check=False)
        assert code == 0, "the shortcut cannot be read back (exit %d)" % code
        target, description = out.split("\n")[:2]
        return target, description

    def version_description(self):
        code, out = self.session.run_wine([self.probe, "description", self.exe_win], check=False)
        assert code == 0, "the installed file has no version record (exit %d)" % code
        return out.split("\n")[0]

    def tray(self):
        return self.session.find_window("PellixTray")

    def stop_installed_copy(self):
        if self.tray():
            self.session.post_message("PellixTray", e2e.WM_CLOSE)
            self.session.wait_no_window("PellixTray")
        # Its window goes before it has ended, and until then it holds the
        # single-instance lock: a copy started meanwhile would only signal it
        # and exit, as the installer's own wait for the process knows.
        e2e.wait_for(lambda: self.exe_win.lower() not in self.running_programs(),
                     "the installed copy to end")


@contextlib.contextmanager


def install_folder_without_room(install, content, room):
    """Makes the install folder a drive that holds `content` as Pellix.exe
    and has about `room` bytes left: a small tmpfs mounted over the folder
    when this machine lets us mount one (root), else a limit on the size of
    the files the installer may write (RLIMIT_FSIZE), which fails its writes
    the same way. Yields the function that starts the installer under it."""
    size = len(content) + room
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=0755" % size, "tmpfs",
                              install.folder], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode == 0
    print("     a full install folder: %s" % ("a tmpfs of %d bytes" % size if mounted
                                                else "a file size limit of %d bytes" % room))

    def start_installer(exe, *args):
        if mounted:
            return install.session.start_program(exe, *args)

        def limit_file_size():
            # Ignored, a write past the limit fails instead of ending the process.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (room, room))
        process = subprocess.Popen(["wine", exe] + list(args), env=install.session.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, preexec_fn=limit_file_size)
        program = e2e.WineProgram(install.session, process, os.path.basename(exe))
        install.session.programs.append(program)
        return program

    try:
        if mounted:
            with open(install.exe, "wb") as f:
                f.write(content)
        yield start_installer
    finally:
        install.stop_installed_copy()
        if mounted:
            for how in (["umount", install.folder], ["umount", "-l", install.folder]):
                if subprocess.run(how, stderr=subprocess.DEVNULL).returncode == 0:
                    break


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect_nothing_installed(install):
    assert not os.path.exists(install.folder), "the install folder exists"
    assert not os.path.exists(install.shortcut), "the shortcut exists"
    assert install.session.reg_query(UNINSTALL_KEY) is None, "the uninstall key exists"


def portable_installs_nothing(install):
    session = install.session
    pellix = session.start_pellix(exe=install.download())
    expect_nothing_installed(install)
    assert pellix.stop() == 0


def uninstall_with_nothing_installed(install):
    assert install.run_to_end(install.download(), "--uninstall", "--silent") == 0
    expect_nothing_installed(install)


def uninstall_tells_it_is_done(install):
    session = install.session
    uninstaller = session.start_program(install.download(), "--uninstall")
    install.answer_message(UNINSTALL_QUESTION, IDYES)
    install.answer_message("Pellix has been removed from this PC.")
    assert uninstaller.wait_exit() == 0


def install_without_local_app_data_fails(install):
    download = install.download()
    silent = install.start_with_environment({"LOCALAPPDATA": ""}, download, "--silent")
    assert silent.wait_exit(INSTALL_TIMEOUT) == 1
    shown = install.start_with_environment({"LOCALAPPDATA": ""}, download)
    install.answer_message("Pellix couldn't install itself: "
                           "the environment variable LOCALAPPDATA is not set.")
    assert shown.wait_exit() == 1
    expect_nothing_installed(install)


def uninstall_never_removes_outside_the_profile_folders(install):
    session = install.session
    # With APPDATA at the drive root the data folder would be C:\Pellix.
    drive = session.linux_path("C:\\")
    kept = [os.path.join(drive, "Pellix", "keep.txt"),
            os.path.join(drive, "Microsoft", "Windows", "Start Menu", "Programs",
                         "Pellix.lnk")]
    for path in kept:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "wb").close()
    uninstaller = install.start_with_environment({"APPDATA": "C:\\"}, install.download(),
                                                 "--uninstall", "--silent")
    assert uninstaller.wait_exit() == 0
    for path in kept:
        assert os.path.exists(path), "removed: " + path


def linked_data_folder_is_never_followed(install):
    session = install.session
    victim = os.path.join(session.work, "linked", "keep.txt")
    os.makedirs(os.path.dirname(victim))
    open(victim, "wb").close()
    os.symlink(os.path.dirname(victim), session.data_folder())
    try:
        assert install.run_to_end(install.download(), "--uninstall", "--silent") == 0
        assert os.path.exists(victim), "the link was followed"
    finally:
        if os.path.islink(session.data_folder()):
            os.unlink(session.data_folder())


def folder_that_cmd_would_misread_is_removed_directly(install):
    session = install.session
    # cmd would expand %VICTIM% inside the quotes and remove the folder
    # Lx\Programs\Pellix instead of the install folder.
    profile = install.environment("USERPROFILE")
    changes = {"LOCALAPPDATA": profile + "\\L%VICTIM%", "VICTIM": "x"}
    folder = session.linux_path(profile + "\\L%VICTIM%\\Programs\\Pellix")
    victim = os.path.join(session.linux_path(profile + "\\Lx\\Programs\\Pellix"),
                          "keep.txt")
    os.makedirs(os.path.dirname(victim))
    open(victim, "wb").close()
    installer = install.start_with_environment(changes, install.download(), "--silent")
    assert installer.wait_exit(INSTALL_TIMEOUT) == 0
    session.wait_listening()
    assert os.listdir(folder) == ["Pellix.exe"]
    uninstaller = install.start_with_environment(
        changes, profile + "\\L%VICTIM%\\Programs\\Pellix\\Pellix.exe", "--uninstall",
        "--silent")
    assert uninstaller.wait_exit(INSTALL_TIMEOUT) == 0
    assert not install.cmd_running(), "the removal was handed to cmd"
    assert os.path.exists(victim), "another folder was removed"
    left = os.listdir(folder) if os.path.exists(folder) else []
    assert left in ([], ["Pellix.exe"]), left
    expect_nothing_installed(install)


def downloaded_copy_installs_and_starts(install):
    session = install.session
    download = install.download()
    assert install.run_to_end(download) == 0
    assert install.installed_bytes() == read(download)
    target, description = install.shortcut_fields()
    assert target.lower() == install.exe_win.lower(), target
    assert description and description == install.version_description(), description
    quoted = '"%s"' % install.exe_win
    expected = {
        "DisplayName": "Pellix",
        "DisplayVersion": "0.1.2",
        "Publisher": "VELDAKS",
        "DisplayIcon": install.exe_win + ",0",
        "InstallLocation": install.folder_win,
        "UninstallString": quoted + " --uninstall",
        "QuietUninstallString": quoted + " --uninstall --silent",
        "NoModify": "0x1",
        "NoRepair": "0x1",
    }
    for name, data in expected.items():
        assert session.reg_query(UNINSTALL_KEY, name) == data, name
    install.state["tray"] = e2e.wait_for(install.tray, "the installed copy's tray window")
    session.wait_window("PellixSettings")


def newer_download_replaces_the_running_copy(install):
    session = install.session
    download = install.download(b"\0newer build\0")
    assert install.run_to_end(download, "--silent") == 0
    assert install.installed_bytes() == read(download)
    tray = e2e.wait_for(install.tray, "the new installed copy's tray window")
    assert tray[0] != install.state["tray"][0], "the old instance is still the one running"
    assert session.find_window("PellixSettings") is None, \
        "a silent install started the copy with its settings window"


def update_without_room_keeps_the_old_copy(install):
    session = install.session
    # The update's copy stops half-way for want of room: the installed
    # file must stay whole and the copy that ran is started again.
    old = install.installed_bytes()
    install.stop_installed_copy()
    room = 256 * 1024
    with install_folder_without_room(install, old, room) as start_installer:
        session.start_program(install.exe, "--background")
        tray = e2e.wait_for(install.tray, "the installed copy's tray window")
        session.wait_listening()
        bigger = install.download(b"\0needs more room\0" + b"\0" * (4 * room))
        installer = start_installer(bigger, "--silent")
        assert installer.wait_exit(INSTALL_TIMEOUT) == 1, "the update did not fail"
        assert install.installed_bytes() == old, "the installed file was damaged"
        assert os.listdir(install.folder) == ["Pellix.exe"], os.listdir(install.folder)
        again = e2e.wait_for(install.tray, "the old copy to run again")
        assert again[0] != tray[0], "the old copy was never closed"
    assert install.installed_bytes() == old


def locked_target_fails_after_the_retries(install):
    session = install.session
    before = install.installed_bytes()
    install.stop_installed_copy()
    ready = os.path.join(session.work, "lock-ready")
    release = os.path.join(session.work, "lock-release")
    holder = session.start_program(install.probe, "hold", install.exe_win,
                                   session.windows_path(ready),
                                   session.windows_path(release))
    e2e.wait_for(lambda: os.path.exists(ready), "the install path to be locked")
    started = time.monotonic()
    code = install.run_to_end(install.download(b"\0locked out\0"), "--silent")
    took = time.monotonic() - started
    open(release, "wb").close()
    assert holder.wait_exit() == 0
    assert code == 1, "exit code %d" % code
    assert took >= 4.5, "gave up after %.1f s" % took
    assert install.installed_bytes() == before, "the installed file changed"
    assert os.listdir(install.folder) == ["Pellix.exe"], os.listdir(install.folder)
    assert install.tray() is None, "a copy was started after the failure"


def uninstall_asks_before_deleting_the_words(install):
    session = install.session
    # An installed copy runs and has learned a word; the question says
    # what would go and where, and No keeps all of it.
    session.start_program(install.exe, "--background")
    session.wait_listening()
    learned = os.path.join(session.data_folder(), "learned.txt")
    with open(learned, "wb") as f:
        f.write(b"zorp\n")
    asker = session.start_program(install.exe, "--uninstall")
    question = install.answer_message(UNINSTALL_QUESTION, IDNO)
    _, appdata = session.run_wine(["cmd", "/c", "echo", "%APPDATA%"])
    assert "deletes the words Pellix has learned" in question, question
    assert "(the folder %s\\Pellix)" % appdata.strip() in question, question
    code = asker.wait_exit()
    # Wine hands the exit code's low byte on to the Linux side.
    assert code == ERROR_CANCELLED & 0xFF, "exit code %r" % code
    assert install.tray() is not None, "the running copy was closed"
    with open(learned, "rb") as f:
        assert f.read() == b"zorp\n"
    assert os.path.exists(install.shortcut), "the shortcut was removed"
    assert session.reg_query(UNINSTALL_KEY) is not None, "the uninstall key was removed"


def silent_uninstall_removes_everything(install):
    session = install.session
    session.start_program(install.exe, "--background")
    session.wait_listening()
    e2e.wait_for(lambda: session.reg_query(RUN_KEY, "Pellix"), "the Run value")
    assert os.path.isdir(session.data_folder())
    assert install.run_to_end(install.exe, "--uninstall", "--silent") == 0
    assert install.tray() is None, "the running copy was not closed"
    assert session.reg_query(RUN_KEY, "Pellix") is None, "the Run value is left"
    assert not os.path.exists(install.shortcut), "the shortcut is left"
    assert session.reg_query(UNINSTALL_KEY) is None, "the uninstall key is left"
    assert not os.path.exists(session.data_folder()), "the data folder is left"
    e2e.wait_for(lambda: not os.path.exists(install.folder),
                 "the install folder to go", timeout=8.0)


def uninstall_from_outside_removes_the_folder_at_once(install):
    assert install.run_to_end(install.download(), "--silent") == 0
    install.session.wait_listening()
    assert install.run_to_end(install.download(), "--uninstall", "--silent") == 0
    assert not os.path.exists(install.folder), "the install folder is left"
    expect_nothing_installed(install)


# The suite's scenarios in the order they run (a later one may build on an
# earlier one's install); `install_e2e.py --list` prints their names,
# `install_e2e.py NAME` runs those whose names hold NAME.


SCENARIOS = [
    ("portable installs nothing", portable_installs_nothing),
    ("uninstall with nothing installed", uninstall_with_nothing_installed),
    ("uninstall tells it is done", uninstall_tells_it_is_done),
    ("install without LOCALAPPDATA fails", install_without_local_app_data_fails),
    ("uninstall never removes outside the profile folders",
     uninstall_never_removes_outside_the_profile_folders),
    ("downloaded copy installs and starts", downloaded_copy_installs_and_starts),
    ("newer download replaces the running copy", newer_download_replaces_the_running_copy),
    ("an update without room keeps the old copy and starts it again",
     update_without_room_keeps_the_old_copy),
    ("locked target fails after the retries", locked_target_fails_after_the_retries),
    ("uninstall asks before deleting the learned words",
     uninstall_asks_before_deleting_the_words),
    ("silent uninstall removes everything", silent_uninstall_removes_everything),
    ("uninstall from outside removes the folder at once",
     uninstall_from_outside_removes_the_folder_at_once),
    ("linked data folder is never followed", linked_data_folder_is_never_followed),
    ("folder that cmd would misread is removed directly",
     folder_that_cmd_would_misread_is_removed_directly),
]


def main():
    scenarios = e2e.chosen_scenarios(SCENARIOS)
    if not (e2e.built("Pellix.exe") and e2e.built("pellix-install-probe.exe")):
        print("Pellix.exe or pellix-install-probe.exe was not built")
        sys.exit(77)
    with e2e.Session("install", register_standin=False) as session:
        install = Install(session)
        e2e.run_suite([(name, lambda scenario=scenario: scenario(install))
                       for name, scenario in scenarios])


if __name__ == "__main__":
    main()
