#!/usr/bin/python3
"""Cells dragged from the exposure sheet onto the timeline's layers pane, as a hand drags them:
a press on a cell of the sheet, the pointer moved across in small steps with the button held,
the release over the layers pane. The cells become a new element where they were dropped, as
one step of Edit › Undo, which takes it away and Edit › Redo brings back."""
import walk as harness
from walk import WalkFailed


def sheet(w):
    return w.find("table", "Exposure Sheet")


def element_names(w):
    return [h.name for h in w.find_all("table row header", root=sheet(w))]


def edit_item(w, prefix):
    """The text and state of the Edit menu's item starting with the prefix; the menu is left
    open."""
    w.menu("Edit")
    return w.wait_until(lambda: next((i for p in w.find_all("popup menu") if p.rect.w > 0 for i in p.children()
                                      if w.menu_text(i.name).startswith(prefix) and i.rect.w > 0), None),
                        f"Edit › {prefix}")


def undo_text(w):
    text = w.menu_text(edit_item(w, "Undo").name)
    w.close_menus()
    return text


def choose(w, prefix):
    item = edit_item(w, prefix)
    if not item.enabled:
        raise WalkFailed(f"Edit › {w.menu_text(item.name)} is greyed")
    harness._log(f"    {w.menu_text(item.name)}")
    w.click(item)


def body(w):
    with w.step("open the sample project from the welcome screen"):
        w.start_program("first-start")
        w.click(w.find("push button", "Open the Sample Project", root=w.window("Introduction")))
        w.window("Bouncing_ball_sample")
        w.maximise(w.main_window())
        w.wait_screen_still()
        before = element_names(w)
        undo_before = undo_text(w)
        harness._log(f"    elements {before}, {undo_before!r}")

    with w.step("drag the Ball's first cell from the sheet onto the layers pane below its rows"):
        cell = next(c for c in w.find_all("table cell", root=sheet(w), limit=60) if c.name.startswith("Ball:"))
        start = cell.rect.centre
        w.click(start)
        w.wait_screen_still()
        layers = w.find(None, "Timeline Layers").rect
        # Below the last row: the new element goes after every other.
        target = layers.at(0.5, 0.9)
        harness._log(f"    from {cell.name!r} at {start} to {target} over the layers pane {layers}")
        w.drag([start, target])
        after = w.wait_until(lambda: (lambda n: n if len(n) == len(before) + 1 else None)(element_names(w)),
                             "a new element in the sheet")
        harness._log(f"    elements {after}")
        if after[:len(before)] != before:
            raise WalkFailed(f"the new element is not after the others: {before} -> {after}")
        if not after[-1].startswith("Ball"):
            raise WalkFailed(f"the new last element is not the Ball's copy: {after}")
        text = undo_text(w)
        if text == undo_before:
            raise WalkFailed(f"the drop left no undo step: {text!r}")
        harness._log(f"    {text!r}")

    with w.step("Edit › Undo takes the dropped element away in one step"):
        choose(w, "Undo")
        w.wait_until(lambda: element_names(w) == before or None, f"the sheet's elements to be {before} again")
        if undo_text(w) != undo_before:
            raise WalkFailed("one Undo did not take back the whole drop")

    with w.step("Edit › Redo brings it back"):
        choose(w, "Redo")
        w.wait_until(lambda: element_names(w) == after or None, f"the sheet's elements to be {after} again")


harness.run("sheet_to_timeline", body)
