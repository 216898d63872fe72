#include "run.h"

#include <gtest/gtest.h>

#include "console/test_terminal.h"

namespace zobira {
namespace {

TEST(RunTest, WholeRunOnTheScriptedTerminalEndsWithStatusZero) {
  TestTerminal terminal;
  Console console(terminal);
  MemoryPrinter printer;
  terminal.type("\r");  // the key at the end-of-listing prompt
  EXPECT_EQ(0, run(console, printer));
}

}  // namespace
}  // namespace zobira
