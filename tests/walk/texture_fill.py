#!/usr/bin/python3
"""A texture fill as a hand makes one: a rectangle is drawn, the palette's Add Texture button asks
for a picture file, the chosen picture (a checkerboard of two colours) becomes a new current
swatch, and the Paint Tool fills the rectangle with it. The saved frame's render shows both of
the picture's colours inside the rectangle, and the Camera view shows the same picture. The
project is then closed and opened again through File › Open Project...: the Camera view still
shows both colours and agrees with the render of the saved frame, as an export of it does. A
copy of the project whose picture file went missing opens with a message naming the picture,
and its rectangle is still there, filled with the placeholder's red."""
import os
import zipfile

import walk as harness
from drawing_tools import DrawingWalk, VIEW_LEVEL, CONTENT_SHARE
from walk import WalkFailed

TEXTURE = "Texture"
# The picture's two colours, in squares of CELL pixels; a rendered pixel counts as one of them
# within NEAR levels in every channel, and each must cover at least SHARE of the fill.
DARK, LIGHT = (40, 120, 40), (230, 200, 60)
CELL = 8
NEAR = 40
SHARE = 0.2
# The Camera view against the render as the drawing walks compare them, but for the share of the
# view's pixels that may differ: the two renderers sample the picture's squares a pixel apart at
# their edges, which adds to the camera frame's outline. A fill in the wrong colours still
# differs over most of the render's content, which the content share bounds as before.
TEXTURE_VIEW_SHARE = 0.04


