// Browser tests of what outlives a session in the browser's cookies: the
// preset sizing of the preferences and the saved user fluids, in Chromium
// against a kesu-server on a free port.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serverAndBrowser, newContext, openEntryPage, enterSizingPage, dismissMessage, settled, selectText,
} from './harness.mjs';

const env = serverAndBrowser({ before, after });

const kNoSavedFluids = 'You have no saved fluids or cookies are not enabled or working on this computer.';

// A new session of the same browser (its cookies kept) on the sizing page.
const sizingPage = env.sizingPageIn;

async function expectResult(page, row, text) {
  await page.waitForFunction(([r, t]) => {
    const cell = document.querySelectorAll('#ResultGrid tr')[r]?.querySelectorAll('td')[1];
    return cell && cell.textContent === t;
  }, [row, text]);
}

// Options, Preferences (a submenu that opens when pointed at), then the item.
async function preferenceCommand(page, item) {
  await page.click('#Options1');
  await page.hover('#Preferences1');
  await page.click('#' + item);
  await settled(page);
}

async function cookie(context, name) {
  return (await context.cookies()).find((c) => c.name === name);
}

async function openFluidPanel(page) {
  await page.click('#NonAmbientRadio');
  await page.locator('#AmbientRegion').waitFor({ state: 'visible' });
}

function fluidNames(page) {
  return page.locator('#MaterialCombo option').allTextContents();
}

test('the current sizing set as preset comes back in a new session', async () => {
  const context = await newContext(env.browser);
  const first = await sizingPage(context);
  assert.equal(await first.locator('#Current1').textContent(), 'Set Current Sizing as Preset');
  assert.equal(await first.locator('#ReverttoDefault1').textContent(), '\u221A Revert to Default Sizing');
  await first.fill('#InletPressEdit', '90');
  await first.press('#InletPressEdit', 'Enter');
  await expectResult(first, 1, '3.16');
  await preferenceCommand(first, 'Current1');
  assert.equal(await first.locator('#Current1').textContent(), '\u221A Set Current Sizing as Preset');
  assert.equal(await first.locator('#ReverttoDefault1').textContent(), 'Revert to Default Sizing');
  const preference = await cookie(context, 'KesuUserPreference');
  assert.ok(preference, 'the preference cookie is set');
  assert.match(preference.value, /^%3B-1%3B-1%3B/);
  assert.equal(preference.path, '/');
  const hours = (preference.expires * 1000 - Date.now()) / 3600000;
  assert.ok(hours > 23 && hours <= 24, `expires in ${hours} hours`);

  const second = await sizingPage(context);
  // The preference autoloads the user fluids; this browser has none.
  await dismissMessage(second, kNoSavedFluids);
  assert.equal(await second.inputValue('#InletPressEdit'), '90');
  await expectResult(second, 1, '3.16');
  assert.equal(await second.locator('#Current1').textContent(), '\u221A Set Current Sizing as Preset');

  await preferenceCommand(second, 'ReverttoDefault1');
  const third = await sizingPage(context);
  await dismissMessage(third, kNoSavedFluids);
  assert.equal(await third.inputValue('#InletPressEdit'), '100');
  assert.equal(await third.locator('#ReverttoDefault1').textContent(), '\u221A Revert to Default Sizing');
  assert.deepEqual(context.problems, []);
  await context.close();
});

test('a saved user fluid loads in a new session and is gone after it is deleted', async () => {
  const context = await newContext(env.browser);
  const first = await sizingPage(context);
  await openFluidPanel(first);
  await first.fill('#AmbMaterialEdit', 'Glycol mix');
  await first.fill('#AmbTempEdit', '150');
  await first.click('#SaveUserButton');
  await settled(first);
  const saved = await cookie(context, 'UserMaterial1');
  assert.ok(saved, 'the user fluid cookie is set');
  assert.match(saved.value, /^Glycolqqamix%2C1%2C150%2C-1%2C/);

  const second = await sizingPage(context);
  assert.equal(await second.locator('#UserMaterialLabel').isVisible(), false);
  await openFluidPanel(second);
  await second.click('#LoadUserButton');
  await settled(second);
  assert.equal((await fluidNames(second))[0], '(USR) Glycol mix @ 150°F');
  await selectText(second, 'MaterialCombo', '(USR) Glycol mix @ 150°F');
  await expectResult(second, 8, '(USR) Glycol mix @ 150°F');

  // The panel names the selected fluid; "Delete Saved Fluid" drops its cookie.
  await openFluidPanel(second);
  assert.equal(await second.inputValue('#AmbMaterialEdit'), '(USR) Glycol mix @ 150°F');
  assert.equal(await second.locator('#UserMaterialLabel').isVisible(), true);
  await second.click('#DeleteFluidButton');
  await settled(second);
  assert.equal(await cookie(context, 'UserMaterial1'), undefined);

  await second.reload();
  await second.locator('#MainMenu').waitFor();
  await openFluidPanel(second);
  await second.click('#LoadUserButton');
  await dismissMessage(second, kNoSavedFluids);
  assert.ok(!(await fluidNames(second)).some((name) => name.startsWith('(USR) Glycol mix')));
  assert.deepEqual(context.problems, []);
  await context.close();
});
