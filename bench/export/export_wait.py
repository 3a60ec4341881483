#!/usr/bin/python3
"""The user's wait for an export, timed through the program's window.

The export benchmarks' scene (ExportBenchScene.h: 1920 x 1080, 240 frames at 24 fps, 10 s of
animation) is written as a project file (bench_export_scene_writer) and opened in the program,
started as run.sh starts it on a virtual display of its own under a window manager, driven
through the X server as the walks drive it (tests/walk/walk.py). File › Export... › QuickTime
Movie and File › Export... › Flash Movie are each timed from the click that starts the export
(Return in the save dialog) to the program's message that the export has finished. In the
same run, bench_export's BM_ExportMovie_RendererAlone times our renderer alone over the same
frames. Printed: each time, its real-time ratio (seconds of animation per second of waiting)
and the goal (the movie within 10 s, the Flash movie within 2 s).

    bench/export/export_wait.py [build folder]

The build folder (default build/rel) is configured with -DPV_BUILD_BENCH=ON; the script builds
what it needs there first (ninja, PV_BENCH_JOBS jobs when set). Exit code 0 when every export
finished with all 240 frames (a goal missed is a finding to read, not a failure), 1 otherwise.
The screenshots after each export are kept in <build folder>/bench-artifacts/export_wait/.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "walk"))

FRAMES = 240
ANIMATION_SECONDS = FRAMES / 24
GOALS = {"QuickTime Movie": 10.0, "Flash Movie": 2.0}
TARGETS = ["plumvale-animation", "walk_render_frame", "bench_export", "bench_export_scene_writer"]


def swf_frames(path):
    """The frame count of a Flash movie's header (after the frame rectangle and the rate)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:3] == b"CWS":
        data = data[:8] + zlib.decompress(data[8:])
    elif data[:3] != b"FWS":
        raise RuntimeError(f"{path} is no Flash movie")
    bits = data[8] >> 3
    rect_bytes = (5 + 4 * bits + 7) // 8
    at = 8 + rect_bytes + 2
    return int.from_bytes(data[at:at + 2], "little")


def movie_frames(path):
    """The video packets of a movie as ffprobe counts them; None without ffprobe."""
    if shutil.which("ffprobe") is None:
        return None
    done = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                           "stream=nb_read_packets", "-of", "csv=p=0", path], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"ffprobe refuses {path}: {done.stderr.strip()[:400]}")
    return int(done.stdout.strip())


def build(folder):
    jobs = os.environ.get("PV_BENCH_JOBS")
    command = ["ninja", "-C", folder] + (["-j", jobs] if jobs else []) + TARGETS
    done = subprocess.run(command)
    if done.returncode != 0:
        sys.exit(f"the build of {' '.join(TARGETS)} in {folder} failed (configured with -DPV_BUILD_BENCH=ON?)")


def renderer_alone(bin_folder):
    """BM_ExportMovie_RendererAlone's time in seconds and its real-time ratio."""
    done = subprocess.run([os.path.join(bin_folder, "bench_export"), "--benchmark_filter=^BM_ExportMovie_RendererAlone/",
                           "--benchmark_format=json"], capture_output=True, text=True, cwd=bin_folder)
    if done.returncode != 0:
        raise RuntimeError(f"bench_export exits {done.returncode}: {done.stderr.strip()[-800:]}")
    run = json.loads(done.stdout)["benchmarks"][0]
    if run.get("error_occurred"):
        raise RuntimeError(f"BM_ExportMovie_RendererAlone: {run.get('error_message')}")
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * unit, run["realtime_x"]


def timed_export(w, session, button, path, finished):
    """File › Export..., the target's button, the name typed into the save dialog; the seconds
    from the Return that starts the export to the message that it is done."""
    w.menu("File", "Export...")
    dialog = w.window(re.compile("Export"))
    w.click(w.find("push button", button, root=dialog))
    w.file_dialog(path, "the save dialog", title="Save As")
    started = w.file_dialog_confirmed
    box = session.wait_message(w, finished)
    took = time.monotonic() - started
    w.click(w.find("push button", "OK", root=box))
    w.wait_until(lambda: not box.showing or None, "the message to close")
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        raise RuntimeError(f"{path} was not written")
    return took


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "rel"))
    build(folder)
    bin_folder = os.path.join(folder, "bin")
    scratch = os.path.join(folder, "bench-artifacts")
    os.makedirs(scratch, exist_ok=True)
    project = os.path.join(scratch, "squares.zvp")
    written = subprocess.run([os.path.join(bin_folder, "bench_export_scene_writer"), project], cwd=bin_folder,
                             capture_output=True, text=True)
    if written.returncode != 0:
        sys.exit(f"the scene was not written: {written.stderr.strip()}")

    os.environ.update(PV_WALK_PROGRAM=os.path.join(bin_folder, "plumvale-animation"),
                      PV_WALK_START=os.path.join(ROOT, "scripts", "start-program.sh"),
                      PV_WALK_RENDER=os.path.join(bin_folder, "walk_render_frame"),
                      PV_WALK_ARTIFACTS=scratch)
    import walk as harness
    import export_session as session
    w = harness.Walk("export_wait")
    times = {}
    counted = {}
    try:
        w.start_world()
        w.start_program("export-wait", project)
        w.window("squares")
        w.maximise(w.main_window())
        for button, name in (("QuickTime Movie", "squares.mov"), ("Flash Movie", "squares.swf")):
            finished = session.MOVIE_EXPORTED if button == "QuickTime Movie" else session.FLASH_EXPORTED
            movie = os.path.join(w.documents, name)
            times[button] = timed_export(w, session, button, movie, finished)
            w.screenshot(f"after-{name}")
            frames = swf_frames(movie) if name.endswith(".swf") else movie_frames(movie)
            if frames is not None and frames != FRAMES:
                raise RuntimeError(f"{name} holds {frames} frames, not {FRAMES}")
            counted[button] = frames
            os.remove(movie)
        w.menu("File", "Quit")
        w.program.wait_exit("the program to end")
    except (harness.WalkFailed, harness.WalkSkipped, RuntimeError) as why:
        print(f"FAILED: {why} (screenshots in {w.artifacts})")
        return 1
    finally:
        w.close()
    alone, alone_x = renderer_alone(bin_folder)

    print(f"\n{ANIMATION_SECONDS:.0f} s of animation (1920 x 1080, 240 frames at 24 fps), waited for through the window:")
    for button, took in times.items():
        goal = GOALS[button]
        frames = f"{counted[button]} frames" if counted.get(button) is not None else "frames not counted"
        print(f"  {button:<16} {took:7.2f} s  real-time ratio {ANIMATION_SECONDS / took:6.2f}x"
              f"  goal within {goal:.0f} s (ratio {ANIMATION_SECONDS / goal:.0f}x): {'met' if took <= goal else 'missed'}"
              f"  ({frames})")
    print(f"  {'renderer alone':<16} {alone:7.2f} s  real-time ratio {alone_x:6.2f}x"
          f"  (BM_ExportMovie_RendererAlone, the same frames)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
