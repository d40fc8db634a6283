"""The settings window of the real Pellix.exe under Wine: its geometry at 96
and 144 dpi and after a change of DPI, its colours as painted and the
contrast of every text (sampled from screenshots), the choices it writes, the
keys it answers, its focus cues and its single-window rule; and the "About
Pellix" window it opens, with the third-party notices compiled into the
program."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402

SETTINGS_CLASS = "PellixSettings"
ABOUT_CLASS = "PellixAbout"
NOTICES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                       "notices.txt")
RUN_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"

BACKGROUND = (0xF0, 0xEF, 0xEC)
ACCENT = (0x2D, 0x75, 0x58)
ACCENT_EDGE = (0x1F, 0x56, 0x40)
QUIET_FACE = (0xD9, 0xD2, 0xC5)
QUIET_EDGE = (0x7D, 0x74, 0x67)

# The child controls as they must be created: id, class, x, y, width, height
# in units of 1/96 inch; the order is also the tab order.
CONTROLS = [
    (0, "Static", 72, 22, 180, 40),
    (114, "Static", 260, 38, 120, 20),
    (100, "Static", 20, 80, 360, 26),
    (108, "Static", 20, 114, 360, 44),
    (110, "Static", 20, 158, 360, 22),
    (0, "Static", 20, 196, 360, 20),
    (101, "Button", 20, 218, 360, 24),
    (102, "Button", 20, 242, 360, 24),
    (103, "Button", 20, 266, 360, 24),
    (0, "Static", 20, 302, 360, 20),
    (116, "Button", 20, 324, 360, 24),
    (117, "Button", 20, 348, 360, 24),
    (118, "Button", 20, 372, 360, 24),
    (119, "Button", 20, 396, 360, 24),
    (0, "Static", 20, 432, 360, 20),
    (120, "Button", 20, 454, 120, 24),
    (121, "Button", 140, 454, 120, 24),
    (122, "Button", 260, 454, 120, 24),
    (123, "Button", 20, 478, 120, 24),
    (124, "Button", 140, 478, 120, 24),
    (104, "Button", 20, 514, 120, 24),
    (105, "Button", 140, 514, 240, 24),
    (109, "Button", 18, 552, 74, 22),
    (111, "Static", 100, 552, 62, 22),
    (112, "Button", 164, 552, 44, 22),
    (113, "Button", 224, 552, 150, 22),
    (106, "Button", 20, 586, 128, 38),
    (115, "Button", 164, 592, 90, 22),
    (107, "Button", 268, 586, 112, 38),
]
TAB_ORDER = [101, 116, 120, 121, 122, 123, 124, 104, 105, 109, 112, 113, 106, 115, 107]
# The controls that hold text, and whether a glyph (a radio button's circle, a
# check box) sits left of it; the counted texts of the window.
TEXTS = {0: False, 114: False, 100: False, 108: False, 110: False, 101: True, 102: True, 103: True,
         116: True, 117: True, 118: True, 119: True, 120: True, 121: True, 122: True, 123: True,
         124: True, 104: True, 105: True, 109: False, 111: False, 112: False, 113: False, 106: False,
         115: False, 107: False}
# The boxes of "I also write in": French, Spanish, Portuguese, Dutch, Polish.
LANGUAGE_BOXES = [120, 121, 122, 123, 124]
PAGES = {109: "https://pellix.app/", 112: "https://zuro.dev/"}


def product_version():
    """The version text of the one version record the program is built from."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "base",
                          "product_info.hpp")
    with open(header) as f:
        for line in f:
            if line.startswith("#define PELLIX_VERSION_TEXT "):
                return line.split('"')[1]
    raise AssertionError("no version text in product_info.hpp")


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def scaled(units, dpi):
    return units * dpi // 96


