// The record-kind table: each kind's stand-alone file holds records of that kind.

#include <gtest/gtest.h>

#include "Diku/RecordKinds.h"

using namespace Diku;

TEST(RecordKinds, EachKindsNewFileHoldsRecordsOfThatKind)
{
    for (const KindInfo& kind : RecordKinds()) {
        SCOPED_TRACE(kind.plural);
        std::unique_ptr<DikuFileBase> file = kind.newFile();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Count(), 0);
        const std::unique_ptr<DikuItem> record = file->MakeItem();
        EXPECT_EQ(KindOf(*record), &kind);
        EXPECT_EQ(KindOfExtension(kind.extension), &kind);
    }
}
