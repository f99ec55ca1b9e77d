// Fixtures of the browser tests: one server on a folder with the sample image
// per worker, and a page with that image open for each test.
import { test as base, expect } from "@playwright/test";
import { serveSample, SAMPLE, OTHER, pngSize } from "./server.js";

export { expect, SAMPLE, OTHER, pngSize };

export const test = base.extend({
  served: [async ({}, use) => serveSample(use), { scope: "worker" }],
  // A server whose module crashes when it changes the canvas.
  crashingServed: [async ({}, use) => serveSample(use, "KESTROW_CRASHING_MODULE"), { scope: "worker" }],

  // The page with the sample image opened from the folder.
  editor: async ({ page, served }, use) => {
    await page.goto(served.url);
    const editor = new Editor(page);
    await editor.open(SAMPLE);
    await use(editor);
  },
});

// What the tests read from and do on the page.
export class Editor {
  constructor(page) {
    this.page = page;
    this.info = page.locator("#info");
    this.history = page.locator("#history li");
    this.status = page.locator("#status");
    this.layer = page.locator("#dialog-layer");
    this.caption = page.locator("#dialog .caption");
    this.preview = page.locator("#preview");
  }

  // Opens an image of the folder and waits until it is shown.
  async open(image) {
    await expect(this.page.locator("#open")).toBeEnabled();
    await this.page.locator("#images").selectOption(image.name);
    await this.page.locator("#open").click();
    await expect(this.info).toContainText(`${image.name}: ${image.width} × ${image.height} pixels`);
  }

  // Adds margins with the Margins panel (no dialog), waiting for the new size.
  async addMargins(margins, expected) {
    const form = this.page.locator("#margins");
    for (const side of ["top", "left", "bottom", "right"])
      await form.locator(`[name=${side}]`).fill(margins[side] === undefined ? "" : String(margins[side]));
    await form.locator("button").click();
    await expect(this.info).toContainText(`${expected.width} × ${expected.height} pixels`);
  }

  // An item of the open dialog by its name (top, ok, newWidth, ...).
  item(name) { return this.page.locator(`#dialog [data-item="${name}"]`); }

  // Chooses a command from the menu bar: menu("Edit", "undo").
  async menu(name, command) {
    await this.page.locator("details.menu > summary", { hasText: name }).click();
    await this.page.locator(`#${command}`).click();
  }

  async openKestrow() {
    await this.menu("Automate", "kestrow");
    await expect(this.layer).toBeVisible();
    await expect(this.item("ok")).toBeVisible();
  }

  // Types into an edit field key by key, as a person does.
  async type(name, text) {
    const field = this.item(name);
    await field.click();
    await field.press("ControlOrMeta+a");
    await field.pressSequentially(text);
  }

  // The shown preview's width over its height, once it has loaded.
  async previewRatio() {
    await expect.poll(() => this.preview.evaluate((img) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
    return this.preview.evaluate((img) => img.naturalWidth / img.naturalHeight);
  }
}
