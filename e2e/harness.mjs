// Shared by the browser tests: a kesu-server on a free port over a copy of
// the installed files, Chromium, and the steps every test takes. Needs
// KESU_SERVER (the server binary) and KESU_FILES (the installed files).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const serverBinary = process.env.KESU_SERVER;
const installedFiles = process.env.KESU_FILES;
assert.ok(serverBinary && installedFiles, 'KESU_SERVER and KESU_FILES must be set');

// Starts kesu-server on a free port over a copy of the installed files.
export function startServer(extraArgs = []) {
  const files = mkdtempSync(join(tmpdir(), 'kesu-e2e-'));
  cpSync(installedFiles, files, { recursive: true });
  const child = spawn(serverBinary,
    ['--port', '0', '--bind', '127.0.0.1', '--files', files, ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('server did not start')), 20000);
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/listening on (http:\/\/[\d.]+:\d+)\//);
      if (m) { clearTimeout(timer); resolve({ child, files, base: m[1] }); }
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
}

// Stops a server; a clean stop ends every session, a sanitizer report would
// end the process otherwise.
export async function stopServer(s) {
  if (!s) return;
  if (s.child.exitCode === null) {
    const stopped = new Promise((resolve) => s.child.on('exit', (code, signal) => resolve({ code, signal })));
    s.child.kill('SIGTERM');
    assert.deepEqual(await stopped, { code: 0, signal: null });
  }
  rmSync(s.files, { recursive: true, force: true });
}

// A fresh browser context (its own cookies, its own session) whose brand
// sites answer locally, and which fails the test on any page error or
// blocked resource.
export async function newContext(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.route(/^https:\/\/[a-z]+\.example\.com\//, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<title>brand site</title>' }));
  const problems = [];
  context.on('page', (page) => {
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  });
  context.problems = problems;
  return context;
}

export async function openEntryPage(context, at) {
  const page = await context.newPage();
  await page.goto(at + '/');
  assert.match(page.url(), /\/s\/[A-Za-z0-9_-]{22}\/$/);
  await page.locator('#ProductPicture').waitFor();
  return page;
}

export async function enterSizingPage(page) {
  await Promise.all([page.waitForEvent('load'), page.click('#ProductPicture')]);
  await page.locator('#MainMenu').waitFor();
}

export async function menu(page, top, item) {
  await page.click('#' + top);
  await page.click('#' + item);
}

export async function dismissMessage(page, expected) {
  const dialog = page.locator('#k-dialog');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await page.locator('#k-dialog-text').textContent(), expected);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'k-dialog-ok');
  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'hidden' });
}

// Waits until the page has no event on its way to the server and the last
// answer is applied.
export async function settled(page) {
  await page.waitForFunction(() => !document.body.dataset.busy);
}

// Chooses the entry of a list by its exact text (entries may hold double
// blanks, which option labels collapse) and waits for the answer.
export async function selectText(page, id, text) {
  const index = await page.locator('#' + id).evaluate(
    (s, t) => Array.from(s.options).findIndex((o) => o.textContent === t), text);
  assert.ok(index >= 0, `${id} has no entry "${text}"`);
  await page.selectOption('#' + id, { index });
  await settled(page);
}

// The text of the entry a list shows as selected ('' for none).
export function shownText(page, id) {
  return page.locator('#' + id).evaluate((s) => (s.selectedIndex < 0 ? '' : s.options[s.selectedIndex].textContent));
}

// Debian's Chromium, headless, with nothing reaching out to the network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// One server and one browser for a test file: started before its tests,
// stopped after them. `env.server` and `env.browser` are set once started.
export function serverAndBrowser(hooks, extraArgs = []) {
  const env = { server: null, browser: null };
  hooks.before(async () => {
    env.server = await startServer(extraArgs);
    env.browser = await launchBrowser();
  });
  hooks.after(async () => {
    if (env.browser) await env.browser.close();
    await stopServer(env.server);
  });
  // A new page of `context` on the sizing page of a new session.
  env.sizingPageIn = async (context) => {
    const page = await openEntryPage(context, env.server.base);
    await enterSizingPage(page);
    return page;
  };
  return env;
}

// The text of a PDF document, as pdftotext lays it out.
export function pdfText(bytes) {
  const folder = mkdtempSync(join(tmpdir(), 'kesu-e2e-pdf-'));
  try {
    const file = join(folder, 'report.pdf');
    writeFileSync(file, bytes);
    return execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The text of the PDF a report window shows.
export async function reportText(context, popup) {
  const response = await context.request.get(popup.url());
  assert.equal(response.status(), 200);
  assert.match(response.headers()['content-type'], /application\/pdf/);
  return pdfText(await response.body());
}
