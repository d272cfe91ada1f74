// Browser tests of saving and loading cases: a sizing file downloaded from
// one session and uploaded into another, and a case kept with Enter in the
// browser's cookies and chosen again from the saved cases of a new session.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage, menu, dismissMessage, settled, selectText,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

const sizingPageIn = env.sizingPageIn;

// Every cell of the results grid, row by row.
function results(page) {
  return page.locator('#ResultGrid tr').evaluateAll(
    (rows) => rows.map((r) => Array.from(r.querySelectorAll('td'), (td) => td.textContent)));
}

async function resultsBecome(page, expected) {
  await page.waitForFunction((want) => {
    const rows = Array.from(document.querySelectorAll('#ResultGrid tr'),
      (r) => Array.from(r.querySelectorAll('td'), (td) => td.textContent));
    return JSON.stringify(rows) === want;
  }, JSON.stringify(expected));
}

// Water applied at 150 °F in the fluid panel, sized in control with the
// 1.50 in. "60 deg V" full-port trim at 70 % for 20 gpm (the trim panel's
// Apply sizes with the flow typed).
async function sizeControlCaseWithAppliedLiquid(page) {
  await page.check('#NonAmbientRadio');
  await page.locator('#AmbientRegion').waitFor({ state: 'visible' });
  await page.fill('#AmbTempEdit', '150');
  await page.click('#Ambientapply');
  await page.locator('#AmbientRegion').waitFor({ state: 'hidden' });
  await page.check('#ControlRB');
  await page.locator('#CharseateditBtn').waitFor({ state: 'visible' });
  await selectText(page, 'SizeCombo', '1.50');
  await page.click('#CharseateditBtn');
  await page.locator('#Charseatregion').waitFor({ state: 'visible' });
  await page.selectOption('#FullportListbox', { label: '60 deg V' });
  for (const expected of ['90', '80', '70']) {
    await page.click('#Left10');
    await page.waitForFunction((v) => document.getElementById('CvPercedit').value === v, expected);
  }
  await page.fill('#Flowedit', '20');
  await page.click('#CharseatOK');
  await page.locator('#Charseatregion').waitFor({ state: 'hidden' });
  await settled(page);
  await page.waitForFunction(() => {
    const cells = document.querySelectorAll('#ResultGrid tr');
    return /@ 70%$/.test(cells[2].querySelectorAll('td')[1].textContent) &&
      cells[8].querySelectorAll('td')[1].textContent === '(USR) Water @ 150°F';
  });
}

test('a sizing file saved in one session loads in another with the same results', async () => {
  const saving = await newContext(env.browser);
  const page = await sizingPageIn(saving);
  await sizeControlCaseWithAppliedLiquid(page);
  const expected = await results(page);

  await menu(page, 'File1', 'SaveMenu');
  await page.locator('#SaveAsEdit').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#SaveLoadlabel').textContent(), 'Save As:');
  await page.fill('#SaveAsEdit', 'Boiler feed 5');  // any text: blanks and letters
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#savebutton')]);
  assert.equal(download.suggestedFilename(), 'Boiler feed 5.ksf');
  const file = await download.path();
  const bytes = readFileSync(file);
  // Windows-1252 text of one line: "°" is the single byte 0xB0.
  assert.ok(bytes.includes(Buffer.from('@ 150\xB0F', 'latin1')));
  assert.ok(!bytes.includes(0xC2));
  assert.ok(!bytes.includes(0x0A) && !bytes.includes(0x0D));
  assert.equal(bytes.toString('latin1').split(';').length, 29);
  await page.locator('#SaveAsEdit').waitFor({ state: 'hidden' });

  // Another browser: its own session.
  const loading = await newContext(env.browser);
  const other = await sizingPageIn(loading);
  assert.notDeepEqual(await results(other), expected);
  await menu(other, 'File1', 'LoadMenu');
  await other.locator('#IWFile1').waitFor({ state: 'visible' });
  assert.equal(await other.locator('#SaveLoadlabel').textContent(), 'Load:');
  await other.setInputFiles('#IWFile1', file);
  await settled(other);
  await other.click('#Loadbutton');
  await settled(other);
  await resultsBecome(other, expected);
  await other.locator('#IWFile1').waitFor({ state: 'hidden' });
  assert.equal(await other.inputValue('#CvPercedit'), '70');
  assert.deepEqual(saving.problems, []);
  assert.deepEqual(loading.problems, []);
  await saving.close();
  await loading.close();
});

test('a download named beyond ASCII keeps its name', async () => {
  const context = await newContext(env.browser);
  const page = await sizingPageIn(context);
  await menu(page, 'File1', 'SaveMenu');
  await page.fill('#SaveAsEdit', 'Kühler Größe 2');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#savebutton')]);
  assert.equal(download.suggestedFilename(), 'Kühler Größe 2.ksf');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('a case saved with Enter is chosen again from the saved cases of a new session', async () => {
  const context = await newContext(env.browser);
  const page = await sizingPageIn(context);
  await page.check('#GasRB');
  await settled(page);
  await selectText(page, 'SizeCombo', '3.00 in  Red. Port');
  await page.fill('#Flowedit', '20000');
  await page.press('#Flowedit', 'Enter');
  await settled(page);
  const expected = await results(page);

  await menu(page, 'File1', 'SaveMenu');
  // Typed key by key: the name box takes any text, unlike the number entries.
  await page.fill('#SaveAsEdit', '');
  await page.locator('#SaveAsEdit').pressSequentially('Line 4; gas');
  await page.press('#SaveAsEdit', 'Enter');
  await dismissMessage(page, 'Line 4; gas Successfully saved');
  await page.locator('#SaveAsEdit').waitFor({ state: 'hidden' });

  // The same browser, a new session.
  const again = await sizingPageIn(context);
  assert.notDeepEqual(await results(again), expected);
  await menu(again, 'File1', 'LoadMenu');
  await again.locator('#LoadCombo').waitFor({ state: 'visible' });
  const names = await again.locator('#LoadCombo option').allTextContents();
  assert.deepEqual(names, ['--Select a file --', 'Line 4; gas']);
  await selectText(again, 'LoadCombo', 'Line 4; gas');
  await resultsBecome(again, expected);
  await again.locator('#LoadCombo').waitFor({ state: 'hidden' });
  assert.deepEqual(context.problems, []);
  await context.close();
});
