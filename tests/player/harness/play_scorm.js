#!/usr/bin/env node
// Checks SCORM 1.2 packages as a learning management system takes them in:
// each ZIP is listed and unpacked by Info-ZIP's unzip, its manifest is
// validated by xmllint against the SCORM 1.2 schemas and read by the
// browser's XML parser (namespaces, schema version, every file listed, the
// launch file there, the project's texts); then the package's page runs in
// headless Chromium under a SCORM 1.2 runtime (scorm-again) in the parent
// page, where the test clicks the simulation's boxes and reads back what the
// runtime holds. Also: an API that answers errors, one that refuses the
// session, the page in a window opened by the system, the page alone on a
// server and opened from its file.
//
//   node play_scorm.js --modules NODE_MODULES --packages FOLDER --schemas FOLDER
//                      --xmllint PATH --unzip PATH --out SCREENSHOTS
'use strict';

const fs = require('fs');
const path = require('path');
const {execFileSync, spawnSync} = require('child_process');
const {serve} = require('./server');
const {decodePng} = require('./png');
const {findChromium} = require('./chromium');

function parseArguments(argv) {
    const options = {};
    for (let i = 0; i < argv.length; i += 2)
        options[argv[i].replace(/^--/, '')] = argv[i + 1];
    for (const key of ['modules', 'packages', 'schemas', 'xmllint', 'unzip', 'out']) {
        if (!options[key])
            throw new Error(`missing --${key} (xmllint and unzip: scripts/install-deps)`);
    }
    return options;
}

const GREY = [100, 100, 100];
const BLUE = [40, 60, 200];
const GREEN = [40, 180, 60];
const SESSION_TIME = /^[0-9]{2,4}:[0-9]{2}:[0-9]{2}(\.[0-9]{1,2})?$/;

// The package's entries by unzip's own listing, and the folder it unpacked into.
function unpack(options, zip) {
    const entries = execFileSync(options.unzip, ['-Z1', zip], {encoding: 'utf8'})
                        .split('\n')
                        .filter((line) => line && !line.endsWith('/'));
    const folder = path.join(options.out, path.basename(zip, '.zip'));
    fs.rmSync(folder, {recursive: true, force: true});
    execFileSync(options.unzip, ['-q', '-o', zip, '-d', folder]);
    return {entries, folder};
}

function validate(options, manifest, failures, name) {
    const run = spawnSync(
        options.xmllint,
        ['--noout', '--nonet', '--schema', path.join(options.schemas, 'scorm12.xsd'), manifest],
        {encoding: 'utf8'});
    if (run.status !== 0)
        failures.push(`${name}: xmllint: ${(run.stderr || '').trim()}`);
}

// What the browser's parser reads in the manifest.
async function readManifest(page, text) {
    return page.evaluate((xml) => {
        const doc = new DOMParser().parseFromString(xml, 'application/xml');
        if (doc.getElementsByTagName('parsererror').length > 0)
            return {error: doc.getElementsByTagName('parsererror')[0].textContent};
        const cp = 'http://www.imsproject.org/xsd/imscp_rootv1p1p2';
        const adlcp = 'http://www.adlnet.org/xsd/adlcp_rootv1p2';
        const md = 'http://www.imsglobal.org/xsd/imsmd_rootv1p2p1';
        const one = (ns, tag) => doc.getElementsByTagNameNS(ns, tag)[0];
        const resources = [...doc.getElementsByTagNameNS(cp, 'resource')];
        const items = [...doc.getElementsByTagNameNS(cp, 'item')];
        return {
            root: doc.documentElement.localName,
            rootNamespace: doc.documentElement.namespaceURI,
            schema: one(cp, 'schema') && one(cp, 'schema').textContent,
            schemaVersion: one(cp, 'schemaversion') && one(cp, 'schemaversion').textContent,
            title: one(cp, 'title') && one(cp, 'title').textContent,
            lomTitle: one(md, 'title') && one(md, 'title').textContent,
            description: one(md, 'description') && one(md, 'description').textContent,
            scos: resources.filter((r) => r.getAttributeNS(adlcp, 'scormtype') === 'sco').length,
            launch: resources[0] && resources[0].getAttribute('href'),
            itemRef: items[0] && items[0].getAttribute('identifierref'),
            resourceId: resources[0] && resources[0].getAttribute('identifier'),
            mastery: one(adlcp, 'masteryscore') && one(adlcp, 'masteryscore').textContent,
            files: [...doc.getElementsByTagNameNS(cp, 'file')].map(
                (f) => decodeURIComponent(f.getAttribute('href'))),
        };
    }, text);
}

