#!/usr/bin/python3
"""A gradient fill as a hand makes one: a rectangle is drawn, the palette's Add Colour button adds
a swatch, Edit › Edit Current Colour… opens the colour picker on it, its Gradient button turns
the swatch into a gradient whose first stop is set red, a click under the gradient bar's right
end adds a second stop that is set blue, and the Paint Tool fills the rectangle with the swatch.
The saved frame's render shows the fill blending from red to blue without a step, and the
Camera view shows the same picture."""
import os

import walk as harness
from drawing_tools import DrawingWalk, VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE
from walk import WalkFailed

NEW = "New Colour 1"
FIRST_RGB, SECOND_RGB = (230, 30, 30), (30, 30, 230)
# Where the gradient editor puts its Linear button, and the point under its bar that adds a stop
# near the bar's right end, both from the editor's top left corner.
LINEAR_BUTTON = (64, 68)
ADD_STOP = (118, 52)
# The fill's middle row, in the render: its reddest and bluest pixels must lie this far apart in
# red minus blue (the stops lie 400 apart), and no two neighbouring pixels of the row more than
# STEP apart in any channel, so the fill blends rather than splits into two colours.
SPREAD = 150
STEP = 24


def red_minus_blue(pixel):
    return pixel[0] - pixel[2]


class GradientWalk(DrawingWalk):
    def picker(self):
        return self.w.wait_until(lambda: next((c for c in self.w.app().children()
                                               if c.name == "Colour Picker" and c.showing), None),
                                 "the colour picker to show")

    def set_rgb(self, picker, rgb):
        """Types the colour into the picker's R, G and B fields, each selected by a triple click."""
        for name, value in zip(("R", "G", "B"), rgb):
            field = self.w.find("text", name, root=picker)
            for _ in range(3):
                self.w.click(field)
            self.w.key("ctrl+a")
            self.w.type(str(value))
            self.w.wait_until(lambda: field.text() == str(value), f"the picker's {name} field to read {value}")

    def close_picker(self, picker):
        r = picker.rect
        self.w.click((r.x + r.w - 11, r.y - 11))
        self.w.wait_until(lambda: not picker.showing, "the colour picker to close")


def fill_row(render, box):
    """The render's pixels along the middle row of the box, a few pixels in from its sides."""
    left, top, right, bottom = box
    y = (top + bottom) // 2
    return [render.getpixel((x, y))[:3] for x in range(left + 4, right - 4)]


def body(w):
    saved = os.path.join(w.documents, "gradient-fill.zvp")
    t = GradientWalk(w, saved)

    with w.step("start the program and make a new project"):
        t.new_project()
    d, camera = t.views()

    with w.step("a rectangle drawn in the Drawing view"):
        t.draw_rectangle(d)

    with w.step("the palette's Add Colour button adds a current swatch"):
        w.click(w.find("push button", "Add Colour"))
        w.wait_until(lambda: w.find("list item", NEW, root=w.find("list", "Swatches")), f"the swatch '{NEW}'")

    with w.step("the colour picker makes the swatch a gradient from red to blue"):
        w.menu("Edit", "Edit Current Colour...")
        picker = t.picker()
        name = w.find("text", "Name", root=picker)
        w.wait_until(lambda: name.text() == NEW, f"the picker to edit '{NEW}'")
        w.click(w.find("radio button", "Gradient", root=picker))
        linear = w.wait_until(lambda: next((b for b in w.find_all("radio button", "Linear", root=picker)
                                            if b.enabled), None), "the gradient editor's Linear button")
        t.set_rgb(picker, FIRST_RGB)
        w.screenshot("first-stop")
        editor = (linear.rect.x - LINEAR_BUTTON[0], linear.rect.y - LINEAR_BUTTON[1])
        w.click((editor[0] + ADD_STOP[0], editor[1] + ADD_STOP[1]))
        w.wait_screen_still()
        t.set_rgb(picker, SECOND_RGB)
        w.wait_screen_still()
        w.screenshot("second-stop")
        t.close_picker(picker)

    with w.step("the Paint Tool fills the rectangle with the gradient"):
        t.choose("Paint Tool")
        w.click(d.at(0.5, 0.5))
        w.wait_screen_still(d)
        t.save()
        render = w.render_frame(saved, 1, (camera.w, camera.h), "gradient-render")
        box = render.convert("L").point(lambda v: 255 if v < 200 else 0).getbbox()
        if box is None:
            raise WalkFailed("the saved frame's render shows nothing")
        row = fill_row(render, box)
        reddest = max(row, key=red_minus_blue)
        bluest = min(row, key=red_minus_blue)
        harness._log(f"    the fill's middle row runs from {row[0]} to {row[-1]}; reddest {reddest}, bluest {bluest}")
        if red_minus_blue(reddest) - red_minus_blue(bluest) < SPREAD:
            raise WalkFailed(f"the fill shows no gradient: its middle row reaches from {reddest} to {bluest} only")
        jump = max(max(abs(a - b) for a, b in zip(p, q)) for p, q in zip(row, row[1:]))
        if jump > STEP:
            raise WalkFailed(f"the fill's middle row jumps {jump} levels between neighbours: it does not blend")
        w.wait_view_matches(camera, render, "gradient-camera", VIEW_LEVEL, VIEW_SHARE, CONTENT_SHARE)

    with w.step("quit"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("gradient_fill", body)
