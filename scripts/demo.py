"""Pellix live on a desktop: Pellix.exe under Wine in a private prefix, the
test editor beside it, and a paragraph with typos typed into the editor as
a person types. Prints the paragraph as typed and as it stands afterwards,
the fixes made and the path of a screenshot.

Usage: demo.py <folder of the built Windows programs> <output folder> [--stay]

On the display in DISPLAY when it is set, else on an own Xvfb. With --stay
(only on a real display) Pellix and the editor stay running for the user to
type into; otherwise everything started is ended by PID at the end.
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
        editor = session.start_editor(readonly_text="Pellix demo: type into the box above")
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
            session.detach()
            print("\nPellix and the editor keep running: type into the editor. To end them:")
            print("  WINEPREFIX=%s wineserver -k" % session.prefix)


if __name__ == "__main__":
    main()
