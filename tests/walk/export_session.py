#!/usr/bin/python3
"""A new user's export session: a movie, a Flash movie, an image sequence, a PDF and a printed
page of one small scene, and a template carried into another project.

At the full level (File › More Features) the user sets a 640 x 480 camera at 12 fps in
File › Animation Settings..., draws a ball with the Ellipse Tool and the Brush Tool in three
drawings exposed for 8 frames each (Edit › Cells › Set Exposure..., "." steps a frame), imports
a 2-second WAV with Edit › Sound › Import Sound... and saves. File › Export... then writes a
QuickTime movie, a Flash movie and an image sequence through the real save dialog; File ›
Export Drawing as PDF... writes the drawing as a page, File › Print Current Frame... prints the
frame into a PDF file. Outside tools judge each file: FFmpeg, ImageMagick, qpdf and poppler,
and for the Flash movie the npm parser and the Ruffle player in headless Chromium
(thirdparty.py; without them those checks are skipped, saying why). Back at frame 1 the
element is renamed Ball and its drawing goes into a new library ("Catalog 1") as a template.
A second process makes a new project of the same camera and a new drawing element, opens
"Catalog 1.kxc" with the library strip's "Open Library..." (locked, as a catalogue from outside
the program's own library folder opens), drags "Ball.kwy" into the Drawing view where the first
ball lay, and the ball shows in the views in one step of Undo; Undo and Redo, File › Save As...,
Quit. A third process opens it through File › Recent Files: its Camera view at frame 1 agrees
with the first project's. Library › Library Organiser... adds the first project to the
favourite projects, and a fourth process finds it listed there again."""
import glob
import os
import re
import shutil
import subprocess

import library_print as library
import thirdparty
import walk as harness
from thirdparty import differing
from walk import WalkFailed

log = harness._log

HERE = os.path.dirname(os.path.abspath(__file__))
CAMERA = (640, 480)
RATE = 12
EXPOSURE = 8  # three drawings of 8 frames each
SOUND_SECONDS = 2
# The export runs to the animation's end, the sound's included: a whole sound covers its
# duration's frames rounded up by one, so the 2-second sound makes the scene 25 frames long.
FRAMES = SOUND_SECONDS * RATE + 1
# The program's messages at the end of an export.
MOVIE_EXPORTED = "The movie was exported."
FLASH_EXPORTED = "Your Flash movie was exported. Open it in a web browser or a Flash player to watch it."
# Ink: a pixel dark in every channel (the tools' default colour is black).
INK = 90
# The PDF page of a drawing at 72 dpi, and a printed frame (Letter, landscape), in points.
DRAWING_PAGE = "864 x 648 pts"
PRINTED_PAGE = "792 x 612 pts"
# Pictures from other renderers (Ruffle, poppler, the reopened window): the share of pixels
# that may differ beyond ImageMagick's fuzz of 10%.
FUZZ = "10%"
FLASH_SHARE = 0.02
PDF_SHARE = 0.01
REOPENED_SHARE = 0.01
# The export's render against the Camera view's: channels may differ by this many levels on
# antialiased rims (a pixel aside counting); a ball framed elsewhere or at another size differs
# in most of what the view draws.
# The item's thumbnail frames the drawing on the camera: the small ball's thin grey outline and
# stroke leave this many pixels clearly off white.
THUMBNAIL_DARK = 235
THUMBNAIL_MARK = 10
FRAMING_LEVEL = 100
FRAMING_PIXELS = 0.01
FRAMING_CONTENT = 0.2

# A ball found in a view against the render of its frame: the ink boxes' centres lie within this
# many pixels (the view draws the ellipse's hairline outline as ink, the render a lighter grey,
# which leaves the brush stroke in the lower half alone); the balls of the other drawings lie a
# tenth of the view's width or more away.
BALL_SLACK = 20
# The template's name in the library: the element's, Ball.
TEMPLATE = "Ball.kwy"


def ink_pixels(image):
    return sum(1 for r, g, b in image.convert("RGB").getdata() if r < INK and g < INK and b < INK)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise WalkFailed(f"{tool} is not installed (scripts/packages.txt lists it)")


