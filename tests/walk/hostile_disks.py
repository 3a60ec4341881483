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
import shutil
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


def open_through_the_file_dialog(w, path):
    w.menu("File", "Open Project...")
    w.file_dialog(path, "the open dialog")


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

    # A copy of the sample: the open file's working folder is reused, a new file is unpacked.
    copy = os.path.join(w.documents, "walk-copy.zvp")
    shutil.copyfile(os.path.join(os.path.dirname(w.binary), "Resources", "Bouncing_ball_sample.zvp"), copy)

    with w.step("with the disk full, File › Open Project... of a copy of the sample says there is no space"):
        filler = fill(cache)
        open_through_the_file_dialog(w, copy)
        text, box = w.wait_until(lambda: message_text(w), "a message box")
        harness._log(f"    the message: {text}")
        if "no space left" not in text or "damaged" in text:
            raise WalkFailed(f"the message does not say that the disk is full: {text}")
        w.click(w.find("push button", "OK", root=box))
        w.wait_until(lambda: message_text(w) is None, "the message box to close")

    with w.step("space freed, the same run opens the copy through File › Open Project..."):
        os.remove(filler)
        open_through_the_file_dialog(w, copy)
        w.window("walk-copy")

    with w.step("a second home started beside the first has a cache folder of its own"):
        first_markers = sorted(n for n in os.listdir(folder) if n.endswith(".ins"))
        second_home = os.path.join(w.root, "home2")
        for sub in ("Documents", ".config", ".cache", ".local/share"):
            os.makedirs(os.path.join(second_home, sub), exist_ok=True)
        first_environment = w.user_environment

        def second_environment():
            # Another home on the same desktop session: the runtime folder (the accessibility
            # bus's) stays the session's.
            env = first_environment()
            env.update(HOME=second_home, XDG_CONFIG_HOME=os.path.join(second_home, ".config"),
                       XDG_CACHE_HOME=os.path.join(second_home, ".cache"),
                       XDG_DATA_HOME=os.path.join(second_home, ".local/share"))
            return env

        w.user_environment = second_environment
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
