#include "platform/controls/Edit.h"

#include "tests/platform/controls/EditFixture.h"

namespace {

TEST_F(EditTest, Smoke) {
  HWND edit = MakeEdit(ES_MULTILINE, 100, 100, u"Hello world, this is a test");
  EXPECT_EQ(Text(edit), u"Hello world, this is a test");
  EXPECT_GT(Send(edit, EM_GETLINECOUNT), 1);
}

}  // namespace
