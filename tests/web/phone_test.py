#!/usr/bin/python3
"""The phone test: the web build played in headless Chromium as a phone held in landscape
(844x390 CSS pixels, device scale 3, touch), driven over the DevTools protocol. Splash, loading,
a tap on WEAPONS, a tap on a gun, a tap on fire (the counter drops, the crack shows), a held fire
on a semi-automatic gun while a second finger turns the gun, reload, back; the phone turned
upright and back; the identity kept across a reload. Every step is checked on the state the page
exposes and on a picture; the pictures and the figures (download size, first frame, frame time,
memory) are written to --out."""

import argparse
import json
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

WIDTH, HEIGHT, SCALE = 844, 390, 3


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Phone:
    def __init__(self, browser, url, out):
        self.browser = browser
        self.url = url
        self.out = out
        self.pictures = []
        self.finger = 0

    def hold_landscape(self):
        self.browser.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                          deviceScaleFactor=SCALE, mobile=True,
                          screenOrientation={"type": "landscapePrimary", "angle": 90})

    def hold_upright(self):
        self.browser.send("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH,
                          deviceScaleFactor=SCALE, mobile=True,
                          screenOrientation={"type": "portraitPrimary", "angle": 0})

    def open(self):
        self.browser.send("Page.enable")
        self.browser.send("Runtime.enable")
        self.hold_landscape()
        self.browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.browser.send("Page.navigate", url=self.url)

    def js(self, expression):
        return self.browser.evaluate(expression)

    def state(self):
        return json.loads(self.js("JSON.stringify(window.gunsim ? gunsim.state() : null)"))

    def wait(self, what, test, seconds=20.0):
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            try:
                last = self.state()
            except RuntimeError:
                last = None
            if last is not None and test(last):
                return last
            time.sleep(0.05)
        summary = {k: last.get(k) for k in ("scene", "currentScreen", "activePanels", "gun",
                                            "counter")} if last else None
        raise Failure(f"timed out waiting for {what}; state: {json.dumps(summary)}")

    def picture(self, name):
        path = os.path.join(self.out, name + ".png")
        self.browser.screenshot(path)
        self.pictures.append(path)
        return Image.open(path).convert("RGB")

    def widget(self, state, name=None, text=None):
        for w in (state.get("screen") or {}).get("widgets", []):
            if (name is None or w["name"] == name) and (text is None or w["text"] == text):
                return w
        raise Failure(f"no widget {name or text!r} on screen {state.get('currentScreen')}")

    def centre(self, widget):
        # The state gives device pixels from the top left; touches are CSS pixels.
        return ((widget["x"] + widget["width"] / 2) / SCALE,
                (widget["y"] + widget["height"] / 2) / SCALE)

    def new_finger(self):
        self.finger += 1
        return self.finger

    def tap(self, widget):
        x, y = self.centre(widget)
        finger = self.new_finger()
        self.browser.touch("touchStart", [(x, y, finger)])
        time.sleep(0.08)
        self.browser.touch("touchEnd", [])


