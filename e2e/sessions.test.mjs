// Browser tests of one session seen from two tabs: what a tab shows is what
// the server holds, even when another tab of the same session changed it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

test('a duplicated tab that changed the fluid makes the first tab reload instead of applying its stale values', async () => {
  const context = await newContext(env.browser);
  const first = await openEntryPage(context, env.server.base);
  await enterSizingPage(first);
  // "Duplicate tab": the same session address rendered again.
  const second = await context.newPage();
  await second.goto(first.url());
  await second.locator('#GasRB').waitFor();
  await second.click('#GasRB');
  await second.waitForFunction(() =>
    document.querySelector('#MaterialCombo').selectedOptions[0]?.text.startsWith('Air @ Ambient'));

  // The first tab still shows water; Enter there must not size water's
  // values with air.
  assert.equal(await first.locator('#LiquidRB').isChecked(), true);
  await Promise.all([first.waitForEvent('load'), first.press('#InletPressEdit', 'Enter')]);
  await first.locator('#GasRB').waitFor();
  assert.equal(await first.locator('#GasRB').isChecked(), true);
  assert.match(await first.locator('#MaterialCombo option:checked').textContent(), /^Air @ Ambient/);
  const fluidRow = first.locator('#ResultGrid tr').nth(8).locator('td').nth(1);
  assert.match(await fluidRow.textContent(), /^Air @ Ambient/);
  assert.notEqual(await first.locator('#ResultGrid tr').nth(19).locator('td').nth(1).textContent(),
    'Cavitating');
  assert.deepEqual(context.problems, []);
  await context.close();
});
