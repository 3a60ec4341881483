#!/usr/bin/python3
"""The library from an empty home, printing and the background image, as a new user meets them.

A new user at the full level draws a stroke, shows Library › Library, makes a library with the
catalogue strip's context menu ("New Library" gives "Catalog 1"), selects the stroke and
exports it with Library › Export Selection as Template: the item shows its thumbnail. A picture
brought in with the item list's context menu (Import Image...) shows itself as its thumbnail,
without a word. After File › Save As... the catalogue file lies in its folder with the template
and the template's PNG beside it. File › Print Current Frame... › Yes shows the print dialog, which prints the
frame into a PDF file: one landscape Letter page. File › Import Background Image... shows the
picture at once, behind the stroke, and it stays behind after Edit › Elements › Add Image
Element. A second run opens "Catalog 1.kxc" with the strip's "Open Library...", drags the
template into the Drawing view, where it lands centred on the drop in one undo step."""
import glob
import os
import shutil
import subprocess

import walk as harness
from walk import Rect, WalkFailed

log = harness._log

# Ink: a pixel dark in every channel (the brush's default colour is black).
INK = 90
# The background picture's colour, and how near a pixel of the view must be to count as it.
BACKDROP = (120, 200, 230)
BACKDROP_TOLERANCE = 16
# The stroke over the backdrop against the render of the saved project (which keeps no
# background, so its antialiased rims lie over white): of the render's ink pixels at least this
# share are ink in the view too, a pixel aside counting (the pivot mark of the selected element
# lies over the stroke). A stroke the background covers keeps none.
INK_KEPT = 0.85
# The backdrop fills the camera frame: at least this share of the Camera view shows it.
BACKDROP_SHARE = 0.25
# A thumbnail shows the stroke: at least this many of its pixels are ink-dark or grey (the
# library's button shows the thumbnail at 50 pixels high, where the thin stroke is a few).
THUMBNAIL_MARK = 20
BUTTON_MARK = 6
THUMBNAIL_DARK = 200
# An image item's thumbnail is its picture: at least this many of its pixels have its colour.
THUMBNAIL_PICTURE = 400
# A drop lands centred on the pointer within this many pixels (the view rounds the pointer
# into drawing units, the brush's ends are round).
DROP_SLACK = 12
# The page of a printed frame: Letter, landscape, in points.
PAGE = "792 x 612 pts"


def ink_pixels(image):
    return sum(1 for r, g, b in image.getdata() if r < INK and g < INK and b < INK)


def ink_box(image):
    px = image.load()
    xs, ys = [], []
    for y in range(0, image.height, 2):
        for x in range(0, image.width, 2):
            r, g, b = px[x, y][:3]
            if r < INK and g < INK and b < INK:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def ink_kept(seen, expected):
    """The share of the render's ink pixels that are ink in the view, a pixel aside counting."""
    want, have = expected.load(), seen.load()
    total = kept = 0
    for y in range(1, expected.height - 1):
        for x in range(1, expected.width - 1):
            r, g, b = want[x, y][:3]
            if not (r < INK and g < INK and b < INK):
                continue
            total += 1
            if any(max(have[x + dx, y + dy][:3]) < INK for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                kept += 1
    if total == 0:
        raise WalkFailed("the render of the saved project shows no stroke")
    return kept / total


def marked_pixels(image):
    """Pixels of a thumbnail that show something drawn: clearly darker than white."""
    return sum(1 for r, g, b in image.convert("RGB").getdata() if max(r, g, b) < THUMBNAIL_DARK)


def near(colour, wanted, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour[:3], wanted))


def start_new_project(w, name):
    w.maximise(w.start_new_project(name))


def strip_command(w, text):
    """Right-clicks the library's catalogue strip and chooses the command of its context menu."""
    strip = w.find(name="Libraries", what="the library's catalogue strip")
    popup = w.context_menu(strip.rect.centre, "the catalogue strip's context menu")
    items = w.popup_items(popup)
    log(f"    the strip's menu: {items}")
    item = next((c for c in popup.children() if w.menu_text(c.name) == text), None)
    if item is None or not item.enabled:
        raise WalkFailed(f"the strip's context menu has no enabled '{text}': {items}")
    w.click(item)


def library_folder(w):
    """The folder of "Catalog 1" in the private home's data folder."""
    found = glob.glob(os.path.join(w.home, ".local", "share", "**", "Catalog 1"), recursive=True)
    return next((f for f in found if os.path.isdir(f)), None)


