// The page's sound through an AudioWorklet where the browser has one (runs before the program
// starts). SDL mixes on the page's thread and hands its blocks to a ScriptProcessorNode, which
// browsers have deprecated: here the node SDL asks for is a stand-in that runs the same mixing
// callback for each block the worklet (audio-feed.js) has played, and sends it the new blocks.
// Each message costs the page's thread more than mixing a block, so the page mixes large blocks
// (2048 frames, 46 ms at 44.1 kHz). Three are in flight: when one comes back two are still
// queued, so a busy frame does not starve the sound. Sending two a message would halve the
// messages again but hold back every sound by up to one more block. Without AudioWorklet (an
// insecure context, an old browser) SDL's own node plays.
(function () {
  "use strict";
  const page = window.zandoro;
  page.audioPath = "none";
  if (typeof AudioContext !== "function" || typeof AudioWorkletNode !== "function") return;
  const scriptProcessor = AudioContext.prototype.createScriptProcessor;
  const blocksInFlight = 3;
  const blocksPerMessage = 1;

  AudioContext.prototype.createScriptProcessor = function (frames, inputs, channels) {
    if (!this.audioWorklet || inputs > 0) {
      page.audioPath = "script-processor";
      return scriptProcessor.call(this, frames, inputs, channels);
    }
    page.audioPath = "worklet";
    page.audioBlocks = 0;    // blocks mixed and sent to the worklet
    page.audibleBlocks = 0;  // of those, the ones that were not silence
    const context = this;
    const stand = { onaudioprocess: null, node: null, destination: null, closed: false };
    // One block's channels share one buffer, sent to the worklet and sent back once played, so
    // that the steady sound allocates no samples and each block is a single transfer.
    const spare = [];
    const buffer = { numberOfChannels: channels, getChannelData: (c) => buffer.data[c], data: [] };

    function silent(samples) {
      for (let i = 0; i < samples.length; ++i)
        if (samples[i] !== 0) return false;
      return true;
    }

    function mixBlock() {
      const block = spare.pop() || new Float32Array(frames * channels);
      buffer.data.length = 0;
      for (let c = 0; c < channels; ++c) buffer.data.push(block.subarray(c * frames, (c + 1) * frames));
      if (stand.onaudioprocess) stand.onaudioprocess({ outputBuffer: buffer });
      page.audioBlocks++;
      if (!silent(block)) page.audibleBlocks++;
      return block;
    }

    // As many new blocks as came back played (all of them at the start), in one message.
    function sendBlocks(count) {
      if (stand.closed || !stand.node) return;
      const blocks = [];
      for (let i = 0; i < count; ++i) blocks.push(mixBlock());
      stand.node.port.postMessage(blocks, blocks.map((block) => block.buffer));
    }

    function playedBlocks(event) {
      for (const block of event.data) spare.push(block);
      sendBlocks(event.data.length);
    }

    stand.connect = (destination) => {
      stand.destination = destination;
      if (stand.node) stand.node.connect(destination);
    };
    stand.disconnect = () => {
      stand.closed = true;
      if (stand.node) stand.node.disconnect();
    };

    context.audioWorklet.addModule("audio-feed.js").then(() => {
      if (stand.closed) return;
      stand.node = new AudioWorkletNode(context, "zandoro-feed", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
        processorOptions: { channels, blocksPerMessage },
      });
      stand.node.port.onmessage = playedBlocks;
      if (stand.destination) stand.node.connect(stand.destination);
      sendBlocks(blocksInFlight);
    }, (error) => {
      // The worklet's file did not load: SDL's own node still plays.
      console.warn("zandoro: sound without AudioWorklet: " + error);
      page.audioPath = "script-processor";
      const node = scriptProcessor.call(context, frames, 0, channels);
      node.onaudioprocess = (event) => { if (stand.onaudioprocess) stand.onaudioprocess(event); };
      if (!stand.closed && stand.destination) node.connect(stand.destination);
      stand.node = node;
    });
    return stand;
  };
})();