run = thirdparty.run


def start_new_project(w, name):
    w.maximise(w.start_new_project(name))


def full_level(w):
    w.menu("File", "More Features")
    w.find("push button", "To Front", what="the full level's window")
    w.maximise(w.main_window())


def type_into(w, field, text):
    for _ in range(3):
        w.click(field)
        w.key("ctrl+a")
        w.type(text)
        try:
            w.wait_until(lambda: field.text() == text, f"'{text}' to be typed", patience=10)
            return
        except WalkFailed:
            log(f"    typed '{field.text()}', typing again")
    raise WalkFailed(f"the field reads '{field.text()}', not '{text}'")


def wait_message(w, text):
    """Waits for the program's message box that says the text (or matches the pattern) and
    answers it, still open."""
    def box():
        for c in w.app().children():
            if c.role in ("alert", "dialog") and c.showing and w.find_all("label", text, root=c, limit=1) \
                    and w.find_all("push button", "OK", root=c, limit=1):
                return c
        return None

    return w.wait_until(box, f"the message '{text}'")


def close_message(w, text):
    """Waits for the program's message box that says the text (or matches the pattern), presses
    its OK."""
    found = wait_message(w, text)
    log(f"    the message '{found.name}': {text}")
    w.click(w.find("push button", "OK", root=found))
    w.wait_until(lambda: not found.showing or None, f"the message '{text}' to close")
    return found


def tool(w, name):
    """Takes the tool from the toolbox; a click that lands while the window is still taking
    the keyboard back from a closed dialog is given again, as a hand does."""
    for _ in range(3):
        w.click(w.find("check box", name))
        try:
            w.wait_until(lambda: w.find("check box", name).checked or None, f"the {name} to be checked", patience=3)
            return
        except WalkFailed:
            log(f"    the {name} is not checked yet, clicking again")
    raise WalkFailed(f"the {name} does not check")


def draw_ball(w, fx, fy):
    """A ball in the Drawing view around the fractions of its size: an ellipse's outline and a
    brush stroke across it."""
    drawing = w.canvas("Drawing View").rect
    area = drawing.inset(4)
    before = ink_pixels(w.grab(area))
    tool(w, "Ellipse Tool")
    w.drag([drawing.at(fx - 0.08, fy - 0.06), drawing.at(fx, fy), drawing.at(fx + 0.08, fy + 0.06)])
    tool(w, "Brush Tool")
    w.drag([drawing.at(fx - 0.05, fy), drawing.at(fx, fy + 0.03), drawing.at(fx + 0.05, fy)])
    w.wait_until(lambda: ink_pixels(w.grab(area)) > before + 100 or None, "the ball to show")


def set_exposure(w, frames):
    w.menu("Edit", "Cells", "Set Exposure...")
    dialog = w.window("Set Exposure")
    type_into(w, w.find("spin button", "Exposure (frames):", root=dialog), str(frames))
    w.click(w.find("push button", "OK", root=dialog))
    w.wait_until(lambda: not dialog.showing or None, "the Set Exposure dialog to close")


def export(w, button, path, finished_text, written=None):
    """File › Export..., the target's button, the name typed into the save dialog, then the
    progress window and the program's message that it has finished."""
    w.menu("File", "Export...")
    dialog = w.window(re.compile("Export"))
    w.click(w.find("push button", button, root=dialog))
    w.file_dialog(path, "the save dialog", title="Save As")
    return_box = close_message(w, finished_text)
    written = written or path
    w.wait_until(lambda: os.path.isfile(written) and os.path.getsize(written) > 0, f"{written} to be written")
    return return_box


def animation_settings(w):
    """File › Animation Settings...: the walk's camera and frame rate."""
    w.menu("File", "Animation Settings...")
    dialog = w.window("Animation Settings")
    for label, value in (("Frame rate (fps):", RATE), ("Camera width (pixels):", CAMERA[0]),
                         ("Camera height (pixels):", CAMERA[1])):
        type_into(w, w.find("text", label, root=dialog), str(value))
    w.click(w.find("push button", "OK", root=dialog))
    w.wait_until(lambda: not dialog.showing or None, "the Animation Settings to close")


