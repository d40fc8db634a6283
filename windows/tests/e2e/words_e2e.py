"""The "Your words and apps" window of the real Pellix.exe under Wine, with
the tray menu's "Don't fix typos in" and the pause shortcut: what the user
sees in the window, what each change does to typing in the test editor, and
what lands in learned.txt and apps.txt. One prefix and one running Pellix
for every scenario but the last, which starts it again over a learned-words
file of a million lines."""

import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402
from app_e2e import choose_from_tray_menu  # noqa: E402

WORDS_CLASS = "PellixWords"
SETTINGS_CLASS = "PellixSettings"
FILE_DIALOG_CLASS = "#32770"
LOOK_IN, READ_ONLY_BOX = 1137, 1040  # the file dialog's folder box and read-only box
WS_VISIBLE = 0x10000000

FILTER, WORDS_LIST, REMOVE, IMPORT, EXPORT, NEW_WORD, ADD, MESSAGE = (
    202, 203, 204, 205, 206, 207, 208, 209)
APPS_LIST, REMOVE_APP, RECENT_LIST, NEVER_AGAIN, CLOSE = 211, 212, 214, 215, 216
RECENT_MESSAGE, RECENT_HEADER, APPS_MESSAGE = 217, 218, 219
BUTTONS = (REMOVE, IMPORT, EXPORT, ADD, REMOVE_APP, NEVER_AGAIN, CLOSE)
# The painted buttons' faces, as in the settings window: Close accented.
ACCENT, QUIET_FACE = (0x2D, 0x75, 0x58), (0xD9, 0xD2, 0xC5)

BOM = b"\xef\xbb\xbf"
# What the user had learned before: a byte-order mark, CR LF, a damaged line,
# a name of 10,000 letters and lines edited by hand into what the Add box
# refuses, none of which may cost another word; those are neither taught nor
# listed, and stay in the file as they are.
HAND_EDITED = b"q" * 10000 + b"\nBad Line 123\nabc123\nCaf\xc3\xa9\ntwo  spaces\n"
LEARNED = BOM + b"Zorp\r\nbzzt\n\xff\xfe broken\n" + HAND_EDITED + b"wrold\n"
APPS = BOM + b"Game.exe\r\n\xc3( bad\n"
EDITOR = "pellix-test-editor.exe"
OTHER = "notes.exe"


