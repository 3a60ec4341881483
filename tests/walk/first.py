#!/usr/bin/python3
"""The first walk: a new user starts the program, opens the sample from the welcome screen and
sees its first frame, starts a new project, draws a stroke with the brush, saves it through the
file dialog, quits, and finds the stroke again after reopening it from Recent Files."""
import os
import time

import walk as harness
from walk import WalkFailed

# A view on the screen against the off-screen render of the same frame, in the maximised window.
# The view draws its own marks over the picture (the camera frame's outline, the peg's pivot
# path and pivot: about 2 % of the Camera view's pixels in the sample), and the screen's renderer
# antialiases edges its own way: a pixel counts as differing past 40 levels in every channel
# from the render's pixels around it, and at most 2.5 % of the view's pixels may. The render of
# another frame of the sample (the ball elsewhere) differs in about 4.4 %, so the check tells
# frames apart.
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
# Of what the render draws (its pixels apart from the background), at most this share may differ
# in the view: the pivot path crosses the sample's ground, and a stroke's antialiased rim may
# fall a level band apart; a stroke missing from the view differs whole.
CONTENT_SHARE = 0.10
# What a quit may take, from the click on File › Quit to the program's exit: printed beside the
# time seen, not asserted (a loaded machine's time is no finding of the walk).
QUIT_GOAL = 0.5
# Ink: a pixel dark in every channel (the brush's default colour is black on a white field).
INK = 90


def ink_pixels(image):
    return sum(1 for r, g, b in image.getdata() if r < INK and g < INK and b < INK)


def view_matches_render(w, title, project, frame, name):
    """Waits until the view shows the project's frame as its off-screen render does."""
    area = w.canvas(title).rect
    expected = w.render_frame(project, frame, (area.w, area.h), f"{name}-render")
    seen = w.wait_view_matches(area, expected, name, VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)
    return seen, area


def body(w):
    sample = os.path.join(os.path.dirname(w.binary), "Resources", "Bouncing_ball_sample.zvp")
    saved = os.path.join(w.documents, "walk-stroke.zvp")

    with w.step("start the program with an empty home"):
        started = time.monotonic()
        w.start_program("first-start")
        intro = w.window("Introduction")
        w.find("push button", "Open the Sample Project", root=intro)
        harness._log(f"    the welcome screen showed {time.monotonic() - started:.1f} s after the start")

    with w.step("open the sample project from the welcome screen"):
        w.click(w.find("push button", "Open the Sample Project"))
        w.window("Bouncing_ball_sample")

    with w.step("maximise the main window by its title bar"):
        w.maximise(w.main_window())

    with w.step("the sample's first frame in the Camera view"):
        seen, area = view_matches_render(w, "Camera View", sample, 1, "sample-frame-1")
        other = w.render_frame(sample, 12, (area.w, area.h), "sample-frame-12-render")
        share = w.compare(seen, other, "sample-frame-1-against-12", VIEW_LEVEL, None)
        if share <= VIEW_SHARE:
            raise WalkFailed(f"the view matches the render of frame 12 as well ({share:.2%} differ): the check "
                             "cannot tell frames apart")

    with w.step("File › New Project"):
        w.menu("File", "New Project")
        w.window("Untitled")

    with w.step("a brush stroke dragged in the Drawing view"):
        w.click(w.find("check box", "Brush Tool"))
        w.wait_until(lambda: w.find("check box", "Brush Tool").checked, "the Brush Tool to be checked")
        drawing = w.canvas("Drawing View").rect
        camera = w.canvas("Camera View").rect
        before = (ink_pixels(w.grab(drawing.inset(4))), ink_pixels(w.grab(camera.inset(4))))
        w.drag([drawing.at(0.25, 0.35), drawing.at(0.45, 0.55), drawing.at(0.6, 0.4), drawing.at(0.75, 0.6)])
        seen = w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > before[0] + 100 or None,
                            "the stroke to show in the Drawing view")
        w.wait_until(lambda: ink_pixels(w.grab(camera.inset(4))) > before[1] + 30 or None,
                     "the stroke to show in the Camera view")
        harness._log(f"    ink before {before}, after: Drawing {ink_pixels(w.grab(drawing.inset(4)))}, "
                     f"Camera {ink_pixels(w.grab(camera.inset(4)))} pixels")

    with w.step("File › Save As... through the file dialog"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-stroke")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")

    with w.step("the saved frame in the Camera view"):
        view_matches_render(w, "Camera View", saved, 1, "saved-frame-1")

    with w.step("File › Quit"):
        clicked = w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        harness._log(f"    quit took {time.monotonic() - clicked:.2f} s from the click on Quit to the program's exit"
                     f" (goal {QUIT_GOAL:.1f} s)")

    with w.step("start again on the same home"):
        w.start_program("second-start")
        w.close_welcome()

    with w.step("File › Recent Files › walk-stroke"):
        w.menu("File", "Recent Files")
        item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                          if "walk-stroke" in i.name and i.rect.w > 0), None),
                            "walk-stroke among the recent files")
        w.click(item)
        w.window("walk-stroke")

    with w.step("the stroke is there after the reopen"):
        view_matches_render(w, "Camera View", saved, 1, "reopened-frame-1")
        drawing = w.canvas("Drawing View").rect
        w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > 100, "the stroke to show in the Drawing view")
        facts = w.describe_project(saved)
        exposed = [f for f in facts if f[0] == "exposure" and f[2] == "1"]
        if not exposed:
            raise WalkFailed(f"the saved project exposes no drawing at frame 1: {facts}")

    with w.step("File › Quit the second run"):
        clicked = w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        harness._log(f"    quit took {time.monotonic() - clicked:.2f} s from the click on Quit to the program's exit"
                     f" (goal {QUIT_GOAL:.1f} s)")


if __name__ == "__main__":
    harness.run("first", body)
