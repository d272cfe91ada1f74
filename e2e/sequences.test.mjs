// Browser tests of the advanced tools: a multi-case sequence ending in its
// report window, and the customer data sheet keeping what was typed and
// printing it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage, menu, settled, reportText,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

// Records the names of the windows the page opens.
async function recordWindowNames(context) {
  await context.addInitScript(() => {
    const open = window.open;
    window.openedWindowNames = [];
    window.open = function (url, name, ...rest) {
      window.openedWindowNames.push(name);
      return open.call(this, url, name, ...rest);
    };
  });
}

async function enableAdvancedTools(page) {
  await menu(page, 'Options1', 'Adminlogin1');
  const box = page.locator('#PasswordEdit');
  await box.waitFor();
  await box.fill('Redozuz7');
  await box.press('Enter');
  await page.locator('#EnableAdvancedButton').waitFor();
  await page.click('#EnableAdvancedButton');
  await page.locator('#MultiCase1').waitFor();
}

// A new browser on the sizing page with the advanced tools enabled; it
// records the names of the windows the page opens.
async function administratorsPage(context) {
  await recordWindowNames(context);
  const page = await openEntryPage(context, env.server.base);
  await enterSizingPage(page);
  await enableAdvancedTools(page);
  return page;
}

test('an administrator runs a three-case multi-case sequence and gets a three-column table', async () => {
  const context = await newContext(env.browser);
  try {
    const page = await administratorsPage(context);
    await menu(page, 'MultiCase1', 'Case3menu');
    const accept = page.locator('#MCbuttonAccept');
    await accept.waitFor();

    const flows = ['110', '220', '330'];
    let popup;
    for (const [k, flow] of flows.entries()) {
      assert.equal(await accept.textContent(), `Case No. ${k + 1} Accept?`);
      await page.fill('#Flowedit', flow);
      if (k < flows.length - 1) {
        await accept.click();
        await settled(page);
      } else {
        [popup] = await Promise.all([context.waitForEvent('page'), accept.click()]);
      }
    }
    await popup.waitForURL(/\.pdf$/, { waitUntil: 'commit' });
    assert.match(popup.url(), /\/cache\/testReport\d{1,4}\.pdf$/);
    assert.deepEqual(await page.evaluate(() => window.openedWindowNames), ['test_Report']);
    await accept.waitFor({ state: 'hidden' });

    const text = await reportText(context, popup);
    assert.match(text, /Multi-Case Report/);
    assert.match(text, /Parameter\s+Case 1\s+Case 2\s+Case 3/);
    assert.doesNotMatch(text, /Case 4/);
    const flowRow = text.split('\n').find((line) => /^\s*Flow\s/.test(line));
    assert.ok(flowRow, text);
    assert.match(flowRow, /110\.0 gpm\s+220\.0 gpm\s+330\.0 gpm/);
    assert.deepEqual(context.problems, []);
  } finally {
    await context.close();
  }
});

test('the data sheet keeps what was typed for the session and prints it as text', async () => {
  const context = await newContext(env.browser);
  try {
    const page = await administratorsPage(context);
    await menu(page, 'Report1Menu', 'Datasheetmenuitem1');
    await page.locator('#Datatabs').waitFor();

    await page.fill('#CustProj', 'Refinery <b>North</b> & Co');
    await page.fill('#Custtag', 'FV-101');
    await page.click('#Datatabs >> text=Actuator');
    await page.fill('#actsize55', 'Size 40');
    await settled(page);

    // Cancel, then the data sheet again: the entries are still there.
    await page.click('#IWImageFile2');
    await page.locator('#Flowedit').waitFor();
    await menu(page, 'Report1Menu', 'Datasheetmenuitem1');
    await page.locator('#Datatabs').waitFor();
    assert.equal(await page.inputValue('#CustProj'), 'Refinery <b>North</b> & Co');
    assert.equal(await page.inputValue('#actsize55'), 'Size 40');

    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      page.click('#Reportbutton'),
    ]);
    await popup.waitForURL(/\.pdf$/, { waitUntil: 'commit' });
    assert.match(popup.url(), /\/cache\/TavkDSReport\d{1,4}\.pdf$/);
    assert.deepEqual(await page.evaluate(() => window.openedWindowNames), ['Tavk_DSReport']);
    const text = await reportText(context, popup);
    assert.ok(text.includes('Refinery <b>North</b> & Co'), text);
    assert.ok(text.includes('FV-101'), text);
    assert.ok(text.includes('Size 40'), text);
    assert.deepEqual(context.problems, []);
  } finally {
    await context.close();
  }
});
