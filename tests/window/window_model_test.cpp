#include "window/window_model.h"

#include <gtest/gtest.h>

namespace zce {
namespace {

TEST(WindowModelTest, StartsOnModuleCodeWithTheLineCountLabel) {
  WindowModel model;
  EXPECT_EQ(model.tab(), Tab::kModuleCode);
  EXPECT_EQ(model.label(), "代码行数: ");
  EXPECT_FALSE(model.decode_enabled());
}

}  // namespace
}  // namespace zce
