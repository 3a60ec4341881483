#!/usr/bin/python3
"""Playback as a new user meets it: the sample opened from the welcome screen, then at the full
level Play › Play Movie, Play Scene, Play All and Play, each from the menu and from its key,
played at one frame a second so that each frame holds still while the Camera view is compared
with the off-screen render of the same frame (the scene as its movie is exported); the loop
switch ending or repeating what plays, the frame rate commands setting its pace, and a motion
keyed in the walk (Insert Keyframe on the peg's track, its pivot dragged with the Motion Tool)
shown in playback at its frames."""
import os
import time

import scene_drags
import walk as harness
from walk import WalkFailed

# A view during playback against the off-screen render of the frame: playback draws the scene
# as the exported movie does (no peg, camera or path marks), so only the two renderers' edges
# may differ: a pixel counts past 10 % of the levels in a channel from the render's pixels
# around it, and at most 1 % of the view's pixels may.
LEVEL = 25
SHARE = 0.01
# Stopped, the view draws its marks over the frame (the camera's outline, the peg's pivot
# path): about 2 % of the Camera view's pixels in the sample, judged as the first walk does.
STOPPED_LEVEL = 40
STOPPED_SHARE = 0.025
# The frames (from 1) caught in each playback: the ball high, halfway down and on the ground in
# the sample's bounce, far enough apart for the check to tell them apart. The first is the
# second frame played, so that a frame goes by while the command's menu closes.
CAUGHT = (2, 4, 7)
# The sample's frames.
FRAMES = 24
# The frame (from 1) the peg gets a key at, the Motion Tool's drag of its pivot there in pixels
# of the Camera view, and the height of a timeline row.
KEYED_AT = 10
MOTION = (120, 0)
ROW_HEIGHT = 20
# At one frame a second the view shows frame 7 five ticks after frame 2; frame 2 is caught at
# most a tick after it showed, so at least four seconds lie between the two sightings, however
# slow the machine (playback never runs ahead of its timer).
LEAST_SECONDS_2_TO_7 = 4.0
# At two frames a second playback ends 21 ticks after frame 4 shows (frame 24 is shown for a
# tick), frame 4 being caught within a tick: at least 10 s after it is seen.
LEAST_SECONDS_4_TO_END_AT_2FPS = 10.0
# How long the walk looks for a frame before it starts the playback again: the whole scene's
# time at one frame a second and some; and how often it starts again.
ONE_PASS_SECONDS = 40
ATTEMPTS = 3

PLAYS = (
    ("Play Movie", "ctrl+Return"),
    ("Play Scene", "ctrl+shift+Return"),
    ("Play All", "ctrl+alt+Return"),
    ("Play", "Return"),
)


def camera(w):
    return w.canvas("Camera View").rect


_renders = {}


def render(w, project, frame):
    """The off-screen render of the project's frame for the Camera view, made once: playback
    does not wait for it."""
    key = (project, frame, os.path.getmtime(project))
    if key not in _renders:
        area = camera(w)
        name = f"{os.path.splitext(os.path.basename(project))[0]}-{frame}-{len(_renders)}-render"
        _renders[key] = w.render_frame(project, frame, (area.w, area.h), name)
    return _renders[key]


def shows(w, project, frame, name, stopped=False, patience=harness.PATIENCE, area=None):
    """Waits until the Camera view (at area, when known) shows the project's frame as its
    render does (stopped: with the view's marks over it); answers the time it was seen and the
    picture."""
    expected = render(w, project, frame)
    level, share = (STOPPED_LEVEL, STOPPED_SHARE) if stopped else (LEVEL, SHARE)
    seen = w.wait_view_matches(area or camera(w), expected, name, level, share, patience=patience)
    return time.monotonic(), seen


def play_items(w):
    items = {text: (enabled, checked) for text, enabled, checked in w.open_menu("Play")}
    w.close_menus()
    return items


def rate_checks(w):
    checks = {text: checked for text, _, checked in w.open_menu("Play", "Frame Rate")}
    w.close_menus()
    return checks


def playing(w):
    return play_items(w).get("Stop", (False, False))[0]


def stop(w):
    """Play › Stop, which is greyed unless something plays."""
    w.menu("Play", "Stop")


def set_rate(w, item):
    w.menu("Play", "Frame Rate", item)
    checks = rate_checks(w)
    if not checks.get(item) or sum(1 for c in checks.values() if c) != 1:
        raise WalkFailed(f"Play › Frame Rate › {item} is not the one checked: {checks}")


