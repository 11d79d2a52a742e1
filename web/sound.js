// The audio thread's end of the game's sound: the game's own mixer (its ramps and limiter)
// runs with the game and posts its sum here in pieces, interleaved stereo; this plays them
// in order, and silence when none has come in time.
class PedalworksSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.pieces = [];
    this.at = 0;
    this.port.onmessage = (e) => this.pieces.push(e.data);
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length; ++i) {
      while (this.pieces.length && this.at >= this.pieces[0].length) {
        this.pieces.shift();
        this.at = 0;
      }
      if (!this.pieces.length) {
        left[i] = right[i] = 0;
        continue;
      }
      const p = this.pieces[0];
      left[i] = p[this.at];
      right[i] = p[this.at + 1];
      this.at += 2;
    }
    return true;
  }
}

registerProcessor('pedalworks-sound', PedalworksSound);
