// SPDX-License-Identifier: MIT
// The site's page starts the program, and again when asked once it has
// ended.
import {startMorvane} from './boot.js';

document.querySelector('#ended button').addEventListener('click', () => startMorvane());
startMorvane();
