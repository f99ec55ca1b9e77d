// A folder with a sample image and `kestrow serve --port 0` on it, started
// for one worker of the browser tests and stopped after it.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";

export const SAMPLE = { name: "sample.png", width: 640, height: 400, ppi: 300 };
// A second image of the folder, for steps played on another image.
export const OTHER = { name: "other.png", width: 300, height: 200 };

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through ctest (tests/browser/run.sh)`);
  return value;
}

// A 640 x 400 RGB PNG at 300 ppi with diagonal stripes, drawn by libvips.
function makeSample(folder) {
  const work = (name) => path.join(folder, name);
  const vips = (...args) => execFileSync("vips", args, { stdio: ["ignore", "ignore", "pipe"] });
  vips("sines", work(".s.v"), String(SAMPLE.width), String(SAMPLE.height), "--hfreq", "3", "--vfreq", "2");
  vips("linear", work(".s.v"), work(".l.v"), "100", "128", "--uchar");
  vips("bandjoin_const", work(".l.v"), work(".c.v"), "40 200");
  const perMm = String(SAMPLE.ppi / 25.4);
  vips("copy", work(".c.v"), work(SAMPLE.name), "--xres", perMm, "--yres", perMm, "--interpretation", "srgb");
  for (const name of [".s.v", ".l.v", ".c.v"]) rmSync(work(name));
  vips("black", work(OTHER.name), String(OTHER.width), String(OTHER.height), "--bands", "3");
}

// The width and height a PNG file's header states.
export function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString("latin1", 1, 4) !== "PNG") throw new Error("not a PNG file");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// Starts the server and resolves with its page address once it has printed it.
function startServer(folder, module) {
  const command = required("KESTROW_COMMAND");
  const args = ["serve", folder, "--port", "0", "--max-sessions", "32", "--module", module];
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk) => { stderr += chunk; });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => fail("it printed no address within 30 s"), 30_000);
    function fail(why) {
      clearTimeout(timer);
      child.kill("SIGTERM");
      reject(new Error(`kestrow serve: ${why}\n${stderr}`));
    }
    child.on("exit", (code, signal) => fail(`it ended (${signal || code}) before serving`));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const match = /^kestrow: serving .* at (http:\/\/\S+)$/.exec(line);
      if (!match) return;
      clearTimeout(timer);
      child.removeAllListeners("exit");
      resolve({ url: match[1], child, stderr: () => stderr });
    });
  });
}

function stopServer(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.on("exit", resolve);
    child.kill("SIGTERM");
  });
}

// The served folder and the server, for the fixtures; `moduleVariable` names
// the environment variable that holds the module to load.
export async function serveSample(use, moduleVariable = "KESTROW_MODULE") {
  const folder = mkdtempSync(path.join(tmpdir(), "kestrow-browser-"));
  try {
    makeSample(folder);
    const server = await startServer(folder, required(moduleVariable));
    try {
      await use({ folder, url: server.url, stderr: server.stderr });
    } finally {
      await stopServer(server.child);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
