// Hostile inputs made from the test fixtures and in memory. Everything random comes from a fixed seed,
// so a failing case fails again on every run and on every machine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace robustness {

// The raw bytes of a file, as the disk has them (before the code page).
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Fixture {
  std::string Name;   // relative to the fixtures folder
  std::string Bytes;
};

// Every XML file below the fixtures folder, in name order.
inline std::vector<Fixture> XmlFixtures() {
  namespace fs = std::filesystem;
  const fs::path root(QUELVAR_FIXTURES_DIR);
  std::vector<Fixture> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      out.push_back({fs::relative(entry.path(), root).string(), ReadBytes(entry.path())});
  std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.Name < b.Name; });
  return out;
}

// The same numbers on every standard library: only the engine's raw output is used, never a
// distribution (whose algorithm each library chooses).
class Random {
public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }
  unsigned char Byte() { return static_cast<unsigned char>(engine_() & 0xFF); }

private:
  std::mt19937_64 engine_;
};

// Cut points of a text of `size` bytes: the edges and `count` points drawn at random, each once.
inline std::vector<size_t> TruncationPoints(size_t size, Random& rng, size_t count) {
  std::vector<size_t> points = {0, 1, size / 2};
  if (size > 1) points.push_back(size - 1);
  for (size_t i = 0; i < count; ++i) points.push_back(rng.Below(size));
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// The text with `flips` bytes at random places set to random values.
inline std::string Flipped(std::string bytes, Random& rng, size_t flips) {
  if (bytes.empty()) return bytes;
  for (size_t i = 0; i < flips; ++i) bytes[rng.Below(bytes.size())] = static_cast<char>(rng.Byte());
  return bytes;
}

// `text` with `insert` put right before the first `before`; the text unchanged when there is none.
inline std::string InsertBefore(std::string text, const std::string& before, const std::string& insert) {
  const size_t at = text.find(before);
  if (at != std::string::npos) text.insert(at, insert);
  return text;
}

// `text` with every occurrence of `from` replaced by `to`.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// `depth` nested `name` elements, `inner` in the innermost.
inline std::string Nested(const std::string& name, size_t depth, const std::string& inner = "") {
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  std::string out;
  out.reserve(depth * (open.size() + close.size()) + inner.size());
  for (size_t i = 0; i < depth; ++i) out += open;
  out += inner;
  for (size_t i = 0; i < depth; ++i) out += close;
  return out;
}

// The classic entity bomb: `levels` entities each ten times the one before, `body` after the DOCTYPE.
inline std::string EntityBomb(const std::string& rootName, int levels, const std::string& body) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + rootName + " [\n <!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= levels; ++i) {
    text += " <!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n" + body;
}

}  // namespace robustness
