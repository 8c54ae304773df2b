#!/usr/bin/python3
"""The web bundle in headless Chromium as a phone (390x844 CSS pixels at device pixel ratio 3,
touch): the first frame, a picture on the canvas, a buy and a drag by real touch events, the
progress kept over a reload, installed and offline, a quiet console, and a throttled phone's
bytes and times. Usage: browser_test.py BUNDLE_DIR"""

import io
import json
import os
import sys
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_actions import PointerActions
from selenium.webdriver.common.actions.pointer_input import PointerInput

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import webserver  # noqa: E402  (scripts/webserver.py, the server scripts/web runs)

BUNDLE = sys.argv.pop(1) if len(sys.argv) > 1 else "build/web"
WIDTH, HEIGHT, RATIO = 390, 844, 3.0
# Waits for the game, not limits on its speed: software GL at three times the pixels is slow.
PATIENCE = 120.0


# Run in every page before its own scripts: at the frame in sessionStorage "hideAtFrame" the page
# reports itself hidden, as a phone does when the player switches away.
HIDE_AT = """
(function () {
  const at = Number(sessionStorage.getItem('hideAtFrame') || -1);
  if (at < 0) return;
  function look() {
    let frames = -1;
    try { frames = JSON.parse(window.tapdrive.state()).frames; } catch (e) {}
    if (!(frames >= at)) return requestAnimationFrame(look);
    Object.defineProperty(document, 'visibilityState', {get: () => 'hidden'});
    Object.defineProperty(document, 'hidden', {get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
    sessionStorage.setItem('hiddenAtFrame', String(frames));
  }
  requestAnimationFrame(look);
})();
"""


# Taps Buy from inside the page, a frame down and two up, until the board has an upgrader;
# window.acceptedTapMs is then when the game took it, from the page's start.
TAP_BUY = """
(function () {
  let phase = 0;
  function touch(type, at) {
    const canvas = document.getElementById('canvas');
    const t = new Touch({identifier: 1, target: canvas, clientX: at[0], clientY: at[1]});
    const touches = type === 'touchend' ? [] : [t];
    canvas.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, touches: touches,
                                               targetTouches: touches, changedTouches: [t]}));
  }
  function step() {
    let s = {};
    try { s = JSON.parse(window.tapdrive.state()); } catch (e) {}
    if (s.spawned >= 1) { window.acceptedTapMs = performance.now(); return; }
    const at = s.targets && s.targets.buy;
    if (at) {
      if (phase === 0) touch('touchstart', at);
      if (phase === 1) touch('touchend', at);
      phase = (phase + 1) % 3;
    }
    requestAnimationFrame(step);
  }
  requestAnimationFrame(step);
})();
"""


# A phone's mobile link, in bytes a second, and no limit.
PHONE_LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
              "uploadThroughput": 750e3 / 8}
FAST = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


class CountingHandler(webserver.BundleHandler):
    """Adds every byte it sends, headers included, to its server's `sent`."""

    def setup(self):
        super().setup()
        server, out = self.server, self.wfile

        class Counted:
            def write(self, data):
                with server.lock:
                    server.sent += len(data)
                return out.write(data)

            def __getattr__(self, name):
                return getattr(out, name)

        self.wfile = Counted()