const EXPECTED_TEXTS = {
    Escaped: {
        title: 'Tom & "Jerry" <b>فاتورة المبيعات</b>',
        description: 'كيف تُنشأ فاتورة\r<script>window.injected = 1</script> & more',
    },
};

async function checkManifest(page, options, zip, failures) {
    const name = path.basename(zip, '.zip');
    const {entries, folder} = unpack(options, zip);
    const manifestPath = path.join(folder, 'imsmanifest.xml');
    if (entries[0] !== 'imsmanifest.xml' || !fs.existsSync(manifestPath)) {
        failures.push(`${name}: no imsmanifest.xml at the package's root`);
        return folder;
    }
    validate(options, manifestPath, failures, name);
    const m = await readManifest(page, fs.readFileSync(manifestPath, 'utf8'));
    if (m.error) {
        failures.push(`${name}: the manifest is not well-formed XML: ${m.error}`);
        return folder;
    }
    const expect = (what, got, wanted) => {
        if (got !== wanted)
            failures.push(`${name}: ${what} is ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
    };
    expect('the root', m.root, 'manifest');
    expect('its namespace', m.rootNamespace, 'http://www.imsproject.org/xsd/imscp_rootv1p1p2');
    expect('the schema', m.schema, 'ADL SCORM');
    expect('the schema version', m.schemaVersion, '1.2');
    expect('the number of SCOs', m.scos, 1);
    expect('the item\'s resource', m.itemRef, m.resourceId);
    expect('the launch file', m.launch, 'index.htm');
    expect('the mastery score', m.mastery,
           name === 'Quiz' ? '80' : name === 'QuizPass' ? '50' : undefined);
    if (EXPECTED_TEXTS[name]) {
        expect('the title', m.title, EXPECTED_TEXTS[name].title);
        expect('the metadata title', m.lomTitle, EXPECTED_TEXTS[name].title);
        // XML keeps the CR only as a reference, which the writer uses.
        expect('the description', m.description, EXPECTED_TEXTS[name].description);
    }
    const listed = new Set(m.files);
    const inZip = new Set(entries);
    for (const entry of entries) {
        if (entry !== 'imsmanifest.xml' && !listed.has(entry))
            failures.push(`${name}: ${entry} is in the ZIP but not in the manifest`);
    }
    for (const file of m.files) {
        if (!inZip.has(file))
            failures.push(`${name}: the manifest lists ${file}, which the ZIP lacks`);
    }
    if (!inZip.has(m.launch))
        failures.push(`${name}: the launch file ${m.launch} is not in the ZIP`);
    for (const needed of ['movie.swf', 'vidlomar_scorm.js', 'ruffle/ruffle.js']) {
        if (!inZip.has(needed))
            failures.push(`${name}: the package lacks ${needed}`);
    }
    return folder;
}

// Collects the script errors of a page and its frames.
function watch(page) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.stack || String(error)));
    page.on('response', (response) => {
        if (response.status() >= 400)
            errors.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    return errors;
}

// Hides the player's hardware-acceleration notice, which headless Chromium's
// software renderer brings up at the first mouseover and which would take
// the clicks.
async function preparePlayer(scope) {
    await scope.waitForSelector('ruffle-player#vidlomar', {timeout: 30000});
    await scope.evaluate(() => {
        const style = document.createElement('style');
        style.textContent = '#hardware-acceleration-modal { display: none !important; }';
        document.querySelector('ruffle-player').shadowRoot.appendChild(style);
    });
}

// Waits until the movie shows `rgb` at movie pixel (180, 120), outside the
// boxes and the pictures' light corner.
async function waitForColour(scope, rgb, timeoutMs = 30000) {
    const player = scope.locator('ruffle-player#vidlomar');
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        try {
            const image = decodePng(await player.screenshot());
            const at = (120 * image.width + 180) * 4;
            if ([0, 1, 2].every((k) => Math.abs(image.rgba[at + k] - rgb[k]) < 30))
                return true;
        } catch {
            // not drawn yet
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return false;
}

async function clickAt(page, scope, x, y) {
    const box = await scope.locator('ruffle-player#vidlomar').boundingBox();
    await page.mouse.move(box.x + x, box.y + y);
    await page.mouse.click(box.x + x, box.y + y);
}

// Right on the grey frame's box, wrong beside the blue one's; then the end.
async function answerQuiz(page, scope, failures, label) {
    if (!(await waitForColour(scope, GREY))) {
        failures.push(`${label}: the movie does not start`);
        return false;
    }
    await page.waitForTimeout(500);
    await clickAt(page, scope, 70, 60);
    if (!(await waitForColour(scope, BLUE))) {
        failures.push(`${label}: the right click did not go on to the second box`);
        return false;
    }
    await page.waitForTimeout(500);
    await clickAt(page, scope, 200, 140);
    if (!(await waitForColour(scope, GREEN))) {
        failures.push(`${label}: the wrong click did not go on to the end`);
        return false;
    }
    return true;
}

// What the runtime holds after the session, and what the page noted.
async function readRuntime(page, scope) {
    const lms = await page.evaluate(() => {
        const core = window.API.cmi ? window.API.cmi.core : null;
        return {
            calls: window.lms.calls,
            sets: window.lms.sets,
            finished: window.lms.finished,
            raw: core && core.score.raw,
            min: core && core.score.min,
            max: core && core.score.max,
            status: core && core.lesson_status,
            sessionTime: core && core._session_time,
            terminated: window.API.isTerminated ? window.API.isTerminated() : null,
        };
    });
    lms.sco = await scope.evaluate(() => window.vidlomarScorm && {
        errors: window.vidlomarScorm.errors,
        started: window.vidlomarScorm.started,
        finished: window.vidlomarScorm.finished,
    });
    return lms;
}

async function waitForFinish(page, failures, label) {
    try {
        await page.waitForFunction(() => window.lms.finished, null, {timeout: 30000});
        return true;
    } catch {
        failures.push(`${label}: LMSFinish was never called`);
        return false;
    }
}

function setOf(lms, element) {
    const found = lms.sets.filter(([e]) => e === element);
    return found.length > 0 ? found[found.length - 1][1] : undefined;
}

// A package under the real runtime, in a frame of the parent page.
async function runUnderRuntime(browser, origin, name, expected, failures, out) {
    const label = `${name} under the runtime`;
    const page = await browser.newPage({viewport: {width: 600, height: 460}});
    const errors = watch(page);
    await page.goto(`${origin}/lms.html?mode=runtime`);
    const frame = page.frame({name: 'sco'});
    await preparePlayer(frame);
    if (expected.quiz && !(await answerQuiz(page, frame, failures, label))) {
        await page.close();
        return;
    }
    if (await waitForFinish(page, failures, label)) {
        const lms = await readRuntime(page, frame);
        const expect = (what, got, wanted) => {
            if (got !== wanted)
                failures.push(`${label}: ${what} is ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
        };
        expect('cmi.core.score.raw', lms.raw, expected.raw);
        if (expected.raw === '') {
            // Nothing to score: the score is left alone.
            const scores = lms.sets.filter(([e]) => e.startsWith('cmi.core.score.'));
            if (scores.length > 0)
                failures.push(`${label}: a score was set: ${JSON.stringify(scores)}`);
        } else {
            expect('cmi.core.score.min', lms.min, '0');
            expect('cmi.core.score.max', lms.max, '100');
        }
        expect('cmi.core.lesson_status', lms.status, expected.status);
        const sent = setOf(lms, 'cmi.core.session_time');
        if (!SESSION_TIME.test(sent || ''))
            failures.push(`${label}: session_time ${JSON.stringify(sent)} is not a CMITimespan`);
        if (!/^\d\d:\d\d:\d\d/.test(lms.sessionTime || '') || lms.sessionTime === '00:00:00')
            failures.push(`${label}: the runtime holds the session time ${lms.sessionTime}`);
        expect('the calls', lms.calls.join(' '), 'LMSInitialize LMSCommit LMSFinish');
        expect('the runtime terminated', lms.terminated, true);
        expect('the errors the page noted', JSON.stringify(lms.sco.errors), '[]');
    }
    fs.writeFileSync(path.join(out, `${name}-runtime.png`), await page.screenshot());
    for (const error of errors)
        failures.push(`${label}: ${error}`);
    await page.close();
}

