// The remote configuration update in the browser build, against a real HTTPS server on the loopback:
// quillo-config makes a test certificate, two Ed25519 keys and a signed pack (a language table inside a
// zip archive, and a plain table; and a pack whose archive climbs out of its folder), and serves them; headless Chromium trusts that one certificate's key
// and nothing else (--ignore-certificate-errors-spki-list). The page then starts
//   1. with a public key that did not sign the pack, and then with the right key but without WebCrypto:
//      the update is refused and nothing changes; then with the climbing archive: it is refused;
//   2. with the key that signed it: the files arrive and the archive is unpacked;
//   3. with no update at all: the main screen shows the delivered text, kept in the browser's storage.
//
//   node tests/web/update.mjs BUILD_DIR QUILLO_CONFIG
//
// BUILD_DIR holds the page (build/web/app/quillo), QUILLO_CONFIG is the desktop build's tool. Exit 0 when
// every check passed, 1 with the reason otherwise.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitUntil } from './page.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const [buildArg, toolArg] = process.argv.slice(2);
if (!buildArg || !toolArg) {
  console.error('usage: node tests/web/update.mjs BUILD_DIR QUILLO_CONFIG');
  process.exit(2);
}
const buildDir = path.resolve(buildArg);
const tool = path.resolve(toolArg);
const started = Date.now();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillo-web-update-'));
let updateServer = null;

function fail(why) {
  console.error('web update check: ' + why);
  if (updateServer) updateServer.kill();
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
}
const config = (...args) => execFileSync(tool, args, { encoding: 'utf8' });

// The pack: the English table with one text changed, zipped, and a plain notification table.
const english = JSON.parse(fs.readFileSync(path.join(repo, 'assets/Json/Other/Languages/English.json'), 'utf8'));
const shipped = english.Main_Chapters;
const delivered = 'Routes (delivered)';
english.Main_Chapters = delivered;
const zipped = path.join(work, 'zipped');
fs.mkdirSync(path.join(zipped, 'Json/Other/Languages'), { recursive: true });
fs.writeFileSync(path.join(zipped, 'Json/Other/Languages/English.json'), JSON.stringify(english, null, 1));
const plain = path.join(work, 'plain');
fs.mkdirSync(path.join(plain, 'Json/Other'), { recursive: true });
const notification = fs.readFileSync(path.join(repo, 'assets/Json/Other/cfgNotification.json'), 'utf8');
fs.writeFileSync(path.join(plain, 'Json/Other/cfgNotification.json'), notification);
const served = path.join(work, 'served');
const good = path.join(served, 'good');
config('cert', path.join(work, 'cert'));
config('keygen', path.join(work, 'key'));
config('keygen', path.join(work, 'other'));
config('pack', plain, good, '--version', '2', '--sign', path.join(work, 'key'));
config('pack', zipped, good, '--version', '2', '--zip', 'Json.zip', '--sign', path.join(work, 'key'));
// A second pack, signed all the same, whose archive's entry climbs out of its folder: "Json/" becomes
// "../J/" in the local and the central header (the CRC covers the data only, so the archive reads).
const remote = (root) => path.join(root, 'Quillo/Production/Android/Configs', fs.readdirSync(path.join(root, 'Quillo/Production/Android/Configs'))[0]);
const archive = fs.readFileSync(path.join(remote(good), 'Json.zip'));
const entry = Buffer.from('Json/Other/Languages/English.json');
let patched = 0;
for (let at = archive.indexOf(entry); at >= 0; at = archive.indexOf(entry, at + 1), ++patched)
  archive.write('../J/', at, 'latin1');
if (patched !== 2) fail('the archive names its entry ' + patched + ' times, not twice');
fs.mkdirSync(path.join(work, 'climbing'));
fs.writeFileSync(path.join(work, 'climbing/Json.zip'), archive);
config('pack', path.join(work, 'climbing'), path.join(served, 'bad'), '--version', '2', '--sign',
       path.join(work, 'key'));

