// Fixtures of the browser tests: one server on a folder with the sample image
// per worker, and a page with that image open for each test.
import { test as base, expect } from "@playwright/test";
import { serveSample, SAMPLE } from "./server.js";

export { expect, SAMPLE };

export const test = base.extend({
  served: [async ({}, use) => serveSample(use), { scope: "worker" }],

  // The page with the sample image opened from the folder.
  editor: async ({ page, served }, use) => {
    await page.goto(served.url);
    await expect(page.locator("#images option")).toHaveText([SAMPLE.name]);
    await page.locator("#open").click();
    await expect(page.locator("#info")).toContainText(`${SAMPLE.width} × ${SAMPLE.height}`);
    await use(new Editor(page));
  },
});

// What the tests read from and do on the page.
export class Editor {
  constructor(page) {
    this.page = page;
    this.info = page.locator("#info");
    this.history = page.locator("#history li");
    this.layer = page.locator("#dialog-layer");
    this.caption = page.locator("#dialog .caption");
    this.preview = page.locator("#preview");
  }

  // An item of the open dialog by its name (top, ok, newWidth, ...).
  item(name) { return this.page.locator(`#dialog [data-item="${name}"]`); }

  async openKestrow() {
    await this.page.locator("#kestrow").click();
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
  async previewAspect() {
    await expect.poll(() => this.preview.evaluate((img) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
    return this.preview.evaluate((img) => img.naturalWidth / img.naturalHeight);
  }
}