def set_loop(w, on):
    if play_items(w).get("Loop", (True, False))[1] != on:
        w.menu("Play", "Loop")
    w.wait_until(lambda: play_items(w).get("Loop", (True, not on))[1] == on, f"Play › Loop to be {'on' if on else 'off'}")


def to_first_frame(w, project):
    """Play › First Frame, which is greyed while something plays."""
    w.menu("Play", "First Frame")
    shows(w, project, 1, "first-frame", stopped=True)


def catch_frames(w, project, label, patience, area):
    """The frames of CAUGHT in turn in the Camera view (at area) as playback runs; answers the
    times. Between two frames the walk only grabs and compares pixels: a look into the
    accessibility tree waits for the program, which is busy drawing while it plays, and on a
    loaded machine took longer than a frame shows."""
    times = []
    for frame in CAUGHT:
        at, seen = shows(w, project, frame, f"{label}-frame-{frame}", patience=patience, area=area)
        times.append(at)
        if frame != CAUGHT[0]:
            other = render(w, project, CAUGHT[0])
            share = w.compare(seen, other, f"{label}-frame-{frame}-against-{CAUGHT[0]}", LEVEL, None)
            if share <= SHARE:
                raise WalkFailed(f"{label}: frame {frame} matches the render of frame {CAUGHT[0]} as well "
                                 f"({share:.2%} differ): the check cannot tell the frames apart")
    return times


def play_and_catch(w, project, label, start):
    """Starts playback and catches the frames of CAUGHT. A loaded machine may keep the walk
    from looking while a frame shows, and the movie plays once: a frame not seen within a
    scene's playing starts the command again, three times at most."""
    for frame in CAUGHT:
        render(w, project, frame)
    area = camera(w)
    for attempt in range(1, ATTEMPTS + 1):
        start()
        try:
            times = catch_frames(w, project, label, harness.PATIENCE if attempt == ATTEMPTS else ONE_PASS_SECONDS,
                                 area)
            break
        except WalkFailed as why:
            if attempt == ATTEMPTS:
                raise WalkFailed(f"{label}: no attempt of {ATTEMPTS} saw every frame; the last: {why}") from why
            harness._log(f"    {label}: attempt {attempt} missed a frame ({why}); starting again")
            if playing(w):
                stop(w)
    harness._log(f"    {label}: frames {CAUGHT} seen {times[-1] - times[0]:.1f} s apart")
    if times[-1] - times[0] < LEAST_SECONDS_2_TO_7:
        raise WalkFailed(f"{label}: frames {CAUGHT[0]} to {CAUGHT[-1]} passed in {times[-1] - times[0]:.1f} s "
                         f"at one frame a second")
    stop(w)


