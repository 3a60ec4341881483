#!/usr/bin/python3
"""The palette's swatches as a hand uses them: a toolbox pot gives the pen its colour, the
palette's Add Colour button adds a swatch of that colour, a click on another swatch and then on
the new one makes the new one current (its selection frame and the brush preview show it), and
Edit › Edit Current Colour… opens the colour picker on the new swatch, whose R, G and B
fields are typed into before the picker is closed: the swatch takes the new colour, the pot
keeps its own, and a brush stroke drawn next is in the new colour in both views, as the saved
frame renders. The colour's edit and the stroke are one undo step each, Edit › Undo takes them
back and Edit › Redo brings them again; the project is reopened in a second run of the program
and shows the same."""
import os

import walk as harness
from drawing_tools import DrawingWalk
from walk import WalkFailed

# The pot the pen takes its first colour from, and the colour it keeps.
POT, POT_RGB = "Colour Pot 3", (220, 40, 40)
# The swatch the palette's Add Colour button adds first, and the one clicked before it.
NEW, OTHER = "New Colour 1", "Color 1"
# What the picker's fields are set to: a colour neither the pots nor the new swatch had.
PICKED = (255, 0, 255)
# A pixel shows a colour when each channel is within this many levels of it (a swatch or pot is
# painted flat; the screen adds no dithering).
NEAR = 12
# The brush is widened this many slider pages, so that the brush preview's dot has a core of
# the pen's colour and the stroke covers enough pixels in the Camera view to count as a colour
# of the picture.
WIDER_PAGES = 3


def near(pixel, rgb):
    return all(abs(a - b) <= NEAR for a, b in zip(pixel[:3], rgb))


