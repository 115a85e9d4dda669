/*
 * Decodes sound to mono through libsndfile, either from a path or from an uncompressed zip entry.
 * For a zip, readStoredEntry copies the entry's bytes into a MemoryFile, and the memory callbacks
 * let libsndfile read that buffer as if it were a file. Both routes end in decodeMono, which takes
 * over the handle, limits the length and mixes the channels.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sound_files {

namespace {

// Bytes read from memory as libsndfile's virtual file.
struct MemoryFile {
  std::vector<unsigned char> bytes;
  sf_count_t at = 0;
};

sf_count_t memoryLength(void* data) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
  MemoryFile& file = *static_cast<MemoryFile*>(data);
  const sf_count_t length = memoryLength(data);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to += file.at;
  if (whence == SEEK_END) to += length;
  // Keeps the position between 0 and the length, so the bytes left that memoryRead computes are
  // never negative.
  file.at = std::clamp<sf_count_t>(to, 0, length);
  return file.at;
}

sf_count_t memoryRead(void* buffer, sf_count_t count, void* data) {
  MemoryFile& file = *static_cast<MemoryFile*>(data);
  // Near the end this shortens the read to what is left: 100 bytes asked for at position 950 of
  // 1000 give 50, and then 0.
  const sf_count_t n = std::min(count, memoryLength(data) - file.at);
  std::memcpy(buffer, file.bytes.data() + file.at, static_cast<size_t>(n));
  file.at += n;
  return n;
}

// The files are opened for reading only, so this just fills the write slot of the callback table.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* data) { return static_cast<MemoryFile*>(data)->at; }

struct SoundFileClose {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

bool decodeMono(SNDFILE* opened, const SF_INFO& info, Recording* recording, double maxSeconds) {
  // Takes ownership at once, so every return below closes the file. A null handle from a failed
  // open is caught by the next check.
  const std::unique_ptr<SNDFILE, SoundFileClose> file(opened);
  if (file == nullptr || info.channels < 1 || info.samplerate < 1) return false;
  sf_count_t frames = info.frames;
  if (maxSeconds > 0.0) {
    // For example, 2.5 seconds at 44100 Hz allow 110250 frames; a shorter file keeps its own
    // length.
    frames = std::min(frames, static_cast<sf_count_t>(maxSeconds * info.samplerate));
  }
  std::vector<float> interleaved(static_cast<size_t>(frames * info.channels));
  frames = sf_readf_float(file.get(), interleaved.data(), frames);
  recording->sampleRate = info.samplerate;
  recording->samples.assign(static_cast<size_t>(std::max<sf_count_t>(frames, 0)), 0.0f);
  for (sf_count_t n = 0; n < frames; ++n) {
    for (int c = 0; c < info.channels; ++c) {
      recording->samples[n] += interleaved[n * info.channels + c] / info.channels;
    }
  }
  return frames > 0;
}

// Reads a little-endian number by starting at the last byte: 0x34 0x12 gives 0x1234. At most 4
// bytes fit the result.
uint32_t little(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// A short read counts as failure, though bytes has already been resized by then.
bool readAt(FILE* file, long offset, size_t size, std::vector<unsigned char>* bytes) {
  bytes->resize(size);
  return std::fseek(file, offset, SEEK_SET) == 0 &&
         std::fread(bytes->data(), 1, size, file) == size;
}

// The bytes of an entry stored without compression: the end record names the central directory,
// whose record of the entry names its local header, after which the bytes follow.
bool readStoredEntry(const std::string& zipPath, const std::string& entry,
                     std::vector<unsigned char>* bytes) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(zipPath.c_str(), "rb"), &std::fclose);
  if (file == nullptr || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file.get());
  // The end record (22 bytes) and a comment of up to 64 KiB after it.
  const long tail = std::min(size, 22L + 65535L);
  std::vector<unsigned char> end;
  if (tail < 22 || !readAt(file.get(), size - tail, static_cast<size_t>(tail), &end)) return false;
  // Searches backwards from the last place where a whole end record fits. Without an archive
  // comment it matches on the first try.
  long at = tail - 22;
  while (at >= 0 && little(&end[at], 4) != 0x06054b50u) --at;
  if (at < 0) return false;
  const uint32_t directorySize = little(&end[at + 12], 4), directoryAt = little(&end[at + 16], 4);
  std::vector<unsigned char> directory;
  if (!readAt(file.get(), directoryAt, directorySize, &directory)) return false;
  // Each record has 46 fixed bytes, then the name, the extra field and a comment, whose lengths
  // give the start of the next one.
  for (size_t record = 0; record + 46 <= directory.size();) {
    const unsigned char* r = &directory[record];
    if (little(r, 4) != 0x02014b50u) return false;
    const uint32_t method = little(r + 10, 2), stored = little(r + 20, 4);
    const uint32_t nameLength = little(r + 28, 2), headerAt = little(r + 42, 4);
    const size_t next = record + 46 + nameLength + little(r + 30, 2) + little(r + 32, 2);
    // Checked before the name is read, so the name lies inside the directory buffer.
    if (next > directory.size()) return false;
    const std::string name(reinterpret_cast<const char*>(r + 46), nameLength);
    if (name == entry) {
      std::vector<unsigned char> header;
      // Method 0 means stored; a compressed entry is refused, since nothing here inflates it.
      if (method != 0 || !readAt(file.get(), headerAt, 30, &header)) return false;
      if (little(header.data(), 4) != 0x04034b50u) return false;
      // The local header has its own name and extra lengths, and the extra field may differ from
      // the directory's. With the header at 100, a name of 8 and an extra field of 4, the data
      // starts at 142.
      const long dataAt = headerAt + 30L + little(&header[26], 2) + little(&header[28], 2);
      return readAt(file.get(), dataAt, stored, bytes);
    }
    record = next;
  }
  return false;
}

}  // namespace

bool readMono(const std::string& path, Recording* recording, double maxSeconds) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  return decodeMono(file, info, recording, maxSeconds);
}

bool readMonoFromZip(const std::string& zipPath, const std::string& entry, Recording* recording,
                     double maxSeconds) {
  // Has to outlive the handle that reads from it; decodeMono closes that handle before this
  // function returns.
  MemoryFile memory;
  if (!readStoredEntry(zipPath, entry, &memory.bytes)) return false;
  SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  return decodeMono(file, info, recording, maxSeconds);
}

}  // namespace sound_files