def build_scene(w, saved, wav):
    with w.step("start with an empty home, a new project, File › More Features"):
        start_new_project(w, "first-start")
        full_level(w)

    with w.step("File › Animation Settings...: a 640 x 480 camera at 12 fps"):
        animation_settings(w)

    for number, (fx, fy) in enumerate(((0.4, 0.4), (0.5, 0.5), (0.6, 0.6)), start=1):
        with w.step(f"drawing {number}: a ball with the Ellipse and Brush tools, exposed for {EXPOSURE} frames"):
            if number > 1:
                for _ in range(EXPOSURE):
                    w.key("period")
            draw_ball(w, fx, fy)
            set_exposure(w, EXPOSURE)

    with w.step("Edit › Elements › Add Sound Element, Edit › Sound › Import Sound... brings in the WAV"):
        w.menu("Edit", "Elements", "Add Sound Element")
        w.menu("Edit", "Sound", "Import Sound...")
        w.file_dialog(wav, "the open dialog")
        w.find(name=re.compile("^Sound"), what="the sound element's row")

    with w.step("File › Save As... writes the project"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window(os.path.splitext(os.path.basename(saved))[0])
        w.wait_until(lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, f"{saved} to be written")
        facts = w.describe_project(saved)
        exposed = [f for f in facts if f[0] == "exposure"]
        drawings = sorted({f[3] for f in exposed})
        log(f"    {len(exposed)} exposed frames of the drawings {drawings}; elements "
            f"{[f[1:3] for f in facts if f[0] == 'element']}")
        if len(exposed) != 3 * EXPOSURE or len(drawings) != 3:
            raise WalkFailed(f"the saved project exposes {len(exposed)} frames of {drawings}: {exposed}")
        if not any(f[0] == "element" and f[2] == "sound" for f in facts):
            raise WalkFailed(f"the saved project has no sound element: {facts}")


def export_movie(w, saved, movie):
    with w.step("File › Export... › QuickTime Movie, ball.mov typed into the save dialog"):
        export(w, "QuickTime Movie", movie, MOVIE_EXPORTED)

    with w.step(f"the movie: Animation codec, 640 x 480 at 12 fps, {FRAMES} frames, stereo 44.1 kHz"):
        need("ffprobe", "ffmpeg", "compare")
        probe = run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                     "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,channels",
                     "-of", "json", movie], "ffprobe")
        import json
        streams = json.loads(probe.stdout)["streams"]
        log(f"    {streams}")
        video = next((s for s in streams if s["codec_type"] == "video"), {})
        audio = next((s for s in streams if s["codec_type"] == "audio"), {})
        got = (video.get("codec_name"), video.get("width"), video.get("height"), video.get("r_frame_rate"),
               video.get("nb_read_frames"), audio.get("sample_rate"), audio.get("channels"))
        want = ("qtrle", CAMERA[0], CAMERA[1], f"{RATE}/1", str(FRAMES), "44100", 2)
        if got != want:
            raise WalkFailed(f"the movie is {got}, not {want}")
        decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-f", "null", "-"], capture_output=True,
                                 text=True, timeout=120)
        if decoded.returncode != 0 or decoded.stdout.strip() or decoded.stderr.strip():
            raise WalkFailed(f"ffmpeg decodes the movie with exit {decoded.returncode}: {decoded.stderr.strip()[:800]}")

    with w.step("the movie's first frame is our render of frame 1, framed as the Camera view frames it"):
        exported = w.render_frame(saved, 1, CAMERA, "render-frame-1-exported", as_exported=True)
        first = os.path.join(w.artifacts, "movie-frame-1.png")
        run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-frames:v", "1", "-pix_fmt", "rgb24", first], "ffmpeg")
        count = differing(first, os.path.join(w.artifacts, "render-frame-1-exported.png"))
        log(f"    {count} pixels differ from the export's render")
        if count != 0:
            raise WalkFailed(f"the movie's first frame differs from our render in {count} pixels")
        # The export's renderer antialiases as the view's does not; what it frames is the camera's
        # frame as the Camera view shows it: the ball where the view shows it, at its size.
        w.compare(exported, w.render_frame(saved, 1, CAMERA, "render-frame-1"), "movie-frame-1-framing",
                  FRAMING_LEVEL, FRAMING_PIXELS, FRAMING_CONTENT)


