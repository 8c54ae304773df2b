#include "engine/platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include "engine/fx/AudioMixer.h"

// clang-format off
EM_JS(void, tapdrive_audio_open, (int rate), {
  // The events a browser takes as the player's own: a context made on touchstart stays off.
  const audio = {ctx: null, next: 0, rate: rate, starts: ['touchend', 'click', 'keydown']};
  audio.start = () => {
    if (!audio.ctx) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio.ctx = new Context();
    }
    if (audio.ctx.state !== 'running') audio.ctx.resume();
  };
  for (const type of audio.starts) {
    window.addEventListener(type, audio.start, {capture: true});
  }
  Module.tapdriveAudio = audio;
});

// 1 queued, 0 no context running yet, -1 dropped as too far ahead.
EM_JS(int, tapdrive_audio_queue, (const int16_t* samples, int count, double maxAhead), {
  const audio = Module.tapdriveAudio;
  if (!audio || !audio.ctx || audio.ctx.state !== 'running') return 0;
  const now = audio.ctx.currentTime;
  // A short lead, so the first block after a gap is not already late.
  if (audio.next < now) audio.next = now + 0.02;
  if (audio.next + count / audio.rate - now > maxAhead) return -1;
  const buffer = audio.ctx.createBuffer(1, count, audio.rate);
  const out = buffer.getChannelData(0);
  const first = samples >> 1;
  for (let i = 0; i < count; ++i) out[i] = HEAP16[first + i] / 32768;
  const node = audio.ctx.createBufferSource();
  node.buffer = buffer;
  node.connect(audio.ctx.destination);
  node.start(audio.next);
  audio.next += count / audio.rate;
  return 1;
});

EM_JS(void, tapdrive_audio_close, (), {
  const audio = Module.tapdriveAudio;
  if (!audio) return;
  for (const type of audio.starts) {
    window.removeEventListener(type, audio.start, {capture: true});
  }
  if (audio.ctx) audio.ctx.close();
  Module.tapdriveAudio = null;
});
// clang-format on

namespace eng {

WebAudio::WebAudio(AudioMixer& mixer) : mixer_(mixer) {
  tapdrive_audio_open(AudioMixer::kSampleRate);
  // The sink holds `this`, so the object must stay in place until the destructor clears it.
  mixer_.sink = [this](const int16_t* s, int n) { Queue(s, n); };
}

WebAudio::~WebAudio() {
  mixer_.sink = nullptr;
  tapdrive_audio_close();
}

void WebAudio::Queue(const int16_t* samples, int count) {
  // createBuffer throws for a length of zero.
  if (count <= 0) return;
  // With 0.10 s queued, a 0.04 s block ends at 0.14 and is kept, while a 0.06 s one would reach
  // 0.16 and counts as dropped. Blocks that come before the context runs return 0 and are not
  // counted.
  if (tapdrive_audio_queue(samples, count, kMaxLatency) < 0) ++dropped_;
}

}  // namespace eng
