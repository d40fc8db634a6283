"""Pellix.exe as a program: start-up, the single-instance rule, the first run,
the tray menu's commands, orderly shutdown and start-up over damaged state.
One Wine prefix for the whole suite; every scenario leaves no Pellix running."""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402

RUN_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
# Task Manager's switch for the Run entry: a binary value whose first byte is
# odd while the entry is turned off (flags 3 and the time it was turned off),
# flags 2 and no time once it is allowed again.
APPROVED_KEY = ("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                "StartupApproved\\Run")
TURNED_OFF = "03000000102D5E914A6BDB01"
APPROVED = "020000000000000000000000"
DEFAULT_SETTINGS = "keyboard=auto\npaused=0\nspelling=american\n"

TRAY_CALLBACK = 0x8001
WM_LBUTTONUP = 0x0202
WM_RBUTTONUP = 0x0205
WM_KEYDOWN = 0x0100
VK_RETURN = 0x0D
VK_ESCAPE = 0x1B
VK_DOWN = 0x28
SHOW_SETTINGS = 0x8002
RELAY_KEY = "HKCU\\Software\\Wine\\Debug"  # which calls WINEDEBUG=+relay traces
MENU_CLASS = "#32768"
MENU_AT = (400, 200)  # where the pointer is when the menu opens
MENU_HEIGHT = 150  # the twenty-two lines at 96 dpi take about 320 pixels
PAUSE_BOX = 104
START_WITH_WINDOWS_BOX = 105

# Position of each command among the menu's non-separator lines, counted from
# the top (the two status lines are 1 and 2): keyboard navigation skips only
# separators.
MENU_LINE = {
    "detect": 3, "standard": 4, "zuro": 5,
    "american": 6, "british": 7, "british-oxford": 8, "canadian": 9,
    "pause": 10, "start with windows": 11, "words and apps": 12, "leave app alone": 13,
    "quit": 16,
}


def menu_visible(session):
    found = session.find_window(MENU_CLASS)
    return found is not None and found[1]


def open_tray_menu(session):
    session.post_message("PellixTray", TRAY_CALLBACK, 0, WM_RBUTTONUP)
    e2e.wait_for(lambda: menu_visible(session), "the tray menu to open")


def screen_pixels(session, name):
    """The display as (width, height, rgb bytes); also kept as a PNG."""
    png = os.path.join(session.work, name)
    session._run(["import", "-window", "root", png], timeout=60)
    ppm = subprocess.run(["convert", png, "ppm:-"], stdout=subprocess.PIPE, check=True,
                         timeout=60).stdout
    fields = ppm.split(maxsplit=4)  # binary PPM: "P6\n<w> <h>\n255\n" then the pixels
    return int(fields[1]), int(fields[2]), fields[4]


def tray_icon_window(session):
    """The X window of Wine's notification area, which draws Pellix's icon
    at its left end (the only icon there)."""
    found = e2e.wait_for(lambda: session.xdotool_output("search", "--name",
                                                        "^Wine System Tray$").split(),
                         "Wine's notification area")
    return found[0]


def click_tray_icon(session, button):
    """A real click on Pellix's icon in the notification area, through the
    display: the shell's window comes to the front during it, as on Windows."""
    session.xdotool("mousemove", "--window", tray_icon_window(session), "10", "10",
                    "click", str(button))


def tray_icon_look(session):
    """What Wine's notification area shows of Pellix's icon, from a shot of
    the screen where its window is: "paused" when the grey cap is there and
    nothing green, "on" when the green cap is there, "paused in high
    contrast" when the black theme's paused icon is (a black cap, its
    outline and sign white), else None."""
    geometry = session.xdotool_output("getwindowgeometry", tray_icon_window(session))
    x, y = (int(v) for v in geometry.split("Position:")[1].split()[0].split(","))
    w, h = (int(v) for v in geometry.split("Geometry:")[1].split()[0].split("x"))
    width, _, data = screen_pixels(session, "tray-icon.png")
    pixels = [tuple(data[(row * width + column) * 3:(row * width + column) * 3 + 3])
              for row in range(y, y + h) for column in range(x, x + w)]
    green = sum(1 for r, g, b in pixels if g - r > 40 and g - b > 10)
    grey = sum(1 for r, g, b in pixels if max(r, g, b) - min(r, g, b) < 16 and 60 < g < 130)
    black = sum(1 for pixel in pixels if pixel == (0x08, 0x08, 0x08))
    if green >= 30:
        return "on"
    if green == 0 and black >= 30:  # neither of the others has black in it
        return "paused in high contrast"
    if green == 0 and grey >= 30:
        return "paused"
    return None


def wait_icon(session, look):
    e2e.wait_for(lambda: tray_icon_look(session) == look,
                 lambda: "the tray icon to look %s (it looks %s)" % (look, tray_icon_look(session)))


def settings_box(session, control):
    """(checked, screen centre) of a box of the shown settings window, or None."""
    code, out = session.run_wine([e2e.built("pellix-window-probe.exe"), "dump",
                                  "PellixSettings"], check=False)
    state = json.loads(out) if code == 0 else None
    if not state or not state["visible"]:
        return None
    for child in state["children"]:
        if child["id"] == control:
            x, y, w, h = child["rect"]
            return child["checked"], (state["origin"][0] + x + 8, state["origin"][1] + y + h // 2)
    raise AssertionError("no control %d in the settings window" % control)


def menu_check_marks(session):
    """How many items of the open tray menu show a check mark, counted from a
    screenshot: the menu opens with its corner at the pointer, on the black
    screen of the bare display, and the marks are the dark pixels in the
    column left of the texts (separators are grey). Screenshots are taken
    until one shows the menu painted (its frame at least MENU_HEIGHT high)."""
    session.xdotool("mousemove", str(MENU_AT[0]), str(MENU_AT[1]))
    open_tray_menu(session)
    left, top = MENU_AT

    def painted_menu():
        width, _, data = screen_pixels(session, "tray-menu.png")

        def dark(x, y):
            i = (y * width + x) * 3
            return max(data[i:i + 3]) < 64

        marks, in_mark, y = 0, False, top + 2
        while not dark(left + 2, y):  # the menu's frame ends where the black begins
            row_has_mark = any(dark(x, y) for x in range(left + 3, left + 14))
            marks += row_has_mark and not in_mark
            in_mark = row_has_mark
            y += 1
        return (marks,) if y - top >= MENU_HEIGHT else None

    marks, = e2e.wait_for(painted_menu, "the tray menu painted")
    session.post_message("PellixTray", WM_KEYDOWN, VK_ESCAPE)
    e2e.wait_for(lambda: not menu_visible(session), "the tray menu to close")
    return marks


def notice_shown(session):
    """Whether a notification balloon is on the screen: Wine's notification
    area draws one as a shown tooltip window (no other tooltip shows while
    nothing is pointed at)."""
    found = session.find_window("tooltips_class32")
    return found is not None and found[1]


def start_up_done(session):
    """Waits until the running Pellix has finished start-up: its message loop
    answers the tray menu, which comes after everything start-up shows."""
    open_tray_menu(session)
    session.post_message("PellixTray", WM_KEYDOWN, VK_ESCAPE)
    e2e.wait_for(lambda: not menu_visible(session), "the tray menu to close")


def start_with_windows_box(session):
    """The settings window's "Start with Windows" box: (checked, its screen
    centre), or None while no settings window is shown."""
    return settings_box(session, START_WITH_WINDOWS_BOX)


def choose_from_tray_menu(session, command):
    """Right-click on the icon, then pick the command with the arrow keys, as
    a keyboard user of the menu would."""
    open_tray_menu(session)
    for _ in range(MENU_LINE[command]):
        session.post_message("PellixTray", WM_KEYDOWN, VK_DOWN)
    session.post_message("PellixTray", WM_KEYDOWN, VK_RETURN)
    e2e.wait_for(lambda: not menu_visible(session), "the tray menu to close")


def settings_text(session):
    """The settings file's text; None when it is missing or not UTF-8 yet."""
    try:
        return session.read_data_file("settings.txt")
    except (UnicodeDecodeError, IsADirectoryError, NotADirectoryError):
        return None


def wait_settings(session, expected):
    e2e.wait_for(lambda: settings_text(session) == expected,
                 "settings.txt to read %r" % expected)


def reset_data_folder(session):
    folder = session.data_folder()
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    elif os.path.exists(folder):
        os.remove(folder)
    session.reg_delete(RUN_KEY, "Pellix")
    session.reg_delete(APPROVED_KEY, "Pellix")


def stop(pellix):
    code = pellix.stop()
    assert code == 0, "exit code %r after the close request" % code


def first_run_writes_defaults(session):
    reset_data_folder(session)
    pellix = session.start_pellix()
    handle, visible = session.find_window("PellixTray", "Pellix")
    assert handle and not visible, "the tray window must exist and stay hidden"
    assert session.find_window("PellixSettings") is None, "--background shows no window"
    wait_settings(session, DEFAULT_SETTINGS)
    run_value = session.reg_query(RUN_KEY, "Pellix")
    assert run_value and run_value.endswith('Pellix.exe" --background'), run_value
    stop(pellix)


def second_start_signals_and_exits(session):
    pellix = session.start_pellix()
    started = time.monotonic()
    second = session.start_pellix(wait=False)
    code = second.wait_exit(timeout=20)
    elapsed = time.monotonic() - started
    assert code == 0, "second instance exit code %r" % code
    assert pellix.running(), "the first instance must keep running"
    session.wait_window("PellixTray")
    print("     second instance ended after %.2f s" % elapsed)
    # The show-settings request reached the first instance.
    e2e.wait_for(lambda: (session.find_window("PellixSettings") or (0, False))[1],
                 "the first instance's settings window")
    stop(pellix)
    session.wait_no_window("PellixSettings")


def second_start_hands_over_the_foreground(session):
    # Windows lets only the process the user started take the
    # foreground; the second start must pass that right on to the
    # running copy before asking it to show its window. Wine has no
    # foreground lock, so the hand-over is read from Wine's trace of
    # the second start's calls, and the window is seen in front.
    pellix = session.start_pellix()
    code, out = session._probe("find", "PellixTray")
    assert code == 0, "no tray window"
    running_process = int(out.split()[2])
    traced = "user32.AllowSetForegroundWindow;user32.PostMessageW"
    session.reg_add(RELAY_KEY, "RelayInclude", traced)
    try:
        env = dict(session.env, WINEDEBUG="+relay")
        second = subprocess.run(["wine", e2e.built("Pellix.exe"), "--portable"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, timeout=60)
    finally:
        session.reg_delete(RELAY_KEY, "RelayInclude")
    assert second.returncode == 0, "second instance exit code %d" % second.returncode
    calls = [line.split("Call user32.", 1)[1] for line in
             second.stderr.decode("utf-8", "replace").splitlines()
             if "Call user32." in line]
    allowed = [i for i, call in enumerate(calls)
               if call.startswith("AllowSetForegroundWindow(%08x)" % running_process)]
    posted = [i for i, call in enumerate(calls)
              if call.startswith("PostMessageW(") and ",00008002," in call]
    assert posted, "no show-settings request was posted: %r" % calls
    assert allowed and allowed[0] < posted[0], \
        "the running copy (process %d) was not allowed the foreground first: %r" \
        % (running_process, calls)
    e2e.wait_for(lambda: session.foreground_window()[0] == "PellixSettings",
                 "the settings window in front")
    stop(pellix)
    session.wait_no_window("PellixSettings")


def without_background_the_window_opens(session):
    pellix = session.start_pellix(background=False)
    e2e.wait_for(lambda: (session.find_window("PellixSettings") or (0, False))[1],
                 "the settings window at the end of start-up")
    stop(pellix)


def close_request_ends_in_order(session):
    pellix = session.start_pellix()
    session.post_message("PellixTray", e2e.WM_CLOSE)
    code = pellix.wait_exit()
    # 0 only comes from the orderly path, after the worker was joined.
    assert code == 0, "exit code %r" % code
    session.wait_no_window("PellixTray")


def tray_menu_changes_settings(session):
    reset_data_folder(session)
    pellix = session.start_pellix()
    wait_settings(session, DEFAULT_SETTINGS)
    choose_from_tray_menu(session, "pause")
    wait_settings(session, "keyboard=auto\npaused=1\nspelling=american\n")
    choose_from_tray_menu(session, "zuro")
    wait_settings(session, "keyboard=zuro\npaused=1\nspelling=american\n")
    choose_from_tray_menu(session, "pause")
    wait_settings(session, "keyboard=zuro\npaused=0\nspelling=american\n")
    choose_from_tray_menu(session, "standard")
    wait_settings(session, "keyboard=qwerty\npaused=0\nspelling=american\n")
    choose_from_tray_menu(session, "detect")
    wait_settings(session, DEFAULT_SETTINGS)

    # Start with Windows follows the registry at the moment it is
    # chosen and leaves the settings file alone.
    assert session.reg_query(RUN_KEY, "Pellix") is not None
    os.remove(os.path.join(session.data_folder(), "settings.txt"))
    choose_from_tray_menu(session, "start with windows")
    e2e.wait_for(lambda: session.reg_query(RUN_KEY, "Pellix") is None,
                 "the Run value to be removed")
    choose_from_tray_menu(session, "start with windows")
    e2e.wait_for(lambda: session.reg_query(RUN_KEY, "Pellix") is not None,
                 "the Run value to be written again")
    assert settings_text(session) is None, "the settings file must not be written"

    # A dismissed menu changes nothing.
    open_tray_menu(session)
    session.post_message("PellixTray", WM_KEYDOWN, VK_ESCAPE)
    e2e.wait_for(lambda: not menu_visible(session), "the tray menu to close")
    assert settings_text(session) is None
    assert pellix.running()

    # A left click opens the settings window; quitting closes both windows.
    session.post_message("PellixTray", TRAY_CALLBACK, 0, WM_LBUTTONUP)
    e2e.wait_for(lambda: (session.find_window("PellixSettings") or (0, False))[1],
                 "the settings window after a left click")
    choose_from_tray_menu(session, "quit")
    code = pellix.wait_exit()
    assert code == 0, "exit code %r after Quit Pellix" % code
    session.wait_no_window("PellixTray")
    session.wait_no_window("PellixSettings")


def task_manager_switch_is_honoured(session):
    # The first run turns start with Windows on; the menu shows it
    # checked next to the detected keyboard and the American spelling.
    reset_data_folder(session)
    pellix = session.start_pellix()
    wait_settings(session, DEFAULT_SETTINGS)
    assert session.reg_query(RUN_KEY, "Pellix") is not None
    assert menu_check_marks(session) == 3

    # Turned off in Task Manager: unchecked in the menu and the window.
    session.reg_add(APPROVED_KEY, "Pellix", TURNED_OFF, kind="REG_BINARY")
    assert menu_check_marks(session) == 2, "Start with Windows still shows checked"
    session.post_message("PellixTray", SHOW_SETTINGS)
    box = e2e.wait_for(lambda: start_with_windows_box(session), "the settings window")
    assert box[0] == 0, "the window's box shows checked"

    # Choosing it in the menu turns it on and marks the entry approved.
    choose_from_tray_menu(session, "start with windows")
    e2e.wait_for(lambda: (session.reg_query(APPROVED_KEY, "Pellix") or "").upper()
                 == APPROVED, "the entry marked approved")
    assert session.reg_query(RUN_KEY, "Pellix") is not None, "the Run value is gone"
    e2e.wait_for(lambda: (start_with_windows_box(session) or (0,))[0] == 1,
                 "the window's box to follow")
    assert menu_check_marks(session) == 3

    # Turned off again, checking the window's box approves it too.
    session.reg_add(APPROVED_KEY, "Pellix", TURNED_OFF, kind="REG_BINARY")
    session.post_message("PellixSettings", e2e.WM_CLOSE)
    session.wait_no_window("PellixSettings")
    session.post_message("PellixTray", SHOW_SETTINGS)
    box = e2e.wait_for(lambda: start_with_windows_box(session), "the settings window")
    assert box[0] == 0, "the reopened window's box shows checked"
    session.click(*box[1])
    e2e.wait_for(lambda: (session.reg_query(APPROVED_KEY, "Pellix") or "").upper()
                 == APPROVED, "the entry approved from the window")
    e2e.wait_for(lambda: (start_with_windows_box(session) or (0,))[0] == 1,
                 "the window's box checked")
    assert session.reg_query(RUN_KEY, "Pellix") is not None

    # Turning it off from Pellix leaves no switch behind.
    choose_from_tray_menu(session, "start with windows")
    e2e.wait_for(lambda: session.reg_query(RUN_KEY, "Pellix") is None,
                 "the Run value to be removed")
    assert session.reg_query(APPROVED_KEY, "Pellix") is None
    stop(pellix)


def first_start_shows_one_notice(session):
    # The first start of an install tells where the icon is, once.
    reset_data_folder(session)
    pellix = session.start_pellix(background=False)
    e2e.wait_for(lambda: notice_shown(session), "the notice from the tray icon")
    screen_pixels(session, "first-start-notice.png")
    # The settings file the first run writes records it.
    wait_settings(session, DEFAULT_SETTINGS)
    stop(pellix)
    e2e.wait_for(lambda: not notice_shown(session), "the notice to go with the icon")
    # An update keeps the data folder: later starts show no notice.
    pellix = session.start_pellix(background=False)
    start_up_done(session)
    assert not notice_shown(session), "the notice was shown a second time"
    stop(pellix)
    # A first start in the background (a silent install) shows none,
    # neither then nor at the next start.
    reset_data_folder(session)
    pellix = session.start_pellix()
    start_up_done(session)
    assert not notice_shown(session), "a background start showed the notice"
    stop(pellix)
    pellix = session.start_pellix(background=False)
    start_up_done(session)
    assert not notice_shown(session), "the notice came after a background first start"
    stop(pellix)


def fixing_in_the_editor(session):
    """A first run of Pellix with the test editor in front, a typo typed
    there and fixed; (pellix, editor)."""
    reset_data_folder(session)
    pellix = session.start_pellix()
    editor = session.start_editor()
    editor.focus("normal")
    session.type_text("teh ")
    editor.wait_text("normal", "the ")
    return pellix, editor


def a_real_click_names_the_app_in_front(session):
    # The editor is in front; the click on the icon brings the shell's
    # notification area to the front before the menu opens. The menu
    # must name the editor all the same, and choosing its line (with
    # the keys, on the display) must leave the editor alone.
    pellix, editor = fixing_in_the_editor(session)
    click_tray_icon(session, 3)
    e2e.wait_for(lambda: menu_visible(session), "the tray menu after a right-click")
    session.key(*(["Down"] * MENU_LINE["leave app alone"] + ["Return"]))
    e2e.wait_for(lambda: session.read_data_file("apps.txt") is not None,
                 "apps.txt to be written")
    assert session.read_data_file("apps.txt") == "pellix-test-editor.exe\n", \
        session.read_data_file("apps.txt")
    editor.focus("normal")
    session.type_text("teh ")
    stop(pellix)
    editor.command("write")
    assert editor.text("normal") == "the teh ", editor.text("normal")
    editor.close()


def the_icon_shows_the_pause(session):
    # However Pellix is paused, the icon turns grey with a pause sign,
    # and back when it resumes.
    reset_data_folder(session)
    pellix = session.start_pellix()
    wait_icon(session, "on")
    choose_from_tray_menu(session, "pause")
    wait_icon(session, "paused")
    choose_from_tray_menu(session, "pause")
    wait_icon(session, "on")
    # The shortcut is typed in another program (the display sends keys
    # to the window that has its focus).
    editor = session.start_editor()
    editor.focus("normal")
    session.key("ctrl+alt+shift+p")
    wait_icon(session, "paused")
    session.key("ctrl+alt+shift+p")
    wait_icon(session, "on")
    session.post_message("PellixTray", SHOW_SETTINGS)
    box = e2e.wait_for(lambda: settings_box(session, PAUSE_BOX), "the settings window")
    session.click(*box[1])
    wait_icon(session, "paused")
    # A high-contrast theme turned on while paused: the icon takes the
    # theme's text colour, and its own again when the theme goes.
    probe = e2e.built("pellix-window-probe.exe")
    session.run_wine([probe, "high-contrast", "PellixTray", "on"])
    try:
        wait_icon(session, "paused in high contrast")
    finally:
        session.run_wine([probe, "high-contrast", "PellixTray", "off"])
    wait_icon(session, "paused")
    session.click(*box[1])
    wait_icon(session, "on")
    stop(pellix)
    editor.close()


def typing_is_corrected_unless_paused(session):
    pellix, editor = fixing_in_the_editor(session)
    choose_from_tray_menu(session, "pause")
    wait_settings(session, "keyboard=auto\npaused=1\nspelling=american\n")
    editor.focus("normal")
    session.type_text("teh ")
    editor.wait_text("normal", "the teh ")
    # The worker takes events in order and is joined before the exit,
    # so a fix of the paused word would have been typed by then; the
    # editor handles its command after the input already queued.
    choose_from_tray_menu(session, "quit")
    assert pellix.wait_exit() == 0
    editor.command("write")
    assert editor.text("normal") == "the teh ", editor.text("normal")
    editor.close()


def installed_copy_refreshes_the_run_value(session):
    reset_data_folder(session)
    os.makedirs(session.data_folder())
    with open(os.path.join(session.data_folder(), "settings.txt"), "wb") as f:
        f.write(DEFAULT_SETTINGS.encode())
    stale = '"C:\\old\\Pellix.exe" --background'
    session.reg_add(RUN_KEY, "Pellix", stale)
    # Another copy leaves the stored command line alone...
    stop(session.start_pellix())
    assert session.reg_query(RUN_KEY, "Pellix") == stale
    # ...the installed copy writes its own path again.
    _, out = session.run_wine(["cmd", "/c", "echo", "%LOCALAPPDATA%"])
    folder = os.path.join(session.linux_path(out.strip()), "Programs", "Pellix")
    os.makedirs(folder, exist_ok=True)
    installed = os.path.join(folder, "Pellix.exe")
    shutil.copyfile(e2e.built("Pellix.exe"), installed)
    try:
        stop(session.start_pellix(exe=installed))
        run_value = session.reg_query(RUN_KEY, "Pellix") or ""
        assert run_value.lower().endswith(
            '\\programs\\pellix\\pellix.exe" --background'), run_value
    finally:
        shutil.rmtree(folder)
    assert session.read_data_file("settings.txt") == DEFAULT_SETTINGS


def invalid_settings_count_as_first_run(session):
    reset_data_folder(session)
    os.makedirs(session.data_folder())
    with open(os.path.join(session.data_folder(), "settings.txt"), "wb") as f:
        f.write(b"keyboard=zuro\npaused=1\n\xff\xfe\n")
    pellix = session.start_pellix()
    wait_settings(session, DEFAULT_SETTINGS)
    assert session.reg_query(RUN_KEY, "Pellix") is not None
    stop(pellix)


def unreadable_stats_file(session):
    reset_data_folder(session)
    # A folder where the statistics file should be cannot be read.
    os.makedirs(os.path.join(session.data_folder(), "stats.txt"))
    pellix = session.start_pellix()
    wait_settings(session, DEFAULT_SETTINGS)
    stop(pellix)


def unwritable_data_folder(session):
    reset_data_folder(session)
    # A file in the data folder's place: no folder can be made there.
    with open(session.data_folder(), "wb") as f:
        f.write(b"not a folder")
    pellix = session.start_pellix()
    choose_from_tray_menu(session, "pause")
    assert pellix.running()
    stop(pellix)
    os.remove(session.data_folder())


def tray_window_failure_is_fatal(session):
    # Without a display Wine can create no window: start-up must stop
    # at the tray window with its fatal exit code and a reason.
    env = dict(session.env)
    env.pop("DISPLAY", None)
    result = subprocess.run(["wine", e2e.built("Pellix.exe"), "--portable", "--background"],
                            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=60)
    error = result.stderr.decode("utf-8", "replace").replace("\r", "")
    assert result.returncode == 101, "exit code %d" % result.returncode
    assert "tray window: 0x" in error, error


def gui_program_with_system_dlls_only(session):
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    assert objdump, "x86_64-w64-mingw32-objdump is missing"
    out = subprocess.run([objdump, "-p", e2e.built("Pellix.exe")], check=True,
                         stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
    subsystem = [line.split()[1] for line in out.splitlines()
                 if line.startswith("Subsystem")]
    assert subsystem == ["00000002"], "not a GUI program: %r" % subsystem
    system32 = os.path.join(session.prefix, "drive_c", "windows", "system32")
    present = {name.lower() for name in os.listdir(system32)}
    imported = [line.split("DLL Name:")[1].strip() for line in out.splitlines()
                if "DLL Name:" in line]
    assert imported, "no imports found"
    foreign = [name for name in imported if name.lower() not in present]
    assert not foreign, "imports that are not system DLLs: %r" % foreign


def cleaned_up(session, scenario):
    """Runs a scenario; whatever it left running (after a failure) is
    ended by PID, so the next one starts from no running instance."""
    def run():
        try:
            scenario(session)
        finally:
            for program in list(session.programs):
                program.kill()
            session.programs.clear()
            session.wait_no_window("PellixTray")
    return run


# The suite's scenarios in the order they run; `app_e2e.py --list` prints
# their names, `app_e2e.py NAME` runs those whose names hold NAME.


SCENARIOS = [
    ("a GUI program importing system DLLs only", gui_program_with_system_dlls_only),
    ("first run writes the defaults", first_run_writes_defaults),
    ("a second start signals and exits", second_start_signals_and_exits),
    ("a second start hands the foreground to the running copy",
     second_start_hands_over_the_foreground),
    ("without --background the settings window opens", without_background_the_window_opens),
    ("a close request ends in order", close_request_ends_in_order),
    ("the tray menu changes the settings", tray_menu_changes_settings),
    ("a start-up entry turned off in Task Manager shows unchecked",
     task_manager_switch_is_honoured),
    ("the first start shows one notice from the tray icon",
     first_start_shows_one_notice),
    ("typing is corrected unless paused", typing_is_corrected_unless_paused),
    ("the icon shows the pause, by menu, shortcut or window", the_icon_shows_the_pause),
    ("a real click on the tray icon names the app in front",
     a_real_click_names_the_app_in_front),
    ("the installed copy refreshes the Run value", installed_copy_refreshes_the_run_value),
    ("invalid settings count as a first run", invalid_settings_count_as_first_run),
    ("an unreadable statistics file", unreadable_stats_file),
    ("an unwritable data folder", unwritable_data_folder),
    ("a tray window that cannot be made is fatal", tray_window_failure_is_fatal),
]


def main():
    scenarios = e2e.chosen_scenarios(SCENARIOS)
    with e2e.Session("app") as session:
        e2e.run_suite([(name, cleaned_up(session, scenario)) for name, scenario in scenarios])


if __name__ == "__main__":
    main()
