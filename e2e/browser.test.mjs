// Browser tests of the entry page and the sizing page frame, in Chromium
// against a kesu-server started on a free port. Run by CTest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, stopServer, launchBrowser, newContext as newContextOf, openEntryPage as openEntryPageAt,
  enterSizingPage, menu, dismissMessage,
} from './harness.mjs';

let server;
let browser;
let base;

before(async () => {
  server = await startServer();
  base = server.base;
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  await stopServer(server);
});

const newContext = () => newContextOf(browser);
const openEntryPage = (context, at = base) => openEntryPageAt(context, at);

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
