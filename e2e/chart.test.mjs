// Browser test of the flow chart: drawn from the trim configuration in flow
// mode, switched to an area plot and printed as the chart report, in
// Chromium against a kesu-server on a free port.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage, settled, selectText,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

test('the chart of a trim replaces the trim region, switches to an area plot and prints', async () => {
  const context = await newContext(env.browser);
  const page = await openEntryPage(context, env.server.base);
  await enterSizingPage(page);

  await page.check('#FlowRB');
  await settled(page);
  await page.check('#ControlRB');
  await page.locator('#CharseateditBtn').waitFor({ state: 'visible' });
  await selectText(page, 'SizeCombo', '3.00');
  await page.click('#CharseateditBtn');
  await page.locator('#Charseatregion').waitFor({ state: 'visible' });
  await page.selectOption('#FullportListbox', { label: 'RND PORT' });
  await settled(page);

  await page.locator('#ChartButton').waitFor({ state: 'visible' });
  await page.click('#ChartButton');
  await page.locator('#Chartregion').waitFor({ state: 'visible' });
  await page.locator('#Charseatregion').waitFor({ state: 'hidden' });
  const chart = page.locator('#IWChart1');
  await page.waitForFunction(() => {
    const img = document.querySelector('#IWChart1 img') ?? document.getElementById('IWChart1');
    return img && /\/cache\/KesuChart\d+\.svg$/.test(img.getAttribute('src') ?? '') &&
      img.complete && img.naturalWidth > 0;
  });
  const lineSrc = await chart.evaluate(
    (e) => (e.querySelector('img') ?? e).getAttribute('src'));
  const svg = await page.evaluate(async (src) => (await fetch(src)).text(), lineSrc);
  assert.match(svg, /<title>Kesu Flow Plot - 3\.00 in [^<]*RND PORT<\/title>/);

  await page.check('#areachart');
  await page.waitForFunction((before) => {
    const img = document.querySelector('#IWChart1 img') ?? document.getElementById('IWChart1');
    return img.getAttribute('src') !== before && img.complete && img.naturalWidth > 0;
  }, lineSrc);
  const areaSrc = await chart.evaluate(
    (e) => (e.querySelector('img') ?? e).getAttribute('src'));
  const areaSvg = await page.evaluate(async (src) => (await fetch(src)).text(), areaSrc);
  assert.match(areaSvg, /fill:rgb\(100%,0%,0%\)/);

  const [popup] = await Promise.all([context.waitForEvent('page'), page.click('#PrintPDF')]);
  await popup.waitForURL(/\/cache\/KesuChartReport\d{1,4}\.pdf$/, { waitUntil: 'commit' });
  assert.match(popup.url(), /\/cache\/KesuChartReport\d{1,4}\.pdf$/);
  const pdf = await context.request.get(popup.url());
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  assert.equal((await pdf.body()).subarray(0, 5).toString(), '%PDF-');

  await page.click('#Chartclose');
  await page.locator('#Chartregion').waitFor({ state: 'hidden' });
  await page.locator('#Charseatregion').waitFor({ state: 'visible' });
  await context.close();
});
