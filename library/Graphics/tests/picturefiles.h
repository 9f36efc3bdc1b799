// The fixture of the picture-file tests: a 16-bit screen, so that what the
// readers give stays at 16 bits; a temporary folder; a fresh user agent; and
// no handle left over afterwards.
#ifndef VRX32_GRAPHICS_TESTS_PICTUREFILES_H
#define VRX32_GRAPHICS_TESTS_PICTUREFILES_H

#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/screen.h>

namespace imagetests {

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    winlayer::screen::configure(1024, 768, 16);
  }
  void TearDown() override {
    winlayer::agent::reset();
    winlayer::screen::configure(1024, 768, 24);
    while (VRXFindLastWhandle() != &VRXfirstinit) VRXDeleteWhandle(VRXFindLastWhandle());
  }
  testsupport::TempDir dir;
};

}  // namespace imagetests

#endif
