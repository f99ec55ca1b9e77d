// The panels beside the image and the commands that work on the open
// document: Edit › Undo and Redo, the History panel (a click goes back or
// forward to that state), the Actions panel (the last recorded step, played
// again with or without its dialog, or on the whole folder as a batch),
// saving into the folder and downloading.
import { api, sessionPath, showDocument, showRun, attempt } from "./app.js";
import { showBatchStep } from "./batch.js";
import { showDialog } from "./dialog.js";

export const $ = (id) => document.getElementById(id);
export function say(text) { $("status").textContent = text || ""; }

let openName = "";

function historyEntry(text, states, className) {
  const li = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = text;
  button.addEventListener("click", () => attempt(async () => {
    await showDocument(await api(sessionPath("/history"), { body: { states } }));
  }));
  li.append(button);
  if (className) li.className = className;
  return li;
}

// Shows what the document's answer says in every panel, and enables the
// commands that now apply.
export function showPanels(info) {
  const applied = info.history.length;
  const undone = info.undone || [];
  // The image as opened, the states applied (the last one current), then
  // the states taken back, greyed, that redo would put back.
  $("history").replaceChildren(
    historyEntry("Open", 0, applied === 0 ? "current" : ""),
    ...info.history.map((name, i) => historyEntry(name, i + 1, i + 1 === applied ? "current" : "")),
    ...undone.map((name, i) => historyEntry(name, applied + i + 1, "undone")));
  $("undo").disabled = applied === 0;
  $("redo").disabled = undone.length === 0;

  const action = info.action;
  $("action-words").textContent = action ? `${action.name}: ${action.words}` : "Nothing recorded yet.";
  $("play").disabled = !action;
  showBatchStep(Boolean(action));

  if (info.name !== openName) {
    openName = info.name || info.title;
    const dot = openName.lastIndexOf(".");
    const stem = dot > 0 ? openName.slice(0, dot) : openName;
    const extension = dot > 0 ? openName.slice(dot) : ".png";
    $("save-name").value = `${stem}-kestrow${extension}`;
  }
  for (const id of ["kestrow", "download"]) $(id).disabled = false;
  for (const form of ["margins", "save"]) $(form).querySelector("button").disabled = false;
}

for (const op of ["undo", "redo"]) {
  $(op).addEventListener("click", () => attempt(async () => {
    await showDocument(await api(sessionPath(`/${op}`), { method: "POST" }));
  }));
}

$("play").addEventListener("click", () => attempt(async () => {
  const dialog = $("action-dialog").checked;
  const answer = await api(sessionPath("/run"), { body: { replay: true, dialog } });
  await showRun(dialog ? await showDialog(answer) : answer);
}));

$("save").addEventListener("submit", (event) => attempt(async () => {
  event.preventDefault();
  const name = $("save-name").value.trim();
  const answer = await api(sessionPath("/save"), {
    body: { name, overwrite: $("save-overwrite").checked },
    keepRefusal: true,
  });
  if (!answer.ok) throw new Error(answer.body.error);
  $("save-overwrite").checked = false;
  say(`Saved ${answer.body.saved}.`);
}));

$("download").addEventListener("click", () => attempt(async () => {
  const format = $("download-format").value;
  const { blob, headers } = await api(sessionPath(`/download?format=${format}`), { blob: true, withHeaders: true });
  const named = /filename="([^"]+)"/.exec(headers.get("Content-Disposition") || "");
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = named ? named[1] : "image.png";
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}));
