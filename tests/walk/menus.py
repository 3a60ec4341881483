#!/usr/bin/python3
"""A new user reads the menus: the Play menu's items each say something else, at the start level
and after More Features; at the start level Library › Library shows the library and Library ›
Drawing Tools the tools again; after More Features no item of the View menu is greyed, the keyboard
in the Drawing view or in the timeline, and View › Grid › Show Grid, the keyboard in the timeline,
shows the grid in the Drawing view and Hide Grid takes it away; the Tools menu's Hand Tool works as the toolbox's does; the context
menus of the timeline's cell and row, of the Drawing view and of the Camera view show texts, no
string keys; and an untouched project, after OK in the unchanged Animation Settings or after More
Features, quits without a question."""
import walk as harness
from walk import WalkFailed

log = harness._log


def read_menu(w, title):
    """The items of a menu of the menu bar, opened and closed again."""
    w.menu(title)
    items = w.wait_until(lambda: w.menu_items() or None, f"the menu '{title}' to show")
    w.key("Escape")
    w.wait_until(lambda: not any(p.rect.w > 0 for p in w.find_all("popup menu")) or None,
                 f"the menu '{title}' to close")
    log(f"    {title}: {items}")
    return items


def expect_distinct(items, where):
    texts = [text for text, _ in items]
    twice = sorted({text for text in texts if texts.count(text) > 1})
    if twice:
        raise WalkFailed(f"{where} lists {twice} more than once: {texts}")


def expect_no_keys(items, where):
    keys = [text for text, _ in items if "IDS_" in text]
    if keys:
        raise WalkFailed(f"{where} shows string keys: {keys}")


def quit_without_question(w):
    w.menu("File", "Quit")

    def ended_or_asked():
        if w.program.process.poll() is not None:
            return "ended"
        app = w.app()
        for c in (app.children() if app is not None else []):
            if c.role in ("alert", "dialog") and c.showing and "Introduction" not in c.name:
                return f"asked ({c.role} '{c.name}')"
        return None

    outcome = w.wait_until(ended_or_asked, "the program to end or to ask", program_may_end=True)
    if outcome != "ended":
        raise WalkFailed(f"File › Quit of an untouched project {outcome}")
    w.program.wait_exit("the program to end")


def context_menu_items(w, point, where):
    popup = w.context_menu(point, f"the context menu of {where}")
    items = w.popup_items(popup)
    log(f"    {where}: {items}")
    w.screenshot("menu of " + where)
    w.key("Escape")
    w.wait_until(lambda: not popup.showing or None, f"the context menu of {where} to close")
    expect_no_keys(items, f"the context menu of {where}")
    return items