// The update server prints its port, and stops by itself after two minutes at the latest.
const certPem = fs.readFileSync(path.join(work, 'cert/cert.pem'), 'utf8');
updateServer = spawn(tool, ['serve', served, '--cert', path.join(work, 'cert/cert.pem'), '--key',
                            path.join(work, 'cert/key.pem'), '--log', path.join(work, 'requests.log'),
                            '--for', '120'], { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  let text = '';
  updateServer.stdout.on('data', (d) => {
    text += d;
    const m = /^(\d+)\n/.exec(text);
    if (m) resolve(m[1]);
  });
  updateServer.on('exit', (code) => reject(new Error('the update server ended with ' + code)));
}).catch((e) => fail(e.message));
const updateBase = `https://127.0.0.1:${port}/good`;
const badBase = `https://127.0.0.1:${port}/bad`;
// Chromium trusts the test certificate by its key's SHA-256, for this browser only.
const spki = new crypto.X509Certificate(certPem).publicKey.export({ type: 'spki', format: 'der' });
const spkiHash = crypto.createHash('sha256').update(spki).digest('base64');

const call = (page, name) =>
  page.evaluate((n) => {
    const f = window.Module && Module.calledRun && Module['_' + n];
    return f ? JSON.parse(Module.UTF8ToString(f())) : null;
  }, name);

const waitFor = (page, what, test, seconds) => waitUntil(page, what, test, seconds, fail);

// Opens the page with the given options and waits for the main screen; returns the page, the console's
// lines and the chapters button's text.
async function openMain(context, options, init = null) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  const query = options.length ? '?args=' + encodeURIComponent(options.join(' ')) : '';
  await page.goto(`${pageBase}/quillo.html${query}`);
  const text = await waitFor(page, 'the main screen', async () => {
    const state = await call(page, 'quillo_state');
    if (!state || state.scene !== 'MainScene') return null;
    const ui = await call(page, 'quillo_dump_ui');
    return ui?.objects?.find((o) => o.text === shipped || o.text === delivered)?.text ?? null;
  }, 60);
  return { page, lines, text };
}

const updateLine = (lines) => lines.find((l) => /update: downloaded=/.test(l)) ?? '(no update line)';

