// Browser tests of the sizing itself: what a newcomer types and reads on the
// sizing page, in Chromium against a kesu-server on a free port.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, stopServer, launchBrowser, newContext, openEntryPage, enterSizingPage, settled, selectText, shownText,
} from './harness.mjs';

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
  // Beside the results, each on a line of its own: the standard's answer,
  // the noise and the proposed valve.
  const opinion = page.locator('#SecondOpinionLabel');
  const noise = page.locator('#NoiseLabel');
  assert.equal(await opinion.textContent(), 'IEC 60534-2-1: Cv 18.69, differs by 0.00 %');
  assert.equal(await noise.textContent(), 'Predicted noise (IEC 60534-8-4): 74.1 dB(A) at 1 m, cavitating');
  assert.ok(await opinion.isVisible() && await noise.isVisible());
  const [a, b] = [await opinion.boundingBox(), await noise.boundingBox()];
  assert.ok(b.y >= a.y + a.height, 'the noise sits below the standard\'s answer');
  assert.match(await page.locator('#AdviceMessage').textContent(), /^Proposed valve: \.75 in {2}Full Port/);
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

// Steps a test takes on the sizing page: ['check', id], ['select', id, text],
// ['enter', id, text] (typed over the entry's text, then Enter), ['click', id].
async function take(page, steps) {
  for (const [action, id, text] of steps) {
    if (action === 'check') await page.check('#' + id);
    else if (action === 'click') await page.click('#' + id);
    else if (action === 'select') await selectText(page, id, text);
    else if (action === 'enter') {
      await page.fill('#' + id, text);
      await page.press('#' + id, 'Enter');
    } else throw new Error('unknown step ' + action);
    await settled(page);
  }
}

async function resultTexts(page, rows) {
  const texts = [];
  for (const row of rows) texts.push(await result(page, row).textContent());
  return texts;
}

// Each sequence replaces a list's entries while an entry is selected. The
// list must then show the entry the server sizes with: the results equal
// those of choosing the shown entry directly, and they stay the same when
// the page sends its values back (Refresh).
const listSequences = [
  {
    name: 'flow unit Liters per Minute, then gas (flow mode)',
    steps: [['check', 'FlowRB'], ['select', 'FlowUnitCombo', 'Liters per Minute'], ['check', 'GasRB']],
    list: 'FlowUnitCombo',
    shows: 'Std liters per hr',
    direct: [['check', 'FlowRB'], ['check', 'GasRB'], ['select', 'FlowUnitCombo', 'Std liters per hr']],
    rows: [1],
    reads: [[1, / Std L\/hr$/]],  // the calculated flow is given in the unit shown
  },
  {
    name: 'gas in Std cubic meters per hr at 100, then liquid',
    steps: [['check', 'GasRB'], ['select', 'FlowUnitCombo', 'Std cubic meters per hr'],
      ['enter', 'Flowedit', '100'], ['check', 'LiquidRB']],
    list: 'FlowUnitCombo',
    shows: 'Cubic Centimeters per Minute',
    direct: [['select', 'FlowUnitCombo', 'Cubic Centimeters per Minute'], ['enter', 'Flowedit', '100']],
    rows: [1],
    reads: [],
  },
  {
    name: 'control sizing at 3.00, then on/off',
    steps: [['check', 'ControlRB'], ['select', 'SizeCombo', '3.00'], ['check', 'OnOffRb']],
    list: 'SizeCombo',
    shows: null,  // whichever size: the one the results are for
    direct: [['select', 'SizeCombo', null]],
    rows: [2, 3],
    reads: [],
  },
  {
    name: 'pipe schedule XXS, then the two inch full port valve',
    steps: [['select', 'PipeSchedCombo', 'XXS'], ['select', 'SizeCombo', '2.00 in  Full Port']],
    list: 'PipeSchedCombo',
    shows: 'XXS',
    direct: [['select', 'SizeCombo', '2.00 in  Full Port'], ['select', 'PipeSchedCombo', 'XXS']],
    rows: [16, 17],  // the pipe velocities
    reads: [],
  },
];