def body(w):
    with w.step("start and choose Start a New Project"):
        w.start_new_project("first-run")

    with w.step("the Play menu"):
        items = read_menu(w, "Play")
        expect_distinct(items, "the Play menu")
        if "Play" not in [text for text, _ in items]:
            raise WalkFailed(f"the Play menu has no Play item: {items}")

    with w.step("Library › Library shows the library, Library › Drawing Tools the tools again"):
        w.menu("Library", "Library")
        w.find(name="Libraries", what="the library's catalogue strip")
        w.find(name="Library Items", what="the library's item list")
        w.wait_until(lambda: not w.find_all("check box", "Brush Tool", limit=1) or None,
                     "the toolbox to give way to the library")
        w.screenshot("library shown")
        w.menu("Library", "Drawing Tools")
        w.find("check box", "Brush Tool", what="the toolbox's Brush Tool")
        w.wait_until(lambda: not w.find_all(name="Libraries", limit=1) or None, "the library to give way to the tools")

    with w.step("Tools › Hand Tool"):
        hand = dict(read_menu(w, "Tools")).get("Hand Tool")
        if not hand:
            raise WalkFailed(f"Tools › Hand Tool is {'greyed' if hand is False else 'missing'}")
        w.menu("Tools", "Hand Tool")
        w.wait_until(lambda: w.find("check box", "Hand Tool").checked or None, "the toolbox's Hand Tool to be checked")
        w.click(w.find("check box", "Brush Tool"))
        w.wait_until(lambda: w.find("check box", "Brush Tool").checked or None, "the Brush Tool to be checked again")

    with w.step("File › Animation Settings... and OK, nothing changed"):
        w.menu("File", "Animation Settings...")
        dialog = w.window("Animation Settings")
        w.click(w.find("push button", "OK", root=dialog))
        w.wait_until(lambda: not any(c.name == "Animation Settings" and c.showing for c in w.app().children()) or None,
                     "the Animation Settings to close")
        if dict(read_menu(w, "File")).get("Save"):
            raise WalkFailed("OK in the unchanged Animation Settings left the project to save")

    with w.step("File › Quit"):
        quit_without_question(w)

    with w.step("start again, File › More Features"):
        w.start_new_project("second-run")
        w.menu("File", "More Features")
        w.find(name="Timeline Layers", what="the timeline's layers pane of the next level")
        w.main_window()

    with w.step("the Play menu of the next level"):
        expect_distinct(read_menu(w, "Play"), "the Play menu")

    with w.step("the View menu of the next level: every item there to choose, wherever the keyboard is"):
        # none waits for a toolbar that is not there; the view commands act on the view shown
        # last, with the keyboard in the Drawing view or in the timeline
        drawing = w.find(name="Drawing View", what="the Drawing View").rect
        layers = w.find(name="Timeline Layers", what="the timeline's layers pane").rect
        # the Hand Tool's click changes nothing in the drawing
        w.menu("Tools", "Hand Tool")
        w.wait_screen_still(what="the menu to close")
        for where, point in (("the Drawing view", drawing.centre), ("the timeline", layers.at(0.5, 0.92))):
            w.click(point)
            w.wait_screen_still(what=f"the click in {where}")
            items = read_menu(w, "View")
            expect_no_keys(items, "the View menu")
            greyed = [text for text, enabled in items if not enabled]
            if greyed:
                raise WalkFailed(f"with the keyboard in {where} the View menu greys {greyed}")
        # the keyboard is in the timeline: the grid comes and goes in the Drawing view, clicked last
        plain = w.grab(drawing)
        w.menu("View", "Grid", "Show Grid")
        # the menus close first: one of them may lie over the view
        w.wait_until(lambda: (not w._open_popups() and w.grab(drawing).tobytes() != plain.tobytes()) or None,
                     "the grid to show in the Drawing view")
        w.screenshot("grid shown")
        grid = w.open_menu("View", "Grid")
        w.close_menus()
        greyed = [text for text, enabled, _ in grid if not enabled]
        if greyed or grid[0][0] != "Hide Grid":
            raise WalkFailed(f"with the grid shown, View › Grid reads {grid}")
        w.menu("View", "Grid", "Hide Grid")
        w.wait_until(lambda: (not w._open_popups() and w.grab(drawing).tobytes() == plain.tobytes()) or None,
                     "the grid to go again")
        w.menu("Tools", "Brush Tool")

    with w.step("right-click the first cell of the timeline"):
        tracks = w.find(name="Timeline Tracks", what="the timeline's tracks").rect
        layers = w.find(name="Timeline Layers", what="the timeline's layers").rect
        # The first row lies below the frame ruler, whose row is as high as an element's.
        row = 19
        first = tracks.y + row + row // 2 + 2
        items = context_menu_items(w, (tracks.x + 12, first), "the timeline's first cell")
        if not items or not items[0][0].startswith("Insert Cell"):
            raise WalkFailed(f"the timeline's cell menu begins with {items[:1]}")
        context_menu_items(w, (layers.x + layers.w // 2, first), "the timeline's first row")

    with w.step("right-click the Drawing view and the Camera view"):
        for view in ("Drawing View", "Camera View"):
            context_menu_items(w, w.find(name=view, what=f"the {view}").rect.centre, f"the {view}")

    with w.step("File › Quit after More Features"):
        quit_without_question(w)


if __name__ == "__main__":
    harness.run("menus", body)
