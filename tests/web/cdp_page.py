#!/usr/bin/python3
"""The page in headless Chromium, for the web tests and bench/web.

Starts a web server on 127.0.0.1 for the site folder and Chromium with the
DevTools protocol, and ends both. Commands come on standard input, one JSON
array a line; each answer is one JSON line:
  ["open", "?run=none"]          navigate; answers when the page's kobaltPage is ready
  ["eval", "js expression"]      the value (promises awaited), or {"error": ...}
  ["key", "PageDown"]            a key event, as a user's key press gives it
  ["key", "c", 2]                the same with modifiers (1 Alt, 2 Ctrl, 4 Meta, 8 Shift)
  ["file", "selector", "path"]   sets a file input's file
  ["shot", "path.png", w, h, s]  a screenshot of a w x h view, s device pixels a pixel (1 unless given)
  ["viewport", w, h]             the view w x h from now on, a phone's (touch, coarse pointer) below 600
  ["click", "selector"]          a click (a tap) at the middle of the element, scrolled into view
  ["downloads", "folder"]        what the page downloads from now on is saved in folder
  ["drop", "path"]               the file dragged onto the middle of the page and dropped
  ["offline", true]              the network cut off (or back): the browser's emulation of it, and
                                 the web server closing each connection unanswered (which reaches
                                 the service worker's own fetches too)
  ["served"]                     the paths the web server has answered so far, in order
  ["media", "reduce"]            prefers-reduced-motion as given ("" for the browser's own)
  ["script", "path.js"]          the script at path run in the page (a library for the test)
  ["errors"]                     the errors the page's console has shown so far: uncaught
                                 exceptions and console.error, as a list of texts
  ["quit"]
Started with a second argument "gesture", Chromium keeps its usual rule that
a page sounds only once the user has acted on it; otherwise it lets the page
sound at once.
"""
import base64, functools, http.server, json, os, shutil, signal, socket, subprocess, sys, tempfile, threading, time
import websocket

KEYS = {
    "Enter": ("\r", 13), "Escape": ("", 27), "Backspace": ("", 8), "Tab": ("", 9),
    "PageUp": ("", 33), "PageDown": ("", 34), "End": ("", 35), "Home": ("", 36),
    "ArrowLeft": ("", 37), "ArrowUp": ("", 38), "ArrowRight": ("", 39), "ArrowDown": ("", 40),
    "F1": ("", 112), "F2": ("", 113), "F3": ("", 114),
}


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    # Cut off, a connection is closed unanswered; otherwise each path
    # answered is noted.
    def handle_one_request(self):
        if self.server.cut:
            self.close_connection = True
            return
        super().handle_one_request()

    def send_response(self, code, message=None):
        self.server.served.append(self.path)
        super().send_response(code, message)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


