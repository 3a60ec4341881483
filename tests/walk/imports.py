#!/usr/bin/python3
"""Files of other programs brought in as a user brings them: a new project, then through
File › Import Files... a picture (ImageMagick), a voice (espeak-ng and sox), a movie (ffmpeg), a
Flash movie (ffmpeg's swf muxer) and an Illustrator drawing (Ghostscript's ps2ai), and through
File › Import Movie Clip... a second movie; each becomes a new element of the exposure sheet.
Where an import draws, the view is held to the picture the file's own kind of reader makes of
it, framed as the view frames it: the picture in the Camera view to ImageMagick's, the Flash
movie and the Illustrator drawing, each shown alone in the Drawing view, to Ruffle's (in
headless Chromium) and Ghostscript's. Edit › Undo of the first import gives back the Camera
view from before it, pixel for pixel, and Edit › Redo the picture. The Camera view then shows
what the saved project renders. Last, a second program drags files onto the Camera view, the timeline
and the exposure sheet through the X server's drag and drop, and each drop adds an element."""
import os
import subprocess

import thirdparty
import walk as harness
from walk import Rect, WalkFailed, WalkSkipped

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "scripts", "importfixtures", "make-import-fixtures.sh")
# The Camera view against the off-screen render of the saved project (first.py says why these).
VIEW_LEVEL = 40
VIEW_SHARE = 0.025
CONTENT_SHARE = 0.10
# The views against the pictures of other programs: a pixel differs when a channel is off by
# more than a tenth of its range from every pixel of the reference within a pixel's reach
# (each side scales and rounds edges its own way); the share of the framed pixels allowed to
# differ, and of the reference's drawn pixels (those not of its background colour).
THIRD_LEVEL = 26
PICTURE_SHARE = 0.02
PICTURE_CONTENT = 0.05
# The clip's 160 x 120 pictures are enlarged some 2.3 times: Ruffle smooths them, the view does
# not, so every edge between its bars differs over a pixel or two more (about 6.5%); a picture
# misplaced, turned or of other colours differs in most pixels.
FLASH_SHARE = 0.10
FLASH_CONTENT = 0.10
DRAWING_SHARE = 0.01
DRAWING_CONTENT = 0.10
# The camera frame the Camera view draws round the camera's field: a border of this grey.
FRAME_GREY = (192, 192, 192)
# The Drawing view at its first zoom shows the drawing field, as wide as the camera's field (5000
# drawing units, the standard field), over this share of its narrower side, centred.
DRAWING_FIELD_SHARE = 0.94
FIELD_UNITS = 5000.0
# The Illustrator reader's page in drawing units: the page point (308.5, 394.5) at the origin,
# 4.8 units a point.
PAGE_ORIGIN = (308.5, 394.5)
UNITS_PER_POINT = 4.8
# The new project's camera (640 x 480): its field's height for its width.
CAMERA_ASPECT = 480 / 640


def make_files(w):
    """The outside files, each made by a program that makes such files."""
    folder = os.path.join(w.root, "outside")
    os.makedirs(folder, exist_ok=True)
    made = subprocess.run(["bash", FIXTURES, folder], capture_output=True, timeout=600, env=w.environment())
    if made.returncode == 77:
        raise WalkSkipped(made.stderr.decode(errors="replace").strip())
    if made.returncode != 0:
        raise WalkFailed(f"the fixtures could not be made: {made.stderr.decode(errors='replace')}")
    # Movies of the media libraries: a second of ffmpeg's test pattern, as MPEG-4 and QuickTime.
    for name, extra in (("pattern.mp4", []), ("bars.mov", [])):
        source = "testsrc=size=160x120:rate=12" if name.endswith("mp4") else "smptebars=size=160x120:rate=12"
        movie = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-t", "1",
                                "-c:v", "mpeg4", "-pix_fmt", "yuv420p"] + extra + [os.path.join(folder, name)],
                               capture_output=True, timeout=120)
        if movie.returncode != 0:
            raise WalkFailed(f"ffmpeg could not make {name}: {movie.stderr.decode(errors='replace')}")
    return folder


def sheet(w):
    return w.find("table", "Exposure Sheet")


