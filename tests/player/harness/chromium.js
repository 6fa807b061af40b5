// Finds Chromium: $VIDLOMAR_CHROMIUM, else on PATH.
'use strict';

const fs = require('fs');
const path = require('path');

function findChromium() {
    if (process.env.VIDLOMAR_CHROMIUM)
        return process.env.VIDLOMAR_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error('chromium not found on PATH (scripts/install-deps installs it)');
}

module.exports = {findChromium};
