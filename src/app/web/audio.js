// The page's sound through an AudioWorklet where the browser has one (runs before the program
// starts). SDL mixes on the page's thread and hands its blocks to a ScriptProcessorNode, which
// browsers have deprecated: here the node SDL asks for is a stand-in that runs the same mixing
// callback whenever the worklet (audio-feed.js) has played a block, and sends it the new block.
// A few blocks are kept in flight so that a busy frame does not starve the sound. Without
// AudioWorklet (an insecure context, an old browser) SDL's own node plays.
(function () {
  "use strict";
  const page = window.zandoro;
  page.audioPath = "none";
  if (typeof AudioContext !== "function" || typeof AudioWorkletNode !== "function") return;
  const scriptProcessor = AudioContext.prototype.createScriptProcessor;
  const blocksInFlight = 3;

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
    const buffer = { numberOfChannels: channels, getChannelData: (c) => buffer.data[c], data: [] };

    function sendBlock() {
      if (stand.closed || !stand.node) return;
      buffer.data = [];
      for (let c = 0; c < channels; ++c) buffer.data.push(new Float32Array(frames));
      if (stand.onaudioprocess) stand.onaudioprocess({ outputBuffer: buffer });
      page.audioBlocks++;
      if (buffer.data[0].some((sample) => sample !== 0)) page.audibleBlocks++;
      stand.node.port.postMessage(buffer.data, buffer.data.map((channel) => channel.buffer));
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
      stand.node = new AudioWorkletNode(context, "zandoro-feed",
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels] });
      stand.node.port.onmessage = sendBlock;
      if (stand.destination) stand.node.connect(stand.destination);
      for (let i = 0; i < blocksInFlight; ++i) sendBlock();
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
