#!/usr/bin/python3
"""The drawing tools as a hand uses them, each tool chosen from the Tools menu and its first
press in the Drawing view counted: a rectangle filled red and painted again blue, regions split
by the cutting line and the stroke tool and painted (the stroke tool's notice comes once), a
fill taken off with the Unpaint Tool and with a Shift-click of the paint bucket, a colour taken
with the Dropper's first click, a press that closes a menu told apart from the tool's first
press, the shapes framed and dragged by a fill with the Select Tool and
nudged with the arrow keys (Shift held: farther), and the Brush Size slider setting the pen's
size. After each change the project is saved: the Camera view must match the off-screen render
of the saved frame and the Drawing view must show the render's fill colours, no other; each
change is one undo step that Edit › Undo takes back and Edit › Redo brings again. The project
is reopened in a second run of the program and shows the same."""
import os

import walk as harness
from walk import Rect, WalkFailed

# The Camera view against the render of the saved frame, as in the first walk: a pixel differs
# past 40 levels from the render's pixels around it, at most 2.5 % of the view's pixels may
# (the view draws the camera frame's outline over the picture), and at most 10 % of what the
# render draws (a fill in a stale colour differs whole).
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
CONTENT_SHARE = 0.10
# A fill colour of a picture: a colour of clear hue (its channels this far apart) that covers
# at least this many pixels and this share of the coloured pixels; the antialiased rims of the
# shapes spread over many colours, each far below that.
HUE_SPREAD = 80
FILL_PIXELS = 300
FILL_SHARE = 0.05
# The palette's first swatches, column by column (the default palette of a new project).
RED, GREEN, BLUE, YELLOW = 1, 2, 3, 7
# How far a drag moves the framed shapes, in screen pixels; a nudge is one screen pixel and
# five with Shift.
MOVE = (40, 20)
NUDGE, SHIFT_NUDGE = 1, 5


def fills(image):
    """The fill colours the picture shows, each channel rounded to 64 levels."""
    counts = {}
    for r, g, b in image.getdata():
        if max(r, g, b) - min(r, g, b) < HUE_SPREAD:
            continue
        key = (round(r / 64) * 64, round(g / 64) * 64, round(b / 64) * 64)
        counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    return {c for c, n in counts.items() if n >= FILL_PIXELS and n >= FILL_SHARE * total}


def named(colours):
    names = {(256, 0, 0): "red", (0, 256, 0): "green", (0, 0, 256): "blue", (256, 256, 0): "yellow",
             (256, 0, 256): "magenta"}
    return sorted(names.get(c, str(c)) for c in colours)


def ink_box(image, left, top):
    """The screen box of what is drawn in the picture (pixels away from white), or None."""
    box = image.convert("L").point(lambda v: 255 if v < 200 else 0).getbbox()
    return None if box is None else (box[0] + left, box[1] + top, box[2] + left, box[3] + top)


