// Two kesu-server instances behind a real nginx running the shipped
// deploy/nginx/kesu.conf, with only its ports and the installed files folder
// changed: sessions are spread over the instances, every request of a session
// reaches the instance holding it, and when that instance is gone its users
// get the timeout page, never a proxy error.
//
// Needs KESU_SERVER (the server binary), KESU_FILES (the installed files) and
// KESU_NGINX_CONF (the shipped file); KESU_NGINX may name the nginx binary.
// Only 127.0.0.1 is contacted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, constants, chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const serverBinary = process.env.KESU_SERVER;
const installedFiles = process.env.KESU_FILES;
const shippedConf = process.env.KESU_NGINX_CONF;
assert.ok(serverBinary && installedFiles && shippedConf, 'KESU_SERVER, KESU_FILES and KESU_NGINX_CONF must be set');

const SESSIONS = 200;
const PARALLEL = 8;  // sessions driven at once, each its requests in order
// The instances end idle sessions after 10 minutes while the installed
// Timeout.htm says 20: a timeout page naming 10 minutes was made by a live
// instance, one naming 20 is nginx's static copy.
const TIMEOUT_ARGS = ['--session-timeout', '600'];
const LIVE_TIMEOUT_TEXT = '<span id="SessionTimeout">10 minutes</span>';
const STATIC_TIMEOUT_TEXT = '<span id="SessionTimeout">20 minutes</span>';
const AGENT = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36';
// A session URL; an instance's name and a dash lead the identifier.
const SESSION_URL = /^\/s\/(?:([a-z0-9]{1,16})-)?[A-Za-z0-9_-]{22}\/$/;

// ---- processes and folders, all ended or removed however the test ends ----

const children = new Set();
const folders = new Set();

function tempFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `kesu-nginx-${name}-`));
  folders.add(folder);
  return folder;
}

function cleanUpNow() {
  for (const child of children) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
}
process.on('exit', cleanUpNow);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => { cleanUpNow(); process.exit(128 + (signal === 'SIGINT' ? 2 : 15)); });
}

