"""Pellix.exe as a user meets it: started portable, typed at through the X
display like a person types, correcting in the test editor. Then the faults
it must survive, and the separator-to-fix latency over every fix of the
suite. The type-ahead stress run is type_ahead_stress.py, next to this file.

Pellix handles keys in the order they were typed, so once a later typo in
the normal control has been fixed every earlier key has been handled:
`settle()` uses that to show that something was left alone without waiting
a fixed time.
"""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402
from app_e2e import SHOW_SETTINGS, choose_from_tray_menu, settings_box  # noqa: E402
from install_e2e import Install  # noqa: E402

SEPARATORS = " !,.:;?"
STATUS_ID = 100  # the settings window's status line
FRENCH_BOX = 120  # the settings window's "French" under "I also write in"
WM_CLOSE = 0x0010


def private_bytes(pid):
    """Anonymous resident memory of a Linux process (the Wine process's
    private memory), in bytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) * 1024
    return 0


class Product:
    def __init__(self, session):
        self.session = session
        self.editor = session.start_editor()
        # The install locations, asked of the prefix at the start: late in the
        # suite, "cmd /c echo" in the prefix has been seen to fail.
        self.install = Install(session)
        self.pellix = None
        self.other = None
        self.fixes = 0
        self.latencies = []

    # -- helpers -------------------------------------------------------------

    def start(self, *args, env=None):
        self.pellix = self.session.start_pellix(*args, env=env)

    def stop(self):
        code = self.pellix.stop(timeout=20)
        assert code == 0, "Pellix.exe ended with exit code %r" % code

    def fresh(self, editor=None):
        """An empty normal control with the caret in it (the click also makes
        Pellix forget the word in progress)."""
        editor = editor or self.editor
        self.collect_latencies(editor)
        editor.command("set", "normal")
        editor.focus("normal")

    def collect_latencies(self, editor=None):
        editor = editor or self.editor
        self.latencies += editor.latencies_ms()
        editor.command("reset-latencies")

    def probe_folder(self, name, *files):
        """The folder a test probe leaves its signal files in, without the
        files of an earlier run."""
        folder = os.path.join(self.session.work, name)
        os.makedirs(folder, exist_ok=True)
        for file in files:
            if os.path.exists(os.path.join(folder, file)):
                os.remove(os.path.join(folder, file))
        return folder

    def scenario(self, run):
        """A scenario counts fixes from the count it finds, so one that
        failed does not fail the next."""
        def counted():
            self.fixes = self.session.fix_count() or 0
            run()
        return counted

    def wait_fixes(self, change=0):
        self.fixes += change
        e2e.wait_for(lambda: (self.session.fix_count() or 0) == self.fixes,
                     "stats.txt to count %d fixes (it holds %r)"
                     % (self.fixes, self.session.read_data_file("stats.txt")))

    def typed(self, keys, shows, fixes=0):
        """Types the keys and waits until the normal control reads `shows`."""
        self.session.type_text(keys)
        self.editor.wait_text("normal", shows)
        self.wait_fixes(fixes)

    def settle(self, before, editor=None):
        """Types a typo after `before` and waits for its fix: everything typed
        earlier has then been handled, so `before` is what it left. A loaded
        machine can make Pellix give up on the typo (the editor shows it too
        late): then the next one settles."""
        editor = editor or self.editor
        for tries in range(1, 4):
            self.session.type_text("adn ")
            shows = before + "adn " * (tries - 1) + "and "
            try:
                editor.wait_text("normal", shows, timeout=5 if tries < 3 else 10)
                break
            except TimeoutError:
                if tries == 3 or editor.text("normal") != before + "adn " * tries:
                    raise
        self.wait_fixes(1)

    # -- scenarios -----------------------------------------------------------

    def every_separator_ends_a_word(self):
        for separator in SEPARATORS:
            self.fresh()
            self.typed("see teh" + separator, "see the" + separator, fixes=1)

    def capitals_at_sentence_starts_and_names(self):
        self.fresh()
        self.typed("it rains. teh ", "it rains. The ", fixes=1)
        # Shift at a sentence start: the fix keeps the capital.
        self.typed("dog. Wehn ", "it rains. The dog. When ", fixes=1)
        # A capitalised word inside a sentence is taken for a name.
        self.session.type_text("we saw Jonh ")
        self.settle("it rains. The dog. When we saw Jonh ")

    def i_and_im(self):
        self.fresh()
        self.typed("so i ", "so I ", fixes=1)
        self.typed("think im ", "so I think I'm ", fixes=1)

    def contractions(self):
        self.fresh()
        self.typed("we dont ", "we don't ", fixes=1)
        self.typed("know, youre ", "we don't know, you're ", fixes=1)

    def the_words_before_settle_a_close_call(self):
        # Alone, cadr is as near car as card; after "my credit" it is card.
        self.fresh()
        self.typed("my credit cadr ", "my credit card ", fixes=1)

    def the_words_typed_before_settle_it_without_text_access(self):
        """A field whose text no method reads (the stand-in's provider 3):
        the words Pellix saw typed there settle cadr as the text would. The
        click into the field hides the start of "credit" the second time, so
        nothing is known before cadr and it is left as typed."""
        try:
            self.in_other("my credit cadr ", "my credit card ", 1, provider=3)
            self.in_other("credit cadr ", "credit cadr ", 0, provider=3)
        finally:
            self.other.close()
            self.other = None

    def click_forgets_the_word(self):
        # The left button, then the back button (X button 8): in a browser it
        # leaves the page, and the field with it.
        for button in (1, 8):
            self.fresh()
            self.session.type_text("see teh")
            # Away from the spot fresh() clicked: two clicks there would be a
            # double click, which selects the word.
            left, top, right, bottom = self.editor.state()["rects"]["normal"]
            self.session.click(right - 20, bottom - 10, button)
            self.session.type_text(" ")
            self.settle("see teh ")

    def modifiers_and_arrows_forget_the_word(self):
        for keys in (["ctrl+q"], ["alt+x"], ["Left", "Right"]):
            self.fresh()
            self.session.type_text("see teh")
            self.session.key(*keys)
            self.session.type_text(" ")
            self.settle("see teh ")

    def caps_lock_and_non_ascii_letters(self):
        self.fresh()
        self.session.key("Caps_Lock")
        try:
            # With Caps Lock on the word reads TEH, which is left alone.
            self.session.type_text("see teh ")
            self.editor.wait_text("normal", "SEE TEH ")
        finally:
            self.session.key("Caps_Lock")
        self.settle("SEE TEH ")
        words = "na\u00efve caf\u00e9 "
        self.fresh()
        self.typed(words, words)
        self.typed("teh ", words + "the ", fixes=1)

    def restart_with_settings(self, text):
        self.stop()
        with open(os.path.join(self.session.data_folder(), "settings.txt"), "w",
                  encoding="utf-8", newline="\n") as f:
            f.write(text)
        self.start()

    def a_chosen_language_is_left_alone(self):
        before = self.session.read_data_file("settings.txt") or ""
        self.restart_with_settings(before + "languages=fr\n")
        try:
            # Without French, vieillesse becomes viewless.
            words = "l'\u00e9t\u00e9 de la vieillesse "
            self.fresh()
            self.typed(words, words)
            # The English typo on the next line is fixed: the words before
            # were handled, and left as typed. (On their line it would be
            # left too: a line that reads as French keeps its words.)
            words += "\nsee the "
            self.typed("\nsee teh ", words, fixes=1)
            # A French typo on a French line is not made English (erxemple
            # would be example); the English line after it is fixed.
            line = "\nil faut comparer des chiffres par erxemple \nsee "
            self.typed(line + "teh ", words + line + "the ", fixes=1)
            # On a line of English, a common French word (its) stays, and a
            # rare one (a copula) that is a clear slip gives way, which also
            # shows the word before it handled.
            self.fresh()
            self.typed("ses and a copule ", "ses and a couple ", fixes=1)
            settings = self.session.read_data_file("settings.txt")
            assert "languages=fr" in settings, "settings.txt: %r" % settings
        finally:
            self.restart_with_settings(before)

    def from_settings_box(self, box, written):
        """Opens the settings window from the tray, clicks the box, waits for
        settings.txt to be `written` (a test of its text), then closes the
        window and clicks back into the editor."""
        self.session.post_message("PellixTray", SHOW_SETTINGS)
        _, at = e2e.wait_for(lambda: settings_box(self.session, box), "the settings window")
        self.session.click(*at)
        e2e.wait_for(lambda: written(self.session.read_data_file("settings.txt") or ""),
                     lambda: "settings.txt to follow the box (it reads %r)"
                     % self.session.read_data_file("settings.txt"))
        self.session.post_message("PellixSettings", WM_CLOSE)
        self.session.wait_no_window("PellixSettings")
        self.editor.focus("normal")

    def french_from_the_settings_window(self):
        """French chosen in the settings window: vieillesse, which English
        alone makes viewless, is left as typed from the click on; unchecked
        again, it is fixed again."""
        self.fresh()
        self.typed("la vieillesse ", "la viewless ", fixes=1)
        self.from_settings_box(FRENCH_BOX, lambda text: "languages=fr\n" in text)
        try:
            self.fresh()
            # The typo after it is fixed: it was handled, and left as typed
            # (settle's adn is a French word).
            self.session.type_text("la vieillesse ")
            self.typed("teh ", "la vieillesse the ", fixes=1)
        finally:
            self.from_settings_box(FRENCH_BOX, lambda text: "languages=" not in text)
        self.fresh()
        self.typed("la vieillesse ", "la viewless ", fixes=1)

    def backspace_undoes_and_learns(self):
        self.fresh()
        self.typed("see teh ", "see the ", fixes=1)
        self.session.key("BackSpace")
        # The Backspace takes the space; the word comes back as typed.
        self.editor.wait_text("normal", "see teh")
        self.wait_fixes(-1)
        e2e.wait_for(lambda: self.session.read_data_file("learned.txt") == "teh\n",
                     "learned.txt to hold teh (it holds %r)"
                     % self.session.read_data_file("learned.txt"))
        self.session.type_text(" teh ")
        self.settle("see teh teh ")
        # Learned for good: still left alone after a restart.
        self.stop()
        self.start()
        self.fresh()
        self.session.type_text("see teh ")
        self.settle("see teh ")

    def code_tools_and_code_lines_are_left_alone(self):
        code = self.session.start_editor(copy_as="code.exe")
        try:
            self.fresh(code)
            self.session.type_text("see wrod ")
            code.wait_text("normal", "see wrod ")
            self.fresh()
            # The next line is prose again, and its typo is fixed.
            self.session.type_text("x = wrod \n")
            self.settle("x = wrod \n")
            assert code.text("normal") == "see wrod ", code.text("normal")
        finally:
            code.close()

    def word_across_a_foreground_change(self):
        """"te" typed here and "h " in another window that reads "see te":
        had the word gone on across the change, "teh" would match there and
        be fixed. A new foreground window starts a new word instead."""
        other = self.session.start_editor()
        try:
            other.command("set", "normal see te")
            self.fresh()
            self.session.type_text("see te")
            self.editor.wait_text("normal", "see te")
            other.activate("normal")
            self.session.type_text("h ")
            other.wait_text("normal", "see teh ")
            self.settle("see teh ", other)
        finally:
            other.close()
        self.editor.focus("normal")

    def from_tray_menu(self, command, setting):
        """Picks the tray menu's command and waits for the setting line it
        writes, then clicks back into the editor: the menu leaves the
        foreground with Pellix's hidden window."""
        choose_from_tray_menu(self.session, command)
        e2e.wait_for(lambda: setting in (self.session.read_data_file("settings.txt") or ""),
                     "settings.txt to hold %s" % setting)
        self.editor.focus("normal")

    def pause_and_zuro_from_the_tray_menu(self):
        self.fresh()
        self.from_tray_menu("pause", "paused=1")
        self.session.type_text("see wrod ")
        self.editor.wait_text("normal", "see wrod ")
        self.from_tray_menu("pause", "paused=0")
        self.settle("see wrod ")
        # "fome" is "come" on a staggered QWERTY board and "home" on Zuro,
        # after the words before it too.
        self.fresh()
        self.typed("fome ", "come ", fixes=1)
        self.from_tray_menu("zuro", "keyboard=zuro")
        self.typed("fome ", "come home ", fixes=1)
        self.from_tray_menu("standard", "keyboard=qwerty")
        self.typed("fome ", "come home come ", fixes=1)


    def settings_status(self):
        """The settings window's status line, through pellix-window-probe.exe."""
        code, out = self.session.run_wine(
            [e2e.built("pellix-window-probe.exe"), "dump", "PellixSettings"], check=False)
        if code != 0:
            return None
        return next((c["text"] for c in json.loads(out)["children"] if c["id"] == STATUS_ID),
                    None)

    def german_layout_fixes_on_qwertz(self):
        """A German keyboard map on the display, then Pellix and an editor
        started after it (Wine reads the map when a program starts, and
        still reports the US layout's handle): typos are priced on QWERTZ,
        where u is next to z ("lauy" for "lazy"; far apart on QWERTY), and
        the settings window names the board."""
        self.stop()
        self.session.set_keyboard_map("de")
        german = None
        try:
            german = self.session.start_editor(at=(640, 40))
            self.start()
            german.command("set", "normal")
            german.focus("normal")
            self.session.type_text("see lauy ")
            german.wait_text("normal", "see lazy ")
            self.wait_fixes(1)
            # Opened only now, so that it takes the foreground after the typing.
            self.session.post_message("PellixTray", SHOW_SETTINGS)
            e2e.wait_for(lambda: (self.settings_status() or "").endswith("(QWERTZ)"),
                         lambda: "the status line to name QWERTZ (it reads %r)"
                         % self.settings_status())
        finally:
            self.stop()
            if german is not None:
                german.close()
            self.session.set_keyboard_map("us")
            self.start()
        self.fresh()
        self.settle("")

    def british_spelling_from_the_tray_menu(self):
        """A British user's fixes are spelled the British way from the moment
        the tray menu's item is chosen; centr is left as typed in American,
        where center leads cent too little, and is centre in British, where
        center and centre count as one word."""
        self.fresh()
        self.typed("a flavr ", "a flavor ", fixes=1)
        self.session.type_text("centr ")
        self.settle("a flavor centr ")
        self.from_tray_menu("british", "spelling=british")
        try:
            self.fresh()
            self.typed("a flavr ", "a flavour ", fixes=1)
            self.typed("centr ", "a flavour centre ", fixes=1)
        finally:
            self.from_tray_menu("american", "spelling=american")
        self.fresh()
        self.typed("a flavr ", "a flavor ", fixes=1)

    # -- hazards: typing into the wrong place --------------------------------

    def other_editor(self):
        """A second application (started once, below the first), where the
        user clicks or which answers UI Automation in other ways."""
        if self.other is None or not self.other.running():
            self.other = self.session.start_editor()
        return self.other

    def in_other(self, keys, shows, fixes, provider=0, name=None):
        """Types `keys` into the other editor's normal control, answered by
        the stand-in's provider `provider` (and named `name`), and waits for
        it to read `shows`; a word left alone is shown by a typo fixed in the
        first editor after it."""
        other = self.other_editor()
        other.command("provider", str(provider))
        other.command("name", name)
        other.command("set", "normal")
        other.focus("normal")
        self.session.type_text(keys)
        other.wait_text("normal", shows)
        if fixes:
            self.wait_fixes(fixes)
        else:
            self.fresh()
            self.settle("")
        other.command("provider", "0")
        other.command("name")

    def click_during_a_slow_attempt_types_nothing(self):
        """The first editor is slow to take the space (1.5 s); the user clicks
        into the other one meanwhile, whose text also ends with the word. The
        attempt gives up: nothing is typed there, nothing is counted."""
        other = self.other_editor()
        other.command("set", "normal see teh")
        self.fresh()
        self.session.type_text("we saw teh")
        self.editor.wait_text("normal", "we saw teh")
        self.editor.command("hang-on-separator", "1500")
        self.session.type_text(" ")
        other.focus("normal")
        self.editor.wait_text("normal", "we saw teh ")
        self.fresh()
        self.settle("")
        assert other.text("normal") == "see teh", \
            "the other editor reads %r" % other.text("normal")

    def read_only_field_is_never_fixed(self):
        """A read-only field shows the word: the fix would change nothing on
        screen, yet be counted, and a Backspace would learn the typo."""
        self.editor.command("set", "readonly see becuase")
        self.editor.focus("readonly")
        self.session.type_text("becuase ")
        self.session.key("BackSpace")
        self.fresh()
        self.settle("")
        learned = self.session.read_data_file("learned.txt") or ""
        assert "becuase" not in learned.split(), "learned.txt: %r" % learned
        assert self.editor.text("readonly") == "see becuase"

    def read_only_document_is_never_fixed(self):
        """A read-only document: its text comes through a text pattern, and
        it has no value pattern to say that it is read-only; its text range
        does."""
        other = self.other_editor()
        other.command("provider", "6")
        other.command("set", "normal see becuase")
        other.command("lock", "on")
        try:
            other.focus("normal")
            self.session.type_text("becuase ")
            self.session.key("BackSpace")
            self.fresh()
            self.settle("")
        finally:
            other.command("lock", "off")
            other.command("provider", "0")
        learned = self.session.read_data_file("learned.txt") or ""
        assert "becuase" not in learned.split(), "learned.txt: %r" % learned
        assert other.text("normal") == "see becuase", other.text("normal")

    def undo_after_the_focus_moved_by_itself(self):
        """A fix in an element that names no window (as browsers give), then
        the application moves the focus to its password field by itself (no
        key, no click), then Backspace: the password field loses the one
        character a Backspace takes, and nothing is learned."""
        self.editor.command("provider", "1")
        try:
            self.fresh()
            self.editor.command("set", "password hunter22")
            self.typed("see teh ", "see the ", fixes=1)
            self.editor.command("focus", "password")
            self.session.key("BackSpace")
            self.editor.wait_text("password", "hunter2")
        finally:
            self.editor.command("provider", "0")
        self.fresh()
        self.settle("")
        assert self.editor.text("password") == "hunter2", self.editor.text("password")
        learned = self.session.read_data_file("learned.txt") or ""
        assert "teh" not in learned.split(), "learned.txt: %r" % learned

    def field_named_for_a_password_is_left_alone(self):
        """Fields whose application does not flag them as password fields:
        their names say what they hold, in English, German or Spanish, or by
        a short form."""
        for name in ("Show password", "Passwort", "PIN", "Contrase\u00f1a"):
            self.in_other("see teh ", "see teh ", 0, name=name)

    def providers_of_every_kind(self):
        """The caret range of a text host whose element names no window, a
        selection-only provider, an editable element without text (the word
        start seen), a provider 30 ms late on every call, one failing in the
        middle of the query (left alone) and an editable document without a
        value pattern."""
        try:
            self.in_other("see teh ", "see the ", 1, provider=1)
            self.in_other("see teh ", "see the ", 1, provider=2)
            self.in_other("see teh ", "see the ", 1, provider=3)
            self.in_other("see teh ", "see the ", 1, provider=4)
            self.in_other("see teh ", "see teh ", 0, provider=5)
            # A document that says it may be typed in is corrected.
            self.in_other("see teh ", "see the ", 1, provider=6)
        finally:
            # The later scenarios open windows where it stands.
            self.other.close()
            self.other = None

    def batch_dropped_at_the_hook_stays_dropped_however_late(self):
        """Another program's hook holds Pellix's keystrokes back for 1.5 s, and
        the user types on meanwhile: Pellix's hook sees the user's key first
        and drops the batch, all of it, although its records come long after
        the worker stopped waiting; the word is not left half erased."""
        folder = self.probe_folder("delayed", "ready", "held", "resent")
        self.fresh()
        delayer = self.session.start_program(e2e.built("pellix-test-probe.exe"), "delay-marked",
                                             "1500", self.session.windows_path(folder))
        try:
            wait_file(folder, "ready", "the delaying hook", 20)
            self.session.type_text("see wrod ")
            wait_file(folder, "held", "Pellix's batch held back")
            self.session.type_text("x ")
            wait_file(folder, "resent", "the batch sent on again")
            assert delayer.wait_exit(20) == 0
        finally:
            delayer.kill()
        self.settle("see wrod x ")

    def keys_past_the_hook_end_the_word(self):
        """On the blind path (an editable element without text), "see te",
        then "xt" kept from Pellix's hook by another program's (as when the
        system skips a hook) and handed to the editor, then "h ": the word
        Pellix heard, "teh", is not the one on the screen, and typing over it
        would erase the user's "xt"."""
        folder = self.probe_folder("diverted", "ready", "done")
        self.editor.command("provider", "3")
        try:
            self.fresh()
            self.session.type_text("see te")
            self.editor.wait_text("normal", "see te")
            diverter = self.session.start_program(e2e.built("pellix-test-probe.exe"),
                                                  "divert-keys", "2",
                                                  self.session.windows_path(folder))
            try:
                wait_file(folder, "ready", "the diverting hook", 20)
                self.session.type_text("xt")
                wait_file(folder, "done", "both keys handed on")
                assert diverter.wait_exit(20) == 0
            finally:
                diverter.kill()
            self.editor.wait_text("normal", "see text")
            self.session.type_text("h ")
            self.settle("see texth ")
        finally:
            self.editor.command("provider", "0")

    def hooks_come_back_after_the_system_drops_them(self):
        """Another program's hook keeps every key from Pellix's hooks for
        5 s (as Windows does once it has removed them) while the mouse moves,
        which calls Pellix's mouse hook all the while: the watchdog sees keys
        in the raw keyboard input that the keyboard hook was not called for
        and installs both hooks again. Wine does not remove a hook that times
        out, so the re-install is seen in Wine's trace of the hook calls."""
        self.stop()
        self.start(env={"WINEDEBUG": "trace+hook"})
        self.fresh()
        ready = os.path.join(self.session.work, "swallowing")
        swallower = self.session.start_program(e2e.built("pellix-test-probe.exe"), "swallow-keys",
                                               "5000", self.session.windows_path(ready))
        e2e.wait_for(lambda: os.path.exists(ready), "the key-swallowing hook", 20)
        # Typing on for more than two seconds with the keyboard hook not
        # called, the mouse moving a little after every word.
        for number, word in enumerate(("the quick brown fox jumps over the lazy dog " * 2).split()):
            self.session.type_text(word + " ", delay_ms=80)
            self.session.xdotool("mousemove_relative", "--", "4" if number % 2 else "-4", "0")
        e2e.wait_for(lambda: hook_installs(self.session) >= 2,
                     lambda: "a second install of the keyboard hook (%d so far)"
                     % hook_installs(self.session))
        assert swallower.wait_exit(20) == 0
        self.fresh()
        self.typed("see wrod ", "see word ", fixes=1)
        self.stop()
        self.start()

    # -- faults --------------------------------------------------------------

    def killed_mid_run_keeps_its_files(self):
        self.fresh()
        self.typed("see wrod ", "see word ", fixes=1)
        self.pellix.kill()
        stats = self.session.read_data_file("stats.txt")
        assert stats == "fixed=%d\n" % self.fixes, "stats.txt after the kill: %r" % stats
        learned = self.session.read_data_file("learned.txt") or ""
        assert all(re.fullmatch(r"[a-z']+", line) for line in learned.splitlines()), \
            "learned.txt after the kill: %r" % learned
        self.start()
        self.fresh()
        self.typed("see wrod ", "see word ", fixes=1)

    def hung_editor_costs_one_word(self):
        self.fresh()
        self.editor.command("hang-on-separator", "1000")
        # Typing on while the editor hangs: the word is given up (or fixed
        # before the next key), and no key is lost, doubled or reordered.
        started = time.monotonic()
        self.session.type_text("see wrod and some more text ")
        typed_for = time.monotonic() - started
        result = e2e.wait_for(
            lambda: self.editor.text("normal") in ("see wrod and some more text ",
                                                   "see word and some more text ")
            and self.editor.text("normal"),
            "the typed text after the hang (it reads %r)" % self.editor.text("normal"))
        fixed = result.startswith("see word")
        self.wait_fixes(1 if fixed else 0)
        print("     hung word %s; typing took %.2f s" % ("fixed" if fixed else "given up", typed_for))
        self.settle(result)

    def many_keys_without_text_access(self):
        self.editor.command("set", "password")
        self.editor.focus("password")
        before = private_bytes(self.pellix.pid)
        text = ("teh adn wrod becuase " * 200)[:3000]
        self.session.type_text(text, delay_ms=8)
        self.editor.wait_text("password", text, timeout=120)
        self.fresh()
        self.session.type_text("see ")
        self.settle("see ")
        after = private_bytes(self.pellix.pid)
        print("     Pellix private memory before %.1f MB, after 3,000 keys %.1f MB"
              % (before / 1e6, after / 1e6))
        assert self.pellix.running()

    def installed_copy_corrects(self):
        """Once as most users run it: installed from a download, not portable."""
        install = self.install
        self.stop()
        assert install.run_to_end(install.download()) == 0
        self.session.wait_listening()
        # Started without --silent, the installed copy ends its start-up by
        # opening its settings window, which takes the foreground: a click
        # into the editor before that would leave the keys to the new window.
        e2e.wait_for(lambda: (self.session.find_window("PellixSettings") or (0, False))[1],
                     "the installed copy's settings window")
        try:
            self.fresh()
            self.typed("see wrod ", "see word ", fixes=1)
        finally:
            install.stop_installed_copy()

    def latency_figures(self):
        self.collect_latencies()
        values = self.latencies
        assert values, "no latency was measured"
        print("     separator to corrected text over %d fixes: %s"
              % (len(values), e2e.timing_summary(values)))


def wait_file(folder, name, what, timeout=e2e.DEFAULT_TIMEOUT):
    e2e.wait_for(lambda: os.path.exists(os.path.join(folder, name)), what, timeout)


def hook_installs(session):
    """How often Wine's trace in Pellix's log shows the keyboard hook installed."""
    try:
        with open(session.log_path("Pellix.exe"), "rb") as f:
            log = f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return 0
    return sum(1 for line in log.splitlines()
               if "NtUserSetWindowsHookEx WH_KEYBOARD_LL" in line)


def main():
    e2e.skip_unless_built("Pellix.exe", "pellix-test-editor.exe", "pellix-test-probe.exe",
                          "pellix-uia-standin.dll", "pellix-window-probe.exe")
    with e2e.Session("product") as session:
        product = Product(session)
        product.start()
        scenarios = [
            ("each of the seven separators ends a corrected word",
             product.every_separator_ends_a_word),
            ("capitals at sentence starts are fixed, names are not",
             product.capitals_at_sentence_starts_and_names),
            ("i and im", product.i_and_im),
            ("contractions", product.contractions),
            ("the words before settle a close call", product.the_words_before_settle_a_close_call),
            ("the words typed before settle it where no text can be read",
             product.the_words_typed_before_settle_it_without_text_access),
            ("a click forgets the word", product.click_forgets_the_word),
            ("Ctrl, Alt and arrows forget the word", product.modifiers_and_arrows_forget_the_word),
            ("a foreground change forgets the word", product.word_across_a_foreground_change),
            ("a click during a slow attempt types nothing where it went",
             product.click_during_a_slow_attempt_types_nothing),
            ("a read-only field is never fixed, nothing learned",
             product.read_only_field_is_never_fixed),
            ("a read-only document is never fixed, nothing learned",
             product.read_only_document_is_never_fixed),
            ("no undo after the application moved the focus to a password field",
             product.undo_after_the_focus_moved_by_itself),
            ("a field named for a password is left alone",
             product.field_named_for_a_password_is_left_alone),
            ("caret range, selection, no text, slow and failing providers",
             product.providers_of_every_kind),
            ("Caps Lock and non-ASCII letters", product.caps_lock_and_non_ascii_letters),
            ("a word and a line of a language the user chose are left alone",
             product.a_chosen_language_is_left_alone),
            ("French chosen and unchosen in the settings window",
             product.french_from_the_settings_window),
            ("Backspace undoes, counts down and learns for good",
             product.backspace_undoes_and_learns),
            ("code tools and code lines are left alone",
             product.code_tools_and_code_lines_are_left_alone),
            ("pause and the Zuro keyboard from the tray menu",
             product.pause_and_zuro_from_the_tray_menu),
            ("a German keyboard map: typos priced on QWERTZ",
             product.german_layout_fixes_on_qwertz),
            ("a British user's spelling from the tray menu",
             product.british_spelling_from_the_tray_menu),
            ("killed mid-run, the data files stay whole", product.killed_mid_run_keeps_its_files),
            ("a hung editor costs one word", product.hung_editor_costs_one_word),
            ("3,000 keys into a field without text access",
             product.many_keys_without_text_access),
            ("a batch dropped at the hook stays dropped, however late",
             product.batch_dropped_at_the_hook_stays_dropped_however_late),
            ("keys that passed by the hook end the word",
             product.keys_past_the_hook_end_the_word),
            ("the hooks come back after the system drops them",
             product.hooks_come_back_after_the_system_drops_them),
            ("the installed copy corrects too", product.installed_copy_corrects),
            ("latency figures", product.latency_figures),
        ]
        e2e.run_suite([(name, product.scenario(run)) for name, run in scenarios])


if __name__ == "__main__":
    main()
