// Finds each word speakwords said in a recording of the sound server:
// heardwords WAV < what speakwords printed. The recording is cut into
// sounds at stretches of quiet; the sounds, in order, must be the words, in
// order, each as long as Flite's wave of it. A sound server's latency changes
// under load by a second or more, so the clock of the lines says nothing of
// where a word lies; the order and the lengths do. Prints a line per word
// ("heard|silent|cut LENGTH_MS EXPECTED_MS WORD") and a summary; exits 1
// when a word was not heard whole.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kVoice = 0.1;  // a voice peaks well above this; the quiet is 0
constexpr double kQuiet = 0.02; // the same as speakwords' audible samples
// Longer than the pauses within a word, shorter than the quiet between two.
constexpr int kSplitMs = 350;

struct Recording {
  int rate = 0;
  std::vector<float> peak; // per frame, the loudest channel, 0..1
};

uint32_t Le(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = v << 8 | p[i];
  return v;
}

bool Read(const char* path, Recording& r) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
    return false;
  int channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= d.size();) {
    const uint32_t size = Le(&d[at + 4], 4);
    const size_t body = at + 8;
    if (!std::memcmp(&d[at], "fmt ", 4) && body + 16 <= d.size()) {
      channels = int(Le(&d[body + 2], 2));
      r.rate = int(Le(&d[body + 4], 4));
      bits = int(Le(&d[body + 14], 2));
    } else if (!std::memcmp(&d[at], "data", 4)) {
      if (bits != 16 || channels < 1 || r.rate <= 0)
        return false;
      // A recording stopped by a signal may not have its size written.
      const size_t end = size == 0 || size == 0xffffffff || body + size > d.size() ? d.size() : body + size;
      for (size_t f = body; f + size_t(2 * channels) <= end; f += size_t(2 * channels)) {
        float m = 0;
        for (int c = 0; c < channels; ++c)
          m = std::max(m, std::fabs(float(int16_t(Le(&d[f + size_t(2 * c)], 2))) / 32768.0f));
        r.peak.push_back(m);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

struct Word {
  long long audibleMs = 0;
  std::string text;
};

struct Sound {
  long long from, to; // milliseconds in the recording
};

// The sounds of the recording that reach a voice's loudness.
std::vector<Sound> Sounds(const Recording& r) {
  std::vector<Sound> out;
  const size_t split = size_t(kSplitMs) * size_t(r.rate) / 1000;
  size_t first = 0, last = 0;
  float peak = 0;
  bool in = false;
  auto close = [&] {
    if (in && peak > kVoice)
      out.push_back({(long long)(first)*1000 / r.rate, (long long)(last)*1000 / r.rate});
    in = false;
    peak = 0;
  };
  for (size_t f = 0; f < r.peak.size(); ++f) {
    if (r.peak[f] < kQuiet)
      continue;
    if (in && f - last > split)
      close();
    if (!in)
      first = f, in = true;
    last = f;
    peak = std::max(peak, r.peak[f]);
  }
  close();
  return out;
}

bool Near(long long got, long long want) { return std::llabs(got - want) <= std::max(150LL, want / 5); }

} // namespace

int main(int argc, char** argv) {
  Recording rec;
  if (argc != 2 || !Read(argv[1], rec)) {
    std::fprintf(stderr, "usage: heardwords WAV (16-bit) < speakwords' lines\n");
    return 2;
  }
  std::vector<Word> words;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    long long from, to;
    Word w;
    if (in >> kind && kind == "word" && in >> from >> to >> w.audibleMs) {
      std::getline(in >> std::ws, w.text);
      words.push_back(w);
    }
  }
  const std::vector<Sound> sounds = Sounds(rec);
  int failed = 0;
  size_t j = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    const char* verdict = "silent";
    long long got = 0;
    if (j < sounds.size()) {
      // A word split by a long pause is taken whole again.
      size_t k = j;
      got = sounds[j].to - sounds[j].from;
      while (!Near(got, w.audibleMs) && got < w.audibleMs && k + 1 < sounds.size() &&
             sounds[k + 1].to - sounds[j].from <= w.audibleMs + 150)
        got = sounds[++k].to - sounds[j].from;
      if (Near(got, w.audibleMs)) {
        verdict = "heard";
        j = k + 1;
      } else if (i + 1 < words.size() && Near(sounds[j].to - sounds[j].from, words[i + 1].audibleMs)) {
        got = 0; // this sound is the next word's: this one was lost
      } else {
        verdict = "cut"; // a sound, but not this word whole
        got = sounds[j].to - sounds[j].from;
        ++j;
      }
    }
    const bool heard = verdict[0] == 'h';
    failed += !heard;
    std::printf("%s %lld %lld %s\n", verdict, got, w.audibleMs, w.text.c_str());
  }
  for (; j < sounds.size(); ++j) {
    std::printf("extra %lld 0 (a sound after the last word)\n", sounds[j].to - sounds[j].from);
    ++failed;
  }
  std::printf("words %zu heard %zu not %d\n", words.size(), words.size() - size_t(std::min<size_t>(words.size(), failed)),
              failed);
  return failed || words.empty() ? 1 : 0;
}
