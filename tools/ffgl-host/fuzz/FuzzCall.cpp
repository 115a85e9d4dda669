/*
 * Turns fuzz calls into lines of text and back, so that a sequence can be kept in a file and read
 * again. callText writes a line and parseCall reads one, both using the same name tables. Parsing
 * splits the line into words, checks name, word count and slot, and only then reads the arguments
 * by kind. A bad line throws HostError, to which readCallFile adds the path and line number.
 * Spectra are stored as a shape, a bin count and sometimes a detail, which spectrumBins expands
 * into values.
 */
#include "fuzz/FuzzCall.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "fuzz/SeededRandom.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

struct KindName {
  CallKind kind;
  const char* name;
};

// Writer and parser both look names up here. A new kind also needs its cases in wordsFor,
// readArguments and callText, which must agree on the order of words.
const KindName kKindNames[] = {
    {CallKind::Instantiate, "instantiate"},
    {CallKind::Deinstantiate, "deinstantiate"},
    {CallKind::Set, "set"},
    {CallKind::Time, "time"},
    {CallKind::Tempo, "tempo"},
    {CallKind::SampleRate, "samplerate"},
    {CallKind::Spectrum, "spectrum"},
    {CallKind::Resize, "resize"},
    {CallKind::Frame, "frame"},
};

struct ShapeName {
  SpectrumShape shape;
  const char* name;
};

const ShapeName kShapeNames[] = {
    {SpectrumShape::Silence, "silence"}, {SpectrumShape::Full, "full"},
    {SpectrumShape::Noise, "noise"},     {SpectrumShape::Tone, "tone"},
    {SpectrumShape::NaN, "nan"},         {SpectrumShape::Negative, "negative"},
    {SpectrumShape::Huge, "huge"},
};