test('a list whose entries change shows the entry the server sizes with', async () => {
  const context = await newContext(browser);
  for (const s of listSequences) {
    const fresh = await openEntryPage(context, server.base);
    await enterSizingPage(fresh);
    await take(fresh, s.steps);
    const shown = await shownText(fresh, s.list);
    if (s.shows) assert.equal(shown, s.shows, s.name);
    else assert.equal(shown, await result(fresh, 3).textContent(), `${s.name}: the size in "Using:"`);
    const results = await resultTexts(fresh, s.rows);
    for (const [row, pattern] of s.reads) assert.match(await result(fresh, row).textContent(), pattern, s.name);

    await fresh.click('#RefreshButton');
    await settled(fresh);
    assert.equal(await shownText(fresh, s.list), shown, `${s.name}: after Refresh`);
    assert.deepEqual(await resultTexts(fresh, s.rows), results, `${s.name}: after Refresh`);
    await fresh.close();

    const direct = await openEntryPage(context, server.base);
    await enterSizingPage(direct);
    await take(direct, s.direct.map(([a, id, t]) => [a, id, t ?? shown]));
    assert.deepEqual(await resultTexts(direct, s.rows), results, `${s.name}: chosen directly`);
    await direct.close();
  }
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('the trim lists of a 2.50 inch control valve show their trims and the one selected', async () => {
  const { context, page } = await sizingPage();
  await take(page, [['check', 'ControlRB'], ['select', 'SizeCombo', '2.50'], ['click', 'CharseateditBtn']]);
  await page.locator('#Charseatregion').waitFor({ state: 'visible' });
  assert.equal(await shownText(page, 'FullportListbox'), 'RND PORT');
  for (const list of ['FullportListbox', 'StdportListbox']) {
    // Every trim in sight, none behind a scroll bar.
    const [size, count] = await page.locator('#' + list).evaluate((s) => [s.size, s.options.length]);
    assert.ok(count >= 2 && size >= count, `${list}: ${size} rows for ${count} trims`);
  }
  for (const expected of ['90', '80']) {
    await page.click('#Left10');
    await page.waitForFunction((v) => document.getElementById('CvPercedit').value === v, expected);
  }
  await page.click('#CharseatOK');
  await settled(page);
  await expectResult(page, 2, '187.00 @ 80%');
  assert.equal(await page.locator('#ResultGrid tr').nth(14).locator('td').nth(0).textContent(), 'F\u029F:');
  await expectResult(page, 14, '0.61');
  assert.deepEqual(context.problems, []);
  await context.close();
});

// What a number entry takes from the keyboard and the clipboard. Keys that
// type nothing keep their usual meaning; refused characters are named in a
// hint beside the entry. None of these keys goes to the server.
const entryCases = [
  { name: 'Backspace', text: '100', keys: ['Backspace'], value: '10' },
  { name: 'Delete after Home', text: '100', keys: ['Home', 'Delete'], value: '00' },
  { name: 'ArrowLeft, Home, End, Shift, Tab', text: '100', keys: ['ArrowLeft', 'Home', 'End', 'Shift', 'Tab'], value: '100' },
  { name: 'a caret moved by the arrows', text: '100', keys: ['ArrowLeft', 'ArrowLeft', '5'], value: '1500' },
  { name: 'a comma as the decimal point', text: '', type: '2,5', value: '2.5' },
  { name: 'a comma after the decimal point', text: '', type: '2.5,1', value: '2.51', hint: /“,”.*decimal point/ },
  { name: 'a letter among digits', text: '', type: '12a345', value: '12345', hint: /“a”.*only digits, a decimal point and a minus sign/ },
  { name: 'a minus sign', text: '', type: '-3.5', value: '-3.5' },
  { name: 'Ctrl+V', text: '', paste: '250', value: '250' },
  { name: 'Ctrl+V of a text with letters and a comma', text: '1', paste: 'x2,5 ', value: '12.5', hint: /“x”/ },
];

test('number entries take digits, a point and a minus sign, and keys keep their meaning', async () => {
  const { context, page } = await sizingPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const keyEvents = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/event') && r.postDataJSON().event === 'keydown') keyEvents.push(r.postDataJSON());
  });
  const entry = page.locator('#InletPressEdit');
  const hint = page.locator('#k-refused');
  for (const c of entryCases) {
    await entry.fill(c.text);
    await entry.evaluate((e) => { e.focus(); e.setSelectionRange(e.value.length, e.value.length); });
    if (c.paste !== undefined) {
      await page.evaluate((t) => navigator.clipboard.writeText(t), c.paste);
      await page.keyboard.press('Control+V');
    }
    if (c.type !== undefined) await page.keyboard.type(c.type);
    for (const key of c.keys || []) await page.keyboard.press(key);
    await page.waitForTimeout(100);
    await settled(page);
    assert.equal(await entry.inputValue(), c.value, c.name);
    if (c.hint) {
      assert.equal(await hint.isVisible(), true, `${c.name}: hint shown`);
      assert.match(await hint.textContent(), c.hint, c.name);
      assert.equal(await hint.getAttribute('role'), 'status');
    }
  }
  assert.deepEqual(keyEvents, [], 'no key but Enter goes to the server');

  await entry.fill('90');
  await entry.press('Enter');
  await expectResult(page, 1, '3.16');
  assert.equal(keyEvents.length, 1);
  assert.deepEqual(keyEvents[0].params, { Which: '13' });
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('an answer does not overwrite what was typed after its request left', async () => {
  const { context, page } = await sizingPage();
  let answerText;
  await page.route('**/event', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 800));
    const response = await route.fetch();
    const answer = await response.json();
    answerText = (answer.changes || []).find((c) => c.id === 'UpDiamEdit' && c.p === 'text');
    await route.fulfill({ response, json: answer });
  });
  const entry = page.locator('#UpDiamEdit');
  await entry.fill('3');
  const answered = page.waitForResponse((r) => r.url().endsWith('/event'));
  await entry.press('Enter');
  await page.keyboard.type('5');  // while the answer is on its way
  await answered;
  await settled(page);
  // The answer did rewrite the entry (the valve size's pipe in on/off
  // sizing), so keeping the typed text is the script's doing.
  assert.ok(answerText && answerText.v !== '35', 'the answer carries a text for the entry');
  assert.equal(await entry.inputValue(), '35');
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