const pageServer = await serve(buildDir);
const pageBase = `http://127.0.0.1:${pageServer.address().port}`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox', '--ignore-gpu-blocklist',
         `--ignore-certificate-errors-spki-list=${spkiHash}`],
});
try {
  const profile = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true,
                                             isMobile: true });
  // The keys go where a player's files would be: the page's persistent folder.
  let { page, text } = await openMain(profile, []);
  if (text !== shipped) fail('before any update the chapters button reads ' + text);
  await page.evaluate(([good, bad]) => {
    FS.mkdirTree('/data/keys');
    FS.writeFile('/data/keys/good.pub', good);
    FS.writeFile('/data/keys/other.pub', bad);
    Module.quilloSync();
  }, [fs.readFileSync(path.join(work, 'key.pub'), 'utf8'), fs.readFileSync(path.join(work, 'other.pub'), 'utf8')]);
  await waitFor(page, 'the keys to reach IndexedDB', () => page.evaluate(() => !Module.quilloSyncing), 10);
  await page.close();

  let lines;
  ({ page, lines, text } = await openMain(profile, ['--update-base', updateBase, '--update-pubkey',
                                                    '/data/keys/other.pub']));
  await waitFor(page, 'the update to end', async () => lines.some((l) => /update: downloaded=/.test(l)), 20);
  if (!lines.some((l) => /signature does not check out/.test(l)))
    fail('a pack signed by another key was not refused: ' + updateLine(lines) + '\n' + lines.join('\n'));
  if (text !== shipped) fail('after a refused update the chapters button reads ' + text);
  console.log('web update check: another key\'s signature is refused, ' + updateLine(lines));
  await page.close();

  // A browser whose WebCrypto is missing (a page that is not a secure context, say) verifies nothing.
  ({ page, lines, text } = await openMain(profile, ['--update-base', updateBase, '--update-pubkey',
                                                    '/data/keys/good.pub'],
                                          () => Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined })));
  await waitFor(page, 'the update to end', async () => lines.some((l) => /update: downloaded=/.test(l)), 20);
  if (!lines.some((l) => /cannot verify Ed25519/.test(l)) || !lines.some((l) => /signature does not check out/.test(l)))
    fail('without WebCrypto the pack was not refused: ' + updateLine(lines) + '\n' + lines.join('\n'));
  if (text !== shipped) fail('after an update without WebCrypto the chapters button reads ' + text);
  console.log('web update check: without WebCrypto the signed pack is refused, ' + updateLine(lines));
  await page.close();

  // The desktop's archive checks hold in the page: the climbing entry is refused before anything is
  // written, and the archive is deleted to be fetched again.
  ({ page, lines, text } = await openMain(profile, ['--update-base', badBase, '--update-pubkey',
                                                    '/data/keys/good.pub']));
  await waitFor(page, 'the update to end', async () => lines.some((l) => /update: downloaded=/.test(l)), 20);
  if (!/downloaded=1 failed=0 refused=1/.test(updateLine(lines)) || !lines.some((l) => /unsafe entry name: \.\.\/J\//.test(l)))
    fail('the climbing archive was not refused: ' + updateLine(lines) + '\n' + lines.join('\n'));
  const escaped = await page.evaluate(() => FS.analyzePath('/data/quillo/Temp/J').exists ||
                                            FS.analyzePath('/data/quillo/J').exists || FS.analyzePath('/data/J').exists);
  if (escaped) fail('the climbing entry was written outside its folder');
  console.log('web update check: an archive entry that climbs out is refused, ' + updateLine(lines));
  await page.close();

  ({ page, lines, text } = await openMain(profile, ['--update-base', updateBase, '--update-pubkey',
                                                    '/data/keys/good.pub']));
  const line = updateLine(lines);
  if (!/downloaded=2 failed=0 refused=0 moved=2/.test(line))
    fail('the signed pack did not install: ' + line + '\n' + lines.join('\n'));
  // The language table was read for the loading screen, before the update: it takes effect on the next
  // start, like every delivered file the game had already read.
  if (text !== shipped) fail('during the start that installed it the chapters button reads ' + text);
  const files = await page.evaluate(() => {
    const root = '/data/quillo/' + FS.readdir('/data/quillo').find((n) => /^\d/.test(n));
    const read = (p) => (FS.analyzePath(root + '/' + p).exists ? FS.readFile(root + '/' + p, { encoding: 'utf8' }) : null);
    return { manifest: read('version_manifest.json'), notification: read('Json/Other/cfgNotification.json'),
             zip: FS.analyzePath(root + '/Json.zip').exists };
  });
  if (files.notification !== notification) fail('the plain table did not arrive whole');
  if (files.zip) fail('the archive was left beside what it held');
  if (!files.manifest || !JSON.parse(files.manifest).cfgs['Json.zip'])
    fail('the local manifest does not record the archive: ' + files.manifest);
  console.log(`web update check: the signed pack installed (${line})`);
  await waitFor(page, 'the update to reach IndexedDB', () => page.evaluate(() => !Module.quilloSyncing), 10);
  await page.close();

  ({ page, text } = await openMain(profile, []));
  if (text !== delivered) fail('after a reload without the update the chapters button reads ' + text);
  console.log(`web update check: after a reload the chapters button reads "${text}" from the delivered table`);
  await page.close();
} catch (e) {
  // A page that crashed or hung ends the check with the browser's reason.
  fail(e.message);
} finally {
  await browser.close();
  pageServer.close();
  updateServer.kill();
}
const log = fs.readFileSync(path.join(work, 'requests.log'), 'utf8');
fs.rmSync(work, { recursive: true, force: true });
// The refused run stops at the signature; the trusted run fetches the two files once.
const gets = log.split('\n').filter((l) => l.startsWith('GET '));
if (gets.filter((l) => /^GET \/good\/.*Json\.zip 200/.test(l)).length !== 1)
  fail('the archive was fetched other than once:\n' + log);
console.log(`web update check: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