// The shortest decimal that reads back to the same bits (std::to_chars, the same text on every
// system).
template <class Number>
std::string decimal(Number value) {
  // The shortest form of a double takes about 24 characters, so 64 cannot run out and the error
  // code is not read. to_chars writes no terminator, so the length comes from written.ptr.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Escapes keep a text on one line and its end findable: a raw newline would split the call in two.
// For example, a"b becomes "a\"b", and a carriage return becomes \x0d.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up are copied as they are; as negative chars they
  // would pass the c < 0x20 test and be escaped.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string sizeText(FFUInt32 width, FFUInt32 height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// A line's words up to a comment; a quoted text is one word, kept with its quotes.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
      continue;
    }
    // Seen only where a word starts, so a # inside a quoted text or in the middle of a word is
    // kept.
    if (line[at] == '#') break;
    size_t end = at;
    if (line[at] == '"') {
      // A backslash skips the character after it, so \" does not end the text. A backslash at the
      // end of the line moves end past the size, which the test below reports as a missing quote.
      for (++end; end < line.size() && line[end] != '"'; ++end)
        if (line[end] == '\\') ++end;
      if (end >= line.size()) throw HostError("a text without its closing quote");
      ++end;
    } else {
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    }
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Undoes quoted. The word must come from wordsOf, which guarantees both quotes and a character
// after each backslash; the loop leaves the quotes out.
std::string unquoted(const std::string& word) {
  std::string text;
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    if (word[i] != '\\') {
      text += word[i];
      continue;
    }
    const char c = word[++i];
    if (c == 'n') {
      text += '\n';
    } else if (c == 't') {
      text += '\t';
    } else if (c == 'x' && i + 2 < word.size()) {
      // Just two digits are taken, so \x1b2 gives the byte 0x1b followed by the character 2.
      text += static_cast<char>(std::strtoul(word.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      // Covers \" and \\, which stand for the second character.
      text += c;
    }
  }
  return text;
}

template <class Number>
Number numberIn(const std::string& word, const char* what) {
  Number value{};
  const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: 12x is refused, as are a value too large for the type and a
  // minus sign before an unsigned number.
  if (read.ec != std::errc() || read.ptr != word.data() + word.size())
    throw HostError(std::string(what) + " \"" + word + "\" is no number");
  return value;
}

void readSize(const std::string& word, FuzzCall& call) {
  // The first x splits the word, so 640x360x2 leaves 360x2 as the height, which numberIn refuses.
  // Zero sizes such as 0x0 are accepted.
  const size_t x = word.find('x');
  if (x == std::string::npos) throw HostError("a size is WxH, not \"" + word + "\"");
  call.width = numberIn<FFUInt32>(word.substr(0, x), "a width");
  call.height = numberIn<FFUInt32>(word.substr(x + 1), "a height");
}

// Words a call of each kind has, its name and slot included.
size_t wordsFor(CallKind kind) {
  switch (kind) {
    case CallKind::Instantiate:
    case CallKind::Resize:
    case CallKind::Time:
    case CallKind::SampleRate:
      return 3;
    case CallKind::Set:
    case CallKind::Tempo:
      return 4;
    case CallKind::Spectrum:
      // The least a spectrum has; readSpectrum looks at the sixth word, which depends on the
      // shape.
      return 5;
    case CallKind::Deinstantiate:
    case CallKind::Frame:
      break;
  }
  return 2;
}

void readSpectrum(const std::vector<std::string>& words, FuzzCall& call) {
  call.parameter = numberIn<FFUInt32>(words[2], "a parameter");
  call.bins = numberIn<FFUInt32>(words[3], "a bin count");
  bool known = false;
  for (const ShapeName& shape : kShapeNames)
    if (words[4] == shape.name) {
      call.shape = shape.shape;
      known = true;
    }
  if (!known) throw HostError("no spectrum is called \"" + words[4] + "\"");
  const bool detailed = call.shape == SpectrumShape::Noise || call.shape == SpectrumShape::Tone;
  // Noise and tone need exactly six words, as in: spectrum 0 2 512 tone 10.
  if (detailed != (words.size() == 6)) throw HostError("the spectrum takes the wrong words");
  if (detailed) call.detail = numberIn<uint32_t>(words[5], "a seed or a bin");
}

// Relies on parseCall having set the kind and checked the word count, as the words are indexed
// without a test.
void readArguments(const std::vector<std::string>& words, FuzzCall& call) {
  switch (call.kind) {
    case CallKind::Instantiate:
    case CallKind::Resize:
      readSize(words[2], call);
      break;
    case CallKind::Set:
      call.parameter = numberIn<FFUInt32>(words[2], "a parameter");
      // The quote alone decides: "1" is sent as a text, 1 as a float.
      call.isText = words[3][0] == '"';
      if (call.isText)
        call.text = unquoted(words[3]);
      else
        call.value = numberIn<float>(words[3], "a value");
      break;
    case CallKind::Time:
      call.seconds = numberIn<double>(words[2], "a time");
      break;
    case CallKind::Tempo:
      call.bpm = numberIn<float>(words[2], "a tempo");
      call.phase = numberIn<float>(words[3], "a phase");
      break;
    case CallKind::SampleRate:
      call.hertz = numberIn<FFUInt32>(words[2], "a sample rate");
      break;
    case CallKind::Spectrum:
      readSpectrum(words, call);
      break;
    case CallKind::Deinstantiate:
    case CallKind::Frame:
      break;
  }
}

const char* nameOf(CallKind kind) {
  for (const KindName& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return "?";
}

const char* nameOf(SpectrumShape shape) {
  for (const ShapeName& entry : kShapeNames)
    if (entry.shape == shape) return entry.name;
  return "?";
}

}  // namespace

std::string callText(const FuzzCall& call) {
  std::string text = std::string(nameOf(call.kind)) + " " + std::to_string(call.slot);
  switch (call.kind) {
    case CallKind::Instantiate:
    case CallKind::Resize:
      return text + " " + sizeText(call.width, call.height);
    case CallKind::Set:
      return text + " " + std::to_string(call.parameter) + " " +
             (call.isText ? quoted(call.text) : decimal(call.value));
    case CallKind::Time:
      return text + " " + decimal(call.seconds);
    case CallKind::Tempo:
      return text + " " + decimal(call.bpm) + " " + decimal(call.phase);
    case CallKind::SampleRate:
      return text + " " + std::to_string(call.hertz);
    case CallKind::Spectrum: {
      text += " " + std::to_string(call.parameter) + " " + std::to_string(call.bins) + " " +
              nameOf(call.shape);
      // The same rule as in readSpectrum; if the two differ, written spectra no longer parse.
      const bool detailed = call.shape == SpectrumShape::Noise || call.shape == SpectrumShape::Tone;
      return detailed ? text + " " + std::to_string(call.detail) : text;
    }
    case CallKind::Deinstantiate:
    case CallKind::Frame:
      break;
  }
  return text;
}

// Answers false for a blank or comment line and leaves the call untouched.
bool parseCall(const std::string& line, FuzzCall& call) {
  const std::vector<std::string> words = wordsOf(line);
  if (words.empty()) return false;
  // Clears what an earlier line left in fields this kind does not set.
  call = FuzzCall();
  bool known = false;
  for (const KindName& entry : kKindNames)
    if (words[0] == entry.name) {
      call.kind = entry.kind;
      known = true;
    }
  if (!known) throw HostError("no call is named \"" + words[0] + "\"");
  const size_t wanted = wordsFor(call.kind);
  if (words.size() < wanted || (words.size() > wanted && call.kind != CallKind::Spectrum))
    throw HostError(words[0] + " takes " + std::to_string(wanted - 1) + " words after it");
  // Read as a signed int, so that -1 gets the slot's own message rather than "is no number".
  const int slot = numberIn<int>(words[1], "a slot");
  if (slot != 0 && slot != 1) throw HostError("the slot is 0 or 1, not " + words[1]);
  call.slot = slot;
  readArguments(words, call);
  return true;
}

std::vector<float> spectrumBins(const FuzzCall& call) {
  std::vector<float> bins(call.bins, 0.0f);
  // Seeded from the call itself, so the file needs to hold only the seed, not the noise.
  SeededRandom noise(call.detail);
  for (FFUInt32 bin = 0; bin < call.bins; ++bin) {
    switch (call.shape) {
      case SpectrumShape::Silence:
        break;
      case SpectrumShape::Full:
        bins[bin] = 1.0f;
        break;
      case SpectrumShape::Noise:
        bins[bin] = noise.unit();
        break;
      case SpectrumShape::Tone:
        // A detail at or beyond the bin count matches no bin: tone 9 with 4 bins gives four zeros.
        bins[bin] = bin == call.detail ? 1.0f : 0.0f;
        break;
      case SpectrumShape::NaN:
        bins[bin] = std::numeric_limits<float>::quiet_NaN();
        break;
      case SpectrumShape::Negative:
        bins[bin] = -1.0f;
        break;
      case SpectrumShape::Huge:
        bins[bin] = 1e30f;
        break;
    }
  }
  return bins;
}

std::vector<FuzzCall> readCallFile(const std::string& path) {
  // Binary mode may leave a carriage return at a line's end; wordsOf treats it as a blank.
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  if (!file) throw HostError("cannot read the calls in " + path);
  std::vector<FuzzCall> calls;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    // Counts blank and comment lines too, so the number in an error is the line's place in the
    // file.
    ++number;
    FuzzCall call;
    try {
      if (parseCall(line, call)) calls.push_back(call);
    } catch (const HostError& error) {
      throw HostError(path + ":" + std::to_string(number) + ": " + error.what());
    }
  }
  if (calls.empty()) throw HostError(path + " holds no calls");
  return calls;
}

// The header lines become comments, which readCallFile skips. None may contain a newline, as what
// follows it would be read as a call.
std::string callFileText(const std::vector<std::string>& header,
                         const std::vector<FuzzCall>& calls) {
  std::string text;
  for (const std::string& line : header) text += "# " + line + "\n";
  for (const FuzzCall& call : calls) text += callText(call) + "\n";
  return text;
}

}  // namespace ffglhost
