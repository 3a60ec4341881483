"""What other programs make of the files a walk writes or brings in, for the walks to hold the
program's pictures to: ImageMagick's count of differing pixels, Ghostscript's drawing of a
PostScript page, and the Flash readers: the npm parser (swf-parser) and the Ruffle player in
headless Chromium over a page served on 127.0.0.1.

The npm packages are those the SWF library's checks lock (tests/swf/thirdparty), installed with
npm ci into the work folder (or into PV_WALK_NPM_CACHE, kept between runs); the pages are the
Flash export checks' (tests/export/thirdparty). A missing tool, or packages that cannot be
installed, raise Unavailable with the reason (scripts/packages.txt brings the tools)."""
import filecmp
import html
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time

from walk import WalkFailed

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LOCKED = os.path.join(ROOT, "tests", "swf", "thirdparty")
PAGES = os.path.join(ROOT, "tests", "export", "thirdparty")
# The page's player fills a container of this size; the page is written with the size asked.
PAGE_SIZE = "width:320px;height:240px"


class Unavailable(Exception):
    """A third-party reader cannot run here; the walk says why and goes on without its check."""


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise Unavailable(f"{tool} is not installed (scripts/packages.txt lists it)")


def run(command, what, timeout=120):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        raise WalkFailed(f"{what}: {' '.join(command)} exits {done.returncode}: {done.stderr.strip()[:800]}")
    return done


def differing(a, b, fuzz=None, diff="null:"):
    """ImageMagick's count of pixels that differ between two pictures of one size, at the fuzz
    ("10%") when given; the map of them goes to diff."""
    command = ["compare", "-metric", "AE"] + (["-fuzz", fuzz] if fuzz else []) + [a, b, diff]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    text = done.stderr.strip().split()[0] if done.stderr.strip() else ""
    if done.returncode > 1 or not re.fullmatch(r"[0-9.e+]+", text):
        raise WalkFailed(f"compare cannot compare {a} with {b}: {done.stderr.strip()}")
    return int(float(text))


