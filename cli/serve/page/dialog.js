// The module's dialog, live: drawn from the state the server sends (every
// item at its place from the template), each click, keystroke and choice
// sent as a dialog step and answered with the dialog's new state.
import { api, sessionPath } from "./app.js";

const SCALE = 1.75;  // pixels per dialog unit
const CAPTION = 22;
const layer = document.getElementById("dialog-layer");
const box = document.getElementById("dialog");
let elements = new Map();
let shownName = null;
let queue = Promise.resolve();
let finish = null;

const POPUP_HEIGHT = 13;  // a closed popup's height in dialog units: its rect includes the list
const icons = new Map();  // icon number -> promise of an object URL

const px = (units) => `${Math.round(units * SCALE)}px`;

// A label's text with its mnemonic: "&Top:" shows Top: with the T underlined, "&&" one "&".
function setLabel(element, text) {
  text = text.replace(/\r\n?/g, "\n");  // the module breaks lines with a carriage return
  const parts = [];
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === "&" && i + 1 < text.length) {
      ++i;
      if (text[i] !== "&") {
        const key = document.createElement("u");
        key.textContent = text[i];
        parts.push(key);
        continue;
      }
    }
    parts.push(text[i]);
  }
  element.replaceChildren(...parts);
}

// The module's icon `id` as an object URL, fetched once.
function iconUrl(id) {
  if (!icons.has(id)) {
    icons.set(id, api(`/api/icons/${id}`, { blob: true }).then((blob) => URL.createObjectURL(blob)));
  }
  return icons.get(id);
}

function showIcon(button, id) {
  const img = button.querySelector("img");
  if (img.dataset.icon === String(id)) return;
  img.dataset.icon = String(id);
  iconUrl(id).then((url) => { if (img.dataset.icon === String(id)) img.src = url; }, () => img.removeAttribute("src"));
}

function place(element, rect) {
  element.classList.add("item");
  element.style.left = px(rect[0]);
  element.style.top = `${CAPTION + Math.round(rect[1] * SCALE)}px`;
  element.style.width = px(rect[2]);
  element.style.height = px(rect[3]);
}

// Sends one step; its answer redraws the dialog or ends it.
// Steps sent and not yet answered: while more are on their way, an answer
// does not put its text into the field being typed in, which already holds
// keystrokes the answer has not seen.
let unanswered = 0;
function step(words) {
  ++unanswered;
  queue = queue.then(async () => {
    const answer = await api(sessionPath("/dialog/step"), { method: "POST", body: { words }, keepRefusal: true });
    receive(answer.body, unanswered === 1);
  }).catch((error) => end({ error: error.message })).finally(() => { --unanswered; });
}

function build(item) {
  const id = String(item.id);
  let element;
  switch (item.kind) {
    case "edit field":
      element = document.createElement("input");
      element.addEventListener("input", () => step(["type", id, element.value]));
      break;
    case "push button":
    case "picture button":
      element = document.createElement("button");
      element.type = "button";
      if (item.kind === "picture button") element.append(Object.assign(document.createElement("img"), { alt: "" }));
      element.addEventListener("click", () => step(["click", id]));
      break;
    case "radio button":
    case "checkbox": {
      element = document.createElement("label");
      const input = document.createElement("input");
      input.type = item.kind === "checkbox" ? "checkbox" : "radio";
      input.addEventListener("click", (event) => { event.preventDefault(); step(["click", id]); });
      element.append(input, document.createElement("span"));
      break;
    }
    case "popup list":
      element = document.createElement("select");
      element.addEventListener("change", () => step(["choose", id, String(element.selectedIndex)]));
      break;
    case "group frame":
      element = document.createElement("div");
      element.classList.add("group");
      element.append(document.createElement("span"));
      break;
    default:
      element = document.createElement("span");
  }
  place(element, item.rect);
  if (item.kind === "popup list") element.style.height = px(Math.min(item.rect[3], POPUP_HEIGHT));
  element.dataset.item = item.name || id;
  element.dataset.id = id;
  // Tab goes through the items the template marks as tab stops, in its order.
  const focusable = element.querySelector("input") || element;
  if ("tabIndex" in focusable) focusable.tabIndex = item.tabStop ? 0 : -1;
  if (item.default) element.classList.add("default");
  return element;
}