def export_flash(w, saved, movie):
    with w.step("File › Export... › Flash Movie, ball.swf typed into the save dialog"):
        export(w, "Flash Movie", movie, FLASH_EXPORTED)

    with w.step("the Flash movie read by the npm parser and played by Ruffle in headless Chromium"):
        render = os.path.join(w.artifacts, "render-frame-1.png")
        if not os.path.isfile(render):
            w.render_frame(saved, 1, CAMERA, "render-frame-1")
        work = os.path.join(w.artifacts, "flash")
        os.makedirs(work, exist_ok=True)
        try:
            readers = thirdparty.FlashReaders(work, CAMERA, log)
        except thirdparty.Unavailable as why:
            log(f"    SKIPPED the Flash readers' checks: {why}")
            return
        with readers:
            log(f"    swf-parser: {readers.parse(movie, FRAMES, RATE)}")
            meta = readers.metadata(movie)
            log(f"    Ruffle: numFrames {meta.get('numFrames')}, {meta}")
            if meta.get("numFrames") != FRAMES:
                raise WalkFailed(f"Ruffle finds {meta.get('numFrames')} frames, not {FRAMES}")
            # The player is paused once it has drawn: paused at the load, a loaded machine could
            # shoot its stage before the first frame was drawn. It may have run a frame or two by
            # then, which in this scene still shows drawing 1. Up to three tries.
            ours = os.path.join(work, "ours.png")
            run(["convert", render, "-alpha", "off", ours], "convert")
            allowed = int(CAMERA[0] * CAMERA[1] * FLASH_SHARE)
            for attempt in (1, 2, 3):
                picture = readers.picture(movie, os.path.join(work, "ruffle.png"))
                count = differing(picture, ours, FUZZ, os.path.join(work, "ruffle-diff.png"))
                log(f"    Ruffle's frame, try {attempt}: {count} of {CAMERA[0] * CAMERA[1]} pixels differ from our "
                    f"render at fuzz {FUZZ} (at most {allowed})")
                if count <= allowed:
                    break
            else:
                raise WalkFailed(f"Ruffle's picture of {movie} differs from our render in {count} pixels")


def export_sequence(w, saved, first):
    folder = os.path.dirname(first)
    with w.step("File › Export... › Image Sequence, ball.png typed into the save dialog"):
        # The pictures are numbered from the typed name: ball0001.png, ball0002.png...
        export(w, "Image Sequence", first, MOVIE_EXPORTED,
               written=os.path.join(folder, "ball0001.png"))

    with w.step(f"the sequence: {FRAMES} PNGs of 640 x 480 at depth 8, the first our render of frame 1"):
        need("identify", "compare")
        pictures = sorted(p for p in glob.glob(os.path.join(folder, "ball*.png")))
        log(f"    {len(pictures)} pictures: {[os.path.basename(p) for p in pictures[:3]]}...")
        if len(pictures) != FRAMES:
            raise WalkFailed(f"the sequence has {len(pictures)} pictures, not {FRAMES}")
        facts = run(["identify", "-format", "%w %h %z\\n"] + pictures, "identify").stdout.split("\n")
        wrong = [f for f in facts if f and f != f"{CAMERA[0]} {CAMERA[1]} 8"]
        if wrong:
            raise WalkFailed(f"pictures of the sequence are {wrong[:3]}")
        count = differing(pictures[0], os.path.join(w.artifacts, "render-frame-1-exported.png"))
        log(f"    the first picture differs from our render in {count} pixels")
        if count != 0:
            raise WalkFailed(f"the first picture of the sequence differs from our render in {count} pixels")

    with w.step("each drawing's first picture and the last are our renders of their frames, "
                "whichever render thread drew them"):
        for frame in (EXPOSURE + 1, 2 * EXPOSURE + 1, FRAMES):
            name = f"render-frame-{frame}-exported"
            w.render_frame(saved, frame, CAMERA, name, as_exported=True)
            count = differing(pictures[frame - 1], os.path.join(w.artifacts, f"{name}.png"))
            log(f"    picture {frame} differs from our render of frame {frame} in {count} pixels")
            if count != 0:
                raise WalkFailed(f"picture {frame} of the sequence differs from our render in {count} pixels")


