#!/usr/bin/python3
"""The exposure sheet as a new user meets it: the sample opened from the welcome screen shows its
elements by name beside their rows with their exposures in the cells, in a pane beside the views
that the user widens by dragging its handle; the timeline names its layers beside the tracks."""
import walk as harness
from walk import WalkFailed

# The element names (90 pixels) and more than a frame of 100, beside the views at their least
# width in the window as it starts: less is no sheet to work in.
LEAST_PANE_WIDTH = 230
DRAG = 300


def sheet(w):
    return w.find("table", "Exposure Sheet")


def body(w):
    with w.step("start the program with an empty home"):
        w.start_program("first-start")
        w.find("push button", "Open the Sample Project", root=w.window("Introduction"))

    with w.step("open the sample project from the welcome screen"):
        w.click(w.find("push button", "Open the Sample Project"))
        w.window("Bouncing_ball_sample")
        w.wait_screen_still()
        width = sheet(w).rect.w
        harness._log(f"    the sheet is {width} px wide in the window as it starts")
        if width < LEAST_PANE_WIDTH:
            raise WalkFailed(f"the exposure sheet is {width} px wide at the first start")

    with w.step("maximise the main window by its title bar"):
        w.maximise(w.main_window())
        w.wait_screen_still()

    with w.step("the sheet names the sample's elements beside their rows and shows their exposures"):
        table = sheet(w)
        names = [h.name for h in w.find_all("table row header", root=table)]
        for name in ("Ball", "Ground"):
            if name not in names:
                raise WalkFailed(f"no row of the exposure sheet is named {name}: {names}")
        cells = [c.name for c in w.find_all("table cell", root=table, limit=200)]
        if not any(c and c != "|" for c in cells) or "|" not in cells:
            raise WalkFailed(f"the cells show no drawing name and hold mark: {cells[:12]}")
        r = table.rect
        w.grab(harness.Rect(r.x, r.y, min(r.w, 600), min(r.h, 200))).save(f"{w.artifacts}/sheet.png")

    with w.step("the timeline shows its layers pane beside the tracks"):
        layers = w.find(None, "Timeline Layers").rect
        tracks = w.find(None, "Timeline Tracks").rect
        if layers.w < 75 or layers.x + layers.w > tracks.x + 1:
            raise WalkFailed(f"the layers pane {layers} does not stand beside the tracks {tracks}")
        # The pane paints the layers' names itself: judged from the screenshot (dark text on it).
        picture = w.grab(layers)
        ink = sum(1 for r, g, b in picture.getdata() if r < 90 and g < 90 and b < 90)
        picture.save(f"{w.artifacts}/timeline-layers.png")
        if ink < 50:
            raise WalkFailed(f"the layers pane shows no names ({ink} dark pixels)")

    with w.step("drag the sheet's handle to the left"):
        before = sheet(w).rect
        handle = w.find(None, "Exposure Sheet Width").rect
        y = handle.y + handle.h // 2
        x = handle.x + handle.w // 2
        w.drag([(x, y), (x - DRAG, y)])
        w.wait_screen_still()
        after = sheet(w).rect
        harness._log(f"    the sheet went from {before.w} to {after.w} px")
        if abs(after.w - before.w - DRAG) > 8:
            raise WalkFailed(f"the drag of {DRAG} px widened the sheet from {before.w} to {after.w} px")


harness.run("exposure_sheet", body)
