// Browser tests of the sizing itself: what a newcomer types and reads on the
// sizing page, in Chromium against a kesu-server on a free port.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, stopServer, launchBrowser, newContext, openEntryPage, enterSizingPage } from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  await stopServer(server);
});

async function sizingPage() {
  const context = await newContext(browser);
  const page = await openEntryPage(context, server.base);
  await enterSizingPage(page);
  return { context, page };
}

// The value cell of a row of the results grid.
function result(page, row) {
  return page.locator('#ResultGrid tr').nth(row).locator('td').nth(1);
}

async function expectResult(page, row, text) {
  await page.waitForFunction(([r, t]) => {
    const cell = document.querySelectorAll('#ResultGrid tr')[r]?.querySelectorAll('td')[1];
    return cell && cell.textContent === t;
  }, [row, text]);
  assert.equal(await result(page, row).textContent(), text);
}

test('a new inlet pressure and Enter give the new Cv', async () => {
  const { context, page } = await sizingPage();
  assert.equal(await result(page, 1).textContent(), '2.24');  // 10 gpm, 100 to 80 psig
  await page.fill('#InletPressEdit', '90');
  await page.press('#InletPressEdit', 'Enter');
  await expectResult(page, 1, '3.16');  // 10 / sqrt(10)
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('the two inch full port valve at 100 gpm and 50 psig is cavitating', async () => {
  const { context, page } = await sizingPage();
  const index = await page.locator('#SizeCombo option').evaluateAll(
    (options) => options.findIndex((o) => o.textContent === '2.00 in  Full Port'));
  assert.ok(index > 0);
  await page.selectOption('#SizeCombo', { index });
  await page.locator('#CvCombo option', { hasText: '260' }).waitFor({ state: 'attached' });
  await page.fill('#Flowedit', '100');
  await page.fill('#OutletPressEdit', '50');
  await page.press('#OutletPressEdit', 'Enter');
  await expectResult(page, 1, '18.70');
  assert.equal(await page.locator('#ResultGrid tr').nth(1).locator('td').nth(0).textContent(), 'Calculated Cv: ');
  await expectResult(page, 19, 'Cavitating');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('gas with a large pressure drop shows the sonic flow panel', async () => {
  const { context, page } = await sizingPage();
  await page.check('#GasRB');
  await expectResult(page, 8, 'Air @ Ambient Temp (40 - 100 deg F)');
  await page.fill('#OutletPressEdit', '95');
  await page.press('#OutletPressEdit', 'Enter');
  await page.locator('#NotificationRegion').waitFor({ state: 'hidden' });
  await page.fill('#OutletPressEdit', '10');
  await page.press('#OutletPressEdit', 'Enter');
  await page.locator('#NotificationRegion').waitFor({ state: 'visible' });
  assert.match(await page.locator('#SonicMessage').textContent(), /^The gas has reached maximum velocity/);
  assert.equal(await result(page, 19).textContent(), '');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('a letter typed in an entry is removed', async () => {
  const { context, page } = await sizingPage();
  // The caret at the end of "100", as after clicking behind the text.
  await page.locator('#InletPressEdit').evaluate((e) => { e.focus(); e.setSelectionRange(3, 3); });
  await page.keyboard.type('a');
  await page.waitForFunction(() => document.getElementById('InletPressEdit').value === '100');
  await page.keyboard.type('5');
  await page.waitForTimeout(200);
  assert.equal(await page.inputValue('#InletPressEdit'), '1005');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('two browsers size different fluids at once and each sees its own results', async () => {
  const a = await sizingPage();
  const b = await sizingPage();
  await Promise.all([a.page.check('#GasRB'), b.page.check('#SteamRB')]);
  await Promise.all([
    (async () => { await a.page.fill('#Flowedit', '5000'); await a.page.press('#Flowedit', 'Enter'); })(),
    (async () => { await b.page.fill('#Flowedit', '1000'); await b.page.press('#Flowedit', 'Enter'); })(),
  ]);
  await expectResult(a.page, 8, 'Air @ Ambient Temp (40 - 100 deg F)');
  await expectResult(b.page, 8, 'Steam');
  assert.equal(await a.page.locator('#ResultGrid tr').nth(9).isVisible(), true);   // gas properties
  assert.equal(await b.page.locator('#ResultGrid tr').nth(9).isVisible(), false);  // none for steam
  assert.notEqual(await result(a.page, 1).textContent(), await result(b.page, 1).textContent());
  assert.deepEqual([...a.context.problems, ...b.context.problems], []);
  await a.context.close();
  await b.context.close();
});

test('control sizing with the 60 degree V trim stepped to 70 percent', async () => {
  const { context, page } = await sizingPage();
  await page.check('#ControlRB');
  await page.locator('#CharseateditBtn').waitFor({ state: 'visible' });
  await page.click('#CharseateditBtn');
  await page.locator('#Charseatregion').waitFor({ state: 'visible' });
  assert.equal(await page.inputValue('#CvPercedit'), '100');
  await page.selectOption('#FullportListbox', { label: '60 deg V' });
  for (const expected of ['90', '80', '70']) {
    await page.click('#Left10');
    await page.waitForFunction((v) => document.getElementById('CvPercedit').value === v, expected);
  }
  await page.click('#CharseatOK');
  await page.locator('#Charseatregion').waitFor({ state: 'hidden' });
  await page.waitForFunction(() => /@ 70%$/.test(
    document.querySelectorAll('#ResultGrid tr')[2].querySelectorAll('td')[1].textContent));
  assert.match(await result(page, 3).textContent(), /Full Port 60 deg V$/);
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('water applied at 150 degrees F becomes a user fluid of its own', async () => {
  const { context, page } = await sizingPage();
  await page.check('#NonAmbientRadio');
  await page.locator('#AmbientRegion').waitFor({ state: 'visible' });
  await page.fill('#AmbTempEdit', '150');
  await page.click('#Ambientapply');
  await page.locator('#AmbientRegion').waitFor({ state: 'hidden' });
  await expectResult(page, 8, '(USR) Water @ 150°F');
  const selected = await page.locator('#MaterialCombo').evaluate((s) => s.options[s.selectedIndex].textContent);
  assert.equal(selected, '(USR) Water @ 150°F');
  assert.deepEqual(context.problems, []);
  await context.close();
});
