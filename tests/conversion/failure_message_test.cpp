/*
 * Checks how a failure number and description become message text, and that showFailureMessage
 * shows that text in an OK box under the program's caption.
 */
#include "kestra/conversion/failure_message.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_desktop.h"

namespace tonvale {
namespace {

TEST(FailureMessage, PutsNumberAndDescriptionOnTwoLinesUnderTheProgramTitle) {
  EXPECT_EQ(failureMessageText(5, "Invalid call"),
            "Erro No5 occured.\r Error Description Invalid call");
  // An empty description still keeps the label that comes before it.
  EXPECT_EQ(failureMessageText(32001, ""), "Erro No32001 occured.\r Error Description ");

  testing::ScriptedDesktop desktop;
  showFailureMessage(desktop, 76, "The folder /nowhere does not exist.");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "Erro No76 occured.\r Error Description The folder /nowhere does not exist.");
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
}

}  // namespace
}  // namespace tonvale
