// What the browser test and the page benchmark share: the build served on 127.0.0.1 and headless
// Chromium started the way these machines need.
'use strict';

const { spawn } = require('node:child_process');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');

/// Serves `folder` on a free port; resolves to the game's address and a stop function.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), '--port', '0', folder], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    // The server prints its address once it listens.
    server.stdout.once('data', (line) => resolve({ url: line.trim().split(' ').pop(), stop: () => server.kill() }));
  });
}

/// Debian's Chromium (or $SHELF_CHROMIUM), headless, without its background traffic; WebGL2 runs
/// on SwiftShader, which newer versions start only when asked.
function launchOptions() {
  return {
    executablePath: process.env.SHELF_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--enable-unsafe-swiftshader'],
  };
}

function launch() {
  return chromium.launch(launchOptions());
}

module.exports = { root, serve, launch, launchOptions };
