#!/usr/bin/env node
// Opens exported pages in headless Chromium, each folder served alone on
// 127.0.0.1 (at the server's root and below a sub-path), and checks that the
// movie plays, that its FSCommand calls reach doScoring and the "rd1"
// function, that no project text ran as script, and that no request left
// 127.0.0.1. The index page of a multi-project export must link to pages
// that play; so must the index of the export the program itself ran
// (--program-pages), whose demo movies show flat grey screens.
//
//   node play_pages.js --modules NODE_MODULES --pages FOLDER --out SCREENSHOTS
//                      [--program-pages FOLDER]
'use strict';

const fs = require('fs');
const path = require('path');
const {serve} = require('./server');
const {decodePng} = require('./png');
const {findChromium} = require('./chromium');

function parseArguments(argv) {
    const options = {};
    for (let i = 0; i < argv.length; i += 2)
        options[argv[i].replace(/^--/, '')] = argv[i + 1];
    for (const key of ['modules', 'pages', 'out']) {
        if (!options[key])
            throw new Error(`missing --${key}`);
    }
    return options;
}

const SCORE_CALLS = [
    {command: 'correct', args: '2'},
    {command: 'incorrect', args: '1'},
    {command: 'attempts', args: '3'},
    {command: 'moviename', args: 'scored'},
    {command: 'score', args: ''},
];

