// The audio thread's end of the page's sound (see audio.js): plays the blocks of samples the game
// mixed on the page's thread, in order, and sends the played blocks back in batches, which asks
// for as many new ones. A block holds its channels one after another. When a block is late it
// plays silence rather than wait.
class ZandoroFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const given = (options && options.processorOptions) || {};
    this.channels = Math.max(1, given.channels || 1);
    this.batch = Math.max(1, given.blocksPerMessage || 1);
    this.blocks = [];  // Float32Array blocks, oldest first
    this.read = 0;     // frames of the oldest block already played
    this.played = [];  // played blocks not sent back yet
    this.port.onmessage = (event) => {
      for (const block of event.data) this.blocks.push(block);
    };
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
        this.played.push(block);
        if (this.played.length >= this.batch) this.sendBack();
      }
    }
    for (let c = 0; c < output.length; ++c) output[c].fill(0, written);
    return true;
  }

  sendBack() {
    const played = this.played;
    this.played = [];
    this.port.postMessage(played, played.map((block) => block.buffer));
  }
}

registerProcessor("zandoro-feed", ZandoroFeed);
