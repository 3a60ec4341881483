#!/usr/bin/python3
"""The scene's commands from the views a new user works in: with the keyboard in the Drawing or
the Camera view, Edit › Elements and View › Dope Sheet act on the current scene, and adding a
peg or a camera says nothing; View › Top View, Side View, their keys and Switch Views show those
views in the scene pane under their titles, at the start level and after More Features; the
element row of the timeline offers the new elements; and View › Onion Skin › Next Drawings sets
the count its checks show, the next drawing appearing in the Drawing view."""
import re

import walk as harness
from walk import WalkFailed

# A pixel of a view counts as drawn when a channel is this far from the view's white field.
DRAWN = 40
# The onion skin's faint next drawing: at least this many pixels of the Drawing view turn from
# the field when it shows (the stroke dragged below covers several hundred).
ONION_PIXELS = 200

ELEMENT_ADDS = ["Add Element...", "Add Drawing Element", "Add Image Element", "Add Sound Element",
                "Add Peg Element", "Add Camera Element", "Add Media Element", "Add Colour Effect",
                "Rename Element...", "Clone Element"]
DOPE_SHEET_ITEMS = ["Show Thumbnails", "Show Element Names", "Show Exposure with Text", "Show Light Table List",
                    "Show Element List"]
SCENE_VIEW = re.compile(r"^(Camera|Top|Side) View$")


def canvas(w, title):
    """The canvas of the view pane with this title."""
    def shown():
        for widget in w.find_all(name=title):
            if widget.role != "label" and widget.rect.w > 50 and widget.rect.h > 50:
                return widget
        return None
    return w.wait_until(shown, f"the {title}")


def scene_view(w):
    """The title of the view the scene pane shows."""
    found = [x for x in w.find_all(name=SCENE_VIEW) if x.role != "label" and x.rect.w > 50]
    return found[0].name if len(found) == 1 else None


def drawn_pixels(image):
    return sum(1 for p in image.getdata() if min(p) < 255 - DRAWN)


def no_message_box(w):
    """Fails when a message box or another dialog of the program shows."""
    boxes = [c for c in w.app().children() if c.role in ("alert", "dialog") and c.showing]
    if boxes:
        raise WalkFailed(f"a message shows: {boxes[0]!r}")


def undo_text(w):
    items = w.open_menu("Edit")
    w.close_menus()
    return items[0][0]


def next_drawing_checks(w):
    """The check marks of View › Onion Skin › Next Drawings, read from the opened menu."""
    checks = dict((text, checked) for text, _, checked in w.open_menu("View", "Onion Skin", "Next Drawings"))
    w.close_menus()
    return checks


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
    """A click with the Select Tool in the view gives it the keyboard and draws nothing."""
    area = canvas(w, title)
    w.click(area.rect.at(0.92, 0.08))
    w.wait_until(lambda: canvas(w, title).has(w.state("focused")), f"the {title} to take the keyboard")


def show_scene_view(w, gesture, expected, title):
    """Runs the gesture and waits for the scene pane to show the view under its title."""
    gesture()
    w.wait_until(lambda: scene_view(w) == expected, f"the scene pane to show the {expected}")
    w.find("label", title, what=f"the pane title '{title}'")
    w.wait_screen_still(canvas(w, expected).rect)


def start(w):
    with w.step("start the program with an empty home and start a new project"):
        w.start_program("first-start")
        w.click(w.find("push button", "Start a New Project"))
        w.window("Untitled")
        w.maximise(w.main_window())
        choose_tool(w, "Select Tool")


def element_commands_from_the_views(w):
    for view in ("Drawing View", "Camera View"):
        with w.step(f"Edit › Elements and View › Dope Sheet with the {view} focused"):
            focus_view(w, view)
            items = dict((text, enabled) for text, enabled, _ in w.open_menu("Edit", "Elements"))
            w.close_menus()
            greyed = [text for text in ELEMENT_ADDS if not items.get(text)]
            if greyed:
                raise WalkFailed(f"greyed or missing in Edit › Elements: {greyed}")
            items = dict((text, enabled) for text, enabled, _ in w.open_menu("View", "Dope Sheet"))
            w.close_menus()
            greyed = [text for text in DOPE_SHEET_ITEMS if not items.get(text)]
            if greyed:
                raise WalkFailed(f"greyed or missing in View › Dope Sheet: {greyed}")

    for view, add in (("Drawing View", "Add Peg Element"), ("Camera View", "Add Camera Element")):
        with w.step(f"Edit › Elements › {add} from the {view}, without a message"):
            focus_view(w, view)
            w.menu("Edit", "Elements", add)
            w.wait_until(lambda: undo_text(w) == "Undo Add Element", "Edit's first item to read 'Undo Add Element'")
            w.wait_screen_still()
            no_message_box(w)
            w.key("ctrl+z")
            w.wait_until(lambda: undo_text(w) != "Undo Add Element", "the element to be taken back")

    with w.step("View › Dope Sheet › Show Thumbnails checks"):
        focus_view(w, "Drawing View")
        w.menu("View", "Dope Sheet", "Show Thumbnails")
        items = dict((text, checked) for text, _, checked in w.open_menu("View", "Dope Sheet"))
        w.close_menus()
        if not items.get("Show Thumbnails"):
            raise WalkFailed("Show Thumbnails is not checked after it was chosen")