def serve(directory):
    """The bundle on 127.0.0.1 at a free port, in a thread, as scripts/web serves it."""
    server = webserver.serve(directory, handler_class=CountingHandler)
    server.sent, server.lock = 0, threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def phone(prefs=None):
    options = Options()
    if prefs:
        options.add_experimental_option("prefs", prefs)
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
                "--use-angle=swiftshader", "--disable-dev-shm-usage",
                f"--window-size={WIDTH},{HEIGHT}", "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(arg)
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": WIDTH, "height": HEIGHT, "pixelRatio": RATIO, "touch": True}})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PhoneSession(unittest.TestCase):
    """The bundle served and one phone browser for a class of tests, with `prefs` of its own."""
    prefs = None

    @classmethod
    def setUpClass(cls):
        cls.server = serve(BUNDLE)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.driver = phone(cls.prefs)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()

    def state(self):
        return json.loads(self.driver.execute_script("return window.tapdrive.state()"))

    def wait_for(self, what, test):
        end = time.monotonic() + PATIENCE
        while time.monotonic() < end:
            s = self.state()
            if s and test(s):
                return s
            time.sleep(0.1)
        self.fail(f"waited {PATIENCE:.0f} s for {what}; last state {self.state()}")

    def wait_frames(self, n):
        start = self.state()["frames"]
        return self.wait_for(f"{n} more frames", lambda s: s["frames"] >= start + n)

    def finger(self):
        return ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))

    def tap(self, at):
        a = self.finger()
        a.pointer_action.move_to_location(int(at[0]), int(at[1])).pointer_down()
        a.pointer_action.pause(self.frame * 2).pointer_up()
        a.perform()
        self.wait_frames(2)

    def drag(self, start, end, steps=12):
        """A finger put down at `start`, moved to `end` over a frame a step, held, lifted."""
        a = self.finger()
        a.pointer_action.move_to_location(int(start[0]), int(start[1])).pointer_down()
        a.pointer_action.pause(self.frame * 2)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            a.pointer_action.move_to_location(int(x), int(y)).pause(self.frame * 1.5)
        # Long enough for a physics step at the drop point, so its triggers have been seen.
        a.pointer_action.pause(self.frame * 4).pointer_up()
        a.perform()
        self.wait_frames(2)

    def saved(self):
        return json.loads(self.driver.execute_script(
            "return window.localStorage.getItem('tapdrive.save')"))["values"]

    def canvas_colours(self):
        shot = Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")
        return len(set(shot.resize((WIDTH // 2, HEIGHT // 2)).getdata()))

    def load(self):
        self.driver.get(self.url)
        s = self.wait_for("the first frame", lambda s: s.get("frames", 0) >= 1)
        print(f"first frame {s['firstFrameMs']:.0f} ms after the page's start", file=sys.stderr)
        return s



class PhoneBrowserTest(PhoneSession):
    def test_a_phone_plays_and_keeps_its_progress(self):
        s = self.load()
        self.assertEqual(s["css"], [WIDTH, HEIGHT])
        self.assertEqual(s["canvas"], [int(WIDTH * RATIO), int(HEIGHT * RATIO)])

        # The level with its buy button; past the splash screen that swallows the first taps.
        s = self.wait_for("the buy button", lambda s: s["targets"]["buy"] is not None)
        start = s["frames"]
        s = self.wait_for("the splash to go", lambda s: s["frames"] > start + 10)
        self.assertGreater(self.canvas_colours(), 20, "the canvas shows next to nothing")
        frames, clock = s["frames"], time.monotonic()
        s = self.wait_frames(20)
        fps = (s["frames"] - frames) / (time.monotonic() - clock)
        # The touches wait out whole frames at the speed this browser draws.
        self.frame = 1.0 / fps
        print(f"{fps:.1f} frames a second at {s['canvas']} pixels", file=sys.stderr)

        self.assertEqual((s["spawned"], s["car"]["nitro"]), (0, 0))
        self.tap(s["targets"]["buy"])
        s = self.wait_for("an upgrader on the board", lambda s: s["targets"]["upgrader"])
        self.assertEqual(s["spawned"], 1)

        self.drag(s["targets"]["upgrader"], s["targets"]["car"])
        s = self.wait_for("the nitro on the car", lambda s: s["car"]["nitro"] == 1)
        # A tap away from the board drives the car and pays.
        self.tap((WIDTH * 0.1, HEIGHT * 0.07))
        s = self.wait_for("money", lambda s: s["money"] > 0)
        money = s["money"]

        self.assertNotIn("totalTimeSpent", self.saved())
        self.driver.refresh()
        s = self.load()
        saved = self.saved()
        # Leaving the page ran the quit hooks (the board's save, the play time's).
        self.assertGreater(saved["totalTimeSpent"]["float"], 0.0)
        self.assertEqual(saved["Carnitrolevel"], {"int": 1})
        s = self.wait_for("the level again", lambda s: "nitro" in s.get("car", {}))
        s = self.wait_frames(5)
        self.assertEqual(s["car"]["nitro"], 1)
        self.assertEqual(s["spawned"], 1)
        self.assertGreaterEqual(s["money"], money)
        self.assertEqual(s["failedSaves"], 0)

    def test_hiding_in_the_first_frames_keeps_the_saved_board(self):
        board = {"SpawnNumber": {"int": 5}, "dock1": {"int": 3}, "dock1type": {"string": "engine"},
                 "dock4": {"int": 1}, "dock4type": {"string": "nitro"}}
        elsewhere = self.url.replace("index.html", "elsewhere.html")
        # Hides the page from inside it at a given frame: the level scene is built at the end of
        # the first frame and restores the board in the next, too quick to catch from outside.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HIDE_AT})
        try:
            for frames in (1, 2, 4):
                with self.subTest(frames=frames):
                    # Written from another page of the site, so no running game saves over it.
                    self.driver.get(elsewhere)
                    self.driver.execute_script(
                        "localStorage.setItem('tapdrive.save', arguments[0]);"
                        "sessionStorage.setItem('hideAtFrame', arguments[1]);"
                        "sessionStorage.removeItem('hiddenAtFrame');",
                        json.dumps({"version": 1, "values": board}), str(frames))
                    self.driver.get(self.url)
                    end = time.monotonic() + PATIENCE
                    while not self.driver.execute_script(
                            "return sessionStorage.getItem('hiddenAtFrame')"):
                        self.assertLess(time.monotonic(), end, "the page was never hidden")
                        time.sleep(0.05)
                    # Whatever the hidden page still does before it would be closed.
                    time.sleep(0.5)
                    saved = self.saved()
                    for key, value in board.items():
                        self.assertEqual(saved.get(key), value, key)
        finally:
            # Later tests in this browser start fresh and are not hidden.
            self.driver.get(elsewhere)
            self.driver.execute_script(
                "sessionStorage.removeItem('hideAtFrame'); localStorage.clear();")

    def game_pace(self):
        """Sets self.frame to the real seconds of a frame and returns game seconds per real
        second: frames longer than the game's 0.1 s cap slow its clock."""
        s = self.state()
        frames, clock = s["frames"], time.monotonic()
        s = self.wait_frames(20)
        fps = (s["frames"] - frames) / (time.monotonic() - clock)
        self.frame = 1.0 / fps
        return min(1.0, 0.1 * fps)

    def button(self, name):
        s = self.wait_for(f"the button {name}", lambda s: name in s["targets"]["buttons"])
        return s["targets"]["buttons"][name]

    def test_the_test_drive_is_played_and_left_by_touch(self):
        self.load()
        self.wait_for("a level", lambda s: s["targets"]["buy"] is not None)
        pace = self.game_pace()
        self.wait_frames(30)  # past the splash
        self.tap(self.button("MapButton"))
        self.wait_for("the map", lambda s: s["scene"] == 2)
        self.tap(self.button("TestDriveButton"))
        s = self.wait_for("the test drive", lambda s: s["scene"] == 1 and "testDrive" in s)
        self.assertEqual(s["testDrive"]["position"][2], 0.0)
        go, right = self.button("Throttle"), self.button("SteerRight")

        # One thumb holds Go all along; the other steers right for a while in between, so the
        # car runs past the ramp on the straight. Both act in the same ticks of one sequence.
        a = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        thumb = PointerActions(source=a.add_pointer_input(interaction.POINTER_TOUCH, "thumb"))
        drive = a.pointer_action
        drive.move_to_location(int(go[0]), int(go[1])).pointer_down()
        thumb.pause(0).pause(0)
        for seconds, steering in ((0.8, False), (0.3, True), (4.0, False)):
            if steering:
                thumb.move_to_location(int(right[0]), int(right[1])).pointer_down()
                drive.pause(0).pause(0)
            drive.pause(seconds / pace)
            thumb.pause(seconds / pace)
            if steering:
                thumb.pointer_up()
                drive.pause(0)
        drive.pointer_up()
        thumb.pause(0)
        a.perform()
        s = self.wait_frames(2)
        x, _, z = s["testDrive"]["position"]
        self.assertGreater(z, 50.0, "Go held drives the car up the straight")
        self.assertGreater(x, 3.0, "steered right while driving")

        brake = self.button("Brake")
        a = self.finger()
        a.pointer_action.move_to_location(int(brake[0]), int(brake[1])).pointer_down()
        a.perform()
        s = self.wait_for("the brake light", lambda s: s["testDrive"]["braking"])
        a.clear_actions()  # lifts the finger still held
        self.wait_for("the brake let go", lambda s: not s["testDrive"]["braking"])

        self.assertTrue(s["testDrive"]["headlights"])
        self.tap(self.button("LightsButton"))
        self.wait_for("the head lamps off", lambda s: not s["testDrive"]["headlights"])
        self.tap(self.button("MapButton"))
        self.wait_for("the map again", lambda s: s["scene"] == 2)

    def forget_the_site(self, everything=True):
        """A first visit again: no worker, caches, storage or browser cache of the site; or,
        not `everything`, only no saved game."""
        origin = self.url.rsplit("/", 1)[0]
        # From another page of the site, so no running game saves again.
        self.driver.get(origin + "/elsewhere.html")
        if everything:
            self.driver.execute_cdp_cmd("Network.enable", {})
            self.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": origin, "storageTypes": "all" if everything else "local_storage"})

    def wait_for_worker(self):
        """Until the bundle's service worker is active, its files cached."""
        end = time.monotonic() + PATIENCE
        while not self.driver.execute_script(
                "return !!(navigator.serviceWorker.controller ||"
                " (window.workerReady = window.workerReady ||"
                "  navigator.serviceWorker.ready.then(() => window.workerActive = true),"
                "  window.workerActive))"):
            self.assertLess(time.monotonic(), end, "the service worker never became active")
            time.sleep(0.1)

    def past_the_splash(self):
        """The level once its splash has gone (1.5 s), the frame time measured for touches."""
        self.wait_for("the buy button", lambda s: s["targets"]["buy"] is not None)
        time.sleep(2.0)
        frames, clock = self.state()["frames"], time.monotonic()
        s = self.wait_frames(10)
        self.frame = (time.monotonic() - clock) / (s["frames"] - frames)
        return s

    def page_log(self):
        """The browser's console lines since the last call."""
        return self.driver.get_log("browser")

    def test_installable_and_offline_with_its_progress(self):
        self.forget_the_site()
        self.load()
        self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        self.wait_for_worker()
        s = self.wait_for("the buy button", lambda s: s["targets"]["buy"] is not None)
        self.driver.execute_script(TAP_BUY)
        self.wait_for("an upgrader on the board", lambda s: s["spawned"] >= 1)

        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                                    {**FAST, "offline": True})
        try:
            for url in (self.url, self.url.rsplit("/", 1)[0] + "/"):
                with self.subTest(url=url):
                    self.driver.get(url)
                    s = self.wait_for("the level offline", lambda s: "nitro" in s.get("car", {}))
                    self.assertEqual(s["spawned"], 1)
        finally:
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", FAST)

    def test_the_console_stays_quiet(self):
        self.forget_the_site()
        self.page_log()
        s = self.load()
        s = self.past_the_splash()
        # The first touch, play, and the page hidden and shown again.
        self.tap(s["targets"]["buy"])
        s = self.wait_for("an upgrader on the board", lambda s: s["targets"]["upgrader"])
        self.drag(s["targets"]["upgrader"], s["targets"]["car"])
        self.driver.execute_script("""
            const hidden = (yes) => {
              Object.defineProperty(document, 'visibilityState',
                                    {get: () => yes ? 'hidden' : 'visible', configurable: true});
              Object.defineProperty(document, 'hidden', {get: () => yes, configurable: true});
              document.dispatchEvent(new Event('visibilitychange'));
            };
            hidden(true);
            setTimeout(() => hidden(false), 300);""")
        time.sleep(0.6)
        self.tap((WIDTH * 0.1, HEIGHT * 0.07))
        lines = self.page_log()
        loud = [e["message"] for e in lines if e["level"] in ("WARNING", "SEVERE")]
        self.assertEqual(loud, [])
        # The game's own lines, the analytics among them, are in its log, not the console.
        self.assertEqual([e["message"] for e in lines if "Game_Started" in e["message"]], [])
        self.assertIn("Game_Started", self.driver.execute_script("return window.tapdrive.log()"))
        self.assertFalse(self.driver.execute_script(
            "const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
            "return document.getElementById('canvas').dispatchEvent(e)"),
            "a long press opens the browser's menu")

    def visit(self, cpu, link):
        """One start at a CPU slowdown and on a link (None: the machine's own); its bytes from
        the server, first frame and first tap the game took, in ms from the page's start."""
        send = self.driver.execute_cdp_cmd
        tapper = send("Page.addScriptToEvaluateOnNewDocument", {"source": TAP_BUY})
        send("Emulation.setCPUThrottlingRate", {"rate": cpu})
        send("Network.emulateNetworkConditions", link or FAST)
        try:
            sent = self.server.sent
            s = self.load()
            self.wait_for_worker()
            end = time.monotonic() + PATIENCE
            while not self.driver.execute_script("return window.acceptedTapMs"):
                self.assertLess(time.monotonic(), end, "no tap was taken")
                time.sleep(0.1)
            tap = self.driver.execute_script("return window.acceptedTapMs")
            # What the worker still fetches once the page has started.
            time.sleep(1.0)
            return self.server.sent - sent, s["firstFrameMs"], tap
        finally:
            send("Emulation.setCPUThrottlingRate", {"rate": 1})
            send("Network.emulateNetworkConditions", FAST)
            send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": tapper["identifier"]})

    def test_throttled_phone_bytes_and_times(self):
        """Bytes and times at four times slower CPU, on a fast and on a 1.6 Mbit/s link. The
        times are printed, not checked: this machine's load and software GL decide them."""
        figures = {}
        for name, link, first in (("slow link", PHONE_LINK, True), ("fast link", None, True),
                                  ("second visit", None, False)):
            self.forget_the_site(everything=first)
            figures[name] = self.visit(4, link)
        for name, (sent, frame, tap) in figures.items():
            print(f"4x CPU, {name}: {sent / 1e6:.3f} MB from the server, first frame {frame:.0f} ms,"
                  f" first tap taken {tap:.0f} ms", file=sys.stderr)
        self.assertLessEqual(figures["slow link"][0], 1.0e6)
        self.assertLessEqual(figures["fast link"][0], 1.0e6)
        # Only the worker's own check: every file comes from its cache.
        self.assertLess(figures["second visit"][0], 5000)

    def test_the_status_is_read_only(self):
        self.load()
        intact = self.driver.execute_script(
            "window.tapdrive = null; window.tapdrive.state = null; "
            "return typeof window.tapdrive.state === 'function' && "
            "Object.isFrozen(window.tapdrive);")
        self.assertIs(intact, True)


# Fills the page's origin's localStorage to the last character, from a page of the same origin.
FILL_STORAGE = """
let n = 0;
for (let size = 1 << 20; size >= 1; size >>= 1) {
  const text = 'x'.repeat(size);
  for (;;) {
    try { window.localStorage.setItem('filler' + n++, text); } catch (e) { break; }
  }
}
return n;
"""


class StorageRefused(PhoneSession):
    """Storage blocked by the browser, or full: the notice says so, the game plays on, and the
    log has one line for it however many frames retry."""

    def refused(self, says):
        s = self.load()
        s = self.wait_for("the notice", lambda s: s.get("saveNotice"))
        self.assertIn("Progress is not being saved", s["saveNotice"])
        self.assertIn(says, s["saveNotice"])
        s = self.wait_for("the buy button", lambda s: s["targets"]["buy"] is not None)
        start = s["frames"]
        s = self.wait_for("the splash to go", lambda s: s["frames"] > start + 10)
        self.frame = 0.2
        self.tap(s["targets"]["buy"])
        s = self.wait_for("an upgrader on the board", lambda s: s["spawned"] == 1)
        s = self.wait_frames(30)
        self.assertIn(says, s["saveNotice"])
        # Backing off: far fewer tries than frames.
        self.assertLess(s["failedSaves"], max(10, s["frames"] // 10))
        lines = self.driver.execute_script("return window.tapdrive.log()").splitlines()
        self.assertEqual(sum("could not be kept" in l for l in lines), 1, lines[-20:])


class StorageBlockedTest(StorageRefused):
    prefs = {"profile.default_content_setting_values.cookies": 2}

    def test_blocked_storage_is_shown_and_play_goes_on(self):
        self.refused("storage is blocked in this browser")


class StorageFullTest(StorageRefused):
    def test_full_storage_is_shown_and_play_goes_on(self):
        self.driver.get(self.url.replace("index.html", "no-such-page"))
        self.assertGreater(self.driver.execute_script(FILL_STORAGE), 0)
        self.refused("the device is full")


if __name__ == "__main__":
    unittest.main(verbosity=2)