def orange_share(picture):
    """Share of the picture in the game's orange (the splash title, the loading bar)."""
    small = picture.resize((picture.width // 6, picture.height // 6))
    pixels = list(small.getdata())
    return sum(1 for r, g, b in pixels if r > 200 and 120 < g < 190 and b < 80) / len(pixels)


def changed_share(before, after, box=None):
    """Share of the pixels (in box, in device pixels) that changed clearly."""
    if box:
        before, after = before.crop(box), after.crop(box)
    diff = ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > 40 else 0)
    histogram = diff.histogram()
    return histogram[255] / (diff.width * diff.height)


def ammo(state):
    return (state.get("gun") or {}).get("ammo")


def run(args):
    os.makedirs(args.out, exist_ok=True)
    server = subprocess.Popen(
        [sys.executable, os.path.join(args.scripts, "web-serve.py"), "--port", "0", args.site],
        stdout=subprocess.PIPE, text=True, env={**os.environ, "GUNSIM_WEB_QUIET": "1"})
    browser = None
    figures = {}
    try:
        port = server.stdout.readline().strip().rsplit(":", 1)[1]
        browser = devtools.Browser(log_path=os.path.join(args.out, "chromium.log"))
        phone = Phone(browser, f"http://127.0.0.1:{port}/", args.out)
        phone.open()
        if args.drop_touches:
            # The test's own check: with the page's touches swallowed it must fail.
            browser.send("Page.addScriptToEvaluateOnNewDocument", source="""
                for (const kind of ["touchstart", "touchmove", "touchend", "touchcancel"])
                    window.addEventListener(kind, e => {
                        e.stopImmediatePropagation(); e.preventDefault();
                    }, {capture: true, passive: false});""")
            browser.send("Page.reload")

        # Splash, then loading.
        phone.wait("the first frame", lambda s: s.get("frame", 0) >= 1, 30)
        splash = phone.wait("the splash", lambda s: s.get("currentScreen") == "SplashPanel")
        picture = phone.picture("web-01-splash")
        check(orange_share(picture) > 0.002, "the splash picture shows no title")
        check(splash["screen"]["width"] == WIDTH * SCALE and
              splash["screen"]["height"] == HEIGHT * SCALE,
              f"the canvas is {splash['screen']['width']}x{splash['screen']['height']}, "
              f"not the phone's {WIDTH * SCALE}x{HEIGHT * SCALE} device pixels")
        page = json.loads(phone.js("JSON.stringify(gunsim.page)"))
        figures["firstFrameMs"] = round(page["firstFrameMs"])
        phone.wait("the loading bar a quarter full",
                   lambda s: "Canvas/LoadingPanel" in s.get("activePanels", []) and
                   (s["ui"].get("loadingPercentage") or 0) >= 25)
        picture = phone.picture("web-02-loading")
        check(orange_share(picture) > 0.003, "the loading picture shows no bar")

        # WEAPONS.
        menu = phone.wait("the main menu", lambda s: "BackCanvas/MainMenuPanel" in s.get("activePanels", []), 40)
        time.sleep(0.5)
        phone.picture("web-03-main-menu")
        audio = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null)"
        figures["audioBeforeTouch"] = phone.js(audio)
        check(figures["audioBeforeTouch"] in ("suspended", "running"),
              f"the game opened no Web Audio context ({figures['audioBeforeTouch']})")
        phone.tap(phone.widget(menu, text="WEAPONS"))
        selection = phone.wait("the weapon selection",
                               lambda s: "BackCanvas/SelectWeaponPanel" in s.get("activePanels", []))
        time.sleep(0.5)
        phone.picture("web-04-weapon-selection")
        figures["audioAfterTouch"] = phone.js(audio)
        check(figures["audioAfterTouch"] == "running",
              f"the sound did not start with the first touch ({figures['audioAfterTouch']})")
        figures["fullScreenAfterTouch"] = phone.js("!!document.fullscreenElement")

        # A gun: the Jack Hammer fires single shots or semi-automatic.
        phone.tap(phone.widget(selection, name="Weapon5"))
        firing = phone.wait("the firing view", lambda s: s.get("currentScreen") == "HudPanel" and
                            ammo(s) is not None)
        full = ammo(firing)
        check(full and full > 3, f"the gun came in with {full} rounds")
        time.sleep(1.5)  # the gun settles in view
        before = phone.picture("web-05-firing-view")

        # One tap on fire: the counter drops and the crack shows.
        firing = phone.state()
        phone.tap(phone.widget(firing, name="FireButton"))
        phone.wait("the shot", lambda s: ammo(s) == full - 1, 5)
        phone.wait(f"the counter at x {full - 1}", lambda s: s["counter"] == f"x {full - 1}", 3)
        time.sleep(1.2)
        after = phone.picture("web-06-shot-crack")
        # The crack, where the game says it drew it: the view turns the gun, so the shot meets
        # the screen wherever its barrel points.
        drawn = phone.state().get("drawn") or {}
        holes = drawn.get("holes") or []
        check(holes, "the state dump shows no hole after the shot")
        screen = drawn.get("screen") or {"width": WIDTH, "height": HEIGHT}
        to_device = WIDTH * SCALE / screen["width"]
        hx = holes[-1]["x"] * to_device
        hy = (screen["height"] - holes[-1]["y"]) * to_device  # the dump counts from the bottom
        reach = 30 * SCALE
        around = (max(0, int(hx - reach)), max(0, int(hy - reach)),
                  min(WIDTH * SCALE, int(hx + reach)), min(HEIGHT * SCALE, int(hy + reach)))
        share = changed_share(before, after, around)
        figures["crackChangedShare"] = round(share, 4)
        check(share > 0.02, f"no crack in the picture where the dump puts it ({share:.4%} changed)")

        # Semi-automatic, held by one finger while a second one turns the gun.
        state = phone.state()
        for _ in range(4):
            if state["gun"]["label"] == "SEMI":
                break
            # Each tap is seen through before the next: on a loaded machine a fixed pause can
            # read the label from before the tap, and a second tap skips past SEMI.
            before = state["gun"]["label"]
            phone.tap(phone.widget(state, name="SingleSemiButton"))
            state = phone.wait("the fire mode's change", lambda s: s["gun"]["label"] != before, 5)
        check(state["gun"]["label"] == "SEMI", f"the fire mode is {state['gun']['label']}")
        held_from = ammo(state)
        fx, fy = phone.centre(phone.widget(state, name="FireButton"))
        tx, ty = phone.centre(phone.widget(state, name="RotateLeftButton"))
        fire, turn = phone.new_finger(), phone.new_finger()
        rotation_before = phone.js("gunsim.rotationOf('GunHolder')")
        check(rotation_before is not None, "no GunHolder in the firing view")
        browser.touch("touchStart", [(fx, fy, fire)])
        time.sleep(0.3)
        browser.touch("touchStart", [(fx, fy, fire), (tx, ty, turn)])
        time.sleep(0.4)
        rotation_while_held = phone.js("gunsim.rotationOf('GunHolder')")
        phone.picture("web-07-semi-held-and-turning")
        time.sleep(0.8)
        browser.touch("touchEnd", [(fx, fy, fire)])  # the turning finger stays
        time.sleep(0.2)
        browser.touch("touchEnd", [])
        released = phone.wait("the held fire's shots", lambda s: ammo(s) is not None, 2)
        figures["semiShotsWhileHeld"] = held_from - ammo(released)
        check(ammo(released) <= held_from - 2,
              f"a held semi-automatic fire shot {held_from - ammo(released)} rounds")
        # The second finger turned the gun while the first one held fire.
        turned = abs(sum(a * b for a, b in zip(rotation_before, rotation_while_held)))
        figures["turnWhileFiringDot"] = round(turned, 4)
        check(turned < 0.9999, "the second finger did not turn the gun while the first one fired")

        # Empty it, then reload.
        state = phone.wait("the magazine", lambda s: True)
        for _ in range(40):
            if ammo(state) == 0:
                break
            if state["hud"].get("FireButton"):
                phone.tap(phone.widget(state, name="FireButton"))
            time.sleep(0.45)
            state = phone.state()
        check(ammo(state) == 0, f"the magazine did not run dry ({ammo(state)} left)")
        state = phone.wait("the reload button", lambda s: s["hud"].get("ReloadButton"), 3)
        phone.picture("web-08-empty")
        phone.tap(phone.widget(state, name="ReloadButton"))
        reloaded = phone.wait("the reload", lambda s: ammo(s) == full and
                              s["counter"] == f"x {full}", 8)
        time.sleep(0.5)
        phone.picture("web-09-reloaded")

        # Frame time in the firing view (software rendering), and memory.
        phone.js("gunsim.resetFrameStats()")
        intervals = phone.js("""new Promise(resolve => {
            const times = [];
            function tick(t) { times.push(t); if (times.length < 121) requestAnimationFrame(tick);
                               else resolve(times.slice(1).map((v, i) => v - times[i])); }
            requestAnimationFrame(tick); })""")
        stats = json.loads(phone.js("JSON.stringify(gunsim.frameStats())"))
        intervals.sort()
        figures["firingView"] = {
            "viewport": f"{WIDTH}x{HEIGHT} at device scale {SCALE}",
            "canvas": f"{stats['width']}x{stats['height']}",
            "frameIntervalMedianMs": round(intervals[len(intervals) // 2], 2),
            "frameIntervalP95Ms": round(intervals[int(len(intervals) * 0.95)], 2),
            "gameFrameCpuMeanMs": stats["frameMs"],
            "renderCallsMeanMs": stats["renderMs"],
        }
        figures["memory"] = json.loads(phone.js("""JSON.stringify({
            wasmHeapBytes: Module.HEAP8.length,
            jsHeapUsedBytes: performance.memory ? performance.memory.usedJSHeapSize : null })"""))

        # Back to the selection.
        back = phone.widget(reloaded, name="BackButton")
        phone.tap(back)
        phone.wait("the way back", lambda s: "BackCanvas/SelectWeaponPanel" in s.get("activePanels", []))
        time.sleep(0.3)
        phone.picture("web-10-back-to-selection")

        # Upright the page asks for the phone to be turned, and the canvas follows.
        phone.hold_upright()
        upright = phone.wait("the upright canvas", lambda s: s["screen"]["width"] == HEIGHT * SCALE)
        check(upright["screen"]["height"] == WIDTH * SCALE, "the canvas did not follow the turn")
        check(phone.js("getComputedStyle(document.getElementById('turn')).display") == "flex",
              "held upright, the page does not ask to turn the phone")
        phone.picture("web-11-upright-asks-to-turn")
        phone.hold_landscape()
        phone.wait("the landscape canvas", lambda s: s["screen"]["width"] == WIDTH * SCALE)

        # The first touch allowed full screen and vibration; the shots vibrated.
        page = json.loads(phone.js("JSON.stringify(gunsim.page)"))
        check(page["touched"], "the page never saw a touch")
        figures["vibrationsAsked"] = phone.state()["platform"]["vibrations"]
        figures["vibrationsMade"] = phone.js("gunsim.vibrations()")
        check(figures["vibrationsMade"] > 0, "no shot vibrated the phone")

        # The identity is kept in the browser's storage across a reload.
        identity = phone.state()["ads"]["deviceId"]
        phone.js("new Promise(r => { gunsim.persist(); setTimeout(r, 500); })")
        browser.send("Page.reload")
        time.sleep(1.0)
        again = phone.wait("the reloaded page", lambda s: s.get("frame", 0) >= 1, 30)
        check(again["ads"]["deviceId"] == identity,
              f"the identity changed across a reload: {identity} then {again['ads']['deviceId']}")
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()

    sizes = {}
    for name in ("index.html", "gunsim.js", "gunsim.wasm", "gunsim.data"):
        path = os.path.join(args.site, name)
        gz = path + ".gz"
        sizes[name] = {"bytes": os.path.getsize(path),
                       "gzipBytes": os.path.getsize(gz) if os.path.exists(gz) else None}
    figures["download"] = sizes
    figures["downloadGzipTotalBytes"] = sum(v["gzipBytes"] or v["bytes"] for v in sizes.values())
    with open(os.path.join(args.out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--drop-touches", action="store_true",
                        help="swallow the page's touches (the test must then fail)")
    parser.add_argument("--scripts", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                          "scripts"))
    args = parser.parse_args()
    try:
        figures = run(args)
    except Failure as failure:
        print(f"phone test: FAILED: {failure} (pictures in {args.out})")
        print("phone test: 0 passed, 1 failed")
        return 1
    print("phone test: " + json.dumps(figures))
    print(f"phone test: pictures in {args.out}")
    print("phone test: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
