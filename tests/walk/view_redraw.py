#!/usr/bin/python3
"""The views follow a change at once: a user draws a brush stroke in the Drawing view and sees
it in the Camera view as the off-screen render of the saved frame shows it; a polyline finished
with a double-click and a selection dropped with a click leave no preview or box behind in
either view; View › Rotate View turns the Drawing view with the keyboard in the timeline; a
modal dialog opened over the Camera view and closed leaves the view as it was; File › Revert to
Saved takes a new stroke away again; and the quit's time is printed.

How soon a view follows is printed, not asserted (a loaded machine's time is no finding of the
walk; the benchmark bench/app/view_update_bench.cpp measures it): every check waits for its
condition."""
import os
import time

import walk as harness
from walk import WalkFailed

# The Camera view against the render of the saved frame, as the first walk judges it: the view
# draws its own marks (the camera frame's outline) over the picture, and the screen antialiases
# edges its own way.
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
CONTENT_SHARE = 0.10
# Ink: a pixel dark in every channel (the brush's default colour is black on a white field).
INK = 90
# The tools' previews and the selection's box are drawn in colour (blue lines, red and blue
# anchors): a pixel whose channels lie far apart, as no black stroke, white field or grey
# camera frame has.
COLOUR_SPREAD = 80
# A view counts as free of previews with fewer coloured pixels than this (antialiased grey
# edges never reach the spread; a preview's line across the view has hundreds).
FEW_COLOURED = 20
QUIT_GOAL = 0.5


def ink_pixels(image):
    return sum(1 for r, g, b in image.getdata() if r < INK and g < INK and b < INK)


def coloured_pixels(image):
    return sum(1 for pixel in image.getdata() if max(pixel) - min(pixel) > COLOUR_SPREAD)


