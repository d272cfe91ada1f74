// Browser tests: the pages in Chromium, driven by playwright-core against a
// kesu-server started on a free port. Run by CTest; needs KESU_SERVER (the
// server binary) and KESU_FILES (the installed files folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const serverBinary = process.env.KESU_SERVER;
const installedFiles = process.env.KESU_FILES;
assert.ok(serverBinary && installedFiles, 'KESU_SERVER and KESU_FILES must be set');

let server;
let browser;
let base;

// Starts kesu-server on a free port over a copy of the installed files.
function startServer(extraArgs = []) {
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
async function stopServer(s) {
  if (!s) return;
  if (s.child.exitCode === null) {
    const stopped = new Promise((resolve) => s.child.on('exit', (code, signal) => resolve({ code, signal })));
    s.child.kill('SIGTERM');
    assert.deepEqual(await stopped, { code: 0, signal: null });
  }
  rmSync(s.files, { recursive: true, force: true });
}

before(async () => {
  server = await startServer();
  base = server.base;
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  if (browser) await browser.close();
  await stopServer(server);
});

// A fresh browser context (its own cookies, its own session) whose brand
// sites answer locally, and which fails the test on any page error or
// blocked resource.
async function newContext() {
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

async function openEntryPage(context, at = base) {
  const page = await context.newPage();
  await page.goto(at + '/');
  assert.match(page.url(), /\/s\/[A-Za-z0-9_-]{22}\/$/);
  await page.locator('#ProductPicture').waitFor();
  return page;
}

async function enterSizingPage(page) {
  await Promise.all([page.waitForEvent('load'), page.click('#ProductPicture')]);
  await page.locator('#MainMenu').waitFor();
}

async function menu(page, top, item) {
  await page.click('#' + top);
  await page.click('#' + item);
}

async function dismissMessage(page, expected) {
  const dialog = page.locator('#k-dialog');
  await dialog.waitFor({ state: 'visible' });
  assert.equal(await page.locator('#k-dialog-text').textContent(), expected);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'k-dialog-ok');
  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'hidden' });
}

test('entry page leads to the sizing page with its menu bar', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  assert.equal(await page.locator('#BackgroundPicture').evaluate((img) => img.naturalWidth > 0), true);
  await enterSizingPage(page);
  for (const shown of ['File1', 'Report1Menu', 'Tools1', 'Options1', 'About1']) {
    assert.equal(await page.locator('#' + shown).isVisible(), true, shown);
  }
  assert.equal(await page.locator('#MultiCase1').isVisible(), false);
  await page.click('#File1');
  assert.deepEqual(await page.locator('#File1__box > ul > li:not([hidden]) > button').allTextContents(),
    ['Main', 'Save', 'Load', 'Vovizorediz Home Page']);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= 1280), true);
  // "Main" goes back to the entry page.
  await Promise.all([page.waitForEvent('load'), page.click('#Main1')]);
  await page.locator('#ProductPicture').waitFor();
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('About, Version shows the version in a modal message', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  await enterSizingPage(page);
  await menu(page, 'About1', 'Version1');
  await dismissMessage(page, 'Version: 2.153');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('admin login refuses a wrong password and accepts the right one', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  await enterSizingPage(page);

  await menu(page, 'Options1', 'Adminlogin1');
  const box = page.locator('#PasswordEdit');
  await box.waitFor();
  assert.equal(await box.getAttribute('type'), 'password');
  await box.fill('redozuz7');
  await box.press('Enter');
  await dismissMessage(page, 'Invalid password');
  await box.waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#EnableAdvancedButton').isVisible(), false);

  await menu(page, 'Options1', 'Adminlogin1');
  await box.waitFor();
  assert.equal(await box.inputValue(), 'redozuz7');  // the last text typed stays
  await box.fill('Redozuz7');
  await box.press('Enter');
  await page.locator('#EnableAdvancedButton').waitFor();
  await box.waitFor({ state: 'hidden' });
  await page.click('#EnableAdvancedButton');
  await page.locator('#MultiCase1').waitFor();
  await page.locator('#SpecflowRB').waitFor();
  await page.click('#MultiCase1');
  assert.deepEqual(await page.locator('#MultiCase1__box > ul > li > button').allTextContents(),
    ['2 Cases', '3 Cases', '4 Cases', '5 Cases', '6 Cases']);
  assert.equal(await page.locator('#Datasheetmenuitem1').isVisible(), false);
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('navigation links open the brand sites in named windows', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  const [popup] = await Promise.all([context.waitForEvent('page'), page.click('#SitemapLink')]);
  await popup.waitForLoadState();
  assert.equal(popup.url(), 'https://calder.example.com/sitemap');
  // The link acts without reloading the page.
  assert.equal(await page.locator('#ProductPicture').isVisible(), true);
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('two browsers at once keep separate sessions', async () => {
  const first = await newContext();
  const second = await newContext();
  const a = await openEntryPage(first);
  const b = await openEntryPage(second);
  assert.notEqual(a.url(), b.url());

  await enterSizingPage(a);
  await menu(a, 'Options1', 'Adminlogin1');
  await a.locator('#PasswordEdit').fill('Redozuz7');
  await a.locator('#PasswordEdit').press('Enter');
  await a.click('#EnableAdvancedButton');
  await a.locator('#MultiCase1').waitFor();

  // The other browser is still on its entry page, and its sizing page starts plain.
  await b.reload();
  assert.equal(await b.locator('#ProductPicture').isVisible(), true);
  await enterSizingPage(b);
  assert.equal(await b.locator('#MultiCase1').isVisible(), false);
  assert.deepEqual([...first.problems, ...second.problems], []);
  await first.close();
  await second.close();
});

test('an ended session shows the timeout page', async () => {
  const context = await newContext();
  const page = await context.newPage();
  const response = await page.goto(base + '/s/AAAAAAAAAAAAAAAAAAAAAA/');
  assert.equal(response.status(), 404);
  assert.match(await page.locator('h1').textContent(), /session has ended/);
  await context.close();
});

test('a click after the session has timed out shows the timeout page', async () => {
  const shortLived = await startServer(['--session-timeout', '1']);
  try {
    const context = await newContext();
    const page = await openEntryPage(context, shortLived.base);
    await page.waitForTimeout(2500);
    await page.click('#ProductPicture');
    await page.locator('h1', { hasText: 'Your session has ended' }).waitFor();
    await context.close();
  } finally {
    await stopServer(shortLived);
  }
});
