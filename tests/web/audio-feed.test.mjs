// The audio thread's end of the page's sound (src/app/web/audio-feed.js), run in node with the
// worklet's globals given: what it plays of the blocks it is sent, and which blocks it sends back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const source = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../../src/app/web/audio-feed.js"), "utf8");
const quantum = 128;  // the frames of one process() call, as browsers have it

// A feed as the page makes it, with the messages it sends kept.
function feed(processorOptions) {
  const sent = [];
  const context = {
    AudioWorkletProcessor: class {
      constructor() { this.port = { onmessage: null, postMessage: (data, transfer) => sent.push({ data, transfer }) }; }
    },
    registerProcessor: (name, processor) => { context.processor = processor; },
  };
  vm.runInNewContext(source, context);
  const node = new context.processor({ processorOptions });
  return { node, sent, send: (blocks) => node.port.onmessage({ data: blocks }) };
}

// Plays `quanta` calls' worth into stereo outputs; returns each channel's samples in order.
function play(node, quanta) {
  const channels = [[], []];
  for (let q = 0; q < quanta; ++q) {
    const output = [new Float32Array(quantum).fill(NaN), new Float32Array(quantum).fill(NaN)];
    assert.equal(node.process([], [output]), true);
    output.forEach((samples, c) => channels[c].push(...samples));
  }
  return channels;
}

// A block of `frames` frames whose samples say which block, channel and frame they are.
const sample = (block, channel, frame) => (channel === 0 ? 1 : -1) * (block * 100000 + frame + 1);
function block(index, frames, channels) {
  const samples = new Float32Array(frames * channels);
  for (let c = 0; c < channels; ++c) for (let f = 0; f < frames; ++f) samples[c * frames + f] = sample(index, c, f);
  return samples;
}

test("blocks play whole and in order, each channel from its own half, across the calls' edges", () => {
  for (const { frames, channels, blocks } of [
    { frames: 2048, channels: 2, blocks: 3 },  // the game's blocks in the page: 16 calls each
    { frames: 100, channels: 2, blocks: 5 },   // blocks that end inside a call
    { frames: 256, channels: 1, blocks: 2 },   // one channel to both outputs
  ]) {
    const { node, send } = feed({ channels, blocksPerMessage: 1 });
    send(Array.from({ length: blocks }, (_, b) => block(b, frames, channels)));
    const total = frames * blocks;
    const played = play(node, Math.ceil(total / quantum) + 1);
    for (let c = 0; c < 2; ++c) {
      const expected = [];
      for (let b = 0; b < blocks; ++b) for (let f = 0; f < frames; ++f) expected.push(sample(b, Math.min(c, channels - 1), f));
      assert.deepEqual(played[c].slice(0, total), expected, `${frames} frames x ${channels}: channel ${c}`);
      assert.ok(played[c].slice(total).every((s) => s === 0), "silence once the blocks run out");
    }
  }
});

test("played blocks go back in batches, their buffers handed over", () => {
  const { node, sent, send } = feed({ channels: 2, blocksPerMessage: 2 });
  const blocks = [0, 1, 2, 3].map((b) => block(b, 1024, 2));
  send(blocks);
  play(node, 8);  // the first block
  assert.equal(sent.length, 0, "one played block waits for the next");
  play(node, 8);
  assert.equal(sent.length, 1);
  // The very blocks sent (arrays made in the worklet's realm compare by identity here).
  const which = (message) => [...message.data].map((b) => blocks.indexOf(b));
  assert.deepEqual(which(sent[0]), [0, 1]);
  assert.deepEqual([...sent[0].transfer].map((buffer) => blocks.findIndex((b) => b.buffer === buffer)), [0, 1]);
  play(node, 16);
  assert.equal(sent.length, 2);
  assert.deepEqual(which(sent[1]), [2, 3]);
});

test("a late block plays from its start once it comes, after silence, not cut", () => {
  const { node, send } = feed({ channels: 2, blocksPerMessage: 1 });
  send([block(0, 200, 2)]);
  const first = play(node, 3);  // 200 frames, then silence
  assert.equal(first[0][199], sample(0, 0, 199));
  assert.ok(first[0].slice(200).every((s) => s === 0));
  send([block(1, 200, 2)]);
  const next = play(node, 2);
  assert.deepEqual(next[1].slice(0, 200), Array.from({ length: 200 }, (_, f) => sample(1, 1, f)));
});
