// Writing a picture: a PNG that reads back, and a write that fails (a full
// disk, a missing folder) is reported as a failure and leaves no file.
#include "engine/render/image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"

namespace sw {
namespace {

Image Checker(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.rgba[(static_cast<size_t>(y) * w + x) * 4] = static_cast<uint8_t>((x + y) % 2 * 255);
  return image;
}

TEST(WritePngTest, AWrittenPictureIsAWholePngAndAFailedWriteSaysSoAndLeavesNothing) {
  test::TempFolder temp;
  const Image image = Checker(64, 48);
  std::string error;
  const std::filesystem::path good = temp / "good.png";
  ASSERT_TRUE(WritePng(good.string(), image, &error)) << error;
  std::ifstream in(good, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 40u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << "ends with its last chunk";

  struct stat full {};
  if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
    // Every write to /dev/full fails as on a full disk.
    EXPECT_FALSE(WritePng("/dev/full", image, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode)) << "a device given as the path is left as it is";
  }
  const std::filesystem::path nowhere = temp / "missing" / "shot.png";
  EXPECT_FALSE(WritePng(nowhere.string(), image, &error));
  EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
  EXPECT_FALSE(WritePng((temp / "empty.png").string(), Image{}, &error));
  EXPECT_FALSE(std::filesystem::exists(temp / "empty.png"));
}

}  // namespace
}  // namespace sw
