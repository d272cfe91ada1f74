// The page script: sends the events of the page's controls to the server
// with the values of all inputs, and applies the answer (changed properties,
// messages, script calls, downloads, moves to another page).
'use strict';

(function () {
  const pageSerial = Number(document.body.dataset.page);
  const chosenFiles = {};  // file chooser id -> {name, base64} not yet sent
  const queue = [];
  let busy = false;

  const byId = (id) => document.getElementById(id);
  // The element whose visibility shows or hides the control.
  const boxOf = (id) => byId(id + '__box') || byId(id);

  // The functions the server may queue for the page (AddToInitProc).
  const library = {
    NewWindow(url, name, options) {
      const external = new URL(url, location.href).origin !== location.origin;
      // Another site gets no handle on this page (its address holds the session).
      const features = external ? [options, 'noopener'].filter(Boolean).join(',') : options;
      window.open(url, name, features);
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

  function fillGrid(table, rows) {
    const body = table.tBodies[0];
    const hidden = Array.from(body.rows, (r) => r.hidden);
    body.replaceChildren(...rows.map((cells, r) => {
      const tr = document.createElement('tr');
      tr.hidden = Boolean(hidden[r]);
      for (const [text, bg, fg, align, bold] of cells) {
        const td = document.createElement('td');
        td.textContent = text;
        td.className = 'al-' + align + (bold ? ' bold' : '');
        if (bg) td.style.backgroundColor = bg;
        if (fg) td.style.color = fg;
        tr.appendChild(td);
      }
      return tr;
    }));
  }

  function selectTab(tabs, index) {
    tabs.querySelectorAll('[role=tab]').forEach((b, i) => b.setAttribute('aria-selected', String(i === index)));
    tabs.querySelectorAll(':scope > .k-tabpage').forEach((p, i) => p.classList.toggle('k-inactive', i !== index));
  }

  // Structure first (list entries, grid cells, ranges), then what refers to it.
  const firstProperties = new Set(['items', 'cells', 'min', 'max']);

  function applyChange(change) {
    const { id, p, v } = change;
    const el = byId(id);
    if (!el) return;
    switch (p) {
      case 'visible': boxOf(id).hidden = !v; break;
      case 'enabled': el.disabled = !v; break;
      case 'hint': if (v) el.title = v; else el.removeAttribute('title'); break;
      case 'caption': (byId(id + '__cap') || el).textContent = v; break;
      case 'text': if (el.value !== v) el.value = v; break;
      case 'password': el.type = v ? 'password' : 'text'; break;
      case 'items': el.replaceChildren(...v.map((t) => new Option(t))); break;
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

  async function applyAnswer(answer) {
    const changes = answer.changes || [];
    changes.filter((c) => firstProperties.has(c.p)).forEach(applyChange);
    changes.filter((c) => !firstProperties.has(c.p)).forEach(applyChange);
    for (const text of answer.messages || []) await showMessage(text);
    for (const call of answer.calls || []) {
      const f = library[call.f];
      if (f) f(...call.a);
    }
    if (answer.download) location.href = 'download';
    if (answer.goto) location.href = answer.goto;
    else if (answer.reload) location.reload();
  }

  async function post(event) {
    const body = JSON.stringify({
      page: pageSerial, control: event.control, event: event.event,
      params: event.params, values: collectValues(),
    });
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
    await applyAnswer(answer);
  }

  async function drain() {
    if (busy) return;
    busy = true;
    try {
      while (queue.length > 0) await post(queue.shift());
    } finally {
      busy = false;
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
        el.addEventListener('keydown', (e) => {
          const which = e.keyCode;
          if (which === 13) e.preventDefault();
          // After the key has changed the text.
          setTimeout(() => send(el.id, 'keydown', { Which: String(which) }), 0);
        });
      } else if (event === 'change' && el.dataset.in === 'file') {
        el.addEventListener('change', async () => { await readFile(el); send(el.id, 'change'); });
      } else if (event === 'change' && el.dataset.in === 'tabs') {
        el.addEventListener('k-tab', () => send(el.id, 'change'));
      } else {
        el.addEventListener(event, () => send(el.id, event));
      }
    }
  }

  function wireTabs(tabs) {
    tabs.querySelectorAll(':scope > .k-tablist > [role=tab]').forEach((button) => {
      button.addEventListener('click', () => {
        selectTab(tabs, Number(button.dataset.tab));
        tabs.dispatchEvent(new Event('k-tab'));
      });
    });
  }

  function wireMenus() {
    for (const button of document.querySelectorAll('.k-menubar button[aria-haspopup]')) {
      button.addEventListener('click', () => {
        const item = button.parentElement;
        const open = !item.classList.contains('open');
        item.parentElement.querySelectorAll(':scope > .open').forEach((o) => o.classList.remove('open'));
        item.classList.toggle('open', open);
      });
    }
    document.addEventListener('click', (e) => {
      if (!e.target.closest('.k-menubar') || !e.target.closest('[aria-haspopup]')) {
        document.querySelectorAll('.k-menubar .open').forEach((o) => o.classList.remove('open'));
      }
    });
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') document.querySelectorAll('.k-menubar .open').forEach((o) => o.classList.remove('open'));
    });
  }

  function start() {
    applyColors(document);
    document.querySelectorAll('[data-ev]').forEach(wire);
    document.querySelectorAll('.k-tabs').forEach(wireTabs);
    wireMenus();
    const pending = byId('k-pending');
    if (pending) applyAnswer(JSON.parse(pending.textContent || '{}'));
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
