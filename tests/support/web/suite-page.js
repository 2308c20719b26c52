// SPDX-License-Identifier: MIT
// The page of run-suite.mjs: starts the suite's module as the site's page
// starts the program's, with the arguments of the page's address and the
// tests' driver (driver-page.js, which Driver.cpp calls as Module.driver),
// and reports its output and its exit code through the runner's binding
// suiteReport.
import {startModule} from './boot.js';
import * as driver from './driver-page.js';

const suiteArguments = JSON.parse(new URLSearchParams(location.search).get('arguments'));
const report = (kind, text) => window.suiteReport(kind, String(text));
startModule(
  {ended() {}},
  {
    arguments: suiteArguments,
    driver,
    print: (text) => report('stdout', text),
    printErr: (text) => report('stderr', text),
    onExit: (code) => report('exit', code),
    onAbort: (reason) => {
      report('stderr', `run-suite: the module aborted: ${reason}`);
      report('exit', 1);
    },
  },
).catch((error) => {
  report('stderr', `run-suite: the module did not start: ${error}`);
  report('exit', 1);
});
