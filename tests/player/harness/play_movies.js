#!/usr/bin/env node
// Plays SWF movies in Ruffle inside headless Chromium and checks what they
// show and do, as their description files say:
//
//   node play_movies.js --modules NODE_MODULES --sets SETS.json [--only NAME]
//
// SETS.json lists movie sets: [ { "name", "movies": folder of the SWF files,
// "checks": description file, "out": folder for the screenshots } ]. All
// sets play in one browser. A description is
// { "movies": [ { "file": "x.swf", "steps": [...] } ] }.
// Steps run in order, each an object with one of these keys:
//   { "waitUntil": ms }            until ms after the player's loadedmetadata
//   { "wait": ms }                 ms from now
//   { "pixels": [ { "at": [x, y], "rgb": [r, g, b], "note": "..." } ],
//     "tolerance": 8, "within": 2000 }
//                                  screenshots until every point is within
//                                  tolerance in each channel, for at most
//                                  `within` ms
//   { "click": [x, y] }            a click at stage pixel (x, y)
//   { "pointer": [x, y] }          the pointer moved to stage pixel (x, y)
//   { "press": [x, y] }            the pointer to (x, y) and the button down
//   { "release": true }            the button up where the pointer is
//   { "type": "text" }             keys typed into the focused element
//   { "fscommands": [ { "command": "c", "args": "a" } ], "timeout": ms }
//                                  these calls arrived, in this order
//   { "image": "x.png", "offset": [dx, dy], "regions": [[x, y, w, h], ...],
//     "shift": 2, "tolerance": 40, "share": 0.95, "within": 4000 }
//                                  screenshots until each region of the
//                                  picture x.png (beside the movie; its pixel
//                                  (x, y) is stage pixel (x + dx, y + dy))
//                                  shows on the stage, each moved by at most
//                                  `shift` pixels either way: `share` of its
//                                  pixels within tolerance in each channel
// Stage pixels count from the player's top-left corner; the player is as
// large as the movie's stage. A movie may list "allowErrors" (regular
// expressions); any other error the player or the page reports fails it.
// Chromium is found on PATH, or taken from $VIDLOMAR_CHROMIUM.
'use strict';

const fs = require('fs');
const path = require('path');
const { serve } = require('./server');
const { decodePng } = require('./png');
const {findChromium} = require('./chromium');

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    options[key] = argv[i + 1];
  }
  for (const key of ['modules', 'sets']) {
    if (!options[key]) throw new Error(`missing --${key}`);
  }
  return options;
}

// The stage size in pixels from the header RECT of an uncompressed SWF.
function stageSize(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString('latin1', 0, 3) !== 'FWS') throw new Error(`${file}: not an uncompressed SWF`);
  let bitPos = 8 * 8;
  const bits = (n) => {
    let value = 0;
    for (let i = 0; i < n; i++, bitPos++) {
      value = value * 2 + ((bytes[bitPos >> 3] >> (7 - (bitPos & 7))) & 1);
    }
    return value;
  };
  const signed = (n) => {
    const v = bits(n);
    return v >= 2 ** (n - 1) ? v - 2 ** n : v;
  };
  const n = bits(5);
  const [xMin, xMax, yMin, yMax] = [signed(n), signed(n), signed(n), signed(n)];
  return { width: Math.round((xMax - xMin) / 20), height: Math.round((yMax - yMin) / 20) };
}

const PLAYER_CONFIG = {
  autoplay: 'on',
  splashScreen: false,
  unmuteOverlay: 'hidden',
  letterbox: 'off',
  contextMenu: 'off',
  logLevel: 'warn',
  // FSCommand calls reach the page only with script access.
  allowScriptAccess: true,
};

// Ruffle logs its own errors and warnings with console.log, styled:
// "%cERROR%c core/src/file.rs:83%c text", then the styles.
const RUFFLE_LOG = /^%c(ERROR|WARN)%c ([^%]*)%c (.*)$/s;

async function playerMessage(message, movie, errors) {
  if (message.type() === 'error') {
    errors.push(message.text());
    return;
  }
  const first = message.args()[0];
  const format = first ? await first.jsonValue().catch(() => '') : '';
  const ruffle = typeof format === 'string' ? RUFFLE_LOG.exec(format) : null;
  if (ruffle && ruffle[1] === 'ERROR') errors.push(`${ruffle[3]} (${ruffle[2].trim()})`);
  else if (ruffle || message.type() === 'warning') {
    if (!/GL Driver Message/.test(message.text())) {
      console.log(`  [player] ${movie.file}: ${ruffle ? ruffle[3] : message.text()}`);
    }
  }
}