def pdf_checks(path, page):
    need("qpdf", "pdfinfo")
    run(["qpdf", "--check", path], "qpdf --check")
    info = run(["pdfinfo", path], "pdfinfo").stdout
    facts = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    pages, size = facts.get("Pages", "").strip(), facts.get("Page size", "").strip()
    log(f"    {pages} page(s) of {size}")
    if pages != "1" or not size.startswith(page):
        raise WalkFailed(f"{path} has {pages} page(s) of {size}, not one of {page}")


def export_pdf_and_print(w, saved, pdf, printed):
    with w.step("the drawing element's row selected, File › Export Drawing as PDF..., ball.pdf typed"):
        # The imported sound's element is the selected one: the drawing's is chosen by its row.
        w.click(w.find(name="Foreground", what="the drawing element's row"))
        w.menu("File", "Export Drawing as PDF...")
        w.file_dialog(pdf, "the save dialog")
        close_message(w, re.compile("^The drawing was exported to"))
        w.wait_until(lambda: os.path.isfile(pdf) and os.path.getsize(pdf) > 0, f"{pdf} to be written")

    with w.step("the PDF: qpdf checks it, one page of 864 x 648 pts, near our render of the drawing"):
        w.wait_until(lambda: subprocess.run(["qpdf", "--check", pdf], capture_output=True, timeout=60).returncode == 0,
                     f"{pdf} to pass qpdf --check")
        pdf_checks(pdf, DRAWING_PAGE)
        need("pdftoppm")
        stem = os.path.join(w.artifacts, "pdf-page")
        run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, stem], "pdftoppm")
        page = stem + ".png"
        from PIL import Image
        size = Image.open(page).size
        w.render_frame(saved, 1, size, "render-drawing")
        count = differing(page, os.path.join(w.artifacts, "render-drawing.png"), FUZZ)
        log(f"    {count} of {size[0] * size[1]} pixels differ at fuzz {FUZZ}")
        if count > PDF_SHARE * size[0] * size[1]:
            raise WalkFailed(f"the PDF page differs from our render in {count} pixels")

    with w.step("File › Print Current Frame... › Yes, the print dialog prints into print.pdf"):
        w.menu("File", "Print Current Frame...")
        question = w.window("Print Current Frame")
        w.click(w.find("push button", "Yes", root=question))
        dialog = w.window("Print")
        printer = w.find("combo box", root=dialog, what="the printer choice")
        if printer.name != "Print to File (PDF)":
            w.click(printer)
            w.click(w.find("list item", "Print to File (PDF)", what="printing to a file"))
        type_into(w, w.find("text", "Output file:", root=dialog, what="the output file field"), printed)
        w.click(w.find("push button", "Print", root=dialog))
        w.wait_until(lambda: os.path.isfile(printed) and os.path.getsize(printed) > 0, f"{printed} to be written")
        w.wait_until(lambda: subprocess.run(["qpdf", "--check", printed], capture_output=True,
                                            timeout=60).returncode == 0, f"{printed} to pass qpdf --check")
        pdf_checks(printed, PRINTED_PAGE)


