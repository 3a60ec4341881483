#!/usr/bin/python3
"""Hostile disks: the program's caches lie in the user's own cache folder (XDG_CACHE_HOME),
private to the user. With that folder on a full disk, opening the sample says that there is no
space left, not that the project is damaged; once space is freed, the same run opens it. A
second home started beside the first gets a cache folder of its own.

The full disk is a small tmpfs mounted on the walk's cache folder, which needs root; elsewhere
the walk skips."""
import ctypes
import ctypes.util
import os
import re
import stat

import walk as harness
from walk import WalkFailed, WalkSkipped

PROGRAM_FOLDER = "KestravaOrmidge"   # the name of the program's folder in the cache folder
DISK_BYTES = 2 * 1024 * 1024         # far less than the sample unpacks to once the filler is in
MS_DETACH = 2                         # umount2's MNT_DETACH


def mount_small_disk(where):
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    if libc.mount(b"tmpfs", where.encode(), b"tmpfs", 0, f"size={DISK_BYTES},mode=0700".encode()) != 0:
        raise WalkSkipped(f"a small disk cannot be mounted on {where}: {os.strerror(ctypes.get_errno())} "
                          "(the walk needs root)")
    return lambda: libc.umount2(where.encode(), MS_DETACH)


def fill(folder):
    """Writes a filler file until the disk is full."""
    path = os.path.join(folder, "filler")
    with open(path, "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"f" * 65536)
        except OSError as error:
            if error.errno != 28:
                raise
    return path


def message_text(w):
    """The text of the program's message box on the screen, and the box."""
    for top in w.app().children():
        if top.role in ("alert", "dialog") and top.showing:
            texts = [x.name for x in w.find_all("label", root=top) if x.name]
            if texts:
                return " ".join(texts), top
    return None


def private_folder(path):
    status = os.lstat(path)
    return stat.S_ISDIR(status.st_mode) and status.st_uid == os.geteuid() and stat.S_IMODE(status.st_mode) == 0o700


def open_sample_from_welcome_screen(w):
    w.menu("File", "Open Welcome Screen")
    intro = w.window("Introduction")
    w.click(w.find("push button", "Open the Sample Project", root=intro))


def body(w):
    cache = os.path.join(w.home, ".cache")
    unmount = mount_small_disk(cache)
    started = []
    try:
        walk_on_small_disk(w, cache, started)
    finally:
        for program in started:
            program.kill()
        unmount()


def walk_on_small_disk(w, cache, started):
    folder = os.path.join(cache, PROGRAM_FOLDER)

    with w.step("start the program with its cache folder on a small disk"):
        started.append(w.start_program("first-home"))
        intro = w.window("Introduction")
        w.click(w.find("push button", "Open the Sample Project", root=intro))
        w.window("Bouncing_ball_sample")
        w.wait_until(lambda: os.path.isdir(os.path.join(folder, "ProjectCache")), f"{folder}/ProjectCache")
        if not private_folder(folder):
            raise WalkFailed(f"{folder} is not a folder of the user's alone: mode {oct(os.lstat(folder).st_mode)}")

    with w.step("with the disk full, the welcome screen's Open the Sample Project says there is no space"):
        filler = fill(cache)
        open_sample_from_welcome_screen(w)
        text, box = w.wait_until(lambda: message_text(w), "a message box")
        harness._log(f"    the message: {text}")
        if "no space left" not in text or "damaged" in text:
            raise WalkFailed(f"the message does not say that the disk is full: {text}")
        w.click(w.find("push button", "OK", root=box))
        w.wait_until(lambda: message_text(w) is None, "the message box to close")

    with w.step("space freed, the same run opens the sample again"):
        os.remove(filler)
        # The open that failed fell back to the welcome screen or a new project.
        intro = w.wait_until(lambda: next((c for c in w.app().children() if "Introduction" in c.name and c.showing),
                                          None) or "none", "the program to settle")
        if intro == "none":
            open_sample_from_welcome_screen(w)
        else:
            w.click(w.find("push button", "Open the Sample Project", root=intro))
        w.window("Bouncing_ball_sample")

    with w.step("a second home started beside the first has a cache folder of its own"):
        first_markers = sorted(n for n in os.listdir(folder) if n.endswith(".ins"))
        second_home = os.path.join(w.root, "home2")
        for sub in ("Documents", ".config", ".cache", ".local/share", "run"):
            os.makedirs(os.path.join(second_home, sub), exist_ok=True)
        os.chmod(os.path.join(second_home, "run"), 0o700)
        w.home = second_home
        started.append(w.start_program("second-home"))
        intro = w.window("Introduction")
        w.click(w.find("push button", "Open the Sample Project", root=intro))
        w.window("Bouncing_ball_sample")
        second = os.path.join(second_home, ".cache", PROGRAM_FOLDER)
        w.wait_until(lambda: os.path.isdir(os.path.join(second, "ProjectCache")), f"{second}/ProjectCache")
        if not private_folder(second):
            raise WalkFailed(f"{second} is not a folder of the user's alone")
        if sorted(n for n in os.listdir(folder) if n.endswith(".ins")) != first_markers:
            raise WalkFailed("the second home's run wrote into the first home's cache folder")


if __name__ == "__main__":
    harness.run("hostile_disks", body)
