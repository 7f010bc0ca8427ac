// The pictures the drawing area should show, from the geometry library
// (expected_picture, built with the page), and the page's held to them.
import { execFileSync } from 'node:child_process';

export class TPictures {
  constructor(helper) { this.helper = helper; }

  // The selected rectangle's outline, or with angles and a distance its turn.
  expected(width, height, rect, turn) {
    const args = [width, height, rect.left, rect.top, rect.right, rect.bottom, ...(turn ?? [])].map(String);
    const hex = execFileSync('node', ['--no-experimental-fetch', this.helper, ...args], { maxBuffer: 1 << 26 });
    return Buffer.from(hex.toString().trim(), 'hex');
  }
}

// Null when equal; else how many pixels differ and the first of them.
export function difference(actual, expected, width) {
  if (actual.length !== expected.length) return `${actual.length / 4} pixels where ${expected.length / 4} were expected`;
  let count = 0, first = null;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual[i] === expected[i] && actual[i + 1] === expected[i + 1] && actual[i + 2] === expected[i + 2]) continue;
    if (!first) {
      const p = i / 4, rgb = (b) => `${b[i]},${b[i + 1]},${b[i + 2]}`;
      first = `(${p % width}, ${Math.floor(p / width)}) is ${rgb(actual)}, not ${rgb(expected)}`;
    }
    ++count;
  }
  return count ? `${count} pixels differ; ${first}` : null;
}
