#!/usr/bin/python3
"""A spoken line in a new project: a line made by espeak-ng is imported from Edit › Sound with
the keyboard in the Camera view, its wave form shows in the timeline's sound row (the row's lines
follow the sound's peaks), Apply Lip-Sync exposes mouth drawings on an element without them (the
question names the missing shapes, Yes gives the exposures) and again on the element that now has
them, the rest shape falls on the frames of the pauses, the scene plays, and with eight elements
the last timeline row is reached by the wheel over the tracks (the headers and the scroll bar
following), the first again by the wheel over the headers, the last again by the scroll bar's
arrow, and the timeline pane grows by its handle."""
import math
import os
import shutil
import subprocess
import wave

import walk as harness
from walk import WalkFailed, WalkSkipped
import scene_commands as sc

LINE = "Hello there, how are you today?"
FPS = 12  # a new project's rate
# The timeline's rows under its frame ruler (timeline/TL_TracksControl.h): the first row's top
# below the pane's top, and the height of a row.
RULER = 19
ROW = 17
# The wave form's lines stand on a baseline 4 pixels above the row's bottom and reach at most 12
# pixels up (13 x the peak of 128, shifted right by 7).
MOST_LINE = 12
# A frame is silent below this peak (of 32768): espeak-ng's pauses are digital silence with a
# little noise.
SILENT_PEAK = 600


def spoken_line(w):
    """The line as a WAV in the user's documents, made now by espeak-ng."""
    if shutil.which("espeak-ng") is None:
        raise WalkSkipped("espeak-ng is not installed (scripts/packages.txt lists it)")
    path = os.path.join(w.documents, "hello.wav")
    subprocess.run(["espeak-ng", "-w", path, LINE], check=True, capture_output=True, timeout=60)
    return path