def template_into_library(w, saved):
    """Answers where the first ball lies in the Drawing view (from the view's centre) and the
    Camera view's picture of frame 1, for the second project to match."""
    with w.step("Library › Library, the strip's context menu › New Library makes Catalog 1"):
        w.menu("Library", "Library")
        library.strip_command(w, "New Library")
        w.find("push button", "Catalog 1", what="the button of the new library")
        w.wait_until(lambda: library.library_folder(w), "the folder of Catalog 1")

    with w.step("back to frame 1 with \",\": the Camera view shows the first ball where our render does"):
        drawing = w.canvas("Drawing View").rect
        # The select tool is in hand: a click on the empty field gives the view the keyboard.
        w.click(drawing.at(0.95, 0.05))
        for _ in range(FRAMES):
            w.key("comma")
        camera = w.canvas("Camera View").rect
        expected = library.ink_box(w.render_frame(saved, 1, (camera.w, camera.h), "first-frame-1-render"))
        last = {}

        def first_ball_shown():
            seen = w.wait_screen_still(camera, "the Camera view to settle")
            last["box"] = library.ink_box(seen)
            return seen if last["box"] and ink_centre_near(last["box"], expected) else None

        try:
            first = w.wait_until(first_ball_shown, "the first ball in the Camera view")
        finally:
            log(f"    the ink of the Camera view spans {last.get('box')}, of the render of frame 1 {expected}")
        first.save(os.path.join(w.artifacts, "first-project-frame-1.png"))
        area = drawing.inset(4)
        box = library.ink_box(w.wait_screen_still(area, "the Drawing view to settle"))
        if box is None:
            raise WalkFailed("the Drawing view shows no ball at frame 1")
        # Where the ball lies in the Drawing view, from the view's centre: the second project's
        # drop centres the template there.
        offset = ((box[0] + box[2]) / 2 + area.x - drawing.centre[0],
                  (box[1] + box[3]) / 2 + area.y - drawing.centre[1])
        log(f"    the first ball's centre lies {offset} from the Drawing view's centre")

    with w.step("Edit › Elements › Rename Element... names the drawing element Ball"):
        w.menu("Edit", "Elements", "Rename Element...")
        dialog = w.window("Rename")
        field = w.find("text", root=dialog, what="the name field")
        type_into(w, field, "Ball")
        w.click(w.find("push button", "OK", root=dialog))
        w.wait_until(lambda: not dialog.showing or None, "the rename dialog to close")
        w.find(name="Ball", what="the element's row named Ball")

    with w.step("the ball selected and exported with Library › Export Selection as Template"):
        # The library puts the select tool in hand: a marquee round the drawing selects it.
        w.drag([drawing.at(0.05, 0.05), drawing.at(0.5, 0.5), drawing.at(0.95, 0.95)])
        w.wait_screen_still(drawing, "the selection to show")
        w.menu("Library", "Export Selection as Template")
        item = w.find("list item", TEMPLATE, what="the exported template in the item list")

        def thumbnail_marked():
            picture = w.grab(item.rect)
            marked = sum(1 for p in picture.convert("RGB").getdata() if max(p) < THUMBNAIL_DARK)
            return picture if marked >= THUMBNAIL_MARK else None

        w.wait_until(thumbnail_marked, "the item's thumbnail to show the ball").save(
            os.path.join(w.artifacts, "item-thumbnail.png"))
        png = os.path.join(library.library_folder(w), "Ball.png")
        w.wait_until(lambda: os.path.isfile(png) and os.path.getsize(png) > 0, f"the thumbnail {png} beside the template")

    with w.step("File › Save and File › Quit"):
        w.menu("File", "Save")
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end without asking")
    return offset, first


