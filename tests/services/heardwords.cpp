// Finds each word speakwords said in a recording of the sound server:
// heardwords WAV < what speakwords printed. Each marker tone sets the
// recording's clock for the words after it; a word's stretch runs from when
// it was asked for to when the next one was, and the word must begin in it
// (sound after quiet). Prints a line per word
// ("heard|silent PEAK ONSET_MS WORD", the peak of 1.0 at full scale, the
// onset from the stretch's start) and a summary; exits 1 when a word was
// not heard or a marker not found.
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

constexpr double kVoice = 0.1;   // a voice peaks well above this; silence is 0
constexpr double kQuiet = 0.02;
// What the server still held of the word before may open a stretch: a word
// begins only after this much quiet (or at a quiet start), longer than the
// pauses within a word.
constexpr int kBeforeOnsetMs = 150;
constexpr double kMarker = 0.3;  // the marker is at 0.5
constexpr int kLastWordMs = 500; // the last word's stretch after it ended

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
  long long from, to;
  std::string text;
  long long marker;   // the marker before it, by the wall clock
  long long onsetMs;  // and where that marker begins in the recording
};

} // namespace

int main(int argc, char** argv) {
  Recording rec;
  if (argc != 2 || !Read(argv[1], rec)) {
    std::fprintf(stderr, "usage: heardwords WAV (16-bit) < speakwords' lines\n");
    return 2;
  }
  const auto frameAt = [&](double ms) { return ms <= 0 ? size_t(0) : std::min(rec.peak.size(), size_t(ms * rec.rate / 1000)); };
  std::vector<Word> words;
  std::string line;
  long long marker = -1, onset = -1, lastMarker = -1, lastOnset = -1;
  int failed = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "marker") {
      in >> marker;
      // Looked for from a little before where the clock so far puts it.
      const double from = lastMarker < 0 ? 0 : double(lastOnset + marker - lastMarker - 1000);
      onset = -1;
      for (size_t f = frameAt(from); f < rec.peak.size(); ++f)
        if (rec.peak[f] > kMarker) {
          onset = (long long)(f) * 1000 / rec.rate;
          break;
        }
      if (onset < 0) {
        std::printf("FAIL: the marker at %lld was not found\n", marker);
        return 1;
      }
      lastMarker = marker;
      lastOnset = onset;
    } else if (kind == "word") {
      Word w;
      in >> w.from >> w.to;
      std::getline(in >> std::ws, w.text);
      w.marker = marker;
      w.onsetMs = onset;
      if (marker < 0) {
        std::printf("FAIL: a word before any marker\n");
        return 1;
      }
      words.push_back(w);
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    const long long end = i + 1 < words.size() && words[i + 1].marker == w.marker ? words[i + 1].from : w.to + kLastWordMs;
    const double a = double(w.onsetMs + w.from - w.marker), b = double(w.onsetMs + end - w.marker);
    float peak = 0;
    long long first = -1;
    const size_t quietFrames = size_t(kBeforeOnsetMs) * size_t(rec.rate) / 1000;
    size_t quiet = 0;
    bool armed = frameAt(a) < rec.peak.size() && rec.peak[frameAt(a)] < kQuiet;
    for (size_t f = frameAt(a); f < frameAt(b); ++f) {
      quiet = rec.peak[f] < kQuiet ? quiet + 1 : 0;
      armed = armed || quiet >= quietFrames;
      if (!armed)
        continue;
      peak = std::max(peak, rec.peak[f]);
      if (first < 0 && rec.peak[f] > kVoice)
        first = (long long)(f) * 1000 / rec.rate - (long long)a;
    }
    const bool heard = first >= 0;
    failed += !heard;
    std::printf("%s %.3f %lld %s\n", heard ? "heard" : "silent", peak, first, w.text.c_str());
  }
  std::printf("words %zu heard %zu silent %d\n", words.size(), words.size() - size_t(failed), failed);
  return failed || words.empty() ? 1 : 0;
}