// Takes screenshots until every point matches at once or `within` ms have
// passed (the player may be a few frames late on a busy machine), then
// reports the points that differ in the last one.
async function checkPixels(page, step, movie, index, outDir, failures) {
  const name = `${path.basename(movie.file, '.swf')}-${index}.png`;
  const tolerance = step.tolerance ?? 8;
  const deadline = Date.now() + (step.within ?? 2000);
  let misses = [];
  for (;;) {
    const shot = await page.locator('#player').screenshot();
    fs.writeFileSync(path.join(outDir, name), shot);
    const image = decodePng(shot);
    misses = [];
    for (const point of step.pixels) {
      const [x, y] = point.at;
      const at = (y * image.width + x) * 4;
      const got = [image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]];
      const allowed = point.tolerance ?? tolerance;
      if (got.some((v, i) => Math.abs(v - point.rgb[i]) > allowed)) {
        misses.push(
          `${movie.file}: at (${x}, ${y}) expected rgb(${point.rgb}) ±${allowed}, got rgb(${got})` +
            `${point.note ? ` [${point.note}]` : ''} (see ${name})`,
        );
      }
    }
    if (misses.length === 0 || Date.now() >= deadline) break;
    await page.waitForTimeout(100);
  }
  failures.push(...misses);
}

// The share of `region`'s pixels of `picture` that the stage `shot` shows
// moved by (dx, dy), within `tolerance`.
function matchingShare(picture, shot, region, offset, dx, dy, tolerance) {
    const [left, top, width, height] = region;
    let matching = 0;
    for (let y = top; y < top + height; y++) {
        for (let x = left; x < left + width; x++) {
            const sx = x + offset[0] + dx;
            const sy = y + offset[1] + dy;
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                continue;
            const p = (y * picture.width + x) * 4;
            const s = (sy * shot.width + sx) * 4;
            let close = true;
            for (let c = 0; c < 3; c++) {
                if (Math.abs(picture.rgba[p + c] - shot.rgba[s + c]) > tolerance)
                    close = false;
            }
            if (close)
                matching++;
        }
    }
    return matching / (width * height);
}

async function checkImage(page, step, movie, set, index, failures) {
    const name = `${path.basename(movie.file, '.swf')}-${index}.png`;
    const picture = decodePng(fs.readFileSync(path.join(set.movies, step.image)));
    const offset = step.offset ?? [0, 0];
    const shift = step.shift ?? 0;
    const tolerance = step.tolerance ?? 8;
    const share = step.share ?? 1;
    const deadline = Date.now() + (step.within ?? 2000);
    let results = [];
    for (;;) {
        const buffer = await page.locator('#player').screenshot();
        fs.writeFileSync(path.join(set.out, name), buffer);
        const shot = decodePng(buffer);
        results = step.regions.map((region) => {
            let best = {share: -1, dx: 0, dy: 0};
            for (let dy = -shift; dy <= shift; dy++) {
                for (let dx = -shift; dx <= shift; dx++) {
                    const got = matchingShare(picture, shot, region, offset, dx, dy, tolerance);
                    if (got > best.share)
                        best = {share: got, dx, dy};
                }
            }
            return {region, ...best};
        });
        if (results.every((r) => r.share >= share) || Date.now() >= deadline)
            break;
        await page.waitForTimeout(100);
    }
    for (const r of results) {
        const text = `region [${r.region}] of ${step.image}: ${(100 * r.share).toFixed(1)} % ` +
            `of its pixels at (${r.dx}, ${r.dy})`;
        if (r.share >= share)
            console.log(`  ${movie.file}: ${text}`);
        else
            failures.push(`${movie.file}: ${text}, fewer than ${100 * share} % (see ${name})`);
    }
}

async function checkFSCommands(page, step, movie, failures) {
  const expected = step.fscommands;
  const deadline = Date.now() + (step.timeout ?? 3000);
  const arrived = async () => {
    const calls = await page.evaluate(() => window.harness.fsCommands);
    let next = 0;
    for (const call of calls) {
      const want = expected[next];
      if (want && call.command === want.command && call.args === want.args) next++;
    }
    return { done: next === expected.length, calls };
  };
  let state = await arrived();
  while (!state.done && Date.now() < deadline) {
    await page.waitForTimeout(50);
    state = await arrived();
  }
  if (!state.done) {
    failures.push(
      `${movie.file}: expected FSCommands ${JSON.stringify(expected)}, got ${JSON.stringify(state.calls)}`,
    );
  }
}

