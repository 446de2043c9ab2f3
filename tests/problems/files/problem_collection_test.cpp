// The entries of a collection: a problem read from a file costs memory by its
// text until it is asked for, is built then, and rests again after the use
// that built it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/problem_file_support.h"

namespace {

std::string SmallEntries(int count) {
  std::string text = "UTF-8\n";
  for (int id = 1; id <= count; ++id) text += std::to_string(id) + " #1\n{\n\tFEN: k7/8/1K6/8/8/8/7Q/8\n}\n\n";
  return text;
}

// Heap bytes in use, as the C library counts them.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST(ProblemCollection, AProblemReadCostsMemoryByItsText) {
  constexpr int ENTRIES = 2000;
  const std::string text = SmallEntries(ENTRIES);
  TProblemCollection collection;
  ASSERT_EQ(ReadError(SmallEntries(1), collection), "");  // what the first problem sets up once
  collection.clear();
  const size_t before = HeapInUse();
  {
    const std::vector<char> probe(1 << 20, 1);
    if (HeapInUse() < before + probe.size()) GTEST_SKIP() << "the allocator in use keeps no count";
  }
  ASSERT_EQ(ReadError(text, collection), "");
  const size_t perEntry = (HeapInUse() - before) / ENTRIES;
  const size_t textPerEntry = text.size() / ENTRIES;
  // The entry's text and its node in the collection; a problem record with
  // its registers takes kilobytes.
  EXPECT_LE(perEntry, textPerEntry + 160) << "text of an entry: " << textPerEntry << " bytes";
  for (const auto& [id, entry] : collection) ASSERT_FALSE(entry.IsBuilt()) << id;
}

TEST(ProblemCollection, AnEntryIsBuiltWhenAskedForAndRestsAfterItsUse) {
  TProblemCollection collection;
  ASSERT_EQ(ReadError("1 #2 { D: first\n FEN: 4k3/8/8/8/8/8/8/4K2R }\n"
                      "2 #2 { D: second\n FEN: 4k3/8/8/8/8/8/8/R3K3 }\n",
                      collection),
            "");
  const std::string written = WriteProblemFileText(collection, true);
  EXPECT_FALSE(collection.at(1).IsBuilt()) << "the writer reads the entries at rest";
  EXPECT_EQ(collection.at(2)->m_wsDescription, "second");
  EXPECT_TRUE(collection.at(2).IsBuilt());
  EXPECT_FALSE(collection.at(1).IsBuilt());

  TProblemEntry& entry = collection.at(1);
  {
    const TProblemUse use(entry);
    use->SetThreadCount(2);
    use->m_wsDescription = "changed by the run";
    EXPECT_TRUE(entry.IsBuilt());
  }
  EXPECT_FALSE(entry.IsBuilt());
  EXPECT_EQ(entry->m_wsDescription, "first") << "the use leaves the entry as its text";
  EXPECT_EQ(WriteProblemFileText(collection, true), written);

  // A problem others hold stays built.
  g_pCurrentProblem = &*entry;
  EXPECT_FALSE(entry.Rest());
  g_pCurrentProblem = nullptr;
  entry->m_bRunActive = 1;
  EXPECT_FALSE(entry.Rest());
  entry->m_bRunActive = 0;
  EXPECT_TRUE(entry.Rest());
  EXPECT_FALSE(entry.IsBuilt());

  // A problem built before a use keeps what it holds, without its solving
  // board; one made in memory has no text to rest as.
  TProblemEntry made(std::make_unique<TProblem>());
  made->m_wsDescription = "made";
  { const TProblemUse use(made); }
  EXPECT_TRUE(made.IsBuilt());
  EXPECT_FALSE(made->HasSolvingBoard());
  EXPECT_FALSE(made.Rest());
  EXPECT_EQ(made->m_wsDescription, "made");
}

}  // namespace