def body(w):
    saved = os.path.join(w.documents, "walk-redraw.zvp")

    with w.step("start the program and open a new project"):
        w.start_program("view-redraw")
        w.close_welcome()
        w.maximise(w.main_window())
        w.menu("File", "New Project")
        w.window("Untitled")

    with w.step("File › Save As... the empty project"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-redraw")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")

    def save():
        """File › Save, and waits until the file is written anew."""
        written = os.stat(saved).st_mtime_ns
        w.menu("File", "Save")
        w.wait_until(lambda: os.stat(saved).st_mtime_ns != written or None, f"{saved} to be saved again")

    drawing = w.canvas("Drawing View").rect
    camera = w.canvas("Camera View").rect

    def strokes_shown_after(gesture, what, least_ink):
        """Makes the gesture and waits until both views show more ink; answers the Camera
        view's picture as first seen with it, and how long after the gesture it came."""
        before = (ink_pixels(w.grab(drawing.inset(4))), ink_pixels(w.grab(camera.inset(4))))
        gesture()
        done = time.monotonic()
        seen = w.wait_until(lambda: (lambda shot: shot if ink_pixels(shot.crop((4, 4, shot.width - 4, shot.height - 4)))
                                     > before[1] + least_ink else None)(w.grab(camera)),
                            f"{what} to show in the Camera view")
        came = time.monotonic() - done
        w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > before[0] + least_ink or None,
                     f"{what} to show in the Drawing view")
        return seen, came

    with w.step("a second brush stroke shows in the Camera view as the render of the saved frame"):
        w.click(w.find("check box", "Brush Tool"))
        w.wait_until(lambda: w.find("check box", "Brush Tool").checked, "the Brush Tool to be checked")
        # The first stroke makes the drawing of the empty cell; the second only adds to it.
        strokes_shown_after(lambda: w.drag([drawing.at(0.25, 0.3), drawing.at(0.45, 0.45), drawing.at(0.7, 0.35)]),
                            "the first stroke", 30)
        seen, came = strokes_shown_after(
            lambda: w.drag([drawing.at(0.25, 0.55), drawing.at(0.45, 0.7), drawing.at(0.6, 0.55),
                            drawing.at(0.75, 0.7)]), "the second stroke", 30)
        harness._log(f"    the Camera view showed the second stroke {came:.2f} s after its release "
                     "(the walk looks every 0.05 s and a look takes a screenshot)")
        save()
        expected = w.render_frame(saved, 1, (camera.w, camera.h), "two-strokes-render")
        w.compare(seen, expected, "two-strokes-first-seen", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("Tools › Polyline Tool: three clicks and a double-click leave no preview in either view"):
        w.menu("Tools", "Polyline Tool")
        w.wait_screen_still(what="the menu to close")
        for number, point in enumerate([drawing.at(0.2, 0.8), drawing.at(0.4, 0.9), drawing.at(0.6, 0.8)], start=1):
            shown = coloured_pixels(w.grab(drawing.inset(4)))
            w.click(point)
            w.wait_until(lambda shown=shown: coloured_pixels(w.grab(drawing.inset(4))) > shown or None,
                         f"the polyline's preview to show its anchor {number}")
        last = drawing.at(0.8, 0.9)
        w.double_click(last)
        for view, name in ((drawing, "Drawing"), (camera, "Camera")):
            w.wait_until(lambda view=view: coloured_pixels(w.grab(view.inset(4))) < FEW_COLOURED or None,
                         f"the polyline's preview to go from the {name} view")
        save()
        expected = w.render_frame(saved, 1, (camera.w, camera.h), "polyline-render")
        w.wait_view_matches(camera, expected, "polyline-camera", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("Tools › Select Tool: a box selects the strokes, a click elsewhere drops it in both views"):
        w.menu("Tools", "Select Tool")
        w.wait_screen_still(what="the menu to close")
        w.drag([drawing.at(0.1, 0.2), drawing.at(0.9, 0.78)])
        w.wait_until(lambda: coloured_pixels(w.grab(camera.inset(4))) > 100 or None,
                     "the selection's box to show in the Camera view")
        w.click(drawing.at(0.5, 0.97))
        for view, name in ((drawing, "Drawing"), (camera, "Camera")):
            w.wait_until(lambda view=view: coloured_pixels(w.grab(view.inset(4))) < FEW_COLOURED or None,
                         f"the selection's box to go from the {name} view")
        expected = w.render_frame(saved, 1, (camera.w, camera.h), "deselected-render")
        w.wait_view_matches(camera, expected, "deselected-camera", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("View › Rotate View Clockwise with the keyboard in the timeline turns the Drawing view, "
                "Counterclockwise turns it back"):
        # a click on the empty foot of the timeline's layers pane gives the timeline the keyboard
        layers = w.find(name="Timeline Layers", what="the timeline's layers pane").rect
        w.click(layers.at(0.5, 0.92))
        w.wait_screen_still(what="the click in the timeline")
        upright = w.grab(drawing.inset(4))

        def changed_pixels(shot):
            return sum(1 for a, b in zip(shot.getdata(), upright.getdata()) if max(abs(x - y) for x, y in zip(a, b)) > VIEW_LEVEL)

        w.menu("View", "Rotate View Clockwise")
        w.wait_until(lambda: changed_pixels(w.grab(drawing.inset(4))) > 200 or None, "the Drawing view to turn")
        w.screenshot("drawing view turned")
        w.menu("View", "Rotate View Counterclockwise")
        w.wait_until(lambda: changed_pixels(w.grab(drawing.inset(4))) < FEW_COLOURED or None,
                     "the Drawing view to turn back upright")

    with w.step("File › Animation Settings... over the Camera view, then Cancel"):
        before = w.grab(camera)
        w.menu("File", "Animation Settings...")
        dialog = w.window("Animation Settings")
        box = dialog.rect
        harness._log(f"    the dialog at {box}, the Camera view at {camera}")
        w.wait_screen_still(what="the dialog to be drawn")
        # Around the dialog the view keeps its picture while the dialog is up.
        shown = w.grab(camera)
        outside = [(x, y) for x in range(0, camera.w, 7) for y in range(0, camera.h, 7)
                   if not (box.x - 8 <= camera.x + x < box.x + box.w + 8 and box.y - 40 <= camera.y + y < box.y + box.h + 8)]
        changed = sum(1 for p in outside if max(abs(a - b) for a, b in zip(shown.getpixel(p), before.getpixel(p))) > VIEW_LEVEL)
        if changed > len(outside) * VIEW_SHARE:
            shown.save(os.path.join(w.artifacts, "dialog-camera-seen.png"))
            raise WalkFailed(f"{changed} of {len(outside)} sampled pixels of the Camera view around the dialog changed")
        w.click(w.find("push button", "Cancel", root=dialog))
        w.wait_until(lambda: not any(c.name == "Animation Settings" and c.showing for c in w.app().children()),
                     "the dialog to close")
        expected = w.render_frame(saved, 1, (camera.w, camera.h), "after-dialog-render")
        w.wait_view_matches(camera, expected, "after-dialog-camera", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("a stroke, then File › Revert to Saved and Revert: the saved drawing shows again"):
        w.menu("Tools", "Brush Tool")
        w.wait_screen_still(what="the menu to close")
        saved_ink = ink_pixels(w.grab(drawing.inset(4)))
        w.drag([drawing.at(0.2, 0.15), drawing.at(0.5, 0.1), drawing.at(0.8, 0.15)])
        w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > saved_ink + 30 or None, "the new stroke to show")
        w.menu("File", "Revert to Saved")
        question = w.wait_until(lambda: next((c for c in w.app().children() if c.role in ("alert", "dialog") and c.showing),
                                             None), "the question whether to revert")
        w.click(w.find("push button", "Revert", root=question))
        w.window("walk-redraw")
        drawing = w.canvas("Drawing View").rect
        w.wait_until(lambda: abs(ink_pixels(w.grab(drawing.inset(4))) - saved_ink) <= 10 or None,
                     "the Drawing view to show the saved drawing, without the new stroke")
        file_items = {text: enabled for text, enabled, _ in w.open_menu("File")}
        w.close_menus()
        if file_items.get("Save") or file_items.get("Revert to Saved"):
            raise WalkFailed(f"the reverted project is left modified: {file_items}")

    with w.step("File › Quit"):
        clicked = w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        harness._log(f"    quit took {time.monotonic() - clicked:.2f} s from the click on Quit to the program's exit"
                     f" (goal {QUIT_GOAL:.1f} s)")


if __name__ == "__main__":
    harness.run("view_redraw", body)