def row_names(w):
    return [h.name for h in w.find_all("table row header", root=sheet(w))]


def sheet_state(w):
    """The exposure sheet as the user reads it: its rows' names and its cells' texts."""
    table = sheet(w)
    return (row_names(w), [c.name for c in w.find_all("table cell", root=table, limit=120)])


def timeline_row(w, row):
    """A point on the track of the timeline's layer at the row (from 0), at frame 5: the
    layers pane names the layers beside their tracks, one row a layer under the frame ruler."""
    layers = w.find(None, "Timeline Layers").rect
    tracks = w.find(None, "Timeline Tracks").rect
    # The ruler is as high as a row: the rows split the pane's height under it.
    rows = len(row_names(w)) + 1
    height = layers.h / (rows + 1)
    return (tracks.x + 60, round(layers.y + height * (row + 1.5)))


def edit_menu(w, verb):
    """Edit › the item whose text starts with the verb ("Undo", "Redo"): its text names the step."""
    items = w.open_menu("Edit")
    text = next((t for t, enabled, _ in items if t.startswith(verb) and enabled), None)
    if text is None:
        w.close_menus()
        raise WalkFailed(f"the Edit menu has no enabled {verb}: {items}")
    w.click(w.popup_item(text))
    return text


def close_warnings(w, seen):
    """Closes a message box the program shows (a report of the import), keeping its text."""
    for child in w.app().children():
        if child.role in ("alert", "dialog") and child.showing and "Import" not in child.name:
            texts = [l.name for l in w.find_all("label", root=child)]
            seen.append(" / ".join(t for t in texts if t))
            w.click(w.find("push button", None, root=child))
            return True
    return False


def proposed_name(w):
    """The text of the file name field of the file dialog that shows, before the user types."""
    dialog = w.wait_until(lambda: next((d for d in w.app().children()
                                        if d.role in ("dialog", "file chooser") and d.showing), None), "the file dialog")
    return w.find("text", root=dialog, what="the file name field").text()


def expect_no_folder_name(w, what):
    proposed = proposed_name(w)
    harness._log(f"    {what} proposes the name '{proposed}'")
    if proposed.strip() == "Documents":
        raise WalkFailed(f"{what} proposes the folder's name 'Documents' as the file's name")