def answer_no_to_saving(w):
    """Quits; a project with changes asks whether to save them first, and hears No."""
    w.menu("File", "Quit")

    def ended_or_asked():
        if w.program.process.poll() is not None:
            return "ended"
        return (w.find_all("push button", "No", limit=1) or [None])[0]

    outcome = w.wait_until(ended_or_asked, "the program to end or to ask about saving", program_may_end=True)
    if outcome != "ended":
        w.click(outcome)
    w.program.wait_exit("the program to end")


def edit_command(w, prefix):
    """Edit › Undo or Edit › Redo, whatever step it names; answers the item's text."""
    w.menu("Edit")
    item = w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                      if w.menu_text(i.name).startswith(prefix) and i.rect.w > 0), None),
                        f"Edit › {prefix}")
    if not item.enabled:
        raise WalkFailed(f"Edit › {prefix} is greyed")
    text = w.menu_text(item.name)
    w.click(item)
    return text


def first_run(w, saved, backdrop, printed):
    with w.step("start with an empty home, a new project, File › More Features"):
        start_new_project(w, "first-start")
        w.menu("File", "More Features")
        w.find("push button", "To Front", what="the full level's window")
        w.maximise(w.main_window())

    with w.step("a brush stroke in the Drawing view"):
        w.click(w.find("check box", "Brush Tool"))
        w.wait_until(lambda: w.find("check box", "Brush Tool").checked, "the Brush Tool to be checked")
        drawing = w.canvas("Drawing View").rect
        w.drag([drawing.at(0.35, 0.4), drawing.at(0.5, 0.5), drawing.at(0.65, 0.42)])
        w.wait_until(lambda: ink_pixels(w.grab(drawing.inset(4))) > 60 or None, "the stroke to show")

    with w.step("Library › Library: an empty library with its commands"):
        w.menu("Library", "Library")
        w.find(name="Libraries", what="the catalogue strip")
        w.find(name="Library Items", what="the library's item list")
        w.find("label", "0 / 0", what="the strip's label of no library")

    with w.step("the strip's context menu › New Library makes Catalog 1"):
        strip_command(w, "New Library")
        w.find("push button", "Catalog 1", what="the button of the new library")
        w.find("label", "1 / 1", what="the strip's label of one library")
        folder = w.wait_until(lambda: library_folder(w), "the folder of Catalog 1")
        log(f"    the library's folder: {folder}")

    with w.step("the stroke selected and exported with Library › Export Selection as Template"):
        drawing = w.canvas("Drawing View").rect
        # The library puts the select tool in hand: a marquee round the stroke selects it.
        w.drag([drawing.at(0.2, 0.25), drawing.at(0.5, 0.5), drawing.at(0.8, 0.65)])
        w.wait_screen_still(drawing, "the selection to show")
        w.menu("Library", "Export Selection as Template")
        item = w.find("list item", "Foreground.kwy", what="the exported template in the item list")

    with w.step("the item and the library's button show the stroke's thumbnail"):
        def thumbnail_marked():
            picture = w.grab(item.rect)
            return picture if marked_pixels(picture) >= THUMBNAIL_MARK else None

        picture = w.wait_until(thumbnail_marked, "the item's thumbnail to show the stroke")
        picture.save(os.path.join(w.artifacts, "item-thumbnail.png"))
        button = w.find("push button", "Catalog 1").rect
        w.wait_until(lambda: marked_pixels(w.grab(button)) >= BUTTON_MARK or None,
                     "the library's button to show the stroke")
        png = os.path.join(library_folder(w), "Foreground.png")
        w.wait_until(lambda: os.path.isfile(png), f"the thumbnail {png}")
        from PIL import Image
        written = Image.open(png)
        if written.mode == "RGBA" and written.getextrema()[3][0] < 255:
            raise WalkFailed(f"{png} is not opaque: {written.getextrema()}")
        if marked_pixels(written) < THUMBNAIL_MARK:
            raise WalkFailed(f"{png} does not show the stroke")

    with w.step("the item list's context menu › Import Image... shows the picture as its thumbnail"):
        items = w.find(name="Library Items", what="the library's item list")
        area = items.rect
        popup = w.context_menu((area.x + area.w // 2, area.y + area.h - 40), "the item list's context menu")
        entries = w.popup_items(popup)
        log(f"    the list's menu: {entries}")
        entry = next((c for c in popup.children() if w.menu_text(c.name) == "Import Image..."), None)
        if entry is None or not entry.enabled:
            raise WalkFailed(f"the item list's context menu has no enabled 'Import Image...': {entries}")
        w.click(entry)
        w.file_dialog(backdrop, "the open dialog")
        image = w.find("list item", "backdrop.png", what="the imported image in the item list")

        def shows_picture():
            picture = w.grab(image.rect)
            return sum(1 for p in picture.getdata() if near(p, BACKDROP, BACKDROP_TOLERANCE)) >= THUMBNAIL_PICTURE

        w.wait_until(shows_picture, "the image item's thumbnail to show the picture")
        for c in w.app().children():
            if c.role == "alert" and c.showing:
                raise WalkFailed(f"a message shows: '{c.name}'")

    with w.step("File › Save As... writes the project and the library beside its items"):
        w.menu("File", "Save As...")
        w.file_dialog(saved, "the save dialog")
        w.window("walk-library")
        folder = library_folder(w)
        for name in ("Catalog 1.kxc", "Foreground.kwy", "Foreground.png", "backdrop.png"):
            path = os.path.join(folder, name)
            w.wait_until(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, f"{path} to be written")
        log(f"    in {folder}: {sorted(os.listdir(folder))}")

    with w.step("File › Print Current Frame... › Yes: the print dialog prints into a PDF file"):
        w.menu("File", "Print Current Frame...")
        question = w.window("Print Current Frame")
        w.click(w.find("push button", "Yes", root=question))
        dialog = w.window("Print")
        printer = w.find("combo box", root=dialog, what="the printer choice")
        log(f"    the printer: '{printer.name}'")
        if printer.name != "Print to File (PDF)":
            w.click(printer)
            w.click(w.find("list item", "Print to File (PDF)", what="printing to a file"))
        field = w.find("text", "Output file:", root=dialog, what="the output file field")
        for _ in range(3):
            w.click(field)
            w.key("ctrl+a")
            w.type(printed)
            try:
                w.wait_until(lambda: field.text() == printed, "the file name to be typed", patience=10)
                break
            except WalkFailed:
                log(f"    typed '{field.text()}', typing again")
        w.click(w.find("push button", "Print", root=dialog))
        w.wait_until(lambda: os.path.isfile(printed) and os.path.getsize(printed) > 0, f"{printed} to be written")
        w.wait_until(lambda: not any(c.name == "Print" and c.showing for c in w.app().children()) or None,
                     "the print dialog to close")

    with w.step("the printed PDF: one landscape Letter page"):
        for tool in ("qpdf", "pdfinfo"):
            if shutil.which(tool) is None:
                raise WalkFailed(f"{tool} is not installed (scripts/packages.txt lists it)")

        def whole():
            return subprocess.run(["qpdf", "--check", printed], capture_output=True, timeout=60).returncode == 0

        w.wait_until(whole, f"{printed} to pass qpdf --check")
        info = subprocess.run(["pdfinfo", printed], capture_output=True, text=True, timeout=60)
        if info.returncode != 0:
            raise WalkFailed(f"pdfinfo refuses {printed}: {info.stderr}")
        facts = dict(line.split(":", 1) for line in info.stdout.splitlines() if ":" in line)
        pages, size = facts.get("Pages", "").strip(), facts.get("Page size", "").strip()
        log(f"    {pages} page(s) of {size}")
        if pages != "1" or not size.startswith(PAGE):
            raise WalkFailed(f"the printed PDF has {pages} page(s) of {size}, not one of {PAGE}")

    with w.step("File › Import Background Image... shows the picture at once, behind the stroke"):
        w.menu("File", "Import Background Image...")
        w.file_dialog(backdrop, "the open dialog")
        camera = w.canvas("Camera View").rect.inset(4)

        def backdrop_shown():
            image = w.grab(camera)
            share = sum(1 for p in image.getdata() if near(p, BACKDROP, BACKDROP_TOLERANCE)) / (camera.w * camera.h)
            return image if share >= BACKDROP_SHARE and ink_pixels(image) > 30 else None

        w.wait_until(backdrop_shown, "the background picture and the stroke in the Camera view")

    with w.step("Edit › Elements › Add Image Element: the background stays behind the stroke"):
        w.menu("Edit", "Elements", "Add Image Element")
        w.find(name="Image", what="the new image element's row")
        camera = w.canvas("Camera View").rect
        expected = w.render_frame(saved, 1, (camera.w, camera.h), "saved-frame-1-render")
        last = {"kept": 0.0}

        def stroke_over_background():
            seen = w.grab(camera)
            last["kept"] = ink_kept(seen, expected)
            return seen if last["kept"] >= INK_KEPT else None

        try:
            seen = w.wait_until(stroke_over_background, "the stroke of the render to show over the background")
        finally:
            w.grab(camera).save(os.path.join(w.artifacts, "stroke-over-background-seen.png"))
            log(f"    {last['kept']:.1%} of the render's ink shows in the Camera view")
        share = sum(1 for p in seen.getdata() if near(p, BACKDROP, BACKDROP_TOLERANCE)) / (camera.w * camera.h)
        log(f"    the background fills {share:.1%} of the Camera view")
        if share < BACKDROP_SHARE:
            raise WalkFailed(f"the background shows in only {share:.1%} of the Camera view")

    with w.step("File › Quit, not saving the background's changes"):
        answer_no_to_saving(w)


def open_catalog(w, kxc):
    """The strip's context menu › Open Library... opens the catalogue file and shows its items."""
    strip_command(w, "Open Library...")
    w.file_dialog(kxc, "the open dialog")
    w.click(w.find("push button", "Catalog 1", what="the button of the opened library"))
    w.find("label", "1 / 1", what="the strip's label of one library")


def drop_template(w, name, drop):
    """Drags the library's item into the Drawing view, letting go at the point, and checks that
    the artwork lands centred on it. Answers the view's area and its ink before and after."""
    item = w.find("list item", name, what=f"the template {name} in the item list")
    drawing = w.canvas("Drawing View").rect
    area = drawing.inset(4)
    before = ink_pixels(w.grab(area))
    start = item.rect.centre
    w.drag([start, (start[0] + 30, start[1]), drop], steps_per_segment=20)
    w.wait_until(lambda: ink_pixels(w.grab(area)) > before + 60 or None, "the template to show in the Drawing view")
    box = ink_box(w.wait_screen_still(area, "the Drawing view to settle"))
    centre = ((box[0] + box[2]) // 2 + area.x, (box[1] + box[3]) // 2 + area.y)
    log(f"    dropped at {drop}, the artwork's centre at {centre}")
    if abs(centre[0] - drop[0]) > DROP_SLACK or abs(centre[1] - drop[1]) > DROP_SLACK:
        raise WalkFailed(f"the template's centre {centre} is not at the drop {drop}")
    return area, before, ink_pixels(w.grab(area))


def undo_redo_drop(w, area, before, drawn):
    """Edit › Undo takes the whole drop back in one step, Edit › Redo brings it again."""
    log(f"    {edit_command(w, 'Undo')}")
    w.wait_until(lambda: ink_pixels(w.grab(area)) <= before + 10 or None, "the drop to be undone")
    log(f"    {edit_command(w, 'Redo')}")
    w.wait_until(lambda: abs(ink_pixels(w.grab(area)) - drawn) <= 30 or None, "the drop to be redone")


def second_run(w, saved):
    kxc = os.path.join(library_folder(w), "Catalog 1.kxc")

    with w.step("a second run: a new project, Library › Library"):
        start_new_project(w, "second-start")
        w.find("push button", "To Front", what="the full level's window")
        w.menu("Library", "Library")
        w.find("label", "0 / 0", what="the strip's label of no library")

    with w.step("the strip's context menu › Open Library... opens Catalog 1.kxc"):
        open_catalog(w, kxc)
        w.find("list item", "Foreground.kwy", what="the template in the item list")

    with w.step("the template dragged into the Drawing view lands centred on the drop"):
        dropped = drop_template(w, "Foreground.kwy", w.canvas("Drawing View").rect.at(0.5, 0.35))

    with w.step("Edit › Undo takes the drop back in one step, Edit › Redo brings it again"):
        undo_redo_drop(w, *dropped)

    with w.step("File › Quit the second run"):
        answer_no_to_saving(w)


def body(w):
    from PIL import Image
    saved = os.path.join(w.documents, "walk-library.zvp")
    backdrop = os.path.join(w.documents, "backdrop.png")
    printed = os.path.join(w.documents, "print.pdf")
    Image.new("RGB", (640, 480), BACKDROP).save(backdrop)
    first_run(w, saved, backdrop, printed)
    second_run(w, saved)


if __name__ == "__main__":
    harness.run("library_print", body)