def million_word(i):
    """Five letters for a number below 26 ** 5: the words of a large list."""
    return bytes(97 + i // 26 ** k % 26 for k in range(5))


class Words:
    def __init__(self, session):
        self.session = session
        self.pellix = None
        self.editor = None
        self.other = None
        self.shots = os.environ.get("PELLIX_E2E_WORK_DIR") or session.work

    # -- looking ------------------------------------------------------------

    def probe(self):
        code, out = self.session.run_wine(
            [e2e.built("pellix-window-probe.exe"), "dump", WORDS_CLASS], check=False)
        return json.loads(out) if code == 0 else None

    def list_rows(self, control):
        code, out = self.session.run_wine(
            [e2e.built("pellix-list-probe.exe"), "rows", WORDS_CLASS, str(control)], check=False)
        return json.loads(out) if code == 0 else None

    def check_lists_fill_their_width(self, state):
        """Each list's columns fill its client width: a selected row's
        highlight reaches the list's edge and no empty header stub follows
        the last column. The word box is as tall as the Add button beside it."""
        for control in (WORDS_LIST, APPS_LIST, RECENT_LIST):
            code, out = self.session.run_wine(
                [e2e.built("pellix-list-probe.exe"), "widths", WORDS_CLASS, str(control)],
                check=False)
            assert code == 0, "no widths of list %d" % control
            widths = json.loads(out)
            assert sum(widths["columns"]) == widths["client"], (control, widths)
        heights = {c["id"]: c["rect"][3] for c in state["children"]}
        assert heights[NEW_WORD] == heights[ADD], (heights[NEW_WORD], heights[ADD])

    def face_of(self, state, button, shot):
        """The colour of a button's face: 10 units in from its left, halfway
        down what its 4-unit lower edge leaves."""
        scale = state["dpi"] / 96
        x, y, w, h = [c for c in state["children"] if c["id"] == button][0]["rect"]
        ox, oy = state["origin"]
        return self.pixel(ox + x + int(10 * scale), oy + y + (h - int(4 * scale)) // 2, shot)

    def check_painted_buttons(self, state):
        """Every button is painted as the settings window's are: Close
        accented, the others quiet."""
        def faces():
            shot = self.screen()
            return {button: self.face_of(state, button, shot) for button in BUTTONS}
        expected = {button: ACCENT if button == CLOSE else QUIET_FACE for button in BUTTONS}
        e2e.wait_for(lambda: faces() == expected,
                     lambda: "the painted buttons (faces %r)" % faces())

    def column(self, control):
        rows = self.list_rows(control)
        return [row[0] for row in rows["rows"]] if rows else None

    def message(self, control=MESSAGE):
        state = self.probe()
        for child in state["children"] if state else []:
            if child["id"] == control:
                return child["text"]
        return None

    def wait_message(self, expected, control=MESSAGE):
        """Waits for the message beside a section: the words' (by default),
        the apps' or the recent fixes'."""
        e2e.wait_for(lambda: self.message(control) == expected,
                     lambda: "the message %r (it reads %r)" % (expected, self.message(control)))

    def check_recent_section_place(self, state, message_shown):
        """The words section's message line shows only with a message; the
        recent fixes stand below it then, else right below the Add row."""
        rects = {c["id"]: c["rect"] for c in state["children"]}
        add_bottom = rects[ADD][1] + rects[ADD][3]
        header_top = rects[RECENT_HEADER][1]
        visible = self.message_visible(state)
        assert visible == message_shown, "the message line shown: %r" % visible
        if message_shown:
            assert header_top >= rects[MESSAGE][1] + rects[MESSAGE][3], (rects[MESSAGE], header_top)
        else:
            scale = state["dpi"] / 96
            assert header_top - add_bottom <= 14 * scale, \
                "an empty band of %d pixels below the Add row" % (header_top - add_bottom)

    @staticmethod
    def message_visible(state):
        for child in state["children"]:
            if child["id"] == MESSAGE:
                return bool(child["style"] & WS_VISIBLE)
        return False

    def wait_column(self, control, expected):
        e2e.wait_for(lambda: self.column(control) == expected,
                     lambda: "list %d to read %r (it reads %r)"
                     % (control, expected, self.column(control)))

    def wait_file(self, name, expected):
        e2e.wait_for(lambda: self.session.read_data_file(name) == expected,
                     lambda: "%s to read %r (it reads %r)"
                     % (name, expected, self.session.read_data_file(name)))

    # -- acting -------------------------------------------------------------

    def list_probe(self, *args):
        code, _ = self.session.run_wine([e2e.built("pellix-list-probe.exe")] + list(args),
                                        check=False)
        assert code == 0, "pellix-list-probe %s failed" % " ".join(args)

    def centre(self, control):
        """The screen position of a control's centre."""
        state = e2e.wait_for(self.probe, "the words window")
        for child in state["children"]:
            if child["id"] == control:
                x, y, w, h = child["rect"]
                ox, oy = state["origin"]
                return ox + x + w // 2, oy + y + h // 2
        raise AssertionError("no control %d" % control)

    def press(self, button):
        """Clicks the button with the mouse, as a user does."""
        self.session.click(*self.centre(button))

    def select(self, control, row):
        self.list_probe("select", WORDS_CLASS, str(control), str(row))

    def click_into(self, control):
        self.session.click(*self.centre(control))
        e2e.wait_for(lambda: self.probe()["focus"] == control, "the focus in control %d" % control)

    def open_window(self):
        choose_from_tray_menu(self.session, "words and apps")
        return e2e.wait_for(lambda: (lambda s: s if s and s["visible"] else None)(self.probe()),
                            "a shown words window", timeout=20)

    def close_window(self):
        """Close, as the user clicks it: the editors lie partly under the
        window, which a new one then covers again."""
        if self.session.find_window(WORDS_CLASS):
            self.press(CLOSE)
            self.session.wait_no_window(WORDS_CLASS)

    def learned_windows_path(self):
        """learned.txt as Windows names it: the data folder's Linux path runs
        through the prefix's link "c:", which Windows cannot name."""
        real = os.path.realpath(os.path.join(self.session.data_folder(), "learned.txt"))
        return "C:\\" + real.split("/drive_c/", 1)[1].replace("/", "\\")

    def pick_file(self, path, replace=False):
        """Types the path (a Linux one, or a Windows one as it is) into the
        system's file dialog and presses Enter; `replace`: then answers Yes
        when asked whether to replace the file."""
        self.session.wait_window(FILE_DIALOG_CLASS, timeout=20)
        e2e.wait_for(lambda: self.session.foreground_window()[0] == FILE_DIALOG_CLASS,
                     "the file dialog in front")
        self.session.key("ctrl+a")
        self.session.type_text(path if "\\" in path else self.session.windows_path(path),
                               delay_ms=10)
        self.session.key("Return")
        if replace:
            def answered():
                if self.session.find_window(FILE_DIALOG_CLASS) is None:
                    return True
                self.session.key("alt+y")  # Yes in the question, when it is up
                return False
            e2e.wait_for(answered, "the question whether to replace the file", timeout=20)
        self.session.wait_no_window(FILE_DIALOG_CLASS, timeout=20)

    def check_file_dialog(self, title, folder):
        """The open file dialog is titled for its use, starts in `folder` (by
        the name its "Look in" box shows) and offers no read-only box."""
        self.session.wait_window(FILE_DIALOG_CLASS, timeout=20)

        def dialog():
            code, out = self.session.run_wine(
                [e2e.built("pellix-window-probe.exe"), "dump", FILE_DIALOG_CLASS], check=False)
            state = json.loads(out) if code == 0 else None
            return state if state and state["visible"] else None
        state = e2e.wait_for(dialog, "the file dialog")
        assert state["title"] == title, state["title"]
        look_in = [c["text"] for c in state["children"] if c["id"] == LOOK_IN]
        assert look_in == [folder], "it starts in %r, not %r" % (look_in, folder)
        read_only = [c["style"] for c in state["children"] if c["id"] == READ_ONLY_BOX]
        assert all(not style & WS_VISIBLE for style in read_only), "a read-only box shows"

    def type_in(self, editor, keys, shows):
        editor.focus("normal")
        self.session.type_text(keys)
        editor.wait_text("normal", shows)

    def handled(self, editor, before):
        """Types a typo after `before` and waits for its fix: everything
        typed earlier has then been handled, so `before` is what it left."""
        self.type_in(editor, "adn ", before + "and ")

    def select_all_by_keyboard(self):
        """Tab from the filter into the words list, which marks its first row
        at once, then Ctrl+A."""
        self.click_into(FILTER)
        self.session.key("Tab")
        e2e.wait_for(lambda: self.probe()["focus"] == WORDS_LIST, "the focus in the words list")
        e2e.wait_for(lambda: (self.list_rows(WORDS_LIST) or {}).get("focused") == 0,
                     "a focus mark on the first row")
        count = self.list_rows(WORDS_LIST)["count"]
        self.session.key("ctrl+a")
        e2e.wait_for(lambda: len((self.list_rows(WORDS_LIST) or {}).get("selected", [])) == count,
                     "every row selected")

    def start(self):
        self.pellix = self.session.start_pellix()

    # -- scenarios ----------------------------------------------------------

    def opens_once_with_the_lists_as_stored(self):
        state = self.open_window()
        assert state["title"] == "Your words and apps", state["title"]
        assert state["client"] == [580, 640], state["client"]
        self.wait_column(WORDS_LIST, ["bzzt", "wrold", "zorp"])
        self.wait_column(APPS_LIST, ["game.exe"])
        self.check_lists_fill_their_width(state)
        self.check_recent_section_place(state, message_shown=False)
        # The focus starts in the filter box; Tab walks the table's order.
        e2e.wait_for(lambda: self.probe()["focus"] == FILTER, "the focus in the filter box")
        walked = [FILTER]
        for _ in range(3):
            self.session.key("Tab")
            e2e.wait_for(lambda: self.probe()["focus"] != walked[-1], "the focus to move on")
            walked.append(self.probe()["focus"])
        assert walked == [FILTER, WORDS_LIST, REMOVE, IMPORT], walked
        # Enter on a focused button does what a click does.
        self.session.key("shift+Tab")
        e2e.wait_for(lambda: self.probe()["focus"] == REMOVE, "the focus back on Remove")
        self.session.key("Return")
        self.wait_message("Choose a word in the list first.")
        self.check_painted_buttons(self.probe())
        self.select(WORDS_LIST, 0)
        # Opened again, from the tray or the settings window's link: still one.
        self.open_window()
        assert self.probe()["count"] == 1
        self.session.post_message("PellixTray", 0x8002)
        self.session.wait_window(SETTINGS_CLASS)
        assert self.probe()["count"] == 1
        self.session.post_message(SETTINGS_CLASS, 0x0010)  # WM_CLOSE
        self.session.wait_no_window(SETTINGS_CLASS)

    def add_checks_the_word_and_leaves_it_alone(self):
        self.click_into(NEW_WORD)
        self.session.type_text("two words")
        self.session.key("Return")
        self.wait_message("Type one word at a time, without spaces.")
        self.check_recent_section_place(self.probe(), message_shown=True)
        assert self.learned_bytes() == LEARNED, "a refused word changes nothing"
        self.click_into(NEW_WORD)
        self.session.key("ctrl+a", "BackSpace")
        # A space after it, as users type: the box takes the word as typed.
        self.session.type_text("Teh ")
        self.session.key("Return")
        self.wait_message('Added "teh".')
        self.wait_column(WORDS_LIST, ["bzzt", "teh", "wrold", "zorp"])
        e2e.wait_for(lambda: self.learned_bytes().endswith(b"\nteh\n"), "teh in learned.txt")
        assert self.learned_bytes().startswith(BOM + b"Zorp\r\nbzzt\n\xff\xfe broken\n"), \
            "every other line kept byte for byte"
        self.close_window()
        editor = self.editor
        editor.command("set", "normal")
        self.type_in(editor, "see teh ", "see teh ")
        self.handled(editor, "see teh ")

    def remove_fixes_the_word_again(self):
        self.open_window()
        self.click_into(FILTER)
        self.session.type_text("te")
        self.wait_column(WORDS_LIST, ["teh"])
        # A click on the first row, then Delete, as a keyboard user removes it.
        state = self.probe()
        x, y, _, _ = [c for c in state["children"] if c["id"] == WORDS_LIST][0]["rect"]
        self.session.click(state["origin"][0] + x + 30, state["origin"][1] + y + 10)
        e2e.wait_for(lambda: (self.list_rows(WORDS_LIST) or {}).get("selected") == [0],
                     "teh selected")
        self.session.key("Delete")
        self.wait_message('Removed "teh".')
        self.wait_column(WORDS_LIST, [])
        e2e.wait_for(lambda: b"teh" not in self.learned_bytes(), "teh out of learned.txt")
        self.click_into(FILTER)
        self.session.key("ctrl+a", "BackSpace")
        self.wait_column(WORDS_LIST, ["bzzt", "wrold", "zorp"])
        self.session.key("Escape")  # closes the window, as in the settings window
        self.session.wait_no_window(WORDS_CLASS)
        editor = self.editor
        editor.command("set", "normal")
        self.type_in(editor, "see teh ", "see the ")

    def import_reports_bad_lines_and_refuses_binary(self):
        good = os.path.join(self.session.work, "import.txt")
        with open(good, "wb") as f:
            f.write(BOM + b"Alpha\r\nzorp\r\n\r\ntwo words\r\nbe\xfft\r\nbeta\r\n")
        binary = os.path.join(self.session.work, "picture.png")
        with open(binary, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR")
        nul = os.path.join(self.session.work, "words.txt")
        with open(nul, "wb") as f:
            f.write(b"gamma\nde\x00lta\n")
        odd = os.path.join(self.session.work, "odd.txt")
        with open(odd, "wb") as f:
            f.write(b"abc123\ncaf\xc3\xa9\nx-ray\n#comment\n" + b"".join(
                b"w%sx\n" % bytes([97 + i % 26, 97 + i // 26 % 26, 97 + i // 676])
                for i in range(1234)))
        self.open_window()
        self.press(IMPORT)
        self.check_file_dialog("Import words", "Documents")
        self.pick_file(good)
        self.wait_message("Added 2 words; 1 was already there; 2 lines skipped "
                          "(1 not UTF-8 text, 1 with a space inside).")
        self.wait_column(WORDS_LIST, ["alpha", "beta", "bzzt", "wrold", "zorp"])
        e2e.wait_for(lambda: self.learned_bytes().endswith(b"\nalpha\nbeta\n"),
                     "alpha and beta in learned.txt")
        before = self.learned_bytes()
        self.press(IMPORT)
        self.check_file_dialog("Import words", os.path.basename(self.session.work))
        self.pick_file(binary)
        self.wait_message("Nothing imported: the file is not a text file.")
        self.press(IMPORT)
        self.pick_file(nul)
        self.wait_message("Nothing imported: the file is not a text file.")
        assert self.learned_bytes() == before
        self.press(IMPORT)
        self.pick_file(odd)
        self.wait_message("Added 1,234 words; 0 were already there; 4 lines skipped (4 with a "
                          "character other than a to z and the apostrophe).")
        e2e.wait_for(lambda: self.learned_bytes().endswith(b"wlvbx\n"), "the words in learned.txt")
        # Taken out again: they were only there to be counted.
        self.click_into(FILTER)
        self.session.type_text("x")
        e2e.wait_for(lambda: (self.list_rows(WORDS_LIST) or {}).get("count") == 1234,
                     "the imported words alone")
        self.select_all_by_keyboard()
        self.session.key("Delete")
        self.wait_message("Removed 1,234 words.")
        e2e.wait_for(lambda: self.learned_bytes() == before, "learned.txt as before the import")
        self.click_into(FILTER)
        self.session.key("ctrl+a", "BackSpace")

    def export_writes_the_list(self):
        target = os.path.join(self.session.work, "exported.txt")
        self.press(EXPORT)
        self.check_file_dialog("Export words", os.path.basename(self.session.work))
        self.pick_file(target)
        self.wait_message("Exported 5 words.")
        self.close_window()
        with open(target, "rb") as f:
            assert f.read() == b"alpha\nbeta\nbzzt\nwrold\nzorp\n"

    def a_word_learned_by_undo_is_listed_at_once(self):
        """The window stays open while an undo teaches a word: the word shows
        in the list, Add finds it there, and learned.txt holds it once."""
        other = self.other
        self.open_window()
        other.command("set", "normal")
        self.type_in(other, "see recieve ", "see receive ")
        self.session.key("BackSpace")
        other.wait_text("normal", "see recieve")
        self.wait_column(WORDS_LIST, ["alpha", "beta", "bzzt", "recieve", "wrold", "zorp"])
        self.click_into(NEW_WORD)
        self.session.type_text("recieve")
        self.session.key("Return")
        self.wait_message('"recieve" is already in the list.')
        assert self.learned_bytes().count(b"\nrecieve\n") == 1, self.learned_bytes()
        # Export onto learned.txt itself is refused, and the file is kept.
        before = self.learned_bytes()
        self.press(EXPORT)
        self.pick_file(self.learned_windows_path(), replace=True)
        self.wait_message("Nothing exported: that is the file Pellix keeps your words in. "
                          "Choose another.")
        assert self.learned_bytes() == before
        self.close_window()

    def a_word_that_could_not_be_saved_is_said_and_saved_later(self):
        """Another program holds learned.txt open without sharing: Add and an
        undo each say that the word could not be saved and why; both are
        still left alone, and the next change once the file is free saves
        them with it."""
        holder_exe = os.path.join(self.session.work, "pellix-file-holder.exe")
        shutil.copy(e2e.built("pellix-list-probe.exe"), holder_exe)
        before = self.learned_bytes()
        self.open_window()  # while the file can still be read
        holder = self.session.start_program(holder_exe, "hold-file", self.learned_windows_path(),
                                            "120")
        try:
            log = self.session.log_path(holder_exe)
            e2e.wait_for(lambda: "held" in self.log_text(log),
                         "learned.txt held by another program")
            refused = ("Windows refused access to the file (it may be read-only or in use). "
                       "Pellix leaves it alone until it quits, and tries again at the next change.")
            self.click_into(NEW_WORD)
            self.session.type_text("zyxt")
            self.session.key("Return")
            self.wait_message('Could not save "zyxt": ' + refused)
            other = self.other
            other.command("set", "normal")
            self.type_in(other, "we beleive ", "we believe ")
            self.session.key("BackSpace")
            other.wait_text("normal", "we beleive")
            self.wait_message('Could not save "beleive": ' + refused)
            self.wait_column(WORDS_LIST, ["alpha", "beleive", "beta", "bzzt", "recieve", "wrold",
                                          "zorp", "zyxt"])
            self.type_in(other, " beleive zyxt ", "we beleive beleive zyxt ")
            assert self.learned_bytes() == before
        finally:
            holder.kill()
        self.click_into(NEW_WORD)
        self.session.type_text("qwop")
        self.session.key("Return")
        self.wait_message("Saved the changes to your words that could not be saved before.")
        e2e.wait_for(lambda: self.learned_bytes() == before + b"zyxt\nbeleive\nqwop\n",
                     lambda: "the three words saved (%r)" % self.learned_bytes()[-40:])
        self.close_window()

    def an_app_left_alone_from_the_tray_and_fixed_again(self):
        editor, other = self.editor, self.other
        editor.command("set", "normal")
        editor.focus("normal")
        choose_from_tray_menu(self.session, "leave app alone")
        e2e.wait_for(lambda: self.apps_bytes().endswith(b"\n" + EDITOR.encode() + b"\n"),
                     lambda: "the editor in apps.txt (%r)" % self.apps_bytes())
        assert self.apps_bytes().startswith(APPS), "the other lines kept"
        self.open_window()
        self.wait_column(APPS_LIST, ["game.exe", EDITOR])
        self.close_window()
        self.type_in(editor, "teh ", "teh ")
        other.command("set", "normal")
        self.type_in(other, "teh ", "the ")
        assert editor.text("normal") == "teh ", "no fix in the app left alone"
        self.open_window()
        self.select(APPS_LIST, 1)
        self.press(REMOVE_APP)
        self.wait_message("Pellix fixes typos in %s again." % EDITOR, APPS_MESSAGE)
        self.wait_column(APPS_LIST, ["game.exe"])
        e2e.wait_for(lambda: EDITOR.encode() not in self.apps_bytes(), "the editor out of apps.txt")
        self.close_window()
        editor.command("set", "normal")
        self.type_in(editor, "teh ", "the ")

    def a_recent_fix_never_made_again(self):
        other = self.other
        other.command("set", "normal")
        self.type_in(other, "see wrok ", "see work ")
        self.open_window()
        e2e.wait_for(lambda: (self.list_rows(RECENT_LIST) or {}).get("rows", [[]])[0][:3]
                     == ["wrok", "work", OTHER],
                     lambda: "wrok first in the recent fixes (%r)" % self.list_rows(RECENT_LIST))
        row = self.list_rows(RECENT_LIST)["rows"][0]
        assert len(row[3]) == 5 and row[3][2] == ":", row
        self.select(RECENT_LIST, 0)
        self.screenshot("words-window-96dpi.png", self.probe())
        self.press(NEVER_AGAIN)
        self.wait_message('Pellix leaves "wrok" alone from now on.', RECENT_MESSAGE)
        e2e.wait_for(lambda: self.learned_bytes().endswith(b"\nwrok\n"), "wrok in learned.txt")
        self.close_window()
        other.command("set", "normal")
        self.type_in(other, "wrok ", "wrok ")
        self.handled(other, "wrok ")
        assert other.text("normal") == "wrok and "

    def the_shortcut_pauses_and_resumes(self):
        other = self.other
        other.command("set", "normal")
        other.focus("normal")
        self.session.key("ctrl+alt+shift+p")
        self.wait_file("settings.txt", "keyboard=auto\npaused=1\nspelling=american\n")
        self.type_in(other, "teh ", "teh ")
        self.session.key("ctrl+alt+shift+p")
        self.wait_file("settings.txt", "keyboard=auto\npaused=0\nspelling=american\n")
        other.focus("normal")
        self.type_in(other, "teh ", "teh the ")

    def a_million_learned_words_open_at_once(self):
        """Also started while another program holds the pause shortcut."""
        self.pellix.stop()
        with open(os.path.join(self.session.data_folder(), "learned.txt"), "wb") as f:
            f.write(b"".join(b"w" + million_word(i) + b"\n" for i in range(1000000)))
        holder = self.session.start_program(e2e.built("pellix-list-probe.exe"), "hold-hotkey", "60")
        log = os.path.join(self.session.work, "pellix-list-probe.exe.log")
        e2e.wait_for(lambda: "held" in self.log_text(log), "the shortcut held by another program")
        self.start()
        self.the_shortcut_goes_to_its_holder(log)
        holder.kill()
        started = time.monotonic()
        choose_from_tray_menu(self.session, "words and apps")
        e2e.wait_for(lambda: (self.list_rows(WORDS_LIST) or {}).get("count") == 1000000,
                     "a million rows", timeout=30)
        opened = time.monotonic() - started
        self.click_into(FILTER)
        started = time.monotonic()
        self.session.type_text(million_word(999999).decode(), delay_ms=10)
        self.wait_column(WORDS_LIST, ["w" + million_word(999999).decode()])
        filtered = time.monotonic() - started
        print("  a million learned words: window open with its rows %.2f s after the menu "
              "command, a 5-letter filter typed and applied in %.2f s (both include the "
              "probes' own starts)" % (opened, filtered), flush=True)

    def at_144_dpi(self):
        self.pellix.stop()
        with open(os.path.join(self.session.data_folder(), "learned.txt"), "wb") as f:
            f.write(LEARNED)
        self.session.reg_add("HKCC\\Software\\Fonts", "LogPixels", "144", kind="REG_DWORD")
        self.start()
        state = self.open_window()
        assert state["client"] == [870, 960], state["client"]
        for child in state["children"]:
            if child["id"] == CLOSE:
                assert child["rect"] == [690, 897, 150, 45], child["rect"]
        self.wait_column(WORDS_LIST, ["bzzt", "wrold", "zorp"])
        self.check_lists_fill_their_width(state)
        self.check_painted_buttons(state)
        self.screenshot("words-window-144dpi.png", state)

    def the_settings_link_opens_it(self):
        """Clicks the settings window's "Your words and apps" link (id 113)."""
        self.close_window()
        self.session.post_message("PellixTray", 0x8002)
        settings = e2e.wait_for(lambda: self.settings_state(), "the settings window")
        link = [c for c in settings["children"] if c["id"] == 113][0]
        x, y, w, h = link["rect"]
        ox, oy = settings["origin"]
        self.session.click(ox + x + 12, oy + y + h // 2)
        e2e.wait_for(lambda: (lambda s: s if s and s["visible"] else None)(self.probe()),
                     "the words window from the link")
        self.session.post_message(SETTINGS_CLASS, 0x0010)

    def log_text(self, path):
        try:
            with open(path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def the_shortcut_goes_to_its_holder(self, log):
        """Pellix started without the shortcut: pressing it reaches the other
        program and pauses nothing, and Pause in the tray menu still works."""
        self.other.focus("normal")
        self.session.key("ctrl+alt+shift+p")
        e2e.wait_for(lambda: "hotkey" in self.log_text(log), "the holder to get the shortcut")
        choose_from_tray_menu(self.session, "pause")
        self.wait_file("settings.txt", "keyboard=auto\npaused=1\nspelling=american\n")
        choose_from_tray_menu(self.session, "pause")
        self.wait_file("settings.txt", "keyboard=auto\npaused=0\nspelling=american\n")

    def high_contrast_round(self):
        """High contrast on, as Windows turns it on: the system's colours
        behind and in the texts; then off again."""
        state = self.open_window()
        probe = e2e.built("pellix-window-probe.exe")
        ox, oy = state["origin"]
        corner = (ox + 570, oy + 8)
        title = [c for c in state["children"] if c["id"] == 0][0]["rect"]
        self.session.run_wine([probe, "high-contrast", WORDS_CLASS, "on"])
        try:
            e2e.wait_for(lambda: self.pixel(*corner) == (0, 0, 0),
                         "the window in the high-contrast colours")
            shot = self.screen()
            x, y, w, h = title
            inks = {self.pixel(ox + i, oy + j, shot) for i in range(x, x + w, 2)
                    for j in range(y, y + h, 2)}
            assert (0xFF, 0xFF, 0xFF) in inks and (0x1C, 0x1A, 0x17) not in inks, \
                "the title in the system's text colour"
            faces = {button: self.face_of(state, button, shot) for button in BUTTONS}
            assert set(faces.values()) == {(0, 0, 0)}, "plain buttons in the system's colours: %r" % faces
        finally:
            self.session.run_wine([probe, "high-contrast", WORDS_CLASS, "off"])
        e2e.wait_for(lambda: self.pixel(*corner) == (0xF0, 0xEF, 0xEC),
                     "the window's own colours back")
        self.close_window()

    def moved_to_a_144_dpi_monitor(self):
        """What Windows sends on a move to a 144-dpi monitor: the window is
        then laid out as one opened at 144 dpi, and back at 96."""
        self.open_window()
        probe = e2e.built("pellix-window-probe.exe")
        for dpi, client, close in ((144, [870, 960], [690, 897, 150, 45]),
                                   (96, [580, 640], [460, 598, 100, 30])):
            self.session.run_wine([probe, "dpi-changed", WORDS_CLASS, str(dpi)])
            state = e2e.wait_for(lambda: (lambda s: s if s and s["client"] == client else None)(
                self.probe()), "the window laid out at %d dpi" % dpi)
            rect = [c for c in state["children"] if c["id"] == CLOSE][0]["rect"]
            assert rect == close, (dpi, rect)
        self.close_window()

    def screen(self):
        png = os.path.join(self.session.work, "screen.png")
        self.session._run(["import", "-window", "root", png], timeout=60)
        ppm = self.session._run(["convert", png, "ppm:-"], timeout=60).stdout
        fields = ppm.split(maxsplit=4)  # binary PPM: "P6\n<w> <h>\n255\n" then the pixels
        return int(fields[1]), fields[4]

    def pixel(self, x, y, shot=None):
        width, data = shot or self.screen()
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])

    def settings_state(self):
        code, out = self.session.run_wine(
            [e2e.built("pellix-window-probe.exe"), "dump", SETTINGS_CLASS], check=False)
        state = json.loads(out) if code == 0 else None
        return state if state and state["visible"] else None

    # -- screenshots ------------------------------------------------------------

    def screenshot(self, name, state):
        png = os.path.join(self.shots, "screen-" + name)
        self.session._run(["import", "-window", "root", png], timeout=60)
        ox, oy = state["origin"]
        width, height = state["client"]
        self.session._run(["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, ox, oy),
                           "+repage", os.path.join(self.shots, name)], timeout=60)

    # -- bytes ------------------------------------------------------------------

    def learned_bytes(self):
        return self.data_bytes("learned.txt")

    def apps_bytes(self):
        return self.data_bytes("apps.txt")

    def data_bytes(self, name):
        try:
            with open(os.path.join(self.session.data_folder(), name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""


def main():
    e2e.skip_unless_built("Pellix.exe", EDITOR, "pellix-window-probe.exe", "pellix-list-probe.exe",
                          "pellix-test-probe.exe")
    # Room for the window at 144 dpi, and for the editors beside it at 96.
    with e2e.Session("words", screen="1600x1200x24") as session:
        words = Words(session)
        folder = session.data_folder()
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "settings.txt"), "wb") as f:
            f.write(b"keyboard=auto\npaused=0\n")
        with open(os.path.join(folder, "learned.txt"), "wb") as f:
            f.write(LEARNED)
        with open(os.path.join(folder, "apps.txt"), "wb") as f:
            f.write(APPS)
        words.editor = session.start_editor(at=(40, 40))
        words.other = session.start_editor(copy_as=OTHER, at=(40, 940))
        words.start()
        e2e.run_suite([
            ("opens once, with the lists as stored", words.opens_once_with_the_lists_as_stored),
            ("Add checks the word; an added word is left alone",
             words.add_checks_the_word_and_leaves_it_alone),
            ("Remove: the word is fixed again", words.remove_fixes_the_word_again),
            ("Import: bad lines counted, a binary file refused",
             words.import_reports_bad_lines_and_refuses_binary),
            ("Export writes the whole list", words.export_writes_the_list),
            ("a word learned by undo is listed at once; no export onto learned.txt",
             words.a_word_learned_by_undo_is_listed_at_once),
            ("a word that could not be saved is said, and saved with the next change",
             words.a_word_that_could_not_be_saved_is_said_and_saved_later),
            ("Don't fix typos in the editor, then Remove",
             words.an_app_left_alone_from_the_tray_and_fixed_again),
            ("a recent fix, never made again", words.a_recent_fix_never_made_again),
            ("Ctrl+Alt+Shift+P pauses and resumes", words.the_shortcut_pauses_and_resumes),
            ("the settings window's link opens it", words.the_settings_link_opens_it),
            ("high contrast", words.high_contrast_round),
            ("a move to a 144-dpi monitor and back", words.moved_to_a_144_dpi_monitor),
            ("a million learned words, the shortcut held elsewhere",
             words.a_million_learned_words_open_at_once),
            ("at 144 dpi", words.at_144_dpi),
        ])


if __name__ == "__main__":
    main()
