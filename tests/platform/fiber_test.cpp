#include "platform/fiber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Notes its steps, yielding between them.
struct TSteps {
  std::vector<std::string> m_vSteps;
  static void Run(void* steps) {
    auto& self = *static_cast<TSteps*>(steps);
    self.m_vSteps.push_back("a");
    TFiber::Yield();
    self.m_vSteps.push_back("b");
    TFiber::Yield();
    self.m_vSteps.push_back("c");
  }
};

TEST(Fiber, RunsUntilItYieldsAndGoesOnWhereItYielded) {
  auto fiber = TFiber::Create(64 * 1024);
  ASSERT_TRUE(fiber);
  EXPECT_TRUE(fiber->HasEnded());  // nothing armed yet
  TSteps steps;
  fiber->Arm(&TSteps::Run, &steps);
  for (const char* expected : {"a", "b", "c"}) {
    EXPECT_FALSE(fiber->HasEnded());
    fiber->Resume();
    EXPECT_EQ(steps.m_vSteps.back(), expected);
    EXPECT_EQ(TFiber::Current(), nullptr);
  }
  EXPECT_TRUE(fiber->HasEnded());
  // Armed anew, it runs again on the same stack.
  fiber->Arm(&TSteps::Run, &steps);
  fiber->Resume();
  EXPECT_EQ(steps.m_vSteps.size(), 4u);
}

// A fiber that runs another one to its end, yielding itself between the
// inner fiber's steps: each yield goes back to the fiber's own resumer.
struct TNesting {
  TFiber* m_pInner;
  TSteps m_Inner;
  std::vector<std::string> m_vOuter;
  static void Run(void* nesting) {
    auto& self = *static_cast<TNesting*>(nesting);
    while (!self.m_pInner->HasEnded()) {
      self.m_pInner->Resume();
      self.m_vOuter.push_back(TFiber::Current() == nullptr ? "no fiber" : "outer");
      TFiber::Yield();
    }
  }
};

TEST(Fiber, FibersNest) {
  auto outer = TFiber::Create(64 * 1024);
  auto inner = TFiber::Create(64 * 1024);
  ASSERT_TRUE(outer && inner);
  TNesting nesting{inner.get(), {}, {}};
  inner->Arm(&TSteps::Run, &nesting.m_Inner);
  outer->Arm(&TNesting::Run, &nesting);
  int resumes = 0;
  for (; !outer->HasEnded(); ++resumes) outer->Resume();
  EXPECT_EQ(resumes, 4);  // three inner steps, then the outer loop's end
  EXPECT_EQ(nesting.m_Inner.m_vSteps, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(nesting.m_vOuter, (std::vector<std::string>{"outer", "outer", "outer"}));
}

// The stack is the size asked for: a deep recursion fits; errors thrown
// and caught on it stay on it.
int Recurse(int depth) {
  volatile char frame[512] = {};
  if (depth == 0) throw std::runtime_error("deep");
  return Recurse(depth - 1) + frame[0];
}

TEST(Fiber, DeepRecursionAndErrorsStayOnTheFibersStack) {
  auto fiber = TFiber::Create(4 << 20);
  ASSERT_TRUE(fiber);
  EXPECT_GE(fiber->StackBytes(), size_t(4 << 20));
  std::string caught;
  fiber->Arm(
      [](void* text) {
        try {
          Recurse(3000);  // about 1.5 MB of frames
        } catch (const std::runtime_error& error) {
          *static_cast<std::string*>(text) = error.what();
        }
      },
      &caught);
  fiber->Resume();
  EXPECT_TRUE(fiber->HasEnded());
  EXPECT_EQ(caught, "deep");
}

}  // namespace