class DrawingWalk:
    def __init__(self, w, saved):
        self.w = w
        self.saved = saved
        self.checks = 0

    def views(self):
        return self.w.canvas("Drawing View").rect, self.w.canvas("Camera View").rect

    def new_project(self):
        """Starts the program as a new user does, closes the welcome screen, makes a new project
        with File › New Project and maximises its window."""
        self.w.start_program("first-start")
        self.w.close_welcome()
        self.w.menu("File", "New Project")
        self.w.window("Untitled")
        self.w.maximise(self.w.main_window())

    def draw_rectangle(self, drawing):
        """Tools › Rectangle Tool, and a rectangle dragged across the middle of the Drawing view."""
        self.choose("Rectangle Tool")
        self.w.drag([drawing.at(0.25, 0.35), drawing.at(0.5, 0.5), drawing.at(0.75, 0.65)])
        self.w.wait_screen_still(drawing)

    def choose(self, tool):
        """Tools › <tool>, and the Tools menu shows it checked; the next press in the Drawing
        view is the tool's first."""
        self.w.menu("Tools", tool)
        self.w.wait_until(lambda: not self.w._open_popups(), "the Tools menu to close")
        checked = [text for text, _, on in self.w.open_menu("Tools") if on]
        self.w.close_menus()
        if tool not in checked:
            raise WalkFailed(f"Tools › {tool} was chosen, the Tools menu checks {checked}")

    def swatch(self, index):
        """Clicks the palette's swatch of the index, counted down the grid's columns."""
        lists = self.w.wait_until(lambda: [l for l in self.w.find_all("list")
                                           if l.rect.x > harness.SCREEN[0] // 2 and l.rect.w > 200],
                                  "the palette's swatches")
        items = [c for c in lists[0].children() if c.role == "list item"]
        self.w.click(items[index])

    def edit(self, verb):
        """Edit › Undo or Edit › Redo, whatever step it names; answers the step's text."""
        self.w.menu("Edit")
        item = self.w.wait_until(lambda: next((i for p in self.w.find_all("popup menu") if p.rect.w > 0
                                               for i in p.children()
                                               if self.w.menu_text(i.name).startswith(verb) and i.rect.w > 0), None),
                                 f"Edit › {verb}")
        if not item.enabled:
            raise WalkFailed(f"Edit › {verb} is greyed")
        text = self.w.menu_text(item.name)
        self.w.click(item)
        self.w.wait_until(lambda: not self.w._open_popups(), "the Edit menu to close")
        return text

    def undo_text(self):
        items = self.w.open_menu("Edit")
        self.w.close_menus()
        return items[0][0]

    def save(self):
        before = os.path.getmtime(self.saved) if os.path.exists(self.saved) else None
        if before is None:
            self.w.menu("File", "Save As...")
            self.w.file_dialog(self.saved, "the save dialog")
            self.w.window(os.path.splitext(os.path.basename(self.saved))[0])
        else:
            items = dict((text, enabled) for text, enabled, _ in self.w.open_menu("File"))
            self.w.close_menus()
            if not items.get("Save"):
                return  # greyed: nothing changed since the last save
            self.w.menu("File", "Save")
        self.w.wait_until(lambda: os.path.exists(self.saved) and os.path.getmtime(self.saved) != before,
                          f"{self.saved} to be written")

    def check(self, expected, what):
        """Saves, then waits for the Camera view to match the render of the saved frame and
        the Drawing view to show the render's fill colours; both must be the expected ones
        (None: whatever the saved frame shows, which is answered)."""
        self.save()
        self.checks += 1
        name = f"{self.checks:02d}-{what}"
        drawing, camera = self.views()
        render = self.w.render_frame(self.saved, 1, (camera.w, camera.h), f"{name}-render")
        if expected is None:
            expected = named(fills(render))
        elif named(fills(render)) != sorted(expected):
            raise WalkFailed(f"{what}: the saved frame's fills are {named(fills(render))}, not {sorted(expected)}")
        self.w.wait_view_matches(camera, render, f"{name}-camera", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)
        seen = {}

        def drawing_shows():
            seen["fills"] = named(fills(self.w.grab(drawing.inset(4))))
            return seen["fills"] == sorted(expected)

        try:
            self.w.wait_until(drawing_shows, f"{what}: the Drawing view to show {sorted(expected)}")
        except WalkFailed:
            raise WalkFailed(f"{what}: the Drawing view shows {seen.get('fills')}, the saved frame {sorted(expected)}")
        harness._log(f"    {what}: both views show {sorted(expected)}")
        return sorted(expected)

    def one_step(self, before, after, what):
        """The last change is one undo step: Undo gives back what was before, Redo the change."""
        label = self.edit("Undo")
        self.check(before, f"{what}-undone")
        self.edit("Redo")
        self.check(after, f"{what}-redone")
        harness._log(f"    '{label}' undone and redone")

    def no_message(self):
        boxes = [c for c in self.w.app().children() if c.role in ("alert", "dialog") and c.showing]
        if boxes:
            raise WalkFailed(f"a message shows: {boxes[0]!r}")

    def message(self):
        return self.w.wait_until(lambda: next((c for c in self.w.app().children()
                                               if c.role in ("alert", "dialog") and c.showing), None),
                                 "the stroke tool's notice")


def body(w):
    saved = os.path.join(w.documents, "drawing-tools.zvp")
    t = DrawingWalk(w, saved)

    with w.step("start the program and make a new project"):
        t.new_project()
    d, _ = t.views()
    inside = d.at(0.4, 0.5)
    left, right = d.at(0.38, 0.58), d.at(0.62, 0.58)
    top_right = d.at(0.62, 0.42)

    with w.step("a rectangle painted red, then blue: both views show the new colour"):
        t.choose("Rectangle Tool")
        w.drag([d.at(0.3, 0.35), d.at(0.5, 0.5), d.at(0.7, 0.65)])
        t.choose("Paint Tool")
        t.swatch(RED)
        w.click(inside)
        t.check(["red"], "painted-red")
        t.swatch(BLUE)
        w.click(inside)
        t.check(["blue"], "painted-blue")
        t.one_step(["red"], ["blue"], "repaint")

    with w.step("the cutting line splits the fill and each half takes its own colour"):
        t.choose("Cutter Tool")
        w.drag([d.at(0.5, 0.2), d.at(0.5, 0.5), d.at(0.5, 0.8)])
        w.wait_screen_still(d)
        t.choose("Paint Tool")
        t.swatch(RED)
        w.click(right)
        t.check(["blue", "red"], "cut-right-red")
        t.swatch(GREEN)
        w.click(left)
        t.check(["green", "red"], "cut-left-green")
        t.one_step(["blue", "red"], ["green", "red"], "cut-paint")

    with w.step("the stroke tool splits the right half; its notice comes once"):
        t.choose("Stroke Tool")
        w.drag([d.at(0.52, 0.48), d.at(0.6, 0.48), d.at(0.8, 0.48)])
        notice = t.message()
        harness._log(f"    the notice: {notice!r}")
        w.click(w.find("push button", "OK", root=notice))
        w.wait_until(lambda: not notice.showing, "the notice to close")
        w.drag([d.at(0.52, 0.4), d.at(0.6, 0.4), d.at(0.8, 0.4)])
        w.wait_screen_still()
        t.no_message()
        t.choose("Paint Tool")
        t.swatch(YELLOW)
        w.click(top_right)
        # A filled region keeps its fill whole under the stroke tool's lines (they bound the
        # bucket's regions, not the fills already made): the whole right half turns yellow.
        t.check(["green", "yellow"], "stroke-top-yellow")
        t.one_step(["green", "red"], ["green", "yellow"], "stroke-paint")
        t.edit("Undo")
        t.check(["green", "red"], "stroke-paint-taken-back")

    with w.step("Tools › Unpaint Tool: the first click takes the fill off"):
        t.choose("Unpaint Tool")
        w.click(left)
        t.check(["red"], "unpainted-left")
        t.one_step(["green", "red"], ["red"], "unpaint")

    with w.step("a Shift-click with the paint bucket takes the fill off"):
        t.choose("Paint Tool")
        t.swatch(YELLOW)
        w.click(left)
        t.check(["red", "yellow"], "painted-left-yellow")
        with w.holding("shift"):
            w.click(left)
            w.wait_screen_still(d)
        t.check(["red"], "shift-unpainted")
        t.one_step(["red", "yellow"], ["red"], "shift-unpaint")

    with w.step("Tools › Dropper Tool: the first click takes the colour"):
        t.swatch(BLUE)
        t.choose("Dropper Tool")
        w.click(right)
        w.wait_screen_still()
        t.choose("Paint Tool")
        w.click(left)
        t.check(["red"], "dropper-red-painted")
        t.edit("Undo")
        t.check(["red"], "dropper-paint-undone")
        t.swatch(GREEN)
        w.click(left)
        t.check(["green", "red"], "painted-green-again")

    with w.step("a press that closes a menu is no paint bucket's press; the next one is"):
        t.swatch(BLUE)
        before = t.undo_text()
        w.open_menu("Help")  # a menu that leaves the shapes uncovered
        w.click(left)
        w.wait_until(lambda: not w._open_popups(), "the press on the canvas to close the menu")
        w.wait_screen_still(d)
        if t.undo_text() != before:
            raise WalkFailed(f"the press that closed the menu made a step: '{t.undo_text()}'")
        t.check(["green", "red"], "menu-closed")
        w.click(left)
        t.check(["blue", "red"], "painted-after-menu")
        t.edit("Undo")
        t.check(["green", "red"], "painted-after-menu-undone")

    with w.step("the Select Tool frames the shapes and drags them by a fill, one step"):
        t.choose("Select Tool")
        w.drag([d.at(0.15, 0.2), d.at(0.5, 0.5), d.at(0.85, 0.8)])
        w.wait_screen_still(d)
        before = t.undo_text()
        w.key("Escape")
        w.wait_screen_still(d)
        start = ink_box(w.grab(d.inset(4)), d.x + 4, d.y + 4)
        w.drag([d.at(0.2, 0.2), d.at(0.5, 0.5), d.at(0.85, 0.8)])
        w.wait_screen_still(d)
        w.drag([left, (left[0] + MOVE[0] // 2, left[1] + MOVE[1] // 2), (left[0] + MOVE[0], left[1] + MOVE[1])])
        w.wait_screen_still(d)
        if t.undo_text() == before:
            raise WalkFailed("the drag by the fill made no undo step")
        w.key("Escape")
        w.wait_screen_still(d)
        moved = ink_box(w.grab(d.inset(4)), d.x + 4, d.y + 4)
        shift = (moved[0] - start[0], moved[1] - start[1])
        harness._log(f"    the shapes moved by {shift} for a drag by {MOVE}")
        if abs(shift[0] - MOVE[0]) > 2 or abs(shift[1] - MOVE[1]) > 2:
            raise WalkFailed(f"the shapes moved by {shift}, the drag by {MOVE}")
        t.check(["green", "red"], "dragged")

    with w.step("the arrow keys nudge the selection by a screen pixel, with Shift by five"):
        w.drag([d.at(0.2, 0.2), d.at(0.5, 0.5), d.at(0.85, 0.8)])
        w.wait_screen_still(d)
        w.key("Escape")
        w.wait_screen_still(d)
        start = ink_box(w.grab(d.inset(4)), d.x + 4, d.y + 4)
        w.drag([d.at(0.2, 0.2), d.at(0.5, 0.5), d.at(0.85, 0.8)])
        w.wait_screen_still(d)
        for key, held, step in (("Right", (), NUDGE), ("Down", ("shift",), SHIFT_NUDGE)):
            with w.holding(*held):
                w.key(key)
                w.wait_screen_still(d)
        w.key("Escape")
        w.wait_screen_still(d)
        end = ink_box(w.grab(d.inset(4)), d.x + 4, d.y + 4)
        shift = (end[0] - start[0], end[1] - start[1])
        harness._log(f"    Right and Shift+Down moved the shapes by {shift}")
        if shift != (NUDGE, SHIFT_NUDGE):
            raise WalkFailed(f"Right and Shift+Down moved the shapes by {shift}, not ({NUDGE}, {SHIFT_NUDGE})")
        t.check(["green", "red"], "nudged")
        t.edit("Undo")
        t.edit("Undo")
        t.check(["green", "red"], "nudges-undone")
        w.key("Escape")
        w.wait_screen_still(d)
        back = ink_box(w.grab(d.inset(4)), d.x + 4, d.y + 4)
        if back != start:
            raise WalkFailed(f"two undos leave the shapes at {back}, not {start}")

    with w.step("the Brush Size slider sets the pen's size and follows it"):
        brush = w.find("slider", "Brush Size")
        size = lambda slider: slider.a.queryValue().currentValue
        first = size(brush)
        w.click(brush.rect.at(0.8, 0.5))  # a click beside the handle moves it a page
        moved = w.wait_until(lambda: size(brush) != first and size(brush), "the Brush Size slider to move")
        w.click(w.find("page tab", "Pen Style"))
        pen = w.find("slider", "Size")
        w.wait_until(lambda: size(pen) == moved, f"the Pen Style panel's size to read {moved:g}")
        w.click(pen.rect.at(0.9, 0.5))
        set_there = w.wait_until(lambda: size(pen) != moved and size(pen), "the Pen Style panel's size to move")
        w.wait_until(lambda: size(brush) == set_there, f"the Brush Size slider to follow the pen to {set_there:g}")
        harness._log(f"    Brush Size {first:g} -> {moved:g}, the pen's size follows; the pen set to "
                     f"{set_there:g}, the slider follows")
        w.click(w.find("page tab", "Colours"))

    with w.step("quit, and the second run shows the saved shapes"):
        t.save()  # the pens are saved with the project
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        w.start_program("second-start", saved)
        w.window("drawing-tools")
        w.maximise(w.main_window())
        t.check(["green", "red"], "reopened")
        w.menu("File", "Quit")
        w.program.wait_exit("the second run to end")


if __name__ == "__main__":
    harness.run("drawing_tools", body)
