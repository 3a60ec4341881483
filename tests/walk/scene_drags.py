#!/usr/bin/python3
"""Drags that build a scene: a new user opens the sample (a ball on a peg over a ground), moves
the ball in the Camera view with the Scene Select, Transform and Motion tools, each time pressing
on an empty spot inside the ball's outline (off its paint), and takes every move back with one
Undo; then drags the end of the ground's exposure in the timeline later and earlier, saves, and
finds the moved ball and the longer ground in the saved project's frames."""
import os

import walk as harness
from walk import Rect, WalkFailed

# The sample's colours as the views show them: the ball's paint, the ground's paint, and the
# ground's exposure bar in the timeline (unselected and selected).
BALL = (235, 84, 38)
GROUND = (112, 170, 84)
GROUND_BAR = (128, 128, 0)
SELECTED_BAR = (0, 128, 0)
# Cells an undo gives back are shown selected, in this grey, over the bar.
SELECTED_CELLS = (100, 100, 100)
# A colour counts as one of these within this many levels per channel (antialiased edges,
# the renderers' rounding).
TOLERANCE = 12
# The sample's frames: the ground is exposed on all of them.
FRAMES = 24
# A move lands within this many pixels of where the drag put it: the view rounds the pointer
# into world units and back.
MOVE_SLACK = 4
# The drag that moves the ball, in pixels of the Camera view.
MOVE = (120, 80)


def near(colour, wanted):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour[:3], wanted))


def bounds(image, wanted, step=1):
    """The box (x0, y0, x1, y1) of the pixels of the colour, None when there are none."""
    px = image.load()
    xs, ys = [], []
    for y in range(0, image.height, step):
        for x in range(0, image.width, step):
            if near(px[x, y], wanted):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def ball_on_screen(w, view):
    """The ball's box in screen pixels, once the view has stopped changing."""
    image = w.wait_screen_still(view, "the Camera view to settle")
    box = bounds(image, BALL, 2)
    if box is None:
        raise WalkFailed("the ball is not in the Camera view")
    return (box[0] + view.x, box[1] + view.y, box[2] + view.x, box[3] + view.y)


def empty_spot_inside(w, box):
    """A point inside the ball's outline (the box of its paint) that shows no paint: a corner of
    the box, off the round ball and its rim."""
    x0, y0, x1, y1 = box
    spot = (x1 - 2, y0 + 2)
    colour = w.grab(Rect(spot[0], spot[1], 1, 1)).getpixel((0, 0))
    if near(colour, BALL) or sum(colour) < 3 * 128:
        raise WalkFailed(f"the spot {spot} inside the ball's outline shows the ball ({colour})")
    return spot


def expect_moved(box, before, by, what):
    dx, dy = box[0] - before[0], box[1] - before[1]
    if abs(dx - by[0]) > MOVE_SLACK or abs(dy - by[1]) > MOVE_SLACK:
        raise WalkFailed(f"{what}: the ball moved by ({dx}, {dy}), the drag by {by}")
    harness._log(f"    {what}: the ball moved by ({dx}, {dy})")


def choose_tool(w, name):
    w.click(w.find("check box", name))
    w.wait_until(lambda: w.find("check box", name).checked, f"the {name} to be checked")


def undo(w):
    """Edit › Undo, whatever step it names."""
    w.menu("Edit")
    item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                      if w.menu_text(i.name).startswith("Undo") and i.rect.w > 0), None),
                        "Edit › Undo")
    if not item.enabled:
        raise WalkFailed("Edit › Undo is greyed")
    harness._log(f"    {w.menu_text(item.name)}")
    w.click(item)


