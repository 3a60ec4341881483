"""A user's walk through the program: the program as a process of its own, on a virtual display
of its own under a window manager, driven only through the X server's test extension, and read
through the desktop's accessibility tree and screenshots.

A walk is a list of steps. A step makes a gesture (a click, a drag in small steps, keys), waits
for the condition it expects (never for a fixed time), keeps a screenshot of the root window
named after the step, and checks what the user would see: widget states, a view's pixels
against an off-screen render, files written. The first step whose check fails ends the walk,
naming the step and keeping its screenshot; so does a crash or a non-zero exit of the program,
with its stderr.

Everything the program finds of its user is private to the walk: HOME, the XDG folders, the
documents folder, the session bus with its accessibility bus, the display. The walk asks the
accessibility bus to be on, as a desktop does for a user with a screen reader.

Exit codes of a walk script: 0 passed, 1 failed, 77 skipped (no test extension, no window
manager, no accessibility), which CTest reads as a skip.
"""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SKIPPED = 77
SCREEN = (1920, 1080)
# A condition is polled this often while waited for; it bounds how late a met condition is
# seen, not how long anything waits.
POLL = 0.05
# How long a condition may take before the step fails: long enough for a sanitizer build on a
# loaded two-core machine, and still an end to a walk that would otherwise hang.
PATIENCE = 120.0
# Lines of the program's stderr that a failed step prints with its reason.
STDERR_TAIL_LINES = 30
# The time between two reports of a moving mouse (the pace of a drag's moves, not a wait).
HAND_MOVE_INTERVAL = 0.008
# Between the two clicks of a quick hand's double-click (a gesture's pace, not a wait).
HAND_DOUBLE_CLICK_GAP = 0.08


class WalkSkipped(Exception):
    """The walk cannot run here: the reason says what is missing."""


class WalkFailed(Exception):
    """A step's check failed; the message names the step and what was seen."""


def _log(text):
    print(text, flush=True)


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = int(x), int(y), int(w), int(h)

    @property
    def centre(self):
        return (self.x + self.w // 2, self.y + self.h // 2)

    def inset(self, d):
        return Rect(self.x + d, self.y + d, self.w - 2 * d, self.h - 2 * d)

    def box(self):
        return (self.x, self.y, self.x + self.w, self.y + self.h)

    def at(self, fx, fy):
        """The point at fractions of the width and height."""
        return (self.x + int(self.w * fx), self.y + int(self.h * fy))

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Program:
    """One run of the program under test, as its own process."""

    def __init__(self, walk, name, args):
        self.walk = walk
        self.name = name
        self.stdout_path = os.path.join(walk.artifacts, f"{name}.stdout.txt")
        self.stderr_path = os.path.join(walk.artifacts, f"{name}.stderr.txt")
        command = [walk.start_script, walk.binary] + list(args)
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=walk.user_environment(), cwd=walk.home,
                                        stdin=subprocess.DEVNULL, stdout=open(self.stdout_path, "wb"),
                                        stderr=open(self.stderr_path, "wb"), start_new_session=True)

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def check_alive(self):
        code = self.process.poll()
        if code is not None:
            raise WalkFailed(f"the program ({self.name}) ended with exit code {code}:\n{self.stderr()[-6000:]}")

    def wait_exit(self, what):
        """Waits for the program to end by itself; fails on a non-zero exit."""
        self.walk.wait_until(lambda: self.process.poll() is not None, what, program_may_end=True)
        code = self.process.returncode
        if code != 0:
            raise WalkFailed(f"the program ({self.name}) ended with exit code {code}:\n{self.stderr()[-6000:]}")

    def kill(self):
        if self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


class Widget:
    """An object of the accessibility tree, with what a user sees of it."""

    def __init__(self, accessible):
        self.a = accessible

    @property
    def role(self):
        return self.a.getRoleName()

    @property
    def name(self):
        return self.a.name or ""

    def states(self):
        return self.a.getState()

    def has(self, state):
        return self.a.getState().contains(state)

    @property
    def enabled(self):
        import pyatspi
        return self.has(pyatspi.STATE_ENABLED)

    @property
    def checked(self):
        import pyatspi
        return self.has(pyatspi.STATE_CHECKED)

    @property
    def showing(self):
        import pyatspi
        return self.has(pyatspi.STATE_SHOWING)

    @property
    def rect(self):
        import pyatspi
        e = self.a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return Rect(e.x, e.y, e.width, e.height)

    def text(self):
        try:
            t = self.a.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return ""

    def value(self):
        """(current, maximum) of a widget that has a value (a scroll bar, a slider); None
        without one."""
        try:
            v = self.a.queryValue()
            return (v.currentValue, v.maximumValue)
        except NotImplementedError:
            return None

    def children(self):
        out = []
        for i in range(self.a.childCount):
            c = self.a.getChildAtIndex(i)
            if c is not None:
                out.append(Widget(c))
        return out

    def __repr__(self):
        return f"{self.role} '{self.name}'"


