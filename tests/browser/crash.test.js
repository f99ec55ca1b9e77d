// A module that crashes ends only its own session: the page says so, and a
// new session (the page loaded again) works.
import { test, expect, SAMPLE, Editor } from "./support/fixtures.js";

test("a crashing module shows an error on the page, and a new session still works", async ({ page, crashingServed }) => {
  await page.goto(crashingServed.url);
  const editor = new Editor(page);
  await editor.open(SAMPLE);
  await page.locator("#margins [name=top]").fill("20");
  await page.locator("#margins button").click();
  await expect(editor.status).toContainText("this session's editor has stopped");
  await expect(editor.status).toContainText("start a new session");
  await expect(editor.info).toContainText(`${SAMPLE.width} × ${SAMPLE.height} pixels`);
  // The ended session refuses what follows, in words.
  await page.locator("#open").click();
  await expect(editor.status).toContainText("stopped");

  await page.reload();
  await editor.open(SAMPLE);
  await editor.menu("Help", "about");
  await expect(editor.item("webAddress")).toBeVisible();
  await editor.item("ok").click();
  await expect(editor.layer).toBeHidden();
  await expect(editor.status).toBeEmpty();
});