def body(w):
    sample = os.path.join(os.path.dirname(w.binary), "Resources", "Bouncing_ball_sample.zvp")
    saved = os.path.join(w.documents, "walk-playback.zvp")

    with w.step("open the sample from the welcome screen"):
        w.start_program("first-start")
        w.window("Introduction")
        w.click(w.find("push button", "Open the Sample Project"))
        w.window("Bouncing_ball_sample")
        w.maximise(w.main_window())

    with w.step("the start level's Play menu offers Play Movie"):
        items = play_items(w)
        if not items.get("Play Movie", (False, False))[0]:
            raise WalkFailed(f"Play › Play Movie is missing or greyed: {items}")

    with w.step("File › More Features"):
        w.menu("File", "More Features")
        w.find("push button", "To Front", what="the full level's window")
        w.window("Bouncing_ball_sample")
        w.maximise(w.main_window())
        items = play_items(w)
        missing = [t for t in ("Play Movie", "Play Scene", "Play All", "Play", "Stop") if t not in items]
        if missing:
            raise WalkFailed(f"the full level's Play menu lacks {missing}: {items}")

    with w.step("Play › Frame Rate › 1 Frame per Second"):
        set_rate(w, "1 Frame per Second")
        set_loop(w, True)
        for frame in (1,) + CAUGHT:
            render(w, sample, frame)

    for name, key in PLAYS:
        for how in ("menu", "key"):
            with w.step(f"{name} from the {how} ({key}), frames {CAUGHT} against their renders"):
                if name == "Play":
                    to_first_frame(w, sample)
                if how == "menu":
                    play_and_catch(w, sample, f"{name}-menu".replace(" ", "-"), lambda: w.menu("Play", name))
                else:
                    play_and_catch(w, sample, f"{name}-key".replace(" ", "-"), lambda: w.key(key))

    with w.step("Insert Keyframe on the Bounce peg at frame 10, from the timeline's track menu"):
        y, _, cell, left = scene_drags.ground_row(w)
        # The peg's row lies above the ground's; a click at frame 10 makes that frame current.
        at = (left + (KEYED_AT - 1) * cell + cell // 2, y - ROW_HEIGHT)
        w.click(at)
        w.wait_screen_still()
        w.click(at, button=3)
        items = w.keyboard_context_menu("the peg track's menu")
        item = next((i for i in items if w.menu_text(i.name) == "Insert Keyframe"), None)
        if item is None or not item.enabled:
            raise WalkFailed(f"the peg track's menu offers no Insert Keyframe: {[i.name for i in items]}")
        w.click(item)
        w.wait_screen_still()

    with w.step("the Motion Tool drags the peg's pivot in the Camera view"):
        w.click(w.find("check box", "Motion Tool"))
        w.wait_until(lambda: w.find("check box", "Motion Tool").checked, "the Motion Tool to be checked")
        area = camera(w)
        seen = w.wait_screen_still(area, "the Camera view to settle")
        pixels = seen.load()
        # The pivot's ring, drawn in pure red at the peg's point of the frame.
        ring = [(x, y) for y in range(seen.height) for x in range(seen.width)
                if pixels[x, y][0] > 200 and pixels[x, y][1] < 40 and pixels[x, y][2] < 40]
        if not ring:
            raise WalkFailed("the Camera view shows no pivot")
        spot = (area.x + sum(p[0] for p in ring) // len(ring), area.y + sum(p[1] for p in ring) // len(ring))
        w.drag([spot, (spot[0] + MOTION[0] // 3, spot[1] + MOTION[1] // 3), (spot[0] + MOTION[0], spot[1] + MOTION[1])])
        w.wait_until(lambda: w.grab(area).tobytes() != seen.tobytes() or None, "the Camera view to change")

    with w.step("File › Save As... through the file dialog: the peg's motion has a key moved"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-playback")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")
        before = {f[2]: f[3:] for f in w.describe_project(sample) if f[0] == "position"}
        after = {f[2]: f[3:] for f in w.describe_project(saved) if f[0] == "position"}
        keyed = sorted(int(frame) for frame in after if after[frame] != before.get(frame))
        harness._log(f"    the peg's path moved at frames {keyed}")
        if not keyed:
            raise WalkFailed("the saved peg moves as the sample's: no motion was keyed")
        frame = keyed[0]
        around = tuple(f for f in (frame - 1, frame, frame + 1) if 2 <= f <= FRAMES)
        share = w.compare(render(w, saved, frame), render(w, sample, frame), "keyed-against-sample", LEVEL, None)
        if share <= SHARE:
            raise WalkFailed(f"the saved frame {frame} shows the sample's ball ({share:.2%} differ)")

    with w.step("Play Scene shows the keyed motion at its frames"):
        for f in around:
            render(w, saved, f)
        area = camera(w)
        w.menu("Play", "Play Scene")
        for f in around:
            shows(w, saved, f, f"keyed-frame-{f}", area=area)
        stop(w)

    with w.step("Loop off: Play Scene at 2 frames a second ends after the last frame"):
        set_rate(w, "2 Frames per Second")
        set_loop(w, False)
        area = camera(w)
        w.menu("Play", "Play Scene")
        first, _ = shows(w, saved, CAUGHT[1], "loop-off-moved", area=area)
        w.wait_until(lambda: not playing(w), "playback to end by itself after the last frame")
        ended = time.monotonic()
        harness._log(f"    at 2 frames a second playback ended {ended - first:.1f} s after frame {CAUGHT[1]}")
        if ended - first < LEAST_SECONDS_4_TO_END_AT_2FPS:
            raise WalkFailed(f"playback ended {ended - first:.1f} s after frame {CAUGHT[1]} at two frames a second")

    # The ball is on the ground at frames 7 and 19 and at the top at frames 1 and 13 only: once
    # started, the view shows ground, top, ground, top only when playback has come round.
    with w.step("Loop on: Play Scene comes round to the start again"):
        set_loop(w, True)
        render(w, saved, 1)
        area = camera(w)
        w.menu("Play", "Play Scene")
        for n, frame in enumerate((7, 1, 7, 1)):
            shows(w, saved, frame, f"loop-on-{n}-{'ground' if frame == 7 else 'top'}", area=area)
        stop(w)

    with w.step("Play › Frame Rate › Frame Rate of the Scene"):
        set_rate(w, "Frame Rate of the Scene")

    with w.step("File › Quit"):
        started = time.monotonic()
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        harness._log(f"    quit took {time.monotonic() - started:.2f} s")


if __name__ == "__main__":
    harness.run("playback", body)