def carry_template(w, carried, offset):
    """A second process: a new project of the same camera opens the library read-only and takes
    the ball into a new element, where the drop draws it in one step of Undo."""
    kxc = os.path.join(library.library_folder(w), "Catalog 1.kxc")
    with w.step("a second process: a new project, 640 x 480 at 12 fps, Edit › Elements › Add Drawing Element"):
        start_new_project(w, "second-start")
        w.find("push button", "To Front", what="the full level's window")
        animation_settings(w)
        names = [r.name for r in w.find_all("table row header")]
        w.menu("Edit", "Elements", "Add Drawing Element")
        w.wait_until(lambda: len(w.find_all("table row header")) > len(names) or None, "the new element's row")
        log(f"    the elements: {[r.name for r in w.find_all('table row header')]}")

    with w.step("Library › Library, the strip's Open Library... opens Catalog 1.kxc read-only"):
        w.menu("Library", "Library")
        w.find("label", "0 / 0", what="the strip's label of no library")
        library.open_catalog(w, kxc)
        w.find("list item", TEMPLATE, what="the template in the item list")
        # Opened from outside the program's own library folder, the catalogue is locked: the
        # strip's menu neither ticks it as open for changes nor offers to delete it.
        strip = w.find(name="Libraries", what="the library's catalogue strip")
        popup = w.context_menu(strip.rect.centre, "the catalogue strip's context menu")
        items = {w.menu_text(c.name): (c.enabled, c.checked) for c in popup.children() if c.role != "separator"}
        log(f"    the strip's menu (enabled, checked): {items}")
        w.close_menus()
        if items.get("Delete Library...", (True,))[0] or items.get("Library Open for Changes", (True, True))[1]:
            raise WalkFailed(f"the opened catalogue is not read-only: {items}")

    with w.step("Ball dragged into the Drawing view of the new element, drawn there in one step"):
        drawing = w.canvas("Drawing View").rect
        drop = (round(drawing.centre[0] + offset[0]), round(drawing.centre[1] + offset[1]))
        dropped = library.drop_template(w, TEMPLATE, drop)
        camera = w.canvas("Camera View").rect.inset(4)
        w.wait_until(lambda: library.ink_pixels(w.grab(camera)) > 60 or None, "the ball to show in the Camera view")
        w.find("table cell", re.compile(r"^Drawing: 1"), what="the new drawing's cell in the exposure sheet")
        log(f"    Edit offers: {undo_text(w)}")

    with w.step("Edit › Undo takes the ball back in one step, Edit › Redo draws it again"):
        library.undo_redo_drop(w, *dropped)

    with w.step("File › Save As... writes the second project, File › Quit"):
        w.menu("File", "Save As...")
        w.file_dialog(carried, "the save dialog")
        w.window(os.path.splitext(os.path.basename(carried))[0])
        w.wait_until(lambda: os.path.isfile(carried) and os.path.getsize(carried) > 0, f"{carried} to be written")
        facts = w.describe_project(carried)
        exposed = [f for f in facts if f[0] == "exposure" and f[2] == "1"]
        log(f"    exposed at frame 1: {exposed}")
        if not exposed:
            raise WalkFailed(f"the second project exposes no drawing at frame 1: {facts}")
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end without asking")


def ink_centre_near(box, other):
    """Whether two ink boxes (left, top, right, bottom) have their centres within the slack."""
    return all(abs((box[i] + box[i + 2]) - (other[i] + other[i + 2])) / 2 <= BALL_SLACK for i in (0, 1))


def undo_text(w):
    """The text of Edit's first item (Undo and the step it takes back), the menu closed again."""
    items = w.open_menu("Edit")
    w.close_menus()
    return next((text for text, _, _ in items if text.startswith("Undo")), None)


def start_dismissing_welcome(w, name):
    """Starts the program on the same home; Escape closes the welcome screen once it has the
    keyboard."""
    w.start_program(name)
    w.close_welcome()


