// What the browser checks share about the page.

// Polls test() every 50 ms until it gives a value, for at most seconds; a page that reported its own
// failure (window.quilloFailed) or a timeout goes to fail(why).
export async function waitUntil(page, what, test, seconds, fail) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const failed = await page.evaluate(() => window.quilloFailed ?? null);
    if (failed) fail(failed);
    const value = await test();
    if (value) return value;
    if (Date.now() > until) fail('timed out waiting for ' + what);
    await page.waitForTimeout(50);
  }
}
