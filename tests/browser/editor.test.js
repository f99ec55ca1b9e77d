// The page in a browser: the sample image, and Kestrow's main dialog driven
// with the mouse and the keyboard.
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test, expect, SAMPLE, OTHER } from "./support/fixtures.js";

test("the sample image opens fitted, with its size and resolution", async ({ editor }) => {
  await expect(editor.info).toHaveText(`${SAMPLE.name}: ${SAMPLE.width} × ${SAMPLE.height} pixels at ${SAMPLE.ppi} ppi`);
  expect(await editor.previewRatio()).toBeCloseTo(SAMPLE.width / SAMPLE.height, 2);
  const shown = await editor.preview.boundingBox();
  const view = await editor.page.locator("#view").boundingBox();
  expect(shown.width).toBeLessThanOrEqual(view.width + 1);
  expect(shown.height).toBeLessThanOrEqual(view.height + 1);
});

test("an uploaded image opens as the document, and an upload that is no image is refused with the reason", async ({ editor, served }) => {
  const upload = editor.page.locator("#upload");
  await upload.setInputFiles({ name: "mine.png", mimeType: "image/png", buffer: readFileSync(path.join(served.folder, OTHER.name)) });
  await expect(editor.info).toContainText(`mine.png: ${OTHER.width} × ${OTHER.height} pixels`);
  expect(await editor.previewRatio()).toBeCloseTo(OTHER.width / OTHER.height, 2);
  await expect(editor.history).toHaveText(["Open"]);

  await upload.setInputFiles({ name: "notes.png", mimeType: "image/png", buffer: Buffer.from("not an image at all\n") });
  await expect(editor.status).not.toBeEmpty();
  // The document open before stays as it was.
  await expect(editor.info).toContainText(`mine.png: ${OTHER.width} × ${OTHER.height} pixels`);
});

test("Automate › Kestrow… opens the main dialog with its items", async ({ editor }) => {
  await editor.openKestrow();
  await expect(editor.caption).not.toBeEmpty();
  for (const name of ["top", "left", "bottom", "right", "ok", "cancel", "about", "anchor5"])
    await expect(editor.item(name)).toBeVisible();
  await expect(editor.item("ok")).toBeEnabled();
  await expect(editor.item("currentWidth")).toContainText(String(SAMPLE.width));
});

test("top 20 and left 10 then OK grow the canvas and add a history state", async ({ editor }, testInfo) => {
  const statesBefore = await editor.history.count();
  await editor.openKestrow();
  await editor.type("top", "20");
  await editor.type("left", "10");
  // The new size follows the typing before OK is pressed.
  await expect(editor.item("newWidth")).toContainText(String(SAMPLE.width + 10));
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 20));
  const shot = testInfo.outputPath("browser-dialog.png");
  await editor.page.screenshot({ path: shot });
  if (process.env.KESTROW_SCREENSHOTS) {
    mkdirSync(process.env.KESTROW_SCREENSHOTS, { recursive: true });
    await editor.page.screenshot({ path: path.join(process.env.KESTROW_SCREENSHOTS, "browser-dialog.png") });
  }

  await editor.item("ok").click();
  await expect(editor.layer).toBeHidden();
  await expect(editor.info).toContainText(`${SAMPLE.width + 10} × ${SAMPLE.height + 20} pixels`);
  await expect(editor.history).toHaveCount(statesBefore + 1);
  await expect(editor.history.last()).toHaveText("Kestrow");
  await expect.poll(() => editor.previewRatio()).toBeCloseTo((SAMPLE.width + 10) / (SAMPLE.height + 20), 2);
  await expect(editor.page.locator("#status")).toBeEmpty();
});

test("OK on a size the editor refuses shows its reason and changes nothing", async ({ editor }) => {
  const infoBefore = await editor.info.textContent();
  const historyBefore = await editor.history.allTextContents();
  await editor.openKestrow();
  await editor.type("top", "300000");
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 300000));
  await editor.item("ok").click();
  await expect(editor.layer).toBeHidden();
  await expect(editor.status).toContainText("refused");
  await expect(editor.info).toHaveText(infoBefore);
  await expect(editor.history).toHaveText(historyBefore);
});

test("Cancel, and Escape, leave the document as it was", async ({ editor }) => {
  const infoBefore = await editor.info.textContent();
  const historyBefore = await editor.history.allTextContents();
  for (const close of [() => editor.item("cancel").click(), () => editor.page.keyboard.press("Escape")]) {
    await editor.openKestrow();
    await editor.type("top", "20");
    await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 20));
    await close();
    await expect(editor.layer).toBeHidden();
    await expect(editor.info).toHaveText(infoBefore);
    await expect(editor.history).toHaveText(historyBefore);
  }
  // The document is still there to work on: the next run is not refused.
  await editor.openKestrow();
  await expect(editor.item("top")).toBeEnabled();
});

