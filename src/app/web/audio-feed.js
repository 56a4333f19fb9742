// The audio thread's end of the page's sound (see audio.js): plays the blocks of samples the game
// mixed on the page's thread, in order, and asks for one more each time it finished one. When a
// block is late it plays silence rather than wait.
class ZandoroFeed extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];  // [channels of Float32Array], oldest first
    this.read = 0;     // frames of the oldest block already played
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const output = outputs[0];
    const frames = output[0].length;
    let written = 0;
    while (written < frames && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(frames - written, block[0].length - this.read);
      for (let c = 0; c < output.length; ++c)
        output[c].set(block[Math.min(c, block.length - 1)].subarray(this.read, this.read + count), written);
      written += count;
      this.read += count;
      if (this.read === block[0].length) {
        this.blocks.shift();
        this.read = 0;
        this.port.postMessage(1);
      }
    }
    for (let c = 0; c < output.length; ++c) output[c].fill(0, written);
    return true;
  }
}

registerProcessor("zandoro-feed", ZandoroFeed);
