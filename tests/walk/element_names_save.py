#!/usr/bin/python3
"""A user renames the drawn element and gives its old name to a new element before saving again.

From an empty home and the welcome screen's new project, at the level File › More Features gives:
a triangle drawn in Foreground, File ›
Save As; Edit › Elements › Rename Element... makes Foreground Sky, Add Drawing Element adds an
element that is renamed Foreground, and a stroke drawn in it; a sound is imported; File › Save
saves without a message. A second run reopens the project from Recent Files: Sky shows the
triangle and Foreground the stroke, and the Camera view shows what the saved project renders.
The sizes of the saved project's files are logged (the sound and the template copy)."""
import os
import random
import wave
import zipfile

import walk as harness
from walk import WalkFailed

log = harness._log

SAVED_NAME = "walk-element-names"
INK = 90
STROKE_PIXELS = 150
# The Camera view against the off-screen render of the saved frame (as the first walk judges it).
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
CONTENT_SHARE = 0.10
# The triangle sits in the view's upper middle, the stroke in its lower left: a view showing one
# has ink in its own box and none in the other's.
TRIANGLE = [(0.35, 0.3), (0.5, 0.55), (0.65, 0.3), (0.36, 0.3)]
TRIANGLE_BOX = (0.3, 0.25, 0.7, 0.6)
STROKE = [(0.15, 0.8), (0.25, 0.7), (0.35, 0.8), (0.45, 0.7)]
STROKE_BOX = (0.1, 0.65, 0.5, 0.85)
SOUND_SECONDS = 3


def ink_pixels(image):
    return sum(1 for p in image.getdata() if max(p[:3]) <= INK)


def box(rect, fractions):
    left, top, right, bottom = fractions
    x0, y0 = rect.at(left, top)
    x1, y1 = rect.at(right, bottom)
    return harness.Rect(x0, y0, x1 - x0, y1 - y0)


def sheet(w):
    return w.find("table", "Exposure Sheet")


def sheet_names(w):
    return [h.name for h in w.find_all("table row header", root=sheet(w))]


def sheet_cells(w):
    return [c.name for c in w.find_all("table cell", root=sheet(w), limit=200)]


def message_boxes(w):
    return [c for c in w.app().children() if c.role in ("alert", "dialog") and c.showing]


def choose_tool(w, name):
    def chosen():
        found = w.find("check box", name)
        if found.checked:
            return True
        w.click(found)
        return None

    w.wait_until(chosen, f"the {name} to be checked")


def focus_drawing_view(w):
    view = w.canvas("Drawing View")
    w.click(view.rect.at(0.92, 0.08))
    w.wait_until(lambda: view.has(w.state("focused")), "the Drawing View to take the keyboard")


def rename_current(w, name):
    w.menu("Edit", "Elements", "Rename Element...")
    dialog = w.window("Rename")
    field = w.find("text", root=dialog, what="the name field")
    w.wait_until(lambda: field.has(w.state("focused")), "the name field to take the keyboard")
    w.key("ctrl+a")
    w.type(name)
    w.wait_until(lambda: field.text() == name, f"the field to read '{name}'")
    w.click(w.find("push button", "OK", root=dialog))
    w.wait_until(lambda: not dialog.showing, "the rename dialog to close")
    w.wait_until(lambda: name in sheet_names(w) or None, f"the sheet to name {name}")


def draw(w, points, where):
    choose_tool(w, "Brush Tool")
    view = w.canvas("Drawing View").rect
    w.drag([view.at(x, y) for x, y in points])
    w.wait_until(lambda: ink_pixels(w.grab(box(view, where).inset(2))) > STROKE_PIXELS or None,
                 "the stroke to show in the Drawing View")


def shows_only(w, name, own, other):
    """The element chosen in the sheet shows its own drawing in the Drawing View, not the other's."""
    header = w.wait_until(lambda: next((h for h in w.find_all("table row header", root=sheet(w)) if h.name == name),
                                       None), f"the sheet's row header {name}")
    w.click(header)
    view = w.canvas("Drawing View").rect
    w.wait_until(lambda: ink_pixels(w.grab(box(view, own).inset(2))) > STROKE_PIXELS or None,
                 f"{name}'s drawing to show in the Drawing View")
    w.wait_screen_still()
    w.screenshot(f"{w.step_number:02d}-{name.lower()}")
    stray = ink_pixels(w.grab(box(view, other).inset(2)))
    if stray > STROKE_PIXELS:
        raise WalkFailed(f"{name} shows the other element's drawing as well ({stray} ink pixels)")


def make_sound(path):
    """Seconds of 16-bit stereo noise at 44.1 kHz: as large packed as unpacked."""
    random.seed(7)
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(random.randbytes(SOUND_SECONDS * 44100 * 4))