def frame_peaks(path):
    """The largest |sample| of each frame of the sound at the project's rate."""
    with wave.open(path, "rb") as f:
        rate, width, count = f.getframerate(), f.getsampwidth(), f.getnframes()
        data = f.readframes(count)
    if width != 2:
        raise WalkFailed(f"espeak-ng wrote {8 * width}-bit samples")
    samples = [int.from_bytes(data[i:i + 2], "little", signed=True) for i in range(0, len(data), 2)]
    frames = math.ceil(len(samples) * FPS / rate)
    peaks = []
    for k in range(frames):
        part = samples[k * rate // FPS:(k + 1) * rate // FPS]
        peaks.append(max((abs(s) for s in part), default=0))
    return peaks


def undo_text(w):
    items = w.open_menu("Edit")
    w.close_menus()
    return items[0][0]


def sound_items(w):
    items = dict((text, enabled) for text, enabled, _ in w.open_menu("Edit", "Sound"))
    w.close_menus()
    return items


def timeline(w):
    return (w.find(name="Timeline Layers", what="the timeline's layers pane").rect,
            w.find(name="Timeline Tracks", what="the timeline's tracks pane").rect)


def row_y(pane, row):
    """The top of a timeline row (from 0) in a pane."""
    return pane.y + RULER + row * ROW


def click_row_header(w, row):
    layers, _ = timeline(w)
    w.click((layers.x + layers.w // 2, row_y(layers, row) + ROW // 2))


def import_the_line(w, path):
    with w.step("Edit › Elements › Add Sound Element with the Drawing view focused"):
        sc.focus_view(w, "Drawing View")
        w.menu("Edit", "Elements", "Add Sound Element")
        w.wait_until(lambda: undo_text(w) == "Undo Add Element", "the sound element to be added")

    with w.step("Edit › Sound from the Camera view: Import Sound... and Apply Lip-Sync... enabled"):
        sc.focus_view(w, "Camera View")
        items = sound_items(w)
        if not items.get("Import Sound...") or not items.get("Apply Lip-Sync..."):
            raise WalkFailed(f"Edit › Sound greyed with the Camera view focused: {items}")

    with w.step("Edit › Sound › Import Sound...: the file types drawn on a background, the line chosen"):
        w.menu("Edit", "Sound", "Import Sound...")
        dialog = w.wait_until(lambda: next((d for d in w.app().children()
                                            if d.role in ("dialog", "file chooser") and d.showing), None),
                              "the Open dialog")
        types = w.find_all("combo box", root=dialog)[-1]
        w.click(types)
        lists = w.wait_until(lambda: [x for x in w.find_all("list") if x.rect.w > 0 and x.rect.y > types.rect.y] or None,
                             "the list of file types")
        w.wait_screen_still(lists[0].rect)
        area = lists[0].rect.inset(2)
        seen = w.grab(area)
        w.screenshot("file-types")
        # On its own background the list is one flat colour but for its texts.
        colours = {}
        for p in seen.getdata():
            colours[p] = colours.get(p, 0) + 1
        flat = max(colours.values()) / (area.w * area.h)
        if flat < 0.6:
            raise WalkFailed(f"the list of file types has no background of its own ({flat:.0%} of one colour)")
        w.key("Escape")
        w.file_dialog(path, "the Open dialog")
        w.wait_until(lambda: sound_items(w).get("Select Sound hello.wav") is not None,
                     "Edit › Sound to offer the imported hello.wav")


def wave_form_on_the_row(w, peaks):
    with w.step("the sound row's menu › Show Sound Waveforms: the row's lines follow the sound's peaks"):
        layers, tracks = timeline(w)
        click_row_header(w, 1)  # the drawing element: the sound row unselected draws black lines
        band = (tracks.x, row_y(tracks, 0), tracks.w - 20, ROW)
        before = w.grab(harness.Rect(*band))
        w.click((layers.x + layers.w // 2, row_y(layers, 0) + ROW // 2), button=3)
        items = w.keyboard_context_menu("the sound row's menu")
        switch = next((i for i in items if w.menu_text(i.name) == "Show Sound Waveforms"), None)
        if switch is None:
            raise WalkFailed(f"the sound row's menu has no Show Sound Waveforms: {[i.name for i in items]}")
        w.click(switch)
        click_row_header(w, 1)
        w.wait_until(lambda: w.grab(harness.Rect(*band)).tobytes() != before.tobytes() or None,
                     "the wave form to show on the sound row")
        w.wait_screen_still(harness.Rect(*band))
        after = w.grab(harness.Rect(*band))
        w.screenshot("wave-form")
        # Per column, the height of the line drawn: the pixels that changed with the switch (the
        # lines' colour follows the row's selection).
        width, height = after.size
        a, b = after.load(), before.load()
        heights = []
        for x in range(width):
            heights.append(sum(1 for y in range(height) if a[x, y] != b[x, y]))
        drawn = [x for x, h in enumerate(heights) if h > 0]
        if not drawn:
            raise WalkFailed("no wave-form line on the sound row")
        first, last = drawn[0], drawn[-1]
        per_frame = (last - first + 1) / len(peaks)
        harness._log(f"    wave form over columns {first}..{last}, {per_frame:.1f} px a frame, {len(peaks)} frames")
        unlike = []
        for k, peak in enumerate(peaks):
            cols = heights[first + round(k * per_frame):first + round((k + 1) * per_frame)]
            seen_height = max(cols, default=0) - 1  # the baseline's pixel is no height
            expected = MOST_LINE * peak / 32768
            # Silence draws nothing above the baseline; speech at least a few pixels, and no line
            # is taller than the frame's peak allows.
            if (peak < SILENT_PEAK and seen_height > 2) or (expected >= 4 and seen_height < 2) or \
                    seen_height > expected + 3:
                unlike.append((k + 1, peak, seen_height))
        if len(unlike) > 2:
            raise WalkFailed(f"the row's wave form does not follow the sound (frame, peak, line): {unlike}")


def apply_lip_sync(w, expect_missing):
    what = "without" if expect_missing else "with"
    with w.step(f"Edit › Sound › Apply Lip-Sync... on the element {what} mouth drawings: the question, then Yes"):
        click_row_header(w, 0)
        w.menu("Edit", "Sound", "Apply Lip-Sync...")
        mapping = w.window("LipSync Mapping")
        w.click(w.find("push button", "OK", root=mapping))
        question = w.wait_until(lambda: next((d for d in w.app().children() if d.role == "alert" and d.showing), None),
                                "the question before the exposures are replaced")
        texts = " ".join(x.name for x in w.find_all("label", root=question))
        harness._log(f"    asked: {texts}")
        w.screenshot(f"question-{what}")
        if "replaces the exposures" not in texts:
            raise WalkFailed(f"the question does not say that exposures are replaced: {texts}")
        if expect_missing != ("has no drawings for the mouth shapes" in texts):
            raise WalkFailed(f"the question {'does not name' if expect_missing else 'names'} missing shapes: {texts}")
        w.click(w.find("push button", "Yes", root=question))
        w.wait_until(lambda: undo_text(w) == "Undo Apply Lip-Sync", "Edit's first item to read 'Undo Apply Lip-Sync'")


def shapes_at_their_frames(w, peaks):
    saved = os.path.join(w.documents, "lipsync.zvp")
    with w.step("File › Save As...: the element exposes a mouth a frame, the rest shape at the pauses"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")
        exposed = {}
        for fact in w.describe_project(saved):
            if fact[0] == "exposure" and fact[1] == "Foreground":
                exposed[int(fact[2])] = fact[3]
        shapes = [exposed.get(k + 1, "") for k in range(len(peaks))]
        harness._log(f"    shapes {' '.join(s or '.' for s in shapes)}")
        harness._log(f"    peaks  {' '.join(str(p // 1000) for p in peaks)}")
        if any(s not in tuple("ABCDEFGX") for s in shapes):
            raise WalkFailed(f"frames without a mouth drawing: {shapes}")
        # Each pause of the line (frames silent from start to end) shows the rest shape from its
        # first frame, or from the frame before it, which still speaks: a shape goes on the frame
        # in which the recogniser hears its sound begin, and it hears a pause coming a little
        # early. Never later, nor further ahead.
        pauses = []
        for k, p in enumerate(peaks, start=1):
            if p < SILENT_PEAK and (not pauses or pauses[-1][1] != k - 1):
                pauses.append([k, k])
            elif p < SILENT_PEAK:
                pauses[-1][1] = k
        harness._log(f"    pauses (frames) {pauses}")
        if not pauses:
            raise WalkFailed("the spoken line has no pause to check the rest shape against")
        for a, b in pauses:
            starts = a
            while starts > 1 and shapes[starts - 2] == "X":
                starts -= 1
            if shapes[a - 1] != "X" or a - starts > 1:
                raise WalkFailed(f"the pause at frames {a}-{b} shows the rest from frame "
                                 f"{starts if shapes[a - 1] == 'X' else 'none'}: {shapes}")
        spoken = [shapes[k] for k, p in enumerate(peaks) if p > 8 * SILENT_PEAK]
        if sum(1 for s in spoken if s != "X") < len(spoken) * 0.7:
            raise WalkFailed(f"the mouth rests while the line speaks: {shapes}")


def playback(w):
    with w.step("Play › Play: the current frame runs through the scene; Play › Stop"):
        _, tracks = timeline(w)
        ruler = harness.Rect(tracks.x, tracks.y, tracks.w - 20, RULER)
        start = w.grab(ruler)
        w.menu("Play", "Play")
        w.wait_until(lambda: w.grab(ruler).tobytes() != start.tobytes() or None, "the current frame to move")
        moved = w.grab(ruler)
        w.wait_until(lambda: w.grab(ruler).tobytes() != moved.tobytes() or None, "the current frame to move on")
        items = [text for text, _, _ in w.open_menu("Play")]
        w.close_menus()
        harness._log(f"    the Play menu while playing: {items}")
        if "Stop" in items:
            w.menu("Play", "Stop")
        w.wait_screen_still(ruler, "the playback to stop", quiet=1.0)


def eight_elements(w):
    with w.step("eight elements: the last timeline row by the wheel and by the scroll bar, the pane by its handle"):
        for _ in range(6):
            sc.focus_view(w, "Drawing View")
            w.menu("Edit", "Elements", "Add Drawing Element")
        layers, tracks = timeline(w)
        shown = (tracks.h - RULER) // ROW
        harness._log(f"    {shown} rows shown of 8")
        bars = [b for b in w.find_all("scroll bar") if b.rect.x >= tracks.x and b.rect.y >= tracks.y and
                b.rect.y < tracks.y + tracks.h and b.rect.h > b.rect.w]
        if not bars:
            raise WalkFailed("the timeline shows no vertical scroll bar with eight elements")
        bar = bars[0]
        top_layers, top_tracks = w.grab(layers), w.grab(tracks)
        w.wheel(tracks.at(0.5, 0.6), 10)
        w.wait_until(lambda: bar.value() and bar.value()[0] == bar.value()[1] or None,
                     "the wheel to scroll the timeline to its last row")
        w.wait_screen_still(tracks)
        if w.grab(layers).tobytes() == top_layers.tobytes() or w.grab(tracks).tobytes() == top_tracks.tobytes():
            raise WalkFailed("the layers and the tracks did not scroll together")
        w.screenshot("last-row-by-wheel")
        # The wheel over the headers turns the same bar.
        w.wheel(layers.at(0.5, 0.6), 10, down=False)
        w.wait_until(lambda: bar.value() and bar.value()[0] == 0 or None,
                     "the wheel over the headers to scroll back to the top")
        if w.grab(layers).tobytes() != top_layers.tobytes():
            raise WalkFailed("the headers did not come back to the top with the tracks")
        # Clicks on the bar's lower arrow step down to the last row, the headers following.
        r = bar.rect
        for _ in range(12):
            if bar.value()[0] == bar.value()[1]:
                break
            before = bar.value()[0]
            w.click((r.x + r.w // 2, r.y + r.h - 4))
            w.wait_until(lambda: bar.value()[0] != before or None, "a click on the lower arrow to step the rows")
        w.wait_screen_still(tracks)
        if bar.value()[0] != bar.value()[1] or w.grab(layers).tobytes() == top_layers.tobytes():
            raise WalkFailed(f"the scroll bar's arrow did not bring the headers to the last row: {bar.value()}")
        w.screenshot("last-row-by-bar")
        handle = w.find(name="Timeline Height", what="the handle above the timeline")
        w.drag([handle.rect.centre, (handle.rect.centre[0], handle.rect.centre[1] - 160)])
        w.wait_until(lambda: timeline(w)[1].h >= tracks.h + 120 or None, "the timeline pane to grow")
        w.wait_until(lambda: bar.value() and bar.value()[1] == 0 or None, "every row to fit the taller pane")
        w.screenshot("taller-timeline")


def body(w):
    sc.start(w)
    path = spoken_line(w)
    peaks = frame_peaks(path)
    import_the_line(w, path)
    wave_form_on_the_row(w, peaks)
    apply_lip_sync(w, expect_missing=True)
    apply_lip_sync(w, expect_missing=False)
    shapes_at_their_frames(w, peaks)
    playback(w)
    eight_elements(w)
    sc.quit_without_saving(w)


if __name__ == "__main__":
    harness.run("sound_lipsync", body)
