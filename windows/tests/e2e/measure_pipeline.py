"""Prints the typing pipeline's figures under Wine (figures, never asserted):

- the cost of one keyboard_hook_proc call (pellix-hook-bench.exe, 10,000 keys);
- the time from a typed separator's arrival in the test editor to the
  corrected text, by the editor's own clock, over 200 corrections made by
  the real Pellix.exe.

Run from the repository after building the MinGW tree:
    python3 windows/tests/e2e/measure_pipeline.py [<corrections>]
"""

import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
os.environ.setdefault("PELLIX_BIN_DIR",
                      os.path.join(here, "..", "..", "..", "build", "mingw-release", "bin"))
import e2e_harness as e2e  # noqa: E402

TYPOS = [("teh", "the"), ("adn", "and"), ("recieve", "receive"), ("becuase", "because"),
         ("wrod", "word")]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    corrections = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    with e2e.Session("measure") as session:
        code, out = session.run_wine([e2e.built("pellix-hook-bench.exe"), "10000"], timeout=300)
        print(out.strip() if code == 0 else "pellix-hook-bench.exe failed (%d)" % code)

        session.start_pellix()
        editor = session.start_editor()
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
        latencies = editor.latencies_ms()
        print("separator to corrected text, %d corrections: median %.1f ms, p99 %.1f ms, "
              "max %.1f ms" % (len(latencies), statistics.median(latencies),
                               percentile(latencies, 0.99), max(latencies)))


if __name__ == "__main__":
    main()