class SwatchWalk(DrawingWalk):
    def named_swatch(self, name):
        return self.w.find("list item", name, root=self.w.find("list", "Swatches"))

    def swatch_colour(self, name):
        """The colour the swatch shows at its centre, and whether its selection frame shows."""
        swatch = self.named_swatch(name)
        image = self.w.grab(swatch.rect)
        centre = image.getpixel((image.width // 2, image.height // 2))[:3]
        corner = image.getpixel((1, 1))[:3]
        return centre, not near(corner, centre)

    def pot_colour(self):
        pot = self.w.find("push button", POT)
        image = self.w.grab(pot.rect)
        return image.getpixel((image.width // 2, image.height // 2))[:3]

    def brush_preview_shows(self, rgb):
        """Whether the brush preview in the toolbox draws its dot in the colour."""
        preview = self.w.find(None, "Brush Preview")
        return any(near(p, rgb) for p in self.w.grab(preview.rect.inset(3)).getdata())

    def wait_swatch(self, name, rgb, selected, what):
        seen = {}

        def shows():
            seen["swatch"] = self.swatch_colour(name)
            return near(seen["swatch"][0], rgb) and seen["swatch"][1] == selected

        try:
            self.w.wait_until(shows, what)
        except WalkFailed:
            colour, framed = seen.get("swatch", (None, None))
            raise WalkFailed(f"{what}: the swatch '{name}' shows {colour}, {'framed' if framed else 'unframed'}")
        harness._log(f"    the swatch '{name}' shows {seen['swatch'][0]}, {'framed' if selected else 'unframed'}")

    def wait_pot_keeps(self, what):
        seen = {}

        def keeps():
            seen["pot"] = self.pot_colour()
            return near(seen["pot"], POT_RGB)

        try:
            self.w.wait_until(keeps, what)
        except WalkFailed:
            raise WalkFailed(f"{what}: the pot '{POT}' shows {seen.get('pot')}, not {POT_RGB}")

    def picker(self):
        return self.w.wait_until(lambda: next((c for c in self.w.app().children()
                                               if c.name == "Colour Picker" and c.showing), None),
                                 "the colour picker to show")

    def set_field(self, picker, name, value):
        """Selects the field's text with a triple click and types the value over it."""
        field = self.w.find("text", name, root=picker)
        for _ in range(3):
            self.w.click(field)
        self.w.key("ctrl+a")
        self.w.type(str(value))
        self.w.wait_until(lambda: field.text() == str(value), f"the picker's {name} field to read {value}")

    def close_picker(self, picker):
        """Clicks the close button the window manager draws at the right of the title bar."""
        r = picker.rect
        self.w.click((r.x + r.w - 11, r.y - 11))
        self.w.wait_until(lambda: not picker.showing, "the colour picker to close")


def body(w):
    saved = os.path.join(w.documents, "colour-swatches.zvp")
    t = SwatchWalk(w, saved)

    with w.step("start the program and make a new project"):
        t.new_project()
    d, _ = t.views()

    with w.step("the Brush Size slider widens the brush"):
        brush = w.find("slider", "Brush Size")
        for _ in range(WIDER_PAGES):
            width = brush.value()[0]
            w.click(brush.rect.at(0.95, 0.5))
            w.wait_until(lambda: brush.value()[0] > width, "the Brush Size slider to move a page")
        harness._log(f"    the brush's size: {brush.value()[0]:g}")

    with w.step("a toolbox pot gives the pen its colour"):
        w.click(w.find("push button", POT))
        w.wait_until(lambda: t.brush_preview_shows(POT_RGB), f"the brush preview to show the pot's {POT_RGB}")
        w.screenshot("pot-chosen")

    with w.step("the palette's Add Colour button adds a current swatch of the pen's colour"):
        add = w.find("push button", "Add Colour")
        harness._log(f"    the button: {add!r}, {add.a.description!r}")
        w.click(add)
        t.wait_swatch(NEW, POT_RGB, True, "the new swatch to show the pot's colour, selected")
        w.screenshot("swatch-added")

    with w.step("a click on another swatch, then on the new one: the new one is current"):
        w.click(t.named_swatch(OTHER))
        t.wait_swatch(NEW, POT_RGB, False, "the new swatch to lose its selection frame")
        w.wait_until(lambda: not t.brush_preview_shows(POT_RGB), f"the brush preview to leave {POT_RGB}")
        w.click(t.named_swatch(NEW))
        t.wait_swatch(NEW, POT_RGB, True, "the clicked swatch to show its selection frame")
        w.wait_until(lambda: t.brush_preview_shows(POT_RGB), "the brush preview to show the clicked swatch's colour")
        w.screenshot("swatch-current")

    with w.step("Edit › Edit Current Colour… edits the new swatch, not the pot"):
        before = t.undo_text()
        w.menu("Edit", "Edit Current Colour...")
        picker = t.picker()
        name = w.find("text", "Name", root=picker)
        w.wait_until(lambda: name.text() == NEW, f"the picker to edit '{NEW}'")
        for field, value in zip(("R", "G", "B"), PICKED):
            t.set_field(picker, field, value)
        w.wait_screen_still()
        w.screenshot("picker-set")
        t.close_picker(picker)
        t.wait_swatch(NEW, PICKED, True, f"the new swatch to take {PICKED}")
        t.wait_pot_keeps("the pot to keep its colour")
        w.wait_until(lambda: t.brush_preview_shows(PICKED), f"the brush preview to show {PICKED}")
        edit = t.undo_text()
        if edit == before:
            raise WalkFailed(f"the colour's edit made no undo step (Edit's first item: '{edit}')")
        harness._log(f"    the edit's step: '{edit}'")
        w.screenshot("swatch-edited")

    with w.step("a brush stroke drawn next is in the new colour in both views"):
        t.choose("Brush Tool")
        w.drag([d.at(0.3, 0.4), d.at(0.4, 0.55), d.at(0.5, 0.4), d.at(0.6, 0.55), d.at(0.7, 0.4)])
        w.wait_screen_still(d)
        t.check(["magenta"], "stroke-drawn")

    with w.step("the stroke and the colour's edit are undone and redone, one step each"):
        t.edit("Undo")
        t.check([], "stroke-undone")
        t.edit("Undo")
        t.wait_swatch(NEW, POT_RGB, True, "the undone edit to give the swatch back the pot's colour")
        t.wait_pot_keeps("the pot to keep its colour after the undo")
        t.edit("Redo")
        t.wait_swatch(NEW, PICKED, True, f"the redone edit to give the swatch {PICKED} again")
        t.edit("Redo")
        t.check(["magenta"], "stroke-redone")
        t.wait_pot_keeps("the pot to keep its colour after the redo")

    with w.step("quit, and the second run shows the new swatch and its stroke"):
        t.save()
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
        w.start_program("second-start", saved)
        w.window("colour-swatches")
        w.maximise(w.main_window())
        t.check(["magenta"], "reopened")
        colour, _ = t.swatch_colour(NEW)
        if not near(colour, PICKED):
            raise WalkFailed(f"the reopened project's swatch '{NEW}' shows {colour}, not {PICKED}")
        t.wait_pot_keeps("the reopened project's pot to keep its colour")
        w.screenshot("reopened")
        w.menu("File", "Quit")
        w.program.wait_exit("the second run to end")


if __name__ == "__main__":
    harness.run("colour_swatches", body)