def write_checkerboard(path, size=64):
    from PIL import Image
    picture = Image.new("RGB", (size, size))
    for y in range(size):
        for x in range(size):
            picture.putpixel((x, y), DARK if (x // CELL + y // CELL) % 2 == 0 else LIGHT)
    picture.save(path)


def near(pixel, colour):
    return all(abs(a - b) <= NEAR for a, b in zip(pixel[:3], colour))


def without_picture(project, copy):
    """A copy of the saved project whose Textures folder lacks the checkerboard's file."""
    with zipfile.ZipFile(project) as source, zipfile.ZipFile(copy, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            if item.filename != "Textures/checkerboard.png":
                target.writestr(item, source.read(item))


def message_text(w):
    """The text of the program's message box on the screen, and the box."""
    for top in w.app().children():
        if top.role in ("alert", "dialog") and top.showing:
            texts = [x.name for x in w.find_all("label", root=top) if x.name]
            if texts:
                return " ".join(texts), top
    return None


def picture_shares(picture, what, box=None):
    """Checks the shares of the checkerboard's dark and light colours inside the fill: in the
    box given, else the box of the picture's non-white pixels, less a margin for the outline.
    Fails when the fill is not the picture; answers the box."""
    box = box or picture.convert("L").point(lambda v: 255 if v < 200 else 0).getbbox()
    if box is None:
        raise WalkFailed(f"{what} shows nothing")
    left, top, right, bottom = box
    inside = [picture.getpixel((x, y)) for y in range(top + 4, bottom - 4, 2) for x in range(left + 4, right - 4, 2)]
    if not inside:
        raise WalkFailed(f"{what} shows no fill inside the outline, only a box of {box}")
    dark = sum(near(p, DARK) for p in inside) / len(inside)
    light = sum(near(p, LIGHT) for p in inside) / len(inside)
    harness._log(f"    in {what} {dark:.0%} of the fill's pixels are the picture's dark colour, {light:.0%} its light one")
    if dark < SHARE or light < SHARE:
        raise WalkFailed(f"{what} does not show the picture: {dark:.0%} dark and {light:.0%} light pixels")
    return box


def body(w):
    saved = os.path.join(w.documents, "texture-fill.zvp")
    picture = os.path.join(w.documents, "checkerboard.png")
    write_checkerboard(picture)
    t = DrawingWalk(w, saved)

    with w.step("start the program and make a new project"):
        t.new_project()
    d, camera = t.views()

    with w.step("a rectangle drawn in the Drawing view"):
        t.draw_rectangle(d)

    with w.step("the palette's Add Texture button makes the chosen picture a current swatch"):
        button = w.find("push button", "Add Texture")
        if not button.enabled:
            raise WalkFailed("the palette's Add Texture button is greyed")
        w.click(button)
        w.file_dialog(picture, "the picture file dialog")
        swatches = w.find("list", "Swatches")
        item = w.wait_until(lambda: next((i for i in w.find_all("list item", root=swatches)
                                          if i.name.startswith(TEXTURE)), None), f"a swatch named '{TEXTURE}'")
        harness._log(f"    the new swatch: '{item.name}'")

    with w.step("the Paint Tool fills the rectangle with the texture"):
        t.choose("Paint Tool")
        w.click(d.at(0.5, 0.5))
        w.wait_screen_still(d)
        t.save()
        render = w.render_frame(saved, 1, (camera.w, camera.h), "texture-render")
        picture_shares(render, "the saved frame's render")
        picture_shares(w.render_frame(saved, 1, (camera.w, camera.h), "texture-exported", as_exported=True),
                       "the saved frame as an export renders it")
        w.wait_view_matches(camera, render, "texture-camera", VIEW_LEVEL, TEXTURE_VIEW_SHARE, CONTENT_SHARE)

    with w.step("File › Close Project, then File › Open Project... opens the saved file again"):
        w.menu("File", "Close Project")
        w.wait_until(lambda: not any(c.rect.w > 50 for c in w.find_all(name="Camera View") if c.role != "label"),
                     "the project's views to close")
        w.menu("File", "Open Project...")
        w.file_dialog(saved, "the open dialog")
        w.window(os.path.splitext(os.path.basename(saved))[0])
    d, camera = t.views()

    with w.step("the reopened Camera view shows both of the picture's colours, as the saved frame's render does"):
        render = w.render_frame(saved, 1, (camera.w, camera.h), "reopened-render")
        fill = picture_shares(render, "the reopened project's render")
        seen = w.wait_view_matches(camera, render, "reopened-camera", VIEW_LEVEL, TEXTURE_VIEW_SHARE, CONTENT_SHARE)
        # The view draws the camera frame around the picture: the fill is where the render has it.
        picture_shares(seen, "the reopened Camera view", fill)

    lost = os.path.join(w.documents, "texture-lost.zvp")
    without_picture(saved, lost)
    with w.step("a copy whose Textures folder lost the picture opens with a message naming it"):
        w.menu("File", "Open Project...")
        w.file_dialog(lost, "the open dialog")
        text, box = w.wait_until(lambda: message_text(w), "a message box")
        harness._log(f"    the message: {text}")
        if "checkerboard.png" not in text or "could not be read" not in text:
            raise WalkFailed(f"the message does not name the missing picture: {text}")
        w.click(w.find("push button", "OK", root=box))
        w.wait_until(lambda: message_text(w) is None, "the message box to close")
        w.window(os.path.splitext(os.path.basename(lost))[0])
    d, camera = t.views()

    with w.step("the rest of the copy is there: the rectangle's fill shows the placeholder's red"):
        render = w.render_frame(lost, 1, (camera.w, camera.h), "lost-render")
        fill = render.convert("L").point(lambda v: 255 if v < 200 else 0).getbbox()
        if fill is None:
            raise WalkFailed("the copy's render shows nothing: the rectangle was lost with its picture")
        seen = w.wait_view_matches(camera, render, "lost-camera", VIEW_LEVEL, TEXTURE_VIEW_SHARE, CONTENT_SHARE)
        left, top, right, bottom = fill
        inside = [seen.getpixel((x, y)) for y in range(top + 4, bottom - 4, 2) for x in range(left + 4, right - 4, 2)]
        red = sum(near(p, (255, 0, 0)) for p in inside) / max(len(inside), 1)
        harness._log(f"    {red:.0%} of the Camera view's fill is the placeholder's red")
        if red < SHARE:
            raise WalkFailed(f"the Camera view does not show the placeholder in the fill: {red:.0%} red pixels")

    with w.step("quit"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("texture_fill", body)