class WindowSuite:
    def __init__(self, session):
        self.session = session
        self.pellix = None
        self.shots = os.environ.get("PELLIX_E2E_WORK_DIR") or session.work
        os.makedirs(self.shots, exist_ok=True)

    # -- looking at the window ----------------------------------------------

    def probe(self):
        """The settings window as pellix-window-probe.exe sees it, or None."""
        code, out = self.session.run_wine([e2e.built("pellix-window-probe.exe"), "dump", SETTINGS_CLASS],
                                          check=False)
        if code != 0:
            return None
        return json.loads(out)

    def child(self, state, control_id):
        for c in state["children"]:
            if c["id"] == control_id:
                return c
        raise AssertionError("no control with id %d" % control_id)

    def text_of(self, control_id):
        state = self.probe()
        return state and self.child(state, control_id)["text"]

    def wait_shown(self):
        return e2e.wait_for(lambda: (lambda s: s if s and s["visible"] and not s["iconic"] else None)(self.probe()),
                            "a shown settings window", timeout=30)

    def wait_focus(self, control_id):
        """The window shows before it puts the focus on a control: wait for it."""
        e2e.wait_for(lambda: self.probe()["focus"] == control_id, "the focus on %d" % control_id)

    def screen_point(self, state, control_id, dx=None, dy=None):
        """Screen position inside a control: its centre unless offsets are given."""
        x, y, w, h = self.child(state, control_id)["rect"]
        ox, oy = state["origin"]
        return ox + x + (w // 2 if dx is None else dx), oy + y + (h // 2 if dy is None else dy)

    def screenshot(self, name):
        """Screen pixels as (width, height, rgb bytes); also kept as PNG."""
        png = os.path.join(self.shots, name)
        self.session._run(["import", "-window", "root", png], timeout=60)
        ppm = subprocess.run(["convert", png, "ppm:-"], stdout=subprocess.PIPE, check=True,
                             timeout=60).stdout
        # Binary PPM: "P6\n<w> <h>\n255\n" then the pixels.
        fields = ppm.split(maxsplit=4)
        return int(fields[1]), int(fields[2]), fields[4]

    @staticmethod
    def pixel(shot, x, y):
        width, _, data = shot
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])

    @staticmethod
    def near(a, b, tolerance=24):
        return all(abs(p - q) <= tolerance for p, q in zip(a, b))

    # -- acting ---------------------------------------------------------------

    def click_control(self, control_id, dx=None, dy=None):
        """Clicks inside a control: its centre, or at the given offsets."""
        state = self.probe()
        self.session.click(*self.screen_point(state, control_id, dx, dy))

    def start_shown(self):
        """A second start of Pellix.exe asks the running one to show its window."""
        second = self.session.start_program(e2e.built("Pellix.exe"), "--portable")
        assert second.wait_exit(30) == 0

    # -- checks ----------------------------------------------------------------

    def check_geometry(self, state, dpi):
        assert state["count"] == 1, state["count"]
        assert state["client"] == [scaled(400, dpi), scaled(634, dpi)], state["client"]
        actual = [(c["id"], c["class"], *c["rect"]) for c in state["children"]]
        expected = [(i, k, scaled(x, dpi), scaled(y, dpi), scaled(w, dpi), scaled(h, dpi))
                    for i, k, x, y, w, h in CONTROLS]
        assert actual == expected, "children differ:\n%s\n%s" % (actual, expected)

    def crop(self, name, state):
        """The client area of the last screenshot, kept as its own PNG."""
        ox, oy = state["origin"]
        width, height = state["client"]
        subprocess.run(["convert", os.path.join(self.shots, "screen.png"), "-crop",
                        "%dx%d+%d+%d" % (width, height, ox, oy), "+repage", os.path.join(self.shots, name)],
                       check=True, timeout=60)

    def region(self, shot, state, x, y, w, h):
        """The pixels of a rectangle of the client area, row by row."""
        ox, oy = state["origin"]
        return [self.pixel(shot, ox + px, oy + py) for py in range(y, y + h) for px in range(x, x + w)]

    def check_colours(self, state, dpi, name):
        shot = self.screenshot("screen.png")
        ox, oy = state["origin"]
        self.crop(name, state)
        e = scaled(4, dpi)
        assert self.pixel(shot, ox + scaled(390, dpi), oy + scaled(10, dpi)) == BACKGROUND
        for control_id, face, edge in ((107, ACCENT, ACCENT_EDGE), (106, QUIET_FACE, QUIET_EDGE)):
            x, y, w, h = self.child(state, control_id)["rect"]
            face_at = (ox + x + scaled(10, dpi), oy + y + (h - e) // 2)
            assert self.pixel(shot, *face_at) == face, (control_id, self.pixel(shot, *face_at))
            edge_at = (ox + x + w // 2, oy + y + h - e // 2)
            assert self.pixel(shot, *edge_at) == edge, (control_id, self.pixel(shot, *edge_at))
            # The boundary: 3:1 against the window, the face's own or its ring's.
            boundary = QUIET_EDGE if control_id == 106 else face
            assert contrast(boundary, BACKGROUND) >= 3, control_id
        # "Quit Pellix" is ringed by its edge colour on the left, top and right.
        x, y, w, h = self.child(state, 106)["rect"]
        assert self.pixel(shot, ox + x, oy + y + h // 2) == QUIET_EDGE, self.pixel(shot, ox + x, oy + y + h // 2)
        # The count number is drawn in the accent colour, nothing else is.
        x, y, w, h = self.child(state, 108)["rect"]
        number = [self.pixel(shot, ox + px, oy + py) for py in range(y, y + h) for px in range(x, x + w // 2)]
        assert ACCENT in number, "no accent pixel in the count number"
        x, y, w, h = self.child(state, 100)["rect"]
        status = [self.pixel(shot, ox + px, oy + py) for py in range(y, y + h) for px in range(x, x + w)]
        assert ACCENT not in status and BACKGROUND in status
        return shot

    def text_contrasts(self, shot, state, dpi):
        """For every text of the window: the contrast of its strongest pixel
        against the colour behind it (the commonest colour of its box; for a
        button, of its face)."""
        found = {}
        for control_id, has_glyph in TEXTS.items():
            controls = [c for c in state["children"] if c["id"] == control_id]
            if control_id == 0:
                controls = controls[:2]  # the title and "Keyboard"
            for index, c in enumerate(controls):
                x, y, w, h = c["rect"]
                if has_glyph:
                    x, w = x + scaled(18, dpi), w - scaled(18, dpi)
                if control_id in (106, 107):  # inside the face, clear of the ring
                    e = scaled(6, dpi)
                    x, y, w, h = x + 2 * e, y + e, w - 4 * e, h - 3 * e
                pixels = self.region(shot, state, x, y, w, h)
                counts = {}
                for p in pixels:
                    counts[p] = counts.get(p, 0) + 1
                behind = max(counts, key=counts.get)
                strongest = max(contrast(p, behind) for p in counts)
                found["%d%s %s" % (control_id, "" if control_id else ".%d" % index, c["text"][:24])] = \
                    (round(strongest, 2), behind)
        return found

    def check_text_contrast(self, shot, state, dpi, label):
        found = self.text_contrasts(shot, state, dpi)
        for name, (ratio, behind) in sorted(found.items()):
            print("figure: contrast %s: %-32s %5.2f:1 on #%02X%02X%02X" % (label, name, ratio, *behind),
                  flush=True)
        low = {name: ratio for name, (ratio, _) in found.items() if ratio < 4.5}
        assert not low, "texts under 4.5:1 (%s): %s" % (label, low)

    def ink_top(self, shot, state, control_id):
        """The first row of a control's box (in client pixels) holding a pixel
        of its text: one far from the window's background."""
        x, y, w, h = self.child(state, control_id)["rect"]
        ox, oy = state["origin"]
        for row in range(y, y + h):
            if any(contrast(self.pixel(shot, ox + px, oy + row), BACKGROUND) > 3
                   for px in range(x, x + w)):
                return row
        raise AssertionError("no text in control %d" % control_id)

    def check_links_baseline(self, shot, state, label):
        """"Made by" stands on the links' baseline: the tops of its capital
        and of the "Zuro" link's capital are on one row."""
        made_by, link = self.ink_top(shot, state, 111), self.ink_top(shot, state, 112)
        assert made_by == link, "%s: \"Made by\" starts at row %d, \"Zuro\" at %d" % (
            label, made_by, link)

    def focus_ring_shown(self, state, control_id=107):
        """Whether the painted button's focus ring is there: the column of the
        ring at the face's middle height takes the ring's colour."""
        shot = self.screenshot("focus.png")
        x, y, w, h = self.child(state, control_id)["rect"]
        dpi = 96 if state["client"][0] == 400 else 144
        e = scaled(4, dpi)
        ox, oy = state["origin"]
        return self.near(self.pixel(shot, ox + x + e, oy + y + (h - e) // 2), BACKGROUND, 60)

    def high_contrast_round(self, state, dpi, name):
        """High contrast on, as Windows turns it on: the system's colours and
        plain buttons, every text at 4.5:1 or more; then off again."""
        probe = e2e.built("pellix-window-probe.exe")
        ox, oy = state["origin"]
        corner = (ox + scaled(390, dpi), oy + scaled(10, dpi))
        self.session.run_wine([probe, "high-contrast", SETTINGS_CLASS, "on"])
        try:
            e2e.wait_for(lambda: self.pixel(self.screenshot("screen.png"), *corner) == (0, 0, 0),
                         "the window in the high-contrast colours")
            shot = self.screenshot("screen.png")
            self.crop(name, state)
            for control_id in (106, 107):  # no painted face: black, ringed in white
                x, y, w, h = self.child(state, control_id)["rect"]
                assert self.pixel(shot, ox + x + scaled(10, dpi), oy + y + h // 2) == (0, 0, 0), control_id
                assert self.pixel(shot, ox + x, oy + y + h // 2) == (0xFF, 0xFF, 0xFF), control_id
            for control_id in (109, 112, 113, 115):  # links in the system's link colour
                x, y, w, h = self.child(state, control_id)["rect"]
                assert (0xFF, 0xFF, 0) in self.region(shot, state, x, y, w, h), control_id
            x, y, w, h = self.child(state, 108)["rect"]
            assert ACCENT not in self.region(shot, state, x, y, w, h), "a painted colour in high contrast"
            self.check_text_contrast(shot, state, dpi, "high contrast %d dpi" % dpi)
        finally:
            self.session.run_wine([probe, "high-contrast", SETTINGS_CLASS, "off"])
        e2e.wait_for(lambda: self.pixel(self.screenshot("screen.png"), *corner) == BACKGROUND,
                     "the window's own colours back")

    def top_of_face(self, shot, state, control_id):
        """The first row from the top of the button whose middle pixel is the face."""
        x, y, w, h = self.child(state, control_id)["rect"]
        ox, oy = state["origin"]
        for row in range(y, y + h):
            if self.pixel(shot, ox + x + w // 4, oy + row) == ACCENT:
                return row - y
        raise AssertionError("no face found")

    def first_face_row_at_left(self, shot, state, control_id):
        x, y, w, h = self.child(state, control_id)["rect"]
        ox, oy = state["origin"]
        for row in range(y, y + h):
            if self.near(self.pixel(shot, ox + x, oy + row), ACCENT, 40):
                return row - y
        raise AssertionError("no face at the left edge")


def time_to_first_paint(suite):
    session = suite.session
    code, out = session.run_wine([e2e.built("pellix-window-host.exe"), "timing"], timeout=120)
    assert code == 0
    print("figure: " + out.strip(), flush=True)


def fonts_read_back(suite):
    session = suite.session
    def faces(exe):
        code, out = session.run_wine([e2e.built(exe), "fonts"], timeout=60)
        assert code == 0
        return dict(line.split(" ", 1) for line in out.strip().split("\n"))
    # id -> "requested|chosen"; the title (the first id 0) and the count are SemiBold.
    embedded = faces("pellix-window-host.exe")
    assert embedded["0"] == "Albert Sans SemiBold|Albert Sans SemiBold", embedded
    assert embedded["108"] == "Albert Sans SemiBold|Albert Sans SemiBold", embedded
    assert embedded["100"] == "Albert Sans|Albert Sans", embedded
    assert embedded["107"].startswith("Albert Sans SemiBold|"), embedded
    # A regular face that is not a font: both faces fall back together.
    broken = faces("pellix-window-host-broken-fonts.exe")
    assert broken["0"].startswith("Segoe UI Semibold|"), broken
    assert broken["100"].startswith("Segoe UI|"), broken


def failed_child_leaves_the_rest(suite):
    session = suite.session
    code, out = session.run_wine([e2e.built("pellix-window-host.exe"), "without-link"], timeout=60)
    assert code == 0
    lines = out.strip().split("\n")
    ids = [int(line.split(" ", 1)[0]) for line in lines[:-1]]
    assert ids == [i for i, *_ in CONTROLS if i != 109], ids
    assert all("|Albert Sans" in line for line in lines[:-1]), lines
    assert lines[-1] == "closed", lines


def at_96(suite):
    session = suite.session
    suite.pellix = session.start_pellix(background=False)
    state = suite.wait_shown()
    suite.check_geometry(state, 96)
    assert suite.child(state, 0)["text"] == "Pellix"
    assert suite.child(state, 108)["text"] == "1"
    assert suite.child(state, 110)["text"] == "word fixed so far"
    suite.wait_focus(107)
    shot = suite.check_colours(state, 96, "settings-window-96dpi.png")
    suite.check_text_contrast(shot, state, 96, "96 dpi")
    suite.check_links_baseline(shot, state, "96 dpi")
    assert suite.child(state, 114)["text"] == "Version " + product_version()


def pause_writes_settings(suite):
    session = suite.session
    suite.click_control(104, dx=8)
    e2e.wait_for(lambda: "paused=1" in (session.read_data_file("settings.txt") or ""), "paused=1")
    e2e.wait_for(lambda: suite.text_of(100) == "Pellix is paused", "the paused status line")
    suite.click_control(104, dx=10)
    e2e.wait_for(lambda: "paused=0" in (session.read_data_file("settings.txt") or ""), "paused=0")
    e2e.wait_for(lambda: (suite.text_of(100) or "").startswith("Pellix is on: fixing for the "),
                 "the status line back on")


def selected_radio_rewrites_settings(suite):
    session = suite.session
    state = suite.probe()
    assert suite.child(state, 101)["checked"] == 1
    os.remove(os.path.join(suite.session.data_folder(), "settings.txt"))
    suite.click_control(101, dx=8)
    e2e.wait_for(lambda: session.read_data_file("settings.txt")
                 == "keyboard=auto\npaused=0\nspelling=american\n",
                 "settings.txt written again")
    suite.click_control(103, dx=8)
    e2e.wait_for(lambda: "keyboard=zuro" in (session.read_data_file("settings.txt") or ""),
                 "keyboard=zuro")
    e2e.wait_for(lambda: [suite.child(suite.probe(), i)["checked"] for i in (101, 102, 103)] == [0, 0, 1],
                 "only the Zuro radio checked")
    suite.click_control(101, dx=8)
    e2e.wait_for(lambda: "keyboard=auto" in (session.read_data_file("settings.txt") or ""),
                 "keyboard=auto")
    # The spelling radios are a group of their own: the keyboard stays as chosen.
    suite.click_control(117, dx=8)
    e2e.wait_for(lambda: session.read_data_file("settings.txt")
                 == "keyboard=auto\npaused=0\nspelling=british\n", "spelling=british")
    e2e.wait_for(lambda: [suite.child(suite.probe(), i)["checked"]
                          for i in (101, 116, 117, 118, 119)] == [1, 0, 1, 0, 0],
                 "the British radio checked beside the keyboard's")
    suite.click_control(116, dx=8)
    e2e.wait_for(lambda: "spelling=american" in (session.read_data_file("settings.txt") or ""),
                 "spelling=american")


def language_boxes(suite):
    state = suite.probe()
    return [suite.child(state, i)["checked"] for i in LANGUAGE_BOXES]


def language_boxes_write_the_languages(suite):
    # Each box of "I also write in" takes its language into settings.txt
    # or out of it, the other lines as they were; the line names them in
    # the boxes' order, whichever was clicked first.
    session = suite.session
    lines = "keyboard=auto\npaused=0\n%sspelling=american\n"
    assert language_boxes(suite) == [0, 0, 0, 0, 0]
    for box, languages, marks in ((124, "languages=pl\n", [0, 0, 0, 0, 1]),
                                  (120, "languages=fr,pl\n", [1, 0, 0, 0, 1]),
                                  (124, "languages=fr\n", [1, 0, 0, 0, 0]),
                                  (120, "", [0, 0, 0, 0, 0])):
        suite.click_control(box, dx=8)
        expected = lines % languages
        e2e.wait_for(lambda: session.read_data_file("settings.txt") == expected,
                     lambda: "settings.txt to read %r (it reads %r)"
                     % (expected, session.read_data_file("settings.txt")))
        e2e.wait_for(lambda: language_boxes(suite) == marks,
                     lambda: "the boxes to show %s (they show %s)" % (marks, language_boxes(suite)))


def start_with_windows_toggles_run_value(suite):
    session = suite.session
    before = session.reg_query(RUN_KEY, "Pellix") is not None
    checked = lambda: suite.child(suite.probe(), 105)["checked"]  # noqa: E731
    assert checked() == (1 if before else 0)
    for expected, dx in ((not before, 8), (before, 10)):
        suite.click_control(105, dx=dx)
        e2e.wait_for(lambda: (session.reg_query(RUN_KEY, "Pellix") is not None) == expected,
                     "the Run value %s" % ("present" if expected else "absent"))
        e2e.wait_for(lambda: checked() == (1 if expected else 0), "the box following the value")


def focus_after(suite, keys, previous):
    """Presses the keys and waits for the focus to leave `previous`."""
    session = suite.session
    session.key(keys)
    return e2e.wait_for(lambda: (lambda f: f if f not in (previous, -1) else None)(
        suite.probe()["focus"]), "the focus to move on from %s" % previous)


def tab_walks_the_table_order(suite):
    # A new window has the focus on "Close"; Tab goes round the two radio
    # groups, every box, the links and the two buttons, Shift+Tab back.
    suite.start_shown()
    suite.wait_shown()
    suite.wait_focus(107)
    forward = [107]
    for _ in range(len(TAB_ORDER)):
        forward.append(focus_after(suite, "Tab", forward[-1]))
    backward = [107]
    for _ in range(2):
        backward.append(focus_after(suite, "shift+Tab", backward[-1]))
    assert forward == [107] + TAB_ORDER, forward
    assert backward == [107, 115, 106], backward


def focus_on(suite, control_id):
    for _ in range(len(TAB_ORDER) + 1):
        if suite.probe()["focus"] == control_id:
            return
        focus_after(suite, "Tab", suite.probe()["focus"])
    raise AssertionError("Tab never reached %d" % control_id)


def enter_does_what_space_does(suite):
    session = suite.session
    # Pages open through the https handler, here one that notes the address.
    session.reg_add("HKLM\\Software\\Classes\\https\\shell\\open\\command", None,
                    "C:\\windows\\system32\\cmd.exe /c echo %%1>>%s" % session.windows_path(suite.opened_pages))
    opened = lambda: open(suite.opened_pages).read().split() if os.path.exists(suite.opened_pages) else []  # noqa: E731
    focus_on(suite, 104)
    for expected in ("paused=1", "paused=0"):
        session.key("Return")
        e2e.wait_for(lambda: expected in (session.read_data_file("settings.txt") or ""), expected)
        e2e.wait_for(lambda: suite.child(suite.probe(), 104)["checked"] == (expected == "paused=1"),
                     "the box following the setting")
    assert suite.probe()["count"] == 1, "Enter on a box closed the window"
    for control_id, keys in ((109, "Return"), (112, "Return"), (109, "space")):
        focus_on(suite, control_id)
        before = len(opened())
        session.key(keys)
        e2e.wait_for(lambda: len(opened()) > before, "%s on %d opening its page" % (keys, control_id))
        assert opened()[-1] == PAGES[control_id], opened()
        # The page's program took the foreground; activated again, the
        # window gives the focus back to the link.
        suite.start_shown()
        e2e.wait_for(lambda: suite.probe()["foreground"] and suite.probe()["focus"] == control_id,
                     "the window in front with the focus on %d" % control_id)
    # The words link opens the program's own window, through the tray.
    focus_on(suite, 113)
    session.key("Return")
    session.wait_window("PellixWords")
    session.key("Escape")
    session.wait_no_window("PellixWords")
    suite.start_shown()
    e2e.wait_for(lambda: suite.probe()["foreground"], "the settings window in front")
    assert suite.probe()["count"] == 1


def about_window(session):
    """The About window as pellix-window-probe.exe sees it, or None."""
    code, out = session.run_wine([e2e.built("pellix-window-probe.exe"), "dump", ABOUT_CLASS],
                                 check=False)
    return json.loads(out) if code == 0 else None


def about_shows_the_notices(suite):
    # "About Pellix" opens a window of its own, through the tray, whose box
    # holds the notices text as compiled into Pellix.exe, whole.
    session = suite.session
    focus_on(suite, 115)
    session.key("Return")
    session.wait_window(ABOUT_CLASS)
    with open(NOTICES, encoding="utf-8") as f:
        expected = f.read()
    shown = e2e.wait_for(lambda: (lambda c, t: t if c == 0 and t else None)(
        *session.run_wine([e2e.built("pellix-window-probe.exe"), "text", ABOUT_CLASS, "301"],
                          check=False)), "the notices in the About window")
    assert shown == expected, "the notices shown differ from notices.txt (%d against %d characters)" % (
        len(shown), len(expected))
    for needed in ("Carnegie Mellon University", "SIL OPEN FONT LICENSE", "Attribution-ShareAlike 4.0",
                   "Kevin Atkinson"):
        assert needed in shown, needed
    about = about_window(session)
    assert about["count"] == 1 and about["title"] == "About Pellix", about
    heading = [c for c in about["children"] if c["id"] == 300][0]["text"]
    assert heading.startswith("Pellix %s by VELDAKS." % product_version()), heading
    # Its Close is painted as the settings window's is.
    x, y, w, h = suite.child(about, 302)["rect"]
    close_face = (about["origin"][0] + x + 10, about["origin"][1] + y + (h - 4) // 2)
    e2e.wait_for(lambda: suite.pixel(suite.screenshot("screen.png"), *close_face) == ACCENT,
                 "the About window's Close painted in the accent colour")
    suite.crop("about-window-96dpi.png", about)
    # Asked again, the one window comes to the front; Esc closes it alone.
    suite.start_shown()
    focus_on(suite, 115)
    session.key("Return")
    e2e.wait_for(lambda: about_window(session)["foreground"], "the About window in front")
    assert about_window(session)["count"] == 1
    session.key("Escape")
    session.wait_no_window(ABOUT_CLASS)
    assert suite.probe()["count"] == 1 and suite.pellix.running()
    suite.start_shown()
    e2e.wait_for(lambda: suite.probe()["foreground"], "the settings window in front")


def focus_cue_follows_the_ui_state(suite):
    session = suite.session
    # Opened with the mouse, Windows hides the focus cue until the
    # keyboard is used; the window follows what it is told.
    focus_on(suite, 107)
    state = suite.probe()
    e2e.wait_for(lambda: suite.focus_ring_shown(state), "the focus ring on Close")
    session.run_wine([e2e.built("pellix-window-probe.exe"), "ui-state", SETTINGS_CLASS, "hide"])
    e2e.wait_for(lambda: not suite.focus_ring_shown(state), "the focus ring hidden")
    assert suite.probe()["focus"] == 107
    session.run_wine([e2e.built("pellix-window-probe.exe"), "ui-state", SETTINGS_CLASS, "show"])
    e2e.wait_for(lambda: suite.focus_ring_shown(state), "the focus ring shown again")


def high_contrast_at_96(suite):
    suite.high_contrast_round(suite.probe(), 96, "settings-window-high-contrast-96dpi.png")


def dpi_change_lays_out_again(suite):
    session = suite.session
    # Moved to a monitor of 144 dpi, the window opened at 96 takes the
    # suggested rectangle and lays itself out again at 144.
    state = suite.probe()
    assert state["client"] == [400, 634], state["client"]
    session.run_wine([e2e.built("pellix-window-probe.exe"), "dpi-changed", SETTINGS_CLASS, "144"])
    state = e2e.wait_for(lambda: (lambda s: s if s["client"] == [600, 951] else None)(suite.probe()),
                         "the client area at 144 dpi")
    suite.check_geometry(state, 144)
    suite.moved["state"] = state
    suite.moved["shot"] = suite.screenshot("screen.png")
    suite.crop("settings-window-96-to-144dpi.png", state)


def esc_closes_only_the_window(suite):
    session = suite.session
    session.key("Escape")
    session.wait_no_window(SETTINGS_CLASS)
    assert session.find_window("PellixTray") is not None and suite.pellix.running()


def second_start_restores_minimised_window(suite):
    session = suite.session
    suite.start_shown()
    suite.wait_shown()
    session.run_wine([e2e.built("pellix-window-probe.exe"), "minimize", SETTINGS_CLASS])
    e2e.wait_for(lambda: suite.probe()["iconic"], "the window minimised")
    suite.start_shown()
    state = e2e.wait_for(lambda: (lambda s: s if not s["iconic"] and s["foreground"] else None)(
        suite.probe()), "the window restored and in front")
    assert state["count"] == 1


def close_button_closes_only_the_window(suite):
    session = suite.session
    suite.click_control(107)
    session.wait_no_window(SETTINGS_CLASS)
    assert session.find_window("PellixTray") is not None and suite.pellix.running()


def quit_ends_the_program(suite):
    session = suite.session
    suite.wait_shown()
    suite.click_control(106)
    assert suite.pellix.wait_exit(20) == 0
    session.wait_no_window("PellixTray")


def at_144(suite):
    session = suite.session
    session.reg_add("HKCC\\Software\\Fonts", "LogPixels", "144", kind="REG_DWORD")
    with open(os.path.join(suite.session.data_folder(), "stats.txt"), "wb") as f:
        f.write(b"fixed=1000000\n")
    # The languages the file names are the boxes checked when the window opens.
    with open(os.path.join(suite.session.data_folder(), "settings.txt"), "wb") as f:
        f.write(b"keyboard=auto\npaused=0\nlanguages=nl,es\nspelling=american\n")
    suite.pellix = session.start_pellix(background=False)
    state = suite.wait_shown()
    suite.check_geometry(state, 144)
    assert [suite.child(state, i)["checked"] for i in LANGUAGE_BOXES] == [0, 1, 0, 1, 0]
    assert suite.child(state, 108)["text"] == "1,000,000"
    assert suite.child(state, 110)["text"] == "words fixed so far"
    shot = suite.check_colours(state, 144, "settings-window-144dpi.png")
    suite.check_text_contrast(shot, state, 144, "144 dpi")
    suite.check_links_baseline(shot, state, "144 dpi")
    suite.high_contrast_round(state, 144, "settings-window-high-contrast-144dpi.png")
    if suite.moved:
        # The window that changed to 144 dpi is the window opened at 144:
        # every control, font and the painted icon.
        fonts = lambda s: [(c["id"], c["class"], c["rect"], c["font"], c["font_height"])  # noqa: E731
                           for c in s["children"]]
        assert fonts(suite.moved["state"]) == fonts(state), (fonts(suite.moved["state"]), fonts(state))
        icon = (scaled(20, 144), scaled(20, 144), scaled(44, 144), scaled(44, 144))
        assert suite.region(suite.moved["shot"], suite.moved["state"], *icon) == suite.region(shot, state, *icon), \
            "the icon differs from the one painted at 144 dpi"
    # Radius 15 px: the face reaches the button's left column 15 rows
    # down, or about 11 when anti-aliased (15 - sqrt(15^2 - 14.5^2));
    # a 10 px radius would reach it by row 10.
    left_row = suite.first_face_row_at_left(shot, state, 107)
    assert 11 <= left_row <= 15, left_row
    # Holding the button down moves its face down by 4 px.
    rest = suite.top_of_face(shot, state, 107)
    x, y = suite.screen_point(state, 107)
    session.xdotool("mousemove", str(x), str(y), "mousedown", "1")
    try:
        pressed = e2e.wait_for(lambda: (lambda t: t if t != rest else None)(
            suite.top_of_face(suite.screenshot("pressed.png"), state, 107)), "the pressed face")
    finally:
        session.xdotool("mouseup", "1")
    assert pressed - rest == 4, (rest, pressed)
    session.wait_no_window(SETTINGS_CLASS)  # the release was a click on "Close"
    # Enter on the focused "Quit Pellix" ends the program, as Space would.
    suite.start_shown()
    suite.wait_shown()
    suite.wait_focus(107)
    focus_after(suite, "shift+Tab", 107)  # to "About Pellix", then "Quit Pellix"
    focus_after(suite, "shift+Tab", 115)
    assert suite.probe()["focus"] == 106
    session.key("Return")
    assert suite.pellix.wait_exit(20) == 0


# The suite's scenarios in the order they run (a later one may read what an
# earlier one left on the suite); `window_e2e.py --list` prints their names,
# `window_e2e.py NAME` runs those whose names hold NAME.


SCENARIOS = [
    ("time from show_settings_window to the first paint", time_to_first_paint),
    ("the embedded faces are used, Segoe UI when one is broken", fonts_read_back),
    ("a control that cannot be created leaves the others working", failed_child_leaves_the_rest),
    ("window at 96 dpi: geometry, count 1, colours", at_96),
    ("Pause writes the settings and the status line follows", pause_writes_settings),
    ("the selected radio button rewrites the settings", selected_radio_rewrites_settings),
    ("the language boxes write the languages line", language_boxes_write_the_languages),
    ("Start with Windows adds and removes the Run value", start_with_windows_toggles_run_value),
    ("Esc closes only the window", esc_closes_only_the_window),
    ("a second start restores the minimised window", second_start_restores_minimised_window),
    ("Close closes only the window", close_button_closes_only_the_window),
    ("Tab walks the controls in table order", tab_walks_the_table_order),
    ("Enter does what Space does on a box and on the links", enter_does_what_space_does),
    ("About Pellix shows the notices compiled into the program", about_shows_the_notices),
    ("the focus cue follows WM_UPDATEUISTATE", focus_cue_follows_the_ui_state),
    ("high contrast: the system's colours, no painted faces, 4.5:1", high_contrast_at_96),
    ("a change to 144 dpi lays the window out again", dpi_change_lays_out_again),
    ("Quit Pellix ends the program with exit code 0", quit_ends_the_program),
    ("window at 144 dpi: geometry, count 1,000,000, colours, radius, press; Enter on Quit",
     at_144),
]


def run(scenarios):
    # Room for the window at 144 dpi.
    with e2e.Session("window", register_standin=False, screen="1600x1200x24") as session:
        suite = WindowSuite(session)
        folder = session.data_folder()
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "stats.txt"), "wb") as f:
            f.write(b"fixed=1\n")
        suite.opened_pages = os.path.join(session.work, "opened-pages.txt")
        suite.moved = {}  # what the change to 144 dpi left, for the round at 144 dpi
        e2e.run_suite([(name, lambda scenario=scenario: scenario(suite))
                       for name, scenario in scenarios])


if __name__ == "__main__":
    chosen = e2e.chosen_scenarios(SCENARIOS)
    needed = ("Pellix.exe", "pellix-window-probe.exe", "pellix-window-host.exe",
              "pellix-window-host-broken-fonts.exe", "pellix-contrast-standin.dll")
    if not all(e2e.built(name) for name in needed):
        print("one of %s was not built" % ", ".join(needed))
        sys.exit(77)
    run(chosen)