// An item the module never addresses: a field's caption or a group frame.
function buildLabel(label) {
  const element = document.createElement(label.kind === "group frame" ? "div" : "span");
  if (label.kind === "group frame") {
    element.classList.add("group");
    if (label.text) setLabel(element.appendChild(document.createElement("span")), label.text);
  } else {
    setLabel(element, label.text);
  }
  place(element, label.rect);
  element.classList.add("label");
  return element;
}

// The dialog's tab stops that can take the focus now, in order.
function tabStops() {
  return [...box.querySelectorAll("[tabindex='0']")].filter((element) => !element.disabled);
}

function update(element, item, latest) {
  const input = element.querySelector("input");
  switch (item.kind) {
    case "edit field":
      if (element.value !== item.text && (latest || element !== document.activeElement)) element.value = item.text;
      element.disabled = !item.enabled;
      break;
    case "radio button":
    case "checkbox":
      input.checked = item.value;
      input.disabled = !item.enabled;
      setLabel(element.querySelector("span"), item.text);
      break;
    case "popup list":
      if (element.options.length !== item.entries.length)
        element.replaceChildren(...item.entries.map((text) => new Option(text)));
      element.selectedIndex = item.chosen;
      element.disabled = !item.enabled;
      break;
    case "picture button":
      showIcon(element, item.shownPicture);
      element.classList.toggle("chosen", Boolean(item.value));
      element.disabled = !item.enabled;
      break;
    case "group frame":
      setLabel(element.querySelector("span"), item.text);
      break;
    default:
      setLabel(element, item.text);
      if ("disabled" in element) element.disabled = !item.enabled;
  }
}

function draw(dialog, latest) {
  // Dialogs may share a caption (the About box is "Kestrow" too): told apart by resource.
  const shown = `${dialog.resource}/${dialog.name}`;
  if (shown !== shownName) {
    shownName = shown;
    elements = new Map();
    box.replaceChildren();
    const caption = document.createElement("div");
    caption.className = "caption";
    caption.textContent = dialog.caption;
    box.append(caption);
    for (const label of dialog.labels || []) box.append(buildLabel(label));
    box.style.width = px(dialog.size[0]);
    box.style.height = `${CAPTION + Math.round(dialog.size[1] * SCALE)}px`;
    for (const item of dialog.items) {
      const element = build(item);
      elements.set(item.id, element);
      box.append(element);
    }
  }
  for (const item of dialog.items) update(elements.get(item.id), item, latest);
}

function end(result) {
  layer.hidden = true;
  shownName = null;
  const done = finish;
  finish = null;
  if (done) done(result);
}

function receive(body, latest = true) {
  if (body.open && body.dialog) {
    layer.hidden = false;
    draw(body.dialog, latest);
  } else if (body.open === false) {
    end(body);
  }
}

// The keys a dialog takes: Enter and Escape press OK (item 1) and Cancel
// (item 2) as the dialog manager does; Alt is the reset modifier.
document.addEventListener("keydown", (event) => {
  if (layer.hidden || event.repeat) return;
  if (event.key === "Tab") {
    // Focus stays in the dialog: from the last tab stop Tab goes to the first.
    event.preventDefault();
    const stops = tabStops();
    if (stops.length === 0) return;
    const at = stops.indexOf(document.activeElement);
    const next = at < 0 ? (event.shiftKey ? stops.length - 1 : 0) : (at + (event.shiftKey ? -1 : 1) + stops.length) % stops.length;
    stops[next].focus();
  }
  else if (event.key === "Enter") {
    // A focused push button takes Enter; elsewhere Enter is OK (item 1).
    event.preventDefault();
    const button = document.activeElement && document.activeElement.closest("#dialog button");
    step(["click", button ? button.dataset.id : "1"]);
  }
  else if (event.key === "Escape") { event.preventDefault(); step(["click", "2"]); }
  else if (event.key === "Alt") { event.preventDefault(); step(["modifier", "down"]); }
});
document.addEventListener("keyup", (event) => {
  if (!layer.hidden && event.key === "Alt") { event.preventDefault(); step(["modifier", "up"]); }
});

// Shows the dialog the run opened; resolves with the run's result once OK
// or Cancel has ended it.
export function showDialog(first) {
  return new Promise((resolve, reject) => {
    finish = (result) => (result && result.error ? reject(new Error(result.error)) : resolve(result));
    receive(first);
  });
}