class Walk:
    """The world of one walk: display, window manager, buses, the private home, the program."""

    def __init__(self, name):
        self.name = name
        self.binary = os.path.abspath(os.environ["PV_WALK_PROGRAM"])
        self.start_script = os.path.abspath(os.environ["PV_WALK_START"])
        self.render_helper = os.environ.get("PV_WALK_RENDER", "")
        # A second program that drags files as a "text/uri-list" (tests/walk/CMakeLists.txt).
        self.drag_peer = os.environ.get("PV_WALK_DRAG_PEER", "")
        self.artifacts = os.path.abspath(os.path.join(os.environ.get("PV_WALK_ARTIFACTS", "walk-artifacts"), name))
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.root = os.path.join(self.artifacts, "world")
        self.home = os.path.join(self.root, "home")
        self.documents = os.path.join(self.home, "Documents")
        for sub in ("Documents", ".config", ".cache", ".local/share", "run"):
            os.makedirs(os.path.join(self.home, sub))
        os.chmod(os.path.join(self.home, "run"), 0o700)
        self._children = []
        self.step_number = 0
        self.timings = []
        self.program = None
        self.display_name = None
        self.bus_address = None
        self._x = None
        self._xtest = None
        self._pyatspi = None
        self._atspi = None
        self._keymap = {}
        # Popup menus met through focus events: a context menu is no child of the program's
        # windows in the tree, so it is found through the item the keyboard highlights in it.
        self._focus_listener = None
        self._focused_popups = []  # the latest first
        self._popup_focus_count = 0
        self.file_dialog_confirmed = None  # time.monotonic() of the Return a file dialog took

    # ---- The world.

    def environment(self):
        """What every process of the walk sees: the machine's environment with the private
        user's folders and the walk's display and session bus; nothing of a test runner's Qt."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "PV_WALK", "DBUS_", "XDG_", "AT_SPI", "WAYLAND", "GTK_", "SESSION_MANAGER"))}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_RUNTIME_DIR=os.path.join(self.home, "run"), LANG=os.environ.get("LANG", "C.UTF-8"))
        env.pop("DISPLAY", None)
        if self.display_name:
            env["DISPLAY"] = self.display_name
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def user_environment(self):
        return self.environment()

    def _spawn(self, name, command, **kwargs):
        log = open(os.path.join(self.artifacts, f"{name}.log"), "wb")
        p = subprocess.Popen(command, env=self.environment(), stdin=subprocess.DEVNULL, stdout=kwargs.pop("stdout", log),
                             stderr=log, start_new_session=True, **kwargs)
        self._children.append(p)
        return p

    def _read_line_from(self, fd, what):
        data = b""
        deadline = time.monotonic() + 30
        os.set_blocking(fd, False)
        while b"\n" not in data:
            if time.monotonic() > deadline:
                raise WalkSkipped(f"{what} did not start")
            try:
                chunk = os.read(fd, 4096)
            except BlockingIOError:
                time.sleep(POLL)
                continue
            if not chunk:
                raise WalkSkipped(f"{what} did not start")
            data += chunk
        os.close(fd)
        return data.decode().strip()

    def start_world(self):
        for tool in ("Xvfb", "openbox", "dbus-daemon", "dbus-send"):
            if shutil.which(tool) is None:
                raise WalkSkipped(f"{tool} is not installed (scripts/packages.txt lists it)")
        # The display: "-displayfd" writes the number of a free display once it takes clients.
        read, write = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,))
        os.close(write)
        self.display_name = ":" + self._read_line_from(read, "the virtual display")
        os.environ["DISPLAY"] = self.display_name
        from Xlib import display as xdisplay
        self._x = xdisplay.Display(self.display_name)
        if not self._x.has_extension("XTEST"):
            raise WalkSkipped("the X server has no test extension (XTEST)")
        from Xlib.ext import xtest
        self._xtest = xtest
        # A key held while a loaded program is slow to read it repeats no more than a hand's.
        from Xlib import X
        self._x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        self._x.sync()
        # The session bus, which starts the accessibility bus when asked for it.
        read, write = os.pipe()
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"], pass_fds=(write,))
        os.close(write)
        self.bus_address = self._read_line_from(read, "the session bus")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        for key in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.environment()[key]
        enable = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                                 "string:IsEnabled", "variant:boolean:true"], env=self.environment(),
                                capture_output=True, timeout=60)
        if enable.returncode != 0:
            raise WalkSkipped("the accessibility bus cannot start: " + enable.stderr.decode(errors="replace"))
        # The window manager: ready once it names itself on the root window.
        wm = self._spawn("openbox", ["openbox", "--sm-disable", "--config-file", self._window_manager_config()])
        check = self._x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + 60
        while self._x.screen().root.get_full_property(check, 0) is None:
            if wm.poll() is not None or time.monotonic() > deadline:
                raise WalkSkipped("the window manager (openbox) cannot start")
            time.sleep(POLL)
        try:
            import pyatspi
        except ImportError:
            raise WalkSkipped("python3-pyatspi is not installed (scripts/packages.txt lists it)")
        self._pyatspi = pyatspi
        from gi.repository import Atspi
        self._atspi = Atspi
        # A loaded program answers the accessibility bus late: the library's own deadline for an
        # answer (under a second) would make a widget's interfaces read as missing. Its answers
        # are waited for as long as any condition is.
        Atspi.set_timeout(int(PATIENCE * 1000), int(PATIENCE * 1000))
        self._focus_listener = Atspi.EventListener.new(self._on_focus)
        self._focus_listener.register("object:state-changed:focused")
        _log(f"walk {self.name}: display {self.display_name}, artifacts in {self.artifacts}")

    def _window_manager_config(self):
        """The window manager's own settings but for the clicks on a window's content: there it
        asks for no button of its own. A window manager that raises and focuses the window under
        a press holds the pointer until it has done so, and under load the X server then loses
        the release and the press of two clicks sent back to back (the program sees the first
        press and the second release). A window still takes the focus from its own click."""
        try:
            with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
                text = f.read()
        except OSError as error:
            raise WalkSkipped(f"the window manager's settings cannot be read: {error}")
        text, found = re.subn(r'(<context name="Client">).*?(</context>)', r"\1\2", text, count=1, flags=re.S)
        if found != 1:
            raise WalkSkipped("the window manager's settings have no bindings for a window's content")
        path = os.path.join(self.artifacts, "openbox-rc.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def close(self):
        if self.program is not None:
            self.program.kill()
        for p in reversed(self._children):
            if p.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()

    def start_program(self, name, *args):
        self.program = Program(self, name, args)
        return self.program

    def _welcome_closed(self):
        return not any("Introduction" in c.name and c.showing for c in self.app().children()) or None

    def close_welcome(self):
        """The welcome screen comes back at every start; the keyboard's Escape closes it once
        the window manager has given it the keyboard."""
        intro = self.window("Introduction")
        self.wait_until(lambda: intro.has(self.state("active")), "the welcome screen to take the keyboard")
        self.key("Escape")
        self.wait_until(self._welcome_closed, "the welcome screen to close")

    def start_new_project(self, name):
        """Starts the program and takes the welcome screen's "Start a New Project"; answers the
        main window."""
        self.start_program(name)
        intro = self.window("Introduction")
        self.click(self.find("push button", "Start a New Project", root=intro))
        self.wait_until(self._welcome_closed, "the welcome screen to close")
        return self.main_window()

    # ---- Waiting.

    def wait_until(self, condition, what, patience=PATIENCE, program_may_end=False, describe=None):
        """Polls the condition until it gives a true value, which is returned. Fails after the
        patience, naming what was waited for (and what describe() says was seen last), and at
        once when the program ends unless it may."""
        deadline = time.monotonic() + patience
        last_error = None
        while True:
            if self.program is not None and not program_may_end:
                self.program.check_alive()
            try:
                value = condition()
                if value:
                    return value
            except WalkFailed:
                raise
            except Exception as error:  # the tree changes under a query: ask again
                last_error = error
            if time.monotonic() > deadline:
                detail = f" (last error: {last_error})" if last_error else ""
                if describe is not None:
                    with contextlib.suppress(Exception):
                        detail += f"; {describe()}"
                raise WalkFailed(f"waited {patience:.0f} s for {what}{detail}")
            time.sleep(POLL)
            self._take_events()

    def _take_events(self):
        """Delivers the accessibility events that came in since the last call."""
        if self._focus_listener is None:
            return
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def _on_focus(self, event):
        if not event.detail1:
            return
        with contextlib.suppress(Exception):
            if event.source.get_role_name() not in ("menu item", "check menu item", "radio menu item", "menu"):
                return
            popup = event.source.get_parent()
            if popup is None or popup.get_role_name() != "popup menu":
                return
            popup.clear_cache()
            self._focused_popups = [popup] + [p for p in self._focused_popups if p != popup][:3]
            self._popup_focus_count += 1

    def wait_screen_still(self, region=None, what="the screen to stop changing", quiet=0.3):
        """Waits until the region (the whole screen without one) shows the same pixels for
        the quiet time: the program has drawn what the last gesture asked for."""
        state = {"image": None, "since": None}

        def still():
            image = self.grab(region)
            now = time.monotonic()
            if state["image"] is None or image.tobytes() != state["image"].tobytes():
                state["image"], state["since"] = image, now
                return None
            return image if now - state["since"] >= quiet else None

        return self.wait_until(still, what)

    # ---- Steps.

    @contextlib.contextmanager
    def step(self, title):
        """One step: what runs inside is the gesture, its wait and its checks. The screenshot
        is kept under the step's number and title, whether it passed or failed."""
        self.step_number += 1
        slug = re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")
        started = time.monotonic()
        try:
            yield
            if self.program is not None and self.program.process.poll() is None:
                self.program.check_alive()
        except WalkSkipped:
            raise
        except BaseException as error:
            with contextlib.suppress(Exception):
                self.screenshot(f"{self.step_number:02d}-{slug}-FAILED")
            # What the program said last goes into the test's output: a run on another machine
            # leaves only that output behind.
            said = ""
            with contextlib.suppress(Exception):
                if self.program is not None:
                    tail = self.program.stderr().splitlines()[-STDERR_TAIL_LINES:]
                    if tail:
                        said = "\n    the program's last words on stderr:\n" + "\n".join("      " + t for t in tail)
            raise WalkFailed(f"step {self.step_number} \"{title}\" failed: {error}{said}") from error
        took = time.monotonic() - started
        with contextlib.suppress(Exception):
            self.screenshot(f"{self.step_number:02d}-{slug}")
        self.timings.append((self.step_number, title, took))
        _log(f"step {self.step_number:2d} {took:7.2f} s  {title}")

    # ---- Screen.

    def grab(self, region=None):
        from PIL import Image
        from Xlib import X
        root = self._x.screen().root
        r = region or Rect(0, 0, *SCREEN)
        raw = root.get_image(r.x, r.y, r.w, r.h, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (r.w, r.h), raw.data, "raw", "BGRX")

    def screenshot(self, name):
        path = os.path.join(self.artifacts, f"{name}.png")
        self.grab().save(path)
        return path

    # ---- The accessibility tree.

    def state(self, name):
        """An accessibility state by its name: "active", "focused", "checked"..."""
        return getattr(self._pyatspi, "STATE_" + name.upper())

    def app(self):
        """The program's application object in the tree (of the running process)."""
        pid = self.program.process.pid
        desktop = self._pyatspi.Registry.getDesktop(0)
        by_binary = []
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is None:
                continue
            try:
                if a.get_process_id() == pid:
                    return self._fresh(a)
                if (a.description or "") == self.binary:
                    by_binary.append(a)
            except Exception:
                continue
        # Known by its binary alone only while it is the one run of the program on the desktop.
        return self._fresh(by_binary[0]) if len(by_binary) == 1 else None

    def _fresh(self, a):
        # Read every state, name and child afresh: the client's cache follows only the events
        # it has listened to, and a walk listens to none.
        a.set_cache_mask(self._atspi.Cache.NONE)
        a.clear_cache()
        return Widget(a)

    def find_all(self, role=None, name=None, root=None, showing=True, limit=None, depth=40):
        """The widgets below root (the program without one) of the role and name; name may be
        a compiled pattern. With showing, only what is on the screen (and what is inside it)."""
        found = []
        start = root or self.app()
        if start is None:
            return found
        roles = {role} if isinstance(role, str) else set(role or ())
        stack = [(start.a, 0)]
        while stack:
            a, d = stack.pop()
            try:
                role_name = a.getRoleName()
                a_name = a.name or ""
                state = a.getState()
                count = a.childCount
            except Exception:
                continue
            if showing and d > 0 and not state.contains(self._pyatspi.STATE_SHOWING):
                continue
            if (not roles or role_name in roles) and (
                    name is None or (a_name == name if isinstance(name, str) else name.search(a_name))):
                found.append(Widget(a))
                if limit and len(found) >= limit:
                    return found
            if d < depth:
                for i in range(count - 1, -1, -1):
                    with contextlib.suppress(Exception):
                        c = a.getChildAtIndex(i)
                        if c is not None:
                            stack.append((c, d + 1))
        return found

    def find(self, role=None, name=None, root=None, what=None, **kwargs):
        """Waits for one widget of the role and name to show; returns the first found."""
        label = what or f"{role or 'a widget'} '{name}'"
        return self.wait_until(lambda: (self.find_all(role, name, root, limit=1, **kwargs) or [None])[0],
                               f"{label} to show")

    def window(self, title):
        """The program's top-level window or dialog whose title matches (a pattern or text)."""
        pattern = title if hasattr(title, "search") else re.compile(re.escape(title))

        def top():
            app = self.app()
            if app is None:
                return None
            for w in app.children():
                if w.role in ("frame", "dialog", "window", "alert", "file chooser") and pattern.search(w.name) and w.showing:
                    return w
            return None

        return self.wait_until(top, f"the window '{title if isinstance(title, str) else title.pattern}'")

    def main_window(self):
        return self.window(re.compile(r" - "))

    def maximise(self, window):
        """Maximises a window as a user does: a double-click on its title bar, which the window
        manager draws above the window's own area. Waits until the window fills the screen's
        width."""
        r = window.rect
        if r.w >= SCREEN[0] - 4:
            return r  # maximised already (the program keeps its window's size from the last run)
        self.click((r.x + r.w // 2, r.y - 8))
        self.click((r.x + r.w // 2, r.y - 8))
        return self.wait_until(lambda: window.rect.w >= SCREEN[0] - 4 and window.rect or None,
                               f"the window '{window.name}' to be maximised")

    def canvas(self, title):
        """The canvas of the view pane with this accessible name ("Drawing View", "Camera View"):
        not its caption, and large enough to draw in."""
        def shown():
            for widget in self.find_all(name=title):
                if widget.role != "label" and widget.rect.w > 50 and widget.rect.h > 50:
                    return widget
            return None
        return self.wait_until(shown, f"the {title}")

    def file_dialog(self, path, what="the file dialog", title=None):
        """Types the path into the file name field of the file dialog that shows (opening or
        saving; with a title, the one of that title, where a dialog of its own opened it) and
        presses Return. The field's completer may take a key while it pops up: what was typed
        is read back and typed again, as a user corrects a typo."""
        dialog = self.wait_until(lambda: next((d for d in self.app().children()
                                               if d.role in ("dialog", "file chooser") and d.showing
                                               and (title is None or d.name == title)), None), what)
        _log(f"    the dialog: {dialog.role} '{dialog.name}'")
        field = self.find("text", root=dialog, what="the file name field")
        for _ in range(3):
            self.click(field)
            self.key("ctrl+a")
            self.type(path)
            try:
                self.wait_until(lambda: field.text() == path, "the file name to be typed", patience=10)
                break
            except WalkFailed:
                _log(f"    typed '{field.text()}', typing again")
        else:
            raise WalkFailed(f"the file name field reads '{field.text()}'")
        # The completer's popup may take the Return as it closes: while the dialog stays the
        # active window with the path in its field, the Return is pressed again, as a user does
        # who sees the dialog still there. A dialog that answered with a message of its own is
        # no longer the active window and is left to the caller.
        def taken():
            try:
                return not dialog.showing or not dialog.has(self.state("active"))
            except Exception:  # the dialog has gone from the tree
                return True

        for _ in range(3):
            # When the Return that the dialog took was pressed: what follows the dialog (a
            # command's work) is timed from here.
            self.file_dialog_confirmed = time.monotonic()
            self.key("Return")
            try:
                self.wait_until(taken, "the file dialog to take the name", patience=10)
                break
            except WalkFailed:
                if field.text() != path:
                    raise
                _log("    the dialog is still there, pressing Return again")
        return dialog

    # ---- Input through the X server's test extension.

    def _fake(self, kind, detail=0, x=0, y=0):
        from Xlib import X
        if kind == X.MotionNotify:
            self._xtest.fake_input(self._x, kind, x=x, y=y)
        else:
            self._xtest.fake_input(self._x, kind, detail)
        self._x.sync()

    def move(self, point):
        from Xlib import X
        self._fake(X.MotionNotify, x=point[0], y=point[1])

    def press(self, button=1):
        from Xlib import X
        self._fake(X.ButtonPress, button)

    def release(self, button=1):
        from Xlib import X
        self._fake(X.ButtonRelease, button)

    def click(self, target, button=1):
        """A click at a point or at the centre of a widget."""
        point = target.rect.centre if isinstance(target, Widget) else target
        self.move(point)
        self.press(button)
        self.release(button)

    def double_click(self, target, button=1):
        """A double-click at a point or at the centre of a widget, its two clicks as far apart as
        a quick hand's (a toolkit measures the interval between the presses)."""
        self.click(target, button)
        time.sleep(HAND_DOUBLE_CLICK_GAP)
        self.click(target, button)

    def wheel(self, point, clicks, down=True):
        """Turns the mouse wheel over the point by that many clicks (X buttons 5 and 4), one
        at a time as a hand turns it."""
        self.move(point)
        for _ in range(clicks):
            self.press(5 if down else 4)
            self.release(5 if down else 4)
            time.sleep(HAND_MOVE_INTERVAL)

    def drag(self, points, button=1, steps_per_segment=12, modifiers=()):
        """Presses at the first point, moves through the others in small steps with the button
        held, as a hand does, and releases at the last."""
        held = [self._keycode(m)[0] for m in modifiers]
        from Xlib import X
        for code in held:
            self._fake(X.KeyPress, code)
        self.move(points[0])
        self.press(button)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for i in range(1, steps_per_segment + 1):
                self.move((round(x0 + (x1 - x0) * i / steps_per_segment), round(y0 + (y1 - y0) * i / steps_per_segment)))
                # A hand's mouse reports at about 125 Hz: moves sent faster than that reach the
                # program as one (the toolkit merges queued moves), which no hand can do.
                time.sleep(HAND_MOVE_INTERVAL)
        self.release(button)
        for code in reversed(held):
            self._fake(X.KeyRelease, code)

    _NAMES = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "enter": "Return",
              "return": "Return", "esc": "Escape", "escape": "Escape", "tab": "Tab", "space": "space",
              "backspace": "BackSpace", "delete": "Delete", "del": "Delete", "up": "Up", "down": "Down",
              "left": "Left", "right": "Right", "home": "Home", "end": "End", "super": "Super_L"}

    def _keycode(self, key):
        """(keycode, needs shift) of a key name or a character."""
        from Xlib import XK
        if key in self._keymap:
            return self._keymap[key]
        name = self._NAMES.get(key.lower(), key) if len(key) > 1 else key
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(key) == 1:
            keysym = XK.string_to_keysym({"/": "slash", ".": "period", ",": "comma", "-": "minus", "_": "underscore",
                                          " ": "space", ":": "colon", "~": "asciitilde", "[": "bracketleft",
                                          "]": "bracketright"}.get(key, key))
        if keysym == 0:
            raise WalkFailed(f"no key named '{key}'")
        code = self._x.keysym_to_keycode(keysym)
        if code == 0:
            raise WalkFailed(f"the keyboard has no key for '{key}'")
        shift = self._x.keycode_to_keysym(code, 0) != keysym and self._x.keycode_to_keysym(code, 1) == keysym
        self._keymap[key] = (code, shift)
        return self._keymap[key]

    def key(self, combo):
        """Presses and releases a key with its modifiers: "ctrl+s", "Return", "shift+Tab"."""
        from Xlib import X
        parts = combo.split("+") if combo != "+" else ["+"]
        *mods, last = parts
        codes = [self._keycode(m)[0] for m in mods]
        code, shift = self._keycode(last)
        if shift:
            codes.append(self._keycode("shift")[0])
        for c in codes:
            self._fake(X.KeyPress, c)
        self._fake(X.KeyPress, code)
        self._fake(X.KeyRelease, code)
        for c in reversed(codes):
            self._fake(X.KeyRelease, c)

    @contextlib.contextmanager
    def holding(self, *keys):
        """Holds keys (modifiers) down for the gestures inside, as a hand keeps Shift down until
        it has seen the result: a program that reads the keyboard's live state when it handles
        an event sees them held. Wait for the result inside the block."""
        from Xlib import X
        codes = [self._keycode(k)[0] for k in keys]
        for c in codes:
            self._fake(X.KeyPress, c)
        try:
            yield
        finally:
            for c in reversed(codes):
                self._fake(X.KeyRelease, c)

    def type(self, text):
        for ch in text:
            self.key(ch)

    def drag_files_from_peer(self, files, target, name="drag-peer"):
        """Drags the files from a second program onto the point, as a user drags them from a
        file manager: the second program shows a small window in a corner of the screen, the
        pointer presses on it, moves to the point in small steps with the button held, and lets
        go there. The drag runs the X server's drag-and-drop protocol between the two programs.
        Answers "dropped" or "refused", as the second program saw the drag end."""
        if not self.drag_peer:
            raise WalkSkipped("no drag peer was given to the walk (PV_WALK_DRAG_PEER)")
        corner = (SCREEN[0] - 140, SCREEN[1] - 140)
        peer = self._spawn(name, [self.drag_peer, str(corner[0]), str(corner[1])] + [str(f) for f in files],
                           stdout=subprocess.PIPE)
        said = {"text": b""}

        def heard(word):
            with contextlib.suppress(BlockingIOError, TypeError):
                chunk = os.read(peer.stdout.fileno(), 4096)
                if chunk:
                    said["text"] += chunk
            return word.encode() in said["text"]

        os.set_blocking(peer.stdout.fileno(), False)
        self.wait_until(lambda: heard("ready"), "the second program to show its window")
        grab = (corner[0] + 40, corner[1] + 40)
        self.wait_until(lambda: self.grab(Rect(grab[0], grab[1], 1, 1)).getpixel((0, 0)) != (0, 0, 0) or None,
                        "the second program's window to be drawn")
        self.move(grab)
        self.press()
        steps = 24
        for i in range(1, steps + 1):
            self.move((round(grab[0] + (target[0] - grab[0]) * i / steps),
                       round(grab[1] + (target[1] - grab[1]) * i / steps)))
            # The drag's protocol answers each position: moves at a hand's pace let it keep up.
            time.sleep(HAND_MOVE_INTERVAL * 4)
        self.move((target[0] + 1, target[1]))
        # The target answers each position with the action it would take; the second program
        # says "copy" once the answer is to take the files. A target that refuses never says
        # so: the wait ends after a while and the drop goes ahead, to be refused.
        with contextlib.suppress(WalkFailed):
            self.wait_until(lambda: heard("copy"), "the target to take the drag", patience=10)
        self.release()
        self.wait_until(lambda: heard("dropped") or heard("refused"), "the drag to end")
        self.wait_until(lambda: peer.poll() is not None, "the second program to end")
        _log(f"    the second program said: {said['text'].decode(errors='replace').split()}")
        return "dropped" if b"dropped" in said["text"] else "refused"

    # ---- Menus, read by their text.

    def menu(self, *path, window=None):
        """Clicks through the menu bar by the items' texts: menu("File", "Save As...").
        Fails when an item is missing or greyed. Answers the time (time.monotonic) of the
        click on the last item, from which to measure what the command takes."""
        top = window or self.main_window()
        bar = self.find("menu bar", root=top, what="the menu bar")
        item = self.find("menu item", path[0], root=bar, what=f"the menu '{path[0]}'")
        if not item.enabled:
            raise WalkFailed(f"the menu '{path[0]}' is greyed")
        self.click(item)
        for depth, text in enumerate(path[1:], start=1):
            entry = self._open_menu_item(text, " › ".join(path[:depth + 1]), root=bar)
            if not entry.enabled:
                raise WalkFailed(f"the menu item '{' › '.join(path[:depth + 1])}' is greyed")
            # A submenu opens as the pointer rests on its item; a click opens it too.
            self.click(entry)
        return time.monotonic()

    def open_menu(self, *path, window=None):
        """Opens the menus along the path from the menu bar, each submenu by a click on its item,
        and leaves the last one open: menu("Edit", "Elements") shows the Elements submenu.
        Answers the items of that last menu as (text, enabled, checked); fails when an item is
        missing or greyed."""
        top = window or self.main_window()
        bar = self.find("menu bar", root=top, what="the menu bar")
        item = self.find("menu item", path[0], root=bar, what=f"the menu '{path[0]}'")
        if not item.enabled:
            raise WalkFailed(f"the menu '{path[0]}' is greyed")
        before = {self._popup_key(p) for p in self._open_popups(bar)}
        self.click(item)
        for depth, text in enumerate(path[1:], start=1):
            before = {self._popup_key(p) for p in self._open_popups(bar)}
            entry = self._open_menu_item(text, " › ".join(path[:depth + 1]), root=bar)
            if not entry.enabled:
                raise WalkFailed(f"the menu item '{' › '.join(path[:depth + 1])}' is greyed")
            self.click(entry)
        label = " › ".join(path)

        def opened():
            for popup in self._open_popups(bar):
                if self._popup_key(popup) not in before and popup.children():
                    return popup
            return None

        popup = self.wait_until(opened, f"the menu '{label}' to open")
        return [(self.menu_text(c.name), c.enabled, c.checked) for c in popup.children() if c.role != "separator"]

    def close_menus(self, window=None):
        """Closes every open menu with Escape, as a hand does, and waits until none shows; with
        a window, the menus of its menu bar (a quicker look than through the whole program)."""
        root = self.find("menu bar", root=window, what="the menu bar") if window is not None else None

        def closed():
            if not self._open_popups(root):
                return True
            self.key("Escape")
            return None

        self.wait_until(closed, "the menus to close")

    def popup_item(self, text, what=None):
        """Waits for the item with this text in an open popup menu (a context menu a click
        opened, or a submenu) and answers it."""
        return self._open_menu_item(text, what or text)

    def keyboard_context_menu(self, what="the context menu"):
        """The items of the context menu a click has just opened, once it shows: the keyboard's
        Down highlights its first item, as a keyboard user does, which makes the menu known.
        Answers the item widgets (separators left out)."""
        self.wait_screen_still(what=f"{what} to be drawn")
        before = self._popup_focus_count
        self.key("Down")

        def highlighted():
            if self._popup_focus_count == before or not self._focused_popups:
                return None
            popup = Widget(self._focused_popups[0])
            return popup if popup.showing else None

        popup = self.wait_until(highlighted, f"{what} to show")
        return [c for c in popup.children() if c.role != "separator"]

    def _popups_below(self, root):
        return [root] + self.find_all("popup menu", root=root)

    def _open_popups(self, root=None):
        """The popup menus showing below root (the whole program without one; the menu bar's
        menus are its items' children) and those known through the keyboard's highlight."""
        popups = self.find_all("popup menu", root=root)
        for known in self._focused_popups:
            with contextlib.suppress(Exception):
                popups += self._popups_below(Widget(known))
        return [p for p in popups if p.showing and p.rect.w > 0 and p.rect.h > 0]

    @staticmethod
    def _popup_key(popup):
        r = popup.rect
        return (r.x, r.y, r.w, r.h)

    def _open_menu_item(self, text, label, root=None):
        """The item of an open (showing, placed on the screen) popup menu with this text, below
        root (the whole program without one)."""
        def shown():
            for popup in self._open_popups(root):
                r = popup.rect
                if r.w <= 0 or r.h <= 0:
                    continue
                for child in popup.children():
                    if child.role in ("menu item", "check menu item", "radio menu item", "menu") and \
                            self.menu_text(child.name) == text and child.rect.w > 0:
                        return child
            return None

        return self.wait_until(shown, f"the menu item '{label}'")

    @staticmethod
    def menu_text(name):
        """A menu item's text as read, without its shortcut (which some toolkits put after a tab)."""
        return name.split("\t")[0].replace("&", "")

    def context_menu(self, point, what="a context menu"):
        """Right-clicks at the point and answers the popup menu that opens there. A context
        menu is no child of the program's windows in the accessibility tree (a screen reader
        learns of it as it shows), so the walk listens for a popup menu becoming shown."""
        from gi.repository import GLib
        shown = []

        def on_showing(event):
            with contextlib.suppress(Exception):
                if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "popup menu":
                    shown.append(event.source)

        listener = self._atspi.EventListener.new(on_showing)
        listener.register("object:state-changed:showing")
        try:
            self.click(point, button=3)

            def caught():
                while GLib.MainContext.default().iteration(False):
                    pass
                for a in reversed(shown):
                    popup = Widget(a)
                    with contextlib.suppress(Exception):
                        if popup.rect.w > 0 and popup.children():
                            return popup
                return None

            return self.wait_until(caught, what)
        finally:
            listener.deregister("object:state-changed:showing")

    def popup_items(self, popup):
        """The texts and enabled states of a popup menu's items, separators left out."""
        return [(self.menu_text(c.name), c.enabled) for c in popup.children() if c.role != "separator"]

    def menu_items(self, *path):
        """The texts and enabled states of an open popup's items (for checks of a whole menu)."""
        out = []
        for popup in self.find_all("popup menu"):
            if popup.rect.w > 0:
                out += [(self.menu_text(c.name), c.enabled) for c in popup.children() if c.role != "separator"]
        return out

    # ---- Pictures.

    def render_frame(self, project, frame, size, name, as_exported=False):
        """The off-screen render of the project's frame (from 1) as the Camera view shows it in
        a canvas of the size (as_exported: as a movie export renders it at that size), written
        as an artifact."""
        if not self.render_helper:
            raise WalkFailed("no off-screen renderer was given to the walk")
        out = os.path.join(self.artifacts, f"{name}.png")
        done = subprocess.run([self.render_helper, project, str(frame), str(size[0]), str(size[1]), out]
                              + (["--as-exported"] if as_exported else []),
                              env=self.environment(), capture_output=True, timeout=PATIENCE)
        if done.returncode != 0:
            raise WalkFailed(f"the off-screen render of {project} failed: {done.stderr.decode(errors='replace')}")
        from PIL import Image
        return Image.open(out).convert("RGB")

    def wait_view_matches(self, region, expected, name, level, most_pixels, most_of_content=None, patience=PATIENCE):
        """Waits until the region of the screen matches the render as compare judges it (a
        view may still be drawing when asked); fails with the last comparison's reason, after
        the patience. Answers the picture seen."""
        last = {"why": None, "seen": None}

        def matches():
            seen = self.grab(region)
            last["seen"] = seen
            try:
                self.compare(seen, expected, name, level, most_pixels, most_of_content, keep=False)
            except WalkFailed as why:
                last["why"] = why
                return None
            return seen

        try:
            seen = self.wait_until(matches, f"{name}: the view to match its render", patience)
        except WalkFailed:
            if last["seen"] is not None:
                self.compare(last["seen"], expected, name, level, most_pixels, most_of_content)
            raise
        self.compare(seen, expected, name, level, most_pixels, most_of_content)
        return seen

    def describe_project(self, project):
        """What the saved project holds (the off-screen tool's description): a list of
        tab-separated facts, e.g. ("element", "Ball", "drawing", "Bounce")."""
        if not self.render_helper:
            raise WalkFailed("no project tool was given to the walk")
        done = subprocess.run([self.render_helper, project, "--describe"], env=self.environment(),
                              capture_output=True, timeout=PATIENCE)
        if done.returncode != 0:
            raise WalkFailed(f"{project} cannot be read back: {done.stderr.decode(errors='replace')}")
        return [tuple(line.split("\t")) for line in done.stdout.decode().splitlines() if line]

    def compare(self, seen, expected, name, level, most_pixels, most_of_content=None, reach=1, keep=True):
        """Compares the view seen with the render expected and answers the share of the view's
        pixels that differ: by more than level in a channel from every pixel of the render
        within reach pixels (so that an edge drawn a pixel aside, as two renderers round it,
        does not count). Fails when that share is over most_pixels (None: never), or when of the
        render's content (its pixels apart from its background colour) more than
        most_of_content differ: a thin stroke missing from the view is a small share of the
        view but most of the content. Keeps the picture seen and a map of the differing pixels."""
        from PIL import ImageChops
        if seen.size != expected.size:
            raise WalkFailed(f"{name}: the view is {seen.size}, the render {expected.size}")
        if keep:
            seen.save(os.path.join(self.artifacts, f"{name}-seen.png"))

        def channel_max(a, b):
            channels = ImageChops.difference(a, b).split()
            return ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])

        nearest = None
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                worst = channel_max(seen, ImageChops.offset(expected, dx, dy))
                nearest = worst if nearest is None else ImageChops.darker(nearest, worst)
        over = nearest.point(lambda v: 255 if v > level else 0)
        if keep:
            over.save(os.path.join(self.artifacts, f"{name}-diff.png"))
        total = seen.size[0] * seen.size[1]
        share = over.histogram()[255] / total
        background = max(expected.getcolors(total), key=lambda c: c[0])[1]
        content = channel_max(expected, _flat(expected.size, background)).point(lambda v: 255 if v > level else 0)
        content_pixels = content.histogram()[255]
        content_over = ImageChops.multiply(content, over).histogram()[255]
        content_share = content_over / content_pixels if content_pixels else 0.0
        say = _log if keep else (lambda text: None)
        say(f"    {name}: {share:.2%} of {total} pixels differ by more than {level} levels"
             + (f" (allowed {most_pixels:.2%})" if most_pixels is not None else "")
             + f"; of the render's {content_pixels} content pixels {content_share:.2%}"
             + (f" (allowed {most_of_content:.2%})" if most_of_content is not None else ""))
        if most_pixels is not None and share > most_pixels:
            raise WalkFailed(f"{name}: {share:.2%} of the pixels differ by more than {level} levels "
                             f"(allowed {most_pixels:.2%}); see {name}-seen.png and {name}-diff.png")
        if most_of_content is not None and content_share > most_of_content:
            raise WalkFailed(f"{name}: {content_share:.2%} of what the render draws differs in the view "
                             f"(allowed {most_of_content:.2%}); see {name}-seen.png and {name}-diff.png")
        return share

    def report(self):
        total = sum(t for _, _, t in self.timings)
        _log(f"walk {self.name}: {len(self.timings)} steps in {total:.1f} s")


def _flat(size, colour):
    from PIL import Image
    return Image.new("RGB", size, colour)


def run(name, body):
    """Runs a walk script's body(walk) and exits with the walk's code."""
    walk = Walk(name)
    code = 0
    try:
        walk.start_world()
        body(walk)
        walk.report()
    except WalkSkipped as why:
        _log(f"SKIPPED: {why}")
        code = SKIPPED
    except WalkFailed as why:
        _log(f"FAILED: {why}")
        code = 1
    finally:
        walk.close()
    sys.exit(code)