def drag_ball(w, view, tool, before):
    """Presses on an empty spot inside the ball's outline and drags it by MOVE."""
    spot = empty_spot_inside(w, before)
    harness._log(f"    {tool}: pressed at {spot}, inside the outline {before}")
    w.drag([spot, (spot[0] + MOVE[0] // 3, spot[1] + MOVE[1] // 3), (spot[0] + MOVE[0], spot[1] + MOVE[1])])
    moved = ball_on_screen(w, view)
    expect_moved(moved, before, MOVE, tool)
    return moved


def ground_row(w):
    """The ground's row in the timeline, below the views: its middle y, the x just past its
    bar's end, a frame's width and the x where the bar begins."""
    camera = w.canvas("Camera View").rect
    strip = Rect(0, camera.y + camera.h, harness.SCREEN[0], 160)
    image = w.grab(strip)
    box = bounds(image, GROUND_BAR)
    if box is None:
        raise WalkFailed("the ground's exposure bar is not in the timeline")
    # The bar's last column of pixels is its dark edge.
    cell = round((box[2] + 2 - box[0]) / FRAMES)
    return strip.y + (box[1] + box[3]) // 2, box[0] + FRAMES * cell, cell, box[0]


def bar_at(w, y, x, cells_too=False):
    """Whether the row shows an exposure (the bar's colour, selected or not) at x; with
    cells_too, selected cells count as well."""
    colour = w.grab(Rect(x, y, 1, 1)).getpixel((0, 0))
    return near(colour, GROUND_BAR) or near(colour, SELECTED_BAR) or (cells_too and near(colour, SELECTED_CELLS))


def wait_bar(w, y, left, cell, first, last, shown, what, cells_too=False):
    """Waits until the row shows (or does not show) its bar over the frames first..last (from 1),
    read a quarter into each frame's cell, clear of the current-frame line in its middle."""
    def ok():
        return all(bar_at(w, y, left + (f - 1) * cell + cell // 4, cells_too) == shown
                   for f in range(first, last + 1))
    w.wait_until(ok, what)


def body(w):
    sample = os.path.join(os.path.dirname(w.binary), "Resources", "Bouncing_ball_sample.zvp")
    saved = os.path.join(w.documents, "walk-drags.zvp")

    with w.step("open the sample from the welcome screen"):
        w.start_program("first-start")
        w.window("Introduction")
        w.click(w.find("push button", "Open the Sample Project"))
        w.window("Bouncing_ball_sample")

    with w.step("maximise the main window"):
        w.maximise(w.main_window())
        view = w.canvas("Camera View").rect.inset(4)
        start = ball_on_screen(w, view)

    with w.step("Scene Select Tool: drag from inside the ball's outline"):
        # The select tool is not offered over a transform tool (the first tool): another comes first.
        choose_tool(w, "Scene Rotate Tool")
        choose_tool(w, "Scene Select Tool")
        drag_ball(w, view, "Scene Select Tool", start)

    with w.step("Edit › Undo takes the select drag back"):
        undo(w)
        expect_moved(ball_on_screen(w, view), start, (0, 0), "after Undo")

    with w.step("Transform Tool: a click inside the outline selects, a drag moves"):
        choose_tool(w, "Transform Tool")
        w.click(empty_spot_inside(w, start))
        expect_moved(ball_on_screen(w, view), start, (0, 0), "the selecting click")
        drag_ball(w, view, "Transform Tool", start)

    with w.step("Edit › Undo takes the transform drag back"):
        undo(w)
        expect_moved(ball_on_screen(w, view), start, (0, 0), "after Undo")

    with w.step("Motion Tool: drag from inside the ball's outline"):
        choose_tool(w, "Motion Tool")
        drag_ball(w, view, "Motion Tool", start)

    with w.step("Edit › Undo takes the motion drag back"):
        undo(w)
        expect_moved(ball_on_screen(w, view), start, (0, 0), "after Undo")

    with w.step("Scene Select Tool: the ball moved to stay"):
        choose_tool(w, "Scene Select Tool")
        drag_ball(w, view, "Scene Select Tool", start)

    with w.step("timeline: the ground's exposure end dragged five frames later"):
        y, end, cell, left = ground_row(w)
        harness._log(f"    the ground's row at y {y}, its bar from x {left} to {end}, {cell} pixels a frame")
        w.drag([(end - 1, y), (end + 2 * cell, y), (end + 5 * cell - cell // 2, y)])
        wait_bar(w, y, left, cell, 1, FRAMES + 5, True, "the ground's bar to reach frame 29")
        wait_bar(w, y, left, cell, FRAMES + 6, FRAMES + 8, False, "the ground's bar to end at frame 29")

    with w.step("timeline: the ground's exposure end dragged back to frame 20"):
        end = left + (FRAMES + 5) * cell
        w.drag([(end - 1, y), (end - 4 * cell, y), (end - 9 * cell - cell // 2, y)])
        wait_bar(w, y, left, cell, 1, 20, True, "the ground's bar to keep frames 1 to 20")
        wait_bar(w, y, left, cell, 21, FRAMES + 5, False, "the ground's bar to end at frame 20")

    with w.step("Edit › Undo gives the ground its frames to 29 back"):
        undo(w)
        # The frames given back show selected; the saved project below shows them exposed.
        wait_bar(w, y, left, cell, 1, FRAMES + 5, True, "the ground's row to reach frame 29 again", True)
        wait_bar(w, y, left, cell, FRAMES + 6, FRAMES + 8, False, "the ground's row to end at frame 29", True)

    with w.step("File › Save As... through the file dialog"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-drags")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")

    with w.step("the saved frames: the ball moved, the ground exposed to frame 29"):
        size = (view.w, view.h)
        before = bounds(w.render_frame(sample, 1, size, "sample-frame-1"), BALL, 2)
        after = bounds(w.render_frame(saved, 1, size, "saved-frame-1"), BALL, 2)
        if before is None or after is None:
            raise WalkFailed(f"no ball in the renders of frame 1 (sample {before}, saved {after})")
        expect_moved(after, before, MOVE, "in the saved project")
        for frame, exposed in ((FRAMES + 5, True), (FRAMES + 6, False)):
            render = w.render_frame(saved, frame, size, f"saved-frame-{frame}")
            if (bounds(render, GROUND, 4) is not None) != exposed:
                raise WalkFailed(f"the saved project's frame {frame} {'lacks' if exposed else 'shows'} the ground")
        harness._log("    the ground shows at frame 29 and not at frame 30")

    with w.step("File › Quit"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("scene_drags", body)
