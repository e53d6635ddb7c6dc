'use strict';
// The game's sound through Web Audio: effects decoded once and played over each other, one looping
// music. Browsers hold sound back until the first touch; the music asked for meanwhile starts then.
class PlumvaneAudio {
  constructor(sounds) {
    this.sounds = sounds; // name without extension -> url
    this.context = null;
    this.buffers = new Map(); // name -> Promise<AudioBuffer|null>
    this.enabled = true;
    this.wanted = null; // { name, volume }: the music that should play
    this.music = null; // { name, source, gain }
    this.warned = new Set();
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) this.context = new Context();
    } catch (e) {
      console.warn('[Audio] No Web Audio here (' + e + '); the game stays silent');
    }
  }

  // Called on every touch until the browser lets sound out.
  unlock() {
    if (!this.context || this.context.state === 'running') return;
    this.context.resume().then(() => this.startMusic(), () => {});
  }

  buffer(name) {
    const key = name.replace(/\.(ogg|wav)$/i, '');
    let b = this.buffers.get(key);
    if (b) return b;
    const url = this.sounds.get(key);
    if (!url || !this.context) {
      if (!this.warned.has(key)) {
        this.warned.add(key);
        console.warn('[Audio] Sound ' + name + ' is not in the bundle; it stays silent');
      }
      b = Promise.resolve(null);
    } else {
      b = fetch(url)
        .then((r) => r.arrayBuffer())
        .then((data) => this.context.decodeAudioData(data))
        .catch((e) => {
          console.warn('[Audio] Sound ' + name + ' cannot be played: ' + e);
          return null;
        });
    }
    this.buffers.set(key, b);
    return b;
  }

  effect(name, volume) {
    if (!this.enabled || !this.context || !name) return;
    const asked = this.context.currentTime;
    this.buffer(name).then((buffer) => {
      // A sound decoded too late for its moment is dropped, not played out of step.
      if (!buffer || this.context.state !== 'running' || this.context.currentTime - asked > 0.3) return;
      const gain = this.context.createGain();
      gain.gain.value = volume;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(gain).connect(this.context.destination);
      source.start();
    });
  }

  playMusic(name, volume) {
    if (!this.enabled) return;
    this.wanted = { name, volume };
    this.startMusic();
  }

  startMusic() {
    const wanted = this.wanted;
    if (!wanted || !this.context || this.context.state !== 'running') return;
    if (this.music && this.music.name === wanted.name) {
      this.music.gain.gain.value = wanted.volume;
      return;
    }
    this.stopSource();
    this.buffer(wanted.name).then((buffer) => {
      if (!buffer || this.wanted !== wanted || this.music) return;
      const gain = this.context.createGain();
      gain.gain.value = wanted.volume;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(gain).connect(this.context.destination);
      source.start();
      this.music = { name: wanted.name, source, gain };
    });
  }

  stopSource() {
    if (!this.music) return;
    try {
      this.music.source.stop();
    } catch (e) {}
    this.music = null;
  }

  stopMusic() {
    this.wanted = null;
    this.stopSource();
  }

  setMusicVolume(volume) {
    if (this.wanted) this.wanted.volume = volume;
    if (this.music) this.music.gain.gain.value = volume;
  }

  setEnabled(on) {
    this.enabled = on;
    if (!on) this.stopMusic();
  }

  // The page is away: a phone's sound stops with it.
  suspend(hidden) {
    if (!this.context) return;
    if (hidden) this.context.suspend().catch(() => {});
    else this.context.resume().then(() => this.startMusic(), () => {});
  }

  // From the wasm: 0 effect, 1 music, 2 stop the music, 3 music volume, 4 on/off.
  command(op, name, volume) {
    if (op === 0) this.effect(name, volume);
    else if (op === 1) this.playMusic(name, volume);
    else if (op === 2) this.stopMusic();
    else if (op === 3) this.setMusicVolume(volume);
    else if (op === 4) this.setEnabled(volume > 0);
  }
}
