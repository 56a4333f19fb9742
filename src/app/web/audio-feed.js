// The audio thread's end of the page's sound (see audio.js): plays the blocks of samples the game
// mixed on the page's thread, in order, and sends each block back once it has played it, which
// asks for one more. A block holds its channels one after another. When a block is late it plays
// silence rather than wait.
class ZandoroFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = Math.max(1, (options && options.processorOptions && options.processorOptions.channels) || 1);
    this.blocks = [];  // Float32Array blocks, oldest first
    this.read = 0;     // frames of the oldest block already played
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const output = outputs[0];
    const frames = output[0].length;
    let written = 0;
    while (written < frames && this.blocks.length > 0) {
      const block = this.blocks[0];
      const length = block.length / this.channels;
      const count = Math.min(frames - written, length - this.read);
      for (let c = 0; c < output.length; ++c) {
        const start = Math.min(c, this.channels - 1) * length + this.read;
        output[c].set(block.subarray(start, start + count), written);
      }
      written += count;
      this.read += count;
      if (this.read === length) {
        this.blocks.shift();
        this.read = 0;
        this.port.postMessage(block, [block.buffer]);
      }
    }
    for (let c = 0; c < output.length; ++c) output[c].fill(0, written);
    return true;
  }
}

registerProcessor("zandoro-feed", ZandoroFeed);
