// Browser tests of the entry page and the sizing page frame, in Chromium
// against a kesu-server started on a free port. Run by CTest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, stopServer, launchBrowser, newContext as newContextOf, openEntryPage as openEntryPageAt,
  enterSizingPage, menu, dismissMessage, settled, selectText, shownText,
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
  await page.keyboard.press('Escape');
  await page.click('#Report1Menu');
  await page.locator('#Datasheetmenuitem1').waitFor();  // the data sheet comes with the tools
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('navigation links open the brand sites in named windows, reused and cut from this page', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  const [popup] = await Promise.all([context.waitForEvent('page'), page.click('#SitemapLink')]);
  await popup.waitForLoadState();
  assert.equal(popup.url(), 'https://calder.example.com/sitemap');
  // The other site gets no handle on this page.
  assert.equal(await popup.evaluate(() => window.opener), null);
  // The link acts without reloading the page.
  assert.equal(await page.locator('#ProductPicture').isVisible(), true);

  // The same link again shows the same window instead of opening another.
  let opened = 0;
  context.on('page', () => { opened += 1; });
  for (let click = 0; click < 2; ++click) {
    await page.click('#SitemapLink');
    await page.waitForTimeout(300);
  }
  assert.equal(opened, 0);
  assert.deepEqual(context.pages().map((p) => p.url()), [page.url(), 'https://calder.example.com/sitemap']);
  assert.equal(await popup.evaluate(() => window.name), 'Sitemap');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('a chosen menu item closes its menu, and Admin login leaves the caret in the password box', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  await enterSizingPage(page);
  const optionsMenu = page.locator('#Options1__box > ul');

  await page.click('#Options1');
  await optionsMenu.waitFor({ state: 'visible' });
  assert.equal(await page.getAttribute('#Options1', 'aria-expanded'), 'true');
  await page.click('#Adminlogin1');
  await optionsMenu.waitFor({ state: 'hidden' });  // with the pointer still over it
  assert.equal(await page.getAttribute('#Options1', 'aria-expanded'), 'false');
  await page.waitForFunction(() => document.activeElement.id === 'PasswordEdit');

  // A message from a chosen item finds its menu closed, and so does Escape.
  await menu(page, 'About1', 'Version1');
  await dismissMessage(page, 'Version: 2.153');
  assert.equal(await page.locator('#About1__box > ul').isVisible(), false);
  await page.click('#File1');
  await page.locator('#File1__box > ul').waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  await page.locator('#File1__box > ul').waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'File1');

  // A submenu opens from the keyboard; Escape closes it with its menu.
  await page.click('#Options1');
  await page.focus('#Preferences1');
  await page.keyboard.press('Enter');
  await page.locator('#Preferences1__box > ul').waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  await optionsMenu.waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#Preferences1__box > ul').isVisible(), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Options1');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('a click on the model tab already shown changes nothing', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  await enterSizingPage(page);
  await selectText(page, 'SizeCombo', '2.00 in  Full Port');
  const sent = [];
  page.on('request', (r) => { if (r.url().endsWith('/event')) sent.push(r.postDataJSON().control); });
  await page.click('#ModelTabs__tab0');
  await page.waitForTimeout(300);
  await settled(page);
  assert.deepEqual(sent, []);
  assert.equal(await shownText(page, 'SizeCombo'), '2.00 in  Full Port');
  assert.equal(await page.getAttribute('#ModelTabs__tab0', 'aria-selected'), 'true');
  assert.deepEqual(context.problems, []);
  await context.close();
});

// Vertical centre of a box, to tell whether two boxes sit on one line.
const middle = (box) => box.y + box.height / 2;

test('the sizing page at 1280 x 800 reads in order and keeps labels with their entries', async () => {
  const context = await newContext();
  const page = await openEntryPage(context);
  assert.equal(await page.locator('#k-skip').count(), 0, 'no skip link on a page without entries');
  await enterSizingPage(page);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= 1280), true);

  // The first stop of the keyboard skips the menus and links to the inputs.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'k-skip');
  assert.equal(await page.locator('#k-skip').textContent(), 'Skip to inputs');
  assert.equal(await page.locator('#k-skip').isVisible(), true);
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#InputsRegion') !== null), true);
  assert.match(page.url(), /\/s\/[A-Za-z0-9_-]{22}\/$/, 'the address stays the session address');

  assert.equal(await page.getAttribute('#ResultsRegion', 'aria-live'), 'polite');
  const icon = await page.getAttribute('link[rel=icon]', 'href');
  const iconType = await page.evaluate(async (href) => (await fetch(href)).headers.get('Content-Type'), icon);
  assert.match(iconType, /^image\/svg\+xml/);

  // The results minimum and maximum flows show two more entries.
  await page.check('#MMNRB');
  await page.locator('#MinFlowEdit').waitFor();
  const pairs = [
    ['InletPressLabel', 'InletPressEdit'], ['OutletPressLabel', 'OutletPressEdit'],
    ['Flowlabel', 'Flowedit'], ['MinFlowLabel', 'MinFlowEdit'], ['MaxFlowLabel', 'MaxFlowedit'],
    ['GageP', 'AbsP'], ['P2RB', 'DeltaPRB'], ['MaterialLabel', 'MaterialCombo'],
  ];
  for (const [left, right] of pairs) {
    const a = await page.locator('#' + left).boundingBox();
    const b = await page.locator('#' + right).boundingBox();
    assert.ok(Math.abs(middle(a) - middle(b)) < 6, `${left} and ${right} on one line`);
    assert.ok(a.x + a.width <= b.x, `${left} before ${right}`);
  }
  const flowRate = await page.locator('#Flowlabel').boundingBox();
  const minFlow = await page.locator('#MinFlowEdit').boundingBox();
  assert.ok(minFlow.y >= flowRate.y + flowRate.height, 'the minimum flow box is on a line of its own');

  // Each pressure entry shows the unit of the pressure list beside it.
  for (const unit of [await shownText(page, 'PressUnitCombo'), 'bar']) {
    if (unit === 'bar') await selectText(page, 'PressUnitCombo', 'bar');
    for (const entry of ['InletPressEdit', 'OutletPressEdit']) {
      assert.equal(await page.locator(`#${entry}__unit`).textContent(), unit);
      const e = await page.locator('#' + entry).boundingBox();
      const u = await page.locator(`#${entry}__unit`).boundingBox();
      assert.ok(Math.abs(middle(e) - middle(u)) < 6 && u.x >= e.x + e.width, `${unit} beside ${entry}`);
    }
  }

  // A grid row without text is a gap, not a bordered stripe.
  const emptyRows = await page.locator('#ResultGrid tr').evaluateAll((rows) => rows
    .filter((r) => !r.hidden && Array.from(r.cells).every((c) => c.textContent === ''))
    .map((r) => Array.from(r.cells, (c) => getComputedStyle(c))
      .every((st) => st.borderTopStyle === 'none' && st.borderLeftStyle === 'none' && st.backgroundColor === 'rgba(0, 0, 0, 0)')));
  assert.ok(emptyRows.length > 0);
  assert.deepEqual(emptyRows, emptyRows.map(() => true));

  // The fluid's name is not cut in its entry.
  await page.check('#NonAmbientRadio');
  await page.locator('#AmbMaterialEdit').waitFor();
  const name = page.locator('#AmbMaterialEdit');
  assert.match(await name.inputValue(), /^Water @ Ambient Temp/);
  assert.equal(await name.evaluate((e) => e.scrollWidth <= e.clientWidth), true);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= 1280), true);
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
