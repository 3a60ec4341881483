#!/usr/bin/python3
"""A new user builds a scene in one run of the program and finds it again in the next.

From an empty home and the welcome screen's new project, in this order: the exposure sheet shows
the drawn element by name with its exposure, its pane widens by its handle and View › Dope Sheet
works, the timeline names its layers; Edit › Elements adds, renames and clones elements with
the Drawing view and then the Camera view focused, a peg without a message; View › Top View,
Side View, their keys and Switch Views show those views; the Motion tool drags the drawing by a
press inside its outline, one undo step; the drawing's last exposure is dragged longer in the
timeline; no menu the walk opens shows a string key; the Play menu names each item once, Tools ›
Hand Tool works at the start level, and after File › Save As neither an unchanged Animation
Settings nor More Features leaves the project to save; then, at the full level whose View menu
offers it, View › Onion Skin › Next Drawings › One Next Drawing sets its count. A second run on the same home reopens the project from Recent Files
and reads it back through the window and from the saved file: the elements, the exposures, the
drawing's key."""
import os
import re

import walk as harness
from walk import Rect, WalkFailed

log = harness._log

# A pixel of a view counts as ink when every channel is this dark (the brush draws black on white).
INK = 90
# The triangle the walk draws: at least this many ink pixels in a view.
STROKE_PIXELS = 150
# The sheet's pane is widened by this drag of its handle, and must widen by as much (the
# splitter follows the pointer to the pixel; a little slack for its handle's own width).
WIDEN = 200
WIDEN_SLACK = 8
# The Motion tool's drag of the drawing in the Camera view, in screen pixels, and how far the
# drawing may land from it (the view rounds the pointer into world units and back).
MOVE = (90, 60)
MOVE_SLACK = 5
# The drawing's exposure is dragged from frame 1 to end at this frame.
LONGER_TO = 6
# The drawing element's exposure bar in the timeline, unselected and selected.
DRAWING_BAR = (128, 128, 0)
SELECTED_BAR = (0, 128, 0)
TOLERANCE = 12
# A view on the screen against the off-screen render of the same frame (as the first walk
# judges it): a pixel differs past this many levels, and at most these shares of the view and of
# the render's content may.
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
CONTENT_SHARE = 0.10

SAVED_NAME = "walk-scene"
NEW_DRAWING = "Sky"
NEW_CAMERA = "Walk Camera"
ELEMENT_COMMANDS = ["Add Element...", "Add Drawing Element", "Add Image Element", "Add Sound Element",
                    "Add Peg Element", "Add Camera Element", "Add Media Element", "Add Colour Effect",
                    "Rename Element...", "Clone Element"]
DOPE_SHEET_ITEMS = ["Show Thumbnails", "Show Element Names", "Show Exposure with Text", "Show Light Table List",
                    "Show Element List"]
SCENE_VIEW = re.compile(r"^(Camera|Top|Side) View$")


class Menus:
    """Every menu text the walk reads, to be checked for string keys."""

    def __init__(self):
        self.seen = []

    def read(self, w, *path):
        """Opens the menu along the path, closes it again, and answers its items as
        {text: (enabled, checked)}."""
        items = w.open_menu(*path)
        w.close_menus(w.main_window())
        self.seen += [(" › ".join(path), text) for text, _, _ in items]
        return {text: (enabled, checked) for text, enabled, checked in items}

    def keep(self, where, texts):
        self.seen += [(where, text) for text in texts]

    def keys_shown(self):
        return [f"{where}: {text}" for where, text in self.seen if text.startswith("IDS_") or "IDS_" in text]


def ink_pixels(image):
    return sum(1 for r, g, b in image.getdata() if r < INK and g < INK and b < INK)