// Starts a program and keeps the end of what it writes, for the message of a
// failure; the pipes are always drained so a chatty process never blocks.
function launch(file, args) {
  const child = spawn(file, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  children.add(child);
  child.output = '';
  const keep = (chunk) => { child.output = (child.output + chunk).slice(-20000); };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  child.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

async function stop(child, signal = 'SIGTERM') {
  if (child.exitCode === null && child.signalCode === null) child.kill(signal);
  const status = await child.exited;
  children.delete(child);
  return status;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A kesu-server on `port` (0: a free one); resolves once it listens.
async function startServer(port, extraArgs) {
  const data = tempFolder('sessions');
  const child = launch(serverBinary, ['--port', String(port), '--bind', '127.0.0.1', '--files', installedFiles,
    '--session-data', data, ...TIMEOUT_ARGS, ...extraArgs]);
  const listening = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`kesu-server did not start:\n${child.output}`)), 30000);
    child.stdout.on('data', () => {
      const m = child.output.match(/listening on http:\/\/[\d.]+:(\d+)\//);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    child.exited.then(({ code }) => { clearTimeout(timer); reject(new Error(`kesu-server exited with ${code}:\n${child.output}`)); });
  });
  return { child, port: listening, data };
}

// Stops an instance as systemd would, and checks it stopped cleanly.
async function stopServer(server) {
  const status = await stop(server.child);
  assert.deepEqual(status, { code: 0, signal: null }, `kesu-server did not stop cleanly:\n${server.child.output}`);
  rmSync(server.data, { recursive: true, force: true });
}

function findNginx() {
  const candidates = process.env.KESU_NGINX ? [process.env.KESU_NGINX]
    : [...(process.env.PATH ?? '').split(delimiter).filter(Boolean), '/usr/sbin', '/usr/local/sbin'].map((d) => join(d, 'nginx'));
  for (const file of candidates) {
    try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
  }
  throw new Error(`nginx not found (looked for ${candidates.join(', ')}): install it, scripts/setup does`);
}

// Replaces `from` in `text`, which must hold it exactly `count` times: a
// change in the shipped file's form fails here instead of testing another
// configuration.
function replaceExactly(text, from, to, count) {
  const found = text.split(from).length - 1;
  assert.equal(found, count, `the shipped nginx file should hold "${from}" ${count} times, not ${found}`);
  return text.split(from).join(to);
}

// nginx as an ordinary process in a folder of its own, in the foreground,
// serving the shipped file.
async function startNginx(port, portA, portB) {
  const binary = findNginx();
  const prefix = tempFolder('proxy');
  // Run as root (a container), nginx's workers drop to another user, which
  // must reach the temporary folders inside the prefix.
  chmodSync(prefix, 0o755);
  let conf = readFileSync(shippedConf, 'utf8');
  conf = replaceExactly(conf, 'listen 80;', `listen 127.0.0.1:${port};`, 1);
  conf = replaceExactly(conf, '127.0.0.1:8881;', `127.0.0.1:${portA};`, 1);
  conf = replaceExactly(conf, '127.0.0.1:8881 ', `127.0.0.1:${portA} `, 1);
  conf = replaceExactly(conf, '127.0.0.1:8882;', `127.0.0.1:${portB};`, 1);
  conf = replaceExactly(conf, '127.0.0.1:8882 ', `127.0.0.1:${portB} `, 1);
  conf = replaceExactly(conf, '/usr/share/kesu/files/', `${installedFiles}/`, 1);
  writeFileSync(join(prefix, 'kesu.conf'), conf);
  for (const dir of ['logs', 'temp']) mkdirSync(join(prefix, dir));
  writeFileSync(join(prefix, 'nginx.conf'), [
    `pid ${prefix}/logs/nginx.pid;`,
    `error_log ${prefix}/logs/error.log warn;`,
    'worker_processes 1;',
    'events {}',
    'http {',
    ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((t) => `    ${t}_temp_path ${prefix}/temp/${t};`),
    '    access_log off;',
    `    include ${prefix}/kesu.conf;`,
    '}',
    ''].join('\n'));
  const child = launch(binary, ['-p', `${prefix}/`, '-c', join(prefix, 'nginx.conf'), '-e', 'stderr', '-g', 'daemon off;']);
  // Ready once it accepts connections; bounded, and a failed start says why.
  for (let attempt = 0; ; ++attempt) {
    if (child.exitCode !== null) throw new Error(`nginx exited with ${child.exitCode}:\n${child.output}`);
    if (await accepts(port)) break;
    if (attempt >= 200) throw new Error(`nginx did not start:\n${child.output}`);
    await sleep(50);
  }
  return { child, port, prefix };
}

function accepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => { socket.destroy(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
}

// ---- HTTP as the browser speaks it ----

const agent = new http.Agent({ keepAlive: true, maxSockets: PARALLEL });

function request(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const headers = { 'User-Agent': AGENT };
    if (body !== undefined) {
      headers['Content-Type'] = 'application/json';
      headers['Content-Length'] = Buffer.byteLength(body);
    }
    const req = http.request({ host: '127.0.0.1', port, method, path, headers, agent }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: text }));
      res.on('error', reject);
    });
    // Not a measurement: only keeps a lost answer from hanging the test.
    req.setTimeout(60000, () => req.destroy(new Error(`no answer to ${method} ${path}`)));
    req.on('error', reject);
    req.end(body);
  });
}

const post = (port, path, event) => request(port, 'POST', path, JSON.stringify(event));

// Runs fn over items, `limit` at a time.
async function eachLimited(items, limit, fn) {
  let next = 0;
  await Promise.all(Array.from({ length: limit }, async () => {
    while (next < items.length) {
      const i = next++;
      await fn(items[i], i);
    }
  }));
}

// Opens a session from the entry page; returns its URL and instance tag
// ('' from a server without an instance name).
async function openSession(port) {
  const entry = await request(port, 'GET', '/');
  assert.equal(entry.status, 303, `GET / answered ${entry.status}: ${entry.body.slice(0, 200)}`);
  const url = entry.headers.location;
  const m = SESSION_URL.exec(url ?? '');
  assert.ok(m, `not a session URL: ${url}`);
  return { url, tag: m[1] ?? '' };
}

