/*
 * Packs 16-bit samples into a WAV file and reads such a file back. The writer puts the samples
 * straight after a fixed 44-byte header, and the reader counts on exactly that layout: it looks up
 * each field at its fixed offset and does not walk the chunks. Numbers go through bytes one at a
 * time, so the machine's own byte order does not matter.
 */
#include "platform/sound/wav_file.h"

#include <fstream>

#include "platform/services/file_write.h"
#include "platform/sound/synth.h"

namespace pw {

namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
void put16(std::string& out, std::uint16_t v) {
  out += char(v & 0xff);
  out += char(v >> 8);
}
// Starts at the highest byte, so the first one ends up lowest: the two bytes 44 AC (hex) give
// 0xAC44, which is 44100. More than four bytes would not fit the result.
std::uint32_t get(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

std::string writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                     int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string head;
  head += "RIFF";
  // The RIFF size leaves out its own first eight bytes: 44 - 8 = 36 bytes of header, plus the
  // samples.
  put32(head, 36 + dataBytes);
  head += "WAVEfmt ";
  put32(head, 16);
  put16(head, 1);  // PCM
  put16(head, static_cast<std::uint16_t>(channels));
  put32(head, kSampleRate);
  put32(head, static_cast<std::uint32_t>(kSampleRate * channels * 2));
  put16(head, static_cast<std::uint16_t>(channels * 2));
  put16(head, 16);
  head += "data";
  put32(head, dataBytes);
  std::string body(dataBytes, '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) {  // little-endian whatever the machine
    const auto v = static_cast<std::uint16_t>(samples[i]);
    body[2 * i] = char(v & 0xff);
    body[2 * i + 1] = char(v >> 8);
  }
  const std::string why = writeOutputFile(file, head + body);
  return why.empty() ? "" : "cannot write " + file.string() + ": " + why;
}

bool readWav(const std::filesystem::path& file, WavData& out) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The length test must come first, as the fields read here and below reach up to byte 43.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") ||
      get(p + 20, 2) != 1 || get(p + 34, 2) != 16 || bytes.compare(36, 4, "data"))
    return false;
  const std::uint32_t dataBytes = get(p + 40, 4);
  // At least 44 bytes are there by now, so the subtraction cannot wrap. A file cut short fails
  // here, before `out` is touched.
  if (dataBytes > bytes.size() - 44 || dataBytes % 2) return false;
  out.channels = int(get(p + 22, 2));
  out.rate = int(get(p + 24, 4));
  out.samples.resize(dataBytes / 2);
  for (std::size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] = static_cast<std::int16_t>(get(p + 44 + 2 * i, 2));
  return true;
}

}  // namespace pw
