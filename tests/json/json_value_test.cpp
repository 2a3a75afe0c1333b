#include <gtest/gtest.h>

#include "json/json_value.h"

namespace ob::json {
namespace {

TEST(JsonValue, IsNullByDefault) { EXPECT_TRUE(Value().is_null()); }

}  // namespace
}  // namespace ob::json
