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

const px = (units) => `${Math.round(units * SCALE)}px`;

function place(element, rect) {
  element.classList.add("item");
  element.style.left = px(rect[0]);
  element.style.top = `${CAPTION + Math.round(rect[1] * SCALE)}px`;
  element.style.width = px(rect[2]);
  element.style.height = px(rect[3]);
}

// Sends one step; its answer redraws the dialog or ends it.
function step(words) {
  queue = queue.then(async () => {
    const answer = await api(sessionPath("/dialog/step"), { method: "POST", body: { words }, keepRefusal: true });
    receive(answer.body);
  }).catch((error) => end({ error: error.message }));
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
  element.dataset.item = item.name || id;
  if (item.default) element.classList.add("default");
  return element;
}

function update(element, item) {
  const input = element.querySelector("input");
  switch (item.kind) {
    case "edit field":
      if (element.value !== item.text) element.value = item.text;
      element.disabled = !item.enabled;
      break;
    case "radio button":
    case "checkbox":
      input.checked = item.value;
      input.disabled = !item.enabled;
      element.querySelector("span").textContent = item.text;
      break;
    case "popup list":
      if (element.options.length !== item.entries.length)
        element.replaceChildren(...item.entries.map((text) => new Option(text)));
      element.selectedIndex = item.chosen;
      element.disabled = !item.enabled;
      break;
    case "picture button":
      element.textContent = item.value ? "●" : "○";
      element.title = `picture ${item.shownPicture}`;
      element.disabled = !item.enabled;
      break;
    case "group frame":
      element.querySelector("span").textContent = item.text;
      break;
    default:
      element.textContent = item.text;
      if ("disabled" in element) element.disabled = !item.enabled;
  }
}

function draw(dialog) {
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
    box.style.width = px(dialog.size[0]);
    box.style.height = `${CAPTION + Math.round(dialog.size[1] * SCALE)}px`;
    for (const item of dialog.items) {
      const element = build(item);
      elements.set(item.id, element);
      box.append(element);
    }
  }
  for (const item of dialog.items) update(elements.get(item.id), item);
}

function end(result) {
  layer.hidden = true;
  shownName = null;
  const done = finish;
  finish = null;
  if (done) done(result);
}

function receive(body) {
  if (body.open && body.dialog) {
    layer.hidden = false;
    draw(body.dialog);
  } else if (body.open === false) {
    end(body);
  }
}

// The keys a dialog takes: Enter and Escape press OK (item 1) and Cancel
// (item 2) as the dialog manager does; Alt is the reset modifier.
document.addEventListener("keydown", (event) => {
  if (layer.hidden || event.repeat) return;
  if (event.key === "Enter") { event.preventDefault(); step(["click", "1"]); }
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
