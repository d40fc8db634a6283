"""Pellix live on a desktop: Pellix.exe under Wine in a private prefix, the
test editor beside it, and a paragraph with typos typed into the editor as
a person types. Prints the paragraph as typed and as it stands afterwards,
the fixes made and the path of a screenshot.

Usage: demo.py <folder of the built Windows programs> <output folder> [--stay]

On the display in DISPLAY when it is set, else on an own Xvfb. With --stay
(only on a real display) Pellix and the editor stay running for the user to
type into, and the input stand-in (pellix-input-standin.exe, as the
type-ahead suite runs it) runs beside them: Windows puts the keystrokes of
one SendInput call in with nothing between them, Wine one by one, so a key
typed quickly while Pellix types a fix could land inside the fix; the
stand-in holds such keys until the fix has passed. Otherwise everything
started is ended by PID at the end.
"""

import os
import re
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "windows", "tests", "e2e"))

SAMPLE = ("We saw teh quick brown fox jump over teh lazy dog. I recieve mail adn im happy, "
          "dont worry.\nWehn it rains we stya inside and raed a godo book. ")


def wait_still(editor, quiet=0.3, limit=3.0):
    """Waits until the normal control has not changed for `quiet` seconds:
    Pellix has then fixed the word just typed, or left it."""
    last, since = editor.text("normal"), time.monotonic()
    started = since
    while time.monotonic() - since < quiet and time.monotonic() - started < limit:
        time.sleep(0.02)
        now = editor.text("normal")
        if now != last:
            last, since = now, time.monotonic()
    return last


def fixes_made(typed, shown):
    pairs = zip(re.findall(r"[^\s]+", typed), re.findall(r"[^\s]+", shown))
    return [(a.strip(".,!?;:"), b.strip(".,!?;:")) for a, b in pairs if a != b]


def screenshot(session, path):
    windows = session.xdotool_output("search", "--name", "Pellix test editor").split()
    target = windows[0] if windows else "root"
    subprocess.run(["import", "-window", target, path], env=session.env, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=60)


def start_input_standin(e2e, session):
    """Starts the input stand-in; Pellix's hook is in place by now (the
    paragraph was fixed), so the stand-in's is the later one, which the
    system calls first. Waits for its report, written once its hook is in."""
    report = os.path.join(session.work, "input-standin.txt")
    session.start_program(e2e.built("pellix-input-standin.exe"), session.windows_path(report))
    e2e.wait_for(lambda: os.path.exists(report), "the input stand-in's hook")


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    os.environ["PELLIX_BIN_DIR"] = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2])
    stay = "--stay" in sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    os.environ["PELLIX_E2E_WORK_DIR"] = out
    import e2e_harness as e2e

    display = os.environ.get("DISPLAY") or None
    if stay and not display:
        print("demo: --stay needs a display (DISPLAY is not set)", file=sys.stderr)
        sys.exit(2)
    with e2e.Session("demo", display=display) as session:
        # The stock font's spacing under Wine runs words together on screen
        # ("sawthe"), though the text is right; a TrueType face shows it as it is.
        editor = session.start_editor(readonly_text="Pellix demo: type into the box above",
                                      font="Liberation Sans")
        session.start_pellix()
        editor.focus("normal")
        for chunk in re.findall(r"\S+\s*", SAMPLE):
            session.type_text(chunk, delay_ms=60)
            wait_still(editor)
        shown = wait_still(editor, quiet=0.5)
        shot = os.path.join(out, "pellix-demo.png")
        screenshot(session, shot)

        print("Typed into the test editor:\n")
        print("  " + SAMPLE.strip().replace("\n", "\n  ") + "\n")
        print("As it stands in the editor, with Pellix running:\n")
        print("  " + shown.strip().replace("\n", "\n  ") + "\n")
        fixes = fixes_made(SAMPLE, shown)
        print("Fixes made (%d, stats.txt counts %s):" % (len(fixes), session.fix_count()))
        for typed, fixed in fixes:
            print("  %-8s -> %s" % (typed, fixed))
        print("\nScreenshot: %s" % shot)
        if stay:
            start_input_standin(e2e, session)
            session.detach()
            print("\nPellix and the editor keep running: type into the editor.")
            print("The input stand-in (pellix-input-standin.exe) runs beside them: Windows puts"
                  "\nthe keys of one of Pellix's fixes in with nothing between them, Wine one by"
                  "\none; the stand-in holds keys typed meanwhile until the fix has passed, so"
                  "\nfast typing is not mixed into a fix. To end them all:")
            print("  WINEPREFIX=%s wineserver -k" % session.prefix)


if __name__ == "__main__":
    main()
