import assert from 'node:assert/strict';
import { test } from 'node:test';

import { bytesOfBase64 } from './base64.js';

test('base64 text gives its bytes, with or without padding, white space around it', () => {
  const bytes = Uint8Array.from({ length: 1000 }, (_, i) => (i * 167 + 13) & 255);
  for (const length of [0, 1, 2, 3, 4, 1000]) {
    const some = bytes.subarray(0, length);
    const text = Buffer.from(some).toString('base64');
    assert.deepEqual(bytesOfBase64(`\n${text}\n`), some, `${length} bytes`);
  }
});

test('text that is not base64 is refused', () => {
  assert.throws(() => bytesOfBase64('not base64!'));
});