def reopen_carried(w, carried, first):
    stem = os.path.splitext(os.path.basename(carried))[0]
    with w.step(f"a third process: File › Recent Files › {stem}"):
        start_dismissing_welcome(w, "third-start")
        w.menu("File", "Recent Files")
        item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                          if stem in i.name and i.rect.w > 0), None), f"{stem} among the recent files")
        w.click(item)
        w.window(stem)
        w.maximise(w.main_window())
        # The first project's picture was taken with the library beside the views, which
        # narrows them: the same layout again.
        w.menu("Library", "Library")
        w.find(name="Libraries", what="the library's catalogue strip")

    with w.step("the ball is there at frame 1, the Camera view as the first project's"):
        camera = w.canvas("Camera View").rect
        expected = library.ink_box(w.render_frame(carried, 1, (camera.w, camera.h), "reopened-frame-1-render"))
        last = {}

        def ball_shown():
            seen = w.wait_screen_still(camera, "the Camera view to settle")
            last["box"] = library.ink_box(seen)
            return seen if last["box"] and ink_centre_near(last["box"], expected) else None

        try:
            seen = w.wait_until(ball_shown, "the ball in the Camera view")
        finally:
            log(f"    the ink of the Camera view spans {last.get('box')}, of the render of frame 1 {expected}")
        path = os.path.join(w.artifacts, "reopened-frame-1.png")
        seen.save(path)
        if seen.size != first.size:
            raise WalkFailed(f"the Camera view is {seen.size}, the first project's was {first.size}")
        count = differing(path, os.path.join(w.artifacts, "first-project-frame-1.png"), FUZZ)
        total = seen.size[0] * seen.size[1]
        log(f"    {count} of {total} pixels differ from the first project's at fuzz {FUZZ}")
        if count > REOPENED_SHARE * total:
            raise WalkFailed(f"the reopened frame 1 differs from the first project's in {count} pixels")


ORGANIZER = "Art Library Organizer"


def organizer_entry(w, list_name, name):
    """The entry of the organiser's list (its accessible name) that names the project. The
    dialog is looked up afresh each time, which reads the tree anew: a widget kept from before
    answers the children and states it had then."""
    def found():
        lists = w.find_all("list", list_name, root=w.window(ORGANIZER), limit=1)
        return (w.find_all("list item", name, root=lists[0], limit=1) or [None])[0] if lists else None

    return w.wait_until(found, f"{name} in the organiser's list '{list_name}'")


def favourite(w, saved):
    name = os.path.splitext(os.path.basename(saved))[0]
    with w.step(f"Library › Library Organiser...: {name} added to the favourite projects"):
        w.menu("Library", "Library Organiser...")
        dialog = w.window(ORGANIZER)
        w.click(organizer_entry(w, "Projects in the folder", name))
        add = w.wait_until(lambda: next((b for b in w.find_all("push button", "Add to Favourites",
                                                               root=w.window(ORGANIZER)) if b.enabled), None),
                           "the organiser's add button to be enabled")
        w.click(add)
        organizer_entry(w, "Favourite projects", name)

    with w.step("the organiser's OK, File › Quit"):
        w.click(w.find("push button", "OK", root=dialog))
        w.wait_until(lambda: not dialog.showing or None, "the organiser to close")
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end without asking")

    with w.step(f"a fourth process: the organiser lists {name} among the favourites again"):
        start_dismissing_welcome(w, "fourth-start")
        w.menu("Library", "Library Organiser...")
        dialog = w.window(ORGANIZER)
        organizer_entry(w, "Favourite projects", name)

    with w.step("the organiser's Cancel, File › Quit"):
        w.click(w.find("push button", "Cancel", root=dialog))
        w.wait_until(lambda: not dialog.showing or None, "the organiser to close")
        library.answer_no_to_saving(w)


def body(w):
    saved = os.path.join(w.documents, "ball.zvp")
    wav = os.path.join(w.documents, "tone.wav")
    need("sox")
    run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", str(SOUND_SECONDS), "sine", "440"], "sox")
    build_scene(w, saved, wav)
    export_movie(w, saved, os.path.join(w.documents, "ball.mov"))
    export_flash(w, saved, os.path.join(w.documents, "ball.swf"))
    sequence = os.path.join(w.documents, "sequence")
    os.makedirs(sequence)
    export_sequence(w, saved, os.path.join(sequence, "ball.png"))
    export_pdf_and_print(w, saved, os.path.join(w.documents, "ball.pdf"), os.path.join(w.documents, "print.pdf"))
    offset, first = template_into_library(w, saved)
    carried = os.path.join(w.documents, "carried.zvp")
    carry_template(w, carried, offset)
    reopen_carried(w, carried, first)
    favourite(w, saved)


if __name__ == "__main__":
    harness.run("export_session", body)