def camera_field(w):
    """The camera's field on the screen: the inside of the grey frame the Camera view draws,
    read along the view's middle row and column."""
    area = w.canvas("Camera View").rect
    picture = w.grab(area)
    pixels = picture.load()

    def inside(line):
        grey = [i for i, p in enumerate(line) if p == FRAME_GREY]
        if not grey:
            return None
        first_end = grey[0]
        while first_end + 1 < len(line) and line[first_end + 1] == FRAME_GREY:
            first_end += 1
        last_start = grey[-1]
        while last_start - 1 >= 0 and line[last_start - 1] == FRAME_GREY:
            last_start -= 1
        return (first_end + 1, last_start) if last_start > first_end + 1 else None

    across = inside([pixels[x, picture.size[1] // 2] for x in range(picture.size[0])])
    down = inside([pixels[picture.size[0] // 2, y] for y in range(picture.size[1])])
    if across is None or down is None:
        raise WalkFailed("the Camera view shows no camera frame")
    return Rect(area.x + across[0], area.y + down[0], across[1] - across[0], down[1] - down[0])


def drawing_field(w):
    """The camera's field as the Drawing view frames the drawing field at its first zoom."""
    area = w.canvas("Drawing View").rect
    width = round(DRAWING_FIELD_SHARE * min(area.w, area.h))
    height = round(width * CAMERA_ASPECT)
    return Rect(area.x + (area.w - width) // 2, area.y + (area.h - height) // 2, width, height)


def drawn_box(picture, darkest=235):
    """The box of the picture's pixels that are not white (None when there are none)."""
    from PIL import ImageOps
    return ImageOps.invert(picture.convert("L")).point(lambda v: 255 if v > 255 - darkest else 0).getbbox()


def wait_picture(w, area, expected, name, what):
    """Waits until the area of the screen shows exactly the picture; fails keeping both."""
    from PIL import ImageChops
    seen = {}

    def same():
        seen["picture"] = w.grab(area)
        return ImageChops.difference(seen["picture"], expected).getbbox() is None or None

    try:
        w.wait_until(same, what, patience=30)
    except WalkFailed:
        seen["picture"].save(os.path.join(w.artifacts, f"{name}-seen.png"))
        expected.save(os.path.join(w.artifacts, f"{name}-expected.png"))
        changed = ImageChops.difference(seen["picture"], expected).convert("L").point(lambda v: 255 if v else 0)
        raise WalkFailed(f"{what}: {changed.histogram()[255]} pixels differ, in {changed.getbbox()}; "
                         f"see {name}-seen.png and {name}-expected.png")


def flash_readers(w, size):
    """The Flash readers for a stage of the size; None, saying why, when they cannot run here."""
    try:
        return thirdparty.FlashReaders(os.path.join(w.artifacts, "flash"), size, harness._log)
    except thirdparty.Unavailable as why:
        harness._log(f"    SKIPPED the comparison with Ruffle: {why}")
        return None


def import_through(w, menu_item, path, expect_new):
    """File › menu_item, the path typed into the dialog; waits until the sheet has expect_new
    more rows (a report that shows is kept and closed). Answers the rows' names."""
    before = row_names(w)
    w.menu("File", menu_item)
    expect_no_folder_name(w, f"File › {menu_item}")
    dialog = w.file_dialog(path)
    harness._log(f"    the dialog's title: '{dialog.name}'")
    reports = []

    def grown():
        close_warnings(w, reports)
        names = row_names(w)
        return names if len(names) >= len(before) + expect_new else None

    names = w.wait_until(grown, f"{os.path.basename(path)} to show in the exposure sheet")
    if reports:
        harness._log(f"    reports: {reports}")
    harness._log(f"    rows: {names}")
    return names


def body(w):
    folder = make_files(w)
    # A new user's home may have no documents folder: the dialogs must not propose its name.
    os.rmdir(w.documents)
    saved = os.path.join(w.home, "walk-imports.zvp")

    with w.step("start the program and close the welcome screen"):
        w.start_program("imports")
        w.close_welcome()

    with w.step("File › New Project"):
        w.menu("File", "New Project")
        w.window("Untitled")
        w.maximise(w.main_window())

    with w.step("File › More Features: the full menus"):
        w.menu("File", "More Features")
        w.find(name="Timeline Layers", what="the timeline's layers pane of the next level")

    with w.step("the Camera view of the new project: the camera frame round an empty field"):
        camera = w.canvas("Camera View").rect
        w.wait_screen_still(camera, "the Camera view to be drawn")
        empty_camera = w.grab(camera)
        field = camera_field(w)
        harness._log(f"    the camera's field: {field}")

    with w.step("File › Import Files... a picture made by ImageMagick"):
        rows_before = row_names(w)
        names = import_through(w, "Import Files...", os.path.join(folder, "circle.png"), 1)
        if "circle.png" not in names:
            raise WalkFailed(f"no element circle.png: {names}")

    with w.step("the picture fills the camera's field as ImageMagick draws it there"):
        from PIL import Image
        reference = os.path.join(w.artifacts, "circle-imagemagick.png")
        thirdparty.run(["convert", os.path.join(folder, "circle.png"), "-resize", f"{field.w}x{field.h}!",
                        "-alpha", "off", reference], "ImageMagick")
        w.wait_view_matches(field, Image.open(reference).convert("RGB"), "circle-imagemagick", THIRD_LEVEL,
                            PICTURE_SHARE, PICTURE_CONTENT)

    with w.step("Edit › Undo gives back the Camera view from before the import, Edit › Redo the picture"):
        label = edit_menu(w, "Undo")
        w.wait_until(lambda: row_names(w) == rows_before or None, f"'{label}' to take the picture back")
        wait_picture(w, camera, empty_camera, "circle-undone", f"the Camera view after '{label}' as before the import")
        # Redo puts the element back but leaves the current element where Undo left it, so the
        # new element's pivot marker does not show again: the picture is held to ImageMagick's.
        label = edit_menu(w, "Redo")
        w.wait_until(lambda: "circle.png" in row_names(w) or None, f"'{label}' to bring the picture back")
        w.wait_view_matches(field, Image.open(reference).convert("RGB"), "circle-redone", THIRD_LEVEL,
                            PICTURE_SHARE, PICTURE_CONTENT)
        # The picture's cell chosen again, as after the import: the next files come in beside it.
        w.click(w.find("table cell", "circle.png: 1", root=sheet(w)).rect.centre)
        drawing = w.canvas("Drawing View").rect
        w.wait_until(lambda: drawn_box(w.grab(drawing)), "the Drawing view to show the chosen picture")

    with w.step("File › Import Files... a voice made by espeak-ng and sox"):
        names = import_through(w, "Import Files...", os.path.join(folder, "voice.wav"), 1)
        if "voice.wav" not in names:
            raise WalkFailed(f"no element voice.wav: {names}")

    with w.step("File › Import Files... a movie made by ffmpeg"):
        names = import_through(w, "Import Files...", os.path.join(folder, "pattern.mp4"), 1)
        if "pattern.mp4" not in names:
            raise WalkFailed(f"no element pattern.mp4: {names}")

    with w.step("File › Import Files... a Flash movie made by ffmpeg"):
        import_through(w, "Import Files...", os.path.join(folder, "clip.swf"), 1)

    with w.step("the Flash movie's first picture, alone in the Drawing view, as Ruffle plays it"):
        from PIL import Image
        # Its stage fills the camera's field, which the Drawing view frames as it frames the
        # drawing field; the picture's own box shows where the view put it.
        frame = drawing_field(w)
        drawing = w.canvas("Drawing View").rect
        w.wait_screen_still(drawing, "the Drawing view to be drawn")
        box = drawn_box(w.grab(drawing))
        placed = box and Rect(drawing.x + box[0], drawing.y + box[1], box[2] - box[0], box[3] - box[1])
        harness._log(f"    the camera's field in the Drawing view: {frame}; the picture's box: {placed}")
        if placed is None or max(abs(placed.x - frame.x), abs(placed.y - frame.y), abs(placed.w - frame.w),
                                 abs(placed.h - frame.h)) > 2:
            raise WalkFailed(f"the clip's picture lies at {placed}, not over the camera's field at {frame}")
        readers = flash_readers(w, (frame.w, frame.h))
        if readers is not None:
            with readers:
                picture = readers.picture(os.path.join(folder, "clip.swf"), os.path.join(w.artifacts, "clip-ruffle.png"),
                                          hold="drawn")
            w.wait_view_matches(frame, Image.open(picture).convert("RGB"), "clip-ruffle", THIRD_LEVEL, FLASH_SHARE,
                                FLASH_CONTENT)

    with w.step("File › Import Files... an Illustrator drawing made by Ghostscript"):
        names = import_through(w, "Import Files...", os.path.join(folder, "star.ai"), 1)
        if "star.ai" not in names:
            raise WalkFailed(f"no element star.ai: {names}")

    with w.step("the drawing, alone in the Drawing view, as Ghostscript draws its page there"):
        from PIL import Image
        # ps2ai's own file of the same drawing, which Ghostscript reads (star.ai only names
        # another maker), without its line of text, which the import leaves out, and with
        # CMYK turned into RGB without a colour profile, as the import turns it.
        page = os.path.join(folder, "star-ps2ai.ai")
        frame = drawing_field(w)
        per_point = UNITS_PER_POINT * frame.w / FIELD_UNITS  # pixels a point in the Drawing view
        points = thirdparty.ghostscript_page(page, os.path.join(w.artifacts, "star-page-72dpi.png"), 72)
        drawn = os.path.join(w.artifacts, "star-ghostscript-page.png")
        thirdparty.ghostscript_page(page, drawn, 72 * per_point, ["-dUseFastColor=true", "-dFILTERTEXT"])
        # The page point PAGE_ORIGIN at the field's centre, the page's top row points[1] above.
        expected = Image.new("RGB", (frame.w, frame.h), (255, 255, 255))
        expected.paste(Image.open(drawn).convert("RGB"),
                       (round(frame.w / 2 - PAGE_ORIGIN[0] * per_point),
                        round(frame.h / 2 - (points[1] - PAGE_ORIGIN[1]) * per_point)))
        expected.save(os.path.join(w.artifacts, "star-ghostscript.png"))
        w.wait_view_matches(frame, expected, "star-ghostscript", THIRD_LEVEL, DRAWING_SHARE, DRAWING_CONTENT)

    with w.step("File › Import Movie Clip... a QuickTime movie made by ffmpeg"):
        names = import_through(w, "Import Movie Clip...", os.path.join(folder, "bars.mov"), 1)
        if "bars.mov" not in names:
            raise WalkFailed(f"no element bars.mov: {names}")

    with w.step("File › Import Files... a text file is refused with its reason"):
        before = row_names(w)
        w.menu("File", "Import Files...")
        w.file_dialog(os.path.join(folder, "notes.txt"))
        reports = []
        w.wait_until(lambda: close_warnings(w, reports), "the report on notes.txt")
        harness._log(f"    the report: {reports}")
        if not any("not of a kind the program reads" in r for r in reports):
            raise WalkFailed(f"the report names no reason: {reports}")
        if row_names(w) != before:
            raise WalkFailed("a refused file changed the exposure sheet")

    with w.step("File › Import Files... ps2ai's own Illustrator file is refused, naming its maker"):
        before = row_names(w)
        w.menu("File", "Import Files...")
        w.file_dialog(os.path.join(folder, "star-ps2ai.ai"))
        reports = []
        w.wait_until(lambda: close_warnings(w, reports), "the report on star-ps2ai.ai")
        harness._log(f"    the report: {reports}")
        if not any("neither by Illustrator nor by FreeHand" in r for r in reports):
            raise WalkFailed(f"the report names no reason: {reports}")
        w.wait_screen_still()
        close_warnings(w, reports)
        if row_names(w) != before:
            raise WalkFailed(f"a refused file changed the exposure sheet: {row_names(w)}")

    with w.step("File › Save As... the project"):
        w.menu("File", "Save As...")
        expect_no_folder_name(w, "File › Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-imports")
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")

    with w.step("the Camera view shows what the saved project renders"):
        area = w.canvas("Camera View").rect
        expected = w.render_frame(saved, 1, (area.w, area.h), "imports-frame-1-render")
        w.wait_view_matches(area, expected, "imports-frame-1", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)
        facts = w.describe_project(saved)
        harness._log(f"    the saved project: {[f for f in facts if f[0] == 'element']}")

    drops = (("the Camera view", lambda: w.canvas("Camera View").rect.at(0.5, 0.5), "orange.png"),
             ("the timeline", lambda: timeline_row(w, 1), "voice44.wav"),
             ("the exposure sheet", lambda: w.find("table cell", "star.ai: 1", root=sheet(w)).rect.centre,
              "pattern.tga"))
    refused = []
    for where, point, name in drops:
        with w.step(f"a second program drags {name} onto {where}"):
            before = sheet_state(w)
            target = point()
            answer = w.drag_files_from_peer([os.path.join(folder, name if name != "orange.png" else "circle.png")],
                                            target, name=f"drag-{name}")
            harness._log(f"    the second program saw: {answer}")
            if answer != "dropped":
                refused.append(f"{name} onto {where} at {target}")
                continue
            # A picture onto an image element fills its cell; other files become new elements.
            after = w.wait_until(lambda: (lambda s: s if s != before else None)(sheet_state(w)),
                                 f"the drop to show in the exposure sheet ({where})")
            # One step: one Undo takes the drop back whole, one Redo brings it again.
            label = edit_menu(w, "Undo")
            w.wait_until(lambda: sheet_state(w) == before or None, f"'{label}' to take the drop back")
            edit_menu(w, "Redo")
            w.wait_until(lambda: sheet_state(w) == after or None, "Redo to bring the drop back")
            harness._log(f"    rows: {after[0]}; one '{label}' took it back")
    if refused:
        raise WalkFailed(f"drops refused: {refused}")


if __name__ == "__main__":
    harness.run("imports", body)