def ink_box(image, offset):
    """The box (x0, y0, x1, y1) of the image's ink in screen pixels, None without ink."""
    px = image.load()
    xs, ys = [], []
    for y in range(0, image.height, 2):
        for x in range(0, image.width, 2):
            r, g, b = px[x, y][:3]
            if r < INK and g < INK and b < INK:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return (min(xs) + offset[0], min(ys) + offset[1], max(xs) + offset[0], max(ys) + offset[1])


def near(colour, wanted):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour[:3], wanted))


def sheet(w):
    return w.find("table", "Exposure Sheet")


def sheet_names(w):
    return [h.name for h in w.find_all("table row header", root=sheet(w))]


def sheet_cells(w):
    return [c.name for c in w.find_all("table cell", root=sheet(w), limit=200)]


def no_message_box(w):
    boxes = [c for c in w.app().children() if c.role in ("alert", "dialog") and c.showing]
    if boxes:
        raise WalkFailed(f"a message shows: {boxes[0]!r}")


def choose_tool(w, name):
    """Clicks the toolbox's tool until it shows checked (a window built anew may take the first
    click before its buttons answer)."""
    def chosen():
        box = w.find("check box", name)
        if box.checked:
            return True
        w.click(box)
        return None

    w.wait_until(chosen, f"the {name} to be checked")


def focus_view(w, title):
    """A click with the Select Tool in a corner of the view gives it the keyboard and draws nothing."""
    view = w.canvas(title)
    w.click(view.rect.at(0.92, 0.08))
    w.wait_until(lambda: view.has(w.state("focused")), f"the {title} to take the keyboard")


def undo_text(w, menus):
    return next(iter(menus.read(w, "Edit")))


def scene_view(w):
    found = [x for x in w.find_all(name=SCENE_VIEW) if x.role != "label" and x.rect.w > 50]
    return found[0].name if len(found) == 1 else None


def show_scene_view(w, gesture, expected, how):
    """Runs the gesture, waits for the scene pane to show the view under its title, and keeps a
    screenshot of it."""
    gesture()
    w.wait_until(lambda: scene_view(w) == expected, f"the scene pane to show the {expected}")
    w.find("label", expected.split()[0], what=f"the pane title '{expected.split()[0]}'")
    w.screenshot(f"{w.step_number:02d}-{re.sub(r'[^a-z0-9]+', '-', how.lower()).strip('-')}")


def rename_current(w, menus, name):
    """Edit › Elements › Rename Element... and the new name typed into its dialog."""
    w.menu("Edit", "Elements", "Rename Element...")
    dialog = w.window("Rename")
    texts = [x.name for x in w.find_all(root=dialog) if x.name]
    menus.keep("the rename dialog", texts)
    field = w.find("text", root=dialog, what="the name field")
    w.wait_until(lambda: field.has(w.state("focused")), "the name field to take the keyboard")
    w.key("ctrl+a")
    w.type(name)
    w.wait_until(lambda: field.text() == name, f"the field to read '{name}'")
    w.click(w.find("push button", "OK", root=dialog))
    w.wait_until(lambda: not dialog.showing, "the rename dialog to close")


def choose_element(w, name):
    """A click on the element's name in the sheet makes it the current element."""
    header = w.wait_until(lambda: next((h for h in w.find_all("table row header", root=sheet(w)) if h.name == name),
                                       None), f"the sheet's row header {name}")
    w.click(header)


def scroll_timeline_to_bar(w):
    """Turns the mouse wheel over the timeline's tracks until a drawing's exposure bar shows."""
    tracks = w.find(name="Timeline Tracks", what="the timeline's tracks").rect
    spot = tracks.at(0.8, 0.5)
    w.move(spot)

    def shown():
        try:
            return drawing_row(w)
        except WalkFailed:
            w.click(spot, button=5)
            return None

    return w.wait_until(shown, "a drawing's exposure bar to scroll into the timeline")


