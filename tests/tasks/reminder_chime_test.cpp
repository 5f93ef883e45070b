/*
 * Checks the chime bytes from build_chime_wav: the exact header, the loudest sample and its place,
 * and the silent tail, with sample() decoding the data after the header.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tasks/chime.hpp"

using namespace vq;

namespace {

std::int16_t sample(const std::vector<std::uint8_t>& wav, size_t i) {
  // The cast restores the sign: bytes 0xFF, 0xFF join to 65535 and become -1.
  return static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
}

}  // namespace

TEST(ReminderChime, IsATwoNoteMonoWaveOfFixedShape) {
  const auto& wav = build_chime_wav();
  // 44 header bytes and 56889 samples of two bytes: 44 + 113778.
  ASSERT_EQ(wav.size(), 113822u);
  const std::uint8_t header[44] = {'R',  'I', 'F', 'F', 0x96, 0xBC, 0x01, 0x00, 'W', 'A',  'V',  'E',  'f',  'm',  't',
                                   ' ',  16,  0,   0,   0,    1,    0,    1,    0,   0x44, 0xAC, 0,    0,    0x88, 0x58,
                                   0x01, 0,   2,   0,   16,   0,    'd',  'a',  't', 'a',  0x72, 0xBC, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(wav.data(), header, 44), 0);

  EXPECT_EQ(sample(wav, 0), 0);
  size_t loudest = 0;
  for (size_t i = 0; i < 56889; ++i)
    if (std::abs(sample(wav, i)) > std::abs(sample(wav, loudest))) loudest = i;
  EXPECT_EQ(std::abs(sample(wav, loudest)), 29162);
  EXPECT_EQ(loudest, 10492u);
  for (size_t i = 56007; i < 56889; ++i) ASSERT_EQ(sample(wav, i), 0) << i;
}

// Compares addresses, so a rebuilt copy with equal bytes would fail.
TEST(ReminderChime, IsBuiltOnceAndShared) { EXPECT_EQ(&build_chime_wav(), &build_chime_wav()); }
