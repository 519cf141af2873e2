// SPDX-FileCopyrightText: 2026 the Tavrindole developers
// SPDX-License-Identifier: MIT

// WebKit, Safari's engine: Debian's WebKitGTK MiniBrowser on the X server
// the test runs in (xvfb-run, tests/CMakeLists.txt), driven over WebDriver
// by selenium-webdriver, with the few page calls the page's test makes
// (puppeteer drives only Chromium and Firefox). Debian's driver and browser
// are started here, so Selenium never looks for, or downloads, its own.

import { spawn } from "node:child_process";
import fs from "node:fs";

import { Key, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http/index.js";
import { waitForServer } from "selenium-webdriver/http/util.js";
import { findFreePort } from "selenium-webdriver/net/portprober.js";

// WebKitGTK's MiniBrowser, in this machine's multiarch folder.
const MINIBROWSER = fs.readdirSync("/usr/lib").map((dir) => `/usr/lib/${dir}/webkit2gtk-4.1/MiniBrowser`)
  .find((file) => fs.existsSync(file));
const WEBDRIVER_KEYS = { Shift: Key.SHIFT, ArrowLeft: Key.ARROW_LEFT, ArrowUp: Key.ARROW_UP,
                         ArrowRight: Key.ARROW_RIGHT, ArrowDown: Key.ARROW_DOWN, Equal: "=", Minus: "-" };
const keyValue = (name) => WEBDRIVER_KEYS[name] ?? name.replace(/^Key/, "").toLowerCase();

// A WebDriver session that is also the page.
class WebKitPage extends WebDriver {
  keyboard = {
    down: (name) => this.actions().keyDown(keyValue(name)).perform(),
    up: (name) => this.actions().keyUp(keyValue(name)).perform(),
    press: (name) => this.actions().keyDown(keyValue(name)).keyUp(keyValue(name)).perform(),
  };

  // Errors are caught by a listener the page gets at each load: WebDriver
  // here gives no console.
  async goto(url) {
    await this.get(url);
    await this.evaluate(() => {
      window.pageErrors = [];
      addEventListener("error", (event) => window.pageErrors.push(event.message));
      addEventListener("unhandledrejection", (event) => window.pageErrors.push(`${event.reason}`));
    });
  }

  errors() { return this.evaluate(() => window.pageErrors); }
  title() { return this.getTitle(); }
  on() {}
  evaluate(fn, ...args) { return this.executeScript(fn, ...args); }
  screenshot({ path }) { return this.takeScreenshot().then((png) => fs.writeFileSync(path, png, "base64")); }

  // The window is sized so that the page, below MiniBrowser's toolbar, gets
  // the size asked for. The page learns of the window's new size a little
  // after the window has it (read at once, its size was seen to be the one
  // before), so where the window's size changed, its resize event is waited for.
  async setViewport({ width, height }) {
    let rect = await this.manage().window().getRect();
    for (let i = 0, w = width, h = height; i < 3; i++) {
      await this.evaluate(() => { window.resized = new Promise((resolve) => addEventListener("resize", resolve, { once: true })); });
      const next = await this.manage().window().setRect({ width: w, height: h });
      if (next.width !== rect.width || next.height !== rect.height) await this.evaluate(() => window.resized.then(() => null));
      rect = next;
      const [inner, innerH] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner === width && innerH === height) return;
      [w, h] = [w + width - inner, h + height - innerH];
    }
    throw new Error(`no ${width}x${height} page in MiniBrowser`);
  }

  // Not WebDriver's close of a window: the session ends, then the driver,
  // even where the session never began.
  close() { return this.quit().catch(() => {}); }
}

// MiniBrowser with a page of width x height: a browser of one page. The
// driver is started here, leading a process group of its own with
// MiniBrowser and its helpers in it, and the whole group ends with the
// session. (Under Selenium's own driver service, which ends the driver
// alone, one run in four hung once MiniBrowser had ended.)
export async function launchWebKit(width, height) {
  const port = await findFreePort("127.0.0.1");
  // On IPv4's loopback alone: by default the driver also listens on IPv6's,
  // and gives up where there is none, as in a container.
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
                       { stdio: "ignore", detached: true });
  const end = () => { try { process.kill(-driver.pid, "SIGTERM"); } catch {} };
  const url = `http://127.0.0.1:${port}`;
  const page = WebKitPage.createSession(
    new Executor(waitForServer(url, 60_000).then(() => new HttpClient(url))),
    { "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] } }, end);
  await page.setViewport({ width, height }).catch(async (error) => {
    await page.close();  // MiniBrowser and the driver end with it
    throw error;
  });
  return { newPage: async () => page, close: () => page.close() };
}
