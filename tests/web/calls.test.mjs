// SPDX-License-Identifier: MIT
// The calls between the program's C++ side and the page, by name, read from
// the sources: each desktop call that an EM_JS forward (or the tests'
// driver) makes is one that createDesktop's facade (src/platform/web/
// desktop.js) declares, and each that it declares is made; the same for the
// driver's forwards and its page module; and each of the module's functions
// that the page calls back is exported by the C++ side, and each so exported
// is called.
import assert from 'node:assert/strict';
import {readFileSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {parse} from 'acorn';

const repository = fileURLToPath(new URL('../..', import.meta.url));
const webSource = path.join(repository, 'src/platform/web');

const read = (file) => readFileSync(file, 'utf8');
const filesOf = (folder, ending) =>
  readdirSync(folder)
    .filter((name) => name.endsWith(ending))
    .map((name) => path.join(folder, name));
const sorted = (names) => [...new Set(names)].sort();
// Each first group of the pattern's matches in the texts.
const matches = (texts, pattern) =>
  sorted(texts.flatMap((text) => [...text.matchAll(pattern)].map((match) => match[1])));

// The names of the object that the module's exported function returns.
function returnedNames(file, functionName) {
  const program = parse(read(file), {ecmaVersion: 'latest', sourceType: 'module'});
  const declaration = program.body
    .filter((node) => node.type === 'ExportNamedDeclaration')
    .map((node) => node.declaration)
    .find((node) => node?.type === 'FunctionDeclaration' && node.id.name === functionName);
  assert.ok(declaration, `${path.relative(repository, file)} exports no function ${functionName}`);
  const returned = declaration.body.body.find((node) => node.type === 'ReturnStatement')?.argument;
  assert.equal(returned?.type, 'ObjectExpression', `${functionName} returns no object`);
  return sorted(returned.properties.map((property) => property.key.name));
}

const backend = filesOf(webSource, '.cpp').map(read);
const page = filesOf(webSource, '.js').map(read);
// The tests' driver: its C++ side's forwards, and its JavaScript in the page.
const driverSource = path.join(repository, 'tests/support/web');
const driver = read(path.join(driverSource, 'Driver.cpp'));
const driverPage = path.join(driverSource, 'driver-page.js');

test("the desktop calls that the C++ side and the tests' driver make are the facade's, each made", () => {
  const made = [...matches(backend, /Module\.desktop\.(\w+)/g), ...matches([read(driverPage)], /\bdesktop\.(\w+)/g)];
  assert.deepEqual(sorted(made), returnedNames(path.join(webSource, 'desktop.js'), 'createDesktop'));
});

test("the driver's calls from its C++ side are the ones its page module exports, each called", async () => {
  const exported = sorted(Object.keys(await import(driverPage)));
  assert.deepEqual(matches([driver], /Module\.driver\.(\w+)/g), exported);
});

test("the module's functions that the page calls are the ones the C++ side exports, each called", () => {
  const exported = matches(backend, /EMSCRIPTEN_KEEPALIVE\s[^(]*?\b(morvane_\w+)\s*\(/g);
  assert.ok(exported.length > 0, 'no function exported');
  assert.deepEqual(matches(page, /\._(morvane_\w+)/g), exported);
});
