// The Actions panel's batch: the last recorded step played on every image
// of the server's folder by the server, its outputs in a folder inside it,
// with its progress polled while it runs, a Stop button, and its summary
// with each failed image and why.
import { api, sessionPath, attempt } from "./app.js";

// Not panels.js's: this module runs before that one has finished loading.
const $ = (id) => document.getElementById(id);

const POLL_MS = 300;
let stepRecorded = false;
let running = false;

function showButtons() {
  $("batch-play").disabled = !stepRecorded || running;
  $("batch-stop").hidden = !running;
}

// The panel's answer to a recorded step: a batch needs one.
export function showBatchStep(recorded) {
  stepRecorded = recorded;
  showButtons();
}

function countsText(progress) {
  const finished = progress.done + progress.failed + progress.skipped;
  const parts = [`${finished} of ${progress.total}`];
  if (progress.failed) parts.push(`${progress.failed} failed`);
  if (progress.skipped) parts.push(`${progress.skipped} skipped`);
  return parts.join(", ");
}

function summaryText(progress) {
  const summary = progress.summary;
  const counts = `${summary.done} done, ${summary.failed} failed, ${summary.skipped} skipped`;
  if (summary.error) return `The batch ended early: ${summary.error} (${counts})`;
  return `${summary.interrupted ? "Stopped" : "Finished"}: ${counts}, into ${progress.folder}.`;
}

function showProgress(progress) {
  running = progress.running;
  const bar = $("batch-progress");
  bar.hidden = false;
  bar.max = Math.max(progress.total, 1);
  bar.value = progress.done + progress.failed + progress.skipped;
  $("batch-counts").textContent = progress.summary
    ? summaryText(progress)
    : `${countsText(progress)}${progress.stopping ? " (stopping)" : ""}`;
  $("batch-failures").replaceChildren(...progress.failures.map((failure) => {
    const li = document.createElement("li");
    li.textContent = `${failure.input}: ${failure.reason}`;
    return li;
  }));
  showButtons();
}

async function follow() {
  for (;;) {
    const progress = await api(sessionPath("/batch"));
    showProgress(progress);
    if (progress.summary) return;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

$("batch-play").addEventListener("click", () => attempt(async () => {
  const body = {
    folder: $("batch-folder").value.trim(),
    overwrite: $("batch-overwrite").checked,
    format: $("batch-format").value,
  };
  showProgress(await api(sessionPath("/batch"), { body }));
  try {
    await follow();
  } finally {
    running = false;
    showButtons();
  }
}));

$("batch-stop").addEventListener("click", () => attempt(async () => {
  showProgress(await api(sessionPath("/batch/stop"), { method: "POST" }));
}));
