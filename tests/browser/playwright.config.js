// The page of kestrow serve in Debian's Chromium, headless. The command and
// module under test come from the environment (set by ctest, see run.sh).
import { defineConfig } from "@playwright/test";

export default defineConfig({
  testDir: ".",
  testMatch: "*.test.js",
  // Two cores are shared with the build and other suites: one browser at a time,
  // and generous limits instead of sleeps.
  workers: 1,
  timeout: 90_000,
  expect: { timeout: 20_000 },
  reporter: [["list"]],
  outputDir: process.env.KESTROW_BROWSER_OUT || "test-results",
  use: {
    browserName: "chromium",
    headless: true,
    viewport: { width: 1100, height: 720 },
    launchOptions: {
      executablePath: process.env.KESTROW_CHROMIUM || "/usr/bin/chromium",
      args: ["--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu"],
    },
    actionTimeout: 20_000,
    navigationTimeout: 30_000,
  },
});
