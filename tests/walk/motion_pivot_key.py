#!/usr/bin/python3
"""The Motion Tool drags the peg's pivot at the current frame: in the sample the Bounce peg has
keys at frames 4, 10, 16 and 22 at one place; with frame 10 current (a click on the peg's track
in the timeline), the pivot dragged in the Camera view moves the key of frame 10 and no other,
as the saved project read back shows."""
import os

import walk as harness
import scene_drags
from walk import WalkFailed

# The frame (from 1) made current, the keys of the sample at the same place, the drag of the
# pivot in pixels and the height of a timeline row.
CURRENT = 10
SAME_PLACE = (4, 10, 16, 22)
MOTION = (120, 0)
ROW_HEIGHT = 20


def keys(w, project):
    """The peg's key lines of the saved project by frame: (x, y, z)."""
    return {int(f[2]): f[3:] for f in w.describe_project(project) if f[0] == "key" and f[1] == "Bounce"}


def body(w):
    sample = os.path.join(os.path.dirname(w.binary), "Resources", "Bouncing_ball_sample.zvp")
    saved = os.path.join(w.documents, "walk-pivot-key.zvp")
    before = keys(w, sample)
    if len({before.get(f) for f in SAME_PLACE}) != 1 or None in {before.get(f) for f in SAME_PLACE}:
        raise WalkFailed(f"the sample's keys at {SAME_PLACE} are not at one place: {before}")

    with w.step("open the sample project from the welcome screen"):
        w.start_program("first-start")
        w.click(w.find("push button", "Open the Sample Project", root=w.window("Introduction")))
        w.window("Bouncing_ball_sample")
        w.maximise(w.main_window())
        w.wait_screen_still()

    with w.step(f"a click on the peg's track at frame {CURRENT} makes it current"):
        y, _, cell, left = scene_drags.ground_row(w)
        # The peg's row lies above the ground's.
        w.click((left + (CURRENT - 1) * cell + cell // 2, y - ROW_HEIGHT))
        w.wait_screen_still()

    with w.step("the Motion Tool drags the peg's pivot in the Camera view"):
        scene_drags.choose_tool(w, "Motion Tool")
        area = w.canvas("Camera View").rect
        seen = w.wait_screen_still(area, "the Camera view to settle")
        pixels = seen.load()
        # The pivot's ring, drawn in pure red at the peg's point of the frame.
        ring = [(x, y) for y in range(seen.height) for x in range(seen.width)
                if pixels[x, y][0] > 200 and pixels[x, y][1] < 40 and pixels[x, y][2] < 40]
        if not ring:
            raise WalkFailed("the Camera view shows no pivot")
        spot = (area.x + sum(p[0] for p in ring) // len(ring), area.y + sum(p[1] for p in ring) // len(ring))
        harness._log(f"    the pivot at {spot}")
        w.drag([spot, (spot[0] + MOTION[0] // 3, spot[1] + MOTION[1] // 3), (spot[0] + MOTION[0], spot[1] + MOTION[1])])
        w.wait_until(lambda: w.grab(area).tobytes() != seen.tobytes() or None, "the Camera view to change")

    with w.step(f"File › Save As...: the saved project has the key of frame {CURRENT} moved, no other"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-pivot-key")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")
        after = keys(w, saved)
        moved = sorted(f for f in after if after[f] != before.get(f))
        for f in SAME_PLACE:
            harness._log(f"    key Bounce {f} {' '.join(after.get(f, ()))}")
        if moved != [CURRENT]:
            raise WalkFailed(f"the drag moved the keys at frames {moved}, not the one at frame {CURRENT}")


if __name__ == "__main__":
    harness.run("motion_pivot_key", body)
