// Browser tests of the single-case report: Report, PDF opens the report in
// its own window, and the document holds the Cv the page shows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage, menu, settled, pdfText,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

// The calculated Cv of the results grid.
function shownCv(page) {
  return page.locator('#ResultGrid tr').nth(1).locator('td').nth(1).textContent();
}

test('Report, PDF opens the report window on a PDF that holds the Cv shown', async () => {
  const context = await newContext(env.browser);
  try {
    const page = await openEntryPage(context, env.server.base);
    await enterSizingPage(page);
    await page.fill('#Flowedit', '250');
    await page.locator('#Flowedit').press('Enter');
    await settled(page);
    const cv = await shownCv(page);
    assert.equal(cv, '55.90');  // 250 gpm of water through 20 psi: 250 / sqrt(20)

    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      menu(page, 'Report1Menu', 'PDF1'),
    ]);
    await popup.waitForURL(/\.pdf$/, { waitUntil: 'commit' });
    const url = popup.url();
    assert.match(url, /\/s\/[A-Za-z0-9_-]{22}\/cache\/KesuReport\d{1,4}\.pdf$/);

    const response = await context.request.get(url);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /application\/pdf/);
    const text = pdfText(await response.body());
    assert.match(text, /Calculated Cv for Required Flow/);
    assert.ok(text.includes(cv), `the report shows the Cv ${cv}:\n${text}`);
    assert.ok(text.includes('250 gpm'), text);
    assert.deepEqual(context.problems, []);
  } finally {
    await context.close();
  }
});

test('Report, HTML opens the first page of the HTML report', async () => {
  const context = await newContext(env.browser);
  try {
    const page = await openEntryPage(context, env.server.base);
    await enterSizingPage(page);
    const cv = await shownCv(page);
    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      menu(page, 'Report1Menu', 'HTML1'),
    ]);
    await popup.waitForURL(/\.htm$/);
    assert.match(popup.url(), /\/cache\/KesuReport\d{1,4}1\.htm$/);
    const body = await popup.locator('body').textContent();
    assert.ok(body.includes(cv), `the report shows the Cv ${cv}: ${body}`);
  } finally {
    await context.close();
  }
});
