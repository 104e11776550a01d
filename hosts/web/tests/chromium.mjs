// Headless Chromium driven through the DevTools protocol over a pipe
// (--remote-debugging-pipe: messages as JSON, each ended by a NUL byte,
// on the child's file descriptors 3 and 4), so that a test can type into
// a page, read its DOM and layout, set its viewport and take screenshots
// with no network port and no package beyond Node.js itself.
import { spawn } from "node:child_process";
import { closeSync, openSync } from "node:fs";

export class Chromium {
  #child;
  #next = 1;
  #pending = new Map();
  #listeners = [];
  #buffer = "";

  // Starts `chromium` with a fresh profile in `profile`, its own messages
  // written to `log`.
  constructor(chromium, profile, log) {
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
                  `--user-data-dir=${profile}`, "about:blank"];
    // Chromium's sandbox refuses to start as root; only then is it switched off.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    const logFd = openSync(log, "w");
    this.#child = spawn(chromium, args, { stdio: ["ignore", logFd, logFd, "pipe", "pipe"] });
    closeSync(logFd);
    this.exited = new Promise((resolve) => this.#child.on("exit", resolve));
    this.#child.stdio[4].setEncoding("utf8");
    this.#child.stdio[4].on("data", (chunk) => this.#receive(chunk));
    this.#child.on("exit", () => {
      for (const { reject } of this.#pending.values()) reject(new Error("chromium exited"));
      this.#pending.clear();
    });
  }

  #receive(chunk) {
    this.#buffer += chunk;
    let end;
    while ((end = this.#buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.#buffer.slice(0, end));
      this.#buffer = this.#buffer.slice(end + 1);
      if (message.id !== undefined) {
        const waiting = this.#pending.get(message.id);
        this.#pending.delete(message.id);
        if (message.error) waiting?.reject(new Error(`${waiting.method}: ${message.error.message}`));
        else waiting?.resolve(message.result);
      } else {
        for (const listener of this.#listeners) listener(message.method, message.params, message.sessionId);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.#next++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
      this.#child.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  // Every event: listener(method, params, sessionId).
  listen(listener) {
    this.#listeners.push(listener);
  }

  // The next event `method` (of the session `sessionId`): its parameters.
  next(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (m, params, session) => {
        if (m !== method || session !== sessionId) return;
        this.#listeners.splice(this.#listeners.indexOf(listener), 1);
        resolve(params);
      };
      this.#listeners.push(listener);
    });
  }

  // A new tab, its events on: a Page.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    for (const domain of ["Page", "Runtime", "Log"]) await page.send(`${domain}.enable`);
    return page;
  }

  async close() {
    try {
      await this.send("Browser.close");
    } catch {
      // It may exit before it answers.
    }
    await this.exited;
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Opens `url` and waits for its load event.
  async navigate(url) {
    const loaded = this.browser.next("Page.loadEventFired", this.sessionId);
    const { errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited, by value);
  // an exception in it is an error here.
  async eval(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Waits until `expression` is true in the page, up to `ms`.
  async until(expression, ms = 10000) {
    const start = Date.now();
    for (;;) {
      if (await this.eval(`Boolean(${expression})`)) return;
      if (Date.now() - start > ms) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }
}