async function playMovie(browser, origin, set, movie) {
  const failures = [];
  const errors = [];
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  const logged = [];
  page.on('console', (message) => logged.push(playerMessage(message, movie, errors)));
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()} for ${response.url()}`);
  });
  try {
    const { width, height } = stageSize(path.join(set.movies, movie.file));
    await page.setViewportSize({ width: width + 20, height: height + 20 });
    await page.goto(`${origin}/page.html`);
    await page.evaluate(
      ({ url, width, height, config }) => window.playMovie(url, width, height, config),
      { url: `${origin}/movies/${set.name}/${movie.file}`, width, height, config: PLAYER_CONFIG },
    );
    await page.waitForFunction(() => window.harness.loadedAt !== null || window.harness.errors.length, null, {
      timeout: 30000,
    });
    errors.push(...(await page.evaluate(() => window.harness.errors)));
    const box = await page.locator('#player').boundingBox();
    let index = 0;
    for (const step of movie.steps) {
      index++;
      if ('waitUntil' in step) {
        const since = await page.evaluate(() => performance.now() - window.harness.loadedAt);
        if (step.waitUntil > since) await page.waitForTimeout(step.waitUntil - since);
      } else if ('wait' in step) {
        await page.waitForTimeout(step.wait);
      } else if ('pixels' in step) {
        await checkPixels(page, step, movie, index, set.out, failures);
      } else if ('click' in step) {
        // Move, press and release in separate player frames, as a hand does.
        await page.mouse.move(box.x + step.click[0], box.y + step.click[1]);
        await page.waitForTimeout(100);
        await page.mouse.down();
        await page.waitForTimeout(100);
        await page.mouse.up();
      } else if ('pointer' in step) {
          // In a few moves, so that the player sees the pointer cross edges.
          await page.mouse.move(box.x + step.pointer[0], box.y + step.pointer[1], {steps: 5});
      } else if ('press' in step) {
          await page.mouse.move(box.x + step.press[0], box.y + step.press[1]);
          await page.waitForTimeout(100);
          await page.mouse.down();
          await page.waitForTimeout(100);
      } else if ('release' in step) {
          await page.mouse.up();
      } else if ('type' in step) {
          await page.keyboard.type(step.type, {delay: 40});
      } else if ('image' in step) {
          await checkImage(page, step, movie, set, index, failures);
      } else if ('fscommands' in step) {
          await checkFSCommands(page, step, movie, failures);
      } else {
          throw new Error(`${movie.file}: unknown step ${JSON.stringify(step)}`);
      }
    }
  } catch (error) {
    failures.push(`${movie.file}: ${error.message}`);
  } finally {
    await Promise.all(logged);
    await page.close();
  }
  const allowed = (movie.allowErrors || []).map((pattern) => new RegExp(pattern));
  for (const error of errors) {
    if (!allowed.some((re) => re.test(error))) failures.push(`${movie.file}: player error: ${error}`);
  }
  return failures;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const sets = JSON.parse(fs.readFileSync(options.sets, 'utf8')).filter(
    (set) => !options.only || set.name === options.only,
  );
  const { chromium } = require(path.join(path.resolve(options.modules), 'playwright-core'));
  const routes = {
    '/ruffle/': path.join(options.modules, '@ruffle-rs', 'ruffle'),
    '/page.html': path.join(__dirname, 'page.html'),
  };
  for (const set of sets) routes[`/movies/${set.name}/`] = set.movies;
  const { server, origin } = await serve(routes);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  let played = 0;
  let failed = 0;
  try {
    for (const set of sets) {
      const checks = JSON.parse(fs.readFileSync(set.checks, 'utf8'));
      fs.mkdirSync(set.out, { recursive: true });
      for (const movie of checks.movies) {
        played++;
        const failures = await playMovie(browser, origin, set, movie);
        if (failures.length === 0) {
          console.log(`ok ${set.name}/${movie.file}`);
        } else {
          failed++;
          for (const failure of failures) console.log(`FAIL ${set.name}/${failure}`);
        }
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (played === 0) throw new Error('no movies to play');
  if (failed > 0) {
    console.log(`${failed} of ${played} movies failed; screenshots in ${sets.map((s) => s.out)}`);
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exitCode = 1;
});