// An API that answers errors: the page reads LMSGetLastError and the movie
// plays to its end.
async function runUnderFailingApi(browser, origin, name, mode, failures, out) {
    const label = `${name} with an API that is ${mode}`;
    const page = await browser.newPage({viewport: {width: 600, height: 460}});
    const errors = watch(page);
    await page.goto(`${origin}/lms.html?mode=${mode}`);
    const frame = page.frame({name: 'sco'});
    await preparePlayer(frame);
    const played = name.startsWith('Quiz') ? await answerQuiz(page, frame, failures, label)
                                            : await waitForColour(frame, GREEN);
    if (!played)
        failures.push(`${label}: the movie did not play to its end`);
    if (mode === 'errors')
        await waitForFinish(page, failures, label);
    else
        await page.waitForTimeout(1000);
    const lms = await readRuntime(page, frame);
    const codes = lms.sco.errors.map((e) => e.code);
    if (mode === 'errors') {
        if (!lms.calls.includes('LMSGetLastError') || !codes.includes('405'))
            failures.push(`${label}: the errors were not read: ${JSON.stringify(lms.sco.errors)}`);
        if (!lms.sets.some(([e]) => e === 'cmi.core.score.raw'))
            failures.push(`${label}: the score was not offered`);
    } else {
        if (JSON.stringify(codes) !== '["101"]' || lms.sco.errors[0].call !== 'LMSInitialize')
            failures.push(`${label}: the refusal was not read: ${JSON.stringify(lms.sco.errors)}`);
        const after = lms.calls.filter((c) => c !== 'LMSInitialize' && c !== 'LMSGetLastError');
        if (after.length > 0)
            failures.push(`${label}: calls after a refused session: ${after.join(' ')}`);
    }
    fs.writeFileSync(path.join(out, `${name}-${mode}.png`), await page.screenshot());
    for (const error of errors)
        failures.push(`${label}: ${error}`);
    await page.close();
}

