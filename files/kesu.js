// The page script: sends the events of the page's controls to the server
// with the values of all inputs, and applies the answer (changed properties,
// messages, script calls, downloads, moves to another page). It also keeps
// what needs no server: the characters a number entry takes, the menus, the
// units shown beside entries.
'use strict';

(function () {
  const pageSerial = Number(document.body.dataset.page);
  const chosenFiles = {};  // file chooser id -> {name, base64} not yet sent
  const queue = [];
  let busy = false;

  const byId = (id) => document.getElementById(id);
  // The element whose visibility shows or hides the control.
  const boxOf = (id) => byId(id + '__box') || byId(id);
  const shown = (el) => el.checkVisibility();

  // How the sizing page's controls are presented; ids missing on a page are
  // skipped.
  const presentation = {
    // The unit list whose selected text is shown after an entry.
    units: { InletPressEdit: 'PressUnitCombo', OutletPressEdit: 'PressUnitCombo' },
    // Regions whose changes a screen reader reads out when the user is idle.
    live: ['ResultsRegion'],
  };
  // List boxes show this many entries at most before they scroll.
  const maxListRows = 8;

  // The windows this page opened for other sites, by window name: {w, url}.
  const namedWindows = {};

  // The functions the server may queue for the page (AddToInitProc).
  const library = {
    // Opens url in the window called name. Another site gets no handle on
    // this page (its address holds the session): the new window's opener is
    // cut. The browser then no longer finds that window by its name, and
    // may neither load another address into it nor close it from here, so
    // the page keeps the window itself: a link to the address it shows
    // brings it to the front instead of opening it again.
    NewWindow(url, name, options) {
      const external = new URL(url, location.href).origin !== location.origin;
      if (!external) {
        window.open(url, name, options);
        return;
      }
      const previous = name ? namedWindows[name] : null;
      if (previous && !previous.w.closed && previous.url === url) {
        previous.w.focus();
        return;
      }
      const w = window.open(url, name, options);
      if (!w) return;  // refused by a pop-up blocker
      w.opener = null;
      if (name) namedWindows[name] = { w, url };
    },
    // Puts the caret into an entry that the answer has just shown.
    Focus(id) {
      const el = byId(id);
      if (el && !el.disabled && shown(el)) el.focus();
    },
  };
  window.NewWindow = library.NewWindow;

  function selectedTab(tabs) {
    const active = tabs.querySelector('[role=tab][aria-selected=true]');
    return active ? Number(active.dataset.tab) : 0;
  }

  function collectValues() {
    const values = {};
    for (const el of document.querySelectorAll('[data-in]')) {
      switch (el.dataset.in) {
        case 'edit': values[el.id] = el.value; break;
        case 'items': values[el.id] = el.selectedIndex; break;
        case 'check': values[el.id] = el.checked; break;
        case 'tabs': values[el.id] = selectedTab(el); break;
        case 'file':
          if (chosenFiles[el.id]) {
            values[el.id] = chosenFiles[el.id];
            delete chosenFiles[el.id];
          }
          break;
      }
    }
    return values;
  }

  // Messages are shown one after another in the page's modal dialog, which
  // takes the focus and gives it back when dismissed.
  function showMessage(text) {
    return new Promise((resolve) => {
      const dialog = byId('k-dialog');
      const previous = document.activeElement;
      byId('k-dialog-text').textContent = text;
      dialog.addEventListener('close', () => {
        if (previous && previous.focus && previous.offsetParent !== null) previous.focus();
        resolve();
      }, { once: true });
      dialog.showModal();
      byId('k-dialog-ok').focus();
    });
  }

  function applyColors(root) {
    for (const el of root.querySelectorAll('[data-bg]')) el.style.backgroundColor = el.dataset.bg;
    for (const el of root.querySelectorAll('[data-fg]')) el.style.color = el.dataset.fg;
  }

  // Changes the grid in place, cell by cell, so that a screen reader reading
  // out the results region hears the values that changed, not the whole grid.
  function fillGrid(table, rows) {
    const body = table.tBodies[0];
    while (body.rows.length > rows.length) body.deleteRow(-1);
    rows.forEach((cells, r) => {
      const tr = body.rows[r] || body.insertRow();
      while (tr.cells.length > cells.length) tr.deleteCell(-1);
      cells.forEach(([text, bg, fg, align, bold], c) => {
        const td = tr.cells[c] || tr.insertCell();
        if (td.textContent !== text) td.textContent = text;
        td.className = 'al-' + align + (bold ? ' bold' : '');
        td.style.backgroundColor = bg || '';
        td.style.color = fg || '';
      });
    });
  }

  function selectTab(tabs, index) {
    tabs.querySelectorAll('[role=tab]').forEach((b, i) => b.setAttribute('aria-selected', String(i === index)));
    tabs.querySelectorAll(':scope > .k-tabpage').forEach((p, i) => p.classList.toggle('k-inactive', i !== index));
  }

  // A list box shows all its entries, up to maxListRows.
  function fitList(list) {
    list.size = Math.max(2, Math.min(list.options.length, maxListRows));
  }

  function showUnits() {
    for (const [entryId, listId] of Object.entries(presentation.units)) {
      const unit = byId(entryId + '__unit');
      const list = byId(listId);
      if (!unit || !list) continue;
      const option = list.options[list.selectedIndex];
      unit.textContent = option ? option.textContent.trim() : '';
    }
  }

  // Structure first (list entries, grid cells, ranges), then what refers to it.
  const firstProperties = new Set(['items', 'cells', 'min', 'max']);

  // `sent` holds the values the request carried: an entry whose text the
  // user has changed since then keeps it.
  function applyChange(change, sent) {
    const { id, p, v } = change;
    const el = byId(id);
    if (!el) return;
    switch (p) {
      case 'visible': boxOf(id).hidden = !v; break;
      case 'enabled': el.disabled = !v; break;
      case 'hint': if (v) el.title = v; else el.removeAttribute('title'); break;
      case 'caption': (byId(id + '__cap') || el).textContent = v; break;
      case 'text':
        if (sent && typeof sent[id] === 'string' && el.value !== sent[id]) break;
        if (el.value !== v) el.value = v;
        break;
      case 'password': el.type = v ? 'password' : 'text'; break;
      case 'items':
        el.replaceChildren(...v.map((t) => new Option(t)));
        if (el.classList.contains('k-list')) fitList(el);
        break;
      case 'itemIndex': el.selectedIndex = v; break;
      case 'checked':
        if (el.tagName === 'INPUT') el.checked = v;
        else if (v) el.setAttribute('aria-checked', 'true');
        else el.removeAttribute('aria-checked');
        break;
      case 'src': el.src = v; break;
      case 'cells': fillGrid(el, v); break;
      case 'rowVisible': Array.from(el.tBodies[0].rows).forEach((r, i) => { r.hidden = !v[i]; }); break;
      case 'min': el.dataset.min = v; break;
      case 'max': el.max = v - Number(el.dataset.min || 0); break;
      case 'position': el.value = v - Number(el.dataset.min || 0); break;
      case 'tabIndex': selectTab(el, v); break;
    }
  }

  async function applyAnswer(answer, sent) {
    const changes = answer.changes || [];
    changes.filter((c) => firstProperties.has(c.p)).forEach((c) => applyChange(c, sent));
    changes.filter((c) => !firstProperties.has(c.p)).forEach((c) => applyChange(c, sent));
    showUnits();
    for (const text of answer.messages || []) await showMessage(text);
    for (const call of answer.calls || []) {
      const f = library[call.f];
      if (f) f(...call.a);
    }
    if (answer.download) location.href = 'download';
    if (answer.goto) location.href = answer.goto;
    else if (answer.reload) location.reload();
  }

  const visibleEntries = () =>
    new Set(Array.from(document.querySelectorAll('input[data-in=edit]')).filter((el) => shown(el)));

  // A menu item that shows one entry (a password box, say) leaves the caret
  // in it, as the user's next step is to type there.
  function focusShownEntry(before) {
    const appeared = Array.from(visibleEntries()).filter((el) => !before.has(el) && !el.disabled);
    const focus = document.activeElement;
    const idle = !focus || focus === document.body || Boolean(focus.closest('.k-menubar'));
    if (appeared.length === 1 && idle) appeared[0].focus();
  }

  async function post(event) {
    const values = collectValues();
    const body = JSON.stringify({
      page: pageSerial, control: event.control, event: event.event,
      params: event.params, values,
    });
    const source = byId(event.control);
    const entriesBefore = source && source.closest('.k-menubar') ? visibleEntries() : null;
    let response;
    try {
      response = await fetch('event', {
        method: 'POST', headers: { 'Content-Type': 'application/json' }, body, cache: 'no-store',
      });
    } catch (e) {
      await showMessage('The server cannot be reached.');
      return;
    }
    const type = response.headers.get('Content-Type') || '';
    if (!type.startsWith('application/json')) {
      // Not an answer of this page (the session has ended): show what the server says.
      location.reload();
      return;
    }
    const answer = await response.json();
    if (!response.ok) {
      await showMessage(answer.error || 'The request was refused.');
      return;
    }
    await applyAnswer(answer, values);
    if (entriesBefore) focusShownEntry(entriesBefore);
  }

  // While events are on their way, the page says so (a busy pointer).
  async function drain() {
    if (busy) return;
    busy = true;
    document.body.dataset.busy = 'true';
    try {
      while (queue.length > 0) await post(queue.shift());
    } finally {
      busy = false;
      delete document.body.dataset.busy;
    }
  }

  // Events of one page go to the server one after another, in order.
  function send(control, event, params) {
    queue.push({ control, event, params: params || {} });
    drain();
  }

  function readFile(input) {
    const file = input.files && input.files[0];
    if (!file) return Promise.resolve();
    return new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => {
        const url = String(reader.result);
        chosenFiles[input.id] = { name: file.name, base64: url.slice(url.indexOf(',') + 1) };
        resolve();
      };
      reader.onerror = () => resolve();
      reader.readAsDataURL(file);
    });
  }

  // ---- Number entries -------------------------------------------------------
  // An entry with a key handler holds a number (unless it is marked
  // text-entry): it takes digits, a decimal point and a minus sign. A comma
  // is the decimal point written the other way. Anything else is refused
  // where it is typed or pasted, and a hint beside the entry says what was
  // refused; the rest of a paste goes in.

  const numberCharacter = /^[0-9.-]$/;
  const hintTime = 4000;
  let refusedHint = null;
  let hintTimer = 0;

  function hintElement() {
    if (!refusedHint) {
      refusedHint = document.createElement('div');
      refusedHint.id = 'k-refused';
      refusedHint.className = 'k-refused';
      refusedHint.setAttribute('role', 'status');
      document.body.appendChild(refusedHint);
    }
    return refusedHint;
  }

  function describeRefused(chars) {
    const names = [...new Set(chars)].slice(0, 5).map((c) => (c.trim() ? `“${c}”` : 'a space'));
    return names.join(', ');
  }

  function showRefused(entry, letters, secondPoints) {
    const parts = [];
    if (letters.length) {
      parts.push(`${describeRefused(letters)} not typed: only digits, a decimal point and a minus sign can be typed here.`);
    }
    if (secondPoints) parts.push('“,” not typed: the number already has a decimal point.');
    const hint = hintElement();
    hint.textContent = parts.join(' ');
    const box = entry.getBoundingClientRect();
    hint.style.left = `${box.left + window.scrollX}px`;
    hint.style.top = `${box.bottom + window.scrollY + 4}px`;
    clearTimeout(hintTimer);
    hintTimer = setTimeout(() => { hint.textContent = ''; }, hintTime);
  }

  function insertText(entry, text) {
    // As typed text, so the browser's undo knows it; by hand where the
    // browser offers no editing command.
    if (!document.execCommand('insertText', false, text)) {
      const start = entry.selectionStart;
      entry.setRangeText(text, start, entry.selectionEnd, 'end');
      entry.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }

  // An entry marked text-entry (a file name, say) takes any text.
  function filterNumberInput(entry, e) {
    if (entry.type === 'password' || entry.classList.contains('text-entry')) return;
    if (!e.inputType.startsWith('insert')) return;
    const data = e.data ?? (e.dataTransfer ? e.dataTransfer.getData('text/plain') : null);
    if (data === null || data === '') return;
    const start = entry.selectionStart ?? entry.value.length;
    const end = entry.selectionEnd ?? start;
    const kept = entry.value.slice(0, start) + entry.value.slice(end);
    let hasPoint = kept.includes('.') || data.includes('.');
    let taken = '';
    const letters = [];
    let secondPoints = 0;
    for (const c of data) {
      if (numberCharacter.test(c)) {
        taken += c;
      } else if (c === ',' && !hasPoint) {
        taken += '.';
        hasPoint = true;
      } else if (c === ',') {
        ++secondPoints;
      } else if (c !== '\n' && c !== '\r') {
        letters.push(c);
      }
    }
    // Text being composed (an input method) cannot be refused while it is
    // composed; the server refuses a text that is not a number.
    if (taken === data || !e.cancelable) return;
    e.preventDefault();
    if (taken) insertText(entry, taken);
    if (letters.length || secondPoints) showRefused(entry, letters, secondPoints);
  }

  function wireNumberEntry(el) {
    // The hint's live region is there before it speaks, or screen readers
    // may miss its first words.
    hintElement();
    el.addEventListener('beforeinput', (e) => filterNumberInput(el, e));
    // Only Enter means something to the server: the entry is complete.
    el.addEventListener('keydown', (e) => {
      if (e.keyCode !== 13 || e.isComposing) return;
      e.preventDefault();
      send(el.id, 'keydown', { Which: '13' });
    });
  }

  // ---- Wiring ---------------------------------------------------------------

  function wire(el) {
    const events = (el.dataset.ev || '').split(' ').filter(Boolean);
    for (const event of events) {
      if (event === 'click') {
        el.addEventListener('click', (e) => {
          if (el.tagName === 'A') e.preventDefault();
          send(el.id, 'click');
        });
        if (el.tagName === 'IMG') {
          el.addEventListener('keydown', (e) => {
            if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); el.click(); }
          });
        }
      } else if (event === 'keydown') {
        wireNumberEntry(el);
      } else if (event === 'change' && el.dataset.in === 'file') {
        el.addEventListener('change', async () => { await readFile(el); send(el.id, 'change'); });
      } else if (event === 'change' && el.dataset.in === 'tabs') {
        el.addEventListener('k-tab', () => send(el.id, 'change'));
      } else {
        el.addEventListener(event, () => send(el.id, event));
      }
    }
  }

  // A click on a tab title changes the page only when it is another tab;
  // the tab shown already sends nothing.
  function wireTabs(tabs) {
    tabs.querySelectorAll(':scope > .k-tablist > [role=tab]').forEach((button) => {
      button.addEventListener('click', () => {
        const index = Number(button.dataset.tab);
        if (index === selectedTab(tabs)) return;
        selectTab(tabs, index);
        tabs.dispatchEvent(new Event('k-tab'));
      });
    });
  }

  // Menus open on a click (or Enter) on their title and close when one of
  // their items is chosen, on a click elsewhere, on Escape and when the focus
  // leaves the menu bar. While a menu is open, pointing at another title or
  // submenu opens that one.
  function wireMenus() {
    const bar = document.querySelector('.k-menubar');
    if (!bar) return;
    const setOpen = (item, open) => {
      item.classList.toggle('open', open);
      const title = item.querySelector(':scope > button[aria-haspopup]');
      if (title) title.setAttribute('aria-expanded', String(open));
      if (!open) item.querySelectorAll('.open').forEach((o) => setOpen(o, false));
    };
    const openOnly = (item) => {
      item.parentElement.querySelectorAll(':scope > .open').forEach((o) => { if (o !== item) setOpen(o, false); });
      setOpen(item, true);
    };
    const closeAll = () => bar.querySelectorAll('.open').forEach((o) => setOpen(o, false));
    const topTitleOf = (el) => {
      const top = el.closest('.k-menubar > ul > li');
      return top ? top.querySelector(':scope > button') : null;
    };

    for (const title of bar.querySelectorAll('button[aria-haspopup]')) {
      title.setAttribute('aria-expanded', 'false');
      title.addEventListener('click', () => {
        const item = title.parentElement;
        if (item.classList.contains('open')) setOpen(item, false);
        else openOnly(item);
      });
    }
    for (const choice of bar.querySelectorAll('button[role=menuitem]:not([aria-haspopup])')) {
      choice.addEventListener('click', () => {
        const title = topTitleOf(choice);
        closeAll();
        // The chosen item is hidden now; the focus goes back to its menu's title.
        if (title && title !== choice) title.focus({ preventScroll: true });
      });
    }
    bar.addEventListener('mouseover', (e) => {
      const item = e.target.closest('li');
      if (!item || !bar.querySelector('.open')) return;
      const siblings = item.parentElement;
      const anyOpen = siblings.querySelector(':scope > .open');
      if (item.classList.contains('k-submenu') && !item.classList.contains('open')) {
        if (anyOpen || siblings.closest('li')) openOnly(item);
      } else if (!item.classList.contains('k-submenu') && siblings.closest('li')) {
        siblings.querySelectorAll(':scope > .open').forEach((o) => setOpen(o, false));
      }
    });
    bar.addEventListener('focusout', (e) => {
      if (!e.relatedTarget || !bar.contains(e.relatedTarget)) {
        // A click on a title moves the focus inside the bar after this event.
        setTimeout(() => { if (!bar.contains(document.activeElement)) closeAll(); }, 0);
      }
    });
    document.addEventListener('click', (e) => {
      if (!bar.contains(e.target)) closeAll();
    });
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || !bar.querySelector('.open')) return;
      const title = topTitleOf(document.activeElement || bar);
      closeAll();
      if (title) title.focus();
    });
  }

  // The skip link moves the focus to the first entry without changing the
  // page's address.
  function wireSkipLink() {
    const link = byId('k-skip');
    if (!link) return;
    link.addEventListener('click', (e) => {
      const target = byId(link.hash.slice(1));
      if (!target) return;
      e.preventDefault();
      target.focus();
    });
  }

  function presentPage() {
    for (const id of presentation.live) {
      const region = byId(id);
      if (region) region.setAttribute('aria-live', 'polite');
    }
    for (const [entryId, listId] of Object.entries(presentation.units)) {
      const entry = byId(entryId);
      const list = byId(listId);
      if (!entry || !list) continue;
      const unit = document.createElement('span');
      unit.id = entryId + '__unit';
      unit.className = 'k-unit';
      entry.after(unit);
      entry.setAttribute('aria-describedby', unit.id);
      list.addEventListener('change', showUnits);
    }
    showUnits();
    document.querySelectorAll('select.k-list').forEach(fitList);
  }

  function start() {
    applyColors(document);
    presentPage();
    document.querySelectorAll('[data-ev]').forEach(wire);
    document.querySelectorAll('.k-tabs').forEach(wireTabs);
    wireMenus();
    wireSkipLink();
    const pending = byId('k-pending');
    if (pending) applyAnswer(JSON.parse(pending.textContent || '{}'), null);
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