test("About opens the About box over the dialog, and its OK goes back", async ({ editor }) => {
  await editor.openKestrow();
  await editor.type("top", "5");
  await editor.item("about").click();
  // The About box shares the main dialog's caption; its items tell it apart.
  await expect(editor.item("webAddress")).toBeVisible();
  await expect(editor.item("top")).toHaveCount(0);
  await expect(editor.item("about")).toHaveCount(0);
  await editor.item("ok").click();
  await expect(editor.item("webAddress")).toHaveCount(0);
  // Back in the main dialog with what was typed before.
  await expect(editor.item("top")).toHaveValue("5");
  await editor.item("cancel").click();
  await expect(editor.layer).toBeHidden();
});

test("Tab moves through the template's tab stops in their order and stays in the dialog", async ({ editor }) => {
  await editor.openKestrow();
  const focused = () => editor.page.evaluate(() => document.activeElement?.closest("[data-item]")?.dataset.item ?? null);
  // Relative mode: the absolute fields are disabled; radio buttons, popups
  // and anchors are no tab stops; Uniform waits for Both.
  const order = ["horizontal", "vertical", "both", "top", "left", "right", "bottom", "ok", "cancel", "about"];
  await editor.item("horizontal").locator("input").focus();
  const seen = [await focused()];
  for (let i = 0; i < order.length; ++i) {
    await editor.page.keyboard.press("Tab");
    seen.push(await focused());
  }
  expect(seen).toEqual([...order, order[0]]);
  await editor.page.keyboard.press("Shift+Tab");
  expect(await focused()).toBe("about");
});

test("the anchor grid shows the module's arrows, turning inward as the canvas shrinks", async ({ editor }) => {
  await editor.openKestrow();
  await editor.item("absolute").click();
  await expect(editor.item("width")).toBeEnabled();
  const anchors = Array.from({ length: 9 }, (_, i) => editor.item(`anchor${i + 1}`).locator("img"));
  const shown = async () => {
    for (const img of anchors)
      await expect.poll(() => img.evaluate((e) => e.complete && e.naturalWidth > 0 && e.src !== "")).toBe(true);
    return Promise.all(anchors.map((img) => img.getAttribute("data-icon")));
  };
  await editor.item("anchor9").click();
  await editor.type("width", String(SAMPLE.width + 100));
  await editor.type("height", String(SAMPLE.height + 100));
  await expect(editor.item("newWidth")).toContainText(String(SAMPLE.width + 100));
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 100));
  const growing = await shown();
  await editor.type("width", String(SAMPLE.width - 100));
  await editor.type("height", String(SAMPLE.height - 100));
  await expect(editor.item("newWidth")).toContainText(String(SAMPLE.width - 100));
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height - 100));
  const shrinking = await shown();
  // The module's arrows 122 to 129 point ↖ ↑ ↗ ← → ↙ ↓ ↘, 130 is the dot.
  // Around the bottom-right anchor they point away while the canvas grows
  // (centre ↖, right ↑, bottom ←) and towards it while it shrinks.
  expect([growing[4], growing[5], growing[7], growing[8]]).toEqual(["122", "123", "125", "130"]);
  expect([shrinking[4], shrinking[5], shrinking[7], shrinking[8]]).toEqual(["129", "128", "126", "130"]);
  await editor.item("ok").click();
  await expect(editor.info).toContainText(`${SAMPLE.width - 100} × ${SAMPLE.height - 100} pixels`);
});

test("holding Alt turns Cancel into Reset, which zeroes the margins and keeps the dialog open", async ({ editor }) => {
  await editor.openKestrow();
  const startHeight = await editor.item("newHeight").textContent();
  await editor.type("top", "20");
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 20));
  await editor.page.keyboard.down("Alt");
  await expect(editor.item("cancel")).toHaveText("Reset");
  await editor.item("cancel").click();
  // Still open, the margins zero and the new size the current one again.
  await expect(editor.item("top")).toHaveValue("0");
  await expect(editor.item("newHeight")).toHaveText(startHeight);
  await editor.page.keyboard.up("Alt");
  await expect(editor.item("cancel")).toHaveText("Cancel");
  await expect(editor.layer).toBeVisible();
  await editor.item("cancel").click();
  await expect(editor.layer).toBeHidden();
  await expect(editor.info).toContainText(`${SAMPLE.width} × ${SAMPLE.height} pixels`);
});

test("a page loaded again ends the session it had", async ({ page, served }) => {
  const token = new URL(served.url).searchParams.get("token");
  const sessions = [];
  page.on("response", async (response) => {
    if (response.url().endsWith("/api/sessions") && response.status() === 201) sessions.push((await response.json()).session);
  });
  await page.goto(served.url);
  await expect.poll(() => sessions.length).toBe(1);
  await page.reload();
  await expect.poll(() => sessions.length).toBe(2);
  const state = async (id) =>
    (await page.request.get(`${new URL(served.url).origin}/api/sessions/${id}/document`, { headers: { "X-Kestrow-Token": token } })).status();
  // The first session is gone (404), the new one is there (409: no image open yet).
  await expect.poll(() => state(sessions[0])).toBe(404);
  expect(await state(sessions[1])).toBe(409);
});
