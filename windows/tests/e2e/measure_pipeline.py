"""Prints the typing pipeline's figures under Wine (figures, never asserted):

- the cost of one keyboard_hook_proc call (pellix-hook-bench.exe, 10,000 keys);
- the time from a typed separator's arrival in the test editor to the
  corrected text, by the editor's own clock, over 200 corrections made by
  the real Pellix.exe; and, of that, the time until its first Backspace
  arrived (the program's decision, before the typing);
- as a baseline, the time the editor takes to receive one such batch sent
  straight after a space by pellix-hook-bench.exe, with Pellix.exe not running.

Run through scripts/measure-pipeline [<corrections>] after building the
MinGW tree.
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
os.environ.setdefault("PELLIX_BIN_DIR",
                      os.path.join(here, "..", "..", "..", "build", "mingw-release", "bin"))
import e2e_harness as e2e  # noqa: E402

TYPOS = [("teh", "the"), ("adn", "and"), ("recieve", "receive"), ("becuase", "because"),
         ("wrod", "word")]


def print_figures(label, figures):
    if not figures:
        print("%s: nothing measured" % label)
        return
    print("%s, %d runs: %s" % (label, len(figures), e2e.timing_summary(figures)))


def main():
    corrections = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    with e2e.Session("measure") as session:
        editor = session.start_editor()
        editor.focus("normal")
        code, out = session.run_wine([e2e.built("pellix-hook-bench.exe"), "10000"], timeout=300)
        print(out.strip() if code == 0 else "pellix-hook-bench.exe failed (%d)" % code)
        print_figures("delivery of one batch into the editor, without Pellix.exe",
                      editor.state()["latencies_ms"])
        editor.command("reset-latencies")

        session.start_pellix()
        expected = ""
        for i in range(corrections):
            if i % 10 == 0:
                editor.command("clear")
                editor.focus("normal")
                # A first word the worker sees end, so every typo after it
                # is corrected even without a readable text.
                session.type_text("so ", delay_ms=20)
                expected = "so "
                editor.wait_text("normal", expected)
            typo, fix = TYPOS[i % len(TYPOS)]
            session.type_text(typo + " ", delay_ms=20)
            expected += fix + " "
            editor.wait_text("normal", expected)
        state = editor.state()
        print_figures("separator to corrected text", state["latencies_ms"])
        print_figures("separator to the first Backspace", state["erase_starts_ms"])


if __name__ == "__main__":
    main()
