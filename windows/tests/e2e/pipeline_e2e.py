"""The typing pipeline through the real Pellix.exe: keys typed on the X
display reach its hooks, the worker reads the test editor through UI
Automation and types the fix over the word with SendInput.

Pellix handles events in the order they were typed, so once a later word in
the normal control has been corrected, every key typed before it has been
handled: `settle()` uses that to show that nothing was (or will be) typed
into a control where nothing may be typed, without waiting a fixed time.

After a click Pellix has not seen where the word starts, and the edit
control's text and caret are read one after the other: when the separator
reaches the control between the two reads, the text cannot be used and that
word is left alone. Scenarios therefore type an ordinary word first where
they need the next one corrected for certain.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402

SKIP = 77


class Pipeline:
    def __init__(self, session):
        self.session = session
        self.pellix = session.start_pellix()
        self.editor = session.start_editor()
        self.expected_fixes = 0

    def fresh_normal_control(self):
        """Empties the normal control and clicks into it (the click also
        makes Pellix forget any word in progress)."""
        self.editor.command("set", "normal")
        self.editor.focus("normal")

    def wait_fix_count(self):
        e2e.wait_for(lambda: self.session.fix_count() == self.expected_fixes,
                     lambda: "stats.txt to hold fixed=%d (holds %r)"
                     % (self.expected_fixes, self.session.read_data_file("stats.txt")))

    def settle(self):
        """Types a typo into the normal control and waits for its fix: every
        key typed before has then been handled by Pellix."""
        self.fresh_normal_control()
        self.session.type_text("so adn ")
        self.editor.wait_text("normal", "so and ")
        self.expected_fixes += 1
        self.wait_fix_count()

    def correction(self):
        self.fresh_normal_control()
        self.session.type_text("see teh")
        self.session.key("space")
        self.editor.wait_text("normal", "see the ")
        self.expected_fixes += 1
        self.wait_fix_count()
        # Ended by a comma, the fix keeps the comma.
        self.session.type_text("wrod,")
        self.editor.wait_text("normal", "see the word,")
        self.expected_fixes += 1
        self.wait_fix_count()

    def not_ended_by_enter_or_tab(self):
        self.fresh_normal_control()
        self.session.type_text("teh")
        self.session.key("Return")
        self.session.type_text("recieve ")
        self.editor.wait_text("normal", "teh\nreceive ")
        self.expected_fixes += 1
        self.wait_fix_count()

    def password_and_read_only_controls(self):
        self.editor.focus("password")
        self.session.type_text("teh ")
        self.editor.focus("readonly")
        self.session.type_text("teh ")
        self.settle()
        self.editor.wait_text("password", "teh ")
        self.editor.wait_text("readonly", "read only")

    def document_app(self):
        notepad = self.session.start_editor(copy_as="notepad.exe")
        notepad.focus("normal")
        self.session.type_text("teh ")
        self.settle()
        notepad.wait_text("normal", "teh ")
        notepad.close()

    def type_ahead(self):
        self.fresh_normal_control()
        # All keys in one burst: the letter after the space is already
        # waiting when Pellix handles the space, so no attempt is made.
        self.session.key("t", "e", "h", "space", "x", delay_ms=0)
        self.session.type_text(" adn ")
        self.editor.wait_text("normal", "teh x and ")
        self.expected_fixes += 1
        self.wait_fix_count()

    def undo_learns_the_word(self):
        self.fresh_normal_control()
        self.session.type_text("so teh ")
        self.editor.wait_text("normal", "so the ")
        self.expected_fixes += 1
        self.wait_fix_count()
        self.session.key("BackSpace")
        self.editor.wait_text("normal", "so teh")
        self.expected_fixes -= 1
        self.wait_fix_count()
        e2e.wait_for(lambda: self.session.read_data_file("learned.txt") == "teh\n",
                     "learned.txt to hold teh")
        # The next word end is left alone, and so is the learned word later.
        self.session.type_text(" teh becuase ")
        self.editor.wait_text("normal", "so teh teh because ")
        self.expected_fixes += 1
        self.wait_fix_count()

    def run_together_words(self):
        """A missed space bar: the word is split into the two meant words,
        the first capitalised at a sentence start, and Backspace brings the
        typed word back."""
        self.fresh_normal_control()
        self.session.type_text("so andthe ")
        self.editor.wait_text("normal", "so and the ")
        self.expected_fixes += 1
        self.wait_fix_count()
        self.session.type_text("end. Andthe ")
        self.editor.wait_text("normal", "so and the end. And the ")
        self.expected_fixes += 1
        self.wait_fix_count()
        self.session.key("BackSpace")
        self.editor.wait_text("normal", "so and the end. Andthe")
        self.expected_fixes -= 1
        self.wait_fix_count()
        def learned():
            return self.session.read_data_file("learned.txt") or ""

        e2e.wait_for(lambda: learned().endswith("andthe\n"),
                     lambda: "learned.txt to end with andthe (holds %r)" % learned())

    def hung_application(self):
        # The editor stops answering for 1.5 s right after taking in the
        # separator. Typing into another window goes on meanwhile (the hook
        # does not wait for the worker, which waits for the hung editor),
        # and those keys make the worker give the hung editor's word up.
        other = self.session.start_editor()
        self.fresh_normal_control()
        self.session.type_text("so ")
        self.editor.wait_text("normal", "so ")
        self.editor.command("hang-on-separator", "1500")
        self.session.type_text("adn ")
        other.focus("normal")
        self.session.type_text("abc")
        other.wait_text("normal", "abc", timeout=1.0)
        self.editor.wait_text("normal", "so adn ")
        other.close()
        # Once a later word here is fixed, the earlier one has been handled.
        self.editor.focus("normal")
        self.session.type_text("so adn ")
        self.editor.wait_text("normal", "so adn so and ")
        self.expected_fixes += 1
        self.wait_fix_count()

    def stop(self):
        code = self.pellix.stop(timeout=20)
        assert code == 0, "Pellix.exe ended with exit code %r" % code


def main():
    for name in ("Pellix.exe", "pellix-test-editor.exe", "pellix-test-probe.exe",
                 "pellix-uia-standin.dll"):
        if not e2e.built(name):
            print("skipped: %s was not built" % name)
            sys.exit(SKIP)
    with e2e.Session("pipeline") as session:
        pipeline = Pipeline(session)
        e2e.run_suite([
            ("teh and a space becomes the and a space", pipeline.correction),
            ("Enter ends a word without a correction", pipeline.not_ended_by_enter_or_tab),
            ("nothing is typed into password or read-only controls",
             pipeline.password_and_read_only_controls),
            ("a document application is left alone", pipeline.document_app),
            ("keys typed ahead cancel the correction", pipeline.type_ahead),
            ("a hung application: typing elsewhere goes on, nothing typed into it",
             pipeline.hung_application),
            ("Backspace right after a fix undoes it and learns the word",
             pipeline.undo_learns_the_word),
            ("a run-together word becomes the two words, and Backspace undoes it",
             pipeline.run_together_words),
            ("stop answers WM_CLOSE with exit code 0", pipeline.stop),
        ])


if __name__ == "__main__":
    main()
