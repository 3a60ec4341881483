#!/usr/bin/python3
"""Quick clicks on the palette's swatches start no drag of a swatch: a click on a swatch followed
at once by a click in the Drawing view paints with that swatch's colour, and a click on one
swatch and at once on another makes the second current and keeps the palette's order. A swatch
dragged onto another does move there, and Edit › Undo puts it back."""
import os

import walk as harness
from drawing_tools import DrawingWalk, BLUE, RED
from walk import WalkFailed


def swatch_names(w):
    return [c.name for c in w.find("list", "Swatches").children() if c.role == "list item"]


def swatch_items(w):
    return [c for c in w.find("list", "Swatches").children() if c.role == "list item"]


def body(w):
    saved = os.path.join(w.documents, "swatch-quick-clicks.zvp")
    t = DrawingWalk(w, saved)

    with w.step("start the program and make a new project"):
        t.new_project()
    d, _ = t.views()

    with w.step("a click on a swatch and at once in the Drawing view paints with it"):
        t.choose("Rectangle Tool")
        w.drag([d.at(0.3, 0.35), d.at(0.5, 0.5), d.at(0.7, 0.65)])
        t.choose("Paint Tool")
        t.swatch(RED)
        w.click(d.at(0.4, 0.5))
        t.check(["red"], "painted-red")
        t.swatch(BLUE)
        w.click(d.at(0.4, 0.5))
        t.check(["blue"], "painted-blue")

    with w.step("a click on one swatch and at once on another moves none"):
        order = swatch_names(w)
        items = swatch_items(w)
        w.click(items[1])
        w.click(items[4])
        w.wait_until(lambda: swatch_items(w)[4].has(w.state("selected")), "the second swatch to be current")
        if swatch_names(w) != order:
            raise WalkFailed(f"two clicks moved a swatch: {swatch_names(w)[:5]}, was {order[:5]}")

    with w.step("a swatch dragged onto another moves there, one undo step"):
        order = swatch_names(w)
        items = swatch_items(w)
        start, target = items[1].rect.centre, items[5].rect.centre
        w.drag([start, (start[0], start[1] + 4), (start[0], (start[1] + target[1]) // 2), target])
        # Dropped on the sixth swatch, the second goes in before it.
        moved = order[:1] + order[2:5] + order[1:2] + order[5:]
        w.wait_until(lambda: swatch_names(w) == moved, "the dragged swatch to move",
                     describe=lambda: f"the swatches read {swatch_names(w)[:7]}")
        label = t.edit("Undo")
        w.wait_until(lambda: swatch_names(w) == order, f"'{label}' to give the swatches their order back",
                     describe=lambda: f"the swatches read {swatch_names(w)[:7]}")
        harness._log(f"    {order[1]} moved before {order[5]}; '{label}' put it back")

    with w.step("quit"):
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")


if __name__ == "__main__":
    harness.run("swatch_quick_clicks", body)