def drawing_row(w):
    """The drawing's exposure bar in the timeline's tracks: the row's middle y, the bar's left x
    and a frame's width (read from the frame ruler's numbers is no easier: the bar of one frame
    gives it)."""
    tracks = w.find(name="Timeline Tracks", what="the timeline's tracks").rect
    image = w.grab(tracks)
    px = image.load()
    xs, ys = [], []
    for y in range(image.height):
        for x in range(image.width):
            if near(px[x, y], DRAWING_BAR) or near(px[x, y], SELECTED_BAR):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise WalkFailed("the drawing's exposure bar is not in the timeline")
    return tracks, (min(ys) + max(ys)) // 2 + tracks.y, min(xs) + tracks.x, max(xs) + tracks.x


def body(w):
    menus = Menus()
    saved = os.path.join(w.documents, f"{SAVED_NAME}.zvp")

    with w.step("start with an empty home, Start a New Project on the welcome screen"):
        w.start_program("first-run")
        w.click(w.find("push button", "Start a New Project", root=w.window("Introduction")))
        w.window("Untitled")
        w.maximise(w.main_window())

    # ---- 1. The exposure sheet and the timeline.

    with w.step("a triangle drawn with the brush shows in the exposure sheet's cell"):
        choose_tool(w, "Brush Tool")
        drawing = w.canvas("Drawing View").rect
        w.drag([drawing.at(0.35, 0.3), drawing.at(0.5, 0.6), drawing.at(0.65, 0.3), drawing.at(0.36, 0.3)])
        w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > STROKE_PIXELS or None, "the triangle to show")
        w.wait_until(lambda: "Foreground: 1" in sheet_cells(w) or None, "the sheet's cell to name the drawing")
        if "Foreground" not in sheet_names(w):
            raise WalkFailed(f"the sheet names no element Foreground: {sheet_names(w)}")

    with w.step("the sheet's pane widens by its handle"):
        before = sheet(w).rect
        handle = w.find(None, "Exposure Sheet Width").rect
        x, y = handle.centre
        w.drag([(x, y), (x - WIDEN, y)])
        w.wait_until(lambda: abs(sheet(w).rect.w - before.w - WIDEN) <= WIDEN_SLACK or None,
                     f"the sheet to widen by {WIDEN} px from {before.w} px")

    with w.step("View › Dope Sheet › Show Thumbnails checks; the timeline names its layers"):
        items = menus.read(w, "View", "Dope Sheet")
        greyed = [text for text in DOPE_SHEET_ITEMS if not items.get(text, (False,))[0]]
        if greyed:
            raise WalkFailed(f"greyed or missing in View › Dope Sheet: {greyed}")
        w.menu("View", "Dope Sheet", "Show Thumbnails")
        if not menus.read(w, "View", "Dope Sheet")["Show Thumbnails"][1]:
            raise WalkFailed("Show Thumbnails is not checked after it was chosen")
        layers = w.find(None, "Timeline Layers").rect
        if ink_pixels(w.grab(layers)) < 50:
            raise WalkFailed("the timeline's layers pane shows no names")

    # ---- 2 and 3. Element commands from the views; a peg without a message.

    with w.step("Drawing view focused: Edit › Elements › Add Drawing Element, renamed, cloned"):
        choose_tool(w, "Select Tool")
        focus_view(w, "Drawing View")
        items = menus.read(w, "Edit", "Elements")
        greyed = [text for text in ELEMENT_COMMANDS if not items.get(text, (False,))[0]]
        if greyed:
            raise WalkFailed(f"greyed or missing in Edit › Elements with the Drawing view focused: {greyed}")
        count = len(sheet_names(w))
        w.menu("Edit", "Elements", "Add Drawing Element")
        w.wait_until(lambda: len(sheet_names(w)) == count + 1 or None, "a new element in the sheet")
        rename_current(w, menus, NEW_DRAWING)
        w.wait_until(lambda: NEW_DRAWING in sheet_names(w) or None, f"the sheet to name {NEW_DRAWING}")
        focus_view(w, "Drawing View")
        w.menu("Edit", "Elements", "Clone Element")
        w.wait_until(lambda: len(sheet_names(w)) == count + 2 or None, "the clone in the sheet")
        log(f"    the sheet's elements: {sheet_names(w)}")

    with w.step("Drawing view focused: Edit › Elements › Add Peg Element, no message"):
        focus_view(w, "Drawing View")
        w.menu("Edit", "Elements", "Add Peg Element")
        w.wait_until(lambda: undo_text(w, menus) == "Undo Add Element" or None, "Edit to offer Undo Add Element")
        w.wait_screen_still()
        no_message_box(w)

    with w.step("Camera view focused: Edit › Elements › Add Camera Element, renamed"):
        focus_view(w, "Camera View")
        items = menus.read(w, "Edit", "Elements")
        greyed = [text for text in ELEMENT_COMMANDS if not items.get(text, (False,))[0]]
        if greyed:
            raise WalkFailed(f"greyed or missing in Edit › Elements with the Camera view focused: {greyed}")
        w.menu("Edit", "Elements", "Add Camera Element")
        w.wait_until(lambda: undo_text(w, menus) == "Undo Add Element" or None, "Edit to offer Undo Add Element")
        no_message_box(w)
        focus_view(w, "Camera View")
        rename_current(w, menus, NEW_CAMERA)

    # ---- 4. The top and side views.

    with w.step("View › Top View, Side View, Ctrl+3, Ctrl+4 and Switch Views"):
        focus_view(w, "Drawing View")
        show_scene_view(w, lambda: w.menu("View", "Top View"), "Top View", "View Top View")
        show_scene_view(w, lambda: w.menu("View", "Side View"), "Side View", "View Side View")
        show_scene_view(w, lambda: w.key("ctrl+3"), "Top View", "Ctrl+3")
        show_scene_view(w, lambda: w.key("ctrl+4"), "Side View", "Ctrl+4")
        show_scene_view(w, lambda: w.menu("View", "Switch Views"), "Camera View", "Switch Views to Camera")
        show_scene_view(w, lambda: w.menu("View", "Switch Views"), "Top View", "Switch Views to Top")
        show_scene_view(w, lambda: w.menu("View", "Camera View"), "Camera View", "View Camera View")

    # ---- 5. The Motion tool's drag in the Camera view.

    with w.step("Camera view: the Motion Tool drags the triangle from inside its outline"):
        # The new camera is current, and a current camera's face takes the presses inside it:
        # the drawing is made current by its name in the sheet first.
        choose_element(w, "Foreground")
        drawing = w.canvas("Drawing View").rect.inset(4)
        w.wait_until(lambda: ink_pixels(w.grab(drawing)) > STROKE_PIXELS or None, "the Drawing view to show Foreground")
        focus_view(w, "Camera View")
        camera = w.canvas("Camera View").rect.inset(4)
        start = ink_box(w.wait_screen_still(camera, "the Camera view to settle"), (camera.x, camera.y))
        if start is None:
            raise WalkFailed("the triangle is not in the Camera view")
        choose_tool(w, "Motion Tool")
        # The middle of the triangle's box: inside its outline, off its lines.
        press = ((start[0] + start[2]) // 2, (start[1] + start[3]) // 2 - 10)
        log(f"    the triangle at {start}, pressed at {press}")
        w.drag([press, (press[0] + MOVE[0] // 3, press[1] + MOVE[1] // 3), (press[0] + MOVE[0], press[1] + MOVE[1])])

        seen = {}

        def moved_by(by):
            box = ink_box(w.wait_screen_still(camera, "the Camera view to settle"), (camera.x, camera.y))
            seen["box"] = box
            # The box's middle: a thin line's tip may fall either side of the ink's threshold.
            return box is not None and abs(box[0] + box[2] - start[0] - start[2] - 2 * by[0]) <= 2 * MOVE_SLACK and \
                abs(box[1] + box[3] - start[1] - start[3] - 2 * by[1]) <= 2 * MOVE_SLACK

        def where_seen():
            tool = w.find("check box", "Motion Tool")
            return f"the triangle last seen at {seen.get('box')}, from {start}; the Motion Tool " + \
                ("checked" if tool.checked else "not checked")

        w.wait_until(lambda: moved_by(MOVE), f"the triangle to move by {MOVE}", describe=where_seen)

    with w.step("Edit › Undo takes the move back in one step, Redo moves it again"):
        undo = undo_text(w, menus)
        log(f"    Edit's first item: {undo}")
        w.menu("Edit", undo)
        w.wait_until(lambda: moved_by((0, 0)), "the triangle back where it was", describe=where_seen)
        w.menu("Edit", "Redo" + undo[len("Undo"):])
        w.wait_until(lambda: moved_by(MOVE), "the triangle moved again", describe=where_seen)

    # ---- 6. The exposure's end dragged in the timeline.

    with w.step(f"timeline: the drawing's exposure end dragged to frame {LONGER_TO}"):
        tracks, y, left, right = scroll_timeline_to_bar(w)
        cell = right + 1 - left
        log(f"    the drawing's bar at y {y} from x {left} to {right}")
        w.drag([(right, y), (right + cell, y), (left + LONGER_TO * cell - cell // 2, y)])

        def exposed_to():
            # The bar's last column is its dark edge: the frames are its width in cells, rounded.
            _, _, l2, r2 = drawing_row(w)
            return round((r2 + 1 - l2) / cell)

        w.wait_until(lambda: exposed_to() == LONGER_TO or None, f"the bar to reach frame {LONGER_TO}")

    # ---- 8. No string keys in the menus.

    with w.step("the menus and the timeline cell's context menu show no string keys"):
        for title in ("File", "Edit", "View", "Library", "Goodies", "Help"):
            menus.read(w, title)
        tracks = w.find(name="Timeline Tracks", what="the timeline's tracks").rect
        popup = w.context_menu((left + cell // 2, y), "the timeline cell's context menu")
        items = w.popup_items(popup)
        log(f"    the cell's menu: {items}")
        menus.keep("the timeline cell's context menu", [text for text, _ in items])
        w.screenshot("the-timeline-cell-menu")
        w.key("Escape")
        w.wait_until(lambda: not popup.showing or None, "the cell's context menu to close")
        keys = menus.keys_shown()
        if keys:
            raise WalkFailed(f"string keys shown: {keys}")
        log(f"    {len(menus.seen)} menu and dialog texts read")

    # ---- 9. The Play and Tools menus; nothing to save after settings and More Features.

    with w.step("the Play menu names each item once; Tools › Hand Tool at the start level"):
        play = [text for text, _, _ in w.open_menu("Play")]
        w.close_menus()
        twice = sorted({text for text in play if play.count(text) > 1})
        if twice:
            raise WalkFailed(f"the Play menu lists {twice} more than once: {play}")
        if not menus.read(w, "Tools").get("Hand Tool", (False,))[0]:
            raise WalkFailed("Tools › Hand Tool is greyed or missing")
        w.menu("Tools", "Hand Tool")
        w.wait_until(lambda: w.find("check box", "Hand Tool").checked or None, "the toolbox's Hand Tool to be checked")

    with w.step("File › Save As... through the file dialog"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window(SAVED_NAME)
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")
        w.wait_until(lambda: not menus.read(w, "File")["Save"][0] or None, "File › Save to be greyed")

    with w.step("File › Animation Settings... and OK, nothing changed: nothing to save"):
        w.menu("File", "Animation Settings...")
        dialog = w.window("Animation Settings")
        w.click(w.find("push button", "OK", root=dialog))
        w.wait_until(lambda: not dialog.showing or None, "the Animation Settings to close")
        if menus.read(w, "File")["Save"][0]:
            raise WalkFailed("OK in the unchanged Animation Settings left the project to save")

    with w.step("File › More Features: no question, nothing to save"):
        w.menu("File", "More Features")
        w.find("push button", "To Front", what="the full level's window")
        no_message_box(w)
        w.window(SAVED_NAME)
        if menus.read(w, "File")["Save"][0]:
            raise WalkFailed("More Features left the saved project to save")

    # ---- 7. The onion skin's count by its menu, which the full level offers.

    with w.step("View › Onion Skin › Next Drawings › One Next Drawing"):
        checks = menus.read(w, "View", "Onion Skin", "Next Drawings")
        if not checks.get("No Next Drawing", (False, False))[1]:
            raise WalkFailed(f"a new project does not start with No Next Drawing checked: {checks}")
        w.menu("View", "Onion Skin", "Next Drawings", "One Next Drawing")
        checks = menus.read(w, "View", "Onion Skin", "Next Drawings")
        if not checks["One Next Drawing"][1] or checks["No Next Drawing"][1]:
            raise WalkFailed(f"the checks do not follow the count: {checks}")

        keys = menus.keys_shown()
        if keys:
            raise WalkFailed(f"string keys shown: {keys}")
        # The count is the project's: saved with it.
        if menus.read(w, "File")["Save"][0]:
            w.menu("File", "Save")
            w.wait_until(lambda: not menus.read(w, "File")["Save"][0] or None, "File › Save to be greyed")

    with w.step("File › Quit without a question"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end without asking")

    # ---- The second run reads the project back.

    with w.step("start again on the same home, File › Recent Files › the project"):
        w.start_program("second-run")
        w.close_welcome()
        w.menu("File", "Recent Files")
        item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                          if SAVED_NAME in i.name and i.rect.w > 0), None),
                            f"{SAVED_NAME} among the recent files")
        w.click(item)
        w.window(SAVED_NAME)

    with w.step("the window shows the elements, the longer exposure and the moved triangle"):
        names = sheet_names(w)
        log(f"    the sheet's elements: {names}")
        for name in ("Foreground", NEW_DRAWING):
            if name not in names:
                raise WalkFailed(f"the reopened sheet names no {name}: {names}")
        _, _, left, right = scroll_timeline_to_bar(w)
        shown = round((right + 1 - left) / cell)
        if shown != LONGER_TO:
            raise WalkFailed(f"the reopened timeline shows the drawing's bar over {shown} frames, not {LONGER_TO}")
        area = w.canvas("Camera View").rect
        expected = w.render_frame(saved, 1, (area.w, area.h), "reopened-frame-1-render")
        w.wait_view_matches(area, expected, "reopened-frame-1", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("the saved project holds the elements, the exposures and the key"):
        facts = w.describe_project(saved)
        for fact in facts:
            log("    " + " ".join(fact))
        elements = [(f[1], f[2]) for f in facts if f[0] == "element"]
        for element in (("Foreground", "drawing"), (NEW_CAMERA, "camera")):
            if element not in elements:
                raise WalkFailed(f"the saved project has no {element[1]} element {element[0]}: {elements}")
        # The new drawing and its clone, which keeps its name.
        if elements.count((NEW_DRAWING, "drawing")) != 2 or not any(kind == "peg" for _, kind in elements):
            raise WalkFailed(f"the saved project lacks {NEW_DRAWING}, its clone or the peg: {elements}")
        exposed = sorted(int(f[2]) for f in facts if f[0] == "exposure" and f[1] == "Foreground")
        if exposed != list(range(1, LONGER_TO + 1)):
            raise WalkFailed(f"Foreground is exposed at frames {exposed}, not 1 to {LONGER_TO}")
        # The Motion tool's move is a key of the drawing's own motion path, away from the origin.
        moved = [f for f in facts if f[0] == "key" and f[1] == "Foreground" and
                 (abs(float(f[3])) > 1 or abs(float(f[4])) > 1)]
        if not moved:
            raise WalkFailed("the saved project holds no key of the Motion tool's move")

    with w.step("File › Quit the second run"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("scene_building", body)
