// The page's commands on the open document: undo, redo and the History
// panel, the About box from the Help menu, the Actions panel, saving into
// the folder and downloading.
import { readFileSync, existsSync } from "node:fs";
import path from "node:path";
import { test, expect, SAMPLE, OTHER, pngSize } from "./support/fixtures.js";

const size = (width, height) => ({ width, height });
const shows = (editor, { width, height }) => expect(editor.info).toContainText(`${width} × ${height} pixels`);

test("Edit › Undo and Redo, and clicks on history states, go back and forth", async ({ editor }) => {
  const opened = size(SAMPLE.width, SAMPLE.height);
  const first = size(SAMPLE.width, SAMPLE.height + 20);
  const second = size(SAMPLE.width + 10, SAMPLE.height + 20);
  await expect(editor.page.locator("#undo")).toBeDisabled();
  await editor.addMargins({ top: 20 }, first);
  await editor.addMargins({ left: 10 }, second);
  await expect(editor.history).toHaveText(["Open", "Kestrow", "Kestrow"]);

  await editor.menu("Edit", "undo");
  await shows(editor, first);
  // The state taken back stays listed, greyed, until a new command.
  await expect(editor.history.last()).toHaveClass(/undone/);
  await expect.poll(() => editor.previewRatio()).toBeCloseTo(first.width / first.height, 2);
  await editor.menu("Edit", "redo");
  await shows(editor, second);
  await expect(editor.page.locator("#redo")).toBeDisabled();

  const cases = [
    { state: 0, shown: opened, undone: 2 },
    { state: 2, shown: second, undone: 0 },
    { state: 1, shown: first, undone: 1 },
  ];
  for (const { state, shown, undone } of cases) {
    await editor.history.nth(state).locator("button").click();
    await shows(editor, shown);
    await expect(editor.page.locator("#history li.undone")).toHaveCount(undone);
    await expect(editor.history.nth(state)).toHaveClass(/current/);
  }
  // A new command drops the state undone.
  await editor.addMargins({ bottom: 5 }, size(first.width, first.height + 5));
  await expect(editor.history).toHaveText(["Open", "Kestrow", "Kestrow"]);
  await expect(editor.page.locator("#history li.undone")).toHaveCount(0);
  await expect(editor.status).toBeEmpty();
});

test("Help › About Kestrow… opens the About box, and its OK changes nothing", async ({ editor }) => {
  const before = await editor.info.textContent();
  const history = await editor.history.allTextContents();
  await editor.menu("Help", "about");
  await expect(editor.layer).toBeVisible();
  await expect(editor.item("webAddress")).toBeVisible();
  await expect(editor.item("top")).toHaveCount(0);
  await editor.item("ok").click();
  await expect(editor.layer).toBeHidden();
  await expect(editor.info).toHaveText(before);
  await expect(editor.history).toHaveText(history);
  await expect(editor.status).toBeEmpty();
});

test("the Actions panel shows the last recorded step by name and plays it again, with and without its dialog", async ({ editor }) => {
  await expect(editor.page.locator("#play")).toBeDisabled();
  await editor.openKestrow();
  await editor.type("top", "20");
  await editor.type("left", "10");
  await expect(editor.item("newHeight")).toContainText(String(SAMPLE.height + 20));
  await editor.item("ok").click();
  await shows(editor, size(SAMPLE.width + 10, SAMPLE.height + 20));
  await expect(editor.page.locator("#action-words")).toHaveText(/^Kestrow: .*Top 20, Left 10\b.*Units pixels/);

  // On another image, without the dialog.
  await editor.open(OTHER);
  await editor.page.locator("#play").click();
  await shows(editor, size(OTHER.width + 10, OTHER.height + 20));

  // With the dialog: the step's command opens its dialog (in relative mode,
  // as the step has no anchor), and what is typed there is played and recorded.
  await editor.page.locator("#action-dialog").check();
  await editor.page.locator("#play").click();
  await expect(editor.layer).toBeVisible();
  await expect(editor.item("relative").locator("input")).toBeChecked();
  await editor.type("top", "30");
  await editor.type("left", "10");
  await expect(editor.item("newHeight")).toContainText(String(OTHER.height + 20 + 30));
  await editor.item("ok").click();
  await shows(editor, size(OTHER.width + 20, OTHER.height + 50));
  // What the dialog changed is the step now.
  await expect(editor.page.locator("#action-words")).toHaveText(/Top 30, Left 10\b/);
  await expect(editor.history).toHaveText(["Open", "Kestrow", "Kestrow"]);
});

test("Save writes into the folder, never over a file unless asked", async ({ editor, served }) => {
  const grown = size(SAMPLE.width, SAMPLE.height + 20);
  await editor.addMargins({ top: 20 }, grown);
  const save = async (name, overwrite = false) => {
    await editor.page.locator("#save-name").fill(name);
    await editor.page.locator("#save-overwrite").setChecked(overwrite);
    await editor.page.locator("#save button").click();
  };
  const original = readFileSync(path.join(served.folder, SAMPLE.name));

  await save("sample-saved.png");
  await expect(editor.status).toHaveText("Saved sample-saved.png.");
  expect(pngSize(readFileSync(path.join(served.folder, "sample-saved.png")))).toEqual(grown);

  // The original, and any file already there, only when asked.
  await save(SAMPLE.name);
  await expect(editor.status).toContainText("exists");
  expect(readFileSync(path.join(served.folder, SAMPLE.name)).equals(original)).toBe(true);
  await editor.addMargins({ left: 4 }, size(grown.width + 4, grown.height));
  await save("sample-saved.png");
  await expect(editor.status).toContainText("exists");
  expect(pngSize(readFileSync(path.join(served.folder, "sample-saved.png")))).toEqual(grown);
  await save("sample-saved.png", true);
  await expect(editor.status).toHaveText("Saved sample-saved.png.");
  expect(pngSize(readFileSync(path.join(served.folder, "sample-saved.png")))).toEqual(size(grown.width + 4, grown.height));

  // Nowhere but the folder's top level.
  for (const name of ["../escaped.png", "sub/inner.png", ".hidden.png", "notes.txt"]) {
    await editor.page.locator("#status").evaluate((e) => { e.textContent = ""; });
    await save(name);
    await expect(editor.status).not.toBeEmpty();
    await expect(editor.status).not.toContainText("Saved");
  }
  expect(existsSync(path.join(served.folder, "..", "escaped.png"))).toBe(false);
});

test("Download gives the image as it now is, in its format or another", async ({ editor }) => {
  const grown = size(SAMPLE.width + 8, SAMPLE.height + 6);
  await editor.addMargins({ top: 6, left: 8 }, grown);
  const download = async (format) => {
    await editor.page.locator("#download-format").selectOption(format);
    const [file] = await Promise.all([editor.page.waitForEvent("download"), editor.page.locator("#download").click()]);
    return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
  };
  const own = await download("");
  expect(own.name).toBe("sample.png");
  expect(pngSize(own.bytes)).toEqual(grown);
  const jpeg = await download("jpeg");
  expect(jpeg.name).toBe("sample.jpg");
  expect(jpeg.bytes.subarray(0, 3)).toEqual(Buffer.from([0xff, 0xd8, 0xff]));
  await expect(editor.status).toBeEmpty();
});
