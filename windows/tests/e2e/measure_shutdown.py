"""Prints where Pellix.exe's shutdown time goes under Wine (figures, never
asserted), over a few runs each:

- Pellix.exe --portable --background sent WM_CLOSE: the time until its tray
  window is gone and until the process has ended (exit code checked); the
  same end time with its settings window open (started without --background);
- the test editor (a plain window, no tray icon, no hooks, no COM) told to
  quit: the time until it has ended.

Both are measured twice: in a prefix as the suites make it, and in one where
Wine's X11 driver leaves the windows unmanaged ("Managed"="N"). Xvfb runs no
window manager, and for a managed window that was mapped (a shown window, or
the tray icon's) Wine waits up to 2 s for one to confirm the unmapping; in
the unmanaged prefix that wait is gone.

Run after building the MinGW tree:
    python3 windows/tests/e2e/measure_shutdown.py [<runs>]
"""

import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
os.environ.setdefault("PELLIX_BIN_DIR",
                      os.path.join(here, "..", "..", "..", "build", "mingw-release", "bin"))
import e2e_harness as e2e  # noqa: E402

X11_DRIVER_KEY = "HKCU\\Software\\Wine\\X11 Driver"


def measure(session, runs):
    window_gone, pellix_exit, editor_exit, with_window_exit = [], [], [], []
    for _ in range(runs):
        pellix = session.start_pellix(background=False)
        e2e.wait_for(lambda: (session.find_window("PellixSettings") or (0, False))[1],
                     "the settings window", 30)
        started = time.monotonic()
        session.post_message("PellixTray", e2e.WM_CLOSE)
        if pellix.wait_exit(30) != 0:
            raise e2e.HarnessError("Pellix.exe ended with another exit code than 0")
        with_window_exit.append(time.monotonic() - started)
        pellix = session.start_pellix()
        started = time.monotonic()
        session.post_message("PellixTray", e2e.WM_CLOSE)
        e2e.wait_for(lambda: session.find_window("PellixTray") is None,
                     "the tray window to go", 30)
        window_gone.append(time.monotonic() - started)
        code = pellix.wait_exit(30)
        pellix_exit.append(time.monotonic() - started)
        if code != 0:
            raise e2e.HarnessError("Pellix.exe ended with exit code %r" % code)
        editor = session.start_editor()
        started = time.monotonic()
        editor.close(30)
        editor_exit.append(time.monotonic() - started)
    return window_gone, pellix_exit, editor_exit, with_window_exit


def report(label, figures):
    window_gone, pellix_exit, editor_exit, with_window_exit = figures
    print("%s:" % label)
    print("  Pellix.exe, WM_CLOSE to tray window gone: median %.2f s (max %.2f)"
          % (statistics.median(window_gone), max(window_gone)))
    print("  Pellix.exe, WM_CLOSE to process end:      median %.2f s (max %.2f)"
          % (statistics.median(pellix_exit), max(pellix_exit)))
    print("  Pellix.exe, settings window open, WM_CLOSE to process end: median %.2f s (max %.2f)"
          % (statistics.median(with_window_exit), max(with_window_exit)))
    print("  test editor, quit to process end:         median %.2f s (max %.2f)"
          % (statistics.median(editor_exit), max(editor_exit)))


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    for name in ("Pellix.exe", "pellix-test-editor.exe", "pellix-test-probe.exe"):
        if not e2e.built(name):
            sys.exit("measure_shutdown: %s is missing; build the mingw-release tree first" % name)
    for label, unmanaged in (("as the suites run (managed windows)", False),
                             ("with unmanaged windows", True)):
        with e2e.Session("shutdown", register_standin=False) as session:
            if unmanaged:
                session.reg_add(X11_DRIVER_KEY, "Managed", "N")
            report(label, measure(session, runs))


if __name__ == "__main__":
    main()
