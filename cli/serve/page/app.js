// The page: opens an image of the server's folder, shows it fitted with its
// size and resolution, runs Kestrow with typed margins or with its dialog.
import { showDialog } from "./dialog.js";
import { showPanels, say, $ } from "./panels.js";

const token = new URLSearchParams(location.search).get("token") || "";
let session = null;
let previewUrl = null;

// Answers the API's JSON body; with `blob` an image's bytes; throws with the
// server's reason unless `keepRefusal` asks for { ok, status, body }.
export async function api(path, options = {}) {
  const headers = { "X-Kestrow-Token": token };
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.file) headers["Content-Type"] = "application/octet-stream";
  const response = await fetch(path, {
    method: options.method || (options.body === undefined ? "GET" : "POST"),
    headers,
    body: options.file || (options.body === undefined ? undefined : JSON.stringify(options.body)),
  });
  if (options.blob && response.ok) return options.withHeaders ? { blob: await response.blob(), headers: response.headers } : response.blob();
  const body = await response.json().catch(() => ({ error: response.statusText }));
  if (!response.ok && !options.keepRefusal) throw new Error(body.error || response.statusText);
  return options.keepRefusal ? { ok: response.ok, status: response.status, body } : body;
}

export function sessionPath(tail) { return `/api/sessions/${session}${tail}`; }

export async function showDocument(info) {
  // A resolution read from a file is often a hair off (300 ppi kept as 11811 pixels per metre).
  const ppi = Number(info.ppi.toFixed(2));
  $("info").textContent = `${info.name || info.title}: ${info.width} × ${info.height} pixels at ${ppi} ppi`;
  showPanels(info);
  const view = $("view");
  const box = Math.min(4096, Math.max(64, Math.ceil(Math.max(view.clientWidth, view.clientHeight) * devicePixelRatio)));
  // JPEG for an opaque image, PNG where transparency must show.
  const blob = await api(sessionPath(`/preview?box=${box}&format=auto`), { blob: true });
  if (previewUrl) URL.revokeObjectURL(previewUrl);
  previewUrl = URL.createObjectURL(blob);
  $("preview").src = previewUrl;
}

// Runs `work`, saying on the page why it failed, if it did.
export async function attempt(work) {
  say("");
  try {
    await work();
  } catch (error) {
    say(error.message);
  }
}

// A run's answer: its refusal said, the document shown as it now is.
export async function showRun(result) {
  if (!result) return;
  if (!result.succeeded) say(result.failures.join("; "));
  if (result.document) await showDocument(result.document);
}

async function start() {
  await attempt(async () => {
    const images = await api("/api/images");
    $("images").replaceChildren(...images.images.map((name) => new Option(name, name)));
    session = (await api("/api/sessions", { method: "POST" })).session;
    for (const id of ["open", "upload", "about"]) $(id).disabled = false;
  });
}

// A menu closes once one of its commands is chosen.
for (const menu of document.querySelectorAll("details.menu")) {
  menu.addEventListener("click", (event) => { if (event.target.closest("button")) menu.open = false; });
}

$("open").addEventListener("click", () => attempt(async () => {
  await showDocument(await api(sessionPath("/open"), { body: { name: $("images").value } }));
}));

$("upload").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  await attempt(async () => {
    const path = sessionPath(`/upload?name=${encodeURIComponent(file.name)}`);
    await showDocument(await api(path, { method: "POST", file }));
  });
  event.target.value = "";
});

$("margins").addEventListener("submit", (event) => attempt(async () => {
  event.preventDefault();
  const form = new FormData(event.target);
  const items = ["top", "left", "bottom", "right"]
    .filter((side) => String(form.get(side)).trim() !== "")
    .map((side) => `${side}=${String(form.get(side)).trim()}`);
  items.push(`units=${form.get("units")}`);
  await showRun(await api(sessionPath("/run"), { body: { items } }));
}));

$("kestrow").addEventListener("click", () => attempt(async () => {
  await showRun(await showDialog(await api(sessionPath("/run"), { body: { dialog: true } })));
}));

$("about").addEventListener("click", () => attempt(async () => {
  await showDialog(await api(sessionPath("/about"), { method: "POST" }));
}));

// A page closed or loaded again ends its session at once, so that its
// editor does not hold a place under the server's cap until it is idle.
window.addEventListener("pagehide", () => {
  if (session) fetch(sessionPath(""), { method: "DELETE", headers: { "X-Kestrow-Token": token }, keepalive: true });
});

start();
