// SPDX-License-Identifier: MIT
// Draw's pictures as the screen shows them: the reference pictures with the
// backend's kept differences, and only those; and those only where the
// backend may differ.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, keptDifferencesFile, readDifferences, referencePicture, scene, webSuite} from './fixture.mjs';

const web = await webSuite();

test('one Draw shows the reference picture, a second the one with wider axes', ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after one Draw');
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('two-clicks')), [], 'after two Draws');
});

const RED = 0xff0000;
const WHITE = 0xffffff;

// How far a pixel is from the segment between two corners.
function distance({column, row}, [from, to]) {
  const [dx, dy] = [to.column - from.column, to.row - from.row];
  const along = Math.max(0, Math.min(1, ((column - from.column) * dx + (row - from.row) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(from.column + along * dx - column, from.row + along * dy - row);
}

// Anti-aliasing off, a backend may still differ in the label glyphs (red
// and white, beside the reference's own glyphs) and within 2.5 pixels of
// the slanted triangle edges; the axes, their marks and the white are exact.
for (const name of ['one-click', 'two-clicks']) {
  test(`the kept differences from ${name}.png lie in the label glyphs and beside the slanted edges`, () => {
    const reference = referencePicture(name);
    const edges = scene.triangles.flatMap((corners) => corners.map((corner, i) => [corner, corners[(i + 1) % 3]]));
    const byAxes = ({column, row}) => Math.abs(row - scene.axisRow) <= 4 || Math.abs(column - scene.axisColumn) <= 4;
    const byGlyph = ({column, row}) => {
      for (let y = row - 2; y <= row + 2; ++y)
        for (let x = column - 2; x <= column + 2; ++x)
          if (reference.at(x, y) === RED && !byAxes({column: x, row: y})) return true;
      return false;
    };
    const misplaced = readDifferences(keptDifferencesFile(name)).filter((kept) => {
      const redOrWhite = [kept.colour, reference.at(kept.column, kept.row)].every((c) => c === RED || c === WHITE);
      const inGlyph = redOrWhite && !byAxes(kept) && byGlyph(kept);
      return !inGlyph && !edges.some((edge) => distance(kept, edge) <= 2.5);
    });
    assert.deepEqual(misplaced.map(({column, row}) => `(${column}, ${row})`), []);
  });
}