// Collects a page's script errors, failed responses and requests that leave
// `origin` (and, when asked, the player's own error lines).
function watchPage(page, origin, {playerErrors = false} = {}) {
    const watch = {errors: [], outside: []};
    page.on('pageerror', (error) => watch.errors.push(String(error)));
    if (playerErrors) {
        page.on('console', (message) => {
            if (/ERROR/.test(message.text()))
                watch.errors.push(`player: ${message.text()}`);
        });
    }
    page.on('request', (request) => {
        if (!request.url().startsWith(origin) && !request.url().startsWith('data:'))
            watch.outside.push(request.url());
    });
    page.on('response', (response) => {
        if (response.status() >= 400)
            watch.errors.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    return watch;
}

function reportWatch(url, watch, failures) {
    for (const error of watch.errors)
        failures.push(`${url}: ${error}`);
    for (const request of watch.outside)
        failures.push(`${url}: a request left 127.0.0.1: ${request}`);
}

async function checkPage(page, url, origin, shot, failures) {
    const watch = watchPage(page, origin);
    await page.goto(url);
    try {
        await page.waitForFunction(
            () =>
                window.vidlomarScoring && window.vidlomarScoring.calls.length >= 5 && window.rd1Ran,
            null,
            {timeout: 30000},
        );
    } catch {
        failures.push(`${url}: the movie's FSCommands did not reach the page`);
    }
    const state =
        await page.evaluate(() => ({
                                calls: window.vidlomarScoring ? window.vidlomarScoring.calls : null,
                                rd1Ran: window.rd1Ran,
                                injected: window.injected,
                                playerId: document.querySelector('ruffle-player') &&
                                    document.querySelector('ruffle-player').id,
                                score: document.getElementById('vidlomar-score') &&
                                    document.getElementById('vidlomar-score').textContent,
                                title: document.title,
                            }));
    if (JSON.stringify(state.calls) !== JSON.stringify(SCORE_CALLS)) {
        failures.push(`${url}: doScoring got ${JSON.stringify(state.calls)}`);
    }
    if (state.rd1Ran !== 1)
        failures.push(`${url}: rd1 ran ${state.rd1Ran} times`);
    if (state.injected !== undefined)
        failures.push(`${url}: a project text ran as script`);
    if (state.playerId !== 'vidlomar')
        failures.push(`${url}: the player is named ${state.playerId}`);
    if (!/Correct: 2/.test(state.score || ''))
        failures.push(`${url}: the score line reads ${state.score}`);
    // The movie's white box in the middle of the stage: it plays.
    const player = page.locator('#vidlomar');
    let white = false;
    for (let i = 0; i < 50 && !white; i++) {
        const image = decodePng(await player.screenshot());
        const at = (Math.floor(image.height / 2) * image.width + Math.floor(image.width / 2)) * 4;
        white = image.rgba[at] > 240 && image.rgba[at + 1] > 240 && image.rgba[at + 2] > 240;
        if (!white)
            await page.waitForTimeout(100);
    }
    if (!white)
        failures.push(`${url}: the movie does not show`);
    fs.writeFileSync(shot, await page.screenshot({fullPage: true}));
    reportWatch(url, watch, failures);
    return state;
}

// A page the program exported from a demo project: the player is there, the
// movie's flat grey shows in its middle, nothing failed and nothing left
// 127.0.0.1.
async function checkProgramPage(page, url, origin, shot, failures) {
    const watch = watchPage(page, origin, {playerErrors: true});
    await page.goto(url);
    const player = page.locator('ruffle-player#vidlomar');
    let grey = false;
    for (let i = 0; i < 100 && !grey; i++) {
        if (await player.count() === 1) {
            const image = decodePng(await player.screenshot());
            const at =
                (Math.floor(image.height / 2) * image.width + Math.floor(image.width / 2)) * 4;
            const [r, g, b] = [image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]];
            grey = Math.abs(r - g) < 8 && Math.abs(g - b) < 8 &&
                (Math.abs(r - 40) < 12 || Math.abs(r - 200) < 12);
        }
        if (!grey)
            await page.waitForTimeout(100);
    }
    if (!grey)
        failures.push(`${url}: the movie does not show`);
    fs.writeFileSync(shot, await page.screenshot({fullPage: true}));
    reportWatch(url, watch, failures);
}

function pagesOf(folder) {
    return fs.readdirSync(folder).filter(
        (name) => name.endsWith('.htm') && name !== 'movieindex.htm');
}

// The program's own export of several movies: one link per page, each
// opening a page that plays.
async function checkProgramExport(browser, options, failures) {
    const folder = options['program-pages'];
    const {server, origin} = await serve({'/': folder});
    let checked = 0;
    try {
        const index = await browser.newPage({viewport: {width: 720, height: 420}});
        await index.goto(`${origin}/movieindex.htm`);
        fs.writeFileSync(path.join(options.out, 'program-index.png'), await index.screenshot());
        const count = await index.locator('a').count();
        const pages = pagesOf(folder);
        if (count !== pages.length || count < 2)
            failures.push(`program index: ${count} links for ${pages.length} pages`);
        const opened = new Set();
        for (let i = 0; i < count; i++) {
            await index.goto(`${origin}/movieindex.htm`);
            await Promise.all([index.waitForNavigation(), index.locator('a').nth(i).click()]);
            opened.add(decodeURIComponent(new URL(index.url()).pathname.slice(1)));
            const page = await browser.newPage({viewport: {width: 720, height: 420}});
            await checkProgramPage(
                page, index.url(), origin, path.join(options.out, `program-${i + 1}.png`),
                failures);
            await page.close();
            checked++;
        }
        for (const name of pages) {
            if (!opened.has(name))
                failures.push(`program index: no link opens ${name}`);
        }
    } finally {
        server.close();
    }
    return checked;
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const {chromium} = require(path.join(path.resolve(options.modules), 'playwright-core'));
    fs.mkdirSync(options.out, {recursive: true});
    const browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'
        ],
    });
    const failures = [];
    let checked = 0;
    try {
        // The single page, served alone at the root and below a sub-path.
        const single = path.join(options.pages, 'single');
        for (const folderName of fs.readdirSync(single)) {
            const folder = path.join(single, folderName);
            for (const prefix of ['/', '/some/place/']) {
                const {server, origin} = await serve({[prefix]: folder});
                for (const name of pagesOf(folder)) {
                    const page = await browser.newPage(
                        {viewport: {width: 720, height: 420}, deviceScaleFactor: 1});
                    const shot =
                        path.join(options.out, `single${prefix === '/' ? '' : '-subpath'}.png`);
                    await checkPage(
                        page, `${origin}${prefix}${encodeURIComponent(name)}`, origin, shot,
                        failures);
                    await page.close();
                    checked++;
                }
                server.close();
            }
        }
        // The multi-project export: every link of the index opens a page that plays.
        const multi = path.join(options.pages, 'multi');
        const {server, origin} = await serve({'/': multi});
        const index = await browser.newPage({viewport: {width: 720, height: 420}});
        await index.goto(`${origin}/movieindex.htm`);
        fs.writeFileSync(path.join(options.out, 'index.png'), await index.screenshot());
        const links = await index.locator('a').evaluateAll((as) => as.map((a) => a.textContent));
        if (links.length !== pagesOf(multi).length)
            failures.push(`index: ${links.length} links`);
        for (let i = 0; i < links.length; i++) {
            await index.goto(`${origin}/movieindex.htm`);
            await Promise.all([index.waitForNavigation(), index.locator('a').nth(i).click()]);
            const page = await browser.newPage({viewport: {width: 720, height: 420}});
            await checkPage(
                page, index.url(), origin, path.join(options.out, `multi-${i + 1}.png`), failures);
            await page.close();
            checked++;
        }
        server.close();
        if (options['program-pages'])
            checked += await checkProgramExport(browser, options, failures);
    } finally {
        await browser.close();
    }
    for (const failure of failures)
        console.log(`FAIL ${failure}`);
    console.log(
        `${checked} pages checked, ${failures.length} failures; screenshots in ${options.out}`);
    if (failures.length > 0 || checked === 0)
        process.exitCode = 1;
}

main().catch((error) => {
    console.error(error.stack || String(error));
    // A server left open by the failure must not keep the process alive.
    process.exit(1);
});