// The product picture leads to the sizing page, which the browser loads.
async function enterSizingPage(port, session) {
  const click = await post(port, session.url + 'event', { control: 'ProductPicture', event: 'click' });
  assert.equal(click.status, 200);
  const page = await request(port, 'GET', session.url);
  assert.equal(page.status, 200);
  assert.match(page.body, /id="ResultGrid"/);
  return [click, page];
}

// Sizing cases: a session with variant v enters these values one after the
// other, each with Enter in the inlet pressure. Every step changes the inlet
// pressure, so every answer carries a new results grid; the variants differ
// in flow, so an answer given to another session's case would show.
const VARIANTS = 8;
const STEPS_BEFORE_STOP = 3;
function sizingEvent(variant, step) {
  return {
    control: 'InletPressEdit', event: 'keydown', params: { Which: '13' },
    values: { InletPressEdit: String(100 + 15 * step + variant), OutletPressEdit: '60', Flowedit: String(10 + 7 * variant) },
  };
}

// The answer with the session's own identifier taken out, for comparing
// answers of different sessions and servers character for character.
function comparable(answer, session) {
  return answer.body.split(session.url).join('/s/{session}/');
}

// The value column of the results grid an answer sets.
function resultCells(body) {
  const grid = JSON.parse(body).changes.find((c) => c.id === 'ResultGrid' && c.p === 'cells');
  return grid ? grid.v.map((row) => row[1][0]) : null;
}

function assertTimeoutPage(answer, what, timeoutText) {
  assert.equal(answer.status, 404, `${what}: answered ${answer.status}: ${answer.body.slice(0, 200)}`);
  assert.match(answer.headers['content-type'] ?? '', /^text\/html/, what);
  assert.ok(answer.body.includes('Your session has ended'), `${what}: not the timeout page: ${answer.body.slice(0, 200)}`);
  assert.ok(answer.body.includes(timeoutText), `${what}: not naming ${timeoutText}`);
}

// What the page asks of a session, by the session's own URL.
const SESSION_REQUESTS = [
  ['the page', (p, s) => request(p, 'GET', s.url)],
  ['an event', (p, s) => post(p, s.url + 'event', sizingEvent(0, STEPS_BEFORE_STOP))],
  ['a cached report', (p, s) => request(p, 'GET', s.url + 'cache/Report.pdf')],
  ['the download', (p, s) => request(p, 'GET', s.url + 'download')],
];

// ---- the setup: a direct server for the expected answers, two instances, nginx ----

const env = { direct: null, a: null, b: null, nginx: null, portA: 0, portB: 0, sessions: [], expected: [] };

before(async () => {
  findNginx();  // before anything starts: a missing nginx is the whole message
  const ports = new Set();
  while (ports.size < 3) ports.add(await freePort());
  const [portNginx, portA, portB] = [...ports];
  Object.assign(env, { portA, portB });

  // The expected answers: each variant sized by one server alone, without
  // proxy or instance name.
  env.direct = await startServer(0, []);
  for (let v = 0; v < VARIANTS; ++v) {
    const session = await openSession(env.direct.port);
    await enterSizingPage(env.direct.port, session);
    const answers = [];
    for (let step = 0; step <= STEPS_BEFORE_STOP + 1; ++step) {
      const answer = await post(env.direct.port, session.url + 'event', sizingEvent(v, step));
      assert.equal(answer.status, 200);
      const cells = resultCells(answer.body);
      assert.ok(cells, `variant ${v} step ${step}: no results grid in ${answer.body.slice(0, 200)}`);
      assert.match(cells[1], /^\d+\.\d\d$/, `variant ${v} step ${step}: no calculated Cv`);
      answers.push(comparable(answer, session));
    }
    env.expected.push(answers);
  }
  await stopServer(env.direct);
  env.direct = null;
  // Different cases, different answers: the comparison below can tell them apart.
  assert.equal(new Set(env.expected.flat()).size, VARIANTS * (STEPS_BEFORE_STOP + 2));

  const instanceArgs = (name) => ['--instance', name, '--trusted-proxy', '127.0.0.1', '--sessions-per-address', '1000'];
  env.a = await startServer(portA, instanceArgs('a'));
  env.b = await startServer(portB, instanceArgs('b'));
  env.instanceArgs = instanceArgs;
  env.nginx = await startNginx(portNginx, portA, portB);
});

