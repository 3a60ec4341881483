#!/usr/bin/python3
"""A run killed with an element added to its untitled project leaves nothing that the next run
opens on its own: the next start shows the welcome screen and no message, its new project has
the elements of any new project, without the killed run's, and the killed run's working folder
is gone. (An unsaved project lives in memory only: the killed run's folder held none of it.)"""
import os

import walk as harness
from walk import WalkFailed

PROGRAM_FOLDER = "KestravaOrmidge"   # the name of the program's folder in the cache folder


def sheet_names(w):
    return [h.name for h in w.find_all("table row header", root=w.find("table", "Exposure Sheet"))]


def working_folders(cache):
    root = os.path.join(cache, PROGRAM_FOLDER, "ProjectCache")
    if not os.path.isdir(root):
        return set()
    return {name for name in os.listdir(root) if os.path.isdir(os.path.join(root, name))}


def message_boxes(w):
    return [c.name for c in w.app().children() if c.role == "alert" and c.showing]


def new_project(w):
    intro = w.window("Introduction")
    w.click(w.find("push button", "Start a New Project", root=intro))
    w.window("Untitled")
    w.maximise(w.main_window())
    return w.wait_until(lambda: sheet_names(w) or None, "the exposure sheet to name the elements")


def body(w):
    cache = os.path.join(w.home, ".cache")

    with w.step("a new project, Edit › Elements › Add Drawing Element"):
        first = w.start_program("killed")
        fresh = new_project(w)
        harness._log(f"    a new project's elements: {fresh}")
        w.menu("Edit", "Elements", "Add Drawing Element")
        w.wait_until(lambda: len(sheet_names(w)) == len(fresh) + 1 or None, "the new element in the sheet")
        left = w.wait_until(lambda: working_folders(cache) or None, "the run's working folder")

    with w.step("killed (SIGKILL), the program starts again with the welcome screen and no message"):
        first.kill()
        w.start_program("next")
        intro = w.window("Introduction")
        w.wait_until(lambda: intro.has(w.state("active")), "the welcome screen to take the keyboard")
        w.wait_screen_still()
        if message_boxes(w):
            raise WalkFailed(f"a message at the start: {message_boxes(w)}")

    with w.step("the next run's new project has a new project's elements, the killed run's folder is gone"):
        again = new_project(w)
        w.wait_screen_still()
        if again != fresh:
            raise WalkFailed(f"the new project has the elements {again}, a new project {fresh}")
        if working_folders(cache) & left:
            raise WalkFailed(f"the killed run's working folder is still there: {working_folders(cache) & left}")


if __name__ == "__main__":
    harness.run("killed_run", body)
