// Input to frame in the browser: the time from a mouse move's event to the
// next animation frame, on rotate3d's page during a panel drag against a page
// that only fills a canvas in JavaScript, in one run of one Chromium; and the
// sizes of what the page ships.
//
//   node bench/web/latency.mjs build/wasm/web   (after npm ci in tests/web)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';

import { launchBrowser } from '../../tests/web/session.mjs';

const built = path.resolve(process.argv[2] ?? 'build/wasm/web');
const Moves = 400;

async function latencies(browser, file, drag) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(pathToFileURL(file).href);
  await page.waitForSelector('html[data-ready]');
  await page.evaluate(() => {
    window.delays = [];
    window.addEventListener('pointermove', (event) => {
      const at = event.timeStamp;
      requestAnimationFrame((frame) => window.delays.push(frame - at));
    });
  });
  await page.mouse.move(drag.x, drag.y);
  await page.mouse.down();
  for (let i = 0; i < Moves; ++i) {
    await page.mouse.move(drag.x + (i % 40) - 20, drag.y + ((i * 7) % 40) - 20);
    // One move a frame, as a mouse gives them.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
  await page.mouse.up();
  const delays = (await page.evaluate(() => window.delays)).sort((a, b) => a - b);
  await page.close();
  return { median: delays[delays.length >> 1], p90: delays[Math.floor(delays.length * 0.9)], count: delays.length };
}

const browser = await launchBrowser('chromium', 1, false);
try {
  // The page's panel XY at its centre; the anchor's canvas where the drawing area is.
  const page = await latencies(browser, path.join(built, 'single/rotate3d.html'), { x: 364, y: 68 });
  const anchor = await latencies(browser, path.resolve(path.dirname(new URL(import.meta.url).pathname), 'js_only.html'),
    { x: 150, y: 150 });
  const ms = (value) => value.toFixed(2) + ' ms';
  console.log(`input to frame, rotate3d:        median ${ms(page.median)}, 90% ${ms(page.p90)} (${page.count} moves)`);
  console.log(`input to frame, JavaScript only: median ${ms(anchor.median)}, 90% ${ms(anchor.p90)} (${anchor.count} moves)`);
  console.log(`ratio of the medians: ${(page.median / anchor.median).toFixed(2)}`);
} finally {
  await browser.close();
}
for (const file of ['split/rotate3d.wasm', 'split/rotate3d.js', 'split/rotate3d.html', 'single/rotate3d.html']) {
  const bytes = fs.readFileSync(path.join(built, file));
  console.log(`${file}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);
}
