#include "app/ui/AboutDialog.h"

#include <gtest/gtest.h>

TEST(AboutDialog, VersionFromProductId) {
  struct Case {
    const char16_t* id;
    const char16_t* version;
  };
  for (const Case c : {
           Case{u"MT-RUDI-ENES-T-1234", u"1.2.34"},
           Case{u"MT-RUDI-ENES-T-1114", u"1.1.14"},
           Case{u"-1234", u"1.2.34"},
           Case{u"MT-12345", u"1.2.34"},   // the first four after the '-'
           Case{u"MT1234", u""},           // no '-'
           Case{u"MT-123", u""},           // too short after it
           Case{u"MT-1234-", u"1.2.34"},   // a final '-' is not the one
           Case{u"-", u""},
           Case{u"", u""},
       })
    EXPECT_EQ(VersionFromProductId(c.id), c.version) << std::u16string(c.id).size();
  EXPECT_EQ(VersionFromProductId(nullptr), u"");
}
