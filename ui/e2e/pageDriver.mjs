// Small steps a user takes in the window, on top of one AppSession.

import { existsSync } from "node:fs";
import { inflateSync } from "node:zlib";
import { appendFile, copyFile, mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { By, Key, until } from "selenium-webdriver";

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// The shared test files; a worktree outside the usual layout names them through the same
// variable the C++ tests get from CTest.
export const dataRoot = process.env.BREVANTY_TEST_DATA_DIR ?? path.resolve(repoRoot, "../shared/data");
export const STEP_MS = 20_000;

// WebKitWebDriver reports an element the page redrew meanwhile as stale, even while finding.
function isStale(error) {
  return error?.name === "StaleElementReferenceError";
}

async function unlessStale(action, fallback) {
  try {
    return await action();
  } catch (error) {
    if (isStale(error)) return fallback;
    throw error;
  }
}

// The pixels of an 8-bit, non-interlaced RGB or RGBA PNG (what WebDriver's screenshots are):
// pixel(x, y) gives [r, g, b].
export function decodePng(png) {
  const chunks = [];
  let width = 0;
  let height = 0;
  let channels = 0;
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      [width, height] = [data.readUInt32BE(0), data.readUInt32BE(4)];
      if (data[8] !== 8 || data[12] !== 0 || ![2, 6].includes(data[9])) throw new Error("unsupported PNG form");
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") chunks.push(data);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i += 1) {
      const value = raw[y * (stride + 1) + 1 + i];
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      pixels[y * stride + i] = (value + predicted) & 0xff;
    }
  }
  return { width, height, pixel: (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)] };
}

export class Page {
  constructor(app) {
    this.app = app;
    this.driver = app.driver;
  }

  // The next native dialog answers with this path (null: the user cancels). A file from outside
  // this session's folder is queued as a copy: should the dialog meant for it never open, a later
  // save dialog takes the answer, and it must write over the copy, never over a shared test file.
  async queueDialogAnswer(answer) {
    let queued = answer;
    if (typeof answer === "string" && path.relative(this.app.folder, answer).startsWith("..") && existsSync(answer)) {
      const folder = path.join(this.app.folder, "dialog-files");
      await mkdir(folder, { recursive: true });
      queued = path.join(folder, path.basename(answer));
      await copyFile(answer, queued);
    }
    await appendFile(this.app.dialogQueue, `${JSON.stringify(queued)}\n`);
  }

  async find(css) {
    let found;
    await this.driver.wait(
      () =>
        unlessStale(async () => {
          [found] = await this.driver.findElements(By.css(css));
          return found !== undefined;
        }, false),
      STEP_MS,
      `no element ${css}`,
    );
    return found;
  }

  async waitGone(css) {
    await this.driver.wait(
      () => unlessStale(async () => (await this.driver.findElements(By.css(css))).length === 0, false),
      STEP_MS,
      `${css} stays`,
    );
  }

  // The first element matching css whose text contains the given text.
  async findWithText(css, text) {
    let found;
    await this.driver.wait(
      () =>
        unlessStale(async () => {
          for (const element of await this.driver.findElements(By.css(css))) {
            if ((await unlessStale(() => this.textOf(element), "")).includes(text)) {
              found = element;
              return true;
            }
          }
          return false;
        }, false),
      STEP_MS,
      `no ${css} with the text ${JSON.stringify(text)}`,
    );
    return found;
  }

  // Finds and clicks again when the page redrew the element in between.
  async click(css, text) {
    for (let attempt = 1; ; attempt += 1) {
      try {
        const element = text === undefined ? await this.find(css) : await this.findWithText(css, text);
        await this.driver.wait(until.elementIsEnabled(element), STEP_MS, `${css} ${text ?? ""} stays disabled`);
        await element.click();
        return;
      } catch (error) {
        if (!isStale(error) || attempt === 5) throw error;
      }
    }
  }

  async typeInto(css, text) {
    // Found anew when a redraw replaces the field, and typed only once it shows and takes input.
    for (let attempt = 1; ; attempt += 1) {
      try {
        const input = await this.find(css);
        await this.driver.wait(until.elementIsVisible(input), STEP_MS, `${css} stays hidden`);
        await this.driver.wait(until.elementIsEnabled(input), STEP_MS, `${css} stays disabled`);
        // Typed in two steps: keys sent after a chord in the same call arrive with the modifier held.
        await input.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
        await input.sendKeys(text);
        return;
      } catch (error) {
        if (!isStale(error) || attempt === 5) throw error;
      }
    }
  }

  // The rendered text; WebKitWebDriver's own getText misses text beside a masked element.
  async textOf(element) {
    return (await this.driver.executeScript("return arguments[0].innerText", element)).trim();
  }

  // Read in one go, so a redraw in between cannot leave a stale element.
  async texts(css) {
    return this.driver.executeScript(
      "return [...document.querySelectorAll(arguments[0])].map((element) => element.innerText.trim())",
      css,
    );
  }

  async treeRow(name) {
    return this.findWithText(".tree-list-row", name);
  }

  // Clicks the first match until none is left: each click redraws the rest.
  async dismissAll(css) {
    for (;;) {
      const [first] = await unlessStale(() => this.driver.findElements(By.css(css)), [null]);
      if (first === undefined) return;
      if (first) await unlessStale(() => first.click());
    }
  }

  // Back to the tree list with no dialog open, whatever the last step left.
  async backToTreeList() {
    if ((await this.driver.findElements(By.css("[role=dialog]"))).length > 0) {
      await this.driver.actions().sendKeys(Key.ESCAPE).perform();
      await this.waitGone("[role=dialog]");
    }
    await this.click(".sidebar-link");
    await this.find(".welcome-head");
  }

  // The chart's stage eases to each new place; a window WebDriver drives may not tick the easing
  // until it paints, so tests that read positions switch the easing off.
  async withoutChartEasing() {
    await this.driver.executeScript(`
      const style = document.createElement("style");
      style.textContent = ".tree-stage { transition: none !important; }";
      document.head.append(style);`);
  }

  async screenshot(name) {
    const folder = path.join(repoRoot, "build/screenshots");
    await mkdir(folder, { recursive: true });
    const file = path.join(folder, name);
    await writeFile(file, await this.driver.takeScreenshot(), "base64");
    return file;
  }

  // The pixels of one element as the window shows it (WebGL included).
  async elementPixels(element) {
    return decodePng(Buffer.from(await element.takeScreenshot(), "base64"));
  }

  // From now on, the page's commands are noted by name as they go to the bridge; calledCommands()
  // gives them in order.
  async recordCommands() {
    // The bridge hands out a new handler object at each look, so the method is wrapped on their
    // shared prototype.
    await this.driver.executeScript(`
      const shared = Object.getPrototypeOf(window.webkit.messageHandlers.invoke);
      if (!window.recordedCommands) {
        const post = shared.postMessage;
        shared.postMessage = function (message) {
          window.recordedCommands.push(JSON.parse(message).cmd);
          return post.call(this, message);
        };
      }
      window.recordedCommands = [];`);
  }

  async calledCommands() {
    return this.driver.executeScript("return [...window.recordedCommands]");
  }

  // Calls a command straight through the bridge, as another window of the program would.
  async command(name, args) {
    const answer = await this.app.inPage(
      (command, commandArgs) => window.brevantyShell.invoke(command, commandArgs),
      name,
      args,
    );
    if ("error" in answer) throw new Error(String(answer.error));
    return answer.ok;
  }
}