Quiet.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json"})


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Page:
    def __init__(self, site, gesture=False):
        handler = functools.partial(Quiet, directory=site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.cut = False
        self.server.served = []
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.profile = tempfile.mkdtemp(prefix="kobalt-chromium-")
        args = [chromium(), "--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                "--no-first-run", "--disable-gpu",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "--window-size=1000,800", "about:blank"]
        if not gesture:
            args.insert(1, "--autoplay-policy=no-user-gesture-required")
        # The sandbox cannot start as root; anyone else keeps it.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # Chromium makes folders of its own in TMPDIR (org.chromium.Chromium.*)
        # and leaves some: its TMPDIR is a folder in the profile, removed with it.
        browser_tmp = os.path.join(self.profile, "tmp")
        os.mkdir(browser_tmp)
        # A session of its own: its helpers (the crash handler among them) can
        # outlive the browser, and are ended with it as one group.
        self.browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, TMPDIR=browser_tmp), start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.time() > deadline or self.browser.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        import urllib.request
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120, suppress_origin=True)
        self.next_id = 0
        self.phone = False  # a phone's view: taps are touches
        self.console_errors = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        # The page's file input takes its files from the test (DOM.setFileInputFiles), never from a dialog.
        self.call("Page.setInterceptFileChooserDialog", enabled=True)

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            self.note(message)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(message["error"].get("message"))
                return message.get("result", {})

    # The console's errors among the browser's events.
    def note(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console_errors.append(details.get("exception", {}).get("description") or details.get("text", "exception"))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            self.console_errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))

    def errors(self):
        self.call("Runtime.evaluate", expression="0")  # the events sent before this one read
        return {"value": list(self.console_errors)}

    def media(self, reduced):
        self.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": reduced}])
        return {"value": True}

    def script(self, path):
        with open(path) as source:
            return self.eval(source.read() + "\n;'loaded'")

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            return {"error": details.get("exception", {}).get("description", details.get("text"))}
        return {"value": result["result"].get("value")}

    def open(self, query):
        self.call("Page.navigate", url=self.base + query)
        deadline = time.time() + 60
        while time.time() < deadline:
            answer = self.eval("window.kobaltPage ? kobaltPage.ready.then(() => true) : false")
            if answer.get("value") is True:
                return {"value": self.base + query}
            time.sleep(0.05)
        return {"error": "the page did not become ready"}

    def key(self, name, modifiers=0):
        text, code = KEYS.get(name, (name, ord(name.upper()[0]) if len(name) == 1 else 0))
        common = {"key": name, "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code, "modifiers": modifiers}
        if len(name) == 1 and not modifiers & 7:
            self.call("Input.dispatchKeyEvent", type="keyDown", text=name, **common)
        elif text:
            self.call("Input.dispatchKeyEvent", type="keyDown", text=text, **common)
        else:
            self.call("Input.dispatchKeyEvent", type="rawKeyDown", **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)
        return {"value": True}

    def file(self, selector, path):
        document = self.call("DOM.getDocument")
        node = self.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=selector)
        self.call("DOM.setFileInputFiles", nodeId=node["nodeId"], files=[path])
        return {"value": True}

    def shot(self, path, width, height, scale=1):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale, mobile=width < 600)
        time.sleep(0.3)  # a frame or two for the new size's layout
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        self.call("Emulation.clearDeviceMetricsOverride")
        return {"value": path}

    def viewport(self, width, height):
        phone = width < 600
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=phone)
        self.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5 if phone else 1)
        self.phone = phone
        return {"value": True}

    def click(self, selector):
        box = self.eval("(() => { const e = document.querySelector(%s); e.scrollIntoView({ block: 'nearest' }); const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        if "error" in box:
            return box
        x, y = box["value"]
        if self.phone:
            self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
            self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
        return {"value": True}

    def downloads(self, folder):
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
        return {"value": True}

    def drop(self, path):
        size = self.eval("[innerWidth / 2, innerHeight / 2]")["value"]
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.call("Input.dispatchDragEvent", type=kind, x=size[0], y=size[1], data=data)
        return {"value": True}

    def offline(self, cut):
        self.call("Network.enable")
        self.call("Network.emulateNetworkConditions", offline=bool(cut), latency=0, downloadThroughput=-1, uploadThroughput=-1)
        self.server.cut = bool(cut)
        return {"value": True}

    def served(self):
        return {"value": list(self.server.served)}

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.signal_group(signal.SIGTERM)
        try:
            self.browser.wait(10)
        except subprocess.TimeoutExpired:
            self.signal_group(signal.SIGKILL)
            self.browser.wait()
        # No process of the group left to write into the profile, then the profile gone.
        deadline = time.time() + 10
        while self.signal_group(0) and time.time() < deadline:
            self.signal_group(signal.SIGKILL)
            time.sleep(0.05)
        self.server.shutdown()
        while True:
            shutil.rmtree(self.profile, ignore_errors=True)
            if not os.path.exists(self.profile) or time.time() > deadline:
                break
            time.sleep(0.05)

    # Sends `number` to the browser's process group; False when none of it is left.
    def signal_group(self, number):
        try:
            os.killpg(self.browser.pid, number)
            return True
        except (ProcessLookupError, PermissionError):
            return False


def main():
    page = Page(sys.argv[1], gesture=len(sys.argv) > 2 and sys.argv[2] == "gesture")
    print(json.dumps({"value": "ready"}), flush=True)
    try:
        for text in sys.stdin:
            command = json.loads(text)
            if command[0] == "quit":
                break
            try:
                answer = getattr(page, command[0])(*command[1:])
            except Exception as failure:  # said to the test, which fails on it
                answer = {"error": str(failure)}
            print(json.dumps(answer), flush=True)
    finally:
        page.close()


if __name__ == "__main__":
    main()