after(async () => {
  agent.destroy();
  if (env.nginx) {
    const status = await stop(env.nginx.child, 'SIGQUIT');
    if (status.code !== 0) console.log(`nginx exited with ${status.code}:\n${env.nginx.child.output}`);
  }
  for (const s of [env.direct, env.a, env.b]) if (s && s.child.exitCode === null) await stop(s.child);
  cleanUpNow();
});

// The sessions the first test opened, which the later ones go on with.
function openedSessions(tag) {
  assert.ok(env.sessions.length === SESSIONS && env.sessions.every(Boolean), 'needs the sessions of the first test');
  return tag === undefined ? env.sessions : env.sessions.filter((s) => s.tag === tag);
}

const sizedAnswer = (answer, session, step) => {
  assert.equal(answer.status, 200, `${session.url} step ${step}: ${answer.status}: ${answer.body.slice(0, 200)}`);
  assert.equal(answer.headers['x-kesu-instance'], session.tag, `${session.url} answered by another instance`);
  const expected = env.expected[session.variant][step];
  if (comparable(answer, session) !== expected) {
    assert.deepEqual(resultCells(comparable(answer, session)), resultCells(expected),
      `${session.url} step ${step}: results differ from the server alone`);
    assert.equal(comparable(answer, session), expected, `${session.url} step ${step}: answer differs from the server alone`);
  }
};

test('new sessions are spread over both instances', async () => {
  const port = env.nginx.port;
  env.sessions = new Array(SESSIONS);
  await eachLimited([...Array(SESSIONS).keys()], PARALLEL, async (i) => {
    const session = await openSession(port);
    const page = await request(port, 'GET', session.url);
    assert.equal(page.status, 200, `${session.url}: ${page.status}`);
    assert.equal(page.headers['x-kesu-instance'], session.tag, `${session.url} served by another instance`);
    env.sessions[i] = { ...session, variant: i % VARIANTS };
  });
  const perInstance = {};
  for (const s of env.sessions) perInstance[s.tag] = (perInstance[s.tag] ?? 0) + 1;
  console.log(`sessions opened through nginx: ${SESSIONS}, per instance: a ${perInstance.a ?? 0}, b ${perInstance.b ?? 0}`);
  assert.deepEqual(Object.keys(perInstance).sort(), ['a', 'b']);
  assert.ok(perInstance.a >= SESSIONS / 4 && perInstance.b >= SESSIONS / 4, 'round robin should give each about half');
  assert.equal(new Set(env.sessions.map((s) => s.url)).size, SESSIONS);
});

test('every request of a session reaches its instance and sizes as the server alone does', async () => {
  const port = env.nginx.port;
  let events = 0;
  await eachLimited(openedSessions(), PARALLEL, async (session) => {
    for (const answer of await enterSizingPage(port, session)) {
      assert.equal(answer.headers['x-kesu-instance'], session.tag, `${session.url} answered by another instance`);
    }
    for (let step = 0; step < STEPS_BEFORE_STOP; ++step) {
      sizedAnswer(await post(port, session.url + 'event', sizingEvent(session.variant, step)), session, step);
      ++events;
    }
  });
  console.log(`sizing events through nginx: ${events} (${STEPS_BEFORE_STOP} per session, ${VARIANTS} cases), ` +
    'each answered by the session\'s instance, identical to the server alone');
});