def ghostscript_page(document, out, dpi, options=()):
    """Ghostscript's drawing of the document's first page at the resolution (dots per inch, a
    fraction allowed) into the PNG out; answers its size in pixels."""
    need("gs")
    run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dFirstPage=1", "-dLastPage=1", "-sDEVICE=png16m",
         f"-r{dpi:.4f}", *options, f"-sOutputFile={out}", document], "Ghostscript")
    from PIL import Image
    with Image.open(out) as picture:
        return picture.size


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class FlashReaders:
    """The npm parser and the Ruffle player, their page served from work/serve while the
    object is entered (with ... as readers:), the player's stage the size given."""

    def __init__(self, work, size, log=print):
        need("node", "npm", "chromium", "compare", "convert")
        self.work = work
        self.size = size
        self.log = log
        self.serve = os.path.join(work, "serve")
        os.makedirs(self.serve, exist_ok=True)
        self.cache = os.environ.get("PV_WALK_NPM_CACHE") or os.path.join(work, "npm")
        self._install()
        shutil.copy(os.path.join(PAGES, "flash-export-check.mjs"), self.cache)
        with open(os.path.join(PAGES, "flash-export-check.html"), encoding="utf-8") as page:
            text = page.read()
        if PAGE_SIZE not in text:
            raise WalkFailed(f"the Flash check page sizes its player no longer as '{PAGE_SIZE}'")
        with open(os.path.join(self.serve, "check.html"), "w", encoding="utf-8") as page:
            page.write(text.replace(PAGE_SIZE, f"width:{size[0]}px;height:{size[1]}px"))
        link = os.path.join(self.serve, "ruffle")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.join(self.cache, "node_modules", "@ruffle-rs", "ruffle"), link)
        self.port = None
        self.server = None

    def _install(self):
        os.makedirs(self.cache, exist_ok=True)
        lock = os.path.join(self.cache, "package-lock.json")
        modules = os.path.join(self.cache, "node_modules")
        if os.path.isfile(lock) and filecmp.cmp(os.path.join(LOCKED, "package-lock.json"), lock, shallow=False) \
                and os.path.isdir(modules):
            return
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(LOCKED, name), self.cache)
        done = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=self.cache,
                              capture_output=True, text=True, timeout=600)
        if done.returncode != 0:
            shutil.rmtree(modules, ignore_errors=True)
            os.remove(lock)
            raise Unavailable("the npm packages (swf-parser, @ruffle-rs/ruffle) could not be installed: "
                              + done.stderr.strip()[-400:])

    def __enter__(self):
        self.port = _free_port()
        log = open(os.path.join(self.work, "http.log"), "wb")
        self.server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(self.port),
                                        "--directory", self.serve], stdout=log, stderr=log,
                                       stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), 1).close()
                return self
            except OSError:
                if self.server.poll() is not None or time.monotonic() > deadline:
                    self.__exit__(None, None, None)
                    raise WalkFailed("the page server for the Flash readers did not start")
                time.sleep(0.05)

    def __exit__(self, *_):
        if self.server is not None:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
            self.server = None

    def _served(self, movie):
        name = os.path.basename(movie)
        shutil.copy(movie, os.path.join(self.serve, name))
        return name

    def parse(self, movie, frames, rate):
        """The npm parser reads the movie with no exception, every tag understood, and finds the
        frame count, the stage (the readers' size) and the rate; answers its report."""
        done = subprocess.run(["node", os.path.join(self.cache, "flash-export-check.mjs"), str(frames),
                               str(self.size[0]), str(self.size[1]), str(rate), movie],
                              capture_output=True, text=True, timeout=120)
        report = (done.stdout + done.stderr).strip()
        if done.returncode != 0:
            raise WalkFailed(f"swf-parser refuses {movie}: {report}")
        return report

    def metadata(self, movie):
        """Ruffle's metadata of the movie after it played for a while; fails on a warning or an
        error on the page's console."""
        name = self._served(movie)
        dom = os.path.join(self.work, "ruffle.dom")
        console = os.path.join(self.work, "ruffle.log")
        page = ""
        for budget in (20000, 60000):
            self._fresh_profile()
            with open(dom, "w") as out, open(console, "w") as err:
                subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                f"--user-data-dir={os.path.join(self.work, 'chromium')}", "--enable-logging=stderr",
                                "--v=0", f"--virtual-time-budget={budget}", "--dump-dom",
                                f"http://127.0.0.1:{self.port}/check.html?movie={name}"],
                               stdout=out, stderr=err, timeout=180)
            with open(dom, encoding="utf-8", errors="replace") as read:
                page = read.read()
            if '<pre id="result">{' in page:
                break
        found = re.search(r'<pre id="result">(.*?)</pre>', page, re.S)
        if not found or found.group(1) == "pending":
            raise WalkFailed(f"Ruffle reported nothing on {movie}")
        result = json.loads(html.unescape(found.group(1)))
        bad = [line for line in result["console"] if re.search(r"\b(WARN|ERROR)", line)]
        with open(console, encoding="utf-8", errors="replace") as read:
            bad += [line.strip() for line in read if re.search(r":(WARNING|ERROR):CONSOLE", line)]
        if bad:
            raise WalkFailed(f"Ruffle on {movie}: console: {'; '.join(bad)}")
        return result["metadata"] or {}

    def _fresh_profile(self):
        """Each run of Chromium starts from an empty profile: one kept from an earlier run can
        leave the player's page blank."""
        shutil.rmtree(os.path.join(self.work, "chromium"), ignore_errors=True)

    def picture(self, movie, out, hold="drawn"):
        """Ruffle's picture of the movie held at its start, cropped to the stage, without alpha,
        into out: hold "drawn" pauses the player once its stage first shows a picture, "1" as
        soon as the movie has loaded (which can leave the stage blank: the first frame may not
        have been drawn yet). Headless Chromium may
        miss its time budget or shoot before the player drew: up to three tries, each waiting
        longer."""
        name = self._served(movie)
        full = out[:-4] + "-full.png"
        width, height = self.size
        for budget in (20000, 40000, 60000):
            if os.path.exists(full):
                os.remove(full)
            self._fresh_profile()
            with open(out[:-4] + ".log", "w") as log:
                subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                f"--user-data-dir={os.path.join(self.work, 'chromium')}", "--hide-scrollbars",
                                f"--window-size={width},{height}", f"--virtual-time-budget={budget}",
                                f"--screenshot={full}", f"http://127.0.0.1:{self.port}/check.html?movie={name}&hold={hold}"],
                               stdout=log, stderr=log, timeout=180)
            if not os.path.isfile(full) or os.path.getsize(full) == 0:
                continue
            run(["convert", full, "-crop", f"{width}x{height}+0+0", "+repage", "-alpha", "off", out], "convert")
            colours = run(["convert", out, "-format", "%k", "info:"], "convert").stdout.strip()
            if colours != "1":
                return out
        raise WalkFailed(f"Ruffle gave no picture of {movie}")
