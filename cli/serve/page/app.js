// The page: opens an image of the server's folder, shows it fitted with its
// size and resolution, runs Kestrow with typed margins or with its dialog.
import { showDialog } from "./dialog.js";

const token = new URLSearchParams(location.search).get("token") || "";
const $ = (id) => document.getElementById(id);
let session = null;
let previewUrl = null;

export async function api(path, options = {}) {
  const headers = { "X-Kestrow-Token": token };
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.file) headers["Content-Type"] = "application/octet-stream";
  const response = await fetch(path, {
    method: options.method || "GET",
    headers,
    body: options.file || (options.body === undefined ? undefined : JSON.stringify(options.body)),
  });
  if (options.blob && response.ok) return response.blob();
  const body = await response.json().catch(() => ({ error: response.statusText }));
  if (!response.ok && !options.keepRefusal) throw new Error(body.error || response.statusText);
  return options.keepRefusal ? { ok: response.ok, body } : body;
}

export function sessionPath(tail) { return `/api/sessions/${session}${tail}`; }

function say(text) { $("status").textContent = text || ""; }

export async function showDocument(info) {
  // A resolution read from a file is often a hair off (300 ppi kept as 11811 pixels per metre).
  const ppi = Number(info.ppi.toFixed(2));
  $("info").textContent = `${info.name || info.title}: ${info.width} × ${info.height} pixels at ${ppi} ppi`;
  $("history").replaceChildren(...info.history.map((name) => {
    const li = document.createElement("li");
    li.textContent = name;
    return li;
  }));
  const view = $("view");
  const box = Math.min(4096, Math.max(64, Math.ceil(Math.max(view.clientWidth, view.clientHeight) * devicePixelRatio)));
  const blob = await api(sessionPath(`/preview?box=${box}&format=png`), { blob: true });
  if (previewUrl) URL.revokeObjectURL(previewUrl);
  previewUrl = URL.createObjectURL(blob);
  $("preview").src = previewUrl;
  $("kestrow").disabled = false;
  $("margins").querySelector("button").disabled = false;
}

async function start() {
  try {
    const images = await api("/api/images");
    $("images").replaceChildren(...images.images.map((name) => new Option(name, name)));
    session = (await api("/api/sessions", { method: "POST" })).session;
    $("open").disabled = false;
    $("upload").disabled = false;
  } catch (error) {
    say(error.message);
  }
}

$("open").addEventListener("click", async () => {
  say("");
  try {
    await showDocument(await api(sessionPath("/open"), { method: "POST", body: { name: $("images").value } }));
  } catch (error) {
    say(error.message);
  }
});

$("upload").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  say("");
  try {
    const path = sessionPath(`/upload?name=${encodeURIComponent(file.name)}`);
    await showDocument(await api(path, { method: "POST", file }));
  } catch (error) {
    say(error.message);
  }
  event.target.value = "";
});

$("margins").addEventListener("submit", async (event) => {
  event.preventDefault();
  say("");
  const form = new FormData(event.target);
  const items = ["top", "left", "bottom", "right"]
    .filter((side) => String(form.get(side)).trim() !== "")
    .map((side) => `${side}=${String(form.get(side)).trim()}`);
  items.push(`units=${form.get("units")}`);
  try {
    const result = await api(sessionPath("/run"), { method: "POST", body: { items } });
    if (!result.succeeded) say(result.failures.join("; "));
    await showDocument(result.document);
  } catch (error) {
    say(error.message);
  }
});

$("kestrow").addEventListener("click", async () => {
  say("");
  try {
    const result = await showDialog(await api(sessionPath("/run"), { method: "POST", body: { dialog: true } }));
    if (result && !result.succeeded) say(result.failures.join("; "));
    if (result) await showDocument(result.document);
  } catch (error) {
    say(error.message);
  }
});

start();