def more_features(w):
    with w.step("File › More Features, not saving the changes"):
        w.menu("File", "More Features")
        # A project with changes asks first whether to save them.
        shown = w.wait_until(lambda: (w.find_all("push button", "No", limit=1) or
                                      w.find_all("push button", "To Front", limit=1) or [None])[0],
                             "the question about saving or the full level's window")
        if shown.name == "No":
            w.click(shown)
        w.find("push button", "To Front", what="the full level's window")
        choose_tool(w, "Select Tool")


def scene_views(w, level):
    with w.step(f"View › Top View at the {level}"):
        focus_view(w, "Drawing View")
        show_scene_view(w, lambda: w.menu("View", "Top View"), "Top View", "Top")
    with w.step(f"View › Side View at the {level}"):
        show_scene_view(w, lambda: w.menu("View", "Side View"), "Side View", "Side")
    with w.step(f"Ctrl+2 and Ctrl+3 at the {level}"):
        focus_view(w, "Drawing View")
        show_scene_view(w, lambda: w.key("ctrl+2"), "Camera View", "Camera")
        show_scene_view(w, lambda: w.key("ctrl+3"), "Top View", "Top")
    with w.step(f"Ctrl+4 at the {level}"):
        show_scene_view(w, lambda: w.key("ctrl+4"), "Side View", "Side")
    with w.step(f"View › Switch Views twice at the {level}"):
        show_scene_view(w, lambda: w.menu("View", "Switch Views"), "Camera View", "Camera")
        show_scene_view(w, lambda: w.menu("View", "Switch Views"), "Top View", "Top")
    with w.step(f"View › Camera View at the {level}"):
        show_scene_view(w, lambda: w.menu("View", "Camera View"), "Camera View", "Camera")


def timeline_row_menu(w):
    with w.step("a right click on the timeline's element row offers New › Peg Element"):
        layers = w.find(name="Timeline Layers", what="the timeline's layers pane").rect
        before = w.grab(layers)
        # The first element row, under the frame ruler.
        w.click((layers.x + layers.w // 2, layers.y + 29), button=3)
        items = w.keyboard_context_menu("the element row's menu")
        new = next((i for i in items if w.menu_text(i.name) == "New"), None)
        if new is None or not new.enabled:
            raise WalkFailed(f"the element row's menu has no New: {[i.name for i in items]}")
        w.click(new)
        w.click(w.popup_item("Peg Element", "New › Peg Element"))
        w.wait_until(lambda: w.grab(layers).tobytes() != before.tobytes() or None, "a new row in the timeline")
        w.wait_screen_still()
        no_message_box(w)
        # The peg goes again, and the drawing element's row is current for the drawing below.
        w.key("ctrl+z")
        w.wait_until(lambda: w.grab(layers).tobytes() == before.tobytes() or None, "the new row to go")
        w.click((layers.x + layers.w // 2, layers.y + 29))


def onion_counts(w):
    with w.step("a stroke on frame 2, then back to frame 1"):
        choose_tool(w, "Brush Tool")
        # Play › Navigation › Next Frame by its key: the Play menu has a playback item of that text.
        tracks = w.find(name="Timeline Tracks", what="the timeline's tracks pane").rect
        at_frame_1 = w.grab(tracks)
        w.key(".")
        w.wait_until(lambda: w.grab(tracks).tobytes() != at_frame_1.tobytes() or None, "the timeline at frame 2")
        drawing = canvas(w, "Drawing View").rect.inset(4)
        empty = drawn_pixels(w.grab(drawing))
        w.drag([drawing.at(0.3, 0.3), drawing.at(0.5, 0.6), drawing.at(0.7, 0.3)])
        w.wait_until(lambda: drawn_pixels(w.grab(drawing)) > empty + ONION_PIXELS or None, "the stroke to show")
        w.key(",")
        w.wait_until(lambda: drawn_pixels(w.grab(drawing)) < empty + ONION_PIXELS or None, "frame 1 to show empty")

    with w.step("View › Onion Skin › Next Drawings › One Next Drawing"):
        checks = next_drawing_checks(w)
        if not checks.get("No Next Drawing"):
            raise WalkFailed(f"a new project does not start with No Next Drawing checked: {checks}")
        w.menu("View", "Onion Skin", "Next Drawings", "One Next Drawing")
        w.wait_until(lambda: drawn_pixels(w.grab(drawing)) > empty + ONION_PIXELS or None,
                     "the next drawing to show faintly in the Drawing view")
        checks = next_drawing_checks(w)
        if not checks.get("One Next Drawing") or checks.get("No Next Drawing"):
            raise WalkFailed(f"the checks do not follow the count: {checks}")

    with w.step("Alt+] cycles on from the count the menu set"):
        w.key("alt+]")
        checks = next_drawing_checks(w)
        if not checks.get("Two Next Drawings") or checks.get("One Next Drawing"):
            raise WalkFailed(f"Alt+] did not step from one next drawing to two: {checks}")

    with w.step("View › Onion Skin › Next Drawings › No Next Drawing"):
        w.menu("View", "Onion Skin", "Next Drawings", "No Next Drawing")
        w.wait_until(lambda: drawn_pixels(w.grab(drawing)) < empty + ONION_PIXELS or None,
                     "the next drawing to leave the Drawing view")


def quit_without_saving(w):
    with w.step("File › Quit without saving"):
        w.menu("File", "Quit")
        w.click(w.find("push button", "No", what="the question about saving"))
        w.program.wait_exit("the program to end")


def body(w):
    start(w)
    element_commands_from_the_views(w)
    scene_views(w, "start level")
    more_features(w)
    scene_views(w, "full level")
    timeline_row_menu(w)
    onion_counts(w)
    quit_without_saving(w)


if __name__ == "__main__":
    harness.run("scene_commands", body)