def body(w):
    saved = os.path.join(w.documents, f"{SAVED_NAME}.zvp")
    sound = os.path.join(w.root, "noise.wav")
    make_sound(sound)

    with w.step("start with an empty home, Start a New Project, File › More Features, a triangle in Foreground"):
        w.start_program("first-run")
        w.click(w.find("push button", "Start a New Project", root=w.window("Introduction")))
        w.window("Untitled")
        w.maximise(w.main_window())
        w.menu("File", "More Features")
        w.find(name="Timeline Layers", what="the timeline's layers pane of the next level")
        draw(w, TRIANGLE, TRIANGLE_BOX)
        w.wait_until(lambda: "Foreground: 1" in sheet_cells(w) or None, "the sheet's cell to name the drawing")

    with w.step("File › Save As... through the file dialog"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window(SAVED_NAME)
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")

    with w.step("Foreground renamed Sky; a new drawing element renamed Foreground, a stroke drawn in it"):
        choose_tool(w, "Select Tool")
        focus_drawing_view(w)
        rename_current(w, "Sky")
        count = len(sheet_names(w))
        focus_drawing_view(w)
        w.menu("Edit", "Elements", "Add Drawing Element")
        w.wait_until(lambda: len(sheet_names(w)) == count + 1 or None, "a new element in the sheet")
        focus_drawing_view(w)
        rename_current(w, "Foreground")
        log(f"    the sheet's elements: {sheet_names(w)}")
        draw(w, STROKE, STROKE_BOX)
        w.wait_until(lambda: "Foreground: 1" in sheet_cells(w) or None, "the sheet's cell to name the new drawing")

    with w.step("File › Import Files... a sound"):
        count = len(sheet_names(w))
        w.menu("File", "Import Files...")
        w.file_dialog(sound)
        w.wait_until(lambda: len(sheet_names(w)) > count or None, "the sound to show in the exposure sheet")
        log(f"    the sheet's elements: {sheet_names(w)}")

    with w.step("File › Save: no message, the project saved"):
        before = os.stat(saved)
        w.menu("File", "Save")

        def ended():
            if message_boxes(w):
                return True
            now = os.stat(saved)
            return (now.st_mtime_ns, now.st_ino) != (before.st_mtime_ns, before.st_ino) or None

        w.wait_until(ended, "the save to end")
        w.wait_screen_still()
        boxes = message_boxes(w)
        if boxes:
            w.screenshot(f"{w.step_number:02d}-message")
            texts = [x.name for x in w.find_all(root=boxes[0]) if x.name]
            raise WalkFailed(f"the save shows a message: {texts}")
        items = w.open_menu("File")
        w.close_menus(w.main_window())
        if any(text == "Save" and enabled for text, enabled, _ in items):
            raise WalkFailed("File › Save is still offered after the save")
        with zipfile.ZipFile(saved) as packed:
            entries = {i.filename: (i.file_size, i.compress_size) for i in packed.infolist()}
        for name, (size, packed_size) in sorted(entries.items()):
            log(f"    {name}: {size} bytes, {packed_size} packed")
        log(f"    the project file: {os.path.getsize(saved)} bytes; the sound: {os.path.getsize(sound)} bytes")
        for drawing in ("Sky-1.kxd", "Foreground-1.kxd"):
            if not any(name.endswith("/Drawing/" + drawing) for name in entries):
                raise WalkFailed(f"the saved project holds no {drawing}: {sorted(entries)}")

    with w.step("File › Quit"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end without asking")

    with w.step("start again on the same home, File › Recent Files › the project"):
        w.start_program("second-run")
        w.close_welcome()
        w.menu("File", "Recent Files")
        item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                          if SAVED_NAME in i.name and i.rect.w > 0), None),
                            f"{SAVED_NAME} among the recent files")
        w.click(item)
        w.window(SAVED_NAME)
        names = sheet_names(w)
        log(f"    the sheet's elements: {names}")
        for name in ("Sky", "Foreground"):
            if names.count(name) != 1:
                raise WalkFailed(f"the reopened sheet does not name {name} once: {names}")

    with w.step("Sky shows the triangle, Foreground the stroke; the Camera view shows the saved frame"):
        shows_only(w, "Sky", TRIANGLE_BOX, STROKE_BOX)
        shows_only(w, "Foreground", STROKE_BOX, TRIANGLE_BOX)
        area = w.canvas("Camera View").rect
        expected = w.render_frame(saved, 1, (area.w, area.h), "reopened-frame-1-render")
        w.wait_view_matches(area, expected, "reopened-frame-1", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("File › Quit the second run"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("element_names_save", body)