// The page in a window that the system opened: found through window.opener.
async function runAsPopup(browser, origin, name, failures) {
    const label = `${name} in a window of its own`;
    const page = await browser.newPage({viewport: {width: 600, height: 460}});
    const errors = watch(page);
    const [popup] = await Promise.all([
        page.waitForEvent('popup', {timeout: 30000}),
        page.goto(`${origin}/lms.html?mode=opener`),
    ]);
    const popupErrors = watch(popup);
    await preparePlayer(popup);
    if (await waitForFinish(page, failures, label)) {
        const status = await page.evaluate(() => window.API.cmi.core.lesson_status);
        if (status !== 'completed')
            failures.push(`${label}: lesson_status is ${status}`);
    }
    for (const error of errors.concat(popupErrors))
        failures.push(`${label}: ${error}`);
    await page.close();
}

// Without a system: on a server of its own the movie plays to its end; from
// its file the script finds no API and fails nothing.
async function runAlone(browser, origin, folder, failures, out) {
    const page = await browser.newPage({viewport: {width: 600, height: 460}});
    const errors = watch(page);
    await page.goto(`${origin}/sco/index.htm`);
    await preparePlayer(page);
    if (!(await waitForColour(page, GREEN)))
        failures.push('the page alone: the movie does not play to its end');
    const alone = await page.evaluate(() => window.vidlomarScorm);
    if (!alone || alone.api !== null || alone.started || alone.errors.length > 0)
        failures.push(`the page alone: the script reads ${JSON.stringify(alone)}`);
    fs.writeFileSync(path.join(out, 'alone.png'), await page.screenshot());
    for (const error of errors.splice(0))
        failures.push(`the page alone: ${error}`);
    // From a file the browser may keep the player from loading its code;
    // what counts here is that the page's own scripts stand.
    await page.goto('file://' + path.resolve(folder, 'index.htm'));
    await page.waitForLoadState('load');
    const fromFile = await page.evaluate(() => ({
        scorm: window.vidlomarScorm,
        handler: typeof window.vidlomar_DoFSCommand,
    }));
    if (!fromFile.scorm || fromFile.scorm.api !== null || fromFile.scorm.errors.length > 0 ||
        fromFile.handler !== 'function')
        failures.push(`the page from its file: ${JSON.stringify(fromFile)}`);
    fs.writeFileSync(path.join(out, 'from-file.png'), await page.screenshot());
    for (const error of errors) {
        if (/vidlomar/.test(error))
            failures.push(`the page from its file: ${error}`);
    }
    await page.close();
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const modules = path.resolve(options.modules);
    const {chromium} = require(path.join(modules, 'playwright-core'));
    fs.mkdirSync(options.out, {recursive: true});
    const browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-popup-blocking'
        ],
    });
    const failures = [];
    let checked = 0;
    try {
        const blank = await browser.newPage();
        const folders = {};
        for (const name of ['Quiz', 'QuizPass', 'Plain', 'Escaped']) {
            folders[name] =
                await checkManifest(blank, options, path.join(options.packages, `${name}.zip`), failures);
            checked++;
        }
        await blank.close();
        const runs = [
            ['Quiz', (o) => runUnderRuntime(browser, o, 'Quiz', {quiz: true, raw: '50', status: 'failed'}, failures, options.out)],
            ['QuizPass', (o) => runUnderRuntime(browser, o, 'QuizPass', {quiz: true, raw: '50', status: 'passed'}, failures, options.out)],
            ['Plain', (o) => runUnderRuntime(browser, o, 'Plain', {quiz: false, raw: '', status: 'completed'}, failures, options.out)],
            ['Escaped', (o) => runUnderRuntime(browser, o, 'Escaped', {quiz: false, raw: '', status: 'incomplete'}, failures, options.out)],
            ['Quiz', (o) => runUnderFailingApi(browser, o, 'Quiz', 'errors', failures, options.out)],
            ['Plain', (o) => runUnderFailingApi(browser, o, 'Plain', 'refusing', failures, options.out)],
            ['Plain', (o) => runAsPopup(browser, o, 'Plain', failures)],
            ['Plain', (o) => runAlone(browser, o, folders.Plain, failures, options.out)],
        ];
        for (const [name, run] of runs) {
            const {server, origin} = await serve({
                '/lms.html': path.join(__dirname, 'lms.html'),
                '/scorm-again/': path.join(modules, 'scorm-again', 'dist'),
                '/sco/': folders[name],
            });
            try {
                await run(origin);
            } finally {
                server.close();
            }
            checked++;
        }
    } finally {
        await browser.close();
    }
    for (const failure of failures)
        console.log(`FAIL ${failure}`);
    console.log(`${checked} SCORM checks, ${failures.length} failures; screenshots in ${options.out}`);
    if (failures.length > 0 || checked === 0)
        process.exitCode = 1;
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(1);
});
