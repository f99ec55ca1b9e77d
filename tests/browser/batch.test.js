// The Actions panel's batch: the recorded step played on every image of the
// served folder, its progress shown to the end, its outputs on disk, a
// second run that skips what the first wrote, an image that fails listed
// with its reason while the rest are done, and Stop.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, rmSync, writeFileSync, existsSync, linkSync } from "node:fs";
import path from "node:path";
import { test, expect, SAMPLE, OTHER, pngSize } from "./support/fixtures.js";

test("the recorded step plays as a batch over the folder, its progress reaching the end", async ({ editor, served }) => {
  const page = editor.page;
  await expect(page.locator("#batch-play")).toBeDisabled();
  await editor.addMargins({ top: 20, left: 10 }, { width: SAMPLE.width + 10, height: SAMPLE.height + 20 });
  await expect(page.locator("#action-words")).toHaveText(/Top 20, Left 10\b/);

  // Every image the page lists (other tests may have saved more into the folder).
  const images = await page.locator("#images option").count();
  expect(images).toBeGreaterThanOrEqual(2);
  await page.locator("#batch-folder").fill("batch-out");
  await page.locator("#batch-play").click();
  const counts = page.locator("#batch-counts");
  await expect(counts).toHaveText(`Finished: ${images} done, 0 failed, 0 skipped, into batch-out.`);
  const bar = page.locator("#batch-progress");
  await expect(bar).toBeVisible();
  expect(await bar.evaluate((e) => [e.value, e.max])).toEqual([images, images]);
  await expect(page.locator("#batch-failures li")).toHaveCount(0);
  await expect(page.locator("#batch-stop")).toBeHidden();
  await expect(page.locator("#batch-play")).toBeEnabled();

  const out = (image) => pngSize(readFileSync(path.join(served.folder, "batch-out", image.name)));
  expect(out(SAMPLE)).toEqual({ width: SAMPLE.width + 10, height: SAMPLE.height + 20 });
  expect(out(OTHER)).toEqual({ width: OTHER.width + 10, height: OTHER.height + 20 });
  // The image open in the page is as the step left it, not reopened.
  await expect(editor.info).toContainText(`${SAMPLE.width + 10} × ${SAMPLE.height + 20} pixels`);

  // Again into the same folder: what is there stays.
  const before = readFileSync(path.join(served.folder, "batch-out", SAMPLE.name));
  await page.locator("#batch-play").click();
  await expect(counts).toHaveText(`Finished: 0 done, 0 failed, ${images} skipped, into batch-out.`);
  expect(readFileSync(path.join(served.folder, "batch-out", SAMPLE.name)).equals(before)).toBe(true);
});

test("an image of the folder that cannot be read is listed with its reason and the rest are done", async ({ editor, served }) => {
  const page = editor.page;
  await editor.addMargins({ top: 20, left: 10 }, { width: SAMPLE.width + 10, height: SAMPLE.height + 20 });
  const images = await page.locator("#images option").count();
  // Written after the page listed the folder: the batch takes the folder as it is when it starts.
  const broken = path.join(served.folder, "zz-broken.png");
  writeFileSync(broken, "this is text, not an image\n");
  try {
    await page.locator("#batch-folder").fill("batch-broken");
    await page.locator("#batch-play").click();
    await expect(page.locator("#batch-counts")).toHaveText(
      `Finished: ${images} done, 1 failed, 0 skipped, into batch-broken.`);
    const failures = page.locator("#batch-failures li");
    await expect(failures).toHaveCount(1);
    await expect(failures).toHaveText(/^zz-broken\.png: \S/);
    expect(existsSync(path.join(served.folder, "batch-broken", "zz-broken.png"))).toBe(false);
    expect(existsSync(path.join(served.folder, "batch-broken", SAMPLE.name))).toBe(true);
  } finally {
    rmSync(broken, { force: true });
    rmSync(path.join(served.folder, "batch-broken"), { recursive: true, force: true });
  }
});

test("Stop ends a running batch between images: what was done is whole, the rest is not begun", async ({ editor, served }) => {
  const page = editor.page;
  await editor.addMargins({ top: 20, left: 10 }, { width: SAMPLE.width + 10, height: SAMPLE.height + 20 });
  const images = await page.locator("#images option").count();
  // Large noisy images, slow enough to stop the batch among them.
  const LARGE = 40;
  const large = (i) => path.join(served.folder, `zz-large-${String(i).padStart(2, "0")}.png`);
  const noise = path.join(served.folder, ".noise.v");
  const out = path.join(served.folder, "batch-stopped");
  try {
    execFileSync("vips", ["gaussnoise", noise, "2400", "2400"], { stdio: ["ignore", "ignore", "pipe"] });
    execFileSync("vips", ["cast", noise, large(0), "uchar"], { stdio: ["ignore", "ignore", "pipe"] });
    for (let i = 1; i < LARGE; ++i) linkSync(large(0), large(i));

    await page.locator("#batch-folder").fill("batch-stopped");
    await page.locator("#batch-play").click();
    const counts = page.locator("#batch-counts");
    await expect(counts).toHaveText(/^[1-9]\d* of \d+/);
    await page.locator("#batch-stop").click();
    await expect(counts).toHaveText(/^Stopped: \d+ done, 0 failed, 0 skipped, into batch-stopped\.$/, { timeout: 60_000 });
    await expect(page.locator("#batch-stop")).toBeHidden();
    await expect(page.locator("#batch-play")).toBeEnabled();

    const done = Number(/^Stopped: (\d+) done/.exec(await counts.textContent())[1]);
    expect(done).toBeLessThan(images + LARGE);
    // What it says was done is there, whole, and nothing else: no temporary file.
    const written = readdirSync(out);
    expect(written).toHaveLength(done);
    for (const name of written.filter((n) => n.startsWith("zz-large-"))) {
      expect(pngSize(readFileSync(path.join(out, name)))).toEqual({ width: 2410, height: 2420 });
      execFileSync("vips", ["avg", path.join(out, name)], { stdio: ["ignore", "ignore", "pipe"] });
    }
  } finally {
    for (let i = 0; i < LARGE; ++i) rmSync(large(i), { force: true });
    rmSync(noise, { force: true });
    rmSync(out, { recursive: true, force: true });
  }
});