test('requests that are no session of a live instance', async () => {
  const port = env.nginx.port;
  const other = '/s/zz-AAAAAAAAAAAAAAAAAAAAAA/';
  assertTimeoutPage(await request(port, 'GET', other), 'an unknown instance', LIVE_TIMEOUT_TEXT);
  assertTimeoutPage(await post(port, other + 'event', sizingEvent(0, 0)), 'an unknown instance', LIVE_TIMEOUT_TEXT);
  const gone = openedSessions()[0].url.replace(/-[A-Za-z0-9_-]{22}\//, '-BBBBBBBBBBBBBBBBBBBBBB/');
  assertTimeoutPage(await request(port, 'GET', gone), 'an unknown session of a live instance', LIVE_TIMEOUT_TEXT);
  // The server's counters stay inside: nginx answers these itself.
  for (const path of ['/metrics', '/metrics?format=text', '//metrics', '/%6Detrics', '/metrics/', '/./metrics']) {
    const answer = await request(port, 'GET', path);
    assert.equal(answer.status, 404, `${path}: ${answer.status}`);
    assert.equal(answer.headers['x-kesu-instance'], undefined, `${path} reached an instance`);
  }
});

test('when an instance stops, its users get the timeout page and the others go on', async () => {
  const port = env.nginx.port;
  const ofA = openedSessions('a');
  const ofB = openedSessions('b');
  await stopServer(env.a);
  env.a = null;
  const statuses = {};
  await eachLimited(ofA, PARALLEL, async (session) => {
    for (const [what, send] of SESSION_REQUESTS) {
      const answer = await send(port, session);
      statuses[answer.status] = (statuses[answer.status] ?? 0) + 1;
      assertTimeoutPage(answer, `${what} of ${session.url} with its instance down`, LIVE_TIMEOUT_TEXT);
      assert.equal(answer.headers['x-kesu-instance'], 'b');
    }
  });
  let sized = 0;
  await eachLimited(ofB, PARALLEL, async (session) => {
    sizedAnswer(await post(port, session.url + 'event', sizingEvent(session.variant, STEPS_BEFORE_STOP)),
      session, STEPS_BEFORE_STOP);
    ++sized;
  });
  console.log(`instance a stopped: ${ofA.length} sessions of a x ${SESSION_REQUESTS.length} requests answered ` +
    `${JSON.stringify(statuses)} with b's timeout page; ${sized} sessions of b sized on, all 200 with the same results`);
});

test('a restarted instance takes new sessions; the sessions it lost stay ended', async () => {
  const port = env.nginx.port;
  env.a = await startServer(env.portA, env.instanceArgs('a'));
  // nginx left the instance out of the rotation after it refused a
  // connection and tries it again a few seconds later: open sessions until it
  // has one (bounded), then both instances share new ones again.
  const opened = { a: 0, b: 0 };
  let attempts = 0;
  while (opened.a === 0) {
    assert.ok(++attempts <= 200, 'no new session on the restarted instance');
    opened[(await openSession(port)).tag] += 1;
    if (opened.a === 0) await sleep(100);
  }
  const next20 = { a: 0, b: 0 };
  for (let i = 0; i < 20; ++i) {
    const session = { ...(await openSession(port)), variant: i % VARIANTS };
    next20[session.tag] += 1;
    await enterSizingPage(port, session);
    sizedAnswer(await post(port, session.url + 'event', sizingEvent(session.variant, 0)), session, 0);
  }
  assert.ok(next20.a >= 5 && next20.b >= 5, `new sessions after the restart: ${JSON.stringify(next20)}`);
  // The restarted process knows nothing of the sessions of the one before.
  const ofA = openedSessions('a');
  await eachLimited(ofA, PARALLEL, async (session) => {
    const answer = await request(port, 'GET', session.url);
    assertTimeoutPage(answer, `${session.url} after its instance restarted`, LIVE_TIMEOUT_TEXT);
    assert.equal(answer.headers['x-kesu-instance'], 'a');
  });
  console.log(`instance a restarted: first new session on a after ${attempts} new sessions ` +
    `(${opened.b} on b meanwhile); the next 20 sessions: a ${next20.a}, b ${next20.b}, each sized; ` +
    `the ${ofA.length} sessions a held before still get the timeout page`);
});

test('with no instance up, sessions get nginx\'s copy of the timeout page', async () => {
  const port = env.nginx.port;
  const sessions = [openedSessions('a')[0], openedSessions('b')[0]];
  for (const instance of [env.a, env.b]) if (instance) await stopServer(instance);
  env.a = env.b = null;
  for (const session of sessions) {
    for (const [what, send] of SESSION_REQUESTS) {
      const answer = await send(port, session);
      assertTimeoutPage(answer, `${what} of ${session.url} with no instance`, STATIC_TIMEOUT_TEXT);
      assert.equal(answer.headers['x-kesu-instance'], undefined);
    }
  }
  console.log('no instance up: session requests answered 404 with the installed Timeout.htm, served by nginx');
});
